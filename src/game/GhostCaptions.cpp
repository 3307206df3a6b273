/*
 * Turns ghost positions into short-lived caption lines. Each update ages and drops old lines,
 * announces newly risen ghosts, then tests every ghost's distance; notices hands the HUD what
 * remains. close_ matches ghosts by index and only grows, so without clear between two ghost lists
 * the new list's first ghosts would not count as risen.
 */
#include "game/GhostCaptions.h"

#include "game/GhostHearing.h"

#include <algorithm>

void GhostCaptions::update(float deltaTime, const audio::Listener& listener, const std::vector<vec3>& ghosts,
                           bool frozen)
{
    for (Line& line : lines_)
        line.age += deltaTime;
    std::erase_if(lines_, [](const Line& line) { return line.age >= LineSeconds; });

    while (close_.size() < ghosts.size()) {
        close_.push_back(false);
        say("a ghost rises");
    }
    for (std::size_t ghost = 0; ghost < ghosts.size(); ++ghost) {
        const Heard heard = hear(listener, ghosts[ghost]);
        // The gap between the two limits prevents repeats: at distance 7 a ghost keeps the state
        // it had. A freeze blocks only the switch to close, so a ghost still within 6 when it ends
        // is announced then.
        if (close_[ghost]) {
            close_[ghost] = heard.distance < FarAgainDistance;
        } else if (!frozen && heard.distance < CloseDistance) {
            close_[ghost] = true;
            say(std::string("a ghost is close, ") + directionWords(heard));
        }
    }
}

void GhostCaptions::clear()
{
    lines_.clear();
    close_.clear();
}

void GhostCaptions::say(std::string text)
{
    std::erase_if(lines_, [&](const Line& line) { return line.text == text; });
    lines_.push_back(Line{std::move(text), 0.0f});
    if (lines_.size() > MaxLines)
        lines_.erase(lines_.begin(), lines_.end() - MaxLines);
}

std::vector<HudNotice> GhostCaptions::notices() const
{
    std::vector<HudNotice> out;
    out.reserve(lines_.size());
    // At age 3.25 a line has 0.75 s left, so its fade value is 0.75 / 1.5 = 0.5.
    for (const Line& line : lines_)
        out.push_back(HudNotice{line.text, HudNotice::Place::Caption,
                                std::clamp((LineSeconds - line.age) / FadeSeconds, 0.0f, 1.0f)});
    return out;
}
