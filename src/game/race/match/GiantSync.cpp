/*
 * One loop runs per round: each frame it either samples the giants and sends their poses, on the
 * host, or places the puppets from buffered poses, on any other device. The giants' own events
 * send steps, their ends and throws as reliable messages, and `Receive` takes both kinds in on the
 * other side. `_giants` and `_poses` run in parallel and share the index used on the wire. Nothing
 * is sent or replayed until `Begin` has filled them, and `End` empties them again.
 */
#include "game/race/match/GiantSync.h"

#include "game/hazards/giant/Giant.h"

namespace Vostrelin {

namespace {

constexpr std::string_view LogTag = "[GiantSync]";
/// The first poses of a playback lie this far after its base, so that later ones count up from there.
constexpr int64_t BaseLeadMs = 1000;

} // namespace

GiantSync::GiantSync(ServerClock serverNowMs, Sender send)
    : _serverNowMs(std::move(serverNowMs)), _send(std::move(send)) {}

void GiantSync::Begin(const std::vector<Ref<Giant>>& giants, int roundId, bool isHost) {
    // Stops the previous round's loop and subscriptions first, or two loops would run side by
    // side.
    End();
    // A null entry moves the later ones down: of {A, null, B}, B gets index 1, so the same giants
    // must be missing on every device.
    for (const Ref<Giant>& giant : giants)
        if (giant) _giants.push_back(giant);
    _poses.resize(_giants.size());
    _roundId = roundId;
    if (_giants.empty()) return;
    // Not through `SetHost`, which skips an unchanged role and would leave the new giants without
    // puppet mode or subscriptions.
    ApplyRole(isHost);
    _cts.emplace();
    RunAsync(_cts->Token()).Forget();
}

void GiantSync::End() {
    if (_cts) _cts->Cancel();
    _cts.reset();
    // Has to precede the clearing below, since it walks `_giants`.
    Unsubscribe();
    _giants.clear();
    _poses.clear();
    _hasBase = false;
    _baseServerMs = 0;
}

void GiantSync::SetHost(bool isHost) {
    // An unchanged role must do nothing, because `ApplyRole` throws the buffered poses away.
    if (isHost != _isHost) ApplyRole(isHost);
}

void GiantSync::ApplyRole(bool isHost) {
    _isHost = isHost;
    // Comes first so that a giant is never subscribed twice.
    Unsubscribe();
    for (const Ref<Giant>& giant : _giants) {
        if (!giant) continue;
        giant->SetPuppet(!isHost);
        if (!isHost) continue;
        giant->StepPlayed.Subscribe(this, &GiantSync::HandleStepPlayed);
        giant->StepEnded.Subscribe(this, &GiantSync::HandleStepEnded);
        giant->ProjectileLaunched.Subscribe(this, &GiantSync::HandleProjectileLaunched);
    }
    for (PoseBuffer& buffer : _poses)
        buffer.Clear();
    // The next batch sets a new base; the cleared poses were timed against the old one.
    _hasBase = false;
}

void GiantSync::Unsubscribe() {
    for (const Ref<Giant>& giant : _giants) {
        if (!giant) continue;
        giant->StepPlayed.Unsubscribe(this);
        giant->StepEnded.Unsubscribe(this);
        giant->ProjectileLaunched.Unsubscribe(this);
    }
}

Task<> GiantSync::RunAsync(CancellationToken ct) {
    double nextSendAt = -Infinity;
    while (true) {
        // The role is read anew each frame, so a host change needs no restart of the loop.
        if (!_isHost) {
            ApplyPoses();
        } else if (const double now = Time::RealtimeSinceStartup(); now >= nextSendAt) {
            // Counted from now, so a long frame causes no burst: due at 5.10 but reached at 5.13,
            // the next send is due at 5.23.
            nextSendAt = now + PoseIntervalSeconds;
            SendPoses();
        }
        co_await NextFrame(ct);
    }
}

void GiantSync::SendPoses() {
    _outgoing.clear();
    for (int index = 0; const Ref<Giant>& giant : _giants) {
        if (giant) {
            const Node& node = giant->GetNode();
            _outgoing.push_back({index, node.Position(), node.EulerAngles().y, giant->IsWalking()});
        }
        // Counts empty references too, so the remaining giants keep their wire index.
        ++index;
    }
    // Sent unreliably, as the next batch makes up for a lost one.
    if (!_outgoing.empty()) _send(MultiplayerMessages::GiantPoses(_roundId, _serverNowMs(), _outgoing), false);
}

void GiantSync::Receive(const MultiplayerMessage& message) {
    if (_isHost || _giants.empty() || message.RoundId != _roundId) return;
    using enum MultiplayerMessageType;
    if (message.Type == GiantPoses) return AddPoses(message.GiantServerMs, message.GiantPoses);
    if (message.Type != GiantStep && message.Type != GiantThrow && message.Type != GiantStepEnded) return;

    Giant* giant = GiantAt(message.GiantIndex);
    if (!giant) {
        Log::Warning("{} No giant #{} in this city ({} here): a different level build?", LogTag, message.GiantIndex,
                     _giants.size());
        return;
    }
    if (message.Type == GiantStep) {
        giant->PlayReplicatedStep(message.GiantStepIndex);
    } else if (message.Type == GiantStepEnded) {
        giant->EndReplicatedStep(message.GiantStepIndex);
    } else {
        // The projectile starts as far along as it already is on the host: thrown at 10000 and
        // handled at 10120 gives 0.12 s. A clock slightly behind the host's would give a negative
        // time, hence the floor of 0.
        const double elapsed = std::max<double>(static_cast<double>(_serverNowMs() - message.GiantServerMs) / 1000, 0);
        giant->LaunchReplicatedProjectile(message.GiantStepIndex, message.ThrowFrom, message.ThrowTarget,
                                          static_cast<float>(elapsed));
    }
}

void GiantSync::AddPoses(int64_t serverMs, const std::vector<GiantPose>& poses) {
    // Only the first batch sets the base: sent at 50000, it gives base 49000 and time 1.0, and a
    // batch at 50100 gets 1.1. Subtracting as integers first keeps the milliseconds that a float
    // of the full clock value could lose.
    if (!std::exchange(_hasBase, true)) _baseServerMs = serverMs - BaseLeadMs;
    const auto time = static_cast<float>(static_cast<double>(serverMs - _baseServerMs) / 1000);
    for (const GiantPose& pose : poses)
        if (pose.Index >= 0 && pose.Index < std::ssize(_poses))
            _poses[static_cast<size_t>(pose.Index)].Add(
                {time, pose.Position, Euler(0, pose.Yaw, 0), VectorZero, pose.Walking});
}

void GiantSync::ApplyPoses() {
    if (!_hasBase) return;
    // With base 49000 and the clock at 50300 this is 1.3 - 0.25 = 1.05, between the poses at 1.0
    // and 1.1.
    const double time = static_cast<double>(_serverNowMs() - _baseServerMs) / 1000 - InterpolationDelaySeconds;
    for (size_t index = 0; index < _giants.size(); ++index) {
        Vector3 position;
        Quaternion rotation;
        bool walking = false;
        if (_giants[index] && _poses[index].TryEvaluate(static_cast<float>(time), position, rotation, walking))
            _giants[index]->ApplyPuppetPose(position, rotation, walking);
    }
}

// The pair is the giant's index, then the step's index within it; when empty, the handlers send
// nothing.
std::optional<std::pair<int, int>> GiantSync::TryLocate(const GiantAiStep& step) const {
    for (int index = 0; const Ref<Giant>& giant : _giants) {
        if (giant)
            if (const int stepIndex = giant->IndexOfStep(step); stepIndex >= 0) return std::pair{index, stepIndex};
        ++index;
    }
    return std::nullopt;
}

// The index comes from a message, so it is checked against the local list; null also covers a
// giant that is gone.
Giant* GiantSync::GiantAt(int index) const {
    return index >= 0 && index < std::ssize(_giants) ? _giants[static_cast<size_t>(index)].Get() : nullptr;
}

void GiantSync::HandleStepPlayed(GiantAiStep& step) {
    if (const auto found = TryLocate(step))
        _send(MultiplayerMessages::GiantStep(_roundId, found->first, found->second), true);
}

void GiantSync::HandleStepEnded(GiantAiStep& step) {
    if (const auto found = TryLocate(step))
        _send(MultiplayerMessages::GiantStepEnded(_roundId, found->first, found->second), true);
}

// Carries the server time of the throw, from which the receiver works out the elapsed flight.
void GiantSync::HandleProjectileLaunched(GiantAiStep& step, Vector3 from, Vector3 target) {
    if (const auto found = TryLocate(step))
        _send(MultiplayerMessages::GiantThrow(_roundId, found->first, found->second, _serverNowMs(), from, target),
              true);
}

} // namespace Vostrelin
