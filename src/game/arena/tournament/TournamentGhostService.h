#pragma once

#include "engine/core/Math.h"
#include "engine/render/Material.h"
#include "game/saving/AbstractService.h"

namespace Engine {
class MessageBus;
}

namespace Vostrelin {

class GameEvents;
class LevelController;
class PigController;
class TournamentService;

struct GhostSample {
    /// Seconds since the attempt started.
    float Time = 0;
    Vector3 Position;
    Quaternion Rotation;
};

/// The best tournament flight, thinned, as 8 floats a sample: time, position, rotation.
struct TournamentGhostData {
    std::vector<float> Samples;
    /// The best flight's last position along the course.
    float Distance = 0;
    void Describe(Fields& f);
};

/// Records every tournament flight and keeps the one that ended farthest along the course; the next flight races a
/// translucent copy of the pig along it, and the lobby parks that copy at the start.
class TournamentGhostService final : public AbstractService<TournamentGhostData>, public IDisposable {
public:
    static constexpr char LogTag[] = "[TournamentGhost]";
    static constexpr char PrefsKeyName[] = "TournamentGhost";
    static constexpr int StoredSampleLimit = 600;
    static constexpr int SampleStride = 8;
    static constexpr Color GhostColor{0.45f, 0.8f, 1.0f, 0.35f};

    TournamentGhostService(TournamentService& tournament, Lazy<LevelController> levels, GameEvents& events,
                           Engine::MessageBus& bus);

    Task<> Initialize(CancellationToken ct) override;
    void Dispose() override;

    void ResetSeason();
    /// The pose at a time; `index` only moves forward between calls.
    static void Evaluate(const std::vector<GhostSample>& samples, float time, int& index, Vector3& position,
                         Quaternion& rotation);
    /// Every stride-th sample, and always the last, so that at most about `StoredSampleLimit` are kept.
    static std::vector<float> Thin(const std::vector<GhostSample>& samples);

    const std::vector<GhostSample>& BestFlight() const { return _previous; }
    float BestDistance() const { return _bestDistance; }
    Ref<Node> Ghost() const { return _ghost; }

private:
    void LoadStoredFlight();
    void StoreFlight();
    void OnAttemptStarted();
    void OnAttemptEnded();
    void StopRecording() { _recordingStopped = true; }
    Task<> RecordAsync(Ref<Node> source, CancellationToken ct);
    Task<> PlayAsync(CancellationToken ct);
    void ParkGhostAtStart();
    void EnsureGhost(Ref<Node> skin);
    /// Made at the first call, and kept.
    const Material& GetGhostMaterial();
    void Pose(float time, int& index);

    TournamentService& _tournament;
    Lazy<LevelController> _levels;
    GameEvents& _events;
    Engine::MessageBus& _bus;
    std::vector<GhostSample> _recording;
    std::vector<GhostSample> _previous;
    CancellationSource _cts;
    Ref<Node> _ghost;
    Ref<Node> _ghostSkinSource;
    Ref<PigController> _recordingPig;
    std::optional<Material> _ghostMaterial;
    bool _recordingAttempt = false;
    bool _recordingStopped = false;
    float _bestDistance = 0;
};

/// At the start of each tournament flight, a stripe across the course where the flight would draw level with the
/// next player up in the arena table.
class TournamentRivalMarker final : public IService, public IDisposable {
public:
    static constexpr char LogTag[] = "[TournamentRival]";

    TournamentRivalMarker(TournamentService& tournament, Lazy<LevelController> levels, Container& resolver,
                          Engine::MessageBus& bus);

    /// Points to the row above; 0 at the top, tied, or without a table.
    double GetGapToRival();
    void Dispose() override;
    void Hide();

private:
    void OnAttemptStarted();
    Ref<Node> EnsureMarker();

    TournamentService& _tournament;
    Lazy<LevelController> _levels;
    Container& _resolver;
    Engine::MessageBus& _bus;
    Ref<Node> _marker;
};

} // namespace Vostrelin
