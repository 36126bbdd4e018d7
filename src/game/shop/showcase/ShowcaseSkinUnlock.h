#pragma once

#include "game/common/Game.h"

namespace Vostrelin {

class SkinsService;

/// A scene action that gives the player a skin, and may put it on. It goes through the skins service, whose record
/// is the one that the game saves: a write of its own would be lost at the service's next save.
class ShowcaseSkinUnlock final : public Component {
public:
    void Unlock();

    void Describe(Fields& f) override;

private:
    std::string _skinId = "goat";
    bool _selectAfterUnlock = true;
    Injected<SkinsService> _skins{*this};
};

} // namespace Vostrelin
