#pragma once

#include "engine/animation/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/swag/SwagBoxesConfig.h"

namespace Vostrelin {

/// One rarity that an item of a box may have.
struct SwagBoxChance {
    SwagRarity rarity;
    float percent;
    /// What it can turn out to be, where that is worth showing.
    SwagItems examples{};
};

/// The card of one chance.
class SwagBoxInfoCard : public Component {
public:
    static constexpr char ModifierGuaranteed[] = "GUARANTEED\nMODIFIER";
    /// Between the card and the strip of examples under it.
    static constexpr float SkinsGap = 4;

    void Bind(const SwagBoxChance& chance, bool afterAnother, const SwagBoxesConfig& config);
    Tween Reveal();
    static std::string FormatPercent(float percent);
    /// What the strip of examples adds below the card; 0 without any.
    float ExtraHeight() const { return _extraHeight; }

    void Describe(Fields& f) override;

private:
    void ShowSkins(const SwagItems& skins);

    Ref<Image> _body;
    Ref<Image> _icon;
    Ref<Text> _rarity;
    Ref<Text> _chance;
    Ref<Node> _or;
    Ref<Text> _guaranteed;
    Ref<Node> _skins;
    Template _skinTemplate;
    float _percent = 0;
    /// The pictures of the examples, made as needed and kept; those past the count are hidden.
    std::vector<Ref<Image>> _skinIcons;
    size_t _skinCount = 0;
    float _extraHeight = 0;
    /// The card's authored height, read on first use; below 0 until then.
    float _bodyHeight = -1;
    /// The guaranteed mark's wording as the template has it, read on first use.
    std::optional<std::string> _guaranteedText;
};

} // namespace Vostrelin
