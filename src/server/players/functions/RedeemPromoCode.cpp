#include "engine/core/Crypto.h"
#include "engine/core/Strings.h"
#include "engine/json/Fields.h"
#include "server/players/CloudFunction.h"

namespace Server {
namespace {

using namespace Engine;

/// An entry of the operator's "promo_codes.json", under its code.
struct PromoCode {
    std::string campaign;
    /// A "coupon" serves one player; a "public" code serves each player once.
    std::string kind = "public";
    bool enabled = true;
    DateTime starts = DateTime::MinValue();
    DateTime ends = DateTime::MaxValue();
    Json rewards = Json::array();

    void Describe(Fields& f) {
        f("campaign", campaign);
        f("kind", kind);
        f("enabled", enabled);
        f("starts", starts);
        f("ends", ends);
        f("rewards", rewards);
    }
};

std::string Normalize(std::string_view code) {
    return Strings::ToUpper(Strings::Replace(code, "-", ""));
}

std::optional<PromoCode> FindCode(const FunctionCall& call, const std::string& code) {
    const Json codes = ReadOperatorFile(call.dataDir / "promo_codes.json");
    for (const auto& entry : codes.items())
        if (Normalize(entry.key()) == code) return FromJson<PromoCode>(entry.value());
    return std::nullopt;
}

/// Empty when the code may be redeemed now.
std::string_view Refusal(const FunctionCall& call, const std::string& code, const PromoCode& promo) {
    if (!promo.enabled) return "Disabled";
    if (call.now < promo.starts) return "NotStarted";
    if (call.now >= promo.ends) return "Expired";
    if (promo.kind == "coupon" && !call.database.Run("SELECT 1 FROM redemptions WHERE code = ?", {code}).empty())
        return "AlreadyUsed";
    return {};
}

Json RedeemPromoCode(const FunctionCall& call) {
    // The game sends at most twelve characters; anything much longer names no code and would only weigh on the locks.
    constexpr size_t MaxCodeLength = 32;
    const auto typed = call.parameter.find("code");
    if (typed == call.parameter.end() || !typed->is_string() ||
        typed->get_ref<const std::string&>().size() > MaxCodeLength)
        return {{"result", "BadRequest"}};
    const std::string code = Normalize(typed->get<std::string>());
    // Redemptions of one code take turns, at every server: a coupon serves one player, a device redeems once.
    call.database.Lock("promo code " + code);

    const std::string device = Crypto::ToHex(
        Crypto::Sha256(call.database.Run("SELECT custom_id FROM players WHERE id = ?", {call.playerId}).at(0).at(0)));
    const auto earlier =
        call.database.Run("SELECT answer FROM redemptions WHERE code = ? AND player = ?", {code, call.playerId});
    if (!earlier.empty()) {
        Json replay = ParseJson(earlier[0][0]);
        replay.update({{"result", "AlreadyUsed"}, {"replay", true}});
        return replay;
    }

    const std::optional<PromoCode> promo = FindCode(call, code);
    if (!promo) return {{"result", "NotFound"}, {"kind", "none"}};
    Json answer = {{"result", "Success"}, {"kind", promo->kind}, {"campaign", promo->campaign}};
    if (const std::string_view refusal = Refusal(call, code, *promo); !refusal.empty()) {
        answer["result"] = refusal;
        return answer;
    }
    // Another account of the device redeemed it: that one had its rewards.
    if (!call.database.Run("SELECT 1 FROM redemptions WHERE code = ? AND device = ?", {code, device}).empty()) {
        answer["result"] = "AlreadyUsed";
        return answer;
    }
    answer["redemption_id"] = Crypto::NewGuid();
    answer["rewards"] = promo->rewards;
    call.database.Run("INSERT INTO redemptions (code, player, answer, device) VALUES (?, ?, ?, ?)",
                      {code, call.playerId, DumpJson(answer), device});
    return answer;
}

[[maybe_unused]] const bool Registered = RegisterCloudFunction("RedeemPromoCode", RedeemPromoCode);

} // namespace
} // namespace Server
