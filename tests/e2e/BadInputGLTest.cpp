// Damaged files and hostile environments, each given to the real binary once: the game must
// say what is wrong in one line and either carry on (exit 0) or stop at once (exit 1), never
// crash, never hang waiting for a key nobody can press.
#include "support/GameDir.h"
#include "support/SanitizerBuild.h"
#include "support/SocketFile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace testsupport;
namespace fs = std::filesystem;

using Env = std::map<std::string, std::string>;
using Damage = std::function<void(GameDir&, Env&)>;

// One row of the table: damage prepares the game folder and environment, the game runs once with
// extraArgs added, and the remaining fields judge what it printed and how it ended.
struct BadInputCase {
    std::string name;
    Damage damage;
    // 0 when the game carries on without the broken part, 1 when it stops on an error, 2 when an
    // option's value is refused, as for --frames 0.
    int exitCode;
    // Matched as a substring, so a row may give just the start of a message. When not empty it
    // must occur exactly once; when empty, neither check can fail, which suits rows that watch
    // absent alone.
    std::string expected; // a line the output must contain
    std::string absent;   // text the output must not contain (empty: nothing checked)
    std::vector<std::string> extraArgs = {}; // after the usual five frames (a repeated option counts last)
    bool expectedFirst = false;              // the expected line is the very first thing printed
    friend void PrintTo(const BadInputCase& c, std::ostream* os) { *os << c.name; }
};

std::string readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Bytes no loader should make sense of; fixed, so a failure replays.
std::string garbage()
{
    std::string bytes(4096, '\0');
    // Start state of a 32-bit xorshift generator. It may be any value but zero, since shifting and
    // xoring zero gives zero for ever and the garbage would be 4096 NULs.
    std::uint32_t x = 2463534242u;
    for (char& c : bytes) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        c = static_cast<char>(x & 0xFF);
    }
    return bytes;
}

// Counts lines that begin with the prefix, not mentions inside a line. The first line has no
// newline before it, so it is tested separately; two such lines in a row give 1 + 1 = 2.
int errorLines(const std::string& output)
{
    int n = output.rfind("ERROR: ", 0) == 0 ? 1 : 0;
    for (std::size_t at = output.find("\nERROR: "); at != std::string::npos; at = output.find("\nERROR: ", at + 1))
        ++n;
    return n;
}

