// The engine's bookkeeping against a real OpenAL Soft device that plays nothing (the null
// backend) or no device at all: what it says, what it hands back, what it keeps.
// Each test picks its backend through the environment, which OpenAL Soft reads once per
// process: ctest gives every test a process of its own; run together, the tests that need
// other settings than the first one's say so and are skipped.
#include "AudioFixture.h"

#include "audio/SoundEngine.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

namespace {

namespace fs = std::filesystem;
using audiotest::PlayPath;
using audiotest::playPaths;
using audio::SoundEngine;
using audio::SoundEngineOptions;

std::unique_ptr<SoundEngine> createQuietly(const SoundEngineOptions& options = {})
{
    testing::internal::CaptureStdout();
    auto engine = SoundEngine::create(options);
    const std::string said = testing::internal::GetCapturedStdout();
    EXPECT_EQ(said, "") << "a device was expected";
    return engine;
}

// Streams start on the feeder thread, so wait for a sound to end rather than assume it has.
bool finishesWithin(audio::Sound& sound, SoundEngine& engine, std::chrono::milliseconds limit)
{
    const auto until = std::chrono::steady_clock::now() + limit;
    while (!sound.isFinished()) {
        if (std::chrono::steady_clock::now() > until)
            return false;
        engine.update();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

TEST(SoundEngineFiles, UnplayableFileGivesNoHandleAndOneLineNamingItAndWhy)
{
    MURK_SKIP_UNLESS_BACKEND(audiotest::useNullBackend());
    const audiotest::ScratchDirectory scratch("unplayable");
    const fs::path& dir = scratch.path();
    std::ofstream(dir / "garbage.mp3") << "This is a text file wearing an mp3 name.\n";
    std::ofstream(dir / "empty.mp3");
    const fs::path tone = audiotest::toneMp3(440, 0.2);
    {
        // Only the start of a real file: its header parses, but no whole frame follows.
        std::ifstream in(tone, std::ios::binary);
        std::string head(60, '\0');
        in.read(head.data(), static_cast<std::streamsize>(head.size()));
        std::ofstream(dir / "truncated.mp3", std::ios::binary) << head;
    }

    const struct {
        const char* name;
        fs::path path;
        const char* why;
    } cases[] = {
        {"missing", dir / "missing.mp3", "No such file or directory"},
        {"not mp3", dir / "garbage.mp3", "holds no MPEG audio"},
        {"empty", dir / "empty.mp3", "holds no MPEG audio"},
        {"truncated", dir / "truncated.mp3", "holds no MPEG audio"},
        {"a directory", dir, "is a folder"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto engine = createQuietly();
        testing::internal::CaptureStdout();
        engine->preload(c.path.string());
        EXPECT_EQ(engine->play2D(c.path.string(), false, true), nullptr);
        EXPECT_EQ(engine->play2D(c.path.string(), true, true), nullptr);
        EXPECT_EQ(engine->play2D(c.path.string(), false, false), nullptr);
        // A good file afterwards still plays and says nothing.
        EXPECT_NE(engine->play2D(tone.string(), false, true), nullptr);
        EXPECT_EQ(testing::internal::GetCapturedStdout(),
                  "Sound failed to load at path: " + c.path.string() + ": " + c.why + "\n");
    }
}

TEST(SoundEngineFiles, DecodesEachFileOnceAndReplaysItFromMemory)
{
    MURK_SKIP_UNLESS_BACKEND(audiotest::useNullBackend());
    for (const PlayPath& path : playPaths) {
        for (const bool preload : {false, true}) {
            SCOPED_TRACE(path.name);
            SCOPED_TRACE(preload ? "preloaded" : "played first");
            const audiotest::ScratchDirectory scratch("cache");
            const fs::path copy = scratch.path() / "effect.mp3";
            fs::copy_file(audiotest::toneMp3(440, 0.2), copy);

            auto engine = createQuietly({.streamLongerThanSeconds = path.streamLongerThanSeconds});
            if (preload) {
                engine->preload(copy.string());
            } else {
                auto first = engine->play2D(copy.string(), false, true);
                ASSERT_NE(first, nullptr);
                ASSERT_TRUE(finishesWithin(*first, *engine, std::chrono::seconds(3)));
            }
            fs::remove(copy);

            testing::internal::CaptureStdout();
            auto again = engine->play2D(copy.string(), false, true);
            EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
            ASSERT_NE(again, nullptr);
            EXPECT_FALSE(again->isFinished());
            EXPECT_TRUE(finishesWithin(*again, *engine, std::chrono::seconds(3)));
        }
    }
}

TEST(SoundEngineHandles, TrackOnlyGivesAHandleWhenAsked)
{
    MURK_SKIP_UNLESS_BACKEND(audiotest::useNullBackend());
    const fs::path tone = audiotest::toneMp3(440, 0.2);
    for (const PlayPath& path : playPaths) {
        SCOPED_TRACE(path.name);
        auto engine = createQuietly({.streamLongerThanSeconds = path.streamLongerThanSeconds});
        EXPECT_EQ(engine->play2D(tone.string(), false, false), nullptr);
        auto music = engine->play2D(tone.string(), true, true);
        ASSERT_NE(music, nullptr);
        EXPECT_FALSE(music->isFinished());
    }
}

TEST(SoundEngineHandles, StopEndsASoundAndMayBeRepeated)
{
    MURK_SKIP_UNLESS_BACKEND(audiotest::useNullBackend());
    const fs::path tone = audiotest::toneMp3(440, 0.2);
    for (const PlayPath& path : playPaths) {
        SCOPED_TRACE(path.name);
        auto engine = createQuietly({.streamLongerThanSeconds = path.streamLongerThanSeconds});
        auto music = engine->play2D(tone.string(), true, true);
        ASSERT_NE(music, nullptr);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        EXPECT_FALSE(music->isFinished()) << "a loop ended by itself";
        music->stop();
        EXPECT_TRUE(music->isFinished());
        music->stop();
        engine->update();
        EXPECT_TRUE(music->isFinished());
    }
}

TEST(SoundEngineHandles, OutliveTheEngineHarmlessly)
{
    MURK_SKIP_UNLESS_BACKEND(audiotest::useNullBackend());
    const fs::path tone = audiotest::toneMp3(440, 0.2);
    for (const PlayPath& path : playPaths) {
        SCOPED_TRACE(path.name);
        auto engine = createQuietly({.streamLongerThanSeconds = path.streamLongerThanSeconds});
        auto playing = engine->play2D(tone.string(), true, true);
        auto stopped = engine->play2D(tone.string(), true, true);
        ASSERT_NE(playing, nullptr);
        ASSERT_NE(stopped, nullptr);
        stopped->stop();
        engine.reset();
        EXPECT_TRUE(playing->isFinished());
        playing->stop();
        stopped->stop();
        EXPECT_TRUE(stopped->isFinished());
    }
}

TEST(SoundEnginePool, SkipsAnEffectWhenEverySourceStillPlays)
{
    MURK_SKIP_UNLESS_BACKEND(audiotest::useNullBackend());
    const fs::path tone = audiotest::toneMp3(440, 0.2);
    auto engine = createQuietly({.effectSources = 2});
    auto a = engine->play2D(tone.string(), true, true);
    auto b = engine->play2D(tone.string(), true, true);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(engine->play2D(tone.string(), false, true), nullptr);
    EXPECT_FALSE(a->isFinished());
    EXPECT_FALSE(b->isFinished());

    // A stopped sound's source is free again, and taking it leaves the other loop alone.
    a->stop();
    auto c = engine->play2D(tone.string(), false, true);
    ASSERT_NE(c, nullptr);
    EXPECT_FALSE(b->isFinished());
    EXPECT_TRUE(a->isFinished());

    // So is the source of a sound that played to its end, and that sound's handle cannot
    // reach the sound that takes the source over.
    // The mixer plays in real time on its own thread: on a busy machine the 0.2 s may take
    // longer, so wait for the end rather than for a fixed time.
    ASSERT_TRUE(finishesWithin(*c, *engine, std::chrono::seconds(10)));
    engine->update(); // hands the finished source back
    auto d = engine->play2D(tone.string(), true, true);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(engine->play2D(tone.string(), false, true), nullptr);
    c->stop();
    EXPECT_TRUE(c->isFinished());
    EXPECT_FALSE(d->isFinished());
}

TEST(SoundEnginePool, DroppedHandleLeavesTheSoundPlaying)
{
    MURK_SKIP_UNLESS_BACKEND(audiotest::useNullBackend());
    const fs::path tone = audiotest::toneMp3(440, 0.2);
    auto engine = createQuietly({.effectSources = 1});
    engine->play2D(tone.string(), true, true).reset();
    engine->update();
    // The loop still holds the only source.
    EXPECT_EQ(engine->play2D(tone.string(), false, true), nullptr);
}

// Last, so that run together in one process the tests above share the null device first.
TEST(SoundEngineWithoutDevice, SaysSoundIsOffOnceAndDoesNothing)
{
    MURK_SKIP_UNLESS_BACKEND(audiotest::useNoBackend());
    const fs::path tone = audiotest::toneMp3(440, 0.2);

    testing::internal::CaptureStdout();
    auto engine = SoundEngine::create();
    ASSERT_NE(engine, nullptr);
    EXPECT_TRUE(engine->isSilent());
    EXPECT_EQ(engine->play2D(tone.string(), true, true), nullptr);
    EXPECT_EQ(engine->play2D(tone.string(), false, false), nullptr);
    EXPECT_EQ(engine->play2D("assets/audio/missing.mp3", false, true), nullptr);
    engine->update();
    engine.reset();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Sound is off: no audio device could be opened\n");
}

} // namespace
