#pragma once

#include "game/ui/widgets/ElementController.h"

namespace Engine {
class Image;
class Sprite;
class Text;
} // namespace Engine

namespace Vostrelin {

/// The number and the icon of a currency counter.
class CurrencyDisplayView : public ElementView {
public:
    void SetBalance(double balance);
    void SetIcon(const Sprite& sprite);
    /// Where flying currency lands.
    Node& IconTransform() const;

    void Describe(Fields& f) override;

private:
    Ref<Text> _balanceText;
    Ref<Image> _icon;
};

} // namespace Vostrelin
