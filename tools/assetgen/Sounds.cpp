#include "Sounds.h"

#include "Angles.h"
#include "Generators.h"
#include "Mp3Encoder.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <tuple>
#include <unistd.h>

namespace assetgen {
namespace {

constexpr double kLoopSeconds = 64.0;

// On the loop every steady frequency is a whole number of cycles per loop, so drones meet
// themselves at the seam.
float loopHz(float hz) { return static_cast<float>(std::round(hz * kLoopSeconds) / kLoopSeconds); }

enum class Pass { Low, Band, High };

void addNoise(Track& track, double start, double seconds, unsigned seed, float gain,
              const std::function<float(float)>& cutoff, float q, const std::function<float(float)>& envelope,
              Pass pass = Pass::Band)
{
    Rng rng(seed);
    StateVariableFilter filter;
    const auto first = static_cast<long long>(std::llround(start * kSampleRate));
    const auto count = static_cast<long long>(std::llround(seconds * kSampleRate));
    for (long long i = 0; i < count; ++i) {
        const float t = static_cast<float>(i) / kSampleRate;
        const auto out = filter.process(rng.range(-1.0f, 1.0f), cutoff(t), q);
        const float filtered = pass == Pass::Low ? out.low : (pass == Pass::Band ? out.band : out.high);
        track.addPanned(first + i, filtered * envelope(t) * gain, 0.0f);
    }
}

void addReverb(Track& track, float feedback, float damping, float wet)
{
    Reverb reverb(feedback, damping, 23);
    const auto mix = [&](int channel, float in) { return in + wet * reverb.process(channel, in); };
    if (track.circular) {
        processCircular(track, mix);
    } else {
        processLinear(track, mix);
    }
}

void finish(Track& track) { matchLoudness(track, kLoudnessDb, kPeakCeiling); }

} // namespace

Track makeBackgroundMusic()
{
    Track track(2, kLoopSeconds, true);
    Rng rng(501);

    // Drones on D and A, breathing with periods that divide the loop.
    struct Drone {
        int note;
        float gain;
        float pan;
        float detune;
    };
    for (const Drone& d : {Drone{38, 0.30f, -0.3f, 0.0f}, Drone{38, 0.30f, 0.3f, 3.0f / 64}, Drone{45, 0.16f, 0.1f, 1.0f / 64}}) {
        const float hz = loopHz(midiHz(d.note)) + d.detune;
        Tone tone{sawPartials(8, 1.3f), [hz](float) { return hz; },
                  [](float t) { return 0.8f + 0.2f * std::sin(kTau * t / 16.0f); },
                  [](float t) { return 0.45f + 0.3f * std::sin(kTau * t / 32.0f); }, d.gain, d.pan};
        addTone(track, 0.0, kLoopSeconds, tone);
    }

    // Pads: i - VI - iv - V, sixteen seconds each, crossfading over four.
    const std::array<std::array<int, 3>, 4> chords = {{{50, 53, 57}, {46, 50, 53}, {43, 46, 50}, {45, 49, 52}}};
    for (std::size_t c = 0; c < chords.size(); ++c) {
        const double start = 16.0 * static_cast<double>(c) - 2.0;
        for (int note : chords[c]) {
            for (float detune : {-0.12f, 0.12f}) {
                const float hz = midiHz(note) + detune;
                Tone tone{sawPartials(10, 1.0f), [hz](float t) { return hz * (1.0f + 0.002f * std::sin(kTau * 0.2f * t)); },
                          envelopeASR(4.0f, 16.0f, 4.0f), [](float t) { return 0.9f + 0.25f * std::sin(kTau * t / 20.0f); },
                          0.05f, detune < 0 ? -0.5f : 0.5f};
                addTone(track, start, 20.0, tone);
            }
        }
        // A distant low thud marks each change.
        Tone thud{{{1.0f, 1.0f, 0.0f}}, glide(70.0f, 42.0f, 0.6f), envelopeAD(0.01f, 0.5f), {}, 0.18f, 0.0f};
        addTone(track, start + 2.0, 3.0, thud);
    }

    // Sparse bell melody on chord tones, two octaves up; never more than one note at a time.
    for (std::size_t c = 0; c < chords.size(); ++c) {
        for (int beat = 0; beat < 4; ++beat) {
            if (rng.uniform() < 0.4f) continue;
            const int note = chords[c][static_cast<std::size_t>(rng.below(3))] + 24 - (rng.uniform() < 0.3f ? 12 : 0);
            const double at = 16.0 * static_cast<double>(c) + 4.0 * beat + rng.range(0.0f, 1.5f);
            const float hz = midiHz(note);
            Tone bell{bellPartials(), [hz](float t) { return hz * (1.0f + 0.003f * std::sin(kTau * 4.5f * t)); },
                      envelopeAD(0.02f, 1.4f), {}, 0.08f, rng.range(-0.6f, 0.6f)};
            addTone(track, at, 5.0, bell);
        }
    }

    // Wind: band-passed noise sweeping slowly, run round the loop so it has no seam either.
    Track wind(2, kLoopSeconds, true);
    for (int ch = 0; ch < 2; ++ch) {
        Rng noise(600 + static_cast<unsigned>(ch));
        for (float& v : wind.channels[static_cast<std::size_t>(ch)]) v = noise.range(-1.0f, 1.0f);
    }
    std::array<StateVariableFilter, 2> windFilters;
    std::array<std::size_t, 2> position{0, 0};
    const std::size_t frames = wind.frames();
    processCircular(wind, [&](int ch, float in) {
        const std::size_t i = position[static_cast<std::size_t>(ch)]++ % frames;
        const float t = static_cast<float>(i) / kSampleRate;
        const float cutoff = 500.0f + 300.0f * std::sin(kTau * t / 32.0f + static_cast<float>(ch));
        const float swell = 0.6f + 0.4f * std::sin(kTau * t / 64.0f * 3.0f + static_cast<float>(ch) * 2.0f);
        return windFilters[static_cast<std::size_t>(ch)].process(in, cutoff, 2.5f).band * 0.05f * swell;
    });

    addReverb(track, 0.86f, 0.35f, 0.55f);
    for (std::size_t ch = 0; ch < 2; ++ch) {
        for (std::size_t i = 0; i < frames; ++i) track.channels[ch][i] += wind.channels[ch][i];
    }
    finish(track);
    return track;
}

Track makeWinMusic()
{
    Track track(2, 5.5);
    const auto brass = [&](double at, int note, double length, float gain, float pan) {
        const float hz = midiHz(note);
        Tone tone{sawPartials(16, 1.0f),
                  [hz](float t) { return hz * (1.0f + (t > 0.25f ? 0.004f * std::sin(kTau * 5.5f * t) : 0.0f)); },
                  envelopeASR(0.03f, static_cast<float>(length) - 0.15f, 0.4f),
                  [](float t) { return 0.25f + 0.5f * (1.0f - std::exp(-t * 3.0f)); }, gain, pan};
        addTone(track, at, length + 0.3, tone);
    };
    // Rising call, answered, then the held D major chord.
    brass(0.00, 62, 0.2, 0.20f, -0.2f);
    brass(0.20, 66, 0.2, 0.20f, -0.1f);
    brass(0.40, 69, 0.2, 0.20f, 0.0f);
    brass(0.60, 74, 0.55, 0.22f, 0.1f);
    brass(1.25, 69, 0.2, 0.20f, 0.0f);
    brass(1.45, 74, 0.2, 0.22f, 0.1f);
    for (const auto& [note, pan] : std::array<std::pair<int, float>, 5>{{{50, -0.4f}, {62, -0.2f}, {66, 0.2f}, {69, 0.4f}, {78, 0.0f}}}) {
        brass(1.65, note, 2.9, note == 78 ? 0.2f : 0.13f, pan);
    }
    // Timpani under the accents, and a cymbal swell on the chord.
    for (double at : {0.6, 1.65, 1.9}) {
        Tone drum{{{1.0f, 1.0f, 0.0f}, {1.5f, 0.4f, 6.0f}, {1.98f, 0.25f, 8.0f}}, glide(98.0f, 73.0f, 0.15f),
                  envelopeAD(0.005f, 0.45f), {}, 0.35f, 0.0f};
        addTone(track, at, 1.5, drum);
    }
    addNoise(track, 1.65, 3.8, 701, 0.1f, [](float) { return 5000.0f; }, 0.7f, envelopeAD(0.05f, 0.9f), Pass::High);
    addReverb(track, 0.8f, 0.3f, 0.35f);
    finish(track);
    return track;
}

Track makeStoneRolling()
{
    Track track(1, 1.6);
    const auto envelope = envelopeASR(0.08f, 1.0f, 0.5f);
    // Low rumble that wobbles with the stone's turning.
    Rng wobble(801);
    const float turn = wobble.range(5.0f, 7.0f);
    addNoise(track, 0.0, 1.6, 802, 1.2f, [](float) { return 160.0f; }, 0.8f,
             [&](float t) { return envelope(t) * (0.65f + 0.35f * std::sin(kTau * turn * t)); }, Pass::Low);
    // Grit: short crunches of a mid band, scattered at random.
    Rng grit(803);
    for (int i = 0; i < 40; ++i) {
        const double at = grit.range(0.02f, 1.45f);
        const float gain = grit.range(0.2f, 0.6f) * envelope(static_cast<float>(at));
        const float centre = grit.range(500.0f, 1400.0f);
        addNoise(track, at, 0.05, 810 + static_cast<unsigned>(i), gain, [centre](float) { return centre; }, 3.0f,
                 envelopeAD(0.002f, 0.012f));
    }
    finish(track);
    return track;
}

Track makeGhostHit(int severity)
{
    const double length = severity == 1 ? 0.8 : (severity == 2 ? 1.1 : 2.4);
    Track track(1, length);
    // Every hit has the ghost's moan falling away and a rush of air; worse hits add weight.
    addNoise(track, 0.0, length, 900 + static_cast<unsigned>(severity), 0.6f,
             [length](float t) { return 2600.0f * std::pow(400.0f / 2600.0f, std::min(t / static_cast<float>(length), 1.0f)); },
             1.5f, envelopeAD(0.04f, 0.25f * static_cast<float>(length)));
    const float top = severity == 3 ? 1200.0f : 880.0f;
    Tone moan{sawPartials(severity == 3 ? 12 : 3, severity == 3 ? 0.8f : 2.0f),
              glide(top, severity == 3 ? 150.0f : 440.0f, static_cast<float>(length) * 0.8f, 6.0f, 0.012f * static_cast<float>(severity)),
              envelopeAD(0.02f, 0.3f * static_cast<float>(length)), {}, 0.35f, 0.0f};
    addTone(track, 0.0, length, moan);
    moan.frequency = glide(top * 1.01f, 444.0f, static_cast<float>(length) * 0.8f, 5.0f, 0.01f);
    moan.gain = 0.25f;
    addTone(track, 0.0, length, moan);
    if (severity >= 2) {
        Tone thump{{{1.0f, 1.0f, 0.0f}, {2.0f, 0.3f, 8.0f}}, glide(90.0f, 45.0f, 0.3f), envelopeAD(0.005f, 0.25f), {}, 0.6f, 0.0f};
        addTone(track, 0.0, 1.0, thump);
        // A tritone above the moan: the hit sounds wrong.
        Tone clash{sawPartials(3, 1.5f), glide(1047.0f, 523.0f, static_cast<float>(length) * 0.8f, 7.0f, 0.01f),
                   envelopeAD(0.02f, 0.25f * static_cast<float>(length)), {}, 0.22f, 0.0f};
        addTone(track, 0.05, length, clash);
    }
    if (severity == 3) {
        // The fatal blow: a deep boom and a beating low cluster under the scream.
        Tone boom{{{1.0f, 1.0f, 0.0f}, {1.5f, 0.3f, 4.0f}}, glide(70.0f, 28.0f, 1.5f), envelopeAD(0.01f, 0.6f), {}, 0.9f, 0.0f};
        addTone(track, 0.0, length, boom);
        for (float hz : {55.0f, 58.3f}) {
            Tone drone{sawPartials(5, 1.5f), [hz](float) { return hz; }, envelopeASR(0.1f, 1.2f, 1.0f), {}, 0.18f, 0.0f};
            addTone(track, 0.0, length, drone);
        }
        processLinear(track, [](int, float v) { return std::tanh(v * 2.0f) * 0.5f; });
    }
    addReverb(track, severity == 3 ? 0.84f : 0.75f, 0.3f, 0.3f);
    finish(track);
    return track;
}

Track makeCollectItem()
{
    Track track(1, 1.1);
    // E major arpeggio on bells: E6, G#6, B6.
    const std::array<int, 3> notes = {88, 92, 95};
    for (std::size_t i = 0; i < notes.size(); ++i) {
        const float hz = midiHz(notes[i]);
        Tone bell{bellPartials(), [hz](float) { return hz; }, envelopeAD(0.003f, 0.35f), {}, 0.3f, 0.0f};
        addTone(track, 0.07 * static_cast<double>(i), 1.0, bell);
    }
    Tone shimmer{{{1.0f, 1.0f, 0.0f}}, [](float t) { return 5200.0f + 300.0f * std::sin(kTau * 9.0f * t); },
                 envelopeAD(0.05f, 0.2f), {}, 0.05f, 0.0f};
    addTone(track, 0.1, 0.8, shimmer);
    addReverb(track, 0.7f, 0.4f, 0.25f);
    finish(track);
    return track;
}

Track makeGhostVoice()
{
    // A loop like the music's: every steady frequency and every swell is a whole number of
    // cycles per loop, and the breath is filtered round the loop, so it joins without a seam.
    constexpr double loop = 3.6;
    const auto perLoop = [](float cycles) { return static_cast<float>(cycles / loop); };
    Track track(1, loop, true);
    // Two breaths per loop: the moan swells and sinks with them.
    const auto breath = [&](float t) { return 0.35f + 0.65f * std::pow(std::sin(kTau * perLoop(1.0f) * t), 2.0f); };
    // A hollow "oo" on A2 that sags and rises once per loop with a slow waver, and a fifth
    // above it, fainter, beating against it.
    for (const auto& [hz, gain, darkness] : std::array<std::tuple<float, float, float>, 2>{{{110.0f, 0.5f, 1.4f}, {165.0f, 0.16f, 1.8f}}}) {
        Tone moan{sawPartials(6, 1.6f),
                  [hz, perLoop](float t) {
                      return hz * (1.0f + 0.05f * std::sin(kTau * perLoop(1.0f) * t) + 0.008f * std::sin(kTau * perLoop(18.0f) * t));
                  },
                  breath, [darkness](float) { return darkness; }, gain, 0.0f};
        addTone(track, 0.0, loop, moan);
    }
    // The breath itself: noise through a band that opens with each swell.
    Track air(1, loop, true);
    Rng noise(1001);
    for (float& v : air.channels[0]) v = noise.range(-1.0f, 1.0f);
    StateVariableFilter filter;
    std::size_t position = 0;
    const std::size_t frames = air.frames();
    processCircular(air, [&](int, float in) {
        const float t = static_cast<float>(position++ % frames) / kSampleRate;
        const float swell = breath(t);
        return filter.process(in, 500.0f + 700.0f * swell, 1.8f).band * 0.22f * swell;
    });
    for (std::size_t i = 0; i < frames; ++i) track.channels[0][i] += air.channels[0][i];
    addReverb(track, 0.78f, 0.4f, 0.4f);
    finish(track);
    return track;
}

void generateSounds(const Options& options)
{
    char pattern[] = "/tmp/murk-assetgen-XXXXXX";
    const char* made = mkdtemp(pattern);
    if (made == nullptr) throw std::runtime_error("cannot create a scratch folder");
    const std::filesystem::path scratch = made;
    const std::filesystem::path dir = options.assets / "audio";
    try {
        // Music in joint stereo at 128 kbps; effects mono at 96 kbps.
        encodeMp3(makeBackgroundMusic(), dir / "Background.mp3", 128, scratch);
        encodeMp3(makeWinMusic(), dir / "WinMusic.mp3", 128, scratch);
        encodeMp3(makeStoneRolling(), dir / "StoneRolling.mp3", 96, scratch);
        for (int severity = 1; severity <= 3; ++severity) {
            encodeMp3(makeGhostHit(severity), dir / ("GhostHit_" + std::to_string(severity) + ".mp3"), 96, scratch);
        }
        encodeMp3(makeCollectItem(), dir / "CollectItem.mp3", 96, scratch);
        encodeMp3(makeGhostVoice(), dir / "GhostVoice.mp3", 96, scratch);
    } catch (...) {
        std::filesystem::remove_all(scratch);
        throw;
    }
    std::filesystem::remove_all(scratch);
}

} // namespace assetgen
