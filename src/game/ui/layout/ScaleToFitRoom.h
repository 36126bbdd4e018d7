#pragma once

#include "engine/ui/UiComponent.h"
#include "engine/ui/layout/Layout.h"
#include "engine/ui/layout/LinearLayoutGroup.h"
#include "game/common/Game.h"

namespace Vostrelin {

/// Shrinks its node to fit its parent's width, together with the linked ones, which all take the tightest fit.
class ScaleToFitRoom final : public UiComponent, public LayoutController {
public:
    void Arrange(int axis) override;
    void Describe(Fields& f) override;

private:
    float OwnFit() const;
    void OnEnable() override { MarkLayoutDirty(); }

    float _maxScale = 1;
    std::vector<Ref<ScaleToFitRoom>> _linked;
};

/// Moves a column's bottom down by a row for each active child past its rows, so that the extra ones hang below.
class ColumnOverflowShift final : public Component {
public:
    void Apply();
    void Describe(Fields& f) override { f("_rows", _rows); }

private:
    void OnCreate() override;
    void OnEnable() override { Apply(); }
    void OnChildrenChanged() override { Apply(); }

    int _rows = 3;
    Ref<VerticalLayoutGroup> _layout;
    float _bottom = 0;
};

} // namespace Vostrelin