// The checksum PNG chunks carry, worked out bit by bit without a table. Starting from all ones and
// inverting the result belong to its definition; without them a decoder that checks it would
// refuse the chunk.
std::uint32_t crc32(const std::string& bytes)
{
    std::uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char b : bytes) {
        crc ^= b;
        // 0u - (crc & 1u) is all ones when the low bit is set and zero otherwise, so the
        // polynomial is xored in only when a 1 is shifted out, without a branch.
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

void putBigEndian(std::string& out, std::uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out += static_cast<char>((v >> shift) & 0xFF);
}

// Length, type, data, checksum. The length counts the data alone, while the checksum covers type
// and data; the 13 bytes of IHDR data thus make a chunk of 4 + 4 + 13 + 4 = 25 bytes.
std::string pngChunk(const std::string& type, const std::string& data)
{
    std::string chunk;
    putBigEndian(chunk, static_cast<std::uint32_t>(data.size()));
    chunk += type + data;
    putBigEndian(chunk, crc32(type + data));
    return chunk;
}

// A valid PNG of width x height in the given colour type and bit depth, rows of zero bytes
// stored uncompressed; huge sizes get the header only (what a decoder sees first).
std::string craftPng(std::uint32_t width, std::uint32_t height, int colourType, int bitDepth, bool headerOnly = false)
{
    std::string header;
    putBigEndian(header, width);
    putBigEndian(header, height);
    // The three zeros are the compression, filter and interlace methods. Appending a braced list
    // keeps them as bytes, where appending a string literal would stop at the first zero.
    header += {static_cast<char>(bitDepth), static_cast<char>(colourType), 0, 0, 0};
    std::string png = std::string("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", header);
    if (!headerOnly) {
        const int channels = colourType == 4 ? 2 : colourType == 6 ? 4 : colourType == 2 ? 3 : 1;
        // Each row starts with one filter byte, zero for no filter. At 8 x 8, colour type 6 and 16
        // bits that is 1 + 8 * 4 * 2 = 65 bytes a row and 520 in all. Dividing by 8 needs a bit
        // depth of 8 or 16.
        const std::size_t rowBytes = 1 + width * channels * (bitDepth / 8);
        const std::string raw(rowBytes * height, '\0');
        // zlib stream: one stored block (raw is small), Adler-32 of the data at the end.
        std::string z = "\x78\x01";
        z += '\x01';
        // A stored block gives its length low byte first, then the same two bytes inverted: 520 is
        // 08 02 f7 fd. Sixteen bits hold it, so raw must stay below 65536 bytes.
        z += static_cast<char>(raw.size() & 0xFF);
        z += static_cast<char>(raw.size() >> 8);
        z += static_cast<char>(~raw.size() & 0xFF);
        z += static_cast<char>((~raw.size() >> 8) & 0xFF);
        z += raw;
        // Adler-32 keeps a running sum a, starting at 1, and a sum b of the a values. Over 520
        // zero bytes a stays 1 and b reaches 520, so the stream ends in 02 08 00 01.
        std::uint32_t a = 1, b = 0;
        for (unsigned char c : raw) {
            a = (a + c) % 65521;
            b = (b + a) % 65521;
        }
        putBigEndian(z, (b << 16) | a);
        png += pngChunk("IDAT", z);
    }
    // With headerOnly the end chunk follows IHDR directly, so a 100000 x 100000 image takes 45
    // bytes while still announcing its full size.
    return png + pngChunk("IEND", "");
}

// Damage helpers: each copies the asset folder it touches first, so the real assets stay safe.
Damage removeAsset(std::string folder, std::string file)
{
    // The lambda captures copies, because cases() has long returned when the test body calls it.
    // Building the table therefore touches no file.
    return [=](GameDir& d, Env&) {
        d.copyAssetFolder(folder);
        fs::remove(d.file("assets/" + folder + "/" + file));
    };
}

Damage replaceAsset(std::string folder, std::string file, std::string content)
{
    return [=](GameDir& d, Env&) {
        d.copyAssetFolder(folder);
        d.writeFile("assets/" + folder + "/" + file, content);
    };
}

// Keeps the first half, rounded down. The file still starts as a PNG does, so a loader can get
// past the signature and run out of data later on.
Damage truncateAsset(std::string folder, std::string file)
{
    return [=](GameDir& d, Env&) {
        d.copyAssetFolder(folder);
        const std::string content = readFile(d.file("assets/" + folder + "/" + file));
        d.writeFile("assets/" + folder + "/" + file, content.substr(0, content.size() / 2));
    };
}

// Cuts the file inside its face block, just behind a corner's first slash: the parser meets
// a face corner that ends early, wherever the faces happen to start in the file.
Damage cutInsideFaces(std::string folder, std::string file)
{
    return [=](GameDir& d, Env&) {
        d.copyAssetFolder(folder);
        const std::string content = readFile(d.file("assets/" + folder + "/" + file));
        const std::size_t faces = content.find("\nf ");
        // A fatal assertion returns from this lambda only, and needs it to return void. It guards
        // the arithmetic below, where npos would make no sense as a position.
        ASSERT_NE(faces, std::string::npos) << file << " has no face lines";
        // Searches from half-way between the first face and the end of the file: with faces at
        // 1000 and 5000 bytes in all, from 1000 + 4000 / 2 = 3000. What comes before the cut stays
        // whole.
        const std::size_t slash = content.find('/', faces + (content.size() - faces) / 2);
        ASSERT_NE(slash, std::string::npos) << file << " has no face corner with a slash";
        // slash + 1 keeps the slash itself: a line f 12/7/3 cut at its first slash ends as f 12/.
        d.writeFile("assets/" + folder + "/" + file, content.substr(0, slash + 1));
    };
}

// The text becomes the entire settings file, so rows that still want a small window have to begin
// with SmallWindow.
Damage settings(std::string ini)
{
    return [=](GameDir& d, Env&) { d.writeFile("assets/settings.ini", ini); };
}

Damage environment(std::string key, std::string value)
{
    return [=](GameDir&, Env& env) { env[key] = value; };
}

const std::string SmallWindow = "[window]\nwidth = 160\nheight = 100\n";

// A FIFO nobody writes to in place of a file: opening it to read would block for ever.
Damage fifoInstead(std::string relative)
{
    return [=](GameDir& d, Env&) {
        const fs::path path = d.file(relative);
        // Only a file inside a folder of assets needs that folder copied;
        // assets/shader/texture.vert gives shader. settings.ini lies directly in assets, and a
        // path such as game.rec lies outside it.
        if (relative.rfind("assets/", 0) == 0 && relative != "assets/settings.ini")
            d.copyAssetFolder(fs::path(relative).parent_path().filename().string());
        // mkfifo fails on a path that exists, so whatever is there goes first. fs::remove does not
        // mind a path with nothing at it, which lets the same helper make game.rec.
        fs::remove(path);
        ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0) << path;
    };
}

