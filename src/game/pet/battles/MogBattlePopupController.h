#pragma once

#include "engine/animation/AnimationClip.h"
#include "engine/content/ContentHandle.h"
#include "engine/core/RandomGenerator.h"
#include "engine/scene/Layers.h"
#include "game/analytics/AnalyticsParams.h"
#include "game/pet/battles/MogBattlePopupView.h"
#include "game/race/protocol/RaceRoomData.h"
#include "game/ui/popups/PopupController.h"

namespace Engine {
class Animator;
class Camera;
class Texture;
} // namespace Engine

namespace Vostrelin {

class AnalyticsService;
class AudioService;
class CameraController;
class IAdService;
class MogBattleArena;
class MogBattleService;
class MultiplayerService;
class OfflinePlay;
class PopupService;
class PropsService;
class ScreenService;
class ScreenView;
class SkinReferences;
class SkinsService;
class SwagBoxService;
class TamagochiController;
class TimeService;
struct AvatarNicknameConfig;

/// The looks battle: a lobby with the statistics and the start, then a search, two dancing pigs, their judging, the
/// verdict and the statistics counting up. A battle grants nothing but its result.
class MogBattlePopupController final : public PopupController {
public:
    void Describe(Fields& f) override;

    void StartBattle(bool viaRv);
    bool IsBattleRunning() const { return _battleCts.has_value(); }

private:
    Task<> OnShow(CancellationToken ct) override;
    Task<> OnHide(CancellationToken ct) override;
    void OnDestroy() override;

    void OnStartClicked();
    void OnContinueClicked();
    void OnRulesOpened();
    void OnSecond();
    MogScore ShowLobby(std::optional<MogStats> stats = {});
    void ShowStart();
    Task<> BattleAsync(bool viaRv, CancellationToken ct);
    /// Puts the popup back in its lobby after a battle that broke off.
    void RecoverLobby(const MogStats& statsBefore);
    Task<> ShowInterstitialAsync();
    PigLook PlayerLook() const;
    MogScore Judge(const PigLook& look, int pigLevel) const;
    std::string BotNickname(RandomGenerator& random) const;
    AnalyticsParams LookParams(const MogScore& score, int pigLevel, const PigLook& look) const;
    static double Round(float value);
    void Sfx(std::string_view clip, float volume, float pitch) const;
    /// Fades the game screen behind the popup out, or back in, so that only the battle is seen.
    void SetScreenVisible(bool visible);
    /// Brings the pet room's camera closer while the popup is open, or back to its own place.
    void ZoomStyCamera(bool zoomed);

    // The stage
    /// The top arena and the bottom one, each filmed into its card's picture; the main camera stops drawing.
    /// `random` must outlive the task.
    Task<std::pair<Ref<MogBattleArena>, Ref<MogBattleArena>>> SpawnArenasAsync(RandomGenerator& random,
                                                                               CancellationToken ct);
    /// An arena that may have to be downloaded. The instance is kept for the tear-down even when it is no arena.
    Task<Ref<MogBattleArena>> LoadArenaAsync(Template reference, Vector3 position, CancellationToken ct);
    /// One after the other, each load kept for the tear-down; the battle's token does not stop them.
    Task<std::vector<Asset<AnimationClip>>> LoadClipsAsync(std::vector<std::string> references);
    void RenderArena(MogBattleArena& arena, std::pair<int, int> size);
    Ref<SkinReferences> SpawnPig(MogBattleArena& arena, int index, const PigLook& look, bool isPlayer);
    void CloseUp(MogBattleArena& arena, const Ref<SkinReferences>& pig);
    void StartDances();
    void StopDance(const Ref<SkinReferences>& pig);
    /// One of the pig's flight tracks, faded in over whatever played.
    void PlayMusic(const Ref<SkinReferences>& pig);
    void TearDownBattle();
    /// Drops the arenas' meshes, which nothing holds once the stage is gone.
    static Task<> SweepBattleAssetsAsync();

    Injected<PopupService> _popups{*this};
    Injected<ScreenService> _screens{*this};
    Injected<MogBattleService> _battles{*this};
    Injected<SwagBoxService> _swag{*this};
    Injected<SkinsService> _skins{*this};
    Injected<PropsService> _props{*this};
    Injected<TamagochiController> _tamagochi{*this};
    Injected<MultiplayerService> _multiplayer{*this};
    Injected<CameraController> _cameras{*this};
    Injected<AnalyticsService> _analytics{*this};
    Injected<IAdService> _ads{*this};
    Injected<TimeService> _time{*this};
    Injected<AudioService> _audio{*this};
    Injected<OfflinePlay> _offlinePlay{*this};

    /// Along the pet room camera's view, and up.
    float _lobbyZoom = 1.4f;
    float _lobbyRaise = 0.35f;
    std::vector<std::string> _botNicknames;
    float _defaultNicknameChance = 0.3f;
    std::vector<Template> _arenas;
    Vector3 _arenaOrigin{20000, 0, 20000};
    /// The dance clips of each character, loaded for a battle only.
    std::vector<std::string> _pigDances;
    std::vector<std::string> _goatDances;
    float _searchSeconds = 2.4f;
    float _foundHoldSeconds = 0.9f;
    float _idleSeconds = 1;
    float _countdownStepSeconds = 0.8f;
    float _closeUpSeconds = 1.6f;
    float _pullBackSeconds = 1.5f;
    float _rowSeconds = 0.35f;
    float _judgedHoldSeconds = 1;
    float _verdictSeconds = 6;
    float _statsDelaySeconds = 1;
    std::string _countdownBeep;
    std::string _whistle;
    std::string _scoreTick;
    std::string _opponentFound;
    std::string _winSound;
    std::string _drawSound;

    Ref<MogBattlePopupView> _battleView;
    Ref<ScreenView> _hiddenScreen;
    std::shared_ptr<const AvatarNicknameConfig> _looks;
    std::optional<CancellationSource> _battleCts;
    bool _continueClicked = false;
    std::vector<Ref<Node>> _spawned;
    std::vector<std::shared_ptr<Texture>> _textures;
    Ref<Camera> _mainCamera;
    LayerMask _mainCameraMask = LayerMask::All();
    std::vector<std::pair<Ref<Animator>, Asset<AnimationClip>>> _waitingDances;
    /// The animators that play a dance clip in place of their controller.
    std::vector<Ref<Animator>> _dances;
    std::vector<ContentHandle> _clipLoads;
    std::vector<Asset<AnimationClip>> _pigClips;
    std::vector<Asset<AnimationClip>> _goatClips;
    /// The battle's own track.
    std::string _battleMusic;
};

} // namespace Vostrelin
