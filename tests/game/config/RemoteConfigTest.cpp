/*
 * Follows remote settings from the server through the cache file to the typed reads. A launch
 * plays on the server's answer if it comes within the wait, else on the cached settings, else on
 * the built-in documents, and BootOrigin says which and why. The choice is frozen once per launch,
 * and an answer that comes later only reaches the cache. The wait itself is read from the cached
 * remote_config_boot, so a new value works one launch after it was fetched.
 */
#include "engine/core/ScopeExit.h"
#include "game/config/FallbackConfig.h"
#include "game/config/LenientConfigReader.h"
#include "game/config/RemoteConfigHolderBase.h"
#include "game/config/RemoteConfigLoader.h"
#include "game/config/RemoteConfigProvider.h"
#include "game/config/RemoteConfigSnapshot.h"
#include "game/config/TestRemoteConfigKey.h"
#include "game/device/user/UserService.h"
#include "game/saving/ProgressRecords.h"
#include "tests/support/ServerTest.h"

namespace Vostrelin {
namespace {

using Kind = Server::Fault::Kind;

// The default speed of 1 marks a launch that found no tuning document, so the tests publish other
// values.
struct Tuning {
    int speed = 1;
    void Describe(Fields& f) { f("speed", speed); }
};

// Starts at 2 rather than Tuning's own 1, which tells the holder's initial config apart from a
// default one made after a failed parse.
struct TuningHolder : RemoteConfigHolderBase<Tuning> {
    TuningHolder() { _config.speed = 2; }
    std::string_view RemoteKey() const override { return "tuning"; }
};

// Every Boot works on the same data folder, so the cache that one launch leaves is what the next
// one finds.
class RemoteConfigTest : public ServerTest {
protected:
    struct Launch {
        std::string origin;
        int speed;
        int waitedSeconds;
        bool operator==(const Launch&) const = default;
        friend void PrintTo(const Launch& launch, std::ostream* out) {
            *out << launch.origin << ", speed " << launch.speed << ", " << launch.waitedSeconds << " s";
        }
    };

    /// Boots a game on the test's data folder, lets any late answer arrive, and reports what the game plays with.
    Launch Boot(double latencySeconds = 0) {
        Runtime game({.dataDir = dataFolder.Path()});
        UserService user;
        RemoteConfigLoader loader(user);
        // Declared after the loader and the user, so it runs before they are destroyed: the
        // shutdown ends flows that may still use them.
        const ScopeExit endFlowsFirst([&] { game.Shutdown(); });
        log.Listen(game);
        Network::SetServerUrl(server.Url());
        Network::Conditions().latencySeconds = latencySeconds;
        int freezes = 0;
        RemoteConfigLoader::ConfigsFetched().Subscribe(this, [&] { ++freezes; });

        const Task<> boot = loader.Initialize({});
        game.RunUntil([&] { return boot.IsDone(); }, 20);
        const int waited = RoundToInt(game.SecondsSinceStart());
        // When the boot gave up waiting, its request is still under way. Running on for the full
        // latency lets that answer arrive and reach the cache.
        game.RunFor(latencySeconds);
        // A late answer must not freeze the settings a second time.
        EXPECT_EQ(freezes, 1);
        return {loader.BootOrigin(), provider.GetRemoteConfig<Tuning>("tuning").speed, waited};
    }

