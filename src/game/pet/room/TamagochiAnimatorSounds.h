#pragma once

#include "game/common/Game.h"

namespace Engine {
struct ClipEvent;
} // namespace Engine

namespace Vostrelin {

/// Sounds that the pet's clips call for by name, on the node of the look's animator: a "PlayBurp" event burps.
class TamagochiAnimatorSounds final : public Component {
public:
    static constexpr std::string_view BurpEvent = "PlayBurp";

    void PlayBurp();

private:
    void OnEnable() override;
    void OnDisable() override;
    void OnClipEvent(const ClipEvent& event);
};

} // namespace Vostrelin
