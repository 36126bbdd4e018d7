#include "game/config/LenientConfigReader.h"

#include <fmt/format.h>

namespace Vostrelin::LenientConfigReader {
namespace {

using Engine::Json;

std::string_view KindName(const Json& token) {
    if (token.is_array()) return "Array";
    if (token.is_string()) return "String";
    if (token.is_boolean()) return "Boolean";
    return token.is_number_integer() ? "Integer" : "Float";
}

/// Builds up a copy of a document part by part, taking back each part that makes it unreadable.
struct Sieve {
    const std::function<void(const Json&)>& read;
    std::vector<std::string>& problems;
    Json kept{};

    /// Puts `value` at `place`, a spot in `kept`. Returns why the document is then unreadable, if it is.
    std::optional<std::string> Try(Json& place, const Json& value) {
        place = value;
        try {
            read(kept);
            return std::nullopt;
        } catch (const std::exception& error) {
            return error.what();
        }
    }

    /// Keeps at `place` what fits of `value`. Returns the error when nothing does.
    std::optional<std::string> Keep(Json& place, const Json& value, const std::string& path) {
        const auto error = Try(place, value);
        if (!error || !value.is_structured() || Try(place, Json(value.type()))) return error;

        for (const auto& part : value.items()) {
            if (value.is_array()) {
                if (!KeepOrReport(place.emplace_back(), part.value(), fmt::format("{}[{}]", path, part.key())))
                    place.erase(place.size() - 1);
            } else if (!KeepOrReport(place[part.key()], part.value(),
                                     path.empty() ? part.key() : path + '.' + part.key())) {
                place.erase(part.key());
            }
        }
        return std::nullopt;
    }

    bool KeepOrReport(Json& place, const Json& value, const std::string& path) {
        const auto error = Keep(place, value, path);
        if (error) problems.push_back(fmt::format("'{}' unreadable, default kept: {}", path, *error));
        return !error;
    }
};

} // namespace

void ReadWhatFits(const Json& token, const std::function<void(const Json&)>& read, std::vector<std::string>& problems) {
    if (token.is_null()) return problems.push_back("no value, defaults used");
    if (!token.is_object())
        return problems.push_back(fmt::format("not a JSON object ({}), defaults used", KindName(token)));
    Sieve sieve{read, problems};
    if (const auto error = sieve.Keep(sieve.kept, token, ""))
        problems.push_back("unreadable, defaults used: " + *error);
}

} // namespace Vostrelin::LenientConfigReader
