#pragma once

#include "game/common/IService.h"

namespace Vostrelin {

class PopupService;

/// Tells the player when the disk refuses a save. The change that failed was undone, in memory and on disk, so the game
/// plays on; the message says that progress cannot be kept until the disk takes it again.
class SaveFailureNotice final : public IService {
public:
    static constexpr std::string_view Header = "Oops";
    static constexpr std::string_view Message =
        "Progress cannot be saved: {}. Your last change was undone. Free some space, and play on.";
    /// When what the disk refused was a purchase that the store has charged for.
    static constexpr std::string_view PurchaseMessage =
        "Progress cannot be saved: {}. Your purchase is kept, and it is delivered as soon as the game can save. Free "
        "some space, and play on.";

    explicit SaveFailureNotice(PopupService& popups);
    ~SaveFailureNotice() override;

    bool IsShown() const { return _shown; }
    /// How many changes the disk has refused in this run: a flow that saw it grow knows that what it did was undone.
    int Refusals() const { return _refusals; }
    /// Said within the frame of the refusal: the store has charged for what was refused, and it waits for the disk.
    void TellPurchaseKept() { _purchaseKept = true; }

    /// The first change that reaches the disk after a refusal, told a frame later: what waits for the disk may go on.
    Event<> DiskTakesWritesAgain;

private:
    void OnRefused(const std::system_error& error);
    void OnAccepted();
    Task<> TellDiskTakesWritesAsync(CancellationToken ct);
    Task<> ShowAsync(std::string reason, CancellationToken ct);

    PopupService& _popups;
    CancellationSource _cts;
    bool _shown = false;
    bool _purchaseKept = false;
    bool _refusedSinceAccepted = false;
    int _refusals = 0;
};

} // namespace Vostrelin
