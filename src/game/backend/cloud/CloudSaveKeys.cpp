/*
 * Names the records that take part in the cloud save and decides whether a text may stand for one
 * of them. A text is tried by loading it in the way its owner would, with the log silenced.
 */
#include "game/backend/cloud/CloudSaveKeys.h"

#include "engine/core/LogHush.h"
#include "game/backend/JsonMembers.h"
#include "game/saving/PrefsHooks.h"
#include "game/saving/RazUvorOziz.h"

namespace Vostrelin::CloudSaveKeys {

const std::vector<std::string>& All() {
    static const std::vector<std::string> keys{
        Progress,          "Currency",      "NitroService",      "PiggyBank",
        "Props",           "SwagBoxes",     "Bundles",           "VostreBuffData",
        "DailyTasks",      "FlightRewards", "ShopFreeResources", "Features",
        "TutorialService", "Tournament",    "TournamentGhost",   "ArenaLeagues",
        "RaceProfile",     "Multiplayer",   "PromoCodes",        "BonusPromo",
        "RateUs",          "UserActivity",  "MogBattles"};
    return keys;
}

bool IsValid(const std::string& key, std::string_view text, bool repairable) {
    const Json json = JsonMembers::TryParse(text);
    if (!json.is_object()) return false;
    // What reading finds to repair is told once, when the owner reads the record.
    const Log::Hush hush;
    try {
        if (key != Progress) {
            // Loaded even when repairable is set, because a JsonError from the loading still makes
            // the text invalid.
            const bool whole = PrefsHooks::LoadAsDeclared(key, json).empty();
            return repairable || whole;
        }
        RazUvorOziz progress;
        const bool whole = PopulateSalvaging(progress, json, JsonForm::FieldBased, key).empty();
        // Both level members are required even of a repairable text: without them a default level
        // could pass for the player's progress.
        return (repairable || whole) && JsonMembers::Integer(json, "economyLevelIndex") &&
               JsonMembers::Integer(json, "currentLevel");
    } catch (const JsonError&) {
        return false;
    }
}

} // namespace Vostrelin::CloudSaveKeys
