#include "game/ui/widgets/TextDotsAnimation.h"

#include "engine/ui/Text.h"

namespace Vostrelin {

REGISTER_COMPONENT(TextDotsAnimation);

void TextDotsAnimation::Describe(Fields& f) {
    f("_text", _text);
}

void TextDotsAnimation::SetText(std::string_view text) {
    while (text.ends_with('.'))
        text.remove_suffix(1);
    _base = std::string(text);
    Show();
}

void TextDotsAnimation::OnEnable() {
    _dots = 0;
    _nextDot = Time::RealtimeSinceStartup() + DotSeconds;
    Show();
}

void TextDotsAnimation::Update() {
    if (Time::RealtimeSinceStartup() < _nextDot) return;
    _nextDot = Time::RealtimeSinceStartup() + DotSeconds;
    _dots = (_dots + 1) % (MaxDots + 1);
    Show();
}

void TextDotsAnimation::Show() {
    if (_text) _text->SetText(_base + std::string(static_cast<size_t>(_dots), '.'));
}

} // namespace Vostrelin