Damage folderInstead(std::string relative)
{
    return [=](GameDir& d, Env&) {
        if (relative.rfind("assets/", 0) == 0 && relative != "assets/settings.ini")
            d.copyAssetFolder(fs::path(relative).parent_path().filename().string());
        fs::remove(d.file(relative));
        fs::create_directories(d.file(relative));
    };
}

Damage nothing() { return [](GameDir&, Env&) {}; }

// The text is the whole recording, so each row decides whether its last line ends; leaving the
// newline off is how a recording cut short is made.
Damage writeRecording(std::string text)
{
    return [=](GameDir& d, Env&) { d.writeFile("game.rec", text); };
}

// The top of a recording made with the shipped settings and --fixed-dt 0.016, as the game
// wrote it before pads played (version 2, which still plays).
const std::string RecordedValues = "# murkhollow recording: play it back with --replay FILE\n"
                                   "recording 2\ntime-scale 1\nfixed-dt 0.016\nfreeCamera false\nsensitivity 0.1\n"
                                   "invert_y false\nforward W\nbackward S\nleft A\nright D\njump SPACE\n"
                                   "sprint LEFT_SHIFT\ncrouch C\nreset_camera Y\npause P\n";

// A socket file some other program left behind; nothing listens on it.
Damage socketInstead(std::string relative)
{
    return [=](GameDir& d, Env&) { makeSocketFile(d.file(relative).string()); };
}

// Files of the player's that the run reads: a recording of five frames, a script, own settings.
Damage playersFiles()
{
    return [](GameDir& d, Env&) {
        // Five frames, 0 to 4, to match --frames 5. All three files are written though a row uses
        // just one, naming it as both input and output and expecting a refusal.
        d.writeFile("game.rec", "0 dt 0.016\n1 dt 0.016\n1 down W\n2 dt 0.016\n3 dt 0.016\n4 dt 0.016\n");
        d.writeFile("script.txt", "1 down W\n");
        d.writeFile("own.ini", "[camera]\nfov = 75\n");
    };
}

