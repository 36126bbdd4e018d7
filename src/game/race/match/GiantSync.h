#pragma once

#include "game/race/match/PoseBuffer.h"

namespace Vostrelin {

class Giant;
class GiantAiStep;

/// Keeps a race city's giants alike on every device: the room's host runs their script and streams where they stand
/// and what they start, throw and end; every other device turns them into puppets that replay that, a quarter of a
/// second behind the shared server clock. A giant is known on the wire by its place in the list given to `Begin`,
/// so every device must list the city's giants in the same order.
class GiantSync {
public:
    static constexpr double PoseIntervalSeconds = 0.1;
    static constexpr double InterpolationDelaySeconds = 0.25;

    using ServerClock = std::function<int64_t()>;
    using Sender = std::function<void(const Bytes& payload, bool reliable)>;

    GiantSync(ServerClock serverNowMs, Sender send);
    GiantSync(const GiantSync&) = delete;
    GiantSync& operator=(const GiantSync&) = delete;
    ~GiantSync() { End(); }

    /// Missing giants are left out; with none at all nothing runs.
    void Begin(const std::vector<Ref<Giant>>& giants, int roundId, bool isHost);
    /// Leaves the giants' puppet mode as it is.
    void End();
    /// A device that changes role starts its playback afresh.
    void SetHost(bool isHost);
    /// Takes one giant message; those of another round, or arriving at the host, are ignored.
    void Receive(const MultiplayerMessage& message);
    bool IsHost() const { return _isHost; }
    int GiantCount() const { return static_cast<int>(_giants.size()); }

private:
    Task<> RunAsync(CancellationToken ct);
    void ApplyRole(bool isHost);
    void Unsubscribe();
    void SendPoses();
    void ApplyPoses();
    void AddPoses(int64_t serverMs, const std::vector<GiantPose>& poses);
    /// The first giant, in list order, whose script holds the step.
    std::optional<std::pair<int, int>> TryLocate(const GiantAiStep& step) const;
    Giant* GiantAt(int index) const;

    void HandleStepPlayed(GiantAiStep& step);
    void HandleStepEnded(GiantAiStep& step);
    void HandleProjectileLaunched(GiantAiStep& step, Vector3 from, Vector3 target);

    ServerClock _serverNowMs;
    Sender _send;
    std::vector<GiantPose> _outgoing;
    std::vector<Ref<Giant>> _giants;
    std::vector<PoseBuffer> _poses;
    int _roundId = 0;
    bool _isHost = false;
    bool _hasBase = false;
    int64_t _baseServerMs = 0;
    std::optional<CancellationSource> _cts;
};

} // namespace Vostrelin
