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

} // namespace

Json ParseJson(std::string_view text, std::string_view source) {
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
