/*
 * Picks values out of trace lines by searching their text. readTrace wraps each line of a file in
 * a TraceFrame; number, flag and triple then find their key through valueStart and read what
 * follows its colon.
 */
#include "support/Trace.h"

#include <fstream>

namespace testsupport {

namespace {
std::size_t valueStart(const std::string& line, const std::string& key)
{
    // The opening quote keeps "hp" from matching inside "maxhp".
    const std::string needle = "\"" + key + "\":";
    const auto at = line.find(needle);
    return at == std::string::npos ? std::string::npos : at + needle.size();
}
} // namespace

std::optional<double> TraceFrame::number(const std::string& key) const
{
    const auto at = valueStart(line, key);
    if (at == std::string::npos)
        return std::nullopt;
    // stod throws when no number follows, as with null, and that counts as absent.
    try {
        return std::stod(line.substr(at));
    } catch (...) {
        return std::nullopt;
    }
}

std::optional<bool> TraceFrame::flag(const std::string& key) const
{
    const auto at = valueStart(line, key);
    if (at == std::string::npos)
        return std::nullopt;
    return line.compare(at, 4, "true") == 0;
}

std::vector<double> TraceFrame::triple(const std::string& key) const
{
    auto at = valueStart(line, key);
    if (at == std::string::npos || line[at] != '[')
        return {};
    std::vector<double> v;
    ++at;
    for (int i = 0; i < 3; ++i) {
        std::size_t used = 0;
        v.push_back(std::stod(line.substr(at), &used));
        // used ends at the comma, so one more steps over it.
        at += used + 1;
    }
    return v;
}

int TraceFrame::count(const std::string& text) const
{
    int n = 0;
    // Matches do not overlap: "aa" counts once in "aaa".
    for (auto at = line.find(text); at != std::string::npos; at = line.find(text, at + text.size()))
        ++n;
    return n;
}

std::vector<TraceFrame> readTrace(const std::string& path)
{
    std::vector<TraceFrame> frames;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line))
        frames.push_back({line});
    return frames;
}

std::string TraceFrame::state() const
{
    std::string s = line;
    for (const std::string key : {"\"frame\":", "\"rssKb\":"}) {
        const auto at = s.find(key);
        // The comma stays; without one, the rest of the line goes.
        if (at != std::string::npos)
            s.erase(at, s.find(',', at) - at);
    }
    return s;
}

} // namespace testsupport
