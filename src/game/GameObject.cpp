/*
 * Ties a model to its physics actor: Game::addObject creates the actor and files the object in the
 * level, then each update steers ghosts and rebuilds the model matrix from the actor's pose. An
 * object updated before it has an actor, or after releaseActor, only prints a line. Actor names
 * select behaviour here, so a renamed object loses its special handling.
 */
#include "game/GameObject.h"

#include "core/Log.h"
#include "game/Game.h"
#include "game/GhostChase.h"
#include "physics/Actor.h"
#include "physics/World.h"
#include "scene/InstanceOrder.h"
#include "scene/Model.h"

#include <glm/gtc/matrix_transform.hpp>

#include <string_view>

GameObject::GameObject() { ++live_; }

GameObject::GameObject(Model* model) : model(model)
{
    ++live_;
    if (model)
        boundingVolume.emplace(*model);
}

GameObject::~GameObject() { --live_; }

void GameObject::update(float deltaTime, const ObjectFrame& frame)
{
    physics::Actor* actor = staticActor;
    float scale = 1.0f;
    float angle = 0.0f;
    if (!actor) {
        actor = dynamicActor;
        if (!actor) {
            core::printLine("No actor is set for this object!");
            return;
        }
        const std::string& name = actor->name();
        if (name == "ghost" && !frame.ghostsFrozen) {
            const physics::Transform pose = actor->getGlobalPose();
            const GhostChase chase = chaseStep(pose.position, frame.playerPosition, speed, deltaTime);
            // The exchange comes last so that a ghost too far away, or one among the first two,
            // doesn't spend the permission; it yields true to one ghost per grant.
            if (chase.distance < 8.0f && frame.ghostCount > 2 && frame.ghostTeleportArmed &&
                frame.ghostTeleportArmed->exchange(false)) {
                actor->setGlobalPose(
                    physics::Transform{quat(1, 0, 0, 0), teleportPosition(chase.toAim, frame.playerPosition)});
            } else {
                physics::Transform target = pose;
                // The chase step is in the ghost's own frame, so its rotation turns it into world
                // space.
                target.position = pose.position + pose.rotation * chase.step;
                actor->setKinematicTarget(target);
                angle = chase.angle;
            }
        }
        if (name == "backpack")
            scale = 0.5f;
        if (name == "grail") {
            // A fixed tilt in radians, not a growing one, since the matrix is rebuilt from the
            // actor every frame.
            angle = 0.2f;
            rotationAxis = vec3(1.0f, 0.0f, 0.0f);
        }
    }

    mat4 m = physics::toMatrix(actor->getGlobalPose());
    // Scales only the three axis columns; the fourth holds the position and must stay as it is.
    if (scale != 1.0f) {
        m[0] *= scale;
        m[1] *= scale;
        m[2] *= scale;
    }
    if (angle != 0.0f)
        m = glm::rotate(m, angle, glm::normalize(rotationAxis));
    if (model)
        model->setModelMatrix(m);
}

void GameObject::releaseActor()
{
    // Clearing the pointer makes a second call harmless.
    if (staticActor) {
        staticActor->release();
        staticActor = nullptr;
    } else if (dynamicActor) {
        dynamicActor->release();
        dynamicActor = nullptr;
    }
}

bool GameObject::isOnFrustum(const Frustum& frustum) const
{
    // Objects built without a model have no bounds and count as visible.
    if (!boundingVolume)
        return true;
    // The instances carry their own places; the object's matrix is only that of the last one.
    if (model != nullptr && model->mesh.instanceCount > 1)
        return anyInstanceOnFrustum(model->mesh.instanceMatrices, *boundingVolume, frustum);
    return boundingVolume->isOnFrustum(frustum, model->modelMatrix, boundsScale);
}

void Game::addObject(GameObject* object, vec3 position, const physics::Geometry& geometry, const char* name,
                     bool dynamic, std::optional<GhostSpeed> ghost)
{
    if (!object->hasMaterial) {
        object->material = DefaultMaterial;
        object->hasMaterial = true;
    }
    object->pose = physics::Transform{quat(1, 0, 0, 0), position};
    const std::string_view kind = name;

    if (!dynamic) {
        object->staticActor = world_.createStatic(object->pose, geometry, object->material, name);
    } else {
        physics::Actor* actor = world_.createDynamic(object->pose, geometry, object->material, 0.5f, name);
        object->dynamicActor = actor;
        if (kind == "ghost") {
            actor->setGravityEnabled(false);
            actor->setKinematic(true);
            // A ghost passed in leaves the game's random sequence untouched; only the fallback
            // draws from it.
            const GhostSpeed drawn = ghost ? *ghost : GhostSpeed{random_.fraction(), state_.ghostsSpawned.load()};
            // With fraction 0.4, four ghosts before give 2.9 and five give 4.9.
            object->speed = static_cast<float>(drawn.fraction + 2.5 + (drawn.ghostsBefore > 4 ? 2.0 : 0.0));
        } else if (kind == "backpack" || kind == "grail") {
            actor->setGravityEnabled(false);
            // Without damping the spin set below doesn't fade.
            actor->setAngularDamping(0.0f);
            actor->setAngularVelocity(vec3(0.0f, 1.0f, 0.0f), true);
        } else if (kind == "stone" || kind == "stone2") {
            actor->setMass(0.2f);
            actor->setLinearDamping(1.5f);
            actor->setAngularDamping(kind == "stone" ? 1.0f : 1.5f);
        }
    }

    // Tree boxes stay out of the objects list, so code walking that list doesn't meet them.
    if (kind == "treeBBox")
        level_.treeBoxes.push_back(object);
    else
        level_.objects.push_back(object);
}
