/*
 * Builds the row of skin cards for the worn character and keeps track of the one in focus. Rebuild
 * destroys the cards and spawns them anew from the swag catalogue, and it runs after a change of
 * ownership, equipment or focus. A click ends in SetFocus, which raises FocusChanged for its
 * listeners, or equips at once when there are none; EquipFocused then puts an owned skin on. The
 * card view only draws what Setup hands it, so the rules about groups, order and focus live in the
 * row.
 */
#include "game/pet/room/TamagochiSkinsRow.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/controls/Button.h"
#include "game/swag/SwagBoxService.h"
#include "game/swag/SwagBoxesConfig.h"
#include "game/swag/skins/SkinsService.h"

namespace Vostrelin {

REGISTER_COMPONENT(TamagochiSkinCardView);
REGISTER_COMPONENT(TamagochiSkinsRow);

void TamagochiSkinCardView::Describe(Fields& f) {
    f("_background", _background);
    f("_preview", _preview);
    f("_nameText", _nameText);
    f.Optional("_boostText", _boostText);
    f.Optional("_unlockText", _unlockText);
    f.Optional("_selectedObjects", _selectedObjects);
    f.Optional("_focusObjects", _focusObjects);
    f.Optional("_lockedObject", _lockedObject);
    f.Optional("_lockIcon", _lockIcon);
    f.Optional("_boxIcon", _boxIcon);
    f.Optional("_boostLift", _boostLift);
}

void TamagochiSkinCardView::Construct() {
    // The button is optional: a card without one is drawn but takes no clicks.
    if (auto* button = GetNode().Get<Button>())
        button->clicked.Subscribe(this, [this] {
            // The function may be empty, as for the look worn without an item, and calling an
            // empty std::function would throw.
            if (_clicked) _clicked();
        });
}

void TamagochiSkinCardView::Setup(const TamagochiSkinCardInfo& info, std::function<void()> clicked) {
    using Kind = TamagochiSkinCardKind;
    _clicked = std::move(clicked);
    _background->SetColor(info.Color);
    _preview->SetSprite(info.Preview);
    // The preview is hidden on a card that is not owned, and on an owned one that came without a
    // sprite.
    _preview->GetNode().SetActive(info.Kind == Kind::Owned && info.Preview);
    _nameText->SetText(info.Name);
    if (_boostText) {
        _boostText->SetText(info.Boost);
        _boostText->GetNode().SetActive(!info.Boost.empty());
    }
    for (const Ref<Node>& marker : _selectedObjects)
        if (marker) marker->SetActive(info.Kind == Kind::Owned && info.Selected);
    for (const Ref<Node>& marker : _focusObjects)
        if (marker) marker->SetActive(info.Focused);
    // Both kinds of unowned card show the locked object; the two icons below tell them apart.
    if (_lockedObject) _lockedObject->SetActive(info.Kind != Kind::Owned);
    if (_lockIcon) _lockIcon->SetActive(info.Kind == Kind::LevelLocked);
    if (_boxIcon) _boxIcon->SetActive(info.Kind == Kind::Box);
    // Only the unlock text is handled from here on, so whatever concerns every card belongs above
    // this return.
    if (!_unlockText) return;
    _unlockText->SetText(info.UnlockText);
    auto& rect = _unlockText->GetNode().Require<UiRect>();
    // The position is remembered at the first Setup, so that later calls lift from the same place
    // instead of adding up. With a base y of 10 and a lift of 24, a card with a boost sits at 34
    // however often it is set up.
    if (!_unlockTextBase) _unlockTextBase = rect.AnchoredPosition();
    rect.SetAnchoredPosition(*_unlockTextBase + Vector2(0, info.Boost.empty() ? 0 : _boostLift));
}

std::string TamagochiSkinsRow::BoostOf(const SwagBoxItemConfig& item) {
    return item.effects.empty() ? std::string() : item.effects.front().FormatShort();
}

void TamagochiSkinsRow::Describe(Fields& f) {
    f("_content", _content);
    f("_cardPrefab", _cardPrefab);
    f.Optional("_plainColor", _plainColor);
}

void TamagochiSkinsRow::Start() {
    // Either event can move a card to another group or change the worn one, so both lead to a full
    // rebuild.
    _swag->OnEquippedChanged.Subscribe(this, &TamagochiSkinsRow::Rebuild);
    _swag->OnOwnedChanged.Subscribe(this, &TamagochiSkinsRow::Rebuild);
    Rebuild();
}

void TamagochiSkinsRow::OnDestroy() {
    if (!_swag) return;
    _swag->OnEquippedChanged.Unsubscribe(this);
    _swag->OnOwnedChanged.Unsubscribe(this);
}

// False also when nothing is in focus, which is why EquipFocused tests for a null focus on its
// own.
bool TamagochiSkinsRow::FocusedLocked() const {
    return _focused && !_swag->IsOwned(_focused->id);
}

void TamagochiSkinsRow::SetFocus(const SwagBoxItemConfig* item) {
    // With no listener to show a focus, a click on an owned card equips it directly and a click on
    // a locked one does nothing. _focused is left as it is on this path.
    if (!FocusChanged.HasSubscribers()) {
        if (item && _swag->IsOwned(item->id)) _swag->TryEquip(item->id, false);
        return;
    }
    if (item == _focused) return;
    _focused = item;
    // The cards are rebuilt before the event, so listeners find the row already up to date.
    Rebuild();
    FocusChanged.Raise();
}

void TamagochiSkinsRow::EquipFocused() {
    if (!_focused || FocusedLocked()) return;
    // ClearFocus sets _focused to null when FocusChanged has subscribers, so the id has to be
    // copied first.
    const std::string id = _focused->id;
    ClearFocus();
    _swag->TryEquip(id, false);
}

void TamagochiSkinsRow::Spawn(const TamagochiSkinCardInfo& info, std::function<void()> clicked) {
    const Ref<Node> card =
        Services() ? Services()->Instantiate(_cardPrefab, _content) : Instantiate(_cardPrefab, _content);
    card->Require<TamagochiSkinCardView>().Setup(info, std::move(clicked));
    _cards.push_back(card);
}

void TamagochiSkinsRow::Rebuild() {
    using Kind = TamagochiSkinCardKind;
    // The list is emptied before the first Destroy, so _cards does not hold nodes that are going
    // away.
    for (const Ref<Node>& card : std::exchange(_cards, {}))
        if (card) card->Destroy();
    // The focus ends once its item is worn or no longer fits the character. It is cleared before
    // the cards are spawned, as their Focused flags read it.
    const bool dropped = _focused && (_swag->IsEquipped(_focused->id) || !_swag->FitsSelectedCharacter(*_focused));
    if (dropped) _focused = nullptr;
    // Runs on leaving the function, the early return included, so listeners hear of the dropped
    // focus after the new cards are in place.
    const ScopeExit tell([this, dropped] {
        if (dropped) FocusChanged.Raise();
    });
    if (!_content || !_cardPrefab) return;

    // The click functions and _focused keep pointers into the catalogue, so its items must stay
    // where they are while the cards exist.
    std::vector<const SwagBoxItemConfig*> owned, levelLocked, boxed;
    for (const SwagBoxItemConfig& item : _swag->Catalogue().Items()) {
        if (!item.IsSkinItem() || !_swag->FitsSelectedCharacter(item)) continue;
        const SkinConfig* skin = _skins->FindSkin(item.skin->skinId);
        // The first match decides the group. An unowned league-exclusive skin is listed only if a
        // pet level brings it, and an unowned one that the skins service does not know is left
        // out.
        if (_swag->IsOwned(item.id))
            owned.push_back(&item);
        else if (skin && skin->UnlockTamagochiLevel() >= 1)
            levelLocked.push_back(&item);
        else if (skin && !item.leagueExclusive)
            boxed.push_back(&item);
    }
    // Base skins lead the owned group. The stable algorithms keep the catalogue's order among
    // equals: levels 5, 2, 5 become 2, 5, 5 with the two fives in their old order.
    std::ranges::stable_partition(owned, [this](const auto* item) { return _swag->IsBaseSkinItem(*item); });
    std::ranges::stable_sort(levelLocked, {}, [](const auto* item) { return item->skin->UnlockTamagochiLevel(); });
    std::ranges::stable_sort(boxed, {}, [](const auto* item) { return item->rarity; });

    const auto color = [this](const SwagBoxItemConfig& item) {
        return _swag->Catalogue().GetBackgroundColor(item.rarity);
    };
    // The look worn without an item of the wardrobe behind it still leads the row, as the one worn.
    const std::string& selectedId = _skins->SelectedSkinId();
    if (!selectedId.empty() &&
        std::ranges::none_of(owned, [&](const SwagBoxItemConfig* item) { return item->skin->skinId == selectedId; })) {
        const SkinConfig& selected = _skins->GetSelectedSkin();
        // This card is in focus whenever no item is. It gets no click function, since there is no
        // item to hand to SetFocus.
        Spawn({.Kind = Kind::Owned,
               .Name = selected.displayName,
               .Preview = selected.preview,
               .Color = _plainColor,
               .Selected = true,
               .Focused = !_focused},
              {});
    }
    for (const SwagBoxItemConfig* item : owned) {
        // With no focus set, the worn card shows as focused, so a click on it clears the focus
        // instead of setting one.
        const bool worn = _swag->IsEquipped(item->id);
        Spawn({.Kind = Kind::Owned,
               .Name = item->skin->displayName,
               .Preview = item->skin->preview,
               .Color = color(*item),
               .Selected = worn,
               .Boost = BoostOf(*item),
               .Focused = _focused ? _focused == item : worn},
              [this, item, worn] { SetFocus(worn ? nullptr : item); });
    }
    // Unowned cards carry no preview and no boost. A second click on the focused one lets the
    // focus go through Toggle.
    for (const SwagBoxItemConfig* item : levelLocked)
        Spawn({.Kind = Kind::LevelLocked,
               .Name = item->skin->displayName,
               .Color = color(*item),
               .UnlockText = fmt::format("LV {}", item->skin->UnlockTamagochiLevel()),
               .Focused = _focused == item},
              [this, item] { Toggle(*item); });
    for (const SwagBoxItemConfig* item : boxed)
        Spawn({.Kind = Kind::Box,
               .Name = item->skin->displayName,
               .Color = color(*item),
               .UnlockText = "BOX",
               .Focused = _focused == item},
              [this, item] { Toggle(*item); });
}

} // namespace Vostrelin
