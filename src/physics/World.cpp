#include "physics/World.h"

#include "physics/BulletConvert.h"
#include "physics/CharacterController.h"
#include "physics/DebugLineCollector.h"

#include <BulletCollision/CollisionDispatch/btSphereBoxCollisionAlgorithm.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace physics {

// Declared in creation order, so the members go away in the order Bullet needs.
struct World::Bullet {
    Bullet()
    {
        // Stones start with their centres inside the 2 mm ground slab. The general convex
        // solver pushes such a sphere out through whichever face it happens to find, often the
        // bottom one; Bullet's sphere-box solver takes the nearest face and, on a tie, the top.
        boxSphere.m_swapped = true;
        dispatcher.registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &sphereBox);
        dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE, &boxSphere);
    }

    btDefaultCollisionConfiguration configuration;
    btSphereBoxCollisionAlgorithm::CreateFunc sphereBox;
    btSphereBoxCollisionAlgorithm::CreateFunc boxSphere;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
};

namespace {

constexpr btScalar DefaultBoxMargin = 0.04f;

void requireSize(const Geometry& g)
{
    const bool ok = g.type == Geometry::Type::Plane ||
                    (g.type == Geometry::Type::Box && g.halfExtents.x > 0.0f && g.halfExtents.y > 0.0f &&
                     g.halfExtents.z > 0.0f) ||
                    (g.type == Geometry::Type::Sphere && g.radius > 0.0f);
    if (!ok)
        throw std::invalid_argument("physics: a shape needs a positive size");
}

// A body at a place that is not a number would poison the broadphase for every other body.
void requireFinitePlace(const Transform& pose)
{
    if (!std::isfinite(pose.position.x) || !std::isfinite(pose.position.y) || !std::isfinite(pose.position.z))
        throw std::invalid_argument("physics: a body needs a finite place");
}

std::unique_ptr<btCollisionShape> makeShape(const Geometry& g)
{
    switch (g.type) {
    case Geometry::Type::Box: {
        auto box = std::make_unique<btBoxShape>(toBullet(g.halfExtents));
        // Bullet rounds a box's corners by its margin and shrinks the core to match; a margin
        // thicker than the box (the ground is 2 mm thick) would turn the core inside out.
        const float thinnest = std::min({g.halfExtents.x, g.halfExtents.y, g.halfExtents.z});
        box->setMargin(std::min(DefaultBoxMargin, 0.5f * thinnest));
        return box;
    }
    case Geometry::Type::Sphere: return std::make_unique<btSphereShape>(g.radius);
    case Geometry::Type::Plane: return std::make_unique<btStaticPlaneShape>(btVector3(1, 0, 0), 0.0f);
    }
    throw std::invalid_argument("physics: unknown shape type");
}

// Bullet multiplies the two bodies' coefficients where the game's tuning assumed their average;
// storing square roots makes two equal materials combine to their own value again.
void applyMaterial(btRigidBody& body, const Material& m)
{
    body.setFriction(std::sqrt(std::max(0.0f, m.dynamicFriction)));
    body.setRestitution(std::sqrt(std::max(0.0f, m.restitution)));
}

} // namespace

World::World(vec3 gravity) : gravity_(gravity), bullet_(std::make_unique<Bullet>())
{
    bullet_->world.setGravity(toBullet(gravity));
}

World::~World()
{
    for (CharacterController* controller : controllers_)
        controller->detachFromWorld();
    controllers_.clear();
    for (auto& actor : actors_)
        actor->removeFromWorld();
    actors_.clear();
    bullet_.reset();
}

Actor* World::createStatic(const Transform& pose, const Geometry& g, const Material& m, std::string name)
{
    requireSize(g);
    requireFinitePlace(pose);
    auto shape = makeShape(g);
    btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, shape.get(), btVector3(0, 0, 0));
    info.m_startWorldTransform = toBullet(pose);
    auto body = std::make_unique<btRigidBody>(info);
    applyMaterial(*body, m);
    return adopt(std::make_unique<Actor>(Actor::Key{}, *this, std::move(shape), std::move(body), std::move(name),
                                         false, 0.0f));
}

Actor* World::createDynamic(const Transform& pose, const Geometry& g, const Material& m, float density,
                            std::string name)
{
    requireSize(g);
    requireFinitePlace(pose);
    if (g.type == Geometry::Type::Plane)
        throw std::invalid_argument("physics: a plane cannot be dynamic");
    if (!(density > 0.0f))
        throw std::invalid_argument("physics: density must be positive");
    const float mass = density * g.volume();
    auto shape = makeShape(g);
    btVector3 inertia(0, 0, 0);
    shape->calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape.get(), inertia);
    info.m_startWorldTransform = toBullet(pose);
    auto body = std::make_unique<btRigidBody>(info);
    applyMaterial(*body, m);
    // Bullet's default thresholds (0.8 units/s, 1 rad/s) would put a slowly turning item to sleep.
    body->setSleepingThresholds(0.1f, 0.1f);
    auto actor = std::make_unique<Actor>(Actor::Key{}, *this, std::move(shape), std::move(body), std::move(name),
                                         true, mass);
    actor->applyDamping(dampingStep_);
    return adopt(std::move(actor));
}

Actor* World::adopt(std::unique_ptr<Actor> actor)
{
    actor->index_ = actors_.size();
    actor->body_->setUserPointer(actor.get());
    actor->addToWorld();
    actors_.push_back(std::move(actor));
    return actors_.back().get();
}

void World::release(Actor* actor)
{
    const std::size_t index = actor->index_;
    if (index >= actors_.size() || actors_[index].get() != actor)
        throw std::logic_error("physics: releasing an actor this world does not own");
    actor->removeFromWorld();
    if (index + 1 != actors_.size()) {
        std::swap(actors_[index], actors_.back());
        actors_[index]->index_ = index;
    }
    actors_.pop_back();
}

void World::step(float seconds)
{
    if (!(seconds > 0.0f))
        return;
    if (seconds != dampingStep_) {
        dampingStep_ = seconds;
        for (auto& actor : actors_)
            actor->applyDamping(seconds);
    }
    // A kinematic body sits at its target from the start of the step, while its interpolation
    // transform still holds where it was; Bullet derives the body's velocity from the two.
    for (auto& actor : actors_) {
        if (actor->hasTarget_) {
            actor->body_->setWorldTransform(toBullet(actor->target_));
            actor->hasTarget_ = false;
        }
    }
    bullet_->world.stepSimulation(seconds, 0);
    // Bullet computed the broadphase boxes before it moved the bodies; queries between steps
    // (the controller's sweeps) need them where the bodies are now.
    for (auto& actor : actors_) {
        if (actor->dynamic_ && !actor->kinematic_ && actor->body_->isActive())
            bullet_->world.updateSingleAabb(actor->body_.get());
    }
}

void World::collectDebugLines(std::vector<DebugLine>& out) const
{
    DebugLineCollector collector(out);
    bullet_->world.setDebugDrawer(&collector);
    bullet_->world.debugDrawWorld();
    bullet_->world.setDebugDrawer(nullptr);
}

void World::attach(CharacterController* controller) { controllers_.push_back(controller); }

void World::detach(CharacterController* controller) { std::erase(controllers_, controller); }

btDiscreteDynamicsWorld& World::dynamics() { return bullet_->world; }

} // namespace physics
