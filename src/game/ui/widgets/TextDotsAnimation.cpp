#include "game/ui/widgets/TextDotsAnimation.h"

#include "engine/ui/Text.h"

namespace Vostrelin {

REGISTER_COMPONENT(TextDotsAnimation);

void TextDotsAnimation::Describe(Fields& f) {
    f("_stepSeconds", _stepSeconds);
    f.Require(_stepSeconds > 0, "_stepSeconds must be above 0");
}

void TextDotsAnimation::OnCreate() {
    if (!_baseText) SetText(GetNode().Require<Text>().GetText());
}

void TextDotsAnimation::SetText(std::string text) {
    text.erase(text.find_last_not_of('.') + 1);
    _baseText = std::move(text);
    _dots.reset();
}

void TextDotsAnimation::Update() {
    constexpr int MaxDots = 3;
    const int dots = FloorToInt(Time::UnscaledNow() / _stepSeconds) % (MaxDots + 1);
    if (std::exchange(_dots, dots) == dots) return;
    GetNode().Require<Text>().SetText(*_baseText + std::string(dots, '.') + "<alpha=#00>" +
                                      std::string(MaxDots - dots, '.'));
}

} // namespace Vostrelin
