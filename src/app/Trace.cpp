#include "app/Trace.h"

#include "app/Camera.h"
#include "app/Player.h"
#include "game/Game.h"
#include "game/GameGlobals.h"
#include "physics/Actor.h"
#include "physics/CharacterController.h"
#include "scene/GameObject.h"

#include <cmath>
#include <cstdio>
#include <unistd.h>

namespace {

std::string number(double v)
{
    if (!std::isfinite(v))
        return "null";
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.4f", v);
    return buf;
}

template <class V>
std::string triple(const V& v)
{
    return "[" + number(v.x) + "," + number(v.y) + "," + number(v.z) + "]";
}

std::string flag(const char* name, bool value) { return std::string("\"") + name + "\":" + (value ? "true" : "false"); }

std::string jsonEscaped(const std::string& s)
{
    std::string out;
    for (char c : s) {
        if (c == '"' || c == '\\')
            out += '\\';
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
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

} // namespace

std::string traceLine(long frame, double gameTimeSeconds, const Game& game, const Camera& camera)
{
    std::string s = "{\"frame\":" + std::to_string(frame) + ",\"time\":" + number(gameTimeSeconds);
    if (game.player && game.player->controller)
        s += ",\"player\":" + triple(game.player->controller->getPosition());
    else
        s += ",\"player\":null";
    s += ",\"camera\":" + triple(camera.position);
    s += ",\"yaw\":" + number(camera.yaw) + ",\"pitch\":" + number(camera.pitch);
    s += ",\"lives\":" + std::to_string(lives.load());
    s += ",\"elapsedSeconds\":" + std::to_string(game.elapsedSeconds.load());
    s += ",\"flags\":{" + flag("playerDead", playerDead) + "," + flag("playerWon", playerWon) + ","
        + flag("invincible", invincible) + "," + flag("backpackCollected", backpackCollected) + ","
        + flag("ghostFreezeRunning", ghostFreezeRunning) + "," + flag("gameOver", game.gameOver) + ","
        + flag("showTitle", game.showTitle) + "," + flag("crouched", game.player && game.player->crouched) + "}";
    s += ",\"ghostsSpawned\":" + std::to_string(ghostsSpawned.load());
    s += ",\"game\":" + std::to_string(game.generation);
    s += ",\"rssKb\":" + std::to_string(residentKilobytes());
    s += ",\"objects\":[";
    bool first = true;
    for (const GameObject* object : game.objects) {
        const physics::Actor* actor = object->staticActor ? object->staticActor : object->dynamicActor;
        if (!actor)
            continue;
        if (!first)
            s += ",";
        first = false;
        s += "{\"name\":\"" + jsonEscaped(actor->name()) + "\",\"pos\":" + triple(actor->getGlobalPose().position);
        if (actor->name() == "ghost")
            s += ",\"speed\":" + number(object->speed);
        s += "}";
    }
    s += "]}";
    return s;
}

TraceWriter::TraceWriter(const std::string& path) : file_(std::fopen(path.c_str(), "w")) {}

TraceWriter::~TraceWriter()
{
    if (file_)
        std::fclose(file_);
}

void TraceWriter::write(const std::string& line)
{
    if (!file_)
        return;
    std::fputs(line.c_str(), file_);
    std::fputc('\n', file_);
}