    Files::TemporaryFolder dataFolder;
    RemoteConfigProvider provider;
};

TEST_F(RemoteConfigTest, ALateAnswerServesTheNextLaunchNeverThisOne) {
    Publish("tuning", R"({"speed": 5})");
    // Without a cache the boot waits the full 10 s, and the answer takes 12. It is cached all the
    // same, which gives the next launch its speed of 5.
    EXPECT_EQ(Boot(12), (Launch{"fallback_timeout", 1, 10}));
    Publish("tuning", R"({"speed": 6})");
    Publish("remote_config_boot", R"("{\"CacheWaitSec\": 0}")");
    // The cache holds no remote_config_boot yet, so the wait is the default 3 s and the answer at
    // 4 s is too late.
    EXPECT_EQ(Boot(4), (Launch{"cached_timeout", 5, 3}));
    Publish("tuning", R"({"speed": 7})");
    Publish("remote_config_boot", R"({"CacheWaitSec": 25})");
    // The wait of 0 fetched by the previous launch applies now, so the cached 6 is used at once
    // although the server needs only 1 s.
    EXPECT_EQ(Boot(1), (Launch{"cached_timeout", 6, 0}));
    // The cached 25 s are cut to 10, still less than the latency of 12.
    EXPECT_EQ(Boot(12), (Launch{"cached_timeout", 7, 10}));
    Publish("tuning", R"({"speed": 8})");
    EXPECT_EQ(Boot(2), (Launch{"remote", 8, 2}));
}

TEST_F(RemoteConfigTest, ABadAnswerNeverCostsTheCache) {
    // A folder under the cache file's name makes the read itself fail, unlike the damaged contents
    // further down. The server has nothing published yet, so the boot ends on the fallback.
    std::filesystem::create_directory(dataFolder.Path() / "RemoteConfigCache.json");
    EXPECT_EQ(Boot(), (Launch{"fallback_failed", 1, 0}));
    EXPECT_TRUE(log.Has("[RemoteConfigLoader] Cannot read RemoteConfigCache.json: "));
    std::filesystem::remove(dataFolder.Path() / "RemoteConfigCache.json");

    // The log is kept across the boots, so the expected count grows by one with each damaged file.
    int told = 0;
    for (const char* damaged : {R"({"settings": {"body": [)", "\x01\xFF", "[]", R"({"settings": 5})"}) {
        Files::Write(dataFolder.Path() / "RemoteConfigCache.json", damaged);
        EXPECT_EQ(Boot(), (Launch{"fallback_failed", 1, 0})) << damaged;
        EXPECT_EQ(log.Count("RemoteConfigCache.json holds no settings that can be read"), ++told) << damaged;
    }
    Publish("tuning", R"({"speed": 5})");
    EXPECT_EQ(Boot(), (Launch{"remote", 5, 0}));

    // With its config folder gone the server has no settings to give, so even Kind::None, which is
    // no fault, ends in a failed fetch. A bad answer written to the cache in one round would show
    // in the next.
    std::filesystem::remove_all(serverFolder.Path() / "config");
    for (const Kind fault : {Kind::None, Kind::Down, Kind::Garbage, Kind::CutOff}) {
        server.SetFault({.kind = fault});
        EXPECT_EQ(Boot(), (Launch{"cached_failed", 5, 0})) << EnumName(fault);
    }
}

TEST_F(RemoteConfigTest, BootGoesOnWithoutAServer) {
    Network::SetServerUrl("");
    UserService user;
    RemoteConfigLoader loader(user);
    // There is no runtime here to run frames, so the task must be finished when Initialize
    // returns.
    EXPECT_TRUE(loader.Initialize({}).IsDone());
    EXPECT_EQ(loader.BootOrigin(), "fallback_init_failed");
    EXPECT_TRUE(log.Has("No server is configured"));
}

TEST_F(RemoteConfigTest, TheFallbackStandsBehindTheFrozenSettings) {
    // The first freeze stands and the second is ignored, so "late" stays unknown and reads as an
    // empty object.
    RemoteConfigSnapshot::Freeze(ParseJson(R"({"bad": "text", "nothing": null})"));
    RemoteConfigSnapshot::Freeze(ParseJson(R"({"late": 1})"));
    EXPECT_EQ(provider.GetJson("remote_config_boot"), DumpJson(*Content::Document("config/remote/remote_config_boot")));
    EXPECT_EQ(provider.GetJson("late"), "{}");
    // An unknown key still gives a default Tuning, while a null or a document of the wrong type
    // gives no value.
    EXPECT_TRUE(provider.TryGetRemoteConfig<Tuning>("unknown"));
    EXPECT_FALSE(provider.TryGetRemoteConfig<Tuning>("nothing"));
    EXPECT_FALSE(provider.TryGetRemoteConfig<Tuning>("bad"));
    EXPECT_THROW(provider.GetRemoteConfig<Tuning>("bad"), JsonError);
    // Three of the reads above fail, but only one of them is logged.
    EXPECT_EQ(log.Count("Failed to parse config for key"), 1);

    const std::vector<std::string> keys = FallbackConfig::GetKeys();
    EXPECT_EQ(keys.size(), Content::List("config/remote").size());
    EXPECT_NE(std::ranges::find(keys, "remote_config_boot"), keys.end());
}

TEST(RemoteConfigBootPolicy, TheBootWaitsAsLongAsTheCachedSettingsSayWithinItsBounds) {
    // Numbers are held between 0 and 10, even 1e39, which is beyond the range of a float. A string
    // that contains a JSON object is read as that object, and whatever gives no usable number
    // means 3.
    const struct {
        const char* bootConfig;
        float budgetSec;
    } cases[] = {
        {R"({"CacheWaitSec": 0})", 0},
        {R"({"CacheWaitSec": 1.5})", 1.5f},
        {R"({"CacheWaitSec": 25})", 10},
        {R"({"CacheWaitSec": -1})", 0},
        {R"({"CacheWaitSec": 1e39})", 10},
        {R"({"CacheWaitSec": -1e39})", 0},
        {R"("{\"CacheWaitSec\": 7}")", 7},
        {R"("not json")", 3},
        {R"({})", 3},
        {R"(null)", 3},
        {R"(5)", 3},
        {R"([{"CacheWaitSec": 1}])", 3},
        {R"("null")", 3},
        {R"({"CacheWaitSec": "soon"})", 3},
        {R"({"CacheWaitSec": null})", 3},
    };
    for (const auto& [bootConfig, budgetSec] : cases) {
        const Json cached = {{"remote_config_boot", ParseJson(bootConfig)}};
        EXPECT_EQ(RemoteConfigBootPolicy::WaitBudgetSec(cached), budgetSec) << bootConfig;
    }
    // With nothing cached there is nothing better to start on, so the wait is the longest, 10. A
    // cache that only lacks the boot document gives 3.
    EXPECT_EQ(RemoteConfigBootPolicy::WaitBudgetSec(Json::object()), 10);
    EXPECT_EQ(RemoteConfigBootPolicy::WaitBudgetSec(Json{{"tuning", 1}}), 3);

    // The settings lie under settings, body, configs, settings. A file that breaks off or changes
    // type anywhere on that path gives an empty object instead of an error.
    for (const char* file : {"", "  ", "[]", "7", R"({"settings": {"body": {"configs": {"settings": {}}}}})",
                             R"({"settings": {"body": {"configs": []}}})", R"({"settings": {"body": "x"}})"})
        EXPECT_TRUE(RemoteConfigBootPolicy::TryParseCache(file).empty()) << file;
    EXPECT_EQ(RemoteConfigBootPolicy::TryParseCache(R"({"settings": {"body": {"configs": {"settings": {"a": 1}}}}})"),
              Json({{"a", 1}}));
}

// The default of 99 would show that no document was read, since the built-in one says 3.
struct BootWait {
    float CacheWaitSec = 99;
    void Describe(Fields& f) { f("CacheWaitSec", CacheWaitSec); }
};

TEST_F(RemoteConfigTest, AWrongTypeInTheCacheIsNamedAndTheBuiltInDocumentStandsIn) {
    Files::Write(dataFolder.Path() / "RemoteConfigCache.json",
                 R"({"settings": {"body": {"configs": {"settings": {"remote_config_boot": {"CacheWaitSec": "soon"},
                                                                   "tuning": {"speed": 4}}}}}})");
    server.SetFault({.kind = Kind::Down});
    Runtime game({.dataDir = dataFolder.Path()});
    UserService user;
    RemoteConfigLoader loader(user);
    const ScopeExit endFlowsFirst([&] { game.Shutdown(); });
    log.Listen(game);
    Network::SetServerUrl(server.Url());
    const Task<> boot = loader.Initialize({});
    game.RunUntil([&] { return boot.IsDone(); }, 20);

    EXPECT_EQ(loader.BootOrigin(), "cached_failed");
    // The fault in one document does not cost the others: tuning still comes from the cache.
    EXPECT_EQ(provider.TryGetRemoteConfig<Tuning>("tuning")->speed, 4);
    EXPECT_EQ(provider.TryGetRemoteConfig<BootWait>("remote_config_boot").value_or(BootWait{}).CacheWaitSec, 3);
    EXPECT_EQ(log.Count("[RemoteConfigProvider] Failed to parse config for key 'remote_config_boot': "
                        "remote_config_boot: CacheWaitSec"),
              1);
    EXPECT_EQ(log.Count("(in RemoteConfigCache.json)"), 1);
}

