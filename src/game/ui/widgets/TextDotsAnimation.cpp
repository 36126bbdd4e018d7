/*
 * Turns unscaled time into a number of dots and rewrites the text when that number changes.
 * OnCreate takes the base text from the label unless SetText has already given one.
 */
#include "game/ui/widgets/TextDotsAnimation.h"

#include "engine/ui/Text.h"

namespace Vostrelin {
namespace {

std::string WithoutTrailingDots(std::string_view text) {
    while (text.ends_with('.'))
        text.remove_suffix(1);
    return std::string(text);
}

} // namespace

REGISTER_COMPONENT(TextDotsAnimation);

void TextDotsAnimation::Describe(Fields& f) {
    f("_text", _text);
    f("_stepSeconds", _stepSeconds);
}

void TextDotsAnimation::OnCreate() {
    if (!_baseText) _baseText = WithoutTrailingDots(_text->GetText());
}

void TextDotsAnimation::SetText(std::string_view text) {
    _baseText = WithoutTrailingDots(text);
    _dots = -1;
}

void TextDotsAnimation::Update() {
    const double steps = std::floor(Time::UnscaledNow() / _stepSeconds);
    // At 0.4 seconds a step, time 2.5 is step 6, and 6 mod 4 gives 2 dots. A step length of 0
    // makes the quotient infinite or NaN, which counts as no dots.
    const int dots = std::isfinite(steps) ? static_cast<int>(std::fmod(steps, MaxDots + 1)) : 0;
    if (dots == _dots) return;
    _dots = dots;
    const auto count = [](int n) { return std::string(static_cast<size_t>(n), '.'); };
    _text->SetText(_baseText.value_or("") + count(dots) + "<alpha=#00>" + count(MaxDots - dots));
}

} // namespace Vostrelin
