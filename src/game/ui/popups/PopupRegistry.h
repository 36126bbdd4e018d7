#pragma once

#include "game/common/Game.h"

namespace Vostrelin {

/// Finds a popup's template by its controller's name: `LoadingPopupController` has "ui/popups/LoadingPopup".
class PopupRegistry {
public:
    /// Logs an error and throws when there is none.
    Template GetPrefab(Type controller) const;

    template <class TController>
    bool Has() const {
        return Content::Exists(PathOf(Type::Of<TController>()));
    }

private:
    static std::string PathOf(Type controller);
};

} // namespace Vostrelin