// Names become test names, so they must be unique and hold only letters, digits and underscores.
std::vector<BadInputCase> cases()
{
    // In this first group the exit code shows what the game can do without: settings, textures,
    // materials and sounds fall back and end with 0, while a broken shader or too old an OpenGL
    // ends with 1. Fields left out keep their defaults.
    std::vector<BadInputCase> c = {
        {"SettingsMissing", [](GameDir& d, Env&) { fs::remove(d.file("assets/settings.ini")); }, 0,
         "ERROR: Failed to load 'assets/settings.ini'. Using default values instead: No such file or directory\n", "",
         {}, true},
        {"SettingsEmpty", settings(""), 0, "", "Ignoring"},
        {"SettingsBinaryGarbage", settings(garbage()), 0, "Ignoring unreadable lines in 'assets/settings.ini'", ""},
        {"SettingsHugeWidth", settings("[window]\nwidth = 99999999\nheight = 100\n"), 0,
         "Ignoring settings value width = 99999999; using 1280", ""},
        {"SettingsNegativeWidth", settings("[window]\nwidth = -640\nheight = 100\n"), 0,
         "Ignoring settings value width = -640; using 1280", ""},
        {"SettingsHugeFov", settings(SmallWindow + "[camera]\nfov = 1e30\n"), 0,
         "Ignoring settings value fov = 1e30; using 60", ""},
        {"SettingsNegativeNear", settings(SmallWindow + "[camera]\nnear = -5\n"), 0,
         "Ignoring settings value near = -5; using 0.1", ""},
        {"SettingsNanFar", settings(SmallWindow + "[window]\nfreeCamera = true\n[camera]\nfar = nan\n"), 0,
         "Ignoring settings value far = nan; using 100", ""},

        {"MtlMissing", removeAsset("models", "backpack.mtl"), 0,
         "assets/models/backpack.obj: Material file [ backpack.mtl ] not found", ""},
        {"MtlNamesMissingTexture", replaceAsset("models", "tree.mtl", "newmtl Bark\nmap_Kd no_such_bark.png\n"), 0,
         "Texture failed to load at path: no_such_bark.png", ""},
        {"MtlNamesNonImage", replaceAsset("models", "tree.mtl", "newmtl Bark\nmap_Kd ../models/tree.obj\n"), 0,
         "Texture failed to load at path: ../models/tree.obj", ""},

        {"TextureMissing", removeAsset("textures", "backpack_diffuse.png"), 0,
         "Texture failed to load at path: backpack_diffuse.png: No such file or directory", ""},
        {"TextureTruncated", truncateAsset("textures", "grail_albedo.png"), 0,
         "Texture failed to load at path: grail_albedo.png", ""},
        {"TextureZeroSized", replaceAsset("textures", "rock_normal.png", ""), 0,
         "Texture failed to load at path: rock_normal.png", ""},
        {"TextureGarbage", replaceAsset("textures", "ghost_specular.png", garbage()), 0,
         "Texture failed to load at path: ghost_specular.png: not a PNG or JPEG image it can decode", ""},
        {"TextureHugeDimensions", replaceAsset("textures", "tree_albedo.png", craftPng(100000, 100000, 6, 8, true)),
         0, "Texture failed to load at path: tree_albedo.png: has more than 67108864 pixels (100000 x 100000)", ""},
        {"TextureZeroDimensions", replaceAsset("textures", "tree_normal.png", craftPng(0, 0, 6, 8, true)), 0,
         "Texture failed to load at path: tree_normal.png", ""},
        // Valid images in formats the shipped set does not use load like any other.
        {"TextureTwoChannels", replaceAsset("textures", "ground_albedo.png", craftPng(8, 8, 4, 8)), 0, "",
         "Texture failed"},
        {"TextureSixteenBit", replaceAsset("textures", "ground_albedo.png", craftPng(8, 8, 6, 16)), 0, "",
         "Texture failed"},

        {"ShaderMissing", removeAsset("shader", "pbr_fog.frag"), 1,
         "ERROR: Couldn't open shader file: assets/shader/pbr_fog.frag: No such file or directory", "device not closed"},
        {"ShaderDoesNotCompile", replaceAsset("shader", "texture.vert", "#version 430 core\nvoid main() { oops }\n"), 1,
         "ERROR: Failed to compile shader: texture.vert", ""},

        {"SoundMissing", removeAsset("audio", "CollectItem.mp3"), 0,
         "Sound failed to load at path: assets/audio/CollectItem.mp3: No such file or directory", ""},
        {"SoundGarbage", replaceAsset("audio", "Background.mp3", garbage()), 0,
         "Sound failed to load at path: assets/audio/Background.mp3", ""},
        {"NoAudioDevice", environment("ALSOFT_DRIVERS", "nosuchdriver"), 0,
         "Sound is off: no audio device could be opened", ""},
        {"NoOpenGl43", environment("MESA_GL_VERSION_OVERRIDE", "3.3"), 1, "ERROR: Failed to create window", ""},
    };
    // Every model the level needs, missing; one model for each kind of damage (the loader's
    // own tests and the fuzzer cover the parser's cases).
    for (const char* model : {"backpack", "ghost", "groundplane", "holyGrail", "smallStone", "smallStone2", "tree"}) {
        const std::string file = std::string(model) + ".obj";
        c.push_back({std::string("ModelMissing_") + model, removeAsset("models", file), 1,
                     "ERROR: assets/models/" + file, ""});
    }
    c.push_back({"ModelEmpty", replaceAsset("models", "groundplane.obj", ""), 1,
                 "ERROR: assets/models/groundplane.obj: has no triangles", ""});
    c.push_back({"ModelCutInsideItsFaces", cutInsideFaces("models", "tree.obj"), 1, "ERROR: assets/models/tree.obj: ",
                 ""});
    c.push_back({"ModelGarbage", replaceAsset("models", "ghost.obj", garbage()), 1, "ERROR: assets/models/ghost.obj",
                 ""});

    // Hostile files, extreme settings and outputs that cannot be written.
    std::string rootward;
    // Sixteen steps up reach the root from a folder up to sixteen deep, since .. at the root stays
    // there. With dev/zero appended, a material file names the device by a relative path.
    for (int i = 0; i < 16; ++i)
        rootward += "../";
    const std::vector<BadInputCase> hostile = {
        {"ScreenshotToFullDevice", nothing(), 1, "ERROR: Failed to save screenshot to '/dev/full'", "Screenshot saved",
         {"--screenshot", "/dev/full"}},
        {"ScreenshotIntoMissingFolder", nothing(), 1, "ERROR: Failed to save screenshot to 'no/such/shot.png'",
         "Screenshot saved", {"--screenshot", "no/such/shot.png"}},
        {"TraceIntoMissingFolder", nothing(), 1, "ERROR: Failed to open trace file 'no/such/trace.jsonl'", "",
         {"--trace", "no/such/trace.jsonl"}},
        {"TraceToFullDevice", nothing(), 1, "ERROR: Failed to write trace file '/dev/full'", "", {"--trace", "/dev/full"}},
        {"RecordingToFullDevice", nothing(), 1, "ERROR: Failed to write recording '/dev/full'", "",
         {"--record", "/dev/full"}},
        {"ReplayIsAFifo", fifoInstead("game.rec"), 1, "ERROR: Failed to read recording 'game.rec'", "",
         {"--replay", "game.rec"}},
        // A recording cut short plays as far as it goes; one older than the values a replay
        // must match plays with this run's own. Each says so in one line.
        {"ReplayCutInsideANumber", writeRecording(RecordedValues + "0 dt 0.016\n1 dt 0.016\n1 down W\n2 dt 0.01"), 0,
         "Recording 'game.rec' is cut off at line 20 (it has no end line): replaying the 2 frames before it\n", "",
         {"--replay", "game.rec"}},
        {"ReplayOlderThanItsValues", writeRecording("0 dt 0.016\n1 dt 0.016\n1 down W\n2 dt 0.016\n"), 0,
         "Recording 'game.rec' holds no values to match (it is older than they are): replaying it with this run's "
         "settings and time scale\n",
         "cut off", {"--replay", "game.rec"}},
        {"InputScriptIsAFolder", folderInstead("script"), 1, "ERROR: Failed to read input script 'script'", "",
         {"--input", "script"}},
        {"InputScriptLineWithoutFrame", [](GameDir& d, Env&) { d.writeFile("script.txt", "1 down W\ndown W\n"); }, 1,
         "ERROR: Bad input script 'script.txt', line 2", "", {"--input", "script.txt"}},
        {"InputScriptMouseBeyondFloat", [](GameDir& d, Env&) { d.writeFile("script.txt", "1 mouse 1e39 0\n"); }, 1,
         "ERROR: Bad input script 'script.txt', line 1", "", {"--input", "script.txt"}},
        {"InputScriptFifo", fifoInstead("script.txt"), 1, "ERROR: Failed to read input script 'script.txt'", "",
         {"--input", "script.txt"}},

        {"SettingsFifo", fifoInstead("assets/settings.ini"), 0,
         "ERROR: Failed to load 'assets/settings.ini'. Using default values instead: is not a regular file", ""},
        {"SettingsIsAFolder", folderInstead("assets/settings.ini"), 0,
         "ERROR: Failed to load 'assets/settings.ini'. Using default values instead: is a folder", ""},
        {"ShaderFifo", fifoInstead("assets/shader/texture.vert"), 1,
         "ERROR: Couldn't open shader file: assets/shader/texture.vert", ""},
        {"ModelFifo", fifoInstead("assets/models/tree.obj"), 1, "ERROR: assets/models/tree.obj", ""},
        {"MtlFifo", fifoInstead("assets/models/tree.mtl"), 0, "Material file [ tree.mtl ] not found", ""},
        {"TextureFifo", fifoInstead("assets/textures/tree_albedo.png"), 0,
         "Texture failed to load at path: tree_albedo.png", ""},
        {"SoundFifo", fifoInstead("assets/audio/CollectItem.mp3"), 0,
         "Sound failed to load at path: assets/audio/CollectItem.mp3", ""},
        {"TextureIsAFolder", folderInstead("assets/textures/rock_albedo.png"), 0,
         "Texture failed to load at path: rock_albedo.png", "basic_filebuf"},
        {"TextureNamesZeroDevice", replaceAsset("models", "tree.mtl", "newmtl Bark\nmap_Kd " + rootward + "dev/zero\n"),
         0, "Texture failed to load at path: " + rootward + "dev/zero", "bad_alloc"},
        {"TextureSparseGigabyte",
         [](GameDir& d, Env&) {
             d.copyAssetFolder("textures");
             // Growing a file this way fills it with zeros that need not take up disk space. The
             // start is still the real image, so only the size, 1073741824 bytes, is out of order.
             fs::resize_file(d.file("assets/textures/ground_albedo.png"), 1ull << 30);
         },
         0, "Texture failed to load at path: ground_albedo.png", ""},
        {"ModelIsAFolder", folderInstead("assets/models/ghost.obj"), 1, "ERROR: assets/models/ghost.obj", ""},
        {"ModelCoordinateBeyondFloat",
         [](GameDir& d, Env&) {
             d.copyAssetFolder("models");
             // Appending leaves the model intact up to the new line, so this one vertex must be
             // enough to refuse it, though no face comes after to use it.
             std::ofstream(d.file("assets/models/tree.obj"), std::ios::app) << "v 1e39 0 0\n";
         },
         1, "ERROR: assets/models/tree.obj: has a coordinate that is not a finite number", ""},
        {"SoundIsAFolder", folderInstead("assets/audio/Background.mp3"), 0,
         "Sound failed to load at path: assets/audio/Background.mp3: is a folder", ""},

        {"SettingsLongCommentInjectsNothing",
         settings(SmallWindow + "; " + std::string(197, 'x') + "title = Injected\n"), 0,
         "Ignoring lines longer than 198 characters in 'assets/settings.ini' (the first is line 4)", "unreadable"},
        {"SettingsRepeatedSection", settings(SmallWindow + "title = One\n[window]\ntitle = Two\n"), 0,
         "Ignoring repeated keys in 'assets/settings.ini', the first value counts (the first is line 6: 'title')", ""},
        {"SettingsKeyBeforeAnySection", settings("fullscreen = true\n" + SmallWindow), 0,
         "Ignoring keys before any [section] in 'assets/settings.ini' (the first is line 1: 'fullscreen')", ""},
        {"SettingsTitleNotPrintable", settings(SmallWindow + "title = Bell\x07\n"), 0,
         "Ignoring settings value title: not printable text of at most 100 characters; using Murkhollow", ""},
        {"SettingsNearTooClose", settings(SmallWindow + "[camera]\nnear = 0.000001\n"), 0,
         "Ignoring settings value near = 0.000001; using 0.1", ""},
        {"SettingsFreeCameraFarTooFar", settings(SmallWindow + "freeCamera = true\n[camera]\nfar = 1e7\n"), 0,
         "Ignoring settings value far = 1e7; using 100", ""},

        // An output that is an input of the run (or another output) is refused before anything
        // is opened for writing: the input is never emptied before it is read.
        {"ReplayNamedAsTrace", playersFiles(), 1,
         "ERROR: Failed to open trace file 'game.rec': it is the recording --replay plays", "",
         {"--replay", "game.rec", "--trace", "game.rec"}, true},
        {"InputScriptNamedAsRecording", playersFiles(), 1,
         "ERROR: Failed to write recording 'script.txt': it is the input script --input reads", "",
         {"--input", "script.txt", "--record", "script.txt"}, true},
        {"OwnSettingsNamedAsTrace", playersFiles(), 1,
         "ERROR: Failed to open trace file 'own.ini': it is the settings file --settings reads", "",
         {"--settings", "own.ini", "--trace", "own.ini"}, true},
        {"ReplayNamedAsScreenshot", playersFiles(), 1,
         "ERROR: Failed to save screenshot to 'game.rec': it is the recording --replay plays", "Screenshot saved",
         {"--replay", "game.rec", "--screenshot", "game.rec"}, true},
        {"ShippedSettingsNamedAsTrace", nothing(), 1,
         "ERROR: Failed to open trace file 'assets/settings.ini': it is the game's settings, assets/settings.ini", "",
         {"--trace", "assets/settings.ini"}, true},
        {"TraceAndRecordingOneFile", nothing(), 1,
         "ERROR: Failed to write recording 'out.txt': it is the trace --trace writes", "",
         {"--trace", "out.txt", "--record", "out.txt"}, true},
        {"WriteSettingsOntoTheReplay", playersFiles(), 1,
         "ERROR: Failed to write settings 'game.rec': it is the recording --replay plays", "Settings written",
         {"--replay", "game.rec", "--settings", "game.rec", "--write-settings"}, true},

        // Outputs nobody may ever read are refused at start, before they can block the game.
        {"TraceIsAFifo", fifoInstead("trace.jsonl"), 1, "ERROR: Failed to open trace file 'trace.jsonl': is a FIFO",
         "", {"--trace", "trace.jsonl"}, true},
        {"RecordingIsAFifo", fifoInstead("game.rec"), 1, "ERROR: Failed to write recording 'game.rec': is a FIFO", "",
         {"--record", "game.rec"}, true},
        {"ScreenshotIsAFifo", fifoInstead("shot.png"), 1, "ERROR: Failed to save screenshot to 'shot.png': is a FIFO",
         "Screenshot saved", {"--screenshot", "shot.png"}, true},
        {"TraceIsASocket", socketInstead("trace.jsonl"), 1,
         "ERROR: Failed to open trace file 'trace.jsonl': is a socket", "", {"--trace", "trace.jsonl"}, true},

        {"ZeroFrames", nothing(), 2, "--frames needs a whole number of frames, at least 1", "", {"--frames", "0"}},
        {"FrameTooShortToEverStep", nothing(), 2, "--fixed-dt needs seconds per frame", "", {"--fixed-dt", "1e-300"}},
        {"WindowTooBigForAFramebuffer", settings("[window]\nwidth = 16384\nheight = 16384\n"), 1,
         "ERROR: Failed to create framebuffers of 16384 x 16384 pixels", ""},
    };
    c.insert(c.end(), hostile.begin(), hostile.end());

    // Bindings that would give one key two meanings: refused, the action keeping its key.
    const auto playerFile = [](std::string ini) {
        // Adds the [input] heading, so rows give only the bindings. settings.ini stays as the test
        // set it up, small window included, and the bindings come in through a second file.
        return [=](GameDir& d, Env&) { d.writeFile("player.ini", "[input]\n" + ini); };
    };
    const std::vector<std::string> withPlayerFile = {"--settings", "player.ini"};
    // Each message names the refused binding, who holds the key and the key used instead. In the
    // last row sprint comes first in the file and keeps X, so jump falls back to SPACE; absent
    // checks that sprint is not reported as well.
    const std::vector<BadInputCase> clashingBindings = {
        {"BindingToThePauseKey", playerFile("jump = P\n"), 0,
         "Ignoring settings value jump = P: pause has that key; using SPACE", "", withPlayerFile},
        {"BindingToEscape", playerFile("forward = ESCAPE\n"), 0,
         "Ignoring settings value forward = ESCAPE: the game keeps that key for itself; using W", "", withPlayerFile},
        {"BindingToCrouchsKey", settings(SmallWindow + "[input]\nsprint = C\n"), 0,
         "Ignoring settings value sprint = C: crouch has that key; using LEFT_SHIFT", ""},
        {"TwoBindingsToOneKey", playerFile("sprint = X\njump = X\n"), 0,
         "Ignoring settings value jump = X: sprint has that key; using SPACE", "sprint = X", withPlayerFile},
    };
    c.insert(c.end(), clashingBindings.begin(), clashingBindings.end());

    // Failing files said once each, with the reason; outside bytes quoted printably.
    const std::vector<BadInputCase> reasons = {
        {"TexturesAreASymlinkLoop",
         [](GameDir& d, Env&) {
             // fs::remove takes away a link without touching its target, but throws on a folder
             // that is not empty. So assets/textures must be a link or an empty folder here, and
             // copyAssetFolder is not called first.
             fs::remove(d.file("assets/textures"));
             // The target is looked up from the folder holding the link, so assets/textures points
             // at itself and opening a path through it fails with the loop error.
             fs::create_directory_symlink("textures", d.file("assets/textures"));
         },
         0, "Texture failed to load at path: rock_albedo.png: Too many levels of symbolic links", ""},
        {"SettingsOversized", settings(SmallWindow + std::string(2 << 20, ';') + "\n"), 0,
         "ERROR: Failed to load 'assets/settings.ini'. Using default values instead: is larger than 1048576 bytes", ""},
        // One whole line of zeros: a line with no end is a cut recording's, left unread.
        {"RecordingOfZeros", [](GameDir& d, Env&) { d.writeFile("game.rec", std::string(60 << 20, '\0') + "\n"); }, 1,
         "ERROR: Bad recording 'game.rec', line 1: '\\x00\\x00\\x00", std::string(1, '\0'), {"--replay", "game.rec"}},
        {"InputScriptWithAnEscapeSequence", [](GameDir& d, Env&) { d.writeFile("script.txt", "1 down \x1b[2JW\n"); }, 1,
         "ERROR: Bad input script 'script.txt', line 1: '1 down \\x1b[2JW' (unknown key)", "\x1b",
         {"--input", "script.txt"}},
    };
    c.insert(c.end(), reasons.begin(), reasons.end());
    return c;
}

