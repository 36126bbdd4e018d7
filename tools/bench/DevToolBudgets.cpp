/*
 * Flies one flight with the profiler on and a recorder on the pig, then turns what it left behind
 * into figures of allocations, samples and seconds. The profiler is ticked on by hand after the
 * flight, the recording is read back from disk, and a second launch gives the ghosts something to
 * replay. The steps depend on each other: the recorder must be on the pig before the first launch,
 * and its file must exist before it is read.
 */
#include "engine/core/Time.h"
#include "engine/platform/Files.h"
#include "engine/scene/Container.h"
#include "game/devtools/flight/FlightRecorder.h"
#include "game/devtools/probes/FlightFpsProfiler.h"
#include "game/flight/PigController.h"
#include "game/levels/LevelController.h"
#include "tools/bench/Allocations.h"
#include "tools/bench/Benchmark.h"
#include "tools/driver/Autopilot.h"

namespace Tools {

using namespace Engine;

namespace {

// Looks the pig up afresh at each call, so the ghosts go on whichever pig is current after the
// first flight's screens.
Node& PigNode(Driver& driver) {
    return driver.Get<Vostrelin::LevelController>().CurrentPig()->GetNode();
}

/// The profiler's tick, from a flight's samples to its reserve, on to the limit, and past it.
Json ProfilerFigures(Vostrelin::FlightFpsProfiler& profiler) {
    using Profiler = Vostrelin::FlightFpsProfiler;
    // Read before any extra tick, because the ticks below raise this same count.
    const int flown = profiler.SampleCount();
    // Counts the allocations made while ticking up to a target; a count already there gives 0
    // without a tick.
    const auto tickUntil = [&](int samples) {
        return Allocations::During([&] {
            while (profiler.SampleCount() < samples)
                profiler.Tick();
        });
    };
    const std::int64_t withinReserve = tickUntil(Profiler::ReservedSamples);
    const std::int64_t toLimit = tickUntil(Profiler::MaxSamples);
    // A fixed number of ticks, as the sample count can no longer mark the end once it stands at
    // the limit.
    constexpr int PastTheLimit = 10000;
    const std::int64_t pastLimit = Allocations::During([&] {
        for (int tick = 0; tick < PastTheLimit; ++tick)
            profiler.Tick();
    });
    return {{"flight_samples", flown},
            {"reserved_samples", Profiler::ReservedSamples},
            {"allocations_within_reserve", withinReserve},
            {"allocations_reserve_to_limit", toLimit},
            {"allocations_past_limit", pastLimit},
            {"samples_kept", profiler.SampleCount()},
            {"sample_limit", Profiler::MaxSamples}};
}

// Returns the first `.json` met, and directory order is unspecified, so the folder should hold a
// single recording.
Vostrelin::FlightRecord ReadRecording() {
    const std::filesystem::path folder = Vostrelin::FlightRecorder::Folder();
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().extension() == ".json")
            return FromJsonText<Vostrelin::FlightRecord>(*Files::Read(entry.path()), JsonForm::FieldBased);
    throw DriverError("The recorder wrote nothing.");
}

} // namespace

Json Benchmark::DevToolBudgets(const Options& options) {
    Driver driver(options.driver);
    driver.WaitForBoot();
    Autopilot pilot(driver);
    pilot.PassScreens();

    // One flight, measured launch to launch by the profiler and recorded.
    auto& profiler = driver.Get<Vostrelin::FlightFpsProfiler>();
    profiler.SetEnabled(true);
    driver.Get<Container>().Inject(PigNode(driver).Add<Vostrelin::FlightRecorder>());
    pilot.Launch();
    const float launched = Time::Now();
    pilot.Fly();
    const float flightSeconds = Time::Now() - launched;
    pilot.PassScreens();
    Json figures = {{"profiler", ProfilerFigures(profiler)}};
    profiler.SetEnabled(false);

    const Vostrelin::FlightRecord record = ReadRecording();
    // With an interval of 0.1 s and a fixed step of 0.02 s, 600 samples would give 5 steps per
    // sample and 60 recorded seconds, to set against the flight's own length.
    figures["recorder"] = {{"samples", record.Count()},
                           {"steps_per_sample", RoundToInt(record.interval / Time::FixedDeltaTime())},
                           {"recorded_seconds", RoundToInt(static_cast<float>(record.Count()) * record.interval)},
                           {"flight_seconds", RoundToInt(flightSeconds)}};

    // The ghost of that flight, moved along it as frames would, a frame of sixty a second at a time.
    PigNode(driver).Get<Vostrelin::FlightRecorder>()->Destroy();
    auto& ghosts = PigNode(driver).Add<Vostrelin::FlightGhosts>();
    driver.Get<Container>().Inject(ghosts);
    pilot.Launch();
    constexpr int Frames = 3600;
    // Counted apart, so that one-time setup in the first move does not blur the per-frame figure.
    const std::int64_t first = Allocations::During([&] { ghosts.Move(0); });
    // Times run from 1/60 s to 60 s; frame 90 is at 1.5 s.
    const std::int64_t later = Allocations::During([&] {
        for (int frame = 1; frame <= Frames; ++frame)
            ghosts.Move(static_cast<float>(frame) / 60);
    });
    // The division is in floating point, so 1800 allocations over the 3600 frames show as 0.5, not
    // 0.
    figures["replay"] = {{"ghosts", ghosts.Count()},
                         {"frames", Frames},
                         {"allocations_first_frame", first},
                         {"allocations_per_frame", static_cast<double>(later) / Frames}};
    return figures;
}

} // namespace Tools
