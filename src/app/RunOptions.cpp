/*
 * Turns the command line's words into a RunOptions, or into one error text that says what was
 * wrong. The words are walked once from left to right: options that take a file name are found in
 * a table, the rest in a chain of comparisons, and numbers pass through two strict parsers. The
 * rules that involve several options wait until the walk is over, so the order of the options does
 * not matter to them. Nothing is printed or opened here; a caller has to look at the error before
 * it uses the options, which may be half filled by then.
 */
#include "app/RunOptions.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>
#include <utility>

namespace {

// The whole word has to be the number: for "0.5s" stod uses 3 of 4 characters, so it is refused.
// stod throws when it finds no number or one out of range, and the catch turns that into false. It
// also reads "inf" and "nan", which isfinite keeps out. out may have been overwritten even when
// the result is false.
bool parseNumber(const std::string& text, double& out)
{
    try {
        std::size_t used = 0;
        out = std::stod(text, &used);
        return used == text.size() && std::isfinite(out);
    } catch (...) {
        return false;
    }
}

// from_chars skips no blanks and takes no plus sign, so " 5" and "+5" fail, and "1e3" stops at the
// e before the end. A number too large for long comes back as an error code, not as a wrapped
// value. "-1" does parse and is refused by the last test.
bool parseCount(const std::string& text, long& out)
{
    const auto* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && out >= 0;
}

// The options that name a file: each needs a name, and an empty one is none.
const std::pair<const char*, std::string RunOptions::*> FileOptions[] = {
    {"--screenshot", &RunOptions::screenshotPath}, {"--input", &RunOptions::inputPath},
    {"--trace", &RunOptions::tracePath},           {"--record", &RunOptions::recordPath},
    {"--replay", &RunOptions::replayPath},         {"--settings", &RunOptions::settingsPath},
    {"--records", &RunOptions::recordsPath},
};

} // namespace

// Stops at the first word it cannot use, so one error is reported even if several options are
// wrong. An option given twice keeps its last value.
ParsedOptions parseRunOptions(const std::vector<std::string>& args)
{
    ParsedOptions parsed;
    RunOptions& o = parsed.options;
    // Returns a copy of parsed with the error set, so each check can leave the function in one
    // statement.
    auto fail = [&](const std::string& why) {
        parsed.error = why;
        return parsed;
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        // arg stays bound to the option while value() moves i on to the word after it, so the
        // error messages still name the option.
        const std::string& arg = args[i];
        // Takes the next word as it stands, even one that starts with dashes: after --trace, the
        // word --help is a file name. Moving i on keeps the loop from reading that word as an
        // option. At the end of the line it returns false and leaves out untouched.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size())
                return false;
            out = args[++i];
            return true;
        };
        std::string v;
        // Compares whole words by content, so an abbreviation or "--input=FILE" finds no entry and
        // ends up as an unknown option.
        const auto* file = std::find_if(std::begin(FileOptions), std::end(FileOptions),
                                        [&arg](const auto& option) { return arg == option.first; });
        if (file != std::end(FileOptions)) {
            // The table holds pointers to members, so the name is written straight into the right
            // field; a new file option needs a table entry and no branch here.
            std::string& path = o.*(file->second);
            // An empty path stands for "not given" in RunOptions, so an explicit empty name has to
            // be refused or the option would silently vanish.
            if (!value(path) || path.empty())
                return fail(arg + " needs a file name");
        } else if (arg == "--help" || arg == "-h") {
            o.showHelp = true;
        } else if (arg == "--version") {
            o.showVersion = true;
        } else if (arg == "--frames") {
            long n = 0;
            // parseCount lets 0 through, so the lower limit of 1 is tested separately.
            if (!value(v) || !parseCount(v, n) || n < 1)
                return fail("--frames needs a whole number of frames, at least 1");
            o.frames = n;
        } else if (arg == "--fixed-dt") {
            double dt = 0;
            // Shorter frames would never add up to a physics step: the world would stand still.
            if (!value(v) || !parseNumber(v, dt) || dt < MinFixedDt || dt > 1.0)
                return fail("--fixed-dt needs seconds per frame, at least 0.0001 and at most 1");
            o.fixedDt = dt;
        } else if (arg == "--time-scale") {
            double k = 0;
            if (!value(v) || !parseNumber(v, k) || k <= 0.0 || k > 1000.0)
                return fail("--time-scale needs a factor above 0 and at most 1000");
            o.timeScale = k;
        } else if (arg == "--render-scale") {
            double scale = 0;
            // The range is tested on the double before it is narrowed. Both ends, 0.25 and 1, are
            // exact as float, so rounding cannot carry an accepted value outside them.
            if (!value(v) || !parseNumber(v, scale) || scale < 0.25 || scale > 1.0)
                return fail("--render-scale needs a fraction of the window, at least 0.25 and at most 1");
            o.renderScale = static_cast<float>(scale);
        } else if (arg == "--write-settings") {
            o.writeSettings = true;
        } else if (arg == "--data-dir") {
            if (!value(o.dataDir) || o.dataDir.empty())
                return fail("--data-dir needs a folder");
        } else if (arg == "--benchmark") {
            // Both forms write the same field, so if both are given the later one decides.
            o.benchmark = BenchmarkMode::Level;
        } else if (arg == "--benchmark=bare") {
            o.benchmark = BenchmarkMode::Bare;
        } else {
            return fail("unknown option '" + arg + "'");
        }
    }
    // Tested after the loop so that the pair is caught whichever came first.
    if (!o.replayPath.empty() && !o.inputPath.empty())
        return fail("--replay plays the input it recorded; leave out --input");
    // A benchmark is a replay: the same frames at the same game time on every run.
    if (o.benchmark != BenchmarkMode::Off) {
        // Only fills the gap: a --frames given before or after --benchmark is kept. With both
        // defaults the run covers 600 frames of 1/60 s, which is 10 s of game time.
        if (!o.frames)
            o.frames = DefaultBenchmarkFrames;
        // Written with doubles because the integer division 1 / 60 would give 0.
        if (!o.fixedDt)
            o.fixedDt = 1.0 / 60.0;
    }
    // Help and version are mere flags at this point, so a later bad word still turns "--help
    // --nonsense" into an error.
    return parsed;
}

