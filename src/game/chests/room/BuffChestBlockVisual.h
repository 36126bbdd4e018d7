#pragma once

#include "game/chests/BuffConfig.h"

namespace Engine {
class Image;
class Text;
} // namespace Engine

namespace Vostrelin {

/// One booster in the chest screen's list.
class BuffChestBlockVisual final : public Component {
public:
    void Setup(const BuffEntry& entry);

    void Describe(Fields& f) override;

private:
    Ref<Image> _icon;
    Ref<Text> _nameText;
    Ref<Text> _chanceText;
};

} // namespace Vostrelin
