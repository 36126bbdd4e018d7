#include "engine/core/Build.h"
#include "engine/platform/Files.h"
#include "game/config/RemoteConfigLoader.h"
#include "tests/support/GameTest.h"

#include <gmock/gmock.h>

#include <set>

namespace Vostrelin {
namespace {

/// Every value of the document turned by `turn`, down to its leaves.
Json Turned(const Json& document, const std::function<Json(const Json&)>& turn) {
    if (!document.is_structured()) return turn(document);
    Json turned = document;
    for (auto& item : turned)
        item = Turned(item, turn);
    return turned;
}

/// Each of the game's remote documents as `turn` makes it, but those that decide whether tutorials, ad breaks and the
/// races' promo stand in the flight's way, and those whose services stop the boot on a document that does not parse,
/// as the boot failure's own tests show.
Json EveryDocument(const std::function<Json(const Json&)>& turn) {
    static const std::set<std::string> left = {"tutorial_settings", "ad_settings", "multiplayer", "feature_unlock",
                                               "bonus_promo",       "swag_box",    "piggy_bank"};
    Json settings = Json::object();
    for (const auto& entry : std::filesystem::directory_iterator(Build::SourceDir() / "content/config/remote")) {
        const std::string key = entry.path().stem().string();
        if (!left.contains(key)) settings[key] = turn(ParseJson(*Files::Read(entry.path())));
    }
    return settings;
}

class HostileRemoteConfigTest : public GameTest, public testing::WithParamInterface<const char*> {};

TEST_P(HostileRemoteConfigTest, SettingsOfTheWrongKindOrSizeLeaveTheGamePlayable) {
    const std::string kind = GetParam();
    const std::function<Json(const Json&)> turns[] = {
        [](const Json&) { return Json(7); },
        [](const Json& document) {
            return Turned(document, [](const Json& leaf) { return leaf.is_string() ? Json(-1) : Json("x"); });
        },
        [](const Json& document) {
            return Turned(document, [](const Json& leaf) {
                return leaf.is_number() ? Json(leaf.get<double>() >= 0 ? -1e18 : 1e300) : leaf;
            });
        },
    };
    const int which = kind == "documents" ? 0 : kind == "leaves" ? 1 : 2;
    options.remoteConfig = EveryDocument(turns[which]);
    // The steps of a flight, played without the scripts, which stop at the first error in the log.
    LaunchAsReturningPlayer();
    Game().WaitForState("LobbyState", 60);
    Game().WaitFor("StartButton", 60);
    Game().Tap("StartButton");
    Game().WaitForState("LaunchState");
    Game().WaitUntil([&] { return !Game().IsVisible("Preloader"); }, "the preloader to go");
    Game().Wait(0.5);
    Game().WaitFor("\"DRAG TO LAUNCH\"");
    Game().Wait(1);
    Game().Drag({0.5f, 0.55f}, {0.5f, 0.8f}, 0.5);
    Game().WaitForState("PlayState");
    Game().WaitForState("LevelFailState", 120);
    Game().WaitFor("ContinueArea");
    Game().Tap("\"TAP TO CONTINUE\"");
    Game().WaitForState("LobbyState");
    Game().WaitFor("StartButton");
    // Each error names the document that it could not use.
    for (const std::string& error : GameLog().UnclaimedErrors()) {
        bool named = false;
        for (const auto& document : options.remoteConfig.items())
            named |= error.find(fmt::format("'{}'", document.key())) != std::string::npos ||
                     error.find(fmt::format(" {}: ", document.key())) != std::string::npos;
        EXPECT_TRUE(named) << error;
    }
    GameLog().Count("");
}

// A service that reads its document as it stands stops the boot on one that does not parse, and says which.
using StrictRemoteDocument = GameTest;

TEST_F(StrictRemoteDocument, ThatCannotBeParsedStopsTheBootAndIsNamed) {
    options.remoteConfig = Json{{"feature_unlock", 7}};
    LaunchAsReturningPlayer();
    Game().WaitUntil([&] { return GameLog().Has("[ServiceRegistry] Init FAILED → FeatureUnlockService"); },
                     "the boot's failure", 30);
    // The game has ended for it, and a script's next wait says so.
    EXPECT_THAT([&] { Game().Wait(1); },
                testing::ThrowsMessage<Tools::DriverError>(testing::StartsWith("The game ended: feature_unlock")));
    EXPECT_NE(Game().State(), "LobbyState");
    GameLog().Count("");
}

INSTANTIATE_TEST_SUITE_P(Kinds, HostileRemoteConfigTest, testing::Values("documents", "leaves", "numbers"));

} // namespace
} // namespace Vostrelin
