#pragma once

#include "game/ui/locator/Widget.h"

#include <typeindex>

namespace Vostrelin {

/// Fills a template from data without a view class of its own: it knows the widgets below it by class, and hands
/// each the models addressed to its class.
class WidgetLocator final : public UiComponentBase {
public:
    bool Initialized() const { return _initialized; }
    /// Maps the cached widgets by their exact class, once.
    void TryInitialize();

    Widget* TryGetWidget(const std::type_info& widget);
    template <class TWidget>
    TWidget* TryGetWidget() {
        return static_cast<TWidget*>(TryGetWidget(typeid(TWidget)));
    }

    void SetWidgetModel(const std::type_info& widget, const std::shared_ptr<WidgetModel>& model);
    template <class TWidget>
    void SetWidgetModel(const std::shared_ptr<WidgetModel>& model) {
        SetWidgetModel(typeid(TWidget), model);
    }
    /// One after another, so that the last of a kind wins.
    void SetWidgetModels(const std::type_info& widget, const WidgetsModelsContainer::Models& models);
    template <class TWidget>
    void SetWidgetModels(const WidgetsModelsContainer::Models& models) {
        SetWidgetModels(typeid(TWidget), models);
    }
    void SetWidgetsModels(const WidgetsModelsContainer& container);

    void ResetWidgets();
    template <class TWidget>
    void ResetWidget() {
        if (Widget* widget = TryGetWidget(typeid(TWidget))) widget->ResetState();
    }

    /// The first widget of that exact class below, in a walk that enters no other widget and no other locator.
    Widget* TryFindWidgetRecursive(const std::type_info& widget) const;

    void Describe(Fields& f) override;

private:
    void OnCreate() override { TryInitialize(); }

    bool _onlyCached = true;
    bool _debug = false;
    std::vector<Ref<Widget>> _cachedWidgets;
    std::unordered_map<std::type_index, Ref<Widget>> _widgetsMap;
    bool _initialized = false;
};

namespace WidgetLocatorUtility {

/// Adds the widgets below the locator that it may hand models to: none inside another widget or another locator.
void FindWidgetsRecursive(const WidgetLocator& locator, std::vector<Widget*>& list);

} // namespace WidgetLocatorUtility

} // namespace Vostrelin
