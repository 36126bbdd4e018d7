/*
 * Shows how far the pet's level is towards the next level that unlocks a skin of the selected
 * character. Start subscribes to level-ups, config changes and skin changes, and each of them
 * leads to Refresh, which works everything out again from the services. OnDestroy takes these
 * three subscriptions back.
 */
#include "game/pet/TamagochiNextPigFragment.h"

#include "engine/core/Format.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/controls/Button.h"
#include "game/pet/TamagochiController.h"
#include "game/pet/TamagochiPigsPopup.h"
#include "game/swag/skins/SkinsDatabase.h"
#include "game/swag/skins/SkinsService.h"
#include "game/ui/popups/PopupService.h"

namespace Vostrelin {

REGISTER_COMPONENT(TamagochiNextPigFragment);

// The lowest match is kept, so the skins may come in any order. With unlock levels 3, 8 and 5 and
// a level of 3, the 3 is already reached and the result is 5.
int TamagochiNextPigFragment::NextUnlockLevel(const std::vector<const SkinConfig*>& skins, int level) {
    int next = 0;
    for (const SkinConfig* skin : skins)
        if (const int at = skin->UnlockTamagochiLevel(); at > level && (next == 0 || at < next)) next = at;
    return next;
}

void TamagochiNextPigFragment::Describe(Fields& f) {
    f("_openButton", _openButton);
    f.Optional("_opensPigsPopup", _opensPigsPopup);
    f.Optional("_unlockLevelText", _unlockLevelText);
    f.Optional("_unlockLevelFormat", _unlockLevelFormat);
    f.Optional("_levelBarFill", _levelBarFill);
    f.Optional("_levelBarFillLayers", _levelBarFillLayers);
    f.Optional("_levelBarText", _levelBarText);
    f.Optional("_hiddenForCharacters", _hiddenForCharacters);
}

void TamagochiNextPigFragment::Start() {
    if (_opensPigsPopup)
        _openButton->clicked.Subscribe(this, [this] { _popups->ShowScheduled<TamagochiPigsPopup>(); });
    else
        _openButton->SetEnabled(false);
    _pet->OnLevelUp.Subscribe(this, [this](int) { Refresh(); });
    _pet->OnConfigChanged.Subscribe(this, &TamagochiNextPigFragment::Refresh);
    _skins->OnSkinChanged.Subscribe(this, [this](const SkinConfig&) { Refresh(); });
    Refresh();
}

void TamagochiNextPigFragment::OnDestroy() {
    if (_pet) {
        _pet->OnLevelUp.Unsubscribe(this);
        _pet->OnConfigChanged.Unsubscribe(this);
    }
    if (_skins) _skins->OnSkinChanged.Unsubscribe(this);
}

void TamagochiNextPigFragment::Refresh() {
    const SkinCharacter character = _skins->SelectedCharacter();
    const bool hidden = std::ranges::find(_hiddenForCharacters, character) != _hiddenForCharacters.end();
    const int level = _pet->CurrentLevel();
    // A hidden character counts as having no next skin, which gives a full bar and the bare level
    // as its text.
    const int next = hidden ? 0 : NextUnlockLevel(_database->SkinsOf(character), level);
    // The fill is measured from level 0, not from the last unlock: level 4 with the next skin at
    // 10 gives 0.4. The test of `next` also keeps a zero out of the division.
    const float fill = next < 1 ? 1 : std::clamp(static_cast<float>(level) / static_cast<float>(next), 0.0f, 1.0f);
    if (_levelBarFill) _levelBarFill->SetFillAmount(fill);
    for (const Ref<Image>& layer : _levelBarFillLayers)
        if (layer) layer->SetFillAmount(fill);
    if (_levelBarText)
        _levelBarText->SetText(next < 1 ? fmt::format("{}", level) : fmt::format("{} / {}", level, next));
    _openButton->GetNode().SetActive(!hidden);
    // The unlock text keeps its last state while hidden; the next Refresh for a shown character
    // sets it.
    if (hidden || !_unlockLevelText) return;
    _unlockLevelText->GetNode().SetActive(next >= 1);
    if (next >= 1) _unlockLevelText->SetText(Format(_unlockLevelFormat, next));
}

} // namespace Vostrelin
