#pragma once

#include "engine/ui/Sprite.h"
#include "game/common/Game.h"

namespace Engine {
class Image;
class Text;
} // namespace Engine

namespace Vostrelin {

class SkinsService;
class SwagBoxService;
struct SwagBoxItemConfig;

enum class TamagochiSkinCardKind { Owned, LevelLocked, Box };

struct TamagochiSkinCardInfo {
    TamagochiSkinCardKind Kind = TamagochiSkinCardKind::Owned;
    std::string Name;
    Sprite Preview;
    Color Color{1, 1, 1, 1};
    bool Selected = false;
    std::string UnlockText;
    std::string Boost;
    bool Focused = false;
};

/// One skin of the wardrobe's row: owned, still to come at a pet level, or only in boxes.
class TamagochiSkinCardView final : public Component {
public:
    void Setup(const TamagochiSkinCardInfo& info, std::function<void()> clicked);

    void Describe(Fields& f) override;

private:
    void Construct() override;

    Ref<Image> _background;
    Ref<Image> _preview;
    Ref<Text> _nameText;
    Ref<Text> _boostText;
    Ref<Text> _unlockText;
    std::vector<Ref<Node>> _selectedObjects;
    std::vector<Ref<Node>> _focusObjects;
    Ref<Node> _lockedObject;
    Ref<Node> _lockIcon;
    Ref<Node> _boxIcon;
    float _boostLift = 24;
    std::function<void()> _clicked;
    std::optional<Vector2> _unlockTextBase;
};

/// The skins of the worn character: the owned ones, then those that pet levels bring, then those of boxes. A card in
/// focus is shown on the pet; an owned one can then be put on.
class TamagochiSkinsRow final : public Component {
public:
    /// The short text of the item's first effect, empty when it has none.
    static std::string BoostOf(const SwagBoxItemConfig& item);

    const SwagBoxItemConfig* Focused() const { return _focused; }
    bool FocusedLocked() const;
    void SetFocus(const SwagBoxItemConfig* item);
    void ClearFocus() { SetFocus(nullptr); }
    void EquipFocused();
    void Rebuild();

    void Describe(Fields& f) override;

    Event<> FocusChanged;

private:
    void Start() override;
    void OnDestroy() override;
    void Spawn(const TamagochiSkinCardInfo& info, std::function<void()> clicked);
    void Toggle(const SwagBoxItemConfig& item) { SetFocus(_focused == &item ? nullptr : &item); }

    Ref<Node> _content;
    Template _cardPrefab;
    Color _plainColor{1, 1, 1, 1};

    Injected<SwagBoxService> _swag{*this};
    Injected<SkinsService> _skins{*this};
    std::vector<Ref<Node>> _cards;
    const SwagBoxItemConfig* _focused = nullptr;
};

} // namespace Vostrelin
