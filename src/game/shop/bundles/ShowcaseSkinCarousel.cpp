/*
 * Builds the list of skins for the showcase and puts one model at a time on the mount. A rebuild
 * runs through BuildSkins, Fill and Show, while stepping only moves _index and calls Show again.
 * Show destroys the old model and assembles the next from its framing, then raises OnSkinShown.
 * The helpers below Show work on _instance and _currentSkinRefs, so they may run only after Show
 * has set them. OwnedOnly decides the list, the starting index, the skin displayed and the way it
 * is dressed.
 */
#include "game/shop/bundles/ShowcaseSkinCarousel.h"

#include "engine/animation/Animator.h"
#include "engine/ui/controls/Button.h"
#include "game/common/Collections.h"
#include "game/config/BundlesConfig.h"
#include "game/flight/body/PigAnimator.h"
#include "game/flight/body/outfit/PigAttachmentSpawner.h"
#include "game/pet/TamagochiController.h"
#include "game/swag/PropsService.h"
#include "game/swag/skins/SkinReferences.h"
#include "game/swag/skins/SkinsService.h"

namespace Vostrelin {

REGISTER_COMPONENT(ShowcaseSkinCarousel);

void ShowcaseSkinCarousel::Attachment::Describe(Fields& f) {
    f("prefab", prefab);
    f("parentName", parentName);
    f("localPosition", localPosition);
    f("localEulerAngles", localEulerAngles);
    f("localScale", localScale);
}

void ShowcaseSkinCarousel::Framing::Describe(Fields& f) {
    f("skinId", skinId);
    f("localPosition", localPosition);
    f("localEulerAngles", localEulerAngles);
    f("localScale", localScale);
    f("animatorState", animatorState);
    f("hiddenChildren", hiddenChildren);
    f.Optional("nitroPrefab", nitroPrefab);
    f("attachments", attachments);
}

void ShowcaseSkinCarousel::Describe(Fields& f) {
    f.Optional("_mount", _mount);
    f.Optional("_prevButton", _prevButton);
    f.Optional("_nextButton", _nextButton);
    f("_framings", _framings);
    f.Optional("_wingsPrefab", _wingsPrefab);
    f("_previewSkins", _previewSkins);
}

void ShowcaseSkinCarousel::Construct() {
    if (_prevButton) _prevButton->clicked.Subscribe(this, &ShowcaseSkinCarousel::Prev);
    if (_nextButton) _nextButton->clicked.Subscribe(this, &ShowcaseSkinCarousel::Next);
}

void ShowcaseSkinCarousel::OnDestroy() {
    // Subscriptions are keyed by `this`, so this removes what Construct added.
    if (_prevButton) _prevButton->clicked.Unsubscribe(this);
    if (_nextButton) _nextButton->clicked.Unsubscribe(this);
}

/// Through the game's own skins service, so that what this shows is what the game saves.
void ShowcaseSkinCarousel::Rebuild() {
    // Kept until the next rebuild, so stepping through the list applies this level even if the pet
    // has grown since.
    _tamagochiLevel = _pet->CurrentLevel();
    Fill(BuildSkins(_skinsService->UnlockedSkinIds()), _skinsService->SelectedSkinId());
}

// Keeps the configured order and silently drops ids the skins service cannot find. Ownership is
// not checked.
std::vector<const SkinConfig*> ShowcaseSkinCarousel::PreviewSkins() const {
    std::vector<const SkinConfig*> skins;
    for (const std::string& id : _previewSkins)
        if (const SkinConfig* skin = _skinsService->FindSkin(id)) skins.push_back(skin);
    return skins;
}

std::vector<const SkinConfig*> ShowcaseSkinCarousel::BuildSkins(const std::vector<std::string>& unlocked) const {
    const SkinConfig& defaultSkin = _skinsDatabase->DefaultSkin();
    std::vector<const SkinConfig*> skins;
    // Picker mode starts with the default skin, so its list is never empty and the preview
    // fallback below serves shop mode alone.
    if (OwnedOnly) skins.push_back(&defaultSkin);
    for (const BundleEntry& bundle : BundlesConfig::Current().Bundles) {
        if (!bundle.Enabled || bundle.SkinId.empty()) continue;
        // The callback decides ownership when it is set; otherwise a bundle is owned if its skin
        // is unlocked. Comparing the answer with OwnedOnly serves both modes: false keeps the
        // bundles the player lacks, true the ones they have.
        const bool owned = IsBundleOwned ? IsBundleOwned(bundle.Id) : Contains(unlocked, bundle.SkinId);
        if (owned != OwnedOnly) continue;
        // The database answers a skin it hides with the default one.
        const SkinConfig& skin = _skinsDatabase->GetById(bundle.SkinId);
        // A differing id means the default skin came back in place of a hidden one, so the bundle
        // is left out instead of showing the wrong model.
        if (skin.skinId != bundle.SkinId) continue;
        if (OwnedOnly && skin.character == defaultSkin.character) continue;
        skins.push_back(&skin);
    }
    if (skins.empty() && !_previewSkins.empty()) {
        Log::Info("[Bundles] No enabled bundle to show - using the showcase preview list.");
        return PreviewSkins();
    }
    return skins;
}

void ShowcaseSkinCarousel::Fill(const std::vector<const SkinConfig*>& skins, const std::string& startSkinId) {
    _skins.clear();
    // Skins without a prefab are dropped before counting, so each index in _skins has a model that
    // Show can instantiate.
    for (const SkinConfig* skin : skins)
        if (skin && skin->skinPrefab) _skins.push_back(skin);
    // The base skin's id is accepted too, because the list may hold the base while the start skin
    // is a variant of it. With no match the index stays 0; with several the last one wins.
    const std::string& startBaseId = _skinsDatabase->BaseSkinIdOf(_skinsDatabase->GetById(startSkinId));
    const int count = static_cast<int>(_skins.size());
    _index = 0;
    if (OwnedOnly) {
        for (int i = 0; i < count; ++i)
            if (_skins[i]->skinId == startSkinId || _skins[i]->skinId == startBaseId) _index = i;
    } else if (count > 0) {
        // Wraps any start index into the list: with 3 skins, 7 gives 1 and -4 also gives 1.
        _index = std::abs(ShopStartIndex) % count;
    }
    for (const Ref<Button>& button : {_prevButton, _nextButton})
        if (button) button->GetNode().SetActive(count > 1);
    Show();
}

void ShowcaseSkinCarousel::Step(int delta) {
    const int count = static_cast<int>(_skins.size());
    if (count < 2) return;
    // Adding count keeps the left side of % from going negative: with 3 skins, back from 0 is (0 -
    // 1 + 3) % 3 = 2, and forward from 2 is (2 + 1 + 3) % 3 = 0.
    _index = (_index + delta + count) % count;
    Show();
}

const SkinConfig* ShowcaseSkinCarousel::CurrentSkin() const {
    // The range check covers an empty list, where _index is 0 but there is nothing to point at.
    // Show then just clears the mount.
    return _index >= 0 && _index < static_cast<int>(_skins.size()) ? _skins[_index] : nullptr;
}

void ShowcaseSkinCarousel::Show() {
    // The members are emptied before the early return below, so the accessors give null, not parts
    // of the destroyed model, when there is no skin or mount.
    if (const Ref<Node> old = std::exchange(_instance, nullptr)) old->Destroy();
    _currentSkinRefs = nullptr;
    _currentNitro = nullptr;
    const SkinConfig* skin = CurrentSkin();
    if (!skin || !_mount) return;

    // Framing follows the listed skin, even when WornSkinOf puts another model in its place.
    const Framing& framing = FramingFor(skin->skinId);
    const SkinConfig* displayed = OwnedOnly && WornSkinOf ? WornSkinOf(*skin) : nullptr;
    if (!displayed || !displayed->skinPrefab) displayed = skin;

    _instance = Instantiate(displayed->skinPrefab, _mount);
    _currentSkinRefs = _instance->Get<SkinReferences>();
    // Shop mode shows level 0 whatever the pet's level; picker mode uses the level read by
    // Rebuild.
    if (_currentSkinRefs) _currentSkinRefs->ApplyUpgradeLevel(OwnedOnly ? displayed->GetSkinLevel(_tamagochiLevel) : 0);
    // Runs before wings, nitro and attachments are added, so the hidden paths are looked up
    // without them.
    HideExtras(framing);
    _instance->SetLocalPosition(framing.localPosition);
    _instance->SetLocalEulerAngles(framing.localEulerAngles);
    _instance->SetLocalScale(framing.localScale);
    if (_currentSkinRefs && _currentSkinRefs->Animator() && !framing.animatorState.empty())
        _currentSkinRefs->Animator()->Play(framing.animatorState);

    AttachWings();
    AttachNitro(framing);
    Attach(framing);
    Dress(*skin, *displayed);
    // Raised before the layer is set, so that anything a listener adds under the model also gets
    // the mount's layer. The references are null if the model has no SkinReferences.
    OnSkinShown.Raise(*skin, _currentSkinRefs.Get());
    _instance->SetLayerRecursively(_mount->Layer());
}

// Falls back from an exact id to the first framing, then to the built-in defaults. The result
// refers to a member, so it stays valid as long as _framings is not changed.
const ShowcaseSkinCarousel::Framing& ShowcaseSkinCarousel::FramingFor(const std::string& skinId) const {
    if (const auto found = std::ranges::find(_framings, skinId, &Framing::skinId); found != _framings.end())
        return *found;
    if (_framings.empty()) return _defaultFraming;
    Log::Warning("[Bundles] No showcase framing for skin '{}' — using '{}'.", skinId, _framings.front().skinId);
    return _framings.front();
}

void ShowcaseSkinCarousel::HideExtras(const Framing& framing) const {
    // An empty path becomes a null node and is skipped, as is a path this model does not have.
    for (const std::string& path : framing.hiddenChildren)
        if (const Ref<Node> child = path.empty() ? Ref<Node>() : _instance->Find(path)) child->SetActive(false);
}

void ShowcaseSkinCarousel::AttachWings() const {
    if (!_wingsPrefab || !_currentSkinRefs) return;
    const Ref<Node> root = _currentSkinRefs->WingsRoot();
    if (!root) return Log::Warning("[Bundles] Showcase skin has no WingsRoot - wings skipped.");
    const Ref<Node> wings = PigAttachmentSpawner::Spawn(root, _wingsPrefab);
    // The glow that greets a part as it appears in flight; only templates name its component.
    wings->Walk([](Node& node) {
        for (const auto& component : node.Components()) {
            // Through a reference to the polymorphic base, typeid gives the component's actual
            // type.
            const Component& kind = *component;
            if (TypeName(typeid(kind)) == "PartGlowEffect") component->SetEnabled(false);
        }
    });
}

void ShowcaseSkinCarousel::AttachNitro(const Framing& framing) {
    if (!framing.nitroPrefab || !_instance) return;
    const Ref<Node> marker = _instance->Find(ShippedNitroName);
    // Made a sibling of the marker, so the pose copied from it applies under the same parent.
    // Without a marker it hangs from the model's root with a default pose.
    _currentNitro = Instantiate(framing.nitroPrefab, marker ? marker->Parent() : _instance);
    if (marker) {
        NodePose::Of(*marker).ApplyTo(*_currentNitro);
    } else {
        Log::Warning("[Bundles] Skin has no 'FireBoost' to copy placement from - the showcase nitro may sit wrong.");
        NodePose{}.ApplyTo(*_currentNitro);
    }
    // Starts switched off, and nothing in this class turns it on; CurrentNitro hands it out for
    // that.
    _currentNitro->SetActive(false);
}

void ShowcaseSkinCarousel::Attach(const Framing& framing) const {
    for (const Attachment& attachment : framing.attachments) {
        if (!attachment.prefab || attachment.parentName.empty()) continue;
        // The root's own name is compared first, so an attachment can name the model itself as
        // well as a node below it.
        const Ref<Node> parent =
            _instance->Name() == attachment.parentName ? _instance : _instance->FindDescendant(attachment.parentName);
        if (!parent) {
            Log::Warning("[Bundles] Showcase attachment target '{}' is not in this skin.", attachment.parentName);
            continue;
        }
        PigAttachmentSpawner::Spawn(parent, attachment.prefab, attachment.localPosition, attachment.localEulerAngles,
                                    attachment.localScale);
    }
}

// Picker mode leaves everything to DressWorn when it is set. Otherwise the bundle is looked up by
// the listed skin, and its swag goes on before its props; a skin without a bundle stays undressed.
void ShowcaseSkinCarousel::Dress(const SkinConfig& skin, const SkinConfig& displayed) const {
    if (!_currentSkinRefs) return;
    SkinReferences& rig = *_currentSkinRefs;
    if (OwnedOnly && DressWorn) return DressWorn(displayed, rig);
    const BundleEntry* bundle = BundlesConfig::Current().GetBundleForSkin(skin.skinId);
    if (!bundle) return;
    if (!bundle->SwagIds.empty() && DressSwag) DressSwag(displayed, rig, bundle->SwagIds);
    // Shown, not given.
    if (!bundle->PropIds.empty()) _props->ApplyProps(rig, bundle->PropIds);
}

} // namespace Vostrelin
