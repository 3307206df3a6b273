// What starting a sound costs the main thread: an effect already decoded, and the first play
// of a minute of music, which must not wait for the whole file to be decoded.
#include "audio/SoundEngine.h"

#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

void run(std::vector<std::string> arguments)
{
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    int status = 0;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0 || waitpid(pid, &status, 0) != pid
        || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error("could not run " + arguments[0]);
}

// A stereo tone of the given length, synthesised by sox and encoded by lame; kept for later runs.
std::string toneFile(const std::string& name, double seconds)
{
    const fs::path dir = fs::temp_directory_path() / "murk-audio-bench";
    fs::create_directories(dir);
    const fs::path mp3 = dir / (name + ".mp3");
    if (!fs::exists(mp3)) {
        const std::string unique = "." + std::to_string(getpid());
        const fs::path wav = dir / (name + unique + ".wav");
        const fs::path partial = dir / (name + unique + ".part");
        run({"sox", "-n", "-r", "44100", "-c", "2", "-b", "16", wav.string(), "synth", std::to_string(seconds), "sine",
             "220", "vol", "0.3"});
        run({"lame", "--quiet", "-b", "128", wav.string(), partial.string()});
        fs::remove(wav);
        fs::rename(partial, mp3);
    }
    return mp3.string();
}

std::unique_ptr<audio::SoundEngine> nullDeviceEngine(const audio::SoundEngineOptions& options = {})
{
    // A device that mixes but plays nothing; kept if the caller chose another.
    setenv("ALSOFT_DRIVERS", "null", 0);
    return audio::SoundEngine::create(options);
}

void BM_PlayDecodedEffect(benchmark::State& state)
{
    const std::string effect = toneFile("effect", 0.4);
    auto engine = nullDeviceEngine();
    engine->play2D(effect, false, false);
    for (auto _ : state) {
        // Stopped at once so the pool never fills and every round takes the playing path.
        audio::SoundHandle sound = engine->play2D(effect, false, true);
        if (!sound) {
            // No device (or a file that will not play) gives no handle: nothing to measure.
            state.SkipWithError("play2D gave no handle: is there a sound device?");
            break;
        }
        sound->stop();
    }
    state.SetLabel("play2D + stop");
}
BENCHMARK(BM_PlayDecodedEffect)->Unit(benchmark::kMicrosecond);

// Decoding a short effect whole is the one cost paid on the main thread, once per file.
void BM_FirstPlayOfEffect(benchmark::State& state)
{
    const std::string effect = toneFile("effect", 0.4);
    for (auto _ : state) {
        state.PauseTiming();
        auto engine = nullDeviceEngine();
        state.ResumeTiming();
        benchmark::DoNotOptimize(engine->play2D(effect, false, true));
        state.PauseTiming();
        engine.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FirstPlayOfEffect)->Unit(benchmark::kMicrosecond)->Iterations(20);

// Argument 1 forces the whole file to be decoded before playing, for comparison.
void BM_FirstPlayOfLongMusic(benchmark::State& state)
{
    const std::string music = toneFile("music", 60.0);
    audio::SoundEngineOptions options;
    if (state.range(0) == 1)
        options.streamLongerThanSeconds = 600.0;
    for (auto _ : state) {
        state.PauseTiming();
        auto engine = nullDeviceEngine(options);
        state.ResumeTiming();
        benchmark::DoNotOptimize(engine->play2D(music, true, true));
        state.PauseTiming();
        engine.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FirstPlayOfLongMusic)->Unit(benchmark::kMicrosecond)->Iterations(20)->ArgName("decodeWhole")->Arg(0)->Arg(1);

void BM_UpdateWithBusySources(benchmark::State& state)
{
    const std::string effect = toneFile("effect", 0.4);
    auto engine = nullDeviceEngine();
    std::vector<audio::SoundHandle> loops;
    for (int i = 0; i < 32; ++i)
        loops.push_back(engine->play2D(effect, true, true));
    for (auto _ : state)
        engine->update();
}
BENCHMARK(BM_UpdateWithBusySources)->Unit(benchmark::kMicrosecond);

} // namespace
