#include "app/GamepadMenu.h"

#include <algorithm>
#include <cmath>

namespace {

// How far the stick must lean to count as a push in a menu: well past any dead zone, so a
// stick resting off-centre never scrolls.
constexpr float MenuStickPush = 0.5f;

} // namespace

std::optional<MenuCommand> PadMenuReader::directionOf(const PadState& pad) const
{
    const auto button = [&pad](int b) { return pad.buttons[static_cast<std::size_t>(b)]; };
    if (button(GLFW_GAMEPAD_BUTTON_DPAD_UP))
        return MenuCommand::Up;
    if (button(GLFW_GAMEPAD_BUTTON_DPAD_DOWN))
        return MenuCommand::Down;
    if (button(GLFW_GAMEPAD_BUTTON_DPAD_LEFT))
        return MenuCommand::Left;
    if (button(GLFW_GAMEPAD_BUTTON_DPAD_RIGHT))
        return MenuCommand::Right;
    const float x = pad.axes[GLFW_GAMEPAD_AXIS_LEFT_X];
    const float y = pad.axes[GLFW_GAMEPAD_AXIS_LEFT_Y];
    const float push = std::max(MenuStickPush, settings_.deadZone);
    if (!std::isfinite(x) || !std::isfinite(y) || std::max(std::abs(x), std::abs(y)) < push)
        return std::nullopt;
    // The axis leant on further decides: a diagonal push is one move, not two.
    if (std::abs(y) >= std::abs(x))
        return y < 0.0f ? MenuCommand::Up : MenuCommand::Down;
    return x < 0.0f ? MenuCommand::Left : MenuCommand::Right;
}

std::vector<MenuCommand> PadMenuReader::next(const PadState& pad, float frameSeconds)
{
    std::vector<MenuCommand> commands;
    const std::optional<MenuCommand> direction = directionOf(pad);
    if (direction != held_) {
        held_ = direction;
        heldSeconds_ = 0.0f;
        nextRepeat_ = PadMenuRepeatDelay;
        if (direction)
            commands.push_back(*direction);
    } else if (direction) {
        heldSeconds_ += frameSeconds;
        // A long frame repeats once: a menu that jumps several rows after a stall is lost.
        if (heldSeconds_ >= nextRepeat_) {
            commands.push_back(*direction);
            nextRepeat_ += PadMenuRepeatInterval;
            if (nextRepeat_ <= heldSeconds_)
                nextRepeat_ = heldSeconds_ + PadMenuRepeatInterval;
        }
    }
    const bool choose = anyHeld(pad, settings_.buttons[PadMenuChoose]);
    const bool back = anyHeld(pad, settings_.buttons[PadMenuBack]);
    if (choose && !chooseHeld_)
        commands.push_back(MenuCommand::Choose);
    if (back && !backHeld_)
        commands.push_back(MenuCommand::Back);
    chooseHeld_ = choose;
    backHeld_ = back;
    return commands;
}

void PadMenuReader::reset(const PadState& pad)
{
    held_ = directionOf(pad);
    heldSeconds_ = 0.0f;
    nextRepeat_ = PadMenuRepeatDelay;
    chooseHeld_ = anyHeld(pad, settings_.buttons[PadMenuChoose]);
    backHeld_ = anyHeld(pad, settings_.buttons[PadMenuBack]);
}
