#pragma once
// Sound synthesis for the game's music and effects: additive tones, noise, filters, a reverb,
// and loudness matching. Everything works on float samples at 44.1 kHz.
#include "Rng.h"

#include <cstddef>
#include <functional>
#include <vector>

namespace assetgen {

inline constexpr int kSampleRate = 44100;

using Samples = std::vector<float>;

// One or two channels of audio. A circular track wraps writes past its end back to its start,
// which is how the background music loops without a seam: every note and tail that runs over
// the end is heard at the start.
struct Track {
    std::vector<Samples> channels;
    bool circular = false;

    Track(int channelCount, double seconds, bool wraps = false);
    std::size_t frames() const { return channels[0].size(); }
    void add(long long frame, int channel, float value);
    // Pans a mono value: pan -1 is left, +1 right; on a mono track the value goes straight in.
    void addPanned(long long frame, float value, float pan);
};

struct Partial {
    float ratio;     // frequency multiple of the fundamental
    float amplitude;
    float decay = 0; // extra exponential decay per second, for bell-like partials
};

std::vector<Partial> sawPartials(int count, float rolloff = 1.0f);
std::vector<Partial> bellPartials();

struct Tone {
    std::vector<Partial> partials;
    std::function<float(float)> frequency;  // Hz at time t since the start
    std::function<float(float)> envelope;   // amplitude at t
    std::function<float(float)> darkness;   // damps partial k by exp(-(ratio - 1) * darkness(t)); may be empty
    float gain = 1.0f;
    float pan = 0.0f;
};

// Adds `tone` for `seconds` starting at `start` (seconds, may be negative on a circular track).
void addTone(Track& track, double start, double seconds, const Tone& tone);

// Attack/decay envelopes.
std::function<float(float)> envelopeAD(float attack, float decayTime);                       // exponential decay
std::function<float(float)> envelopeASR(float attack, float sustainUntil, float release);    // raised-cosine edges
// Exponential glide from `from` to `to` Hz over `seconds`, with optional vibrato.
std::function<float(float)> glide(float from, float to, float seconds, float vibratoHz = 0, float vibratoDepth = 0);
float midiHz(int note);

// Chamberlin state-variable filter.
class StateVariableFilter {
public:
    struct Out {
        float low, band, high;
    };
    Out process(float in, float cutoffHz, float q);

private:
    float low_ = 0;
    float band_ = 0;
};

// Schroeder reverb: four damped combs into two allpasses per channel.
class Reverb {
public:
    Reverb(float feedback, float damping, int spread);
    float process(int channel, float in);

private:
    struct Comb {
        Samples line;
        std::size_t pos = 0;
        float store = 0;
    };
    struct Allpass {
        Samples line;
        std::size_t pos = 0;
    };
    std::vector<std::vector<Comb>> combs_;
    std::vector<std::vector<Allpass>> allpasses_;
    float feedback_;
    float damping_;
};

// Runs `fn(channel, frame)` over a circular track twice and keeps the second pass, so filters
// and reverbs reach the loop's start with the state they have at its end.
void processCircular(Track& track, const std::function<float(int, float)>& fn);
void processLinear(Track& track, const std::function<float(int, float)>& fn);

// Loudness as heard in the game: the RMS of the loudest 400 ms (or the whole sound if shorter),
// in dBFS, over all channels.
float loudestWindowDb(const Track& track);

// Scales the track to `targetDb` loudness; peaks above `ceiling` (linear) are held down by a
// smooth look-ahead limiter (a circular track only gets the gain, to keep its seam exact, and
// the gain is lowered instead if its peak would pass the ceiling).
void matchLoudness(Track& track, float targetDb, float ceiling);

} // namespace assetgen
