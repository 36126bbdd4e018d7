/*
 * Turns markup into a flat list of characters, each carrying the style in force where it stood.
 * `Run` cuts the text at angle brackets and offers each candidate to `ApplyTag`, which changes
 * `_style` or refuses; what is refused goes through `Append` as ordinary text. Stacks hold the
 * outer colours, sizes and raises, so those tags nest, while links and bold are simply on or off.
 * A `Parser` serves one text, since its result is moved out at the end.
 */
#include "engine/ui/text/RichText.h"

#include "engine/core/Strings.h"

#include <algorithm>
#include <cstdlib>

namespace Engine {
namespace {

/// Emoji presentation selectors, joiners and carriage returns have no picture of their own.
bool IsIgnored(char32_t code) {
    return code == U'\uFE0F' || code == U'\uFE0E' || code == U'\u200D' || code == U'\u200B' || code == U'\r';
}

/// "150%", "1.5em" or "40"; with `signIsRelative`, "+4" is four more than the font size.
std::optional<TextLength> ParseLength(const std::string& value, bool signIsRelative) {
    char* end = nullptr;
    // `strtof` stops at the first character that is not part of the number, so `end` points at the
    // unit. A unit other than "%" or "em" is ignored: "40px" reads as 40 units.
    const float number = std::strtof(value.c_str(), &end);
    const std::string_view unit = end;
    if (end == value.c_str() || !std::isfinite(number)) {
        return std::nullopt;
    }
    if (unit == "%" || unit == "em") {
        return TextLength{.ems = unit == "%" ? number / 100 : number};
    }
    const bool relative = signIsRelative && (value.front() == '+' || value.front() == '-');
    // One em plus the signed number: "+4" at font size 44 gives 48, "-4" gives 40.
    return TextLength{.ems = relative ? 1.0f : 0.0f, .units = number};
}

class Parser {
public:
    RichText Run(std::string_view markup) {
        while (!markup.empty()) {
            // A tag must close before another "<" opens. In "<b <b>x" the first "<b " is shown as
            // text and the second is the tag.
            const std::size_t close = markup.front() == '<' ? markup.find_first_of("<>", 1) : std::string_view::npos;
            if (close != std::string_view::npos && markup[close] == '>' && ApplyTag(markup.substr(1, close - 1))) {
                markup.remove_prefix(close + 1);
                continue;
            }
            // The search starts at 1, so a refused "<" is itself consumed and the loop moves
            // forward on each turn.
            const std::size_t length = std::min(markup.find('<', 1), markup.size());
            Append(markup.substr(0, length));
            markup.remove_prefix(length);
        }
        return std::move(_text);
    }

    RichText RunPlain(std::string_view text) {
        Append(text);
        return std::move(_text);
    }

private:
    void Append(std::string_view text) {
        for (const char32_t code : Strings::Decode(text)) {
            if (!IsIgnored(code)) {
                // Copies the whole style, then sets only the letter; the code in `_style` itself
                // stays 0.
                _text.characters.emplace_back(_style).code = code;
            }
        }
    }

    /// False when this is no tag, and so is to be shown as it stands.
    bool ApplyTag(std::string_view tag) {
        const std::size_t equals = std::min(tag.find('='), tag.size());
        const std::string name = Strings::ToLower(tag.substr(0, equals));
        // Without "=" the start is clipped to the end of the tag, which gives an empty value
        // instead of an out-of-range `substr`.
        std::string value(tag.substr(std::min(equals + 1, tag.size())));
        std::erase(value, '"');
        if (_literal) {
            // Inside noparse only its closing tag is obeyed and swallowed; the rest return false
            // and appear as typed.
            _literal = name != "/noparse";
            return !_literal;
        }
        return name.starts_with('/') ? Close(name.substr(1)) : Open(name, value);
    }

    bool Open(const std::string& name, const std::string& value) {
        if (name == "color") {
            // A value that cannot be parsed pushes nothing and makes `Open` return false, so the
            // tag is shown as text.
            return Push(_colors, _style.color, Color::Parse(Strings::ToLower(value)));
        }
        if (name == "size") {
            return Push(_sizes, _style.size, ParseLength(value, true));
        }
        if (name == "voffset") {
            return Push(_raises, _style.raise, ParseLength(value, false));
        }
        if (name == "alpha" && value.size() == 3 && value.front() == '#') {
            // Two hex digits: "#80" is 128 / 255, about 0.5. Other forms of the value fall through
            // to the refusal below.
            _style.alpha = static_cast<float>(std::strtoul(value.substr(1).c_str(), nullptr, 16) & 0xFFU) / 255;
        } else if ((name == "sprite" || name == "sprite name" || name == "sprite index") && !value.empty()) {
            // A sprite takes one place in the list, with code 0 and the style around it.
            _text.characters.emplace_back(_style).sprite = value;
        } else if (name == "link") {
            // The index is taken before the push, so it is that of the new link.
            _style.link = static_cast<int>(_text.links.size());
            _text.links.push_back(value);
        } else if (name == "br") {
            Append("\n");
        } else if (name == "b") {
            _style.bold = true;
        } else if (name == "noparse") {
            _literal = true;
        } else {
            return false;
        }
        return true;
    }

    bool Close(const std::string& name) {
        if (name == "color") {
            Pop(_colors, _style.color);
            // There is no closing tag for alpha; closing a colour is what makes the text opaque
            // again.
            _style.alpha = 1;
        } else if (name == "size") {
            Pop(_sizes, _style.size);
        } else if (name == "voffset") {
            Pop(_raises, _style.raise);
        } else if (name == "link") {
            _style.link = -1;
        } else if (name == "b") {
            // Not counted: one closing tag ends bold however many were opened.
            _style.bold = false;
        } else {
            return false;
        }
        return true;
    }

    template <class T, class Value>
    static bool Push(std::vector<T>& outer, T& current, const std::optional<Value>& value) {
        if (value) {
            // Saves the outer value and installs the new one in a single step, ready for `Pop` to
            // restore.
            outer.push_back(std::exchange(current, *value));
        }
        return value.has_value();
    }

    template <class T>
    static void Pop(std::vector<T>& outer, T& current) {
        // A closing tag without an opening one changes nothing, yet is still swallowed.
        if (!outer.empty()) {
            current = outer.back();
            outer.pop_back();
        }
    }

    RichText _text;
    RichCharacter _style;
    // Optional, because the outermost text may have no colour of its own to return to.
    std::vector<std::optional<Color>> _colors;
    std::vector<TextLength> _sizes;
    std::vector<TextLength> _raises;
    bool _literal = false;
};

} // namespace

RichText RichText::Parse(std::string_view markup) {
    return Parser().Run(markup);
}

RichText RichText::Plain(std::string_view text) {
    return Parser().RunPlain(text);
}

} // namespace Engine
