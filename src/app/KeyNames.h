// GLFW key names without their GLFW_KEY_ prefix ("W", "SPACE", "LEFT_SHIFT", "F11"), one table
// for the settings' key bindings, input scripts and recordings.
#pragma once

#include <string>

int keyFromName(const std::string& name); // -1 when unknown
std::string keyName(int key);             // "" when the key has no name
