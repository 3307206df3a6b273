// Full screen and back while the game runs (F11, Alt+Enter): the window moves to the primary
// monitor at its video mode, and back to where and how large it was. The framebuffers follow
// through the window's framebuffer-size change, like any other resize.
#pragma once

struct GLFWwindow;

class WindowMode {
public:
    // A window made full screen goes back to a window of the given size.
    WindowMode(GLFWwindow* window, int windowedWidth, int windowedHeight);
    void toggleFullscreen();
    bool fullscreen() const;

private:
    GLFWwindow* window_;
    // The windowed place and size to go back to.
    int x_ = 0;
    int y_ = 0;
    int width_ = 0;
    int height_ = 0;
};
