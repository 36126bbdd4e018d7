#pragma once

#include "game/ui/locator/Widget.h"

#include <typeindex>

namespace Vostrelin {
/// Models for several widget classes, so that one call fills a whole template.
struct WidgetsModelsContainer {
    template <class TWidget>
    void Add(WidgetModel model) {
        models.emplace_back(typeid(TWidget), std::move(model));
    }

    std::vector<std::pair<std::type_index, WidgetModel>> models;
};

/// Fills a template from data without a view class: it finds the widgets below it by their exact class.
class WidgetLocator : public Component {
public:
    void SetWidgetsModels(const WidgetsModelsContainer& models);
    Widget* TryGetWidget(std::type_index type);

    void Describe(Fields& f) override;

private:
    void TryInitialize();
    static Widget* TryFindWidgetRecursive(const Node& parent, std::type_index type);

    /// Widgets that are not listed are not searched for.
    bool _onlyCached = true;
    std::vector<Ref<Widget>> _cachedWidgets;

    std::map<std::type_index, Ref<Widget>> _widgetsMap;
    bool _initialized = false;
};

} // namespace Vostrelin
