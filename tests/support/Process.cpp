/*
 * Runs a child by fork and execve and gathers its output from one pipe until end of file or the
 * deadline. The child sets up its streams, directory and environment before execve; the parent
 * then joins the optional watcher and reaps the child to learn its exit code or signal.
 */
#include "support/Process.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <thread>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace testsupport {

ProcessResult runProcess(const ProcessSpec& launch)
{
    ProcessResult result;
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        return result;
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(pipeFds[1], STDOUT_FILENO);
        dup2(pipeFds[1], STDERR_FILENO);
        close(pipeFds[0]);
        close(pipeFds[1]);
        if (launch.stdinFromDevNull) {
            const int devNull = open("/dev/null", O_RDONLY);
            dup2(devNull, STDIN_FILENO);
        }
        // _exit skips the exit handlers and stream buffers copied from the test program by fork.
        if (!launch.workingDirectory.empty() && chdir(launch.workingDirectory.c_str()) != 0)
            _exit(127);
        // Removal comes first, so a name in both unsetEnv and env ends up set.
        for (const auto& name : launch.unsetEnv)
            unsetenv(name.c_str());
        for (const auto& [k, v] : launch.env)
            setenv(k.c_str(), v.c_str(), 1);
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(launch.program.c_str()));
        for (const auto& a : launch.args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execve(launch.program.c_str(), argv.data(), environ);
        _exit(127);
    }
    // While the parent held a write end, read would never report end of file and each run would
    // last until its deadline.
    close(pipeFds[1]);
    std::thread watcher;
    if (launch.whileRunning)
        watcher = std::thread(launch.whileRunning, static_cast<int>(pid));
    const auto deadline = start + std::chrono::duration<double>(launch.timeoutSeconds);
    char buf[4096];
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            result.timedOut = true;
            // waitpid below then reports SIGKILL as the signal, and exitCode stays -1.
            kill(pid, SIGKILL);
            break;
        }
        pollfd p{pipeFds[0], POLLIN, 0};
        const int ready = poll(&p, 1, static_cast<int>(std::min<long>(left.count(), 200)));
        if (ready > 0) {
            const ssize_t n = read(pipeFds[0], buf, sizeof buf);
            if (n <= 0)
                break;
            result.output.append(buf, static_cast<std::size_t>(n));
        }
    }
    close(pipeFds[0]);
    // Joined before waitpid: until the child is reaped its id cannot be reused, so the watcher
    // cannot signal a stranger.
    if (watcher.joinable())
        watcher.join();
    int status = 0;
    waitpid(pid, &status, 0);
    result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (WIFEXITED(status))
        result.exitCode = WEXITSTATUS(status);
    else if (WIFSIGNALED(status))
        result.signal = WTERMSIG(status);
    return result;
}

} // namespace testsupport
