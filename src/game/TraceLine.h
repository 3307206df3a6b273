// One frame of a game as a line of JSON: the player, the camera, the state, every object of
// the level. What --trace writes, and what tests compare game against game.
#pragma once

#include <string>

class Game;
class Camera;

// The JSON line for one frame (no trailing newline). Its "rssKb" field is the process's
// resident memory, the one value that differs between two runs of the same game.
std::string traceLine(long frame, double gameTimeSeconds, const Game& game, const Camera& camera);
