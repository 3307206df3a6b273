// The countdowns of one game. Each waits on the game clock (asleep, not spinning) and on
// the stop token of the game that started it, so a timer of an old game can never act in a
// new one. Start time, duration and token are taken on the main thread when the timer
// starts; with a manual clock the schedule does not depend on when the thread gets going.
// For the same reason a timer's start line is printed just before its thread starts: the log
// then reads in the order things happened, whatever the scheduler does.
#include "core/Log.h"
#include "game/Game.h"
#include "game/GameGlobals.h"
#include "game/GhostFreeze.h"

#include <string>

void Game::runTimer(std::uint64_t game, std::function<void()> body)
{
    core::GameClock* timerClock = clock;
    timerClock->timerStarting();
    try {
        timers.start(game, [timerClock, body = std::move(body)] {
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
    const double startMs = clock->nowMs();
    runTimer(game, [this, token, startMs, durationMs, expired = std::move(expired), stoppedLine] {
        if (clock->waitUntil(startMs, durationMs, token) == core::WaitResult::Expired)
            expired();
        else if (stoppedLine != nullptr)
            core::printLine(stoppedLine);
    });
}

void Game::startTitleTimer()
{
    status.showTitle = true;
    core::printBlankThenLine("Started title timer");
    startCountdown(generation_, stopToken_, 5000.0, [this] { status.showTitle = false; }, "Stopped title timer...");
}

void Game::startSurvivalTimer()
{
    status.elapsedSeconds = 0; // the countdown shows the full length from the first frame of a game
    const double durationMs = rules.survivalSeconds * 1000.0;
    const core::StopToken token = stopToken_;
    const double startMs = clock->nowMs();
    core::printBlankThenLine("Started survival timer");
    runTimer(generation_, [this, token, startMs, durationMs] {
        const auto publish = [this](double elapsedMs) { status.elapsedSeconds = static_cast<int>(elapsedMs / 1000.0); };
        if (clock->waitUntil(startMs, durationMs, token, publish) == core::WaitResult::Expired) {
            core::printBlankThenLine("Time is up! You survived!");
            core::printLine("Congratulations!");
            playerWon = true;
        } else {
            core::printLine("Stopped survival timer...");
        }
    });
}

void Game::startResetTimer()
{
    status.resetRequested = false;
    core::printBlankThenLine("Started reset timer");
    startCountdown(
        generation_, stopToken_, 500.0,
        [this] {
            core::printBlankThenLine("---------- RESETTING GAME ----------");
            status.resetRequested = true;
        },
        "Stopped reset timer...");
}

// Belongs to no game: it may clear the flag a little into the next game, as it always has,
// and only shutdown stops it.
void Game::startInvincibilityTimer()
{
    invincible = true;
    core::printBlankThenLine("Invincible for " + std::to_string(3) + " seconds");
    startCountdown(TimerThreads::NoGame, shutdownToken_, 3000.0, [] { invincible = false; }, nullptr);
}

// Game::update raises ghostFreezeRunning before starting this. Its stop message has always
// called it the teleport timer; players' logs are compared against that text.
void Game::startGhostFreezeTimer()
{
    startCountdown(generation_, stopToken_, rules.ghostFreezeSeconds * 1000.0,
                   [] { endGhostFreeze(backpackCollected, ghostFreezeRunning); }, "Stopped ghost teleport timer...");
}

// Once per game, after its interval, grants the one near-player teleport (the first ghost
// within 8 units once three have spawned is thrown to the player's far side), then ends.
void Game::startGhostTeleportTimer()
{
    const double durationMs = rules.ghostTeleportInterval * 1000.0;
    const core::StopToken token = stopToken_;
    const double startMs = clock->nowMs();
    runTimer(generation_, [this, token, startMs, durationMs] {
        if (ghostTeleportArmed && status.gameOver)
            return;
        if (clock->waitUntil(startMs, durationMs, token) == core::WaitResult::Expired)
            ghostTeleportArmed = true;
        else
            core::printLine("Stopped ghost teleport timer...");
    });
}
