#pragma once

#include "engine/ui/Sprite.h"
#include "game/common/Game.h"

namespace Vostrelin {

class PopupService;

/// The item preview of something granted.
class RewardPreview {
public:
    /// Opens the preview of `icon` under `title`, and ends once it has closed; nothing without an icon.
    static Task<> ShowAsync(PopupService& popups, const Sprite& icon, std::string title, CancellationToken ct = {});
};

} // namespace Vostrelin
