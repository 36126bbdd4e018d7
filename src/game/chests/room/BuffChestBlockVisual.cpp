#include "game/chests/room/BuffChestBlockVisual.h"

#include "engine/core/Format.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Vostrelin {

REGISTER_COMPONENT(BuffChestBlockVisual);

void BuffChestBlockVisual::Describe(Fields& f) {
    f("_icon", _icon);
    f("_nameText", _nameText);
    f("_chanceText", _chanceText);
}

void BuffChestBlockVisual::Setup(const BuffEntry& entry) {
    _icon->SetSprite(entry.Icon);
    _nameText->SetText(entry.Name);
    _chanceText->SetText(Format("{0:F0}%", entry.Chance));
}

} // namespace Vostrelin
