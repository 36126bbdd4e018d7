/*
 * Lays out and animates the shared part of the reward popups. The owner sets the lines and the
 * box, fills the grid through `AddItem`, then plays the cells in with `ShowItemsAsync` and out
 * with `AcquireItemsAsync`. Both walk `_items` in the order of adding, and the second cancels the
 * first through `_showing`.
 */
#include "game/economy/rewards/popup/RewardStage.h"

#include "engine/audio/Audio.h"
#include "engine/core/Random.h"
#include "engine/render/effects/ParticleSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "game/economy/rewards/popup/RewardsPopupItemView.h"

namespace Vostrelin {

REGISTER_COMPONENT(RewardStage);

namespace {

void SetLine(Text& label, const std::string& text) {
    label.SetText(text);
    label.GetNode().SetActive(!text.empty());
}

} // namespace

void RewardStage::Describe(Fields& f) {
    f("_mainLine", _mainLine);
    f("_additionalLine", _additionalLine);
    f("_box", _box);
    f("_grid", _grid);
    f("_capacity", _capacity);
    f("_itemPrefab", _itemPrefab);
    f("_confetti", _confetti);
    f("_confettiScatter", _confettiScatter);
    f("_itemsShowDelay", _itemsShowDelay);
    f("_delayBetweenItemsShow", _delayBetweenItemsShow);
    f("_delayBetweenItemsAcquire", _delayBetweenItemsAcquire);
    f("_longAdditionalLineSize", _longAdditionalLineSize);
    f("_longAdditionalLineFontSize", _longAdditionalLineFontSize);
    f("_longAdditionalLineSidePadding", _longAdditionalLineSidePadding);
}

void RewardStage::SetLines(const std::string& mainLine, const std::string& additionalLine, bool longAdditionalLine) {
    SetLine(*_mainLine, mainLine);
    SetLine(*_additionalLine, additionalLine);
    if (longAdditionalLine) WrapAdditionalLine();
}

void RewardStage::WrapAdditionalLine() {
    Text& line = *_additionalLine;
    line.SetAutoSize(true);
    line.SetFontSize(_longAdditionalLineFontSize);
    line.SetWrap(true);
    line.SetMargin({});
    UiRect& rect = line.GetRect();
    float width = _longAdditionalLineSize.x;
    const Canvas* canvas = rect.RootCanvas();
    const float room = canvas ? canvas->GetRect().Width() - 2 * _longAdditionalLineSidePadding : 0;
    // The configured width is an upper limit. With 820 and a padding of 40, a canvas 800 wide
    // gives 720, while one 1000 wide has room for 920 and keeps 820. A canvas that is absent or
    // still has no width leaves the configured value.
    if (canvas && canvas->GetRect().Width() > 0 && room < width) width = room;
    rect.SetSizeAlong(0, width);
    rect.SetSizeAlong(1, _longAdditionalLineSize.y);
}

void RewardStage::SetBox(bool show) {
    _box->SetActive(show);
}

Ref<RewardsPopupItemView> RewardStage::AddItem() {
    // Callers must handle the null, since a full grid creates no cell.
    if (std::ssize(_items) >= _capacity) return nullptr;
    return _items.emplace_back(Instantiate<RewardsPopupItemView>(_itemPrefab, _grid));
}

void RewardStage::Celebrate() {
    Audio::Play("Reward");
    for (const Ref<ParticleSystem>& burst : _confetti) {
        const Vector2 offset = Random::InsideUnitCircle() * _confettiScatter;
        burst->GetNode().SetLocalPosition(burst->GetNode().LocalPosition() + Vector3(offset, 0));
        burst->Play();
    }
}

Task<> RewardStage::ShowItemsAsync() {
    // `AcquireItemsAsync` cancels this token, which stops the cells whose turn has not come.
    const CancellationToken ct = _showing.Restart(DestroyToken());
    co_await Delay(_itemsShowDelay, ct);
    for (const Ref<RewardsPopupItemView>& item : _items) {
        // The clip is not awaited, so neighbours overlap. With the default delays the third cell
        // starts after about 0.6 seconds.
        item->PlayShowAsync().Forget();
        co_await Delay(_delayBetweenItemsShow, ct);
    }
}

Task<> RewardStage::AcquireItemsAsync() {
    _showing.Cancel(); // A late "Show" would cut an acquire clip short.
    std::vector<Task<>> plays;
    // Each clip starts without waiting for the one before; the tasks are collected so that the end
    // can wait for them all.
    for (const Ref<RewardsPopupItemView>& item : _items) {
        plays.push_back(item->PlayAcquireAsync());
        co_await Delay(_delayBetweenItemsAcquire, DestroyToken());
    }
    co_await WhenAll(std::move(plays));
}

} // namespace Vostrelin
