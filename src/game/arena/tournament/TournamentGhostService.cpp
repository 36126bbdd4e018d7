/*
 * Records the pose of the pig's skin frame by frame during a tournament attempt and replays the
 * best earlier flight on a translucent clone. Attempt start builds the ghost, then runs recording
 * and replay side by side under one cancellation token; attempt end cancels both and only then
 * compares and swaps the two sample buffers. `_recording` is the flight under way, `_previous` the
 * best one, kept in full in memory and thinned in the save. A second class turns the points gap to
 * the next rival into a stripe across the course.
 */
#include "game/arena/tournament/TournamentGhostService.h"

#include "engine/animation/Animator.h"
#include "engine/async/Waits.h"
#include "engine/core/MessageBus.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Renderer.h"
#include "engine/render/effects/RibbonRenderer.h"
#include "game/arena/leagues/ArenaLeagueService.h"
#include "game/arena/tournament/TournamentService.h"
#include "game/common/GameEvents.h"
#include "game/flight/PigController.h"
#include "game/levels/LevelActors.h"
#include "game/levels/LevelController.h"
#include "game/levels/LevelHolder.h"
#include "game/levels/markers/LineRecord.h"
#include "game/swag/skins/SkinReferences.h"

#include <cmath>

namespace Vostrelin {

namespace {

constexpr char GhostName[] = "TournamentGhost";

// The order here is the saved format: time at 0, position at 1 to 3, rotation at 4 to 7 with w
// last. `LoadStoredFlight` and `SampleStride` have to match it.
void AppendSample(std::vector<float>& floats, const GhostSample& sample) {
    floats.insert(floats.end(), {sample.Time, sample.Position.x, sample.Position.y, sample.Position.z,
                                 sample.Rotation.x, sample.Rotation.y, sample.Rotation.z, sample.Rotation.w});
}

/// What is left of a copy of the pig: its looks, in the ghost's material, and its animator; nothing that flies,
/// collides or thinks.
void MakeGhostly(Node& copy, const Material& ghost) {
    // Trails and lines belong to the flying pig; the ghost leaves none behind.
    for (RibbonRenderer* ribbon : copy.GetAllInChildren<RibbonRenderer>(Search::IncludeInactive))
        ribbon->DestroyImmediate();
    for (Renderer* renderer : copy.GetAllInChildren<Renderer>(Search::IncludeInactive)) {
        renderer->castShadows = false;
        renderer->material = ghost;
    }
    // Bodies are left out of the disabling below, so they are made kinematic to keep forces and
    // gravity from moving the ghost.
    for (RigidBody* body : copy.GetAllInChildren<RigidBody>(Search::IncludeInactive))
        body->SetKinematic(true);
    for (Collider* collider : copy.GetAllInChildren<Collider>(Search::IncludeInactive))
        collider->SetEnabled(false);
    // Walks the tree level by level, the vector growing as children are added; an index is used
    // because growth may invalidate iterators.
    std::vector<Node*> nodes{&copy};
    for (size_t i = 0; i < nodes.size(); ++i) {
        for (const auto& component : nodes[i]->Components())
            if (!dynamic_cast<Renderer*>(component.get()) && !dynamic_cast<Animator*>(component.get()) &&
                !dynamic_cast<RigidBody*>(component.get()))
                component->SetEnabled(false);
        for (const Ref<Node>& child : nodes[i]->Children())
            nodes.push_back(child.Get());
    }
}

} // namespace

void TournamentGhostData::Describe(Fields& f) {
    f("Samples", Samples);
    f("Distance", Distance);
}

TournamentGhostService::TournamentGhostService(TournamentService& tournament, Lazy<LevelController> levels,
                                               GameEvents& events, Engine::MessageBus& bus)
    : AbstractService(PrefsKeyName), _tournament(tournament), _levels(levels), _events(events), _bus(bus) {
    _recording.reserve(1024);
    _previous.reserve(1024);
    _bus.On<PlayAttemptStarted>().Subscribe(this, [this](const PlayAttemptStarted&) { OnAttemptStarted(); });
    _bus.On<PlayAttemptEnded>().Subscribe(this, [this](const PlayAttemptEnded&) { OnAttemptEnded(); });
    _events.OnReturnToLobbyRequested.Subscribe(this, &TournamentGhostService::ParkGhostAtStart);
}

Task<> TournamentGhostService::Initialize(CancellationToken) {
    LoadStoredFlight();
    return {};
}

void TournamentGhostService::Dispose() {
    _bus.On<PlayAttemptStarted>().Unsubscribe(this);
    _bus.On<PlayAttemptEnded>().Unsubscribe(this);
    _events.OnReturnToLobbyRequested.Unsubscribe(this);
    _cts.Cancel();
}

void TournamentGhostService::LoadStoredFlight() {
    const std::vector<float>& floats = Data().Samples;
    // One sample cannot be replayed, so fewer than 16 floats count as no flight, and the best
    // distance is left alone too.
    if (floats.size() < 2 * SampleStride) return;
    _previous.clear();
    for (size_t i = 0; i + SampleStride <= floats.size(); i += SampleStride)
        _previous.push_back({floats[i],
                             {floats[i + 1], floats[i + 2], floats[i + 3]},
                             Quaternion(floats[i + 7], floats[i + 4], floats[i + 5], floats[i + 6])});
    _bestDistance = Data().Distance;
}

std::vector<float> TournamentGhostService::Thin(const std::vector<GhostSample>& samples) {
    const auto n = static_cast<int>(samples.size());
    // Rounds up, so that the strided samples fit the limit: 1000 samples give stride 2 and 500
    // kept, 600 or fewer give stride 1.
    const int stride =
        std::max(1, static_cast<int>(std::ceil(static_cast<float>(n) / static_cast<float>(StoredSampleLimit))));
    std::vector<float> floats;
    for (int i = 0; i < n; i += stride)
        AppendSample(floats, samples[static_cast<size_t>(i)]);
    // The strided walk may miss the last sample, which marks where the flight ended: of 1000 it
    // stops at 998, so 999 is added, 501 in all.
    if (n > 0 && (n - 1) % stride != 0) AppendSample(floats, samples.back());
    return floats;
}

void TournamentGhostService::StoreFlight() {
    Data() = {.Samples = Thin(_previous), .Distance = _bestDistance};
    Save();
}

void TournamentGhostService::ResetSeason() {
    _previous.clear();
    _recording.clear();
    _bestDistance = 0;
    Data() = {};
    Save();
    if (_ghost) _ghost->SetActive(false);
}

void TournamentGhostService::Evaluate(const std::vector<GhostSample>& samples, float time, int& index,
                                      Vector3& position, Quaternion& rotation) {
    const auto count = static_cast<int>(samples.size());
    if (count == 0) return;
    if (count == 1) {
        position = samples[0].Position;
        rotation = samples[0].Rotation;
        return;
    }
    // Leaves a sample after `index` to blend towards. With samples at 0, 0.5 and 1 seconds, time
    // 0.75 moves `index` to 1 and blends halfway; time 2 stays at 1 with the factor held at 1, the
    // last pose.
    index = std::clamp(index, 0, count - 2);
    while (index < count - 2 && time >= samples[static_cast<size_t>(index + 1)].Time)
        ++index;
    const GhostSample& a = samples[static_cast<size_t>(index)];
    const GhostSample& b = samples[static_cast<size_t>(index + 1)];
    const float span = b.Time - a.Time;
    // Two samples with the same time would divide by zero; the earlier one is used.
    const float f = span > 0 ? std::clamp((time - a.Time) / span, 0.0f, 1.0f) : 0.0f;
    position = a.Position + (b.Position - a.Position) * f;
    rotation = Slerp(a.Rotation, b.Rotation, f);
}

void TournamentGhostService::OnAttemptStarted() {
    if (!_tournament.IsActive()) return;
    const Ref<PigController> pig = _levels->CurrentPig();
    if (!pig) {
        Log::Warning("{} No pig at attempt start, flight is not recorded", LogTag);
        return;
    }
    // The same node is cloned and recorded, so the samples fit the clone without any offset.
    const Ref<Node> source = pig->SkinRefs() ? Ref<Node>(pig->SkinRefs()->GetNode()) : Ref<Node>(pig->GetNode());
    EnsureGhost(source);
    _recording.clear();
    _recordingAttempt = true;
    _recordingStopped = false;
    _recordingPig = pig;
    // What follows landing or the finish line stays out of the recording, whichever comes first.
    pig->OnGround.Subscribe(this, &TournamentGhostService::StopRecording);
    pig->OnFinishLineCrossed.Subscribe(this, &TournamentGhostService::StopRecording);
    const CancellationToken token = _cts.Restart();
    RecordAsync(source, token).Forget();
    if (_previous.size() > 1) PlayAsync(token).Forget();
}

// Adds one sample a frame, so spacing follows the frame rate and each sample carries its own time.
// Cancellation is checked before the buffer is touched again, since `OnAttemptEnded` may have
// swapped it by then.
Task<> TournamentGhostService::RecordAsync(Ref<Node> source, CancellationToken ct) {
    float t = 0;
    while (source && !_recordingStopped) {
        _recording.push_back({t, source->Position(), source->Rotation()});
        co_await EndOfFrame(ct);
        if (ct.IsCancelled()) co_return;
        t += Time::DeltaTime();
    }
}

// Callers make sure there is a ghost and at least one sample; `front` would be invalid otherwise.
void TournamentGhostService::Pose(float time, int& index) {
    Vector3 position = _previous.front().Position;
    Quaternion rotation = _previous.front().Rotation;
    Evaluate(_previous, time, index, position, rotation);
    _ghost->SetPositionAndRotation(position, rotation);
}

Task<> TournamentGhostService::PlayAsync(CancellationToken ct) {
    if (!_ghost) {
        Log::Warning("{} replay skipped: no ghost visual", LogTag);
        co_return;
    }
    const float duration = _previous.back().Time;
    float t = 0;
    int index = 0;
    // Posed before it is shown, so it does not appear for a moment where it was last.
    Pose(t, index);
    _ghost->SetActive(true);
    while (t <= duration) {
        if (!_ghost) co_return;
        Pose(t, index);
        co_await EndOfFrame(ct);
        if (ct.IsCancelled()) co_return;
        t += Time::DeltaTime();
    }
    // The last step usually overshoots: with a duration of 2 seconds, t may go from 1.99 to 2.01
    // and leave the loop, so the final pose is set here.
    if (_ghost) Pose(duration, index);
}

void TournamentGhostService::OnAttemptEnded() {
    if (!std::exchange(_recordingAttempt, false)) return;
    // Both coroutines are cancelled before the buffers they use are swapped below.
    _cts.Cancel();
    if (_recordingPig) {
        _recordingPig->OnGround.Unsubscribe(this);
        _recordingPig->OnFinishLineCrossed.Unsubscribe(this);
    }
    _recordingPig = {};
    const size_t n = _recording.size();
    if (n < 2) {
        Log::Warning("{} Flight recorded {} samples, the ghost stays from the older flight", LogTag, n);
        return;
    }
    if (_recording.back().Position.z <= _bestDistance) return;
    _bestDistance = _recording.back().Position.z;
    std::swap(_recording, _previous);
    StoreFlight();
}

const Material& TournamentGhostService::GetGhostMaterial() {
    if (!_ghostMaterial) {
        Material& ghost = _ghostMaterial.emplace();
        ghost.color = GhostColor;
        ghost.blend = BlendMode::Transparent; // over what lies behind by its alpha, after every opaque surface
        ghost.depthWrite = false;
        // Our meshes carry their colours per vertex: grey, they let the ghost's own colour alone decide its hue.
        ghost.desaturation = 1;
    }
    return *_ghostMaterial;
}

void TournamentGhostService::ParkGhostAtStart() {
    if (!_tournament.IsActive() || !_ghost || _previous.size() <= 1) return;
    int index = 0;
    Pose(0, index);
    _ghost->SetActive(true);
}

void TournamentGhostService::EnsureGhost(Ref<Node> skin) {
    if (!skin) {
        if (!_ghost) Log::Warning("{} Pig has no skin, the ghost has no visual to clone", LogTag);
        return;
    }
    if (_ghost && _ghostSkinSource == skin) return;
    if (_ghost) _ghost->Destroy();

    const Ref<LevelHolder> level = _levels->CurrentLevel();
    // Built under an inactive holder, so that none of the copy's hooks run before it is made harmless.
    const Ref<Node> holder = Node::Create(GhostName, level ? Ref<Node>(level->GetNode()) : Ref<Node>());
    holder->SetActive(false);
    const Ref<Node> copy = Clone(*skin, holder);
    // The copy leaves the scales of the skin's parents behind, so the world scale is put on it
    // directly. With no offset of its own, it goes where the holder is placed.
    copy->SetLocalScale(skin->WorldScale());
    copy->SetLocalPosition({});
    copy->SetLocalRotation({});
    MakeGhostly(*copy, GetGhostMaterial());
    _ghost = holder;
    _ghostSkinSource = skin;
}

TournamentRivalMarker::TournamentRivalMarker(TournamentService& tournament, Lazy<LevelController> levels,
                                             Container& resolver, Engine::MessageBus& bus)
    : _tournament(tournament), _levels(levels), _resolver(resolver), _bus(bus) {
    _bus.On<PlayAttemptStarted>().Subscribe(this, [this](const PlayAttemptStarted&) { OnAttemptStarted(); });
}

void TournamentRivalMarker::Dispose() {
    _bus.On<PlayAttemptStarted>().Unsubscribe(this);
}

double TournamentRivalMarker::GetGapToRival() {
    auto* leagues = _resolver.TryResolve<ArenaLeagueService>();
    if (!leagues) return 0;
    const std::vector<LeagueUser>& table = leagues->GetUpdatedLeaderboard();
    const int place = leagues->UserPlace();
    // Places count from 1: at place 3 the user is row 2 and the rival row 1, so 420 against 500
    // coins gives 80. First place has no row above.
    if (table.empty() || place <= 1 || place > static_cast<int>(table.size())) return 0;
    const LeagueUser& me = table[static_cast<size_t>(place - 1)];
    if (!me.IsUser) return 0;
    // Subtracted as doubles, because the unsigned coins would wrap around if the row above had
    // fewer.
    return static_cast<double>(table[static_cast<size_t>(place - 2)].Coins) - static_cast<double>(me.Coins);
}

void TournamentRivalMarker::Hide() {
    if (_marker) _marker->SetActive(false);
}

void TournamentRivalMarker::OnAttemptStarted() {
    if (!_tournament.IsActive()) return;
    const double gap = GetGapToRival();
    if (gap <= 0) return Hide();
    const Ref<LevelHolder> level = _levels->CurrentLevel();
    if (!level) return;
    // Points become distance through the level's multiplier: a gap of 80 at 2 puts the stripe at z
    // 40. Zero or less counts as 1, which also avoids dividing by zero.
    const float multiplier = level->Config().DistanceMultiplier() > 0 ? level->Config().DistanceMultiplier() : 1;
    const Ref<Node> marker = EnsureMarker();
    if (!marker) return;
    marker->SetActive(true);
    marker->Require<LineRecord>().Appear({LevelHolder::RibbonStartX, 0, static_cast<float>(gap) / multiplier});
}

Ref<Node> TournamentRivalMarker::EnsureMarker() {
    if (_marker) return _marker;
    const Ref<LineRecord> line = _levels->Actors().GetLineRecord();
    const Ref<LevelHolder> level = _levels->CurrentLevel();
    if (!line || !level) {
        Log::Warning("{} No record line actor to clone, the rival stripe is skipped", LogTag);
        return {};
    }
    _marker = Clone(line->GetNode(), level->GetNode());
    _marker->SetName("TournamentRivalLine");
    return _marker;
}

} // namespace Vostrelin