// Cases that differ only in a value of a well-formed settings file. The settings parser runs
// instrumented in the settings tests and over the settings fuzz corpus, and a value it refuses
// never reaches the rest of the game, so under a sanitizer these are the ordinary build's.
const std::set<std::string> SettingsValueCases = {
    "SettingsEmpty", "SettingsBinaryGarbage", "SettingsHugeWidth", "SettingsNegativeWidth", "SettingsHugeFov",
    "SettingsNegativeNear", "SettingsNanFar", "SettingsLongCommentInjectsNothing", "SettingsRepeatedSection",
    "SettingsKeyBeforeAnySection", "SettingsTitleNotPrintable", "SettingsNearTooClose", "SettingsFreeCameraFarTooFar",
    "BindingToThePauseKey", "BindingToEscape", "BindingToCrouchsKey", "TwoBindingsToOneKey"};

class BadInput : public testing::TestWithParam<BadInputCase> {
protected:
    void SetUp() override
    {
        if (!std::getenv("DISPLAY"))
            GTEST_SKIP() << "needs an X display (scripts/test starts Xvfb)";
    }
};

TEST_P(BadInput, SaysWhatIsWrongAndNeitherCrashesNorHangs)
{
    const BadInputCase& c = GetParam();
    // SettingsValueCases is matched by name: a row renamed in the table alone would run under the
    // sanitizer again. Rows about reading the file itself, such as SettingsFifo and
    // SettingsIsAFolder, are not in the set and still run.
    if (SanitizerBuild && SettingsValueCases.count(c.name))
        GTEST_SKIP() << "a settings value: the parser runs under the sanitizer in the settings tests";
    GameDir dir(smallWindowSettings(160, 100));
    Env env;
    // Has to come before runGame: the damage edits both the folder and env, and the game is given
    // them as they stand then.
    c.damage(dir, env);
    // Five frames let the run end by itself with no key pressed, and the fixed step makes them 5 *
    // 0.016 = 0.08 seconds of game time however slow the machine is.
    std::vector<std::string> args = {"--frames", "5", "--fixed-dt", "0.016"};
    args.insert(args.end(), c.extraArgs.begin(), c.extraArgs.end());
    const auto r = runGame(dir, args, env, 120.0);
    // Fatal, since the exit code and output of a run that was cut off mean nothing to the checks
    // below.
    ASSERT_FALSE(r.timedOut) << r.output;
    EXPECT_EQ(r.signal, 0) << r.output;
    EXPECT_EQ(r.exitCode, c.exitCode) << r.output;
    EXPECT_NE(r.output.find(c.expected), std::string::npos) << r.output;
    if (c.expectedFirst) {
        // rfind from position 0 can match only there, so this holds when nothing at all was
        // printed before the message. For a refused output it shows the refusal was the first
        // thing reported.
        EXPECT_EQ(r.output.rfind(c.expected, 0), 0u) << r.output;
    }
    // Only for runs that stop on an error. Rows that exit with 0 are left out, and those that exit
    // with 2 expect a message without the prefix.
    if (c.exitCode == 1 && c.expected.rfind("ERROR: ", 0) == 0) {
        EXPECT_EQ(errorLines(r.output), 1) << "a failure says what is wrong once:\n" << r.output;
    }
    // An empty string is found in any output, so rows without an absent text must be passed over.
    // RecordingOfZeros builds its text as std::string(1, '\0'), since a plain "\0" would become an
    // empty string and check nothing.
    if (!c.absent.empty()) {
        EXPECT_EQ(r.output.find(c.absent), std::string::npos) << r.output;
    }
    // Said once, however many models share a broken file.
    if (!c.expected.empty()) {
        int said = 0;
        // Moving on by one character finds every occurrence. A texture shared by two models and
        // reported for each would give 2 and fail.
        for (auto at = r.output.find(c.expected); at != std::string::npos; at = r.output.find(c.expected, at + 1))
            ++said;
        EXPECT_EQ(said, 1) << r.output;
    }
}

// Each row becomes a test of its own whose name ends in the row's name, such as /TextureFifo, so a
// single one can be picked with a filter.
INSTANTIATE_TEST_SUITE_P(Cases, BadInput, testing::ValuesIn(cases()),
                         [](const auto& info) { return info.param.name; });

} // namespace
