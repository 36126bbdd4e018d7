#pragma once

#include "engine/ui/Image.h"
#include "game/common/Game.h"

namespace Vostrelin {

/// Shows one item's model inside a popup, centred and filling a given size, or else its flat icon.
class SwagItemStage : public Component {
public:
    /// `dress` runs before the model is measured.
    void Show(const Template& model, const Sprite& icon, const std::function<void(Node&)>& dress = {});
    void Clear();
    /// The model shown, if any.
    Ref<Node> Instance() const { return _itemInstance; }

    void Describe(Fields& f) override;

private:
    Ref<Node> _turntable;
    Ref<Image> _icon;
    float _size = 400; ///< canvas units
    Ref<Node> _itemInstance;
};

} // namespace Vostrelin
