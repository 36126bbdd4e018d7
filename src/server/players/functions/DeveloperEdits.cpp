#include "server/players/CloudFunction.h"
#include "server/players/FunctionHelpers.h"

namespace Server {
namespace {

/// Changes one of the caller's records as an operator editing the table would: the caller's own copy then differs
/// from the server's, which its next start reconciles.
Engine::Json DevEditUserData(const FunctionCall& call) {
    if (!call.parameter.is_object()) return Refusal("bad_request");
    const auto key = call.parameter.find("key");
    const auto value = call.parameter.find("value");
    if (key == call.parameter.end() || !key->is_string() || key->get_ref<const std::string&>().empty())
        return Refusal("a key is needed");
    if (value != call.parameter.end() && !value->is_string()) return Refusal("bad_request");
    const std::string text = value == call.parameter.end() ? "" : value->get<std::string>();
    if (key->get_ref<const std::string&>().size() > PlayerStore::MaxKeyBytes ||
        text.size() > PlayerStore::MaxValueBytes)
        return Refusal("bad_request");
    call.players.Write(call.playerId, {{key->get<std::string>(), text}}, {});
    return {{"ok", true}};
}

/// Removes every record the server keeps for the caller.
Engine::Json DevWipeUserData(const FunctionCall& call) {
    std::vector<std::string> keys;
    const Engine::Json records = call.players.Read(call.playerId, {});
    for (const auto& entry : records.items())
        keys.push_back(entry.key());
    for (std::size_t from = 0; from < keys.size(); from += PlayerStore::MaxKeysPerWrite) {
        const auto first = keys.begin() + static_cast<std::ptrdiff_t>(from);
        const auto count = std::min(PlayerStore::MaxKeysPerWrite, keys.size() - from);
        call.players.Write(call.playerId, {}, {first, first + static_cast<std::ptrdiff_t>(count)});
    }
    return {{"ok", true}, {"removed", keys.size()}};
}

[[maybe_unused]] const bool Edit = RegisterDeveloperFunction("DevEditUserData", DevEditUserData);
[[maybe_unused]] const bool Wipe = RegisterDeveloperFunction("DevWipeUserData", DevWipeUserData);

} // namespace
} // namespace Server
