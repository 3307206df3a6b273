// Decodes the game's images on a worker thread while the window and its context open, which
// takes the main thread a second under a software renderer. The images land in the scene's
// per-process image cache, so the level build and the HUD find them decoded; nothing else
// changes. Silent: a file that cannot be decoded is remembered as such and reported by
// whoever asks for it, as before.
#pragma once

#include <atomic>
#include <string>
#include <thread>
#include <vector>

class ImagePreloader {
public:
    // Every .png and .jpg directly in each folder (paths as the game names them).
    explicit ImagePreloader(std::vector<std::string> folders);
    // Stops after the image in progress and joins.
    ~ImagePreloader();
    ImagePreloader(const ImagePreloader&) = delete;
    ImagePreloader& operator=(const ImagePreloader&) = delete;

    // Waits until every image is decoded, so that no one decodes one a second time meanwhile.
    void finish();

private:
    void run(const std::vector<std::string>& folders);

    std::atomic<bool> stop_{false};
    std::thread thread_; // last: starts after the flag exists
};

// The folders the game's images live in.
std::vector<std::string> gameImageFolders();
