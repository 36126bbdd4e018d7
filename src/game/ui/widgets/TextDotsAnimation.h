#pragma once

#include "game/common/Game.h"

namespace Vostrelin {

/// Counts up to three dots after its node's text. The hidden ones keep the width steady.
class TextDotsAnimation : public Component {
public:
    void SetText(std::string text);
    void Describe(Fields& f) override;

private:
    void OnCreate() override;
    void Update() override;

    float _stepSeconds = 0.4f;
    std::optional<std::string> _baseText;
    std::optional<int> _dots;
};

} // namespace Vostrelin
