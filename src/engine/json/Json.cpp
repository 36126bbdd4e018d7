#include "engine/json/Json.h"

#include <fmt/format.h>

namespace Engine {
namespace {

constexpr int MaxDepth = 128;

/// Counts brackets outside strings and comments, which end where the parser ends them: a line comment at either line
/// break. Copying and freeing a tree recurse, so depth is bounded before it is built.
bool IsTooDeep(std::string_view text) {
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') ++i;
            inString = c != '"';
        } else if (c == '"') {
            inString = true;
        } else if (c == '/' && i + 1 < text.size()) {
            i = std::min(text.size(), text[i + 1] == '*' ? text.find("*/", i + 2) : text.find_first_of("\n\r", i));
            if (i < text.size() && text[i] == '*') ++i;
        } else if (c == '[' || c == '{') {
            if (++depth > MaxDepth) return true;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return false;
}

/// Reads the plainest JSON, which is most of what is read, in one pass over the text with no copy of it but the tree:
/// strings of ASCII with the short escapes, whole numbers of up to 18 digits, and no comments. It gives up on anything
/// else, and on every error, which the general reader then reads or refuses as it always did; where both read a text,
/// they make the same tree, down to the kinds of its numbers and the place of a repeated member.
class PlainReader {
public:
    explicit PlainReader(std::string_view text) : _text(text) {}

    bool Read(Json& json) {
        SkipSpace();
        if (!Value(json, 0)) return false;
        SkipSpace();
        return _at == _text.size();
    }

private:
    bool Value(Json& json, int depth) {
        if (_at >= _text.size()) return false;
        switch (_text[_at]) {
        case '{': return Object(json, depth + 1);
        case '[': return Array(json, depth + 1);
        case '"': {
            std::string text;
            if (!String(text)) return false;
            json = std::move(text);
            return true;
        }
        case 't': return Word("true", json, true);
        case 'f': return Word("false", json, false);
        case 'n': return Word("null", json, nullptr);
        default: return Number(json);
        }
    }

    bool Object(Json& json, int depth) {
        if (depth > MaxDepth) return false;
        ++_at;
        json = Json::object();
        SkipSpace();
        if (Take('}')) return true;
        while (true) {
            std::string name;
            if (_at >= _text.size() || _text[_at] != '"' || !String(name)) return false;
            SkipSpace();
            if (!Take(':')) return false;
            SkipSpace();
            Json value;
            if (!Value(value, depth)) return false;
            // As the general reader: a repeated name keeps its first place and takes its last value.
            json[name] = std::move(value);
            SkipSpace();
            if (Take('}')) return true;
            if (!Take(',')) return false;
            SkipSpace();
        }
    }

    bool Array(Json& json, int depth) {
        if (depth > MaxDepth) return false;
        ++_at;
        json = Json::array();
        SkipSpace();
        if (Take(']')) return true;
        while (true) {
            Json value;
            if (!Value(value, depth)) return false;
            json.push_back(std::move(value));
            SkipSpace();
            if (Take(']')) return true;
            if (!Take(',')) return false;
            SkipSpace();
        }
    }

    /// At the opening quote.
    bool String(std::string& text) {
        ++_at;
        while (true) {
            size_t end = _at;
            while (end < _text.size()) {
                const auto c = static_cast<unsigned char>(_text[end]);
                if (c == '"' || c == '\\' || c < 0x20 || c >= 0x80) break;
                ++end;
            }
            text.append(_text.data() + _at, end - _at);
            _at = end;
            if (_at >= _text.size()) return false;
            const char c = _text[_at++];
            if (c == '"') return true;
            if (c != '\\' || _at >= _text.size()) return false;
            switch (_text[_at++]) {
            case '"': text += '"'; break;
            case '\\': text += '\\'; break;
            case '/': text += '/'; break;
            case 'b': text += '\b'; break;
            case 'f': text += '\f'; break;
            case 'n': text += '\n'; break;
            case 'r': text += '\r'; break;
            case 't': text += '\t'; break;
            default: return false;
            }
        }
    }

    bool Number(Json& json) {
        constexpr size_t MostDigits = 18; // below 2^63, as signed and unsigned alike
        const bool negative = Take('-');
        const size_t first = _at;
        uint64_t value = 0;
        while (_at < _text.size() && _text[_at] >= '0' && _text[_at] <= '9')
            value = value * 10 + static_cast<uint64_t>(_text[_at++] - '0');
        const size_t digits = _at - first;
        if (digits == 0 || digits > MostDigits || (digits > 1 && _text[first] == '0')) return false;
        if (_at < _text.size() && (_text[_at] == '.' || _text[_at] == 'e' || _text[_at] == 'E')) return false;
        // As the general reader: a number without a sign is unsigned.
        if (negative)
            json = -static_cast<int64_t>(value);
        else
            json = value;
        return true;
    }

    template <class Value>
    bool Word(std::string_view word, Json& json, Value value) {
        if (_text.substr(_at, word.size()) != word) return false;
        _at += word.size();
        json = value;
        return true;
    }

    bool Take(char c) {
        if (_at >= _text.size() || _text[_at] != c) return false;
        ++_at;
        return true;
    }
    void SkipSpace() {
        while (_at < _text.size() &&
               (_text[_at] == ' ' || _text[_at] == '\t' || _text[_at] == '\n' || _text[_at] == '\r'))
            ++_at;
    }

    std::string_view _text;
    size_t _at = 0;
};

} // namespace

Json ParseJson(std::string_view text, std::string_view source) {
    if (Json plain; PlainReader(text).Read(plain)) return plain;
    if (IsTooDeep(text)) throw JsonError(fmt::format("{}: nested deeper than {} levels", source, MaxDepth));
    try {
        return Json::parse(text, nullptr, true, true);
    } catch (const Json::exception& error) {
        const std::string_view message = error.what();
        throw JsonError(fmt::format("{}: {}", source, message.substr(message.find("] ") + 2)));
    }
}

std::string DumpJson(const Json& json) {
    return json.dump(-1, ' ', false, Json::error_handler_t::replace);
}

} // namespace Engine
