// The game's one sound engine: music and effects, played as plain 2D sounds on OpenAL Soft,
// decoded from MP3 with libmpg123. Mixing runs on OpenAL's own thread and long files are
// streamed by a small feeder thread of ours, so the main thread never waits on audio.
// All public calls come from the main thread.
#pragma once

#include "audio/Hrtf.h"
#include "audio/PlacedSound.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace audio {

namespace detail {
struct Voice;
class EngineCore;
} // namespace detail

// A tracked sound, playing or finished. Only SoundEngine::play2D with track = true makes one.
// Dropping the handle (resetting the shared_ptr) does not stop the sound; the engine keeps a
// playing sound alive until it ends. A handle that outlives its engine reads as finished.
class Sound {
public:
    explicit Sound(std::shared_ptr<detail::Voice> voice);
    ~Sound();
    Sound(const Sound&) = delete;
    Sound& operator=(const Sound&) = delete;

    // Silences it now; safe to call repeatedly, and after the engine is gone.
    void stop();
    // True once played to its end, or stopped.
    bool isFinished() const;

private:
    std::shared_ptr<detail::Voice> voice_;
};

using SoundHandle = std::shared_ptr<Sound>;

// Values the game never changes; tests shrink them to reach the edges quickly.
struct SoundEngineOptions {
    // Files estimated longer than this are streamed instead of decoded whole before playing:
    // the music, and anything long enough that decoding it would hitch a frame.
    double streamLongerThanSeconds = 4.0;
    // Sources shared by the effects; when all are busy a new effect is skipped.
    std::size_t effectSources = 32;
    // Headphone mixing: OpenAL Soft's choice, or asked for on or off.
    Hrtf hrtf = Hrtf::Auto;
    // Tests: an in-memory device at this rate, mixed by render(). 0: the default output device.
    int loopbackRate = 0;
};


// Which loudness a sound plays at.
enum class Channel { Effects, Music };

// The player's loudness for each channel, 0 (silent) to 1 (as recorded).
struct Volumes {
    float music = 1.0f;
    float effects = 1.0f;
};

class SoundEngine {
public:
    // Opens the default device. With no device (or one that fails to open) prints one line
    // saying sound is off and returns an engine in silent mode; never null, never throws.
    static std::unique_ptr<SoundEngine> create(const SoundEngineOptions& options = {});

    // Stops and releases every source, buffer, the feeder thread, the context and the device.
    ~SoundEngine();
    SoundEngine(const SoundEngine&) = delete;
    SoundEngine& operator=(const SoundEngine&) = delete;

    bool isSilent() const;

    // Plays a file once or looping. With track = true returns a handle; with track = false
    // returns nullptr. A missing or undecodable file is not heard, gives nullptr and prints
    // one line naming the file (once per file). Silent mode: does nothing, returns nullptr.
    // Also nullptr when every source is busy with a sound that has not finished.
    // It plays at its channel's volume as it was when it started.
    SoundHandle play2D(const std::string& fileName, bool loop, bool track, Channel channel = Channel::Effects);

    void setVolumes(const Volumes& volumes) { volumes_ = volumes; }

    // Loops a mono file at a place in the world, on the effects channel, from the start
    // placement names; dropping the handle stops it. Null in silent mode, for a file that
    // cannot be heard (reported as play2D does) or is too long to be held whole, and when
    // OpenAL has no source left.
    std::unique_ptr<PlacedSound> playPlaced(const std::string& fileName, const Placement& placement);
    // Where placed sounds are heard from. The plain sounds stay at the listener, whatever it is.
    void setListener(const Listener& listener);

    // What the device does, for the start-up line; "" in silent mode.
    std::string describeDevice() const;
    // Sources the device gives, mono and stereo together; 0 in silent mode.
    int deviceSources() const;
    // A loopback engine's next frames, interleaved stereo; empty for any other.
    std::vector<float> render(std::size_t frames);

    // Holds every sound where it is, music and effects alike, until resumed; a sound started
    // meanwhile waits too. Handles of held sounds do not read as finished.
    void setPaused(bool paused);

    // Optional: reads and decodes a file now (at start-up, say) so that its first play costs
    // no more than any other. Reports an unplayable file as play2D would, once.
    void preload(const std::string& fileName);

    // Per-frame housekeeping from the main thread: hands finished sources back. Cheap.
    void update();

private:
    explicit SoundEngine(std::unique_ptr<detail::EngineCore> core);
    std::unique_ptr<detail::EngineCore> core_; // null in silent mode
    Volumes volumes_;
    Hrtf hrtf_ = Hrtf::Auto;
    bool loopback_ = false;
};

} // namespace audio
