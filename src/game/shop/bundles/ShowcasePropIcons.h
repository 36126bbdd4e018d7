#pragma once

#include "engine/ui/Sprite.h"
#include "game/common/Game.h"
#include "game/economy/rewards/SwagTypes.h"

namespace Engine {
class CanvasGroup;
class Graphic;
class Text;
class UiRect;
} // namespace Engine

namespace Vostrelin {

class PropsService;
class ShowcaseSkinCarousel;
class SwagBoxesConfig;
struct BundleEntry;
struct LevelEffect;
struct PropConfig;
struct SkinConfig;

/// What the shown bundle holds: a header with its title and rarity, and an icon with its bonuses for each prop and
/// swag item, spread evenly along a curve drawn around the model and kept inside the screen.
class ShowcasePropIcons final : public Component {
public:
    static constexpr std::string_view SpriteChildName = "prop";
    static constexpr std::string_view EffectsChildName = "effects";
    static constexpr int CurveSteps = 24; ///< Samples a segment.
    static constexpr int SpreadPasses = 3;
    static constexpr float LabelPadding = 14; ///< Canvas units under an effects text.

    struct BundleTitle {
        std::string bundleId;
        std::string title;
        void Describe(Fields& f);
    };

    /// The icons' places, in the component's space.
    const std::vector<Vector2>& Places() const { return _positions; }
    const std::vector<Ref<Node>>& Icons() const { return _spawned; }

    /// The places of `count` icons along a curve through `control`, of icons of `iconSize`, with `fullCount` places
    /// to the whole curve.
    static std::vector<Vector2> Layout(const std::vector<Vector2>& control, int count, int fullCount, Vector2 iconSize);
    static std::string EffectsLabel(const std::vector<LevelEffect>& effects, const PropConfig* prop);

    void Describe(Fields& f) override;

private:
    struct Icon {
        Sprite sprite;
        std::string label;
    };

    void Construct() override;
    void OnDestroy() override;
    void Update() override;

    void Apply(const SkinConfig* skin);
    std::vector<Icon> IconsOf(const BundleEntry& bundle) const;
    void Spawn(const Icon& icon);
    void ShowHeader(const SkinConfig* skin, const BundleEntry* bundle);
    SwagRarity RarityOf(const BundleEntry& bundle) const;
    std::string TitleOf(const SkinConfig& skin, const BundleEntry& bundle) const;
    void Reposition();
    void ClampIntoScreen(Node& icon) const;

    Ref<ShowcaseSkinCarousel> _carousel;
    Template _iconPrefab;
    std::vector<Ref<UiRect>> _curvePoints;
    float _screenPadding = 50;
    int _fullCurveCount = 6;
    std::vector<Sprite> _extraIcons;
    SwagRarity _defaultRarity = SwagRarity::Legendary;
    Ref<UiRect> _header;
    Ref<CanvasGroup> _headerGroup;
    Ref<Text> _rarityText;
    Ref<Text> _titleText;
    std::vector<Ref<UiRect>> _dividers;
    float _dividerGap = 24;
    std::vector<Ref<Graphic>> _rarityTinted;
    Ref<UiRect> _rays;
    float _raysDegreesPerSecond = 12;
    float _rarityTextLighten = 0.3f;
    std::vector<BundleTitle> _titles;

    Injected<PropsService> _props{*this};
    Injected<SwagBoxesConfig> _swagConfig{*this};

    std::vector<Ref<Node>> _spawned;
    std::vector<Vector2> _positions;
    Vector2 _lastSize{0};
};

} // namespace Vostrelin
