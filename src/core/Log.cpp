/*
 * Both functions assemble the whole message, newline included, before taking the mutex, so the
 * lock covers only the write and the flush.
 */
#include "core/Log.h"

#include <cstdio>
#include <mutex>
#include <string>

namespace core {

namespace {
std::mutex& outputMutex()
{
    // Built on first use, so printing works even during static initialization.
    static std::mutex m;
    return m;
}

void writeLocked(const std::string& s)
{
    std::lock_guard lock(outputMutex());
    std::fwrite(s.data(), 1, s.size(), stdout);
    std::fflush(stdout);
}
} // namespace

void printLine(std::string_view text)
{
    std::string s(text);
    s += '\n';
    writeLocked(s);
}

void printBlankThenLine(std::string_view text)
{
    std::string s("\n");
    s += text;
    s += '\n';
    writeLocked(s);
}

} // namespace core
