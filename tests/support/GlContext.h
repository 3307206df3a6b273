// A real GL context for *GLTest programs: one small hidden window with a 4.3 core debug
// context, made once per test program and kept current for every test. Tests derive from
// GlTest and are skipped (not failed) when there is no display to open a window on.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

struct GLFWwindow;

namespace testgl {

inline constexpr int WindowWidth = 64;
inline constexpr int WindowHeight = 64;

// The shared window, or null (with the reason in skipReason()) when none can be made.
GLFWwindow* context();
const std::string& skipReason();

// The program current in the shared context (0 for none).
int currentProgram();
// How many primitives (triangles, here) draw made, counted by the driver.
unsigned primitivesDrawnBy(const std::function<void()>& draw);

// Debug messages of type error or warning the driver sent since the last call.
std::vector<std::string> takeDebugMessages();

class GlTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
};

} // namespace testgl
