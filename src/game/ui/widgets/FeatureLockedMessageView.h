#pragma once

#include "game/common/Game.h"

namespace Engine {
class ClipPlayer;
class Text;
} // namespace Engine

namespace Vostrelin {

/// A short message that shows for the length of its clip, and hides itself.
class FeatureLockedMessageView final : public Component {
public:
    static constexpr char TemplatePath[] = "ui/features/locked_message";

    void Show(std::string text);
    void Show(int level);
    void Hide() { GetNode().SetActive(false); }

    void Describe(Fields& f) override;

private:
    void Update() override;

    Ref<Text> _text;
    Ref<ClipPlayer> _animation;
};

} // namespace Vostrelin
