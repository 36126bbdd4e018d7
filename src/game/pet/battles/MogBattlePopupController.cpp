/*
 * Runs the battle popup from its lobby through one battle at a time and back. StartBattle books
 * the start and launches BattleAsync, which settles both looks and scores first and then plays the
 * search, the staging, the dances, the reveal and the verdict around them. What a battle spawns,
 * loads or changes is kept in members, so that TearDownBattle can undo it from the normal end,
 * from a failure or from OnDestroy. _battleCts lives as long as the battle's coroutine and carries
 * its cancellation.
 */
#include "game/pet/battles/MogBattlePopupController.h"

#include "engine/animation/Animator.h"
#include "engine/animation/UiTweens.h"
#include "engine/audio/Audio.h"
#include "engine/content/Content.h"
#include "engine/content/OnDemandContent.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/Haptics.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "engine/render/effects/TrailRenderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/controls/Button.h"
#include "game/analytics/AnalyticsConstants.h"
#include "game/analytics/AnalyticsService.h"
#include "game/backend/content/OnDemandPrefab.h"
#include "game/cameras/CameraController.h"
#include "game/cameras/points/TamagochiCameraPoint.h"
#include "game/common/ads/IAdService.h"
#include "game/common/ads/RVPlacement.h"
#include "game/device/audio/AudioService.h"
#include "game/device/connectivity/OfflinePlay.h"
#include "game/device/time/TimeService.h"
#include "game/economy/rewards/RvButton.h"
#include "game/pet/TamagochiController.h"
#include "game/pet/battles/MogBattleArena.h"
#include "game/pet/battles/MogBattleService.h"
#include "game/pet/battles/MogOpponents.h"
#include "game/pet/battles/MogPigReaction.h"
#include "game/pet/battles/MogPlayerCard.h"
#include "game/race/MultiplayerService.h"
#include "game/race/RaceIdentity.h"
#include "game/rules/MultiplayerSettings.h"
#include "game/swag/PropsService.h"
#include "game/swag/SwagBoxService.h"
#include "game/swag/skins/SkinReferences.h"
#include "game/swag/skins/SkinsService.h"
#include "game/ui/popups/LoadingPopupController.h"
#include "game/ui/popups/PopupService.h"
#include "game/ui/screens/ScreenService.h"

