// Any bytes as "settings.ini": loadSettings never fails and leaves every value usable.
#include "FuzzScratch.h"

#include "app/Settings.h"
#include "app/SettingsText.h"

#include <cmath>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::silenceStdout();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = fuzz::scratchDirectory() + "settings.ini";
    fuzz::writeFile(path, data, size);

    // Starts from the defaults, so the checks below cover values the file leaves alone as well as
    // those it sets.
    Settings settings;
    loadSettings(settings, path);

    fuzz::require(settings.width >= 1 && settings.width <= 16384, "width in 1..16384");
    fuzz::require(settings.height >= 1 && settings.height <= 16384, "height in 1..16384");
    fuzz::require(settings.refreshRate >= 1 && settings.refreshRate <= 1000, "refresh rate in 1..1000");
    fuzz::require(settings.antialiasing >= 0 && settings.antialiasing <= 16, "antialiasing in 0..16");
    // The finite test is needed because infinity would pass the >= 0 comparison.
    fuzz::require(std::isfinite(settings.brightness) && settings.brightness >= 0.0f, "brightness finite, >= 0");
    fuzz::require(std::isfinite(settings.fov) && settings.fov > 0.0f && settings.fov < 180.0f, "fov in (0, 180)");
    fuzz::require(std::isfinite(settings.near) && settings.near > 0.0f && settings.near <= MaxNearPlane,
                  "near in (0, MaxNearPlane]");
    fuzz::require(std::isfinite(settings.far) && settings.far > settings.near, "far finite, beyond near");
    fuzz::require(farPlaneFor(settings) > settings.near, "the camera's far plane beyond near");
    // near was shown to be above zero earlier, so the division is sound. With near at 0.1, for
    // example, the far plane may reach 10000.
    fuzz::require(farPlaneFor(settings) / settings.near <= 1e5f, "planes the depth buffer can resolve");
    fuzz::require(isUsableTitle(settings.title), "the title printable, at most 100 characters");
    // A line inih would cut is never read: with no short line naming the title, it is the default.
    bool shortTitleLine = false;
    std::size_t start = 0;
    const std::string text(reinterpret_cast<const char*>(data), size);
    // The <= gives the text after the last newline its own pass, even when it is empty: there find
    // returns npos, end becomes size(), and start moves to size() + 1, which ends the loop.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(start, end - start);
        // A broad test on purpose: a line naming the title must contain a t in either case, so
        // other lines may set the flag, but a short title line cannot be missed. The length leaves
        // out the newline.
        if (line.size() <= MaxSettingsLineLength && line.find_first_of("tT") != std::string::npos) shortTitleLine = true;
        start = end + 1;
    }
    fuzz::require(shortTitleLine || settings.title == "Murkhollow", "a title only from a line read whole");
    return 0;
}
