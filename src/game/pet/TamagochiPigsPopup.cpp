/*
 * Lists the selected character's skins that are tied to pet levels, each as an entry made from a
 * template. On show, BuildSkinInfos picks the skins, Build makes and orders the entries, and
 * RefreshScrollLayout places them after the end of the frame, before the base class's show runs.
 * On hide the entries are destroyed, so the next opening is built from the unlocks and the
 * selection of that moment.
 */
#include "game/pet/TamagochiPigsPopup.h"

#include "engine/async/Waits.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/controls/ScrollView.h"
#include "engine/ui/layout/Layout.h"
#include "game/swag/skins/SkinsDatabase.h"
#include "game/swag/skins/SkinsService.h"

#include <set>

namespace Vostrelin {

REGISTER_COMPONENT(TamagochiSkinView);
REGISTER_COMPONENT(TamagochiPigsPopupView);
REGISTER_COMPONENT(TamagochiPigsPopup);

void TamagochiSkinView::Describe(Fields& f) {
    // An entry without one of its widgets shows the others.
    f.Optional("_levelUnlockText", _levelUnlockText);
    f.Optional("_preview", _preview);
    f.Optional("_lockedOverlay", _lockedOverlay);
    f.Optional("_nameText", _nameText);
    f.Optional("_mainBGImage", _mainBGImage);
    f.Optional("_selectedHighlight", _selectedHighlight);
}

void TamagochiSkinView::Setup(const SkinConfig& skin, bool unlocked, bool selected) {
    if (_preview) {
        _preview->SetSprite(skin.preview);
        // A skin without a preview turns the image off, so that no empty image is drawn.
        _preview->SetEnabled(static_cast<bool>(skin.preview));
    }
    if (_nameText) _nameText->SetText(skin.displayName);
    // The overlay takes the preview's place on a locked skin. An entry that has no overlay leaves
    // the preview's node as it is, locked or not.
    if (_lockedOverlay) {
        _lockedOverlay->GetNode().SetActive(!unlocked);
        if (_preview) _preview->GetNode().SetActive(unlocked);
    }
    if (_mainBGImage) _mainBGImage->SetColor(selected ? _selectedHighlight : Color(1, 1, 1, 1));
    if (_levelUnlockText) _levelUnlockText->SetText(fmt::format("{}", skin.UnlockTamagochiLevel()));
}

void TamagochiPigsPopupView::Describe(Fields& f) {
    PopupView::Describe(f);
    f("_scrollRect", _scrollRect);
    f("_contentRoot", _contentRoot);
    f("_skinViewTemplate", _skinViewTemplate);
}

// Clearing first makes a repeated call replace the list instead of adding to it.
void TamagochiPigsPopupView::Build(const std::vector<TamagochiSkinDisplayInfo>& skins) {
    Clear();
    std::vector<std::pair<int, Ref<Node>>> ordered;
    for (const TamagochiSkinDisplayInfo& info : skins) {
        if (!info.Skin) continue;
        const Ref<Node> view = Instantiate(_skinViewTemplate, _contentRoot);
        view->Require<TamagochiSkinView>().Setup(*info.Skin, info.Unlocked, info.Selected);
        _spawned.push_back(view);
        ordered.emplace_back(info.Skin->UnlockTamagochiLevel(), view);
    }
    // The entries are made in the order given and moved afterwards through their sibling index.
    // The stable sort keeps skins of one level in their given order: levels 5, 2, 5 come out as 2,
    // the first 5, the second 5.
    std::ranges::stable_sort(ordered, {}, &std::pair<int, Ref<Node>>::first);
    for (size_t i = 0; i < ordered.size(); ++i)
        ordered[i].second->SetSiblingIndex(static_cast<int>(i));
}

void TamagochiPigsPopupView::RefreshScrollLayout() {
    // The entries are rebuilt before the content, whose layout is made from their sizes.
    for (const Ref<Node>& view : _spawned)
        if (view)
            if (UiRect* rect = view->Get<UiRect>()) Layout::Rebuild(*rect);
    if (UiRect* content = _contentRoot->Get<UiRect>()) {
        Layout::Rebuild(*content);
        content->SetAnchoredPosition({content->AnchoredPosition().x, 0});
    }
    _scrollRect->SetVerticalNormalizedPosition(1);
}

void TamagochiPigsPopupView::Clear() {
    // The member is emptied before the nodes are destroyed, so a second call finds nothing left to
    // do; Build and OnHide can both clear.
    for (const Ref<Node>& view : std::exchange(_spawned, {}))
        if (view) view->Destroy();
}

std::vector<TamagochiSkinDisplayInfo> TamagochiPigsPopup::BuildSkinInfos(const SkinsDatabase& database,
                                                                         const SkinsService& skins) {
    const std::string& selected = skins.SelectedSkinId();
    const SkinsDatabase::SkinList ofCharacter = database.SkinsOf(skins.SelectedCharacter());
    // The bases are gathered in a pass of their own, because a base may stand before the skin
    // built on it. A skin of level 4 on a base of level 0 lists both, while a skin of level 0 that
    // is the base of none of them is left out.
    std::set<std::string> bases;
    for (const SkinConfig* skin : ofCharacter)
        if (skin->UnlockTamagochiLevel() > 0) bases.insert(database.BaseSkinIdOf(*skin));
    std::vector<TamagochiSkinDisplayInfo> infos;
    for (const SkinConfig* skin : ofCharacter)
        if (skin->UnlockTamagochiLevel() > 0 || bases.contains(skin->skinId))
            infos.push_back({skin, skins.IsUnlocked(skin->skinId), skin->skinId == selected});
    return infos;
}

Task<> TamagochiPigsPopup::OnShow(CancellationToken ct) {
    if (const Ref<TamagochiPigsPopupView> view = FindView<TamagochiPigsPopupView>()) {
        view->Build(BuildSkinInfos(*_database, *_skins));
        // The entries take their sizes in the frame's layout pass; the list is laid out from them after it.
        co_await EndOfFrame(ct);
        view->RefreshScrollLayout();
    }
    co_await PopupController::OnShow(ct);
}

Task<> TamagochiPigsPopup::OnHide(CancellationToken ct) {
    if (const Ref<TamagochiPigsPopupView> view = FindView<TamagochiPigsPopupView>()) view->Clear();
    return PopupController::OnHide(ct);
}

} // namespace Vostrelin
