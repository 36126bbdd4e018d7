/*
 * Records the pig's flights to JSON files and flies them again as ghosts. The recorder opens a
 * record at launch, adds a pose every few fixed steps, and writes the file when the pig lands or
 * crosses the finish. The ghost component reads the folder at each launch, keeps the records of
 * the loaded level and moves a body along each by the time since launch. The two meet only in the
 * folder and the level name, so a saved flight first appears at a later launch.
 */
#include "game/devtools/flight/FlightRecorder.h"

#include "engine/json/Fields.h"
#include "engine/platform/Files.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/effects/LineRenderer.h"
#include "engine/render/effects/TrailRenderer.h"
#include "engine/scene/Template.h"
#include "game/flight/PigController.h"
#include "game/levels/LevelController.h"
#include "game/levels/LevelHolder.h"

#include <filesystem>

namespace Vostrelin {
namespace {

constexpr char GhostTemplate[] = "actors/dev/flight_ghost";

// The fallback name serves both saving and replaying, so flights recorded without a level still
// find each other.
std::string LoadedLevelName(const LevelController& levels) {
    const Ref<LevelHolder> level = levels.CurrentLevel();
    return level ? FlightRecorder::LevelName(level->GetNode()) : "level";
}

} // namespace

REGISTER_COMPONENT(FlightRecorder);
REGISTER_COMPONENT(FlightGhosts);

std::filesystem::path FlightRecorder::Folder() {
    return Files::DataPath("BotFlights");
}

// Removes every "(Clone)", seven characters each, so that "City(Clone)(Clone)" and "City" share
// their recordings.
std::string FlightRecorder::LevelName(const Node& levelObject) {
    std::string name = levelObject.Name();
    for (std::size_t at; (at = name.find("(Clone)")) != std::string::npos;)
        name.erase(at, 7);
    return name;
}

// Takes the first free number from the given one on, so a gap is filled: with 1 and 3 present the
// result is 2.
std::filesystem::path FlightRecorder::PathFor(std::string_view level, int number) {
    for (;; ++number) {
        std::filesystem::path path = Folder() / fmt::format("{}_{}.json", level, number);
        if (!std::filesystem::exists(path)) return path;
    }
}

// Rotations are stored as four numbers per sample, so 10 samples need at least 40. An empty record
// with a positive interval passes, which is why the ghosts check the count too.
bool FlightRecorder::IsPlayable(const FlightRecord& record) {
    return record.interval > 0 && std::ssize(record.rotationsE4) >= 4 * record.Count();
}

void FlightRecorder::Construct() {
    _pig = GetNode().Get<PigController>();
    if (!_pig) return;
    _pig->OnLaunch.Subscribe(this, &FlightRecorder::Begin);
    _pig->OnGround.Subscribe(this, &FlightRecorder::End);
    _pig->OnFinishLineCrossed.Subscribe(this, &FlightRecorder::End);
}

// A flight still in progress is dropped here without being saved.
void FlightRecorder::OnDestroy() {
    if (!_pig) return;
    _pig->OnLaunch.Unsubscribe(this);
    _pig->OnGround.Unsubscribe(this);
    _pig->OnFinishLineCrossed.Unsubscribe(this);
}

// Replaces any unfinished record. With a fixed step of 0.02 s, four steps per sample make an
// interval of 0.08 s. The step counter restarts, so samples fall on steps 0, 4, 8 and so on.
void FlightRecorder::Begin() {
    _record = FlightRecord{.level = LoadedLevelName(*_levels), .interval = StepsPerSample * Time::FixedDeltaTime()};
    _step = 0;
}

void FlightRecorder::FixedUpdate() {
    if (!_record) return;
    if (_step % StepsPerSample == 0) Sample();
    ++_step;
}

// Needs an open record; both callers check for one first.
void FlightRecorder::Sample() {
    _record->Add(GetNode().Position(), GetNode().Rotation());
}

// Landing and finishing both lead here; whichever comes first saves the flight, and the other
// finds no record. The closing sample keeps the final pose even when it falls between two regular
// ones.
void FlightRecorder::End() {
    if (!_record) return;
    Sample();
    // Recording ends before the file is written, so a failed write leaves no open record behind.
    const FlightRecord record = *std::exchange(_record, std::nullopt);
    try {
        const std::filesystem::path path = PathFor(record.level, 1);
        Files::Write(path, ToJsonText(record, JsonForm::FieldBased));
        Log::Info("[FlightRecorder] {} points -> {}", record.Count(), path.string());
    } catch (const std::exception& error) {
        Log::Warning("[FlightRecorder] The flight was not saved: {}", error.what());
    }
}

void FlightGhosts::Construct() {
    _pig = GetNode().Get<PigController>();
    if (!_pig) return;
    _pig->OnLaunch.Subscribe(this, &FlightGhosts::Spawn);
    _pig->OnPlacedOnSlingshot.Subscribe(this, &FlightGhosts::Clear);
}

void FlightGhosts::OnDestroy() {
    if (_pig) {
        _pig->OnLaunch.Unsubscribe(this);
        _pig->OnPlacedOnSlingshot.Unsubscribe(this);
    }
    Clear();
}

// Files are read anew at each launch, which picks up flights saved since the last one.
void FlightGhosts::Spawn() {
    Clear();
    _startTime = Time::Now();
    const std::filesystem::path folder = FlightRecorder::Folder();
    if (!std::filesystem::is_directory(folder)) return;
    const std::string level = LoadedLevelName(*_levels);
    // The ghosts dress as the pig does: its body's material, and its trails' where it has one.
    const Node& pig = _pig ? _pig->GetNode() : GetNode();
    const auto* bodySource = pig.GetInChildren<SkinnedMeshRenderer>();
    const auto* trailSource = pig.GetInChildren<TrailRenderer>(Search::IncludeInactive);
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        // A cheap filter before reading. It can let other levels through: "City_1_1.json" also
        // starts with "City_", though it belongs to "City_1". The level stored in the record
        // settles it below.
        if (!name.starts_with(level + "_") || entry.path().extension() != ".json") continue;
        FlightRecord record;
        // A file that cannot be parsed is logged and passed over, so one bad recording does not
        // keep the others from flying.
        try {
            record = FromJsonText<FlightRecord>(Files::Read(entry.path()).value_or(""), JsonForm::FieldBased, name);
        } catch (const std::exception& error) {
            Log::Warning("[FlightRecorder] {} skipped: {}", name, error.what());
            continue;
        }
        if (record.level != level || record.Count() == 0 || !FlightRecorder::IsPlayable(record)) continue;
        const Ref<Node> body = Instantiate(Template(GhostTemplate));
        // The template must have a descendant named "Trail" with a line renderer.
        Ref<LineRenderer> trail = body->FindDescendant("Trail")->Require<LineRenderer>();
        if (bodySource) body->Require<MeshRenderer>().material = bodySource->material;
        if (trailSource)
            trail->material = trailSource->material;
        else if (bodySource)
            trail->material = bodySource->material;
        // A tail holds at most every sample and the ghost's own place, so the frames that follow allocate nothing.
        const auto longestTail = static_cast<std::size_t>(record.Count()) + 1;
        // A record of 120 samples reserves 121 points. The scratch list is shared by all ghosts,
        // so it grows to the longest record.
        trail->points.reserve(longestTail);
        _points.reserve(std::max(_points.capacity(), longestTail));
        _ghosts.push_back({body, std::move(record), trail});
    }
    // Puts the ghosts at their starting poses at once, without waiting for the next update.
    Move(0);
}

void FlightGhosts::Update() {
    if (!_ghosts.empty()) Move(Time::Now() - _startTime);
}

// Takes seconds since launch. The scratch list is refilled for each ghost and then copied into
// that ghost's own trail.
void FlightGhosts::Move(float time) {
    for (Ghost& ghost : _ghosts) {
        if (!ghost.body) continue;
        const FlightRecord::Sample pose = ghost.record.Evaluate(time);
        ghost.body->SetPositionAndRotation(pose.position, pose.rotation);
        ghost.record.Tail(time, TrailLength, _points);
        ghost.trail->points.assign(_points.begin(), _points.end());
    }
}

// Keeps the scratch list's capacity for the next launch.
void FlightGhosts::Clear() {
    for (Ghost& ghost : _ghosts)
        if (ghost.body) ghost.body->Destroy();
    _ghosts.clear();
}

} // namespace Vostrelin
