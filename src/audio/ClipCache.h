// Every sound file the engine has been asked for, decoded at most once per engine: the same
// few effects play hundreds of times. Short files become one OpenAL buffer; long ones (the
// music) become a StreamedClip that the feeder decodes while it plays. A file that cannot be
// played is remembered too, so it is reported once and never read again.
#pragma once

#include "audio/AlBuffer.h"
#include "audio/StreamedClip.h"

#include <memory>
#include <string>
#include <unordered_map>

namespace audio::detail {

struct Clip {
    AlBuffer whole;
    std::shared_ptr<StreamedClip> streamed;

    bool playable() const { return static_cast<bool>(whole) || streamed != nullptr; }
};

class ClipCache {
public:
    explicit ClipCache(double streamLongerThanSeconds) : streamLongerThanSeconds_(streamLongerThanSeconds) {}

    // Loads the file on its first request, printing one line if it cannot be played.
    const Clip& get(const std::string& path);

private:
    // The clip, or an unplayable one and why.
    Clip load(const std::string& path, std::string& why) const;

    double streamLongerThanSeconds_;
    std::unordered_map<std::string, Clip> clips_;
};

} // namespace audio::detail
