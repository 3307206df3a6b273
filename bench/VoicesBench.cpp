// What the ghosts' voices cost the mixer: one second of the game's stereo mix rendered by an
// OpenAL Soft loopback device (the same mixing code the output device's thread runs), with
// none or all seventeen ghosts' voices placed around the listener, heard or silent in the
// mist. The CPU time per iteration is the mixer's CPU per second of game; with HRTF on as well,
// for headphones. (The music is left out: it streams from the feeder thread in real time, which
// a loopback device rendering far faster than that would starve.)
#include "audio/SoundEngine.h"
#include "game/GhostHearing.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr int rate = 48000;
constexpr const char* voiceFile = MURK_SOURCE_DIR "/assets/audio/GhostVoice.mp3";

void BM_MixOneSecondOfGame(benchmark::State& state)
{
    const int voiceCount = static_cast<int>(state.range(0));
    const bool hrtf = state.range(1) != 0;
    auto engine = audio::SoundEngine::create({.hrtf = hrtf ? audio::Hrtf::On : audio::Hrtf::Off, .loopbackRate = rate});
    if (engine->isSilent()) {
        state.SkipWithError("no loopback device");
        return;
    }
    std::vector<std::unique_ptr<audio::PlacedSound>> voices;
    for (int ghost = 0; ghost < voiceCount; ++ghost) {
        // Spread round the listener from 4 to 36 units away, as a late game has them.
        const float angle = 6.2831853f * static_cast<float>(ghost) / 17.0f;
        const float distance = 4.0f + 2.0f * static_cast<float>(ghost);
        const vec3 at(distance * std::cos(angle), -2.6f, distance * std::sin(angle));
        voices.push_back(engine->playPlaced(voiceFile, ghostVoicePlacement(static_cast<std::size_t>(ghost), at)));
        voices.back()->setFade(mistFade(distance));
    }
    engine->setListener({});
    std::vector<float> mix;
    for (auto _ : state) {
        mix = engine->render(rate);
        benchmark::DoNotOptimize(mix.data());
    }
    state.counters["voices"] = voiceCount;
}
BENCHMARK(BM_MixOneSecondOfGame)
    ->ArgNames({"voices", "hrtf"})
    ->Args({0, 0})
    ->Args({17, 0})
    ->Args({0, 1})
    ->Args({17, 1})
    ->Unit(benchmark::kMillisecond);

} // namespace
