/*
 * Drives RaceInterstitials through races and friends room exits to pin down when an advert is due:
 * enough races finished, and the interval since the last accepted advert passed. Each test calls
 * Start first, with the ad settings it needs, then steps time by hand. Both step helpers report
 * whether the scripted service was asked for an advert, and the service's lists keep the
 * placements for closer checks.
 */
#include "game/race/RaceInterstitials.h"

#include "game/ads/AdRemoteConfigHolder.h"
#include "game/common/ads/IAdService.h"
#include "tests/support/GameTest.h"

namespace Vostrelin {
namespace {

/// An advertising service whose readiness and answer the test sets, and which records what it was asked.
class ScriptedAds final : public IAdService {
public:
    bool ready = true;
    bool answer = true;
    std::vector<std::string> shown, notReady;

    bool IsRVAvailable() const override { return false; }
    Task<bool> ShowRvAsync(RVPlacement, std::optional<RvRestoreInfo>, std::function<void()>) override {
        co_return false;
    }
    uint64_t SkipitBalance() const override { return 0; }
    bool IsInterstitialEnabled() const override { return true; }
    bool HasEverShownInterstitial() const override { return !shown.empty(); }
    bool IsInterstitialAvailable() const override { return ready; }
    Task<bool> ShowInterstitialAsync(std::string placement) override {
        // Recorded before the answer is given, so a declined request is listed too.
        shown.push_back(placement);
        co_return answer;
    }
    void ReportInterstitialNotReady(const std::string& placement) override { notReady.push_back(placement); }
};

class RaceInterstitialsTest : public GameTest {
protected:
    RaceInterstitials& Start(const char* adSettings = "{}") {
        // Set before Boot, so that the config holder fetched from the booted game below can carry
        // these settings.
        options.remoteConfig["ad_settings"] = Json::parse(adSettings);
        Boot();
        return interstitials.emplace(ads, Get<AdRemoteConfigHolder>(), [this] { return now; });
    }
    /// A race's results at `seconds` on the clock; true when an advert was shown before them.
    bool Race(float seconds, bool quick = true) {
        now = seconds;
        // Compares requests, not answers: the result is true even when the service then declines.
        const size_t before = ads.shown.size();
        Await(interstitials->ShowBeforeResultsAsync(quick));
        return ads.shown.size() > before;
    }
    bool ExitFriendsRoom(float seconds) {
        now = seconds;
        const size_t before = ads.shown.size();
        Await(interstitials->ShowOnFriendsRoomExitAsync());
        return ads.shown.size() > before;
    }

    ScriptedAds ads;
    float now = 0;
    // Built in Start, since it needs a service of the booted game. Declared after the adverts and
    // the clock it is given, so it is destroyed before them.
    std::optional<RaceInterstitials> interstitials;
};

TEST_F(RaceInterstitialsTest, QuickRacesArePacedByTheIntervalAfterTheFirstAdvert) {
    Start();
    EXPECT_TRUE(Race(10));
    EXPECT_FALSE(Race(60));
    // The advert at 10 plus the default 120 seconds gives 130, and the comparison is strict, so
    // 130.5 is the first time here that passes.
    EXPECT_FALSE(Race(130)) << "exactly the interval after the advert is not past it";
    EXPECT_TRUE(Race(130.5f));
    EXPECT_EQ(ads.shown, std::vector<std::string>(2, "race_results"));
}

TEST_F(RaceInterstitialsTest, FriendsRacesCountButOnlyTheRoomExitShows) {
    Start();
    EXPECT_FALSE(ExitFriendsRoom(1)) << "no race yet";
    EXPECT_FALSE(Race(2, false));
    EXPECT_TRUE(ExitFriendsRoom(3));
    EXPECT_EQ(ads.shown, std::vector<std::string>{"friends_room_exit"});
    // The exit's advert paces the quick races as theirs would.
    EXPECT_FALSE(Race(100));
    // The exit's advert came at 3, so 100 is only 97 seconds later, while 124 is 121 seconds later
    // and past the interval.
    EXPECT_TRUE(Race(124));
}

TEST_F(RaceInterstitialsTest, TheFirstMatchAdvertIsDueBeforeAnyRace) {
    Start(R"({"fs_race_results_first_match_ad": true})");
    EXPECT_TRUE(ExitFriendsRoom(1));
    // At 500 the 120 second interval is long over, so only the missing race can hold this advert
    // back.
    EXPECT_FALSE(ExitFriendsRoom(500)) << "after the first, races are needed again";
}

TEST_F(RaceInterstitialsTest, RacesBetweenAndNoIntervalLimitTheAdvertsByCount) {
    Start(R"({"fs_race_results_matches_between": 3, "mp_fs_min_sec_interval": 0})");
    std::vector<bool> shown;
    for (int race = 0; race < 7; ++race)
        shown.push_back(Race(static_cast<float>(race)));
    // The third race shows an advert and restarts the count, so the next comes with the sixth, at
    // indexes 2 and 5.
    EXPECT_EQ(shown, (std::vector<bool>{false, false, true, false, false, true, false}));
}

TEST_F(RaceInterstitialsTest, AMissingOrDeclinedAdvertResetsNothing) {
    Start();
    ads.ready = false;
    EXPECT_FALSE(Race(1));
    EXPECT_EQ(ads.notReady, std::vector<std::string>{"race_results"});
    ads.ready = true;
    ads.answer = false;
    EXPECT_TRUE(Race(2)) << "asked, and declined";
    ads.answer = true;
    // Only one second after the declined request; had that one started the interval, nothing would
    // show before 122.
    EXPECT_TRUE(Race(3)) << "the declined advert neither reset the races nor started the interval";
    EXPECT_FALSE(Race(4));
}

TEST_F(RaceInterstitialsTest, SwitchedOffPlacementsShowNothingWhileRacesStillCount) {
    Start(R"({"fs_race_results_enabled": false, "fs_friends_room_exit_enabled": false})");
    EXPECT_FALSE(Race(1));
    EXPECT_FALSE(ExitFriendsRoom(2));
    EXPECT_TRUE(ads.shown.empty());
    EXPECT_TRUE(ads.notReady.empty());
    // The race at 1 was counted and no advert has reset the count, so one is still due.
    EXPECT_TRUE(interstitials->IsDue());
}

} // namespace
} // namespace Vostrelin
