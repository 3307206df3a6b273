// Where the game's files are: paths the player typed stay relative to the folder the game was
// started in, and the game then works from the folder that holds assets/.
#pragma once

#include "app/RunOptions.h"

#include <filesystem>
#include <string>

// Makes every file path of the command line absolute against the starting folder, so that
// entering the data folder afterwards leaves them pointing where the player meant.
void anchorPathOptions(RunOptions& options, const std::filesystem::path& startFolder);

// Makes `dataDir` the working folder; returns why not (empty on success). A folder without
// assets/ is refused: the game would fail later with a less clear message.
std::string enterDataFolder(const std::string& dataDir);
