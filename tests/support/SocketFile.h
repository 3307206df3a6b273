// A socket file left by some other program, with nothing listening on it: what an output or
// an input named by the player may turn out to be.
#pragma once

#include <string>

namespace testsupport {

// Makes one at path (a test failure when it cannot).
void makeSocketFile(const std::string& path);

} // namespace testsupport
