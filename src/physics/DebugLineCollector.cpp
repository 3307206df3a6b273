/*
 * Appends each line Bullet draws to the caller's list, which it never clears.
 */
#include "physics/DebugLineCollector.h"

#include "physics/BulletConvert.h"

namespace physics {

void DebugLineCollector::drawLine(const btVector3& from, const btVector3& to, const btVector3& color)
{
    out_.push_back({toGlm(from), toGlm(to), toGlm(color)});
}

} // namespace physics
