// Where the player's records live and how they are read and written. The file is rewritten
// whole after each game through core::FileReplacement, so a crash or a kill at any moment
// leaves either the old records or the new ones, never a file cut short.
#pragma once

#include "app/PlayerRecords.h"

#include <string>

// $XDG_DATA_HOME/murkhollow/records, or ~/.local/share/murkhollow/records when that is unset or
// not absolute (as the XDG rules say); "" when there is no home to put it in.
std::string defaultRecordsPath();

struct LoadedRecords {
    PlayerRecords records; // fresh ones unless the file held good records
    // One line for the player when the file was there but could not be used ("" otherwise):
    // a damaged file is renamed to <path>.bad and the game starts fresh ones.
    std::string notice;
    // False when the file could not be read or set aside: the game then keeps no records, so
    // the player's file is never overwritten.
    bool usable = true;
};

// A missing file gives fresh records, silently.
LoadedRecords loadRecords(const std::string& path);

struct RecordsUpdate {
    PlayerRecords records; // as the file holds them now
    GameResult result;     // newBest against the file's best
    std::string error;     // why the file was left as it was, or ""
};

// Adds one game to the records the file holds, read and replaced in one writer's turn: two games
// played at once both count, neither overwrites the other's. A file damaged since the game read
// it at start is left alone (error). The file's folder is made when it is missing.
RecordsUpdate addToRecordsFile(const std::string& path, const GameResult& result);
