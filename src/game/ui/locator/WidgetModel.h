#pragma once

#include "game/common/Game.h"

#include <typeinfo>

namespace Vostrelin {

/// What a widget is told to show. A widget that does not know the kind hides.
class WidgetModel {
public:
    virtual ~WidgetModel() = default;
};

/// A model without content.
class EmptyModel final : public WidgetModel {};

template <class TValue>
class SimpleWidgetModel final : public WidgetModel {
public:
    explicit SimpleWidgetModel(TValue value) : Value(std::move(value)) {}
    const TValue Value;
};

/// Models for several widget classes at once, so that one call fills a whole template; a model is held at most once
/// for each class, in the order it was added.
class WidgetsModelsContainer {
public:
    using Models = std::vector<std::shared_ptr<WidgetModel>>;

    template <class TWidget>
    void Add(std::shared_ptr<WidgetModel> model) {
        Add(typeid(TWidget), std::move(model));
    }
    template <class TWidget, class TValue>
    void AddSimple(TValue value) {
        Add<TWidget>(std::make_shared<SimpleWidgetModel<TValue>>(std::move(value)));
    }
    void Add(const std::type_info& widget, std::shared_ptr<WidgetModel> model) {
        auto entry = std::ranges::find_if(_models, [&](const auto& e) { return *e.first == widget; });
        if (entry == _models.end()) entry = _models.insert(_models.end(), {&widget, {}});
        if (std::ranges::find(entry->second, model) == entry->second.end()) entry->second.push_back(std::move(model));
    }
    void Clear() { _models.clear(); }

    auto begin() const { return _models.begin(); }
    auto end() const { return _models.end(); }

private:
    /// By widget class, in the order of their first model.
    std::vector<std::pair<const std::type_info*, Models>> _models;
};

} // namespace Vostrelin