TEST_F(RemoteConfigTest, AHolderReadsOnceBeforeTheFreezeAndOnceAfter) {
    const TuningHolder holder;
    // The holder keeps its own value while the key is missing, and the second read does not search
    // again, so the log has one entry.
    EXPECT_EQ(holder.GetRemoteConfig().speed, 2);
    EXPECT_EQ(holder.GetRemoteConfig().speed, 2);
    EXPECT_EQ(log.Count("Config not found for key: tuning"), 1);
    RemoteConfigSnapshot::Freeze(ParseJson(R"({"tuning": {"speed": "fast"}})"));
    // The freeze makes the holder read once more. The document cannot be parsed, and the result is
    // a default Tuning, 1, not the earlier 2.
    EXPECT_EQ(holder.GetRemoteConfig().speed, 1);
    EXPECT_TRUE(log.Has("[RemoteConfig] Cannot parse Tuning: "));
}

TEST_F(RemoteConfigTest, ASwitchedOnTestKeyIsReadOnlyWhenItHasADocument) {
    Runtime game({.dataDir = dataFolder.Path()});
    // The empty economy_test counts as no document, so Economy stays on its main key even with its
    // switch on.
    RemoteConfigSnapshot::Freeze(ParseJson(R"({"presets_test": {"presets": []}, "economy_test": {}})"));
    for (const TestRemoteConfigKey* key : {&TestRemoteConfigKey::FlightPresets, &TestRemoteConfigKey::Economy}) {
        EXPECT_EQ(key->ActiveKey(), key->MainKey);
        key->SetUseTest(true);
    }
    EXPECT_EQ(TestRemoteConfigKey::FlightPresets.ActiveKey(), "presets_test");
    EXPECT_EQ(TestRemoteConfigKey::Economy.ActiveKey(), "economy");
    EXPECT_TRUE(TestRemoteConfigKey::Economy.UseTest());
    game.Shutdown();
}

TEST_F(RemoteConfigTest, ALenientReadKeepsEverythingThatFits) {
    std::vector<std::string> problems;
    // Four parts do not fit: levelIndex, the first track's level, the bare 3 and incomeMultiplier.
    // A bad field keeps its default and its record stays, while an element that is no object is
    // dropped.
    const auto city = LenientConfigReader::Read<CitySave>(
        ParseJson(
            R"({"levelIndex": "x", "coins": 5, "trackLevels": [{"trackId": "a", "level": []}, 3, {"level": 2}], "incomeMultiplier": {}})"),
        &problems);
    EXPECT_EQ(city.coins, 5);
    EXPECT_EQ(ToJsonText(city.trackLevels), R"([{"trackId":"a","level":0},{"trackId":"","level":2}])");
    ASSERT_EQ(problems.size(), 4u);
    EXPECT_TRUE(problems[1].starts_with("'trackLevels[0].level' unreadable, default kept: ")) << problems[1];

    LenientConfigReader::Read<CitySave>(Json::array(), &problems);
    EXPECT_EQ(problems.back(), "not a JSON object (Array), defaults used");
}

} // namespace
} // namespace Vostrelin
