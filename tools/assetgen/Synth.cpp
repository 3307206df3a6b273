/*
 * Builds sounds as float samples and brings them to a common loudness. addTone evaluates a Tone's
 * frequency, envelope and darkness functions per frame, sums its partials and mixes the result
 * into a Track through addPanned and add, so sounds layer by addition. processCircular and
 * processLinear then rewrite a mix through a callback, such as one holding a filter or reverb
 * whose state lives on between calls. matchLoudness belongs at the end, because whatever is mixed
 * in later changes the level it has measured.
 */
#include "Synth.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace assetgen {
namespace {

constexpr double kTauExact = 6.283185307179586;

} // namespace

Track::Track(int channelCount, double seconds, bool wraps)
    : channels(static_cast<std::size_t>(channelCount), Samples(static_cast<std::size_t>(std::llround(seconds * kSampleRate)), 0.0f)),
      circular(wraps)
{
}

void Track::add(long long frame, int channel, float value)
{
    const auto n = static_cast<long long>(frames());
    if (circular) {
        // A C++ remainder keeps the sign of its left operand, hence the second round: with n =
        // 100, frame -1 becomes 99 and frame 205 becomes 5.
        frame = ((frame % n) + n) % n;
    } else if (frame < 0 || frame >= n) {
        return;
    }
    channels[static_cast<std::size_t>(channel)][static_cast<std::size_t>(frame)] += value;
}

void Track::addPanned(long long frame, float value, float pan)
{
    if (channels.size() == 1) {
        add(frame, 0, value);
        return;
    }
    // Constant-power pan.
    const float angle = (pan + 1.0f) * 0.25f * 3.14159265f;
    // The squares of the two gains add up to 1, so a sound keeps its power as it moves across; at
    // pan 0 both are about 0.707.
    add(frame, 0, value * std::cos(angle));
    add(frame, 1, value * std::sin(angle));
}

std::vector<Partial> sawPartials(int count, float rolloff)
{
    std::vector<Partial> partials;
    for (int k = 1; k <= count; ++k) {
        partials.push_back({static_cast<float>(k), std::pow(static_cast<float>(k), -rolloff), 0.0f});
    }
    return partials;
}

std::vector<Partial> bellPartials()
{
    return {{1.0f, 1.0f, 0.0f}, {2.0f, 0.55f, 1.5f}, {2.76f, 0.35f, 2.5f}, {4.07f, 0.2f, 4.0f}, {5.43f, 0.12f, 6.0f}, {6.8f, 0.06f, 9.0f}};
}

// The tone stops dead after `seconds` with no fade of its own, so the envelope has to be near zero
// by then or the cut clicks.
void addTone(Track& track, double start, double seconds, const Tone& tone)
{
    const auto first = static_cast<long long>(std::llround(start * kSampleRate));
    const auto count = static_cast<long long>(std::llround(seconds * kSampleRate));
    std::vector<double> phases(tone.partials.size(), 0.0);
    // Partials from 19845 Hz up stay silent, since those past half the sample rate would fold back
    // as false lower tones.
    const double nyquistGuard = kSampleRate * 0.45;
    for (long long i = 0; i < count; ++i) {
        const float t = static_cast<float>(static_cast<double>(i) / kSampleRate);
        const double f = tone.frequency(t);
        const float env = tone.envelope(t) * tone.gain;
        const float dark = tone.darkness ? tone.darkness(t) : 0.0f;
        double sum = 0.0;
        for (std::size_t k = 0; k < tone.partials.size(); ++k) {
            const Partial& p = tone.partials[k];
            const double pf = f * p.ratio;
            if (pf < nyquistGuard) {
                float a = p.amplitude;
                if (dark != 0.0f) a *= std::exp(-(p.ratio - 1.0f) * dark);
                if (p.decay != 0.0f) a *= std::exp(-p.decay * t);
                sum += a * std::sin(phases[k]);
            }
            // The phase is summed step by step because frequency times time would jump during a
            // glide. It advances for silenced partials too, so one that drops back under the limit
            // carries on smoothly.
            phases[k] += kTauExact * pf / kSampleRate;
            if (phases[k] > kTauExact) phases[k] -= kTauExact;
        }
        track.addPanned(first + i, static_cast<float>(sum) * env, tone.pan);
    }
}

