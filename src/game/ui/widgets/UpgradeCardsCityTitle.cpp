/*
 * Shows the name and raises the top edge of the backing to make room; an empty name hides the node
 * and brings that edge back to 0.
 */
#include "game/ui/widgets/UpgradeCardsCityTitle.h"

namespace Vostrelin {

REGISTER_COMPONENT(UpgradeCardsCityTitle);

void UpgradeCardsCityTitle::Describe(Fields& f) {
    f("_text", _text);
    f("_backing", _backing);
    f("_extraHeight", _extraHeight);
}

void UpgradeCardsCityTitle::SetText(const std::string& cityName) {
    GetNode().SetActive(!cityName.empty());
    if (!cityName.empty()) _text->SetText(cityName);
    _backing->SetOffsetMax({_backing->OffsetMax().x, cityName.empty() ? 0 : _extraHeight});
}

} // namespace Vostrelin
