#include "game/ui/locator/WidgetLocator.h"

namespace Vostrelin {
REGISTER_COMPONENT(WidgetLocator);

void WidgetLocator::Describe(Fields& f) {
    f("_onlyCached", _onlyCached);
    f("_cachedWidgets", _cachedWidgets);
}

void WidgetLocator::TryInitialize() {
    if (std::exchange(_initialized, true)) return;
    for (const Ref<Widget>& cached : _cachedWidgets) {
        Widget* const widget = cached.Get();
        if (!widget)
            Log::Warning("[WidgetLocator] MappingWidgets: {} cached null link", GetNode().Name());
        else if (!_widgetsMap.emplace(typeid(*widget), widget).second)
            Log::Warning("[WidgetLocator] MappingWidgets: Unexpected widget({})", widget->GetNode().Name());
    }
}

Widget* WidgetLocator::TryGetWidget(std::type_index type) {
    TryInitialize();
    Ref<Widget>& widget = _widgetsMap[type];
    if (!widget && !_onlyCached) widget = TryFindWidgetRecursive(GetNode(), type);
    return widget.Get();
}

Widget* WidgetLocator::TryFindWidgetRecursive(const Node& parent, std::type_index type) {
    // A widget, and a locator further down, each own what is below them.
    for (const auto& child : parent.ChildList()) {
        if (Widget* widget = child->Get<Widget>()) {
            if (type == typeid(*widget) && !widget->IgnoreLocator()) return widget;
        } else if (!child->Get<WidgetLocator>()) {
            if (Widget* found = TryFindWidgetRecursive(*child, type)) return found;
        }
    }
    return nullptr;
}

void WidgetLocator::SetWidgetsModels(const WidgetsModelsContainer& models) {
    for (const auto& [type, model] : models.models)
        if (Widget* widget = TryGetWidget(type)) widget->SetModel(model);
}

} // namespace Vostrelin
