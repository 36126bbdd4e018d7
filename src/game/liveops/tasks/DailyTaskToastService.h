#pragma once

#include "game/common/IService.h"
#include "game/ui/popups/PopupService.h"

namespace Vostrelin {

class DailyTaskToastView;
class DailyTasksService;
class IconService;
class ToastTurns;
class UILayerProvider;
struct DailyTaskVisualsConfig;

/// Plays a toast for every finished daily task, in the lobby or in flight, one at a time in the toasts' shared turn.
/// Once the lobby has been quiet for a second after a completion, it opens the daily tasks popup if something can be
/// claimed. While a toast plays, other scheduled popups wait.
class DailyTaskToastService final : public IService, public IPopupBlocker {
public:
    static constexpr float PopupIdleSeconds = 1.0f;
    static constexpr char TemplatePath[] = "ui/liveops/tasks_toast";

    DailyTaskToastService(DailyTasksService& tasks, UILayerProvider& layers, const DailyTaskVisualsConfig& visuals,
                          IconService& icons, ToastTurns& turns, Container& resolver);
    ~DailyTaskToastService() override;

    Task<> PostInitialize(CancellationToken ct) override;

    bool IsPlaying() const { return _playing; }
    /// Only the daily tasks popups may open over a playing toast.
    bool BlocksPopup(Type controller) const override;
    void Enqueue(int index, double previousAmount);

private:
    Task<> Pump();
    Task<> ShowPopupWhenIdleAsync();
    void Bind(int index);
    bool CanShowNow(bool ignoreTasksPopup) const;
    bool CanShowPopupNow() const;
    bool IsVisitingPassedCity() const;
    bool TryEnsureInstance();
    void ReleaseAll();

    DailyTasksService& _tasks;
    UILayerProvider& _layers;
    const DailyTaskVisualsConfig& _visuals;
    IconService& _icons;
    ToastTurns& _turns;
    Container& _resolver;
    CancellationSource _cts;
    std::vector<int> _queue;
    std::map<int, int64_t> _tickets;
    /// Per task, its amount before the first gain that no toast has shown yet.
    std::map<int, double> _pendingFrom;
    Ref<DailyTaskToastView> _instance;
    bool _pumping = false;
    bool _popupWaiting = false;
    bool _playing = false;
    int _showingIndex = -1;
};

} // namespace Vostrelin