// The quarter-sine rise meets the decay at exactly 1, so the join has no step. After decayTime the
// level is down to about 37%, not to silence.
std::function<float(float)> envelopeAD(float attack, float decayTime)
{
    return [=](float t) {
        if (t < attack) return std::sin(t / attack * 1.5707963f);
        return std::exp(-(t - attack) / decayTime);
    };
}

// sustainUntil is a time since the start, not a duration: with 0.1, 0.5 and 0.2 the level is full
// from 0.1 s to 0.5 s and zero from 0.7 s on.
std::function<float(float)> envelopeASR(float attack, float sustainUntil, float release)
{
    return [=](float t) {
        if (t < attack) return 0.5f - 0.5f * std::cos(t / attack * 3.14159265f);
        if (t < sustainUntil) return 1.0f;
        if (t < sustainUntil + release) return 0.5f + 0.5f * std::cos((t - sustainUntil) / release * 3.14159265f);
        return 0.0f;
    };
}

// Moves by ratio, not by difference: halfway from 440 to 220 Hz it is at about 311, not 330. Both
// ends must be above zero. After `seconds` the pitch stays at `to` while the vibrato goes on.
std::function<float(float)> glide(float from, float to, float seconds, float vibratoHz, float vibratoDepth)
{
    return [=](float t) {
        const float x = std::min(t / seconds, 1.0f);
        const float f = from * std::pow(to / from, x);
        return f * (1.0f + vibratoDepth * std::sin(static_cast<float>(kTauExact) * vibratoHz * t));
    };
}

float midiHz(int note) { return 440.0f * std::pow(2.0f, static_cast<float>(note - 69) / 12.0f); }

StateVariableFilter::Out StateVariableFilter::process(float in, float cutoffHz, float q)
{
    // The cutoff is capped at 7056 Hz, where f is about 0.96, because this form of filter turns
    // unstable as f grows.
    const float f = 2.0f * std::sin(3.14159265f * std::min(cutoffHz, kSampleRate * 0.16f) / kSampleRate);
    const float damp = 1.0f / q;
    low_ += f * band_;
    const float high = in - low_ - damp * band_;
    band_ += f * high;
    return {low_, band_, high};
}

Reverb::Reverb(float feedback, float damping, int spread) : feedback_(feedback), damping_(damping)
{
    static constexpr int kCombs[] = {1557, 1617, 1491, 1422};
    static constexpr int kAllpasses[] = {556, 225};
    for (int channel = 0; channel < 2; ++channel) {
        std::vector<Comb> combs;
        for (int length : kCombs) combs.push_back({Samples(static_cast<std::size_t>(length + channel * spread), 0.0f)});
        combs_.push_back(std::move(combs));
        std::vector<Allpass> allpasses;
        for (int length : kAllpasses) allpasses.push_back({Samples(static_cast<std::size_t>(length + channel * spread), 0.0f)});
        allpasses_.push_back(std::move(allpasses));
    }
}

// Returns the delayed sound alone, so the caller has to mix in the dry signal. Channel 0 stays
// silent until its shortest comb has come round, after 1422 frames or about 32 ms.
float Reverb::process(int channel, float in)
{
    float out = 0.0f;
    for (Comb& c : combs_[static_cast<std::size_t>(channel)]) {
        const float delayed = c.line[c.pos];
        c.store = delayed * (1.0f - damping_) + c.store * damping_;
        c.line[c.pos] = in + c.store * feedback_;
        c.pos = (c.pos + 1) % c.line.size();
        out += delayed;
    }
    for (Allpass& a : allpasses_[static_cast<std::size_t>(channel)]) {
        const float delayed = a.line[a.pos];
        a.line[a.pos] = out + delayed * 0.5f;
        a.pos = (a.pos + 1) % a.line.size();
        out = delayed - out;
    }
    return out * 0.25f;
}

