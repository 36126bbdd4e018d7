// The host speaks for its bots exactly as a device speaks for its player, under the bot's id; its own record of
// each bot then comes back through the same message handling as everybody else's.

#include "game/race/bots/RaceBots.h"
#include "game/race/match/MultiplayerMatchService.h"
#include "game/race/network/IMultiplayerNetwork.h"
#include "game/rules/MultiplayerSettings.h"

namespace Vostrelin {

// Both the per-round loops and the take-over below walk this list. Bots marked as left drop out of
// it, and the rest keep the order of PlayersInMapOrder.
std::vector<MultiplayerMatchService::Player*> MultiplayerMatchService::RacingBots() {
    std::vector<Player*> bots;
    for (Player* player : PlayersInMapOrder())
        if (player->IsBot && !player->Left) bots.push_back(player);
    return bots;
}

// A bot that already has a body counts as success, so SpawnBots and TakeOverBots may both ask for
// the same bot without spawning it twice.
bool MultiplayerMatchService::SpawnBot(const Player& bot) {
    RaceBots* bots = Bots();
    if (!bots) return false;
    return bots->Has(bot.Id) || bots->Spawn(bot.Id, bot.BotIndex, bot.BotSeed, _start->City);
}

void MultiplayerMatchService::SpawnBots() {
    for (Player* bot : RacingBots()) {
        // A bot reports itself loaded once its body exists; without one it sends nothing and
        // leaves a warning.
        if (SpawnBot(*bot))
            _network.SendAs(bot->Id, MultiplayerMessages::Loaded(RoundId()), true);
        else
            Log::Warning("{} No body for bot {}", LogTag, bot->Nickname);
    }
}

// Attempts counts flights already ended, so the launch gets the number of the coming one: after
// two crashes a bot is launched with 3. Bots already in the air are left alone.
void MultiplayerMatchService::LaunchBots() {
    RaceBots* bots = Bots();
    if (!bots) return;
    for (Player* bot : RacingBots())
        if (bots->Has(bot->Id) && !bots->IsFlying(bot->Id)) bots->Launch(bot->Id, bot->Attempts + 1);
}

// StreamPosesAsync calls this once per pass, so each bot keeps its own due time here, and the
// interval depends on whether that bot is flying.
void MultiplayerMatchService::StreamBotPoses(double now) {
    RaceBots* bots = Bots();
    if (!bots) return;
    bots->RefreshVisibility();
    for (Player* bot : RacingBots()) {
        GhostPose pose;
        Vector3 bodyPosition{0};
        Quaternion bodyRotation{};
        if (!bots->TryGetPose(bot->Id, pose, bodyPosition, bodyRotation)) continue;
        // No entry means the bot is due at once. HandleBotLaunched erases the entry for that
        // reason, so a launch does not wait out the longer or shorter interval set before it.
        const auto next = _botPoseNextAt.find(bot->Id);
        if (next != _botPoseNextAt.end() && now < next->second) continue;
        _botPoseNextAt[bot->Id] =
            now + (pose.Flying ? MultiplayerSettings::PoseIntervalFlying : MultiplayerSettings::PoseIntervalIdle);
        pose.Time = _clock.SecondsSinceGo(Now());
        _network.SendAs(bot->Id, MultiplayerMessages::BotPose(pose, bodyPosition, bodyRotation), false);
    }
}

// Stamps the launch in server time; HandleBotFinished later subtracts this stamp to get the flight
// time.
void MultiplayerMatchService::HandleBotLaunched(const std::string& id) {
    if (!IsHost()) return;
    Player* bot = FindPlayer(id);
    if (!bot) return;
    bot->FlightStartServerMs = Now();
    _botPoseNextAt.erase(id);
}

void MultiplayerMatchService::HandleBotCrashed(const std::string& id, float metres) {
    Player* bot = FindPlayer(id);
    if (!IsHost() || _phase != MatchPhase::Playing || !bot || bot->Left) return;
    ++bot->Attempts;
    // The better of the old and new progress is sent, so a short flight cannot lower the record:
    // with a best of 0.40, a flight worth 0.35 still sends 0.40.
    const float best = std::max(bot->Best, ProgressOf(metres));
    _network.SendAs(id, MultiplayerMessages::Progress(RoundId(), bot->Attempts, best), true);
    RelaunchBotAsync(id, RespawnDelaySeconds, RoundToken()).Forget();
}

void MultiplayerMatchService::HandleBotFinished(const std::string& id) {
    Player* bot = FindPlayer(id);
    if (!IsHost() || _phase != MatchPhase::Playing || !bot || bot->Left) return;
    if (bot->FlightStartServerMs < 1) {
        Log::Warning("{} Bot {} finished with no known launch time: not timed", LogTag, bot->Nickname);
    } else {
        // A flight started at 10000 and finished at 52000 gives 42000 ms; if the bot already holds
        // 40000, that is sent instead. The floor of 1 keeps a time from being zero or negative.
        int64_t time = std::max<int64_t>(1, Now() - bot->FlightStartServerMs);
        if (bot->Finished) time = std::min(time, bot->BestFlightMs);
        _network.SendAs(id, MultiplayerMessages::Finished(RoundId(), time), true);
    }
    RelaunchBotAsync(id, FinishRespawnSeconds, RoundToken()).Forget();
}

// The id is taken by value because the coroutine outlives its caller's string. The player is
// looked up and all conditions are checked again after the delay, as the round, the host or the
// bot may have changed meanwhile.
Task<> MultiplayerMatchService::RelaunchBotAsync(std::string id, float delaySeconds, CancellationToken ct) {
    try {
        co_await DelayRealtime(delaySeconds, ct);
    } catch (const Cancelled&) {
        co_return;
    }
    Player* bot = FindPlayer(id);
    RaceBots* bots = Bots();
    if (!IsHost() || _phase != MatchPhase::Playing || !bot || bot->Left || !bots || !bots->Has(id) ||
        bots->IsFlying(id))
        co_return;
    bots->Launch(id, bot->Attempts + 1);
}

void MultiplayerMatchService::FinishBots() {
    RaceBots* bots = Bots();
    for (Player* bot : RacingBots()) {
        float best = bot->Best;
        // A body flying here gives the exact distance when frozen, which must happen before Stop.
        // Otherwise the last pose received serves, if it showed the bot in the air.
        if (bots && bots->Has(bot->Id) && bots->IsFlying(bot->Id))
            best = std::max(best, ProgressOf(bots->Freeze(bot->Id)));
        else if (bot->HasPose && bot->LastPose.Flying)
            best = std::max(best, ProgressAt(bot->LastPose.Position.z));
        if (bots) bots->Stop(bot->Id);
        _network.SendAs(bot->Id, MultiplayerMessages::Final(RoundId(), bot->Finished, bot->BestFlightMs, best), true);
    }
}

void MultiplayerMatchService::TakeOverBots() {
    RaceBots* bots = Bots();
    if (!bots) return;
    for (Player* bot : RacingBots()) {
        if (!SpawnBot(*bot)) continue;
        if (_phase != MatchPhase::Playing || bots->IsFlying(bot->Id)) continue;
        if (bot->HasPose && bot->LastPose.Flying && bot->HasBody) {
            // The launch stamp is kept across Resume and put back, so a launch handled by
            // HandleBotLaunched in between cannot restart the clock of a flight already under way.
            const int64_t flightStart = bot->FlightStartServerMs;
            if (bots->Resume(bot->Id, bot->BodyPosition, bot->BodyRotation, bot->LastPose.Velocity,
                             bot->Attempts + 1)) {
                bot->FlightStartServerMs = flightStart;
                Log::Info("{} Flying bot {} now, on from the air", LogTag, bot->Nickname);
                continue;
            }
        }
        // Reached by bots that were not in the air and by those whose Resume was turned down; both
        // start afresh from a launch.
        bots->Launch(bot->Id, bot->Attempts + 1);
        Log::Info("{} Flying bot {} now", LogTag, bot->Nickname);
    }
}

} // namespace Vostrelin
