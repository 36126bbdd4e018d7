#pragma once

#include "game/common/Collections.h"
#include "game/common/IGameState.h"

#include <functional>

namespace Vostrelin {

/// The options of one popup request. The default allows every state.
class PopupShowData {
public:
    template <class TState>
    PopupShowData& AddAllowedState() {
        _allowedStates.push_back(Type::Of<TState>());
        return *this;
    }

    /// Shows the popup over the loading screen.
    PopupShowData& OnPreloaderCanvas() {
        _usePreloaderCanvas = true;
        return *this;
    }

    /// A waiting request that no longer meets `condition` when its turn comes is dropped.
    PopupShowData& OnlyWhile(std::function<bool()> condition) {
        _onlyWhile = std::move(condition);
        return *this;
    }

    bool StillWanted() const { return !_onlyWhile || _onlyWhile(); }
    bool IsAllowedIn(std::optional<Type> state) const {
        return _allowedStates.empty() || !state || Contains(_allowedStates, *state);
    }
    bool UsePreloaderCanvas() const { return _usePreloaderCanvas; }

private:
    std::vector<Type> _allowedStates;
    bool _usePreloaderCanvas = false;
    std::function<bool()> _onlyWhile;
};

} // namespace Vostrelin
