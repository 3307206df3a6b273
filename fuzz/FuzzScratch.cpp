/*
 * Gives the fuzz harnesses files to feed their loaders and a way to fail loudly. The scratch
 * directory is made on first request and deleted at normal exit. A directory that cannot be made,
 * a failed open, a short write or a false condition passed to require aborts the process.
 */
#include "FuzzScratch.h"

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

namespace fuzz {

namespace {

void removeScratch() {
    std::error_code ignored;
    std::filesystem::remove_all(scratchDirectory(), ignored);
}

} // namespace

const std::string& scratchDirectory() {
    static const std::string directory = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "murk-fuzz-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            std::perror("mkdtemp");
            std::abort();
        }
        return pattern + "/";
    }();
    // Registered after the directory string is built, so at exit the handler runs before that
    // string is destroyed and can still read it.
    static const bool cleanupRegistered = (std::atexit(removeScratch), true);
    (void)cleanupRegistered;
    return directory;
}

void writeFile(const std::string& path, const std::uint8_t* data, std::size_t size) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        std::perror(path.c_str());
        std::abort();
    }
    if (size > 0 && std::fwrite(data, 1, size, file) != size) std::abort();
    std::fclose(file);
}

void require(bool holds, const char* promise) {
    if (holds) return;
    std::fprintf(stderr, "broken promise: %s\n", promise);
    std::abort();
}

void silenceStdout() {
    if (std::getenv("MURK_FUZZ_VERBOSE") != nullptr) return;
    // Flushed first, so text already buffered still reaches the old stdout.
    std::fflush(stdout);
    const int devNull = open("/dev/null", O_WRONLY);
    if (devNull >= 0) {
        dup2(devNull, STDOUT_FILENO);
        close(devNull);
    }
}

} // namespace fuzz
