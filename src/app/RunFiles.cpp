/*
 * Opens the files a run's options name, fits the run to a recording it replays, and closes the
 * outputs at the end. openRunFiles comes first, then settleRecordedValues, then closeRunFiles,
 * which turns a failed write into the exit code. An input script, a replay and the benchmark's
 * path all end up in files.script, so the run has one source of events whichever was asked for. A
 * failure to open or parse is printed where it is found and gives no RunFiles.
 */
#include "app/RunFiles.h"

#include "app/BenchmarkPath.h"
#include "app/OutputPaths.h"
#include "core/CheckedFile.h"
#include "core/Log.h"
#include "core/PrintableText.h"

#include <string>

namespace {

// Reads the file at path and parses it; on failure says which (what names the kind of file)
// and why, and gives nothing. parse returns a result with an `error` that is empty when good.
template <class Parse>
auto readParsedRunFile(const std::string& path, const std::string& what, Parse parse)
    -> std::optional<decltype(parse(std::string()))>
{
    // An unreadable file and one that parses badly get different messages, so the player can tell
    // a wrong path from wrong contents.
    const core::FileRead text = core::readRegularFile(path);
    if (!text.ok()) {
        core::printLine("ERROR: Failed to read " + what + " '" + core::printableText(path) + "': " + text.error);
        return std::nullopt;
    }
    auto parsed = parse(text.bytes);
    if (!parsed.error.empty()) {
        core::printLine("ERROR: Bad " + what + " '" + core::printableText(path) + "', " + parsed.error);
        return std::nullopt;
    }
    return parsed;
}

} // namespace

std::optional<RunFiles> openRunFiles(RunOptions& options)
{
    RunFiles files;
    // Asked before any output is opened, so a refused path is never handed to a writer.
    if (const std::string why = refusedOutput(options); !why.empty()) {
        core::printLine("ERROR: " + why);
        return std::nullopt;
    }
    if (!options.inputPath.empty()) {
        std::optional<ScriptParseResult> script = readParsedRunFile(options.inputPath, "input script", parseInputScript);
        if (!script)
            return std::nullopt;
        files.script.emplace(std::move(script->events));
    }
    if (!options.tracePath.empty()) {
        files.trace = std::make_unique<TraceWriter>(options.tracePath);
        if (!files.trace->error().empty()) {
            core::printLine("ERROR: Failed to open trace file '" + options.tracePath + "': " + files.trace->error());
            return std::nullopt;
        }
    }
    if (!options.replayPath.empty()) {
        files.replay = readParsedRunFile(options.replayPath, "recording", parseRecording);
        if (!files.replay)
            return std::nullopt;
        // Only the events are moved out: the header, frame times and cut line stay in files.replay
        // for settleRecordedValues. They replace the events of an input script, if one was read
        // above.
        files.script.emplace(std::move(files.replay->events));
        // Without a frame count of its own the run lasts as long as the recording: 600 frame times
        // give 600 frames.
        if (!options.frames)
            options.frames = static_cast<long>(files.replay->frameSeconds.size());
    }
    // Opened only after the script and the replay have parsed, so a bad input ends the run before
    // a new recording is begun.
    if (!options.recordPath.empty()) {
        files.recorder = std::make_unique<InputRecorder>(options.recordPath);
        if (!files.recorder->isOpen()) {
            core::printLine("ERROR: Failed to write recording '" + options.recordPath + "': "
                            + files.recorder->openError());
            return std::nullopt;
        }
    }
    // A script or replay takes the place of the built-in path. The path is made for a given
    // length, so frames must be set by now.
    if (options.benchmark == BenchmarkMode::Level && !files.script)
        files.script.emplace(benchmarkPath(*options.frames));
    return files;
}

void settleRecordedValues(RunFiles& files, RunOptions& options, Settings& settings)
{
    if (files.replay) {
        const Recording& replay = *files.replay;
        const std::string& path = options.replayPath;
        // Without a header there is nothing to take over, and options and settings stay as they
        // are.
        if (!replay.header) {
            core::printLine("Recording '" + path + "' holds no values to match (it is older than they are): "
                            "replaying it with this run's settings and time scale");
        } else if (const std::string taken = takeRecordedValues(*replay.header, options, settings); !taken.empty()) {
            core::printLine("Replaying '" + path + "' with its recorded values: " + taken);
        }
        // 0 means the recording was not cut off.
        if (replay.cutAtLine > 0)
            core::printLine("Recording '" + path + "' is cut off at line " + std::to_string(replay.cutAtLine)
                            + " (it has no end line): replaying the " + std::to_string(replay.frameSeconds.size())
                            + " frames before it");
    }
    // Must come after the replay's values were taken: a replay that is itself recorded then
    // carries the values it really plays by, not the ones this run started with.
    if (files.recorder)
        files.recorder->writeHeader(recordingHeaderOf(options, settings));
}

int closeRunFiles(RunFiles& files, const RunOptions& options, int exitCode)
{
    // The trace is closed and checked here only when the run went well, so a trace error cannot
    // replace an earlier exit code.
    if (files.trace && exitCode == 0 && !files.trace->close().empty()) {
        core::printLine("ERROR: Failed to write trace file '" + options.tracePath + "': " + files.trace->error());
        exitCode = 1;
    }
    // The recording is closed however the run ended, and a failure here sets the code to 1 even
    // over another one, so 2 would become 1.
    if (files.recorder) {
        const std::string why = files.recorder->close();
        if (!why.empty()) {
            core::printLine("ERROR: Failed to write recording '" + options.recordPath + "': " + why);
            exitCode = 1;
        }
    }
    return exitCode;
}
