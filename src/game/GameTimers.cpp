// The countdowns of one game. Each waits on the game clock (asleep, not spinning) and on
// the stop token of the game that started it, so a timer of an old game can never act in a
// new one. Start time, duration and token are taken on the main thread when the timer
// starts; with a manual clock the schedule does not depend on when the thread gets going.
// For the same reason a timer's start line is printed just before its thread starts: the log
// then reads in the order things happened, whatever the scheduler does.
#include "core/Log.h"
#include "game/Game.h"
#include "game/GhostFreeze.h"

#include <string>

void Game::runTimer(std::uint64_t game, std::function<void()> body)
{
    core::GameClock* timerClock = &clock_;
    timerClock->timerStarting();
    try {
        timers_.start(game, [timerClock, body = std::move(body)] {
            struct SignOff {
                core::GameClock* clock;
                ~SignOff() { clock->timerEnded(); }
            } signOff{timerClock};
            body();
        });
    } catch (...) {
        timerClock->timerEnded();
        throw;
    }
}

void Game::startCountdown(std::uint64_t game, const core::StopToken& token, double durationMs,
                          std::function<void()> expired, const char* stoppedLine)
{
    const double startMs = clock_.nowMs();
    runTimer(game, [this, token, startMs, durationMs, expired = std::move(expired), stoppedLine] {
        if (clock_.waitUntil(startMs, durationMs, token) == core::WaitResult::Expired)
            expired();
        else if (stoppedLine != nullptr)
            core::printLine(stoppedLine);
    });
}

void Game::startTitleTimer()
{
    state_.showTitle = true;
    core::printBlankThenLine("Started title timer");
    startCountdown(generation_, stopToken_, 5000.0, [this] { state_.showTitle = false; }, "Stopped title timer...");
}

void Game::startSurvivalTimer()
{
    state_.elapsedSeconds = 0; // the countdown shows the full length from the first frame of a game
    const double durationMs = rules_.survivalSeconds * 1000.0;
    const core::StopToken token = stopToken_;
    const double startMs = clock_.nowMs();
    core::printBlankThenLine("Started survival timer");
    runTimer(generation_, [this, token, startMs, durationMs] {
        const auto publish = [this](double elapsedMs) { state_.elapsedSeconds = static_cast<int>(elapsedMs / 1000.0); };
        if (clock_.waitUntil(startMs, durationMs, token, publish) == core::WaitResult::Expired) {
            core::printBlankThenLine("Time is up! You survived!");
            core::printLine("Congratulations!");
            state_.playerWon = true;
        } else {
            core::printLine("Stopped survival timer...");
        }
    });
}

void Game::startResetTimer()
{
    state_.resetRequested = false;
    core::printBlankThenLine("Started reset timer");
    startCountdown(
        generation_, stopToken_, 500.0,
        [this] {
            core::printBlankThenLine("---------- RESETTING GAME ----------");
            state_.resetRequested = true;
        },
        "Stopped reset timer...");
}

// Belongs to no game: it may clear the flag a little into the next game, as it always has,
// and only shutdown stops it.
void Game::startInvincibilityTimer()
{
    state_.invincible = true;
    core::printBlankThenLine("Invincible for " + std::to_string(3) + " seconds");
    startCountdown(TimerThreads::NoGame, shutdownToken_, 3000.0, [this] { state_.invincible = false; }, nullptr);
}

// The update raises ghostFreezeRunning before starting this. Its stop message has always
// called it the teleport timer; players' logs are compared against that text.
void Game::startGhostFreezeTimer()
{
    startCountdown(generation_, stopToken_, rules_.ghostFreezeSeconds * 1000.0,
                   [this] { endGhostFreeze(state_.backpackCollected, state_.ghostFreezeRunning); }, "Stopped ghost teleport timer...");
}

// Once per game, after its interval, grants the one near-player teleport (the first ghost
// within 8 units once three have spawned is thrown to the player's far side), then ends.
void Game::startGhostTeleportTimer()
{
    const double durationMs = rules_.ghostTeleportInterval * 1000.0;
    const core::StopToken token = stopToken_;
    const double startMs = clock_.nowMs();
    runTimer(generation_, [this, token, startMs, durationMs] {
        if (state_.ghostTeleportArmed && state_.gameOver)
            return;
        if (clock_.waitUntil(startMs, durationMs, token) == core::WaitResult::Expired)
            state_.ghostTeleportArmed = true;
        else
            core::printLine("Stopped ghost teleport timer...");
    });
}
