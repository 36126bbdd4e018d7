/*
 * Runs a shop card from setup to purchase. Setup stores the item and its rewards and fills the
 * icon, amount and button text. Enhancements are attached in steps: ApplyEnhancements creates and
 * keeps the controllers, leaves their Initialize to the caller through the returned pairs, and
 * RunEnhancementPostSetup then lets them act. A press goes through HandlePurchaseAsync, which
 * passes a copy of the rewards to the active controllers, pays and grants, and calls the
 * controllers once more. Subclasses supply the price text and the way to pay.
 */
#include "game/shop/NewShopItem.h"

#include "engine/audio/Audio.h"
#include "engine/platform/Preferences.h"
#include "game/common/text/StringFormatHelper.h"
#include "game/economy/rewards/Rewards.h"
#include "game/ui/icons/IconService.h"

namespace Vostrelin {

void NewShopItemBase::Describe(Fields& f) {
    f.Optional("_subViewRoots", _subViewRoots);
    f.Optional("FirstPurchaseSubViewName", _firstPurchaseSubViewName);
    f.Optional("MoreBadgeSubViewName", _moreBadgeSubViewName);
    f.Optional("PromoBonusSubViewName", _promoBonusSubViewName);
}

std::vector<NewShopItemBase::ControllerPair>
NewShopItemBase::ApplyEnhancements(const std::vector<std::shared_ptr<NewShopItemEnhancementInfo>>& infos) {
    std::vector<ControllerPair> created;
    for (const auto& info : infos) {
        if (!info) continue;
        if (auto controller = TryCreateEnhancementController(*info)) {
            // The raw pointer is taken before the move. The controller stays at its address, so
            // the pair remains valid for as long as the card keeps its controllers.
            created.emplace_back(controller.get(), info);
            _enhancementControllers.push_back(std::move(controller));
        } else {
            Log::Info("[NewShop] Item '{}' does not support enhancement '{}'.", TypeName(typeid(*this)), info->Type());
        }
    }
    return created;
}

// Each controller must have been initialised by now, because PostSetup reads what Initialize
// stores.
void NewShopItemBase::RunEnhancementPostSetup() {
    for (const auto& controller : _enhancementControllers)
        controller->PostSetup();
}

Ref<Node> NewShopItemBase::GetSubViewRoot(const std::string& name) const {
    if (name.empty()) return {};
    // With repeated names the first root wins. An unknown name gives an empty Ref, on which
    // SpawnSubView falls back to the card's node.
    const auto found = std::ranges::find(_subViewRoots, name, &SubViewRoot::Name);
    return found == _subViewRoots.end() ? Ref<Node>() : found->Root;
}

void DefaultNewShopItem::Describe(Fields& f) {
    NewShopItemBase::Describe(f);
    f.Optional("_icon", _icon);
    f.Optional("_amountText", _amountText);
    f.Optional("_buyButton", _buyButton);
}

bool DefaultNewShopItem::Setup(const ShopItemPtr& info, const RewardList& rewards) {
    // Stored before the button text is built below, because subclasses read their price or product
    // from _info.
    _info = info;
    _rewards = rewards;
    if (_icon) {
        const Sprite sprite = _iconService->Get(info->Icon);
        _icon->SetSprite(sprite);
        // Without a sprite the image is switched off rather than drawn blank.
        _icon->SetEnabled(static_cast<bool>(sprite));
    }
    double amount = 0;
    if (!rewards.empty() && rewards.front()) {
        const auto* box = rewards.front()->As<SwagBoxReward>();
        // A box with a count of 1 gives 0, which SetAmountText shows as nothing; a count of 3
        // shows its GetAmount, as do rewards of other kinds.
        amount = box && box->Count < 2 ? 0 : rewards.front()->GetAmount();
    }
    SetAmountText(amount);
    SetBuyButtonText(GetBuyButtonText());
    return true;
}

void DefaultNewShopItem::SetAmountText(double amount) {
    if (!_amountText) return;
    // The fraction is cut, not rounded: 12.9 is formatted as 12. Zero or less clears the label.
    _amountText->SetText(amount > 0 ? "x" + StringFormatHelper::FormatBalance(static_cast<uint64_t>(std::trunc(amount)))
                                    : "");
}

std::unique_ptr<NewShopEnhancementControllerBase>
DefaultNewShopItem::TryCreateEnhancementController(const NewShopItemEnhancementInfo& info) {
    // The entry's class picks the controller. One that matches none of these falls through to the
    // base, whose null makes ApplyEnhancements log it and move on.
    if (dynamic_cast<const NewShopFirstPurchaseMultEnhancementInfo*>(&info))
        return std::make_unique<NewShopFirstPurchaseMultController>();
    if (dynamic_cast<const NewShopMoreBadgeEnhancementInfo*>(&info))
        return std::make_unique<NewShopMoreBadgeController>();
    if (dynamic_cast<const BonusPromoEnhancementInfo*>(&info))
        return std::make_unique<BonusPromoEnhancementController>();
    return NewShopItemBase::TryCreateEnhancementController(info);
}

void DefaultNewShopItem::OnEnable() {
    // Paired with OnDisable, so a disabled card takes no clicks and enabling it again does not add
    // a second handler.
    if (_buyButton) _buyButton->clicked.Subscribe(this, &DefaultNewShopItem::TriggerPurchase);
}

void DefaultNewShopItem::OnDisable() {
    if (_buyButton) _buyButton->clicked.Unsubscribe(this);
}

RewardList DefaultNewShopItem::CloneRewards(const RewardList& rewards) {
    RewardList copy;
    copy.reserve(rewards.size());
    for (const RewardPtr& reward : rewards) {
        // Currency rewards become new objects; other kinds and nulls are shared with the source
        // list. Order and length stay the same.
        const auto* currency = reward ? reward->As<CurrencyReward>() : nullptr;
        copy.push_back(currency ? MakeReward(currency->Currency, currency->Amount) : reward);
    }
    return copy;
}

RewardShow DefaultNewShopItem::ShowFromIcon() {
    const Node& from = _icon ? _icon->GetNode() : GetNode();
    return {from.Position(), CurrencySource::Shop, DestroyToken()};
}

Task<bool> DefaultNewShopItem::PayAndGrantAsync(RewardList work, RewardShow show) {
    // Declared outside the block so that the batch is closed before the task is awaited.
    Task<> shown;
    {
        // The price and the rewards land together, or neither does.
        Preferences::Batch batch;
        // Leaving here skips Commit, and neither OnPaid nor the grant runs. TryPay is synchronous,
        // so nothing suspends while the batch is open.
        if (!TryPay()) co_return false;
        OnPaid();
        shown = _grant->GrantAsync(std::move(work), std::move(show));
        batch.Commit();
    }
    co_await shown;
    co_return true;
}

Task<> DefaultNewShopItem::HandlePurchaseAsync() {
    // Off for the whole flow, so a second press cannot start another purchase; ResetButton turns
    // it on again.
    if (_buyButton) _buyButton->SetInteractable(false);
    // Checked at the end, as the card may be destroyed during an await.
    const Ref<DefaultNewShopItem> self(*this);
    // Copied now, so the log lines below need not read _info after an await.
    const std::string type = _info->Type();
    try {
        RewardList work = CloneRewards(_rewards);
        // Works on the copy, so a cancelled purchase leaves _rewards as they were for the next
        // try.
        for (const auto& controller : _enhancementControllers)
            if (controller->IsActive()) controller->OnPreObtainRewards(work);
        if (co_await PayAndGrantAsync(std::move(work), ShowFromIcon())) {
            // Activity is read again, since a controller may have gone inactive while the payment
            // ran.
            for (const auto& controller : _enhancementControllers)
                if (controller->IsActive()) co_await controller->OnObtainRewardsComplete();
            Audio::Play("Purchase");
            Log::Info("[NewShop] Purchased '{}' successfully.", type);
        } else {
            Log::Info("[NewShop] Purchase cancelled or failed for '{}'.", type);
        }
    } catch (const std::exception& error) {
        // Failures end here as a log entry, because TriggerPurchase forgets the task; the button
        // is still reset afterwards.
        Log::Error("[NewShop] Purchase failed for '{}': {}", type, error.what());
    }
    if (self) ResetButton(_buyButton.Get());
}

/// A press that the flow outlived is let go, so the button does not stay pushed in.
void DefaultNewShopItem::ResetButton(Button* button) {
    if (!button) return;
    const PointerEvent release{};
    button->OnPointerUp(release);
    button->OnPointerExit(release);
    button->SetInteractable(false);
    // Ends interactable whatever the outcome, so a refused purchase can be tried again.
    button->SetInteractable(true);
}

} // namespace Vostrelin
