#pragma once

#include "engine/animation/Tween.h"
#include "game/ui/popups/PopupController.h"

namespace Vostrelin {

class DailyTaskRowView;
class DailyTasksPopupView;
class DailyTasksService;
class IconService;
class PopupService;
class SwagBoxService;

/// The day's tasks: finished ones first with their claim buttons, then those under way, then those done with. A claim
/// fades its row and slides the rows into their new order; once everything is claimed the popup gives way to the
/// completed one.
class DailyTasksPopupController : public PopupController {
public:
    static constexpr int PinScrollFrames = 30;
    static constexpr float ReorderDuration = 0.35f;
    /// The rows slide into their new order only once no finger has pressed for this long.
    static constexpr double QuietSecondsBeforeReorder = 1;

    /// Ready to claim, then unfinished, then claimed or without reward; each in task order.
    static std::vector<int> BuildDisplayOrder(const DailyTasksService& service);

protected:
    Task<> OnShow(CancellationToken ct) override;
    Task<> OnPostShow(CancellationToken ct) override;
    Task<> OnHide(CancellationToken ct) override;
    bool AnswerBack() override;
    virtual bool SwapsToCompleted() const { return true; }

private:
    void OnDestroy() override;
    void Update() override;
    Ref<DailyTasksPopupView> View() const;
    void Rebuild();
    void RebuildRows(DailyTasksPopupView& view);
    void ApplyRowOrder();
    void OnTaskClicked(int index);
    void OnBoxClicked();
    Task<> ClaimTaskAsync(int index);
    Task<> ClaimBoxAsync();
    Task<> ReorderAnimatedAsync();
    Task<> PinScrollAsync();
    void TrySwapToCompleted();
    void Unsubscribe();

    Injected<DailyTasksService> _dailyTasksService{*this};
    Injected<IconService> _iconService{*this};
    Injected<PopupService> _popupService{*this};
    Injected<SwagBoxService> _swagBoxService{*this};

    std::vector<Ref<DailyTaskRowView>> _rows;
    bool _subscribed = false;
    bool _timerRunning = false;
    int _activeClaims = 0;
    int _reorderGeneration = 0;
    double _lastPressAt = -Infinity;
    Tween _reorderSequence;
};

/// The same list once everything is claimed, with the time until the next day; it never gives way.
class DailyTasksCompletedPopupController final : public DailyTasksPopupController {
protected:
    bool SwapsToCompleted() const override { return false; }
};

} // namespace Vostrelin
