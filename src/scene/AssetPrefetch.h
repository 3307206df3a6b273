// Decodes the game's images into the process-wide image cache on a worker thread, while the
// main thread opens the window and its GL context: on two cores the two halves of start-up
// overlap instead of following each other. (Models are parsed by the level itself: their
// parser has things to say, and says them once, in order.)
#pragma once

#include <string>
#include <thread>
#include <vector>

class AssetPrefetch {
public:
    // Every .png and .jpg file in and below each of folders. A file that fails is left for the
    // real load to report (decoding prints nothing).
    explicit AssetPrefetch(std::vector<std::string> folders);
    ~AssetPrefetch();
    AssetPrefetch(const AssetPrefetch&) = delete;
    AssetPrefetch& operator=(const AssetPrefetch&) = delete;

    // Returns once everything is decoded; the cache then holds it. Called before the level
    // loads, so no image is decoded twice at once.
    void wait();

private:
    std::thread worker_;
};
