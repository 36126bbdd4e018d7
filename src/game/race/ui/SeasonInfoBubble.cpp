/*
 * Fills, opens and closes a bubble that lists season rewards by place. SetContent stores the rows
 * and the two callbacks that turn a reward into an icon and an amount; Open then binds the rows
 * through FillLines, moves the panel to its anchor and plays one sequence with each row's Reveal
 * nested in it. Rows and their reward cells are pooled: a longer list adds more, and a shorter one
 * hides the surplus. Open and Close share _sequence, and each kills what the other left running.
 */
#include "game/race/ui/SeasonInfoBubble.h"

#include "engine/animation/Tweens.h"
#include "engine/animation/UiTweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/layout/Layout.h"

namespace Vostrelin {

REGISTER_COMPONENT(SeasonInfoReward);
REGISTER_COMPONENT(SeasonInfoRow);
REGISTER_COMPONENT(SeasonInfoBubble);

void SeasonInfoReward::Describe(Fields& f) {
    f("_icon", _icon);
    f("_amount", _amount);
}

// An icon that tests false disables the image and an empty amount hides its text. Both are set
// either way, because a pooled cell still carries the state of its last reward.
void SeasonInfoReward::Bind(const Sprite& icon, const std::string& amount) {
    _icon->SetSprite(icon);
    _icon->SetEnabled(static_cast<bool>(icon));
    _amount->SetText(amount);
    _amount->GetNode().SetActive(!amount.empty());
}

// The scale drops to zero at the call, not when the tween starts, so a cell whose turn comes later
// in the row's sequence stays unseen until then.
Tween SeasonInfoReward::Reveal() {
    GetNode().SetLocalScale(Vector3(0));
    return Tweens::Scale(GetNode(), 1.0f, 0.3f).SetEase(Ease::OutBack, 2);
}

void SeasonInfoRow::Describe(Fields& f) {
    f("_group", _group);
    f("_place", _place);
    f("_medal", _medal);
    f("_placeText", _placeText);
    f.Optional("_topIcon", _topIcon);
    f("_topFormat", _topFormat);
    f("_medalSprites", _medalSprites);
    f("_itemTemplate", _itemTemplate);
    f("_itemsRoot", _itemsRoot);
    f.Optional("_separator", _separator);
}

void SeasonInfoRow::Bind(const SeasonRewardRow& row, const RewardIconOf& icon, const RewardAmountOf& amount,
                         bool separator) {
    if (_separator) _separator->SetActive(separator);
    // A medal needs a range of exactly one place and a sprite for it: places 1 to 1 take
    // _medalSprites[0], while 4 to 10 show "Top 10". A single place beyond the sprites falls back
    // to text too.
    const bool medal = row.PlaceMin > 0 && row.PlaceMin == row.PlaceMax &&
                       static_cast<int>(_medalSprites.size()) >= row.PlaceMin &&
                       _medalSprites[static_cast<size_t>(row.PlaceMin - 1)];
    _medal->GetNode().SetActive(medal);
    if (medal) _medal->SetSprite(_medalSprites[static_cast<size_t>(row.PlaceMin - 1)]);
    _placeText->GetNode().SetActive(!medal);
    if (_topIcon) _topIcon->SetActive(!medal);
    // The format comes from data, so it skips fmt's compile-time check; a malformed one throws
    // here.
    _placeText->SetText(fmt::format(fmt::runtime(_topFormat), row.PlaceMax));
    _itemCount = static_cast<int>(row.Rewards.size());
    while (static_cast<int>(_items.size()) < _itemCount)
        _items.push_back(Services()->Instantiate<SeasonInfoReward>(_itemTemplate, _itemsRoot));
    for (size_t i = 0; i < _items.size(); ++i) {
        const bool shown = static_cast<int>(i) < _itemCount;
        _items[i]->GetNode().SetActive(shown);
        if (shown && row.Rewards[i]) _items[i]->Bind(icon(*row.Rewards[i]), amount(*row.Rewards[i]));
    }
}

TweenSequence SeasonInfoRow::Reveal() {
    _group->SetAlpha(0);
    GetNode().SetLocalScale(Vector3(0.85f));
    Node& badge = _place->GetNode();
    badge.SetLocalScale(Vector3(0));
    badge.SetLocalEulerAngles({0, 0, -90});
    TweenSequence sequence = Tweens::Sequence()
                                 .Insert(0, Tweens::Fade(*_group, 1, 0.2f))
                                 .Insert(0, Tweens::Scale(GetNode(), 1.0f, 0.3f).SetEase(Ease::OutBack))
                                 .Insert(0.05f, Tweens::Scale(badge, 1.0f, 0.35f).SetEase(Ease::OutBack, 2))
                                 .Insert(0.05f, Tweens::LocalRotate(badge, Vector3(0), 0.35f).SetEase(Ease::OutCubic));
    // Stops at _itemCount, since pooled cells past it are hidden. The third cell starts at 0.12 +
    // 2 * 0.07 = 0.26 s.
    for (int i = 0; i < _itemCount; ++i)
        sequence.Insert(0.12f + ItemStagger * static_cast<float>(i), _items[static_cast<size_t>(i)]->Reveal());
    return sequence;
}

void SeasonInfoBubble::Describe(Fields& f) {
    f("_button", _button);
    f("_bubbleAnchor", _bubbleAnchor);
    f("_bubble", _bubble);
    f("_bubbleGroup", _bubbleGroup);
    f("_dismiss", _dismiss);
    f("_title", _title);
    f("_rowTemplate", _rowTemplate);
    f("_rowsRoot", _rowsRoot);
    f.Optional("_infoIcon", _infoIcon);
}

void SeasonInfoBubble::OnCreate() {
    // Read before any tween touches the panel, because Open and Close both scale relative to this
    // value.
    _bubbleScale = _bubble->GetNode().LocalScale();
    _button->clicked.Subscribe(this, [this] { Open(); });
    _dismiss->clicked.Subscribe(this, [this] { Close(); });
    _dismiss->GetNode().SetActive(false);
    _bubble->GetNode().SetActive(false);
}

// Hides the panel directly, since the callback that does so in Close comes only at the end of its
// sequence.
void SeasonInfoBubble::OnDisable() {
    _sequence.Kill();
    _open = false;
    _dismiss->GetNode().SetActive(false);
    _bubble->GetNode().SetActive(false);
}

void SeasonInfoBubble::SetContent(const std::string& title, const std::vector<SeasonRewardRow>& rows, RewardIconOf icon,
                                  RewardAmountOf amount) {
    _title->SetText(title);
    _icon = std::move(icon);
    _amount = std::move(amount);
    _content.clear();
    // Rows whose rewards are all null are dropped; when none remain, the button is switched off.
    // Lines already on show stay as they are until the next Open binds them again.
    for (const SeasonRewardRow& row : rows)
        if (std::ranges::any_of(row.Rewards, [](const RewardPtr& r) { return r != nullptr; })) _content.push_back(row);
    _button->SetInteractable(!_content.empty());
    if (_infoIcon) _infoIcon->SetActive(!_content.empty());
}

void SeasonInfoBubble::FillLines() {
    while (_rows.size() < _content.size())
        _rows.push_back(Services()->Instantiate<SeasonInfoRow>(_rowTemplate, _rowsRoot));
    for (size_t i = 0; i < _rows.size(); ++i) {
        const bool shown = i < _content.size();
        _rows[i]->GetNode().SetActive(shown);
        if (shown) _rows[i]->Bind(_content[i], _icon, _amount, i + 1 < _content.size());
    }
}

void SeasonInfoBubble::Open() {
    if (_open || _content.empty()) return;
    _open = true;
    FillLines();
    _dismiss->GetNode().SetActive(true);
    Node& panel = _bubble->GetNode();
    panel.SetActive(true);
    panel.SetPosition(_bubbleAnchor->GetNode().Position());
    Layout::Rebuild(*_bubble);
    // A closing sequence still in flight would otherwise go on shrinking the panel and hide it at
    // its end.
    _sequence.Kill();
    panel.SetLocalScale(_bubbleScale * 0.2f);
    _bubbleGroup->SetAlpha(0);
    _title->GetNode().SetLocalScale(Vector3(0.6f));
    _sequence = Tweens::Sequence()
                    .Insert(0, Tweens::Scale(panel, _bubbleScale, OpenDuration).SetEase(Ease::OutBack, 1.3f))
                    .Insert(0, Tweens::Fade(*_bubbleGroup, 1, OpenDuration * 0.4f))
                    .Insert(0.05f, Tweens::Scale(_title->GetNode(), 1.0f, 0.3f).SetEase(Ease::OutBack, 2))
                    .SetUnscaled()
                    .SetLink(GetNode());
    // Rows start RowStagger apart: the third at 0.12 + 2 * 0.1 = 0.32 s, and its first cell
    // another 0.12 s later.
    for (size_t i = 0; i < _content.size(); ++i)
        _sequence.Insert(0.12f + RowStagger * static_cast<float>(i), _rows[i]->Reveal());
    Node& button = _button->GetNode();
    // Finishes a punch left from an earlier opening, so the new one starts from the button's
    // resting scale.
    Tweens::Complete(button);
    Tweens::PunchScale(button, Vector3(0.1f), 0.3f, 6, 1).SetUnscaled().SetLink(GetNode());
}

void SeasonInfoBubble::Close() {
    if (!_open) return;
    // Cleared before the fade ends, so Open can take over midway.
    _open = false;
    _dismiss->GetNode().SetActive(false);
    _sequence.Kill();
    Node& panel = _bubble->GetNode();
    _sequence = Tweens::Sequence()
                    .Insert(0, Tweens::Scale(panel, _bubbleScale * 0.5f, CloseDuration).SetEase(Ease::InBack))
                    .Insert(0, Tweens::Fade(*_bubbleGroup, 0, CloseDuration))
                    .AppendCallback([this] { _bubble->GetNode().SetActive(false); })
                    .SetUnscaled()
                    .SetLink(GetNode());
}

} // namespace Vostrelin
