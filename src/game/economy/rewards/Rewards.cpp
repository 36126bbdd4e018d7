/*
 * Reads and writes rewards as JSON, and works out what a currency reward pays. Reading goes in two
 * steps: `SkuId` selects the concrete type, then that object reads its own fields through
 * `Describe`. A missing, invalid or unregistered `SkuId` is logged and leaves the reward null
 * instead of failing the read.
 */
#include "game/economy/rewards/Rewards.h"

#include "engine/core/Strings.h"

namespace Vostrelin {

namespace {

constexpr std::string_view SkuMember = "SkuId";

// Takes an integer, or a string with a name or a number in it; a name is tried first. Other JSON
// types give nothing.
std::optional<int64_t> ParseSku(const Json& sku) {
    if (sku.is_number_integer()) return sku.get<int64_t>();
    if (!sku.is_string()) return std::nullopt;
    const std::string text = Strings::Trim(sku.get<std::string>());
    if (const auto named = ParseEnum<SkuId>(text)) return static_cast<int64_t>(*named);
    return Strings::ParseLong(text);
}

RewardPtr CreateReward(int64_t sku) {
    // Clamped before the cast, so that a large number cannot wrap round to a valid kind:
    // 4294967297 becomes INT32_MAX, where a cast to a 32-bit enum would give 1.
    switch (static_cast<SkuId>(Clamp<int64_t>(sku, 0, INT32_MAX))) {
    case SkuId::Currency: return std::make_shared<CurrencyReward>();
    case SkuId::NoAds: return std::make_shared<NoAdsReward>();
    case SkuId::SwagBox: return std::make_shared<SwagBoxReward>();
    case SkuId::Skin: return std::make_shared<SkinReward>();
    case SkuId::Prop: return std::make_shared<PropReward>();
    case SkuId::SwagItem: return std::make_shared<SwagItemReward>();
    }
    Log::Warning("[IRewardJsonConverter] No type registered for SkuId '{}'", sku);
    return nullptr;
}

RewardPtr CreateRewardFor(const Json& description) {
    const auto sku = description.find(SkuMember);
    if (sku == description.end()) {
        Log::Warning("[IRewardJsonConverter] Missing 'SkuId' field.");
        return nullptr;
    }
    if (const auto number = ParseSku(*sku)) return CreateReward(*number);
    Log::Warning("[IRewardJsonConverter] Invalid 'SkuId': {}",
                 sku->is_string() ? sku->get<std::string>() : DumpJson(*sku));
    return nullptr;
}

} // namespace

void CurrencyReward::Describe(Fields& f) {
    f("Currency", Currency);
    f("Amount", Amount);
    // Offered on every read so that it can be filled, but written only when set, which keeps an
    // absent value absent in the output.
    if (f.IsReading() || Formula) f("Formula", Formula);
    if (f.IsReading() || UseBalance) f("UseBalance", UseBalance);
}

// Only coins use the formula; otherwise `Amount` is returned as it is, without rounding. A formula
// result of 1234.9 gives 1234, while 0.6, NaN or infinity gives nothing, so a result never rounds
// down to a credit of zero.
std::optional<double> CurrencyReward::Resolve(const Evaluator& evaluate) const {
    if (Currency != Currency::Coins || !Formula || Strings::IsBlank(*Formula)) return Amount;
    const std::optional<double> value = evaluate(*Formula, UseBalance.value_or(true));
    if (!value || !std::isfinite(*value) || *value < 1) return std::nullopt;
    return std::floor(*value);
}

bool CurrencyReward::AnyGrantsTickets(const RewardList& rewards) {
    return std::ranges::any_of(rewards, [](const RewardPtr& reward) {
        const auto* money = reward ? reward->As<CurrencyReward>() : nullptr;
        return money && money->Currency == Currency::Tickets;
    });
}

void SwagBoxReward::Describe(Fields& f) {
    f("Count", Count);
    f("BoxType", BoxType);
}

} // namespace Vostrelin

void Engine::Codec<Vostrelin::RewardPtr>::Read(const Reader& reader, Vostrelin::RewardPtr& reward) {
    reward = Vostrelin::CreateRewardFor(reader.Value());
    if (reward) reader.ReadRecord(reward.get(), Detail::DescribeRecord<Vostrelin::IReward>, Vostrelin::SkuMember);
}

void Engine::Codec<Vostrelin::RewardPtr>::Write(Writer& writer, const Vostrelin::RewardPtr& reward) {
    if (!reward) return;
    writer.BeginObject();
    // Written by name, which `ParseSku` accepts when the reward is read back.
    writer.AddMember(Vostrelin::SkuMember).SetString(EnumName(reward->Sku()));
    writer.WriteRecord(reward.get(), Detail::DescribeRecord<Vostrelin::IReward>);
}
