#pragma once

#include "game/backend/content/OnDemandPrefab.h"
#include "game/common/Game.h"

namespace Vostrelin {

class PropsService;
class SkinReferences;
class SkinsService;
class SwagBoxService;
class TamagochiController;
class TamagochiRoom;
struct SkinConfig;

/// Makes the pet room from on-demand content: loaded ahead while the clouds cover the way in, spawned once it is
/// there. The room's instance holds the load, so the content is released with the room.
class TamagochiRoomFactory {
public:
    TamagochiRoomFactory(TamagochiController& pet, SkinsService& skins, SwagBoxService& swag, PropsService& props,
                         Container& services);

    /// Releases an earlier preload first. Failures and cancellation reach the caller.
    Task<> PreloadAsync(CancellationToken ct);
    /// Replaces the current room. Throws `std::logic_error` before a finished preload, or for a template whose root has
    /// no `TamagochiRoom`.
    Ref<Node> Spawn(Ref<Node> parent);
    /// Gives back a preload that was never spawned; nothing is held after a spawn.
    void ReleaseUnspawned();
    /// Once the pet screen is up: the level-up that happened while the room was away.
    void PlayPendingReveal();
    /// Shows another skin on the pet, as a dark shape when it is locked; not while the pet is in its sty.
    void PreviewSkin(const SkinConfig& skin, bool silhouette);
    void ClearPreview();

    Ref<TamagochiRoom> CurrentRoom;

private:
    /// With its swag, its props, and as far grown as the pet has shown, a level less while a level-up waits to be
    /// shown.
    SkinReferences* Dress(const SkinConfig& skin);
    void OnSkinChanged(const SkinConfig& skin);
    /// The pet stands behind the sty's door: it comes out in the look chosen while it slept.
    void ApplyPendingStySkin();
    /// The part that the skin level grows, and the look that grows it, for the coming level-up's show.
    void PrepareUpgradeReveal(int skinLevel);
    /// A level reached: the room's pet is told what grows, or a model without a room takes the level at once.
    void OnLevelUp(int level);
    static Task<> PlayGrowUpNextFrameAsync(TamagochiRoomFactory& factory, Ref<TamagochiRoom> room);

    TamagochiController& _pet;
    SkinsService& _skins;
    SwagBoxService& _swag;
    PropsService& _props;
    Container& _services;
    // Between a finished preload and the spawn or the release.
    Template _loadedRoomPrefab;
    ContentHandle _roomLoad;
    const SkinConfig* _lastShownSkin = nullptr;
    Ref<SkinReferences> _currentSkinRefs;
    /// Shown in place of the selected skin while the wardrobe focuses it.
    const SkinConfig* _previewSkin = nullptr;
    /// Chosen while the pet was on its way to the sty or asleep in it: put on behind the door.
    const SkinConfig* _pendingStySkin = nullptr;
    /// The look the pet wore before a level-up that was not yet shown changed it: the room opens in it.
    const SkinConfig* _pendingRevealFromSkin = nullptr;
};

} // namespace Vostrelin
