#pragma once

#include "game/ui/popups/PopupHandle.h"
#include "game/ui/popups/PopupView.h"

namespace Engine {
class CanvasGroup;
}

namespace Vostrelin {

/// The logic of a popup, on its template's root. `PopupService` makes it and runs its open and close flows; a
/// subclass plugs into them through the four hooks. Modal or scheduled, it sounds "PopupOpen" as it comes into view and
/// "PopupClose" as it starts to hide, unless its template names `_openSound` and `_closeSound` of its own, or "" for
/// none. One that fails before it is seen makes no sound, and one whose open fails goes without "PopupClose".
class PopupController : public Component {
public:
    using Handle = PopupHandle;

    /// Starts the close flow. The view's close buttons end here.
    void Close();
    bool IsClosing() const { return _closing; }

    void Describe(Fields& f) override;

protected:
    /// Throws when the view is of another class.
    template <class TView>
    TView& GetView() const {
        return *_view.As<TView>();
    }
    /// Empty when the view is of another class.
    template <class TView>
    Ref<TView> FindView() const {
        return _view.As<TView>();
    }

    /// Fills the popup while it is still invisible.
    virtual Task<> OnShow(CancellationToken) { return {}; }
    /// After the show animation, before the popup takes input.
    virtual Task<> OnPostShow(CancellationToken) { return {}; }
    virtual Task<> OnPreHide(CancellationToken) { return {}; }
    /// After the hide animation, before the popup is deactivated.
    virtual Task<> OnHide(CancellationToken) { return {}; }

    /// Escape, or a phone's back key, goes first to what the popup has opened inside it, such as a bubble that a tap
    /// beside would close: true when that took the press, and the popup stays.
    virtual bool AnswerBack() { return false; }

    void CompleteWith(std::any result);

    /// Fades this popup out while `other`, opened from it, stands in its place, and back once that has closed, so that
    /// one frame and one close button show at a time.
    Task<> StandAsideAsync(PopupHandle other);

private:
    friend class PopupService;

    Task<> OpenAsync(CancellationToken ct);
    Task<> RevealAsync(CancellationToken ct);
    Task<> CloseAsync(CancellationToken ct);
    void SetRootAlpha(float alpha);

    Ref<CanvasGroup> _animationGate;
    Ref<PopupView> _view;

    PopupHandle _handle;
    std::string _openSound = "PopupOpen";
    std::string _closeSound = "PopupClose";
    bool _revealing = false;
    bool _openFailed = false;
    bool _closing = false;
};

/// A popup that produces a value for its handle's `Result`.
template <class TResult>
class ResultPopupController : public PopupController {
public:
    using Handle = ResultPopupHandle<TResult>;

    /// Hands the result over, then closes.
    void Complete(TResult result) { CompleteWith(std::move(result)); }
};

} // namespace Vostrelin
