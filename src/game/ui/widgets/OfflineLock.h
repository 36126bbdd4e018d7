#pragma once

#include "game/common/Game.h"

namespace Vostrelin {

class GreyedOutLook;
class OfflinePlay;

/// Greys and blocks a control during offline play, and says why when it is tapped.
class OfflineLock : public Component {
public:
    /// The lock on the target's node, which is added if need be. Call it once the target is injected.
    static OfflineLock& On(Component& target);

    bool IsLocked() const { return _locked; }

    /// While this holds, the control stays usable offline.
    std::function<bool()> Exempt;
    bool OwnerDrawsLook = false;
    Event<> Changed;

    void Describe(Fields& f) override;

private:
    void Construct() override { Refresh(); }
    void OnEnable() override { Refresh(); }
    void Update() override;
    void Refresh();
    void AddCatcher();
    GreyedOutLook& Look() const;

    Ref<GreyedOutLook> _look;
    Injected<OfflinePlay> _offlinePlay{*this};
    Ref<Node> _catcher;
    float _nextCheck = 0;
    bool _locked = false;
};

} // namespace Vostrelin
