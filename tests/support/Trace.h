// Reading the game's --trace output in tests: one JSON object per line, fields picked out
// by name (the trace is flat enough that a full JSON parser would add nothing).
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace testsupport {

struct TraceFrame {
    std::string line;
    std::optional<double> number(const std::string& key) const;
    std::optional<bool> flag(const std::string& key) const;
    std::vector<double> triple(const std::string& key) const; // empty when absent
    int count(const std::string& text) const;                 // occurrences of text in the line
    // The line without what changes while nothing in the game does: its number and the
    // process's memory.
    std::string state() const;
};

std::vector<TraceFrame> readTrace(const std::string& path);

} // namespace testsupport
