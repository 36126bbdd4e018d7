/*
 * Fills one row from a booster's config entry, skipping the parts that the row does not have.
 */
#include "game/chests/room/BuffChestBlockVisual.h"

#include "engine/core/Format.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Vostrelin {

REGISTER_COMPONENT(BuffChestBlockVisual);

void BuffChestBlockVisual::Describe(Fields& f) {
    f.Optional("_icon", _icon);
    f.Optional("_nameText", _nameText);
    f.Optional("_chanceText", _chanceText);
}

void BuffChestBlockVisual::Setup(const BuffEntry& entry) {
    if (_icon) {
        _icon->SetSprite(entry.Icon);
        // An entry without an icon hides the image.
        _icon->SetEnabled(static_cast<bool>(entry.Icon));
    }
    if (_nameText) _nameText->SetText(entry.Name);
    // The chance is already in percent and is shown without decimals.
    if (_chanceText) _chanceText->SetText(Format("{0:F0}%", entry.Chance));
}

} // namespace Vostrelin
