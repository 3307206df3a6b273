// Gamepad mappings beyond GLFW's built-in database: the SDL_GAMECONTROLLERCONFIG environment
// variable, then the player's $XDG_CONFIG_HOME/murkhollow/gamecontrollerdb.txt, later lines
// replacing earlier ones for the same GUID. Both are SDL_GameControllerDB lines; GLFW reads
// neither on its own.
#pragma once

#include <string>
#include <vector>

// Gives GLFW text's mapping lines one at a time (blank lines and '#' comments skipped), so a
// line it refuses is known: each refused line comes back as the one line of output naming it
// (source and line number, the line quoted), and every other line is in use. Needs glfwInit.
std::vector<std::string> applyGamepadMappings(const std::string& text, const std::string& source);

// $XDG_CONFIG_HOME/murkhollow/gamecontrollerdb.txt (or under ~/.config), "" with no home.
std::string userGamepadMappingsPath();

// The environment's mappings, then the player's file if there is one; prints a line for each
// refused line and for a file that cannot be read.
void loadGamepadMappings();
