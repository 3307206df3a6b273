// Keys pressed since the last frame read them. A tap that goes down and up between two
// frames leaves no trace in the polled key state; remembered here, it acts for one frame as
// if it had been held, so every press counts, however short.
#pragma once

#include <bitset>

class KeyTaps {
public:
    static constexpr int KeyCount = 512; // above every GLFW key code

    void pressed(int key)
    {
        if (key >= 0 && key < KeyCount)
            taps_.set(static_cast<std::size_t>(key));
    }
    bool wasPressed(int key) const { return key >= 0 && key < KeyCount && taps_.test(static_cast<std::size_t>(key)); }
    // Called once the frame has read its keys.
    void clear() { taps_.reset(); }

private:
    std::bitset<KeyCount> taps_;
};
