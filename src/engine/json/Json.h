#pragma once

#include <nlohmann/json.hpp>

#include <stdexcept>
#include <string>
#include <string_view>

namespace Engine {

/// A JSON tree whose members keep their order.
using Json = nlohmann::ordered_json;

/// Malformed JSON, or a value that does not fit its field. The message names the file and the path.
struct JsonError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

/// Accepts comments; refuses nesting deep enough to exhaust the stack. `source` names the text in errors.
Json ParseJson(std::string_view text, std::string_view source = "JSON");
/// Compact and byte-stable. Invalid UTF-8 is replaced.
std::string DumpJson(const Json& json);

} // namespace Engine
