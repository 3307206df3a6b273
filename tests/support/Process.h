// Runs a program the way a player's shell would, for end-to-end tests: its own working
// directory and environment, output captured, a time limit, no shell in between.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace testsupport {

struct ProcessResult {
    int exitCode = -1;      // -1 when killed by a signal or the time limit
    int signal = 0;
    bool timedOut = false;
    std::string output;     // standard output and standard error, interleaved
    double seconds = 0.0;
};

struct ProcessSpec {
    std::string program;
    std::vector<std::string> args;
    std::string workingDirectory;
    std::map<std::string, std::string> env; // added to (or replacing) the test's own environment
    std::vector<std::string> unsetEnv;
    double timeoutSeconds = 120.0;
    bool stdinFromDevNull = true;
    // Run on a thread of its own with the started process's id (to signal it mid-run); must
    // return by itself, the result waits for it.
    std::function<void(int pid)> whileRunning;
};

ProcessResult runProcess(const ProcessSpec& launch);

} // namespace testsupport
