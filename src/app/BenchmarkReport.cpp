/*
 * Turns the timings gathered in a BenchmarkReport into one line of JSON. benchmarkJson copies out
 * the frame times, has percentilesOf sort and summarise them, and appends each field as text; the
 * phase and render scale helpers go over the same frames and reduce them to medians the same way.
 * Optional parts are left out altogether when they hold no value, so a reader must test for them.
 */
#include "app/BenchmarkReport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

namespace {

std::string number(double value, int decimals)
{
    // JSON has no way to write NaN or infinity, so null takes their place and the line still
    // parses.
    if (!std::isfinite(value))
        return "null";
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

std::string percentilesJson(const Percentiles& p)
{
    return "{\"min\":" + number(p.min, 3) + ",\"median\":" + number(p.median, 3) + ",\"p95\":" + number(p.p95, 3) +
           ",\"p99\":" + number(p.p99, 3) + ",\"max\":" + number(p.max, 3) + "}";
}

// pick chooses which per-phase array is read, so CPU and wall times share this code. Each phase
// gets its own median, so the results may come from different frames and need not add up to the
// median frame.
template <class Pick>
std::string phaseMediansJson(const std::vector<FrameTiming>& frames, Pick pick)
{
    std::string out = "{";
    for (std::size_t i = 0; i < FramePhaseCount; ++i) {
        std::vector<double> values;
        values.reserve(frames.size());
        for (const FrameTiming& f : frames)
            values.push_back(pick(f)[i]);
        if (i > 0)
            out += ",";
        out += '"';
        out += framePhaseName(static_cast<FramePhase>(i));
        out += "\":";
        out += number(percentilesOf(std::move(values)).median, 3);
    }
    return out + "}";
}

} // namespace

const char* framePhaseName(FramePhase phase)
{
    switch (phase) {
    case FramePhase::Input: return "input";
    case FramePhase::Physics: return "physics";
    case FramePhase::Update: return "update";
    case FramePhase::Draw: return "draw";
    case FramePhase::Post: return "post";
    case FramePhase::Swap: return "swap";
    }
    // Reached only by a value outside the enumerators.
    return "?";
}

// The values must already be in ascending order. For 10, 20, 30, 40 and a fraction of 0.95 the
// position is 2.85, so the result lies 0.85 of the way from 30 to 40: 38.5.
double percentileOfSorted(const std::vector<double>& sorted, double fraction)
{
    // Must come before the size() - 1 below, which would wrap to a huge number for an empty list.
    if (sorted.empty())
        return 0.0;
    const double position = std::clamp(fraction, 0.0, 1.0) * static_cast<double>(sorted.size() - 1);
    const auto below = static_cast<std::size_t>(std::floor(position));
    // At fraction 1 below is already the last index, and the min keeps above from running past the
    // end.
    const std::size_t above = std::min(below + 1, sorted.size() - 1);
    const double t = position - static_cast<double>(below);
    return sorted[below] + (sorted[above] - sorted[below]) * t;
}

// Takes its own copy because it sorts; callers finished with their list move it in to save the
// copying.
Percentiles percentilesOf(std::vector<double> values)
{
    if (values.empty())
        return {};
    std::sort(values.begin(), values.end());
    return {values.front(), percentileOfSorted(values, 0.5), percentileOfSorted(values, 0.95),
            percentileOfSorted(values, 0.99), values.back()};
}

void BenchmarkReport::noteEventFrame(BenchmarkEvent event, double wallMs)
{
    // Created by the first event, with all slots at zero, so a run without events prints no
    // eventFrameMs and an event that did not occur shows as 0.000.
    if (!eventFrameMs)
        eventFrameMs.emplace();
    double& slowest = (*eventFrameMs)[static_cast<std::size_t>(event)];
    slowest = std::max(slowest, wallMs);
}

namespace {

// {"median":m,"histogram":{"0.5000":n,...},"perFrame":[...]}, the histogram smallest first.
std::string renderScaleJson(const std::vector<FrameTiming>& frames)
{
    std::map<float, long> counts;
    std::vector<double> scales;
    std::string perFrame;
    for (const FrameTiming& f : frames) {
        ++counts[f.renderScale];
        scales.push_back(f.renderScale);
        perFrame += (perFrame.empty() ? "" : ",") + number(f.renderScale, 4);
    }
    std::string histogram;
    for (const auto& [scale, count] : counts)
        histogram += (histogram.empty() ? "\"" : ",\"") + number(scale, 4) + "\":" + std::to_string(count);
    return "{\"median\":" + number(percentilesOf(std::move(scales)).median, 4) + ",\"histogram\":{" + histogram
        + "},\"perFrame\":[" + perFrame + "]}";
}

} // namespace

std::string benchmarkJson(const BenchmarkReport& report)
{
    std::vector<double> frameMs;
    frameMs.reserve(report.frames.size());
    for (const FrameTiming& f : report.frames)
        frameMs.push_back(f.wallMs);

    std::string out = "{\"benchmark\":\"";
    out += report.mode;
    out += "\"";
    out += ",\"frames\":" + std::to_string(report.frames.size());
    out += ",\"width\":" + std::to_string(report.width);
    out += ",\"height\":" + std::to_string(report.height);
    out += ",\"startupSeconds\":" + number(report.startupSeconds, 4);
    out += ",\"windowSeconds\":" + number(report.windowSeconds, 4);
    out += ",\"firstFrameSeconds\":" + number(report.firstFrameSeconds, 4);
    if (report.levelBuildSeconds)
        out += ",\"levelBuildSeconds\":" + number(*report.levelBuildSeconds, 4);
    if (report.ghosts)
        out += ",\"ghosts\":" + std::to_string(*report.ghosts);
    out += ",\"warmupFrames\":" + std::to_string(report.warmupFrames);
    out += ",\"frameMs\":" + percentilesJson(percentilesOf(std::move(frameMs)));
    if (report.eventFrameMs) {
        const auto& e = *report.eventFrameMs;
        // The indices follow the order of BenchmarkEvent, so reordering that enum without changing
        // this line would swap the labels.
        out += ",\"eventFrameMs\":{\"burst\":" + number(e[0], 3) + ",\"reset\":" + number(e[1], 3) +
               ",\"spawn\":" + number(e[2], 3) + "}";
    }
    if (report.reportScale)
        out += ",\"renderScale\":" + renderScaleJson(report.frames);
    out += ",\"phaseCpuMs\":" + phaseMediansJson(report.frames, [](const FrameTiming& f) { return f.cpuMs; });
    out += ",\"phaseWallMs\":" + phaseMediansJson(report.frames, [](const FrameTiming& f) { return f.wallPhaseMs; });
    return out + "}";
}
