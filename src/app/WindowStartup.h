// The window and its OpenGL context, opened once the settings are known, and what connects the
// window to the game: the input callbacks, the framebuffer's size, the render quality.
#pragma once

#include "render/FrameTargets.h"

#include <string>

struct GLFWwindow;
class InputRecorder;
class WindowInput;
struct RenderChoice;
struct Settings;

// GLFW, the window with a 4.3 core debug context, GLEW, the debug callback and the framework's
// check of the context. On failure the reason is reported as a start-up failure and the result
// is null.
GLFWwindow* openWindow(const Settings& settings);

// The callbacks that feed the game the player's input, through input. A replay hears only its
// recording; a recording hears everything. input must outlive the window.
void connectInput(GLFWwindow* window, WindowInput& input, InputRecorder* recorder, bool replay, bool benchmarking,
                  const Settings& settings);

// The framebuffer's size, read into input now and at every change from here on; input must
// outlive the window.
const PixelSize& watchFramebufferSize(GLFWwindow* window, WindowInput& input);

// The driver's GL_RENDERER, "" when it names none.
std::string glRendererName();

// The render quality of the first frame: the settings' samples within what the driver offers,
// the chosen scale and bloom.
RenderQuality renderQualityFor(const Settings& settings, const RenderChoice& choice);

// Why the frame cannot be drawn when the targets for size are incomplete.
std::string framebufferFailure(PixelSize size);