// fn sees one whole channel before the next, so any state it holds must be kept per channel.
void processCircular(Track& track, const std::function<float(int, float)>& fn)
{
    const std::size_t n = track.frames();
    for (std::size_t c = 0; c < track.channels.size(); ++c) {
        Samples& s = track.channels[c];
        Samples out(n);
        for (std::size_t i = 0; i < 2 * n; ++i) {
            const float y = fn(static_cast<int>(c), s[i % n]);
            if (i >= n) out[i - n] = y;
        }
        s = std::move(out);
    }
}

void processLinear(Track& track, const std::function<float(int, float)>& fn)
{
    for (std::size_t c = 0; c < track.channels.size(); ++c) {
        for (float& v : track.channels[c]) v = fn(static_cast<int>(c), v);
    }
}

float loudestWindowDb(const Track& track)
{
    const std::size_t n = track.frames();
    const std::size_t window = std::min<std::size_t>(n, kSampleRate * 4 / 10);
    const std::size_t hop = kSampleRate / 100;
    double best = 0.0;
    for (std::size_t start = 0; start + window <= n; start += hop) {
        double sum = 0.0;
        for (const Samples& s : track.channels) {
            for (std::size_t i = start; i < start + window; ++i) sum += static_cast<double>(s[i]) * s[i];
        }
        best = std::max(best, sum / static_cast<double>(window * track.channels.size()));
    }
    // best is a mean square, hence the factor 10 instead of 20. The floor keeps the logarithm
    // finite: silence reads as -200 dB.
    return static_cast<float>(10.0 * std::log10(std::max(best, 1e-20)));
}

void matchLoudness(Track& track, float targetDb, float ceiling)
{
    const float gain = std::pow(10.0f, (targetDb - loudestWindowDb(track)) / 20.0f);
    float peak = 0.0f;
    for (Samples& s : track.channels) {
        for (float& v : s) {
            v *= gain;
            peak = std::max(peak, std::abs(v));
        }
    }
    if (peak <= ceiling) {
        return;
    }
    if (track.circular) {
        for (Samples& s : track.channels) for (float& v : s) v *= ceiling / peak;
        return;
    }
    // Gain needed per frame (over all channels), spread over a 3 ms look-ahead and a 60 ms release.
    const std::size_t n = track.frames();
    // Both channels share one gain, so limiting does not shift the stereo image. A peak of 1.2
    // under a ceiling of 0.84 needs 0.7.
    std::vector<float> need(n, 1.0f);
    for (const Samples& s : track.channels) {
        for (std::size_t i = 0; i < n; ++i) {
            if (std::abs(s[i]) > ceiling) need[i] = std::min(need[i], ceiling / std::abs(s[i]));
        }
    }
    // Minimum over +-L, then a moving average over +-L/2: smooth, and still at or below the need
    // at every peak, because each average only spans frames whose minimum saw that peak.
    const std::size_t lookahead = kSampleRate * 4 / 1000;
    std::vector<float> held(n, 1.0f);
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t lo = i >= lookahead ? i - lookahead : 0;
        const std::size_t hi = std::min(n - 1, i + lookahead);
        for (std::size_t k = lo; k <= hi; ++k) held[i] = std::min(held[i], need[k]);
    }
    const std::size_t halfSpan = lookahead / 2;
    std::vector<float> smooth(n, 1.0f);
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t lo = i >= halfSpan ? i - halfSpan : 0;
        const std::size_t hi = std::min(n - 1, i + halfSpan);
        double sum = 0.0;
        for (std::size_t k = lo; k <= hi; ++k) sum += held[k];
        smooth[i] = static_cast<float>(sum / static_cast<double>(hi - lo + 1));
    }
    const float release = 1.0f / (0.08f * kSampleRate);
    float g = 1.0f;
    for (std::size_t i = 0; i < n; ++i) {
        // The gain may fall at once, as smooth already eases down ahead of a peak, but it climbs
        // by at most 1/3528 per frame, 80 ms for the full range.
        g = std::min(smooth[i], g + release);
        for (Samples& s : track.channels) s[i] *= g;
    }
    for (Samples& s : track.channels) {
        for (float& v : s) v = std::clamp(v, -ceiling, ceiling); // never reached after the limiter; a guard
    }
}

} // namespace assetgen