// The limits and defaults in this text (600 frames, 1/60 s, 0.0001..1, 0.25..1) are typed by hand;
// a change to the checks or constants has to be repeated here.
std::string runOptionsHelp()
{
    return "Usage: murkhollow [options]\n"
           "Survive the ghosts of a dark forest for three minutes. No option is needed to play.\n"
           "\n"
           "Controls:\n"
           "  mouse              look around\n"
           "  W A S D            walk (Left Shift: sprint)\n"
           "  Space              jump\n"
           "  C                  crouch, and stand up again\n"
           "  P                  pause (also on losing the focus), and go on again\n"
           "  Escape             quit\n"
           "  Y                  free camera only: back to the origin\n"
           "  F1 / F2 / F3 / F4  wireframe / face culling / fog / hearts and countdown, on or off\n"
           "  F8 / F9            view-frustum culling / physics debug lines, on or off\n"
           "  F11 / Alt+Enter    full screen and back\n"
           "\n"
           "Settings are read once at start from assets/settings.ini in the data folder (the\n"
           "working folder, or the one --data-dir names; installed, that is\n"
           "<prefix>/share/murkhollow/assets/settings.ini), then from your own file on top of\n"
           "them, key by key: $XDG_CONFIG_HOME/murkhollow/settings.ini, by default\n"
           "~/.config/murkhollow/settings.ini (see man murkhollow).\n"
           "  --settings FILE    read your settings from FILE instead\n"
           "  --write-settings   write your settings file with every key and its value, keeping\n"
           "                     the keys you already set, and leave\n"
           "\n"
           "Records (best time, games played and won, total time) are kept after each game in\n"
           "$XDG_DATA_HOME/murkhollow/records, by default ~/.local/share/murkhollow/records.\n"
           "  --records FILE     keep them in FILE instead\n"
           "\n"
           "Options, for testing, benchmarking and finding the data:\n"
           "  --frames N         leave after N frames (N >= 1), as if the window had been closed\n"
           "  --fixed-dt S       every frame lasts exactly S seconds of game time (0.0001..1)\n"
           "  --time-scale K     the game clock (countdowns, ghost spawns) runs K times as fast\n"
           "  --render-scale S   draw the scene at S of the window (0.25..1), dynamic resolution off\n"
           "                     (K above 0 and at most 1000)\n"
           "  --screenshot PATH  after the last frame, save the final image as a PNG\n"
           "  --input FILE       scripted input: key and mouse events at given frames\n"
           "                     lines: '<frame> down|up <KEY>', '<frame> mouse <dx> <dy>'\n"
           "                     or '<frame> focus in|out'\n"
           "                     (KEY: W A S D C Y SPACE LEFT_SHIFT ESCAPE F1..F12; '#' comments)\n"
           "                     a gamepad: '<frame> pad down|up <BUTTON>' (a b x y start\n"
           "                     left_bumper left_thumb dpad_up ...), '<frame> pad <AXIS> <-1..1>'\n"
           "                     (left_x left_y right_x right_y left_trigger right_trigger)\n"
           "  --trace FILE       write one JSON object per frame (positions, lives, flags, objects)\n"
           "  --record FILE      write what you do (keys, mouse, pad, every frame's time) to FILE\n"
           "  --replay FILE      play a recorded game back exactly, frame by frame, at the time\n"
           "                     scale and with the settings it was recorded with\n"
           "  --benchmark        walk a fixed path through the first level with every ghost chasing\n"
           "                     and print frame timings as one JSON line (default 600 frames\n"
           "                     of 1/60 s; --frames and --fixed-dt change that)\n"
           "  --benchmark=bare   the same window and post-processing with no level: the floor\n"
           "  --data-dir DIR     the folder holding assets/ (the installed launcher passes its own);\n"
           "                     file names above stay relative to the folder the game started in\n"
           "  --help, --version\n";
}
