/*
 * Shows the model that belongs to an upgrade level and hides the others, unless all are to be left
 * on.
 */
#include "game/flight/body/outfit/LevelVariants.h"

namespace Vostrelin {

void LevelVariants::Variant::Describe(Fields& f) {
    f("index", index);
    f("model", model);
}

void LevelVariants::Describe(Fields& f) {
    f("_useVariants", _useVariants);
    f("_variants", _variants);
}

void LevelVariants::Show(int level, bool leaveAll) const {
    if (!_useVariants || _variants.empty()) return;
    // The highest index sets the limit, not the count: with 0, 1 and 3, level 7 shows 3.
    const int last = std::ranges::max_element(_variants, {}, &Variant::index)->index;
    const int shown = std::max(0, std::min(level, last));
    for (const Variant& variant : _variants)
        if (variant.model) variant.model->SetActive(leaveAll || variant.index == shown);
}

} // namespace Vostrelin
