/*
 * Builds one JSON object per frame by appending text in a fixed order, so that equal states give
 * equal text apart from the memory figure. The scalar state comes from a single snapshot of the
 * game, the objects from a second call, and the camera is read directly. Small helpers turn
 * numbers, vectors, flags and names into valid JSON.
 */
#include "game/TraceLine.h"

#include "game/Camera.h"
#include "game/Game.h"

#include <cmath>
#include <cstdio>
#include <unistd.h>

namespace {

std::string number(double v)
{
    // JSON has no spelling for NaN or infinity, so either becomes null; 1.5 becomes 1.5000.
    if (!std::isfinite(v))
        return "null";
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.4f", v);
    return buf;
}

template <class V>
std::string triple(const V& v)
{
    // Appended piece by piece: "[" + a temporary draws a false overlap warning from GCC 12 at -O3.
    std::string s = "[";
    s += number(v.x);
    s += ',';
    s += number(v.y);
    s += ',';
    s += number(v.z);
    s += ']';
    return s;
}

std::string flag(const char* name, bool value) { return std::string("\"") + name + "\":" + (value ? "true" : "false"); }

std::string jsonEscaped(const std::string& s)
{
    std::string out;
    for (char c : s) {
        if (c == '"' || c == '\\')
            out += '\\';
        // Control characters are dropped, not escaped. The cast keeps bytes from 0x80 up, which a
        // signed char would make negative, so UTF-8 names survive.
        if (static_cast<unsigned char>(c) >= 0x20)
            out += c;
    }
    return out;
}

// Resident memory, so long replayed runs can show that nothing grows from game to game.
long residentKilobytes()
{
    long pages = 0;
    long resident = 0;
    if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
        // The second field is the resident size in pages. If the file cannot be opened or parsed,
        // the result is 0.
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    // With 4096-byte pages the factor is 4, so 1000 pages give 4000 kilobytes.
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

} // namespace

std::string traceLine(long frame, double gameTimeSeconds, const Game& game, const Camera& camera)
{
    const GameSnapshot g = game.snapshot();
    std::string s = "{\"frame\":" + std::to_string(frame) + ",\"time\":" + number(gameTimeSeconds);
    if (g.player)
        s += ",\"player\":" + triple(*g.player);
    else
        s += ",\"player\":null";
    s += ",\"camera\":" + triple(camera.position);
    s += ",\"yaw\":" + number(camera.yaw) + ",\"pitch\":" + number(camera.pitch);
    s += ",\"lives\":" + std::to_string(g.lives);
    s += ",\"elapsedSeconds\":" + std::to_string(g.elapsedSeconds);
    s += ",\"flags\":{" + flag("playerDead", g.playerDead) + "," + flag("playerWon", g.playerWon) + ","
        + flag("invincible", g.invincible) + "," + flag("backpackCollected", g.backpackCollected) + ","
        + flag("ghostFreezeRunning", g.ghostFreezeRunning) + "," + flag("gameOver", g.gameOver) + ","
        + flag("showTitle", g.showTitle) + "," + flag("crouched", g.crouched) + "," + flag("paused", g.paused) + "}";
    s += ",\"ghostsSpawned\":" + std::to_string(g.ghostsSpawned);
    s += ",\"game\":" + std::to_string(g.game);
    s += ",\"rssKb\":" + std::to_string(residentKilobytes());
    s += ",\"objects\":[";
    bool first = true;
    for (const ObjectSnapshot& object : game.objectSnapshots()) {
        if (!first)
            s += ",";
        first = false;
        s += "{\"name\":\"" + jsonEscaped(object.name) + "\",\"pos\":" + triple(object.position);
        // Only ghosts carry a speed, so a reader must treat the field as optional.
        if (object.name == "ghost")
            s += ",\"speed\":" + number(object.speed);
        s += "}";
    }
    s += "]}";
    return s;
}
