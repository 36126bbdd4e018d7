/*
 * Loads the pet room's prefab ahead of time, spawns it, and keeps the pet's model in step with the
 * selected skin and level. `PreloadAsync` has to finish before each `Spawn`, because a spawn uses
 * up the prefab and its load handle. Every change of look goes through `Dress`, which also records
 * the skin and rig that the level-up code grows later. Skin changes that come while the pet is in
 * its sty flow, or while a reveal waits with the room closed, are kept as pending pointers and put
 * on during the reveal.
 */
#include "game/pet/room/TamagochiRoomFactory.h"

#include "engine/async/Waits.h"
#include "game/pet/TamagochiController.h"
#include "game/pet/room/TamagochiRoom.h"
#include "game/swag/PropsService.h"
#include "game/swag/SwagBoxService.h"
#include "game/swag/skins/SkinReferences.h"
#include "game/swag/skins/SkinsService.h"

namespace Vostrelin {

// Both handlers stay subscribed while no room exists, so each has to cope with a null
// `CurrentRoom`.
TamagochiRoomFactory::TamagochiRoomFactory(TamagochiController& pet, SkinsService& skins, SwagBoxService& swag,
                                           PropsService& props, Container& services)
    : _pet(pet), _skins(skins), _swag(swag), _props(props), _services(services) {
    _skins.OnSkinChanged.Subscribe(this, &TamagochiRoomFactory::OnSkinChanged);
    _pet.OnLevelUp.Subscribe(this, &TamagochiRoomFactory::OnLevelUp);
}

Task<> TamagochiRoomFactory::PreloadAsync(CancellationToken ct) {
    ReleaseUnspawned();
    LoadedTemplate loaded = co_await OnDemandPrefab::LoadAsync(_pet.Config().RoomPrefab, ct);
    ReleaseUnspawned(); // a preload that finished meanwhile: the last one to finish stays
    _loadedRoomPrefab = std::move(loaded.prefab);
    _roomLoad = std::move(loaded.handle);
}

void TamagochiRoomFactory::ReleaseUnspawned() {
    if (_roomLoad.IsValid()) _roomLoad.Release();
    _roomLoad = {};
    _loadedRoomPrefab = {};
}

Ref<Node> TamagochiRoomFactory::Spawn(Ref<Node> parent) {
    // The old room goes before the preload is checked, so a throw below leaves no current room.
    if (CurrentRoom) CurrentRoom->GetNode().Destroy();
    CurrentRoom = nullptr;
    if (!_loadedRoomPrefab || !_roomLoad.IsValid())
        throw std::logic_error("Tamagochi room spawned before PreloadAsync finished.");
    // A grow that ended while the room was closed completes now, before the pet takes its place.
    _pet.CheckGrowTimer();
    // Both members are emptied as they are handed over, so a later `ReleaseUnspawned` cannot
    // release the load that the instance now holds.
    const Template prefab = std::exchange(_loadedRoomPrefab, {});
    const Ref<Node> instance =
        OnDemandPrefab::InstantiateLeased(_services, prefab, std::exchange(_roomLoad, {}), std::move(parent));
    const Ref<TamagochiRoom> room = instance->Get<TamagochiRoom>();
    if (!room) {
        instance->Destroy();
        throw std::logic_error(fmt::format("Tamagochi room '{}' has no TamagochiRoom on its root.", instance->Name()));
    }
    CurrentRoom = room;
    _pendingStySkin = nullptr;
    _previewSkin = nullptr;
    room->OnReadyBehindDoor.Subscribe(this, &TamagochiRoomFactory::ApplyPendingStySkin);
    Dress(_pendingRevealFromSkin ? *_pendingRevealFromSkin : _skins.GetSelectedSkin());
    return instance;
}

// Returns null without a room, a skin prefab or a `SkinReferences` on the model's root; the
// previous look and the recorded skin then stay as they were.
SkinReferences* TamagochiRoomFactory::Dress(const SkinConfig& skin) {
    if (!CurrentRoom || !skin.skinPrefab) return nullptr;
    const Ref<Node> model = Instantiate(skin.skinPrefab);
    auto* rig = model->Get<SkinReferences>();
    if (!rig) {
        model->Destroy();
        return nullptr;
    }
    CurrentRoom->ApplySkin(*rig);
    _swag.ApplyToTamagochi(*rig);
    _props.ApplyToTamagochi(*rig);
    // At level 3 with a reveal waiting, the pet is dressed as level 2; the clamp keeps level 0
    // from becoming -1.
    const int shownLevel = std::max(0, _pet.CurrentLevel() - (_pet.PendingGrowReveal() ? 1 : 0));
    rig->ApplyUpgradeLevel(skin.GetSkinLevel(shownLevel));
    // Only the address is kept, so the config must outlive this call. A previewed skin is recorded
    // here too.
    _lastShownSkin = &skin;
    _currentSkinRefs = Ref<SkinReferences>(rig);
    return rig;
}

void TamagochiRoomFactory::PreviewSkin(const SkinConfig& skin, bool silhouette) {
    if (!CurrentRoom || CurrentRoom->IsInStyFlow()) return;
    _previewSkin = &skin;
    Dress(skin);
    if (silhouette) CurrentRoom->ShowSilhouette();
}

void TamagochiRoomFactory::ClearPreview() {
    // The preview is forgotten even during the sty flow, when the selected skin is not put back
    // on.
    if (!std::exchange(_previewSkin, nullptr)) return;
    if (CurrentRoom && !CurrentRoom->IsInStyFlow()) Dress(_skins.GetSelectedSkin());
}

void TamagochiRoomFactory::OnSkinChanged(const SkinConfig& skin) {
    _previewSkin = nullptr;
    if (!CurrentRoom) {
        // Only the first change is recorded: going from A to B to C with the room closed still
        // leaves A as the look to open in.
        if (_pet.PendingGrowReveal() && !_pendingRevealFromSkin && _lastShownSkin &&
            _lastShownSkin->skinId != skin.skinId)
            _pendingRevealFromSkin = _lastShownSkin;
        return;
    }
    if (!CurrentRoom->IsInStyFlow()) {
        Dress(skin);
        return;
    }
    // It comes out of the sty in it.
    _pendingStySkin = &skin;
    CurrentRoom->MarkSkinChangeCelebration();
}

void TamagochiRoomFactory::ApplyPendingStySkin() {
    if (_pendingStySkin && CurrentRoom) Dress(*_pendingStySkin);
    _pendingStySkin = nullptr;
}

// Callers must first check that `CurrentRoom` and `_currentSkinRefs` are set, as both are
// dereferenced here.
void TamagochiRoomFactory::PrepareUpgradeReveal(int skinLevel) {
    // It comes out as it went in; the part grows once the camera is on it.
    CurrentRoom->SetUpgradedPart(_currentSkinRefs->GetUpgradedShape(skinLevel).value_or(""),
                                 [grown = _currentSkinRefs, skinLevel] {
                                     if (grown) grown->ApplyUpgradeLevel(skinLevel);
                                 });
}

void TamagochiRoomFactory::OnLevelUp(int level) {
    if (_currentSkinRefs && _lastShownSkin) {
        const int skinLevel = _lastShownSkin->GetSkinLevel(level);
        if (CurrentRoom)
            PrepareUpgradeReveal(skinLevel);
        else
            _currentSkinRefs->ApplyUpgradeLevel(skinLevel);
    }
    if (CurrentRoom) PlayGrowUpNextFrameAsync(*this, CurrentRoom).Forget();
}

Task<> TamagochiRoomFactory::PlayGrowUpNextFrameAsync(TamagochiRoomFactory& factory, Ref<TamagochiRoom> room) {
    // The level-up's own events have all been heard by then.
    co_await NextFrame(room->DestroyToken());
    // The room may have been closed or replaced during the wait, so only the one that is still
    // current plays the level-up.
    if (room && factory.CurrentRoom == room) room->PlayGrowUp();
}

void TamagochiRoomFactory::PlayPendingReveal() {
    if (!CurrentRoom) {
        _pendingRevealFromSkin = nullptr;
        return;
    }
    if (!_pet.ConsumePendingGrowReveal()) {
        // With no level-up to show, a room that opened in the old look changes to the selected
        // skin at once.
        if (std::exchange(_pendingRevealFromSkin, nullptr)) Dress(_skins.GetSelectedSkin());
        return;
    }
    // It went into the sty in the look it wore before; it comes out in the new one.
    if (_pendingRevealFromSkin) {
        // Has to be set before `PlayGrowReveal`, since `ApplyPendingStySkin` reads it when the
        // room reports the pet behind the door.
        _pendingStySkin = &_skins.GetSelectedSkin();
        CurrentRoom->MarkSkinChangeCelebration();
    }
    _pendingRevealFromSkin = nullptr;
    if (_currentSkinRefs && _lastShownSkin) PrepareUpgradeReveal(_lastShownSkin->GetSkinLevel(_pet.CurrentLevel()));
    CurrentRoom->PlayGrowReveal();
    CurrentRoom->PlayGrowUp();
}

} // namespace Vostrelin
