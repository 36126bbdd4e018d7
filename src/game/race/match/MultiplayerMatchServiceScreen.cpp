// What the round shows and gives the level: the race HUD, the play screen, the other racers' ghosts, and the
// racers the giants may aim at.

#include "game/economy/upgrades/PigFlightRuntimeConfig.h"
#include "game/flight/PigController.h"
#include "game/hazards/giant/Giant.h"
#include "game/hazards/giant/GiantRacers.h"
#include "game/levels/LevelController.h"
#include "game/levels/LevelHolder.h"
#include "game/race/MultiplayerService.h"
#include "game/race/bots/RaceBots.h"
#include "game/race/ghosts/MultiplayerGhost.h"
#include "game/race/match/MultiplayerMatchService.h"
#include "game/race/match/RaceStartLine.h"
#include "game/race/ui/MultiplayerHud.h"
#include "game/race/ui/RacePlayScreen.h"
#include "game/rules/MultiplayerSettings.h"
#include "game/swag/skins/SkinReferences.h"
#include "game/ui/UILayerProvider.h"
#include "game/ui/screens/ScreenRegistry.h"
#include "game/ui/widgets/MobileJoystick.h"

namespace Vostrelin {

// Built once and kept between rounds; ClearRoundVisuals only hides it.
void MultiplayerMatchService::EnsureHud() {
    if (_hud) return;
    _hud = MultiplayerHud::Create(_layers.GetLayer(UILayerType::Screen), Template(MultiplayerSettings::FontResource));
}

// The play screen is built anew for each round, after _players has been filled, because the racers
// are added to it here. On failure _racePlay stays null, and its users check for that.
void MultiplayerMatchService::ShowRacePlay() {
    HideRacePlay();
    const Ref<Node> screenLayer = _layers.GetLayer(UILayerType::Screen);
    const Template racePlay = _resolver.Resolve<ScreenRegistry>().RacePlay();
    if (!screenLayer || !Content::Exists(racePlay.Path())) {
        Log::Error("{} ScreenRegistry has no race play screen (MP_PlayScreen)", LogTag);
        return;
    }
    const Ref<Node> root = _resolver.Instantiate(racePlay, screenLayer->Parent());
    _racePlay = root ? root->Get<RacePlayScreen>() : nullptr;
    if (!_racePlay) {
        // A prefab without the expected component would otherwise stay on screen with nobody
        // holding it.
        if (root) root->Destroy();
        Log::Error("{} ScreenRegistry has no race play screen (MP_PlayScreen)", LogTag);
        return;
    }
    root->SetSiblingIndex(screenLayer->SiblingIndex() + 1);
    _racePlay->LeaveClicked.Subscribe(this, [this] { AskToLeaveAsync().Forget(); });
    // The task follows the screen's own lifetime and not the round's, so destroying the screen in
    // HideRacePlay ends it.
    _racePlay->ShowAsync(_racePlay->DestroyToken()).Forget();
    _racePlay->SetTime(static_cast<float>(_start ? _start->RaceMaxSeconds : 0));
    _racePlay->SetSpeedometerShown(false, 0);
    _racePlay->AddRacer(LocalId(), Icon(LocalId()), true);
    for (const Player* player : PlayersBySlot()) {
        _racePlay->AddRacer(player->Id, Icon(player->Id), false);
        // Someone who left during loading did so before this screen existed, so they are added and
        // dropped at once to show the same state as the others.
        if (player->Left) _racePlay->DropRacer(player->Id);
    }
}

void MultiplayerMatchService::HideRacePlay() {
    if (_racePlay) _racePlay->GetNode().Destroy();
    _racePlay = nullptr;
    // Steering is switched off even when there was no screen, so the joystick cannot stay active
    // after a round.
    _joystick.SetSteering(false);
    _joystick.SetTargetAlpha(0);
}

// Gives an empty sprite for a racer without a seat.
Sprite MultiplayerMatchService::Icon(std::string_view id) {
    RosterEntry seat;
    if (!TryGetRaceSeat(id, seat)) return {};
    return Looks().Icon(seat.IconIndex);
}

// Falls back from the skin to the whole pig, and to null while the level has no pig.
Ref<Node> MultiplayerMatchService::LocalSkin() const {
    const Ref<PigController> pig = _level.CurrentPig();
    if (!pig) return nullptr;
    if (pig->SkinRefs()) return &pig->SkinRefs()->GetNode();
    return &pig->GetNode();
}

void MultiplayerMatchService::UpdateRacePlay() {
    if (!_racePlay) return;
    const Ref<PigController> pig = _level.CurrentPig();
    _racePlay->SetProgress(LocalId(), pig ? ProgressAt(pig->GetNode().Position().z) : 0.0f);
    if (pig) {
        // Speed reads 0 unless the local pig is in flight, whatever velocity it still carries on
        // the slingshot.
        const float speed = _localFlying ? Length(pig->VelocityVector()) : 0.0f;
        _racePlay->SetSpeed(speed, pig->Config() ? pig->Config()->maxFlightSpeed : 0.0f);
        _racePlay->SetBoost(pig->BoostEnergy01());
    }
    _joystick.SetSteering(_localFlying);
    if (!_localFlying) _joystick.SetTargetAlpha(0);
}

// A bot's look follows from its seed, so the same seed is asked for on each device. A person's
// look is parsed from their seat, with empty text when there is none.
PigLook MultiplayerMatchService::LookOf(Player& player) {
    if (player.IsBot) {
        RaceBots* bots = Bots();
        return bots ? bots->BotLook(player.BotSeed) : PigLook{};
    }
    return PigLook::Parse(player.HasSeat && player.Seat.Look ? *player.Seat.Look : std::string_view{});
}

void MultiplayerMatchService::CreateGhosts() {
    const Ref<LevelHolder> level = _level.CurrentLevel();
    const Ref<Node> parent = level ? Ref<Node>(&level->GetNode()) : nullptr;
    RaceBots* bots = Bots();
    for (Player* player : PlayersBySlot()) {
        // Racers who already have a ghost are skipped, so a repeated call adds no second one.
        if (player->Left || player->Ghost) continue;
        const Ref<PigController> mannequin = bots ? bots->CreateMannequin(LookOf(*player)) : nullptr;
        // The mannequin lends its skin to the ghost and is destroyed below, after Create has used
        // it. Without one the ghost wears the local pig's skin.
        const Ref<Node> skin =
            mannequin && mannequin->SkinRefs() ? Ref<Node>(&mannequin->SkinRefs()->GetNode()) : LocalSkin();
        player->Ghost =
            MultiplayerGhost::Create(skin, parent, player->Nickname, MultiplayerSettings::GhostColor(player->Slot));
        if (player->Ghost) {
            // The ghost asks for the time whenever it needs it, since Go usually comes after it is
            // made. Until then it gets no value; afterwards it gets seconds since Go, the same
            // scale as the pose times.
            player->Ghost->SetClock([this]() -> std::optional<float> {
                if (!_hasClock) return std::nullopt;
                return _clock.SecondsSinceGo(Now());
            });
            Vector3 offset{0};
            if (_startLine && _startLine->TryGetOffset(player->Id, offset)) player->Ghost->SetRest(LocalSkin(), offset);
        }
        if (mannequin) mannequin->GetNode().Destroy();
    }
}

// The giants hold a callback into this service and not a fixed list, so they see current
// positions. Switching off hands them an empty one, which must happen before the players are
// cleared.
void MultiplayerMatchService::SetGiantRacers(bool on) {
    const Ref<LevelHolder> level = _level.CurrentLevel();
    if (!level) return;
    for (const Ref<Giant>& giant : level->Giants())
        if (giant)
            giant->SetRacers(
                on ? GiantRacers::Fill([this](std::vector<GiantRacer>& racers) { FillGiantRacers(racers); })
                   : GiantRacers::Fill{});
}

void MultiplayerMatchService::FillGiantRacers(std::vector<GiantRacer>& racers) {
    if (const Ref<PigController> pig = _level.CurrentPig())
        // Known as the object that a giant outside races hunts.
        racers.push_back(
            {static_cast<const Object*>(pig.Get()), _localFlying, pig->GetNode().Position(), pig->VelocityVector()});
    // Each racer's position comes from the best source at hand: the bot itself on the host, then
    // the last pose received, then the visible ghost. A racer with none of these is not offered as
    // a target.
    RaceBots* bots = IsHost() ? Bots() : nullptr;
    for (Player* player : PlayersInMapOrder()) {
        if (player->Left) continue;
        GhostPose pose;
        Vector3 bodyPosition{0};
        Quaternion bodyRotation{};
        if (bots && bots->TryGetPose(player->Id, pose, bodyPosition, bodyRotation)) {
            racers.push_back({player, pose.Flying, bodyPosition, pose.Velocity});
        } else if (player->HasPose && _hasClock) {
            const GhostPose& last = player->LastPose;
            // A received pose is already old, so the racer is moved on along their velocity. A
            // pose at 10.0 read at 10.2 with a speed of 30 is placed 6 units ahead. The clamp
            // stops a racer who has gone quiet from being carried on without end, and a pose from
            // the future is not moved back.
            const float ahead = std::clamp(_clock.SecondsSinceGo(Now()) - last.Time, 0.0f, GiantAimLeadSeconds);
            racers.push_back({player, last.Flying, last.Position + last.Velocity * ahead, last.Velocity});
        } else if (player->Ghost && player->Ghost->Visual()) {
            racers.push_back(
                {player, player->Ghost->IsFlying(), player->Ghost->Visual()->Position(), player->LastPose.Velocity});
        }
    }
}

} // namespace Vostrelin
