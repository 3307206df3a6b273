// The player's kinematic capsule with our own collide-and-slide over Bullet's sweeps: it moves
// only when asked, returns what the move bumped into as flags, and tells a hit report about
// every actor it touched, once per actor, before move() returns.
#pragma once

#include "physics/Geometry.h"

#include <cstdint>
#include <memory>
#include <vector>

class btCapsuleShape;
class btCollisionObject;
class btTransform;

namespace physics {

class Actor;
class World;

enum CollisionFlag : std::uint8_t { CollisionSides = 1, CollisionUp = 2, CollisionDown = 4 };

struct ControllerShapeHit {
    Actor* actor;
    vec3 worldPosition; // contact point
    vec3 worldNormal;   // surface normal at the contact, facing the capsule
    vec3 direction;     // direction of the motion that made the contact (zero for a resting touch)
    float length;       // length of that motion
};

class ControllerHitReport {
public:
    virtual ~ControllerHitReport() = default;
    virtual void onShapeHit(const ControllerShapeHit& hit) = 0;
    virtual void onControllerHit() {}
    virtual void onObstacleHit() {}
};

struct CapsuleControllerDesc {
    dvec3 position{0.0}; // centre
    vec3 upDirection{0, 1, 0};
    float slopeLimit = 0.707f; // cosine of the steepest walkable slope
    float maxJumpHeight = 0.0f;
    float contactOffset = 0.1f; // skin kept between the capsule and everything else
    float stepOffset = 0.5f;
    ControllerHitReport* reportCallback = nullptr;
    Material material;
    float radius = 0.5f;
    float height = 1.0f; // the cylinder part, between the two hemisphere centres
};

// Which actors a move collides with. Kinematic bodies count as dynamic.
struct ControllerFilters {
    bool staticActors = true, dynamicActors = true;
};

class CharacterController {
public:
    // Throws std::invalid_argument for a radius that is not positive or a negative height.
    CharacterController(World& world, const CapsuleControllerDesc& desc);
    ~CharacterController();
    CharacterController(const CharacterController&) = delete;
    CharacterController& operator=(const CharacterController&) = delete;

    std::uint8_t move(vec3 displacement, float minDistance, float elapsedSeconds,
                      const ControllerFilters& filters = {});

    dvec3 getPosition() const; // capsule centre
    void setPosition(dvec3 centre);
    dvec3 getFootPosition() const; // bottom of the lower hemisphere

    // New cylinder height; the bottom stays where it is.
    void resize(float height);
    float height() const { return height_; }
    float radius() const { return radius_; }
    float contactOffset() const { return contactOffset_; }
    vec3 upDirection() const { return up_; }

    // Something within the contact offset above the head (give or take the millimetre Bullet's
    // sweeps stop short by).
    bool touchesAbove() const;
    // Whether a capsule of this height, bottom where it is now, would be free of overlaps
    // (for standing up from a crouch).
    bool fitsHeight(float height) const;

private:
    friend class World;
    struct Touch {
        const btCollisionObject* object;
        vec3 position, normal;
    };
    struct SweepHit {
        bool hit = false;
        float distance = 0.0f; // how far the capsule can go before touching (skin excluded)
        vec3 position{0.0f}, normal{0.0f};
        const btCollisionObject* object = nullptr;
    };

    void detachFromWorld();
    void rebuildShapes();
    btTransform transformAt(const dvec3& centre) const;
    void placeAt(const dvec3& centre);
    SweepHit cast(const vec3& direction, float reach, const ControllerFilters& filters) const;
    SweepHit sweep(const vec3& direction, float distance, std::vector<Touch>& touches);
    void recoverFromOverlaps(std::vector<Touch>& touches);
    vec3 slide(const vec3& rest, const vec3& normal) const;
    std::uint8_t runPasses(float upward, vec3 side, float lift, float minDistance, std::vector<Touch>& touches,
                           bool& steepLanding);
    void report(const std::vector<Touch>& touches, vec3 displacement) const;

    World* world_;
    ControllerHitReport* report_;
    vec3 up_;
    quat upRotation_; // turns the capsule's own +y onto up_
    float slopeLimit_;
    float stepOffset_;
    float contactOffset_;
    float radius_;
    float height_;
    dvec3 position_;
    ControllerFilters filters_;
    std::unique_ptr<btCapsuleShape> shape_;
    std::unique_ptr<btCapsuleShape> probeShape_; // the capsule grown by the contact offset
    std::unique_ptr<btCollisionObject> object_;  // the capsule as the world sees it
    std::unique_ptr<btCollisionObject> probe_;   // never in the world, only for overlap tests
};

} // namespace physics
