#pragma once

#include "game/common/Game.h"

namespace Vostrelin {

// TODO(race): the race HUD (status line, countdown words, racer indicators); until it is built a race shows none.
/// The race's own layer over the screens: a status line, the countdown words and pointers to racers in the air.
class MultiplayerHud final : public Component {
public:
    static Ref<MultiplayerHud> Create(Ref<Node>) { return {}; }
    void SetVisible(bool) {}
    void SetFaded(bool, float) {}
    void SetStatus(std::optional<std::string>) {}
    void ShowCountdown(std::string_view) {}
    void ShowIndicator(const std::string&, const std::string&, Color, Vector3) {}
    void HideIndicator(const std::string&) {}
    void HideIndicators() {}
};

} // namespace Vostrelin