namespace Vostrelin {
namespace {

namespace Events = AnalyticsConstants::Events::MogBattle;
namespace Params = AnalyticsConstants::Properties::MogBattle;

/// A name from elsewhere goes into rich text without its markup.
std::string Plain(std::string name) {
    // Just the angle brackets go and the text between them stays: a bold tag in front of Bob
    // leaves bBob, which rich text no longer reads as a tag.
    std::erase_if(name, [](char c) { return c == '<' || c == '>'; });
    return name;
}

} // namespace

REGISTER_COMPONENT(MogBattlePopupController);

void MogBattlePopupController::Describe(Fields& f) {
    PopupController::Describe(f);
    f.Optional("_lobbyZoom", _lobbyZoom);
    f.Optional("_lobbyRaise", _lobbyRaise);
    f.Optional("_botNicknames", _botNicknames);
    f.Optional("_defaultNicknameChance", _defaultNicknameChance);
    f("_arenas", _arenas);
    f.Optional("_arenaOrigin", _arenaOrigin);
    f.Optional("_pigDances", _pigDances);
    f.Optional("_goatDances", _goatDances);
    f.Optional("_searchSeconds", _searchSeconds);
    f.Optional("_foundHoldSeconds", _foundHoldSeconds);
    f.Optional("_idleSeconds", _idleSeconds);
    f.Optional("_countdownStepSeconds", _countdownStepSeconds);
    f.Optional("_closeUpSeconds", _closeUpSeconds);
    f.Optional("_pullBackSeconds", _pullBackSeconds);
    f.Optional("_rowSeconds", _rowSeconds);
    f.Optional("_judgedHoldSeconds", _judgedHoldSeconds);
    f.Optional("_verdictSeconds", _verdictSeconds);
    f.Optional("_statsDelaySeconds", _statsDelaySeconds);
    f.Optional("_countdownBeep", _countdownBeep);
    f.Optional("_whistle", _whistle);
    f.Optional("_scoreTick", _scoreTick);
    f.Optional("_opponentFound", _opponentFound);
    f.Optional("_winSound", _winSound);
    f.Optional("_drawSound", _drawSound);
}

Task<> MogBattlePopupController::OnShow(CancellationToken) {
    _battleView = Ref(GetView<MogBattlePopupView>());
    MogBattlePopupView& view = *_battleView;
    view.StartClicked.Subscribe(this, &MogBattlePopupController::OnStartClicked);
    view.ContinueClicked.Subscribe(this, &MogBattlePopupController::OnContinueClicked);
    view.RulesOpened.Subscribe(this, &MogBattlePopupController::OnRulesOpened);
    if (const Ref<RvButton> rv = view.RvStart())
        rv->Setup(RVPlacement::MogBattle, [this](bool earned) {
            // An ad that was not watched to its reward starts nothing, and the lobby stays as it
            // is.
            if (earned) StartBattle(true);
        });
    // Once a second the start button is refreshed, because the time to the next free battle and
    // the number left depend on the clock.
    _time->OnSecondPassedOnce.Subscribe(this, &MogBattlePopupController::OnSecond);
    _looks = Content::Load<AvatarNicknameConfig>(MultiplayerSettings::LooksResource);
    SetScreenVisible(false);
    ZoomStyCamera(true);
    const MogScore drip = ShowLobby();
    const MogBattleData& data = _battles->Data();
    _analytics->TrySendEvent(Events::LobbyOpened, {{Params::Battles, int64_t{data.battles}},
                                                   {Params::Wins, int64_t{data.wins}},
                                                   {Params::LookScore, Round(drip.Total)},
                                                   {Params::LookRank, drip.Rank}});
    return {};
}

Task<> MogBattlePopupController::OnHide(CancellationToken) {
    if (_battleView) {
        _battleView->StartClicked.Unsubscribe(this);
        _battleView->ContinueClicked.Unsubscribe(this);
        _battleView->RulesOpened.Unsubscribe(this);
    }
    _time->OnSecondPassedOnce.Unsubscribe(this);
    SetScreenVisible(true);
    ZoomStyCamera(false);
    return {};
}

// Repeats the clean-up of OnHide for a popup that is destroyed without being hidden first. After a
// normal OnHide the repeat does no harm, since SetScreenVisible has already let go of its screen
// and TearDownBattle finds its lists empty.
void MogBattlePopupController::OnDestroy() {
    if (_time) _time->OnSecondPassedOnce.Unsubscribe(this);
    if (_battleCts) {
        _battleCts->Cancel();
        _battleCts.reset();
    }
    TearDownBattle();
    // A popup taken away without closing must not leave the game's screen faded out.
    SetScreenVisible(true);
}

void MogBattlePopupController::OnStartClicked() {
    Haptics::Play(HapticPreset::LightImpact);
    StartBattle(false);
}

void MogBattlePopupController::OnContinueClicked() {
    // Further clicks before the stage closes give no second buzz. BattleAsync clears the flag
    // before it shows the button and then polls it each frame.
    if (!_continueClicked) Haptics::Play(HapticPreset::LightImpact);
    _continueClicked = true;
}

void MogBattlePopupController::OnRulesOpened() {
    _analytics->TrySendEvent(Events::RulesOpened);
}

void MogBattlePopupController::OnSecond() {
    // During a battle the lobby's button is left alone; ShowLobby refreshes it when the battle is
    // over.
    if (!IsBattleRunning() && _battleView) ShowStart();
}

// Without stats the service's present ones are shown. After a battle the caller passes those from
// before it, so that the view can count up from the old figures to the new. The score is returned
// so that OnShow can report it without judging the look twice.
MogScore MogBattlePopupController::ShowLobby(std::optional<MogStats> stats) {
    const MogScore drip = Judge(PlayerLook(), _tamagochi->CurrentLevel());
    _battleView->ShowLobby(stats.value_or(_battles->Stats()), drip);
    ShowStart();
    return drip;
}

void MogBattlePopupController::ShowStart() {
    const DateTime now = _time->GetCurrentTimeUtc();
    _battleView->ShowStart(_battles->FreeAgainIn(now), _battles->BattlesLeft(now), _battles->BattlesTotal(now),
                           _battles->Config().BattleCountForRv);
}

void MogBattlePopupController::StartBattle(bool viaRv) {
    if (IsBattleRunning() || !_battleView) return;
    const DateTime now = _time->GetCurrentTimeUtc();
    // Asked again here because the lobby is refreshed once a second and its button may lag behind
    // the clock. An ad start skips the question, the ad having been watched. A refused start just
    // redraws the button.
    if (!viaRv && _battles->NeedsRv(now)) {
        ShowStart();
        return;
    }
    // The start is booked before anything is loaded, so closing the game midway doesn't give a
    // free battle. BattleAsync returns it with RefundStart when the stage fails to load.
    _battles->RecordStart(viaRv, now);
    // Must exist before BattleAsync is called, which takes its token and drops the source when it
    // ends.
    _battleCts.emplace();
    BattleAsync(viaRv, _battleCts->Token()).Forget();
}

Task<> MogBattlePopupController::BattleAsync(bool viaRv, CancellationToken ct) {
    // Whatever ends the battle, the next one may start.
    struct Running {
        MogBattlePopupController* self;
        // Runs when the coroutine's frame ends, whether by co_return or by an exception, and so
        // after the sweep and the closing of the loading popup too.
        ~Running() { self->_battleCts.reset(); }
    } running{this};
    // Kept from before the result is recorded: both the normal end and RecoverLobby show the lobby
    // with these figures.
    const MogStats statsBefore = _battles->Stats();
    const PigLook playerLook = PlayerLook();
    const int level = _tamagochi->CurrentLevel();
    // The player's score is fixed here and reused for the opponent's pick, the reveal, the verdict
    // and both analytics events. A level gained meanwhile can't make them disagree.
    const MogScore player = Judge(playerLook, level);
    RandomGenerator random(static_cast<uint64_t>(_time->GetCurrentTimeUtc().Ticks()));

    const MogBattlesRemoteConfig config = _battles->Config();
    const float winChance = config.WinChance(_battles->Data().recent);
    // With a chance of 0.7 a draw of 0.65 is a win and one of 0.8 a loss. The roll goes into the
    // pick of the opponent and does not decide the outcome itself: the verdict comes from
    // comparing the two scores.
    const bool rolledWin = random.NextDouble() < winChance;
    const SkinsService& skins = *_skins;
    const SkinLookup findSkin = [&skins](std::string_view id) { return skins.FindSkin(id); };
    int botLevel = 0;
    const PigLook botLook =
        MogOpponents::Pick(random, playerLook, level, _tamagochi->MaxLevel(), player, rolledWin, config,
                           _swag->Catalogue(), findSkin, skins.GetDefaultSkin().skinId, botLevel);
    const MogScore bot = Judge(botLook, botLevel);

    AnalyticsParams started = LookParams(player, level, playerLook);
    started[Params::Battles] = int64_t{_battles->Data().battles};
    started[Params::WinChance] = Round(winChance);
    started[Params::RolledWin] = rolledWin;
    started[Params::ViaRv] = viaRv;
    _analytics->TrySendEvent(Events::Started, std::move(started));

    // The index is -1 when the avatar list is missing or empty, which keeps Range from being asked
    // for a number out of nothing.
    const int avatarIndex =
        _looks && !_looks->_avatars.empty() ? random.Range(0, static_cast<int>(_looks->_avatars.size())) : -1;
    const std::string botName = BotNickname(random);
    const Sprite botAvatar = _looks ? _looks->GetAvatar(avatarIndex) : Sprite();

    MogBattlePopupView& view = *_battleView;
    // While the arenas and the dance clips load: what fails there is given back as content that did not download.
    bool loading = false;
    // C++ does not allow co_await inside a catch block, so the handler just sets this flag and the
    // waiting part of the recovery follows after it.
    bool brokeOff = false;
    try {
        co_await view.SearchAsync(
            _looks ? _looks->_avatars : std::vector<Sprite>{}, _botNicknames, botAvatar, botName, _searchSeconds,
            _foundHoldSeconds, [this] { Sfx(_scoreTick, 0.35f, 0.8f); },
            [this] {
                Sfx(_opponentFound, 1, 1);
                Haptics::Play(HapticPreset::MediumImpact);
            },
            ct);
        ct.ThrowIfCancelled();

        // The stage: two arenas far out, each pig dressed in its own with a dance of its kind waiting.
        co_await _popups->ShowModalAsync<LoadingPopupController>({}, ct);
        loading = true;
        const auto [topArena, bottomArena] = co_await SpawnArenasAsync(random, ct);
        _pigClips = co_await LoadClipsAsync(_pigDances);
        _goatClips = co_await LoadClipsAsync(_goatDances);
        ct.ThrowIfCancelled();
        loading = false;
        // The pigs come after both clip lists, because SpawnPig picks the waiting dance from them
        // and a pig spawned earlier would get none. Their close-ups follow, as those measure the
        // spawned meshes. All this happens under the loading popup, which closes once both cards
        // are set up.
        const Ref<SkinReferences> mine = SpawnPig(*topArena, 0, playerLook, true);
        const Ref<SkinReferences> theirs = SpawnPig(*bottomArena, 1, botLook, false);
        CloseUp(*topArena, mine);
        CloseUp(*bottomArena, theirs);
        view.ShowBattle();
        // Texture 0 belongs to the top card and 1 to the bottom one because SpawnArenasAsync
        // renders the arenas in that order.
        view.Top().Setup(Plain(_multiplayer->Nickname()), _multiplayer->Icon(_multiplayer->IconIndex()), _textures[0]);
        view.Bottom().Setup(Plain(botName), botAvatar, _textures[1]);
        co_await _popups->TryCloseModal<LoadingPopupController>();
        co_await Delay(_idleSeconds, ct);

        for (const char* number : {"3", "2", "1"}) {
            view.ShowCountdown(number);
            Sfx(_countdownBeep, 1, 1);
            Haptics::Play(HapticPreset::LightImpact);
            co_await Delay(_countdownStepSeconds, ct);
        }
        view.ShowCountdown({});
        Sfx(_whistle, 1, 1);
        Haptics::Play(HapticPreset::MediumImpact);
        // The dances start with the whistle and are first seen close up for _closeUpSeconds before
        // the cameras draw back.
        StartDances();
        PlayMusic(mine);
        co_await Delay(_closeUpSeconds, ct);
        view.ShowHud(_pullBackSeconds);
        // Both moves are started before either is awaited, so they run side by side and the two
        // waits together last as long as one move.
        Tween topBack = topArena->PullBack(_pullBackSeconds);
        Tween bottomBack = bottomArena->PullBack(_pullBackSeconds);
        co_await topBack.Await(ct);
        co_await bottomBack.Await(ct);
        ct.ThrowIfCancelled();

        view.SetVersusText("JUDGING...");
        view.Top().ShowJudge(player.Comment);
        view.Bottom().ShowJudge(bot.Comment);
        Task<> top = view.Top().RevealAsync(
            player, _rowSeconds, ct,
            [this](float progress) {
                // The tick's pitch climbs with the reveal: halfway, at 0.5, it is 1.35.
                Sfx(_scoreTick, 0.8f, 1 + 0.7f * progress);
                Haptics::Play(HapticPreset::Selection);
            },
            [] { Haptics::Play(HapticPreset::LightImpact); });
        // The opponent's card gets empty callbacks, so the ticks and buzzes follow the player's
        // reveal and are not doubled.
        Task<> bottom = view.Bottom().RevealAsync(bot, _rowSeconds, ct, {}, {});
        co_await std::move(top);
        co_await std::move(bottom);
        co_await Delay(_judgedHoldSeconds, ct);

        // Positive means that the player won, negative that the opponent did and 0 a draw. The
        // result is recorded before the finale plays, so leaving during the finale doesn't lose
        // it.
        const int verdict = MogJudge::Compare(player, bot);
        _battles->RecordResult(verdict);
        // Read after RecordResult, so the event carries the counts with this battle in them.
        const MogBattleData& data = _battles->Data();
        AnalyticsParams finished = LookParams(player, level, playerLook);
        finished[Params::Won] = verdict > 0;
        finished[Params::Draw] = verdict == 0;
        finished[Params::WinChance] = Round(winChance);
        finished[Params::BotScore] = Round(bot.Total);
        finished[Params::BotRank] = bot.Rank;
        finished[Params::BotLevel] = int64_t{botLevel};
        finished[Params::BotSkinId] = botLook.SkinId.value_or("");
        finished[Params::Battles] = int64_t{data.battles};
        finished[Params::Wins] = int64_t{data.wins};
        finished[Params::Streak] = int64_t{data.streak};
        _analytics->TrySendEvent(Events::Finished, std::move(finished));

        if (verdict != 0) {
            const bool won = verdict > 0;
            view.Top().ShowVerdict(won);
            view.Bottom().ShowVerdict(!won);
            view.SetVersusText(won ? "YOU MOGGED THEM" : "YOU GOT MOGGED");
            const Ref<SkinReferences> winner = won ? mine : theirs;
            const Ref<SkinReferences> loser = won ? theirs : mine;
            // Both dances end before the reactions start, so that the two don't drive one animator
            // at once. After a draw neither line runs, and the pigs dance on until TearDownBattle.
            StopDance(winner);
            StopDance(loser);
            if (winner) MogPigReaction::Win(*winner);
            if (loser) {
                const MogBattleArena& arena = won ? *bottomArena : *topArena;
                // The difference points from the camera to the pig, so the loser is given the
                // direction that leads away from the viewer.
                MogPigReaction::Lose(*loser, loser->GetNode().Position() - arena.CameraPosition());
            }
            if (won) {
                Sfx(_winSound, 1, 1);
                Haptics::Play(HapticPreset::Success);
            } else {
                Sfx("PigHit", 1, 1);
                Haptics::Play(HapticPreset::Failure);
            }
        } else {
            view.SetVersusText("IT'S A DRAW");
            Sfx(_drawSound, 1, 1);
            Haptics::Play(HapticPreset::MediumImpact);
        }

        _continueClicked = false;
        view.ShowContinue();
        // Goes on at the click or after _verdictSeconds, whichever comes first, so an idle player
        // does not hold the stage open.
        for (double waited = 0; !_continueClicked && waited < _verdictSeconds; waited += Time::DeltaTime())
            co_await NextFrame(ct);

        // The loading popup covers the change from stage to lobby, and stays up until the sweep is
        // done.
        co_await _popups->ShowModalAsync<LoadingPopupController>({}, ct);
        Audio::StopMusic(0.3f);
        TearDownBattle();
        ShowLobby(statsBefore);
        co_await SweepBattleAssetsAsync();
        co_await _popups->TryCloseModal<LoadingPopupController>();
        // Reached just by battles that ran to their end; one that broke off is not counted towards
        // an interstitial. The ad is awaited before the figures start to move, so the player
        // doesn't miss them.
        if (_battles->CountForInterstitial()) co_await ShowInterstitialAsync();
        // Started without waiting and tied to the popup's own token, since it may still be running
        // when this coroutine has ended and dropped the battle's source.
        view.UpdateStatsAsync(
                statsBefore, _battles->Stats(), _statsDelaySeconds,
                [this] {
                    Sfx(_scoreTick, 1, 1.3f);
                    Haptics::Play(HapticPreset::LightImpact);
                },
                DestroyToken())
            .Forget();
    } catch (const std::exception& error) {
        // A battle that breaks off never leaves the player on an empty stage or a popup that cannot close.
        Log::Error("[MogBattle] The battle broke off: {}", error.what());
        // No result was recorded, so a battle whose stage could not be loaded is given back.
        if (loading) _battles->RefundStart();
        RecoverLobby(statsBefore);
        brokeOff = true;
    }
    if (!brokeOff) co_return;
    co_await SweepBattleAssetsAsync();
    co_await _popups->TryCloseModal<LoadingPopupController>();
    // A stage that could not be loaded is most often content that could not be downloaded.
    if (loading && _offlinePlay) _offlinePlay->ShowDownloadNeeded();
}

void MogBattlePopupController::RecoverLobby(const MogStats& statsBefore) {
    // The music is stopped only if the track now playing is the one the battle started. A battle
    // that broke off earlier, or a track begun by something else, leaves the music alone.
    if (!_battleMusic.empty() && Audio::MusicId() == _battleMusic) Audio::StopMusic(0.3f);
    TearDownBattle();
    // While the popup is being destroyed the view may be gone already, and then there is no lobby
    // to bring back.
    if (_battleView) ShowLobby(statsBefore);
}

Task<> MogBattlePopupController::ShowInterstitialAsync() {
    if (!_ads->IsInterstitialAvailable()) {
        _ads->ReportInterstitialNotReady(AdPlacement::InterstitialPlacementMogBattle);
        co_return;
    }
    // InterstitialShown is told just of an ad that was really shown; a failed one leaves the
    // service's count as CountForInterstitial left it.
    if (co_await _ads->ShowInterstitialAsync(AdPlacement::InterstitialPlacementMogBattle))
        _battles->InterstitialShown();
}

PigLook MogBattlePopupController::PlayerLook() const {
    PigLook look;
    const SkinConfig& skin = _skins->GetSelectedSkin();
    look.SkinId = skin.skinId;
    look.SkinLevel = skin.GetSkinLevel(_tamagochi->CurrentLevel());
    // Items of the Skin type are passed over because SkinId already carries the skin, and those
    // that don't fit the chosen character because the pig can't wear them. Ids that the catalogue
    // doesn't know are dropped, and before the swag box is unlocked the list stays empty.
    if (_swag->IsUnlocked())
        for (const std::string& id : _swag->EquippedIds())
            if (const SwagBoxItemConfig* item = _swag->Catalogue().GetById(id);
                item && item->itemType != SwagItemType::Skin && _swag->FitsSelectedCharacter(*item))
                look.Swag.push_back(id);
    return look;
}

MogScore MogBattlePopupController::Judge(const PigLook& look, int pigLevel) const {
    const SkinsService& skins = *_skins;
    // Player and opponent go through this same call with the same top level and catalogue, which
    // makes their scores comparable.
    return MogJudge::Evaluate(look, pigLevel, _tamagochi->MaxLevel(), _swag->Catalogue(),
                              [&skins](std::string_view id) { return skins.FindSkin(id); });
}

std::string MogBattlePopupController::BotNickname(RandomGenerator& random) const {
    // With a chance of 0.2 a draw of 0.6 takes a name from the list and one of 0.15 the default
    // form, where 42 gives Player_0042. An empty list leaves just the default form.
    if (!_botNicknames.empty() && random.NextDouble() >= _defaultNicknameChance)
        return _botNicknames[random.Range(0, static_cast<int>(_botNicknames.size()))];
    return Format("Player_{0:0000}", random.Range(0, 10000));
}

// Shared by the started and finished events, so both describe the player's look under the same
// keys; each caller then adds what is its own.
AnalyticsParams MogBattlePopupController::LookParams(const MogScore& score, int pigLevel, const PigLook& look) const {
    AnalyticsParams params;
    params[Params::LookScore] = Round(score.Total);
    params[Params::LookRank] = score.Rank;
    params[Params::Rarity] = Round(score.Values[MogScore::Rarity]);
    params[Params::LevelBar] = Round(score.Values[MogScore::Level]);
    params[Params::Combo] = Round(score.Values[MogScore::Combo]);
    params[Params::PigLevel] = int64_t{pigLevel};
    params[Params::SkinId] = look.SkinId.value_or("");
    params[Params::Items] = static_cast<int64_t>(look.Swag.size());
    return params;
}

double MogBattlePopupController::Round(float value) {
    // Two decimals: 63.456 becomes 6345.6, then 6346 and at last 63.46. In the default rounding
    // mode a tie goes to the even neighbour, so 0.125 gives 0.12.
    return std::nearbyint(static_cast<double>(value) * 100) / 100;
}

void MogBattlePopupController::Sfx(std::string_view clip, float volume, float pitch) const {
    // An empty clip name means silence, so a sound can be left out of the prefab.
    if (_audio && !clip.empty()) _audio->PlaySfx(clip, volume, pitch);
}

void MogBattlePopupController::SetScreenVisible(bool visible) {
    // The screen is remembered when it is hidden, so that the same one is brought back even if
    // another has become current since. Showing takes it out of the member, which turns a second
    // show into nothing.
    if (!visible) _hiddenScreen = _screens->TryGetCurrentScreen<ScreenView>();
    const Ref<ScreenView> screen = _hiddenScreen;
    if (visible) _hiddenScreen = nullptr;
    if (!screen) return;
    if (CanvasGroup* group = screen->GetNode().Get<CanvasGroup>()) {
        // Ends a fade still under way; otherwise a quick hide and show would have two tweens
        // pulling at one alpha.
        Tweens::Kill(*group);
        Tweens::Fade(*group, visible ? 1.0f : 0.0f, 0.25f);
    }
    screen->SetGateInteractive(visible);
}

void MogBattlePopupController::ZoomStyCamera(bool zoomed) {
    TamagochiCameraPoint* point = _cameras->TryGetPoint<TamagochiCameraPoint>();
    if (!point) return;
    if (!zoomed) {
        point->ResetFollowOffset();
        return;
    }
    const Quaternion rotation = point->BaseRotation();
    // The zoom goes along the camera point's own view direction, the raise straight up in the
    // world whatever the tilt.
    point->SetFollowOffset(rotation * Axis::Forward * _lobbyZoom + Axis::Up * _lobbyRaise, rotation);
}

Task<std::pair<Ref<MogBattleArena>, Ref<MogBattleArena>>>
MogBattlePopupController::SpawnArenasAsync(RandomGenerator& random, CancellationToken ct) {
    if (_arenas.empty()) throw std::runtime_error("The looks battle has no arenas.");
    const int count = static_cast<int>(_arenas.size());
    const int first = random.Range(0, count);
    // Steps 1 to count - 1 places on from the first, so the two indices differ: with three arenas
    // and first 2, the draws 0 and 1 give 0 and 1. A single arena serves both sides.
    const int second = count >= 2 ? (first + 1 + random.Range(0, count - 1)) % count : first;
    const Ref<MogBattleArena> top = co_await LoadArenaAsync(_arenas[first], _arenaOrigin, ct);
    // The second arena stands at the mirrored x, which keeps each stage out of the other's shot.
    const Ref<MogBattleArena> bottom =
        co_await LoadArenaAsync(_arenas[second], Vector3(-_arenaOrigin.x, _arenaOrigin.y, _arenaOrigin.z), ct);
    // With an empty mask the main camera draws no layer while the stage is up. This waits until
    // both arenas are loaded, so a failed load has not touched the camera; TearDownBattle puts the
    // saved mask back.
    if (Camera* main = Camera::Main()) {
        _mainCamera = Ref(*main);
        _mainCameraMask = main->cullingMask;
        main->cullingMask = LayerMask{0};
    }
    RenderArena(*top, _battleView->Top().ViewPixelSize());
    RenderArena(*bottom, _battleView->Bottom().ViewPixelSize());
    co_return std::pair{top, bottom};
}

Task<Ref<MogBattleArena>> MogBattlePopupController::LoadArenaAsync(Template reference, Vector3 position,
                                                                   CancellationToken ct) {
    const Ref<Node> instance =
        co_await OnDemandPrefab::InstantiateAsync(*Services(), std::move(reference), {}, position, {1, 0, 0, 0}, ct);
    // Listed before the check below, so that TearDownBattle also destroys an arena that turns out
    // to lack its component.
    _spawned.push_back(instance);
    MogBattleArena* component = instance->Get<MogBattleArena>();
    if (!component) throw std::runtime_error("Mog arena '" + instance->Name() + "' has no MogBattleArena on its root.");
    co_return Ref(*component);
}

// The references are taken by value because the coroutine goes on reading them after it has been
// suspended, when a caller's list might have changed.
Task<std::vector<Asset<AnimationClip>>> MogBattlePopupController::LoadClipsAsync(std::vector<std::string> references) {
    std::vector<Asset<AnimationClip>> clips;
    for (const std::string& reference : references) {
        ContentHandle load = OnDemandContent::Current().Load(reference);
        // The handle is stored before the wait, so a download that fails or is broken off is
        // released by TearDownBattle as well. It is held for the whole battle because the clips
        // are played from it.
        _clipLoads.push_back(load);
        co_await load.Completion();
        clips.push_back(Asset<AnimationClip>::Load(reference));
    }
    co_return clips;
}

void MogBattlePopupController::RenderArena(MogBattleArena& arena, std::pair<int, int> size) {
    std::shared_ptr<Texture> texture = Texture::RenderTarget(size.first, size.second);
    // Kept here too, because BattleAsync hands the texture to the card later, by its place in this
    // list.
    _textures.push_back(texture);
    arena.RenderInto(std::move(texture));
}

void MogBattlePopupController::CloseUp(MogBattleArena& arena, const Ref<SkinReferences>& pig) {
    if (!pig) return;
    // Stays empty until the first enabled mesh sets it, so the box doesn't start from a point that
    // has nothing to do with the pig. A pig without such a mesh keeps the wide shot that
    // RenderInto framed.
    std::optional<Bounds> box;
    // Only the models: a puff of particles or a ribbon would widen the shot.
    for (MeshRenderer* renderer : pig->GetNode().GetAllInChildren<MeshRenderer>()) {
        if (!renderer->IsEnabled()) continue;
        const Bounds bounds = renderer->WorldBounds();
        if (box)
            box->Encapsulate(bounds);
        else
            box = bounds;
    }
    if (box) arena.CloseUp(*box);
}

Ref<SkinReferences> MogBattlePopupController::SpawnPig(MogBattleArena& arena, int index, const PigLook& look,
                                                       bool isPlayer) {
    const SkinConfig* skin = look.SkinId ? _skins->FindSkin(*look.SkinId) : nullptr;
    // An id that is missing or unknown falls back to the default skin. Without a prefab or a rig
    // the result is an empty reference, which CloseUp, StopDance and PlayMusic accept, so the
    // battle goes on without that pig.
    if (!skin) skin = &_skins->GetDefaultSkin();
    if (!skin->skinPrefab) return {};
    const Ref<Node> model = Instantiate(skin->skinPrefab, Ref(arena.PigSpot()));
    model->SetLocalPosition(Vector3(0));
    model->SetLocalRotation(Quaternion(1, 0, 0, 0));
    model->SetLocalScale(Vector3(1));
    SkinReferences* rig = model->Get<SkinReferences>();
    if (!rig) return {};
    rig->ApplyUpgradeLevel(look.SkinLevel);
    if (isPlayer) {
        // The player's pig wears the unlocked props and what the swag service holds for its
        // character, while the opponent's wears exactly the items listed in its look.
        _props->ApplyProps(*rig, _props->UnlockedProps());
        _swag->DressPreview(*rig, skin->character);
    } else {
        _swag->DressLook(*rig, skin->character, look.Swag);
    }
    // Inactive trails are switched off too, so that one activated later does not draw a ribbon
    // through the shot.
    for (TrailRenderer* trail : model->GetAllInChildren<TrailRenderer>(Search::IncludeInactive))
        trail->SetEnabled(false);
    const auto& clips = skin->character == SkinCharacter::Goat ? _goatClips : _pigClips;
    // The modulo keeps the sum within the list: with five clips, index 1 and a draw of 4 give clip
    // 0. The dance only waits here until StartDances plays it.
    if (const Ref<Animator> animator = rig->Animator(); animator && !clips.empty())
        _waitingDances.emplace_back(animator,
                                    clips[(index + Random::Range(0, static_cast<int>(clips.size()))) % clips.size()]);
    return Ref(*rig);
}

void MogBattlePopupController::StartDances() {
    for (auto& [animator, clip] : _waitingDances)
        if (animator) {
            animator->PlayClip(clip);
            // An animator is listed once even if two dances waited for it, because StopDance
            // removes a single entry.
            if (std::ranges::find(_dances, animator) == _dances.end()) _dances.push_back(animator);
        }
    _waitingDances.clear();
}

void MogBattlePopupController::StopDance(const Ref<SkinReferences>& pig) {
    if (!pig) return;
    const Ref<Animator> animator = pig->Animator();
    if (!animator) return;
    const auto dance = std::ranges::find(_dances, animator);
    if (dance == _dances.end()) return;
    // Taken off the list, so that TearDownBattle does not stop this animator a second time, when
    // it may be playing a reaction. A pig that isn't dancing is left as it is.
    _dances.erase(dance);
    animator->StopClip();
}

void MogBattlePopupController::PlayMusic(const Ref<SkinReferences>& pig) {
    const std::vector<std::string> tracks = pig ? pig->FlightMusicOrDefault() : SkinReferences::DefaultFlightMusic();
    if (tracks.empty()) return;
    // Remembered so that RecoverLobby can tell the battle's track from others. The tracks come
    // from the player's pig, or from the defaults when it could not be spawned.
    _battleMusic = tracks[Random::Index(tracks.size())];
    Audio::PlayMusic(_battleMusic, 0.5f);
}

Task<> MogBattlePopupController::SweepBattleAssetsAsync() {
    // Called after TearDownBattle, which lets go of the nodes, textures and clips; a frame passes
    // before content without users is forgotten.
    co_await NextFrame();
    Content::ForgetUnused({Type::Of<Mesh>()});
}

// May run at any stage of a battle and more than once, since each list is emptied and each
// reference checked. The dances stop first, while their clips are still loaded; releasing the
// loads earlier would pull the clips from under playing animators.
void MogBattlePopupController::TearDownBattle() {
    for (const Ref<Animator>& animator : _dances)
        if (animator) animator->StopClip();
    _dances.clear();
    _waitingDances.clear();
    for (ContentHandle& load : _clipLoads)
        load.Release();
    _clipLoads.clear();
    _pigClips.clear();
    _goatClips.clear();
    for (const Ref<Node>& node : _spawned)
        if (node) node->Destroy();
    _spawned.clear();
    _textures.clear();
    // Set just when SpawnArenasAsync got as far as blanking the main camera. Clearing the
    // reference afterwards keeps a later call from writing an outdated mask over a newer one.
    if (_mainCamera) _mainCamera->cullingMask = _mainCameraMask;
    _mainCamera = nullptr;
}

} // namespace Vostrelin
