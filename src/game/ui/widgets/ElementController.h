#pragma once

#include "game/common/Game.h"

namespace Vostrelin {

/// The half of a widget that holds its graphics.
class ElementView : public Component {};

/// The half of a widget that holds its logic and services.
template <class TView>
class ElementController : public Component {
public:
    TView& View() const { return *_view; }
    /// False once the view is destroyed.
    bool HasView() const { return bool(_view); }
    void Describe(Fields& f) override { f("_view", _view); }

private:
    Ref<TView> _view;
};

} // namespace Vostrelin
