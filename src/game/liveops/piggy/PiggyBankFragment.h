#pragma once

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/controls/Button.h"
#include "game/ui/fragments/Fragment.h"

namespace Vostrelin {

class AnalyticsService;
class PiggyBankService;
class PopupService;
class TimeService;

/// The lobby's piggy bank: its picture by fill, the coins in it and the time left. A tap opens the bank.
class PiggyBankFragment final : public Fragment {
public:
    /// Where the deposited coins fly to.
    Ref<Node> FlightTarget() const { return _image ? Ref<Node>(_image->GetNode()) : Ref<Node>(GetNode()); }
    void UpdateBalance(double balance);
    void UpdateTimer();

    void Describe(Fields& f) override;

private:
    void Construct() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Unsubscribe();
    void OnBalanceTweenRequested(double oldBalance, double newBalance);
    void SetFragmentSprite();
    void OnOpenButtonClicked();

    Ref<Button> _openButton;
    Ref<Image> _image;
    Ref<Text> _balanceText;
    Ref<Text> _timerText;
    std::string _gainSound = "PiggyGain";
    Injected<PopupService> _popupService{*this};
    Injected<PiggyBankService> _piggyBankService{*this};
    Injected<TimeService> _timeService{*this};
    Injected<AnalyticsService> _analytics{*this};
};

} // namespace Vostrelin
