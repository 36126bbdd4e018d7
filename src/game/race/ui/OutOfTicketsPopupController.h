#pragma once

#include "game/race/ui/MultiplayerPopupView.h"
#include "game/ui/popups/PopupController.h"

namespace Engine {
class Button;
class Text;
} // namespace Engine

namespace Vostrelin {

class IAdService;
class RaceProfileService;
class RvButton;

enum class OutOfTicketsChoice { None = 0, RewardedVideo = 1, Rubies = 2, Refilled = 3 };

class OutOfTicketsPopupView final : public MultiplayerPopupView {
public:
    /// "+1 Race", "+3 Races".
    static std::string TicketsLabel(int amount);

    void Setup(int tickets, int rvAmount, int rubiesAmount, int price);
    /// The video waits out its cooldown with a countdown on its button.
    void SetRvCooldown(double secondsLeft);
    /// While a video plays, nothing else may be chosen and the popup stays.
    void SetBusy(bool busy);
    RvButton& Rv() const { return *_rvButton; }

    void Describe(Fields& f) override;

    Event<> RubiesClicked;

private:
    void OnCreate() override;

    Ref<Text> _ticketsText;
    Ref<RvButton> _rvButton;
    Ref<Button> _rubiesButton;
    Ref<Text> _rubiesLabel;
    Ref<Text> _priceText;
    int _rvAmount = 1;
};

/// Out of race tickets: a video or rubies for more, or the wait; it closes by itself when a ticket has come back.
class OutOfTicketsPopupController final : public ResultPopupController<OutOfTicketsChoice> {
public:
    /// `earnRv` pays the video's tickets as the video, or the Skipit that stands in for it, ends, in its write.
    void Setup(int rvAmount, int rubiesAmount, int price, std::function<void()> earnRv);

private:
    Task<> OnShow(CancellationToken ct) override;
    Task<> OnHide(CancellationToken ct) override;
    Task<bool> ShowRvAsync();
    void HandleRvFinished(bool rewarded);
    void HandleRubies();
    Task<> TickAsync(CancellationToken ct);
    OutOfTicketsPopupView& View() const { return GetView<OutOfTicketsPopupView>(); }

    Injected<RaceProfileService> _raceProfile{*this};
    Injected<IAdService> _ads{*this};
    std::optional<CancellationSource> _cts;
    int _rvAmount = 1;
    int _rubiesAmount = 1;
    int _price = 20;
    std::function<void()> _earnRv;
    bool _showingRv = false;
};

} // namespace Vostrelin
