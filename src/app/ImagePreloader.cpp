/*
 * Lists each folder in turn on a worker thread, passes its images in name order to
 * decodeImageCached and keeps no result itself. The destructor raises the stop flag before
 * joining, whereas calling finish alone lets the whole list run.
 */
#include "app/ImagePreloader.h"

#include "scene/Texture.h"

#include <algorithm>
#include <filesystem>

namespace fs = std::filesystem;

ImagePreloader::ImagePreloader(std::vector<std::string> folders)
    : thread_([this, folders = std::move(folders)] { run(folders); })
{
}

ImagePreloader::~ImagePreloader()
{
    stop_ = true;
    finish();
}

void ImagePreloader::finish()
{
    // False after an earlier join, so the destructor may follow an explicit finish.
    if (thread_.joinable())
        thread_.join();
}

void ImagePreloader::run(const std::vector<std::string>& folders)
{
    for (const std::string& folder : folders) {
        std::vector<std::string> names;
        std::error_code ec;
        // The error_code forms keep a missing folder from throwing, which would end the process
        // from this thread; such a folder just yields no names.
        for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
            const std::string extension = it->path().extension().string();
            if (extension == ".png" || extension == ".jpg" || extension == ".jpeg")
                names.push_back(it->path().filename().string());
        }
        std::sort(names.begin(), names.end());
        for (const std::string& name : names) {
            if (stop_)
                return;
            // The checked read refuses a FIFO, a folder or a device at once, as it does for
            // the main thread.
            decodeImageCached(folder + "/" + name);
        }
    }
}

std::vector<std::string> gameImageFolders() { return {"assets/fonts", "assets/textures/hud", "assets/textures"}; }
