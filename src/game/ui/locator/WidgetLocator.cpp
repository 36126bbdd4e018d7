/*
 * Finds widgets by exact class and passes them their models. A lookup asks the map first, which
 * starts from the cached list, and walks the nodes below only when `_onlyCached` is off; what the
 * walk finds joins the map. Models for a class without a widget are dropped, with a warning only
 * when `_debug` is on.
 */
#include "game/ui/locator/WidgetLocator.h"

namespace Vostrelin {

REGISTER_COMPONENT(WidgetLocator);

namespace {

/// Visits the children below `root` in order, depth first, stopping at widgets and at nodes with a locator of their
/// own; `visit` returns true to end the walk.
bool WalkWidgets(const Node& root, const std::function<bool(Widget&)>& visit) {
    for (const std::shared_ptr<Node>& child : root.ChildList()) {
        if (Widget* widget = child->Get<Widget>()) {
            if (visit(*widget)) return true;
            // The widget's children are skipped even when `visit` wants to go on, so nested
            // widgets are left to the outer one.
            continue;
        }
        if (child->Get<WidgetLocator>()) continue;
        if (WalkWidgets(*child, visit)) return true;
    }
    return false;
}

} // namespace

void WidgetLocator::Describe(Fields& f) {
    f.Optional("_onlyCached", _onlyCached);
    f.Optional("_debug", _debug);
    f.Optional("_cachedWidgets", _cachedWidgets);
}

void WidgetLocator::TryInitialize() {
    if (_initialized) return;
    _widgetsMap.clear();
    _widgetsMap.reserve(_cachedWidgets.size());
    for (const Ref<Widget>& widget : _cachedWidgets) {
        if (!widget) {
            Log::Warning("[WidgetLocator] MappingWidgets: {} cached null link", GetNode().Name());
            continue;
        }
        const Widget& found = *widget;
        // `emplace` keeps the first widget of a class, and a later one is only reported. The key
        // is the object's own class, so a derived widget is not found under its base.
        if (!_widgetsMap.emplace(typeid(found), widget).second)
            Log::Warning("[WidgetLocator] MappingWidgets: Unexpected widget({})", widget->GetNode().Name());
    }
    _initialized = true;
}

Widget* WidgetLocator::TryGetWidget(const std::type_info& type) {
    TryInitialize();
    // An entry whose widget has been destroyed counts as missing and lets the walk look for
    // another.
    if (const auto found = _widgetsMap.find(type); found != _widgetsMap.end() && found->second)
        return found->second.Get();
    Widget* widget = _onlyCached ? nullptr : TryFindWidgetRecursive(type);
    if (!widget) {
        if (_debug)
            Log::Warning("[{0}] {1}: not found widget of {2} type", "WidgetLocator", "TryGetWidget", TypeName(type));
        return nullptr;
    }
    // Assigned rather than emplaced, so that it replaces an entry whose widget is gone.
    _widgetsMap[type] = *widget;
    return widget;
}

Widget* WidgetLocator::TryFindWidgetRecursive(const std::type_info& type) const {
    Widget* found = nullptr;
    WalkWidgets(GetNode(), [&](Widget& widget) {
        // The ignore flag is tested in the walk alone; a widget in the cached list is served
        // whatever its flag.
        if (typeid(widget) != type || widget.IgnoreLocator()) return false;
        found = &widget;
        return true;
    });
    return found;
}

void WidgetLocator::SetWidgetModel(const std::type_info& type, const std::shared_ptr<WidgetModel>& model) {
    Widget* widget = TryGetWidget(type);
    if (!widget) return;
    if (_debug) Log::Info("[WidgetLocator] SetWidgetModel: {}", widget->GetNode().Name());
    widget->SetModel(model);
}

void WidgetLocator::SetWidgetModels(const std::type_info& type, const WidgetsModelsContainer::Models& models) {
    // All the models go to the same widget, so a title can take a style and then a text.
    for (const std::shared_ptr<WidgetModel>& model : models)
        SetWidgetModel(type, model);
}

void WidgetLocator::SetWidgetsModels(const WidgetsModelsContainer& container) {
    for (const auto& [type, models] : container)
        SetWidgetModels(*type, models);
}

void WidgetLocator::ResetWidgets() {
    TryInitialize();
    // Only mapped widgets are reset: one that was never cached nor looked up keeps its state.
    for (const auto& [type, widget] : _widgetsMap)
        if (widget) widget->ResetState();
}

void WidgetLocatorUtility::FindWidgetsRecursive(const WidgetLocator& locator, std::vector<Widget*>& list) {
    WalkWidgets(locator.GetNode(), [&](Widget& widget) {
        // Adds to what the list already holds; returning false keeps the walk going to the end.
        if (!widget.IgnoreLocator()) list.push_back(&widget);
        return false;
    });
}

} // namespace Vostrelin
