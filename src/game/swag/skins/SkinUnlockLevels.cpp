/*
 * Looks up unlock levels in the 'tamagochi' configuration, which is parsed on the first lookup and
 * kept in a system until the next fetch drops it. A skin without an entry, or a configuration that
 * is empty or unreadable, gives no value, which lets SkinConfig use the authored level.
 */
#include "game/swag/skins/SkinUnlockLevels.h"

#include "engine/core/Runtime.h"
#include "game/common/Game.h"
#include "game/config/FallbackRemoteConfigProvider.h"
#include "game/config/RemoteConfigLoader.h"

namespace Vostrelin::SkinUnlockLevels {
namespace {

using Levels = OrderedMap<std::string, int>;

Levels Load() try {
    const std::string text = FallbackRemoteConfigProvider::GetJson("tamagochi");
    if (text.empty()) return {};
    const Json document = ParseJson(text);
    const Reader reader(document, JsonForm::General, "tamagochi");
    const auto levels = reader.Member("SkinUnlockLevels");
    return levels ? levels->As<Levels>() : Levels();
} catch (const std::exception& error) {
    Log::Error("[Skins] Cannot read SkinUnlockLevels from 'tamagochi': {} — authored skin levels apply.", error.what());
    return {};
}

struct Cache final : System, Object {
    Cache() {
        RemoteConfigLoader::ConfigsFetched().Subscribe(this, [this] { levels.reset(); });
    }

    std::optional<Levels> levels;
};

} // namespace

std::optional<int> TryGet(const std::string& skinId) {
    if (skinId.empty()) return std::nullopt;
    std::optional<Levels>& levels = GetSystem<Cache>().levels;
    // An empty map is kept as well, so a failed read is not repeated, or logged again, at each
    // lookup.
    if (!levels) levels = Load();
    const int* level = levels->Find(skinId);
    return level ? std::optional(*level) : std::nullopt;
}

} // namespace Vostrelin::SkinUnlockLevels
