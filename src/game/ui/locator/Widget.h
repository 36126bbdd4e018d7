#pragma once

#include "engine/ui/CanvasGroup.h"
#include "game/ui/layout/UiComponentBase.h"
#include "game/ui/locator/WidgetModel.h"

namespace Vostrelin {

class Widget;

/// How a widget shows and hides itself; the last request wins.
class VisibilityHandler {
public:
    virtual ~VisibilityHandler() = default;

    void Setup(Widget& widget) { SourceWidget = widget; }
    Task<> ShowAsync(CancellationToken ct) { return Change(true, ct); }
    Task<> HideAsync(CancellationToken ct) { return Change(false, ct); }
    /// Drops the running change and takes the resting hidden state at once.
    void Reset();

    virtual void Describe(Fields&) {}

protected:
    virtual Task<> OnShowAsync(CancellationToken ct) = 0;
    virtual Task<> OnHideAsync(CancellationToken ct) = 0;
    virtual void OnReset() = 0;

    Ref<Widget> SourceWidget;

private:
    Task<> Change(bool show, CancellationToken ct);

    CancellationSource _cancellationTokenSource;
};

/// Switches the widget's node on or off after a delay, counted in whole seconds of game time.
class ActivationVisibilityHandler final : public VisibilityHandler {
public:
    void Describe(Fields& f) override;

private:
    Task<> OnShowAsync(CancellationToken ct) override { return SetActiveAfter(true, _preShowDelay, ct); }
    Task<> OnHideAsync(CancellationToken ct) override { return SetActiveAfter(false, _preHideDelay, ct); }
    void OnReset() override;
    Task<> SetActiveAfter(bool active, float delay, CancellationToken ct);

    float _preShowDelay = 0;
    float _preHideDelay = 0;
};

/// Fades the widget's group in or out.
class AlphaVisibilityHandler final : public VisibilityHandler {
public:
    void Describe(Fields& f) override;

private:
    Task<> OnShowAsync(CancellationToken ct) override { return FadeTo(1, _showingDuration, ct); }
    Task<> OnHideAsync(CancellationToken ct) override { return FadeTo(0, _hidingDuration, ct); }
    void OnReset() override;
    Task<> FadeTo(float alpha, float seconds, CancellationToken ct);

    float _showingDuration = 0;
    float _hidingDuration = 0;
};

/// A part of a template that presents one kind of data, found by its class through a `WidgetLocator`.
class Widget : public UiComponentBase {
public:
    bool IgnoreLocator() const { return _ignoreLocator; }
    const Ref<CanvasGroup>& UiGroup() const { return _uiGroup; }
    CancellationToken DestroyCancellationToken() const { return _destroyTokenSource.Token(); }

    /// Lays out the widget and its extra rectangles now.
    void RebuildLayout() override;
    /// Start the change and do not wait for it.
    void Show() { ShowAsync({}).Forget(); }
    void Hide() { HideAsync({}).Forget(); }
    Task<> ShowAsync(CancellationToken ct) { return Handler().ShowAsync(ct); }
    Task<> HideAsync(CancellationToken ct) { return Handler().HideAsync(ct); }
    void ResetState() { Handler().Reset(); }
    virtual void SetModel(const std::shared_ptr<WidgetModel>& model) = 0;

    void Describe(Fields& f) override;

protected:
    void OnCreate() override;
    void OnDestroy() override;

    /// The model's value when it is a simple model of that type.
    template <class TValue>
    static const TValue* ValueOf(const std::shared_ptr<WidgetModel>& model) {
        const auto* simple = dynamic_cast<const SimpleWidgetModel<TValue>*>(model.get());
        return simple ? &simple->Value : nullptr;
    }

private:
    /// Switching the node on and off at once, unless the template chooses another.
    VisibilityHandler& Handler();

    bool _ignoreLocator = false;
    std::shared_ptr<VisibilityHandler> _visibilityHandler;
    Ref<CanvasGroup> _uiGroup;
    std::vector<Ref<UiRect>> _extraRects;
    CancellationSource _destroyTokenSource;
};

/// A widget that takes one kind of model, and hides for any other.
template <class TModel>
class WidgetOf : public Widget {
public:
    void SetModel(const std::shared_ptr<WidgetModel>& model) final {
        if (const auto* typed = dynamic_cast<const TModel*>(model.get()))
            SetModel(*typed);
        else
            Hide();
    }

protected:
    virtual void SetModel(const TModel& model) = 0;
};

} // namespace Vostrelin
