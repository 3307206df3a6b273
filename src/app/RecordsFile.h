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

// Writes the records to path, making its folder; the reason it failed, or "".
std::string saveRecords(const std::string& path, const PlayerRecords& records);
