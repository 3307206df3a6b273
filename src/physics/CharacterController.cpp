#include "physics/CharacterController.h"

#include "physics/Actor.h"
#include "physics/BulletConvert.h"
#include "physics/World.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace physics {

namespace {

// User index on collision objects that are controller capsules (actors leave it at -1).
constexpr int ControllerTag = 0x4d4b4343;

constexpr int MaxSlides = 8;
constexpr int MaxRecoveryPasses = 4;

// Bullet's sweeps stop once they are within a millimetre of the obstacle, so a capsule parked
// by a sweep sits up to that much beyond the skin; it still counts as touching.
constexpr float SweepTolerance = 0.001f;
float touchSlack(float skin) { return SweepTolerance + 0.25f * skin; }

bool passesFilters(const btCollisionObject* object, const btCollisionObject* self, const ControllerFilters& filters)
{
    if (object == self)
        return false;
    if (object->getUserIndex() == ControllerTag)
        return true;
    const auto* actor = static_cast<const Actor*>(object->getUserPointer());
    if (!actor)
        return false;
    return actor->isDynamic() ? filters.dynamicActors : filters.staticActors;
}

class SweepCallback final : public btCollisionWorld::ClosestConvexResultCallback {
public:
    SweepCallback(const btCollisionObject* self, const ControllerFilters& filters, const btVector3& from,
                  const btVector3& to)
        : ClosestConvexResultCallback(from, to), self_(self), filters_(filters), direction_((to - from).normalized())
    {
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override
    {
        return passesFilters(static_cast<const btCollisionObject*>(proxy->m_clientObject), self_, filters_);
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override
    {
        const btVector3 normal = normalInWorldSpace
                                     ? result.m_hitNormalLocal
                                     : result.m_hitCollisionObject->getWorldTransform().getBasis() *
                                           result.m_hitNormalLocal;
        // A surface we slide along or move away from does not stop us.
        if (normal.dot(direction_) >= -1e-3f)
            return 1.0f;
        return ClosestConvexResultCallback::addSingleResult(result, normalInWorldSpace);
    }

private:
    const btCollisionObject* self_;
    ControllerFilters filters_;
    btVector3 direction_;
};

// Everything within reach of the probe capsule, with the deepest point per object.
class OverlapCallback final : public btCollisionWorld::ContactResultCallback {
public:
    struct Contact {
        const btCollisionObject* object;
        float distance;   // from the probe's surface; negative inside it
        vec3 position;    // on the other object
        vec3 push;        // unit direction that takes the capsule away from the object
    };

    OverlapCallback(const btCollisionObject* probe, const btCollisionObject* self, const ControllerFilters& filters)
        : probe_(probe), self_(self), filters_(filters)
    {
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override
    {
        return passesFilters(static_cast<const btCollisionObject*>(proxy->m_clientObject), self_, filters_);
    }

    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* wrap0, int, int,
                             const btCollisionObjectWrapper* wrap1, int, int) override
    {
        // Bullet's normal points from body B to body A.
        const bool probeIsA = wrap0->getCollisionObject() == probe_;
        const btCollisionObject* other = probeIsA ? wrap1->getCollisionObject() : wrap0->getCollisionObject();
        const btVector3 push = probeIsA ? point.m_normalWorldOnB : -point.m_normalWorldOnB;
        const btVector3 where = probeIsA ? point.m_positionWorldOnB : point.m_positionWorldOnA;
        const float distance = point.getDistance();
        auto it = std::find_if(contacts.begin(), contacts.end(), [&](const Contact& c) { return c.object == other; });
        if (it == contacts.end())
            contacts.push_back({other, distance, toGlm(where), toGlm(push)});
        else if (distance < it->distance)
            *it = {other, distance, toGlm(where), toGlm(push)};
        return 0.0f;
    }

    std::vector<Contact> contacts;

private:
    const btCollisionObject* probe_;
    const btCollisionObject* self_;
    ControllerFilters filters_;
};

quat rotationFromY(const vec3& up)
{
    const vec3 y(0.0f, 1.0f, 0.0f);
    const float c = glm::dot(y, up);
    if (c > 0.9999f)
        return quat(1, 0, 0, 0);
    if (c < -0.9999f)
        return quat(0, 0, 0, 1); // half turn about z
    const vec3 axis = glm::normalize(glm::cross(y, up));
    return glm::angleAxis(std::acos(c), axis);
}

template <class Touch>
void addTouch(std::vector<Touch>& touches, const btCollisionObject* object, vec3 position, vec3 normal)
{
    for (const auto& t : touches)
        if (t.object == object)
            return;
    touches.push_back({object, position, normal});
}

} // namespace

CharacterController::CharacterController(World& world, const CapsuleControllerDesc& desc)
    : world_(&world), report_(desc.reportCallback), slopeLimit_(desc.slopeLimit), stepOffset_(desc.stepOffset),
      contactOffset_(desc.contactOffset), radius_(desc.radius), height_(desc.height), position_(desc.position)
{
    if (!(radius_ > 0.0f) || height_ < 0.0f)
        throw std::invalid_argument("physics: a capsule needs a positive radius and a height of at least 0");
    contactOffset_ = std::max(contactOffset_, 1e-5f);
    stepOffset_ = std::max(stepOffset_, 0.0f);
    const float upLength = glm::length(desc.upDirection);
    up_ = upLength > 0.0f ? desc.upDirection / upLength : vec3(0, 1, 0);
    upRotation_ = rotationFromY(up_);

    object_ = std::make_unique<btCollisionObject>();
    probe_ = std::make_unique<btCollisionObject>();
    rebuildShapes();
    object_->setCollisionFlags(object_->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT |
                               btCollisionObject::CF_CHARACTER_OBJECT);
    object_->setUserIndex(ControllerTag);
    object_->setUserPointer(this);
    object_->setFriction(std::sqrt(std::max(0.0f, desc.material.dynamicFriction)));
    object_->setRestitution(std::sqrt(std::max(0.0f, desc.material.restitution)));
    object_->forceActivationState(DISABLE_DEACTIVATION);
    object_->setWorldTransform(transformAt(position_));
    // A character object that stones bump into and are pushed out of; it moves only by move().
    world_->dynamics().addCollisionObject(object_.get(), btBroadphaseProxy::CharacterFilter,
                                          btBroadphaseProxy::StaticFilter | btBroadphaseProxy::DefaultFilter);
    world_->attach(this);
}

CharacterController::~CharacterController()
{
    if (world_) {
        world_->detach(this);
        detachFromWorld();
    }
}

void CharacterController::detachFromWorld()
{
    world_->dynamics().removeCollisionObject(object_.get());
    world_ = nullptr;
}

void CharacterController::rebuildShapes()
{
    auto shape = std::make_unique<btCapsuleShape>(radius_, height_);
    auto probeShape = std::make_unique<btCapsuleShape>(radius_ + contactOffset_, height_);
    object_->setCollisionShape(shape.get());
    probe_->setCollisionShape(probeShape.get());
    shape_ = std::move(shape);
    probeShape_ = std::move(probeShape);
}

btTransform CharacterController::transformAt(const dvec3& centre) const
{
    return btTransform(toBullet(upRotation_), toBullet(centre));
}

void CharacterController::placeAt(const dvec3& centre)
{
    position_ = centre;
    object_->setWorldTransform(transformAt(centre));
    if (world_)
        world_->dynamics().updateSingleAabb(object_.get());
}

dvec3 CharacterController::getPosition() const { return position_; }

void CharacterController::setPosition(dvec3 centre) { placeAt(centre); }

dvec3 CharacterController::getFootPosition() const
{
    return position_ - dvec3(up_) * double(0.5f * height_ + radius_);
}

void CharacterController::resize(float height)
{
    if (height < 0.0f)
        return;
    const dvec3 foot = getFootPosition();
    height_ = height;
    rebuildShapes();
    placeAt(foot + dvec3(up_) * double(0.5f * height_ + radius_));
}

CharacterController::SweepHit CharacterController::cast(const vec3& direction, float reach,
                                                        const ControllerFilters& filters) const
{
    SweepHit result;
    if (!world_ || reach <= 0.0f)
        return result;
    const btTransform from = transformAt(position_);
    btTransform to = from;
    to.setOrigin(from.getOrigin() + toBullet(direction) * reach);
    SweepCallback callback(object_.get(), filters, from.getOrigin(), to.getOrigin());
    // Bullet's default allowed penetration would end a sweep 4 cm inside the obstacle.
    world_->dynamics().convexSweepTest(shape_.get(), from, to, callback, 0.0f);
    if (callback.hasHit()) {
        result.hit = true;
        result.distance = callback.m_closestHitFraction * reach - contactOffset_;
        result.position = toGlm(callback.m_hitPointWorld);
        result.normal = glm::normalize(toGlm(callback.m_hitNormalWorld));
        result.object = callback.m_hitCollisionObject;
    }
    return result;
}

// Moves the capsule up to distance along direction, stopping a skin short of whatever is in
// the way. Anything within the skin beyond the end counts as a hit too.
CharacterController::SweepHit CharacterController::sweep(const vec3& direction, float distance,
                                                         std::vector<Touch>& touches)
{
    SweepHit hit = cast(direction, distance + contactOffset_ + touchSlack(contactOffset_), filters_);
    const float moved = hit.hit ? std::clamp(hit.distance, 0.0f, distance) : distance;
    hit.distance = moved;
    if (moved > 0.0f)
        position_ += dvec3(direction) * double(moved);
    if (hit.hit)
        addTouch(touches, hit.object, hit.position, hit.normal);
    return hit;
}

// Sweeps that start inside a shape see nothing, so first get out of anything we overlap: a
// ghost that moved into the capsule, a stone that rolled against it. Whatever sits within the
// skin is a touch, and is reported even when this move goes nowhere.
void CharacterController::recoverFromOverlaps(std::vector<Touch>& touches)
{
    const float slack = touchSlack(contactOffset_);
    for (int pass = 0; pass < MaxRecoveryPasses; ++pass) {
        probe_->setWorldTransform(transformAt(position_));
        OverlapCallback callback(probe_.get(), object_.get(), filters_);
        world_->dynamics().contactTest(probe_.get(), callback);
        std::sort(callback.contacts.begin(), callback.contacts.end(),
                  [](const auto& a, const auto& b) { return a.distance < b.distance; });
        vec3 push(0.0f);
        for (const auto& contact : callback.contacts) {
            if (contact.distance > slack)
                continue;
            addTouch(touches, contact.object, contact.position, contact.push);
            // The probe is the capsule grown by the skin: a negative distance past the skin
            // means the capsule itself is inside. Push it back out to the skin, counting what
            // earlier contacts' pushes already did along this one's normal.
            const float depth = -(contact.distance + contactOffset_);
            if (depth <= 0.0f)
                continue;
            const float needed = depth + contactOffset_ - glm::dot(push, contact.push);
            if (needed > 0.0f)
                push += contact.push * std::min(needed, radius_);
        }
        if (glm::length(push) <= 0.0f)
            break;
        position_ += dvec3(push);
    }
    placeAt(position_);
}

// What is left of a side motion after hitting a surface. Walkable surfaces are slid along,
// which carries the capsule up a gentle ramp; steeper ones act as walls, sliding only sideways.
vec3 CharacterController::slide(const vec3& rest, const vec3& normal) const
{
    const float normalUp = glm::dot(normal, up_);
    if (normalUp >= slopeLimit_)
        return rest - normal * glm::dot(rest, normal);
    vec3 wall = normal - up_ * normalUp;
    const float wallLength = glm::length(wall);
    vec3 along = wallLength > 1e-4f ? rest - (wall / wallLength) * glm::dot(rest, wall / wallLength)
                                    : rest - normal * glm::dot(rest, normal);
    const float rise = glm::dot(along, up_);
    if (rise > 0.0f)
        along -= up_ * rise;
    return along;
}

std::uint8_t CharacterController::move(vec3 displacement, float minDistance, float /*elapsedSeconds*/,
                                       const ControllerFilters& filters)
{
    if (!world_)
        return 0;
    filters_ = filters;
    std::vector<Touch> touches;
    recoverFromOverlaps(touches);

    const float upward = glm::dot(displacement, up_);
    const vec3 side = displacement - up_ * upward;
    const float sideLength = glm::length(side);
    const bool walking = sideLength > 0.0f && sideLength >= minDistance;
    // The step offset lifts the capsule over small ledges while it walks; not during a rise.
    const float lift = (walking && upward <= 0.0f) ? stepOffset_ : 0.0f;

    const dvec3 start = position_;
    const std::size_t touchesBefore = touches.size();
    bool steepLanding = false;
    std::uint8_t flags = runPasses(upward, side, lift, minDistance, touches, steepLanding);
    // Landing on a steep surface after a lifted walk means the lift put the capsule onto an
    // edge it cannot climb; keeping that would ratchet it up a step offset per move. Walk
    // again without the lift, so the edge is a wall.
    if (steepLanding && lift > 0.0f) {
        position_ = start;
        touches.resize(touchesBefore);
        flags = runPasses(upward, side, 0.0f, minDistance, touches, steepLanding);
    }

    placeAt(position_);
    report(touches, displacement);
    return flags;
}

// Up pass (a rise plus the lift), side passes, down pass (the lift back plus any fall).
std::uint8_t CharacterController::runPasses(float upward, vec3 side, float lift, float minDistance,
                                            std::vector<Touch>& touches, bool& steepLanding)
{
    std::uint8_t flags = 0;
    const float rise = std::max(upward, 0.0f) + lift;
    float lifted = 0.0f;
    if (rise > 0.0f) {
        const SweepHit hit = sweep(up_, rise, touches);
        if (hit.hit)
            flags |= CollisionUp;
        lifted = std::clamp(hit.distance - std::max(upward, 0.0f), 0.0f, lift);
    }

    const float sideLength = glm::length(side);
    if (sideLength > 0.0f && sideLength >= minDistance) {
        const vec3 heading = side / sideLength;
        vec3 rest = side;
        for (int i = 0; i < MaxSlides; ++i) {
            const float length = glm::length(rest);
            if (length < minDistance || length <= 0.0f)
                break;
            const vec3 direction = rest / length;
            const SweepHit hit = sweep(direction, length, touches);
            if (!hit.hit)
                break;
            flags |= CollisionSides;
            rest = slide(direction * (length - hit.distance), hit.normal);
            // Sliding must never turn the capsule back against the way it was walking.
            if (glm::dot(rest, heading) < 0.0f)
                break;
        }
    }

    steepLanding = false;
    if (upward <= 0.0f) {
        const SweepHit hit = sweep(-up_, lifted - upward, touches);
        if (hit.hit) {
            flags |= CollisionDown;
            steepLanding = glm::dot(hit.normal, up_) < slopeLimit_;
        }
    }
    return flags;
}

void CharacterController::report(const std::vector<Touch>& touches, vec3 displacement) const
{
    if (!report_)
        return;
    const float length = glm::length(displacement);
    const vec3 direction = length > 0.0f ? displacement / length : vec3(0.0f);
    for (const Touch& touch : touches) {
        if (touch.object->getUserIndex() == ControllerTag) {
            report_->onControllerHit();
            continue;
        }
        auto* actor = static_cast<Actor*>(touch.object->getUserPointer());
        report_->onShapeHit({actor, touch.position, touch.normal, direction, length});
    }
}

bool CharacterController::touchesAbove() const
{
    if (!world_)
        return false;
    if (cast(up_, contactOffset_ + touchSlack(contactOffset_), {}).hit)
        return true;
    probe_->setWorldTransform(transformAt(position_));
    OverlapCallback callback(probe_.get(), object_.get(), {});
    world_->dynamics().contactTest(probe_.get(), callback);
    return std::any_of(callback.contacts.begin(), callback.contacts.end(), [&](const auto& c) {
        return c.distance <= touchSlack(contactOffset_) && glm::dot(c.push, up_) < -0.5f;
    });
}

bool CharacterController::fitsHeight(float height) const
{
    if (!world_ || height < 0.0f)
        return false;
    btCapsuleShape shape(radius_, height);
    btCollisionObject test;
    test.setCollisionShape(&shape);
    test.setWorldTransform(transformAt(getFootPosition() + dvec3(up_) * double(0.5f * height + radius_)));
    OverlapCallback callback(&test, object_.get(), {});
    world_->dynamics().contactTest(&test, callback);
    return std::none_of(callback.contacts.begin(), callback.contacts.end(),
                        [](const auto& c) { return c.distance < -1e-4f; });
}

} // namespace physics
