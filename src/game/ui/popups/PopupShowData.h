#pragma once

#include "game/common/Collections.h"
#include "game/states/IGameState.h"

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

    /// A scheduled popup whose turn comes while this is false is dropped.
    PopupShowData& OnlyWhile(std::function<bool()> condition) {
        _onlyWhile = std::move(condition);
        return *this;
    }

    bool IsAllowedIn(std::optional<Type> state) const {
        return _allowedStates.empty() || !state || Contains(_allowedStates, *state);
    }
    bool UsePreloaderCanvas() const { return _usePreloaderCanvas; }
    bool IsStillWanted() const { return !_onlyWhile || _onlyWhile(); }

private:
    std::vector<Type> _allowedStates;
    bool _usePreloaderCanvas = false;
    std::function<bool()> _onlyWhile;
};

} // namespace Vostrelin
