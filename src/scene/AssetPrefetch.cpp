#include "scene/AssetPrefetch.h"

#include "scene/Image.h"

#include <algorithm>
#include <filesystem>
#include <utility>

namespace fs = std::filesystem;

namespace {

bool hasExtension(const fs::path& path, std::initializer_list<const char*> extensions) {
    const std::string extension = path.extension().string();
    return std::any_of(extensions.begin(), extensions.end(), [&](const char* e) { return extension == e; });
}

// In and below folder, sorted, so the work is the same on every run; nothing of a folder that
// cannot be read.
std::vector<fs::path> filesIn(const fs::path& folder, std::initializer_list<const char*> extensions) {
    std::vector<fs::path> files;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
        if (it->is_regular_file(ec) && hasExtension(it->path(), extensions)) files.push_back(it->path());
    std::sort(files.begin(), files.end());
    return files;
}

} // namespace

AssetPrefetch::AssetPrefetch(std::vector<std::string> folders)
    : worker_([folders = std::move(folders)] {
          try {
              for (const std::string& folder : folders)
                  for (const fs::path& image : filesIn(folder, {".png", ".jpg"})) decodeImageCached(image.string());
          } catch (...) {
              // Out of memory, say: the level's own load meets the same and reports it.
          }
      }) {}

AssetPrefetch::~AssetPrefetch() { wait(); }

void AssetPrefetch::wait() {
    if (worker_.joinable()) worker_.join();
}
