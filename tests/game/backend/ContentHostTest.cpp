/*
 * Checks what happens to city downloads when a content host fails: the retry, the move to the
 * other host, the events sent about it, the daily host measurements, the deleting of unneeded
 * downloads and the shared progress line. The fixture tests boot a whole game against an embedded
 * server, set faults on that server and read the outcome from the game log, the journal and the
 * remaining download size. Remote settings go into the options before Boot(), so that the boot
 * already sees them. The plain tests need no game: they call the selector, the probe and the
 * analytics directly, and failover attempts take their time in seconds as an argument, so minutes
 * pass without waiting.
 */
#include "engine/content/OnDemandContent.h"
#include "engine/net/Http.h"
#include "engine/platform/Preferences.h"
#include "game/backend/content/ContentDeliveryAnalytics.h"
#include "game/backend/content/ContentHostProbe.h"
#include "game/backend/content/ContentHostRouter.h"
#include "game/levels/loading/DownloadProgressTracker.h"
#include "game/levels/loading/LevelBundleCache.h"
#include "game/levels/loading/RemoteLoadRetry.h"
#include "server/Backend.h"
#include "tests/support/GameTest.h"
#include "tests/support/Journal.h"

namespace Vostrelin {
namespace {

using Server::Fault;

class ContentHostTest : public GameTest {
protected:
    // Goes through the retrying loader rather than OnDemandContent, so a failed first attempt is
    // logged and reported and the task still ends with a handle.
    Task<ContentHandle> Fetch() { return Get<RemoteLoadRetry>().RunAsync("the city", city, nullptr); }
    // Nothing left to download means the city is on the device. This holds across a restart, so it
    // also tells whether a stored bundle was kept.
    bool IsCached() const { return OnDemandContent::Current().DownloadSize(city) == 0; }

    const std::string city = "cities/bones_island";
};

TEST_F(ContentHostTest, DownloadsMoveToTheMirrorAndStayThere) {
    Boot();
    ASSERT_FALSE(IsCached());
    // The fault covers only paths under /content/, the first host. The mirror has its own path and
    // keeps answering, so the fetch can succeed while the fault still stands.
    Game().EmbeddedServer().SetFault({.kind = Fault::Kind::Down, .pathPrefix = "/content/"});
    Await(Fetch());
    EXPECT_TRUE(IsCached());
    // One failure is enough: the 503 moves the router to the mirror, and the second of the three
    // attempts succeeds there.
    EXPECT_EQ(GameLog().Count("attempt 1/3 failed"), 1);
    EXPECT_EQ(JournalEvents("content_host_switched").at(0)["params"]["responseCode"], 503);
    const Json failed = JournalEvents("remote_load_failed").at(0)["params"];
    EXPECT_EQ(failed["what"], "the city");
    EXPECT_EQ(failed["attempt"], 1);
    EXPECT_EQ(failed["resource"], "bundle");
    EXPECT_EQ(failed["responseCode"], 503);
    EXPECT_EQ(failed["error"], "HTTP/1.1 503");
    EXPECT_EQ(failed["host"], ContentHostRouter::Label(Get<ContentHostRouter>().Hosts().at(0)));

    // The first host is healthy again before the restart. If the router still picks the mirror
    // afterwards, it does so from its remembered choice and not because of a new failure.
    Game().EmbeddedServer().SetFault({});
    Game().Restart();
    Game().WaitForBoot();
    EXPECT_TRUE(Get<ContentHostRouter>().ActiveHost().ends_with("/mirror/"));
    EXPECT_TRUE(IsCached());
}

// Before its listener starts, the router keeps the first sixteen switches, and the listener reports them as it starts.
TEST_F(ContentHostTest, SwitchesMadeBeforeTheListenerStartsWaitForItSixteenAtMost) {
    Boot();
    ContentHostRouter& router = Get<ContentHostRouter>();
    auto& listener = Get<ContentDeliveryAnalytics>();
    // The boot has already connected the listener. Both subscriptions are removed, so that
    // switches pile up in the router and the later OnInitialize() call does not subscribe a second
    // time.
    router.OnHostSwitched.Unsubscribe(&listener);
    Get<RemoteLoadRetry>().OnAttemptFailed.Unsubscribe(&listener);
    const std::vector<std::string> hosts = router.Hosts();
    ASSERT_EQ(hosts.size(), 2u);
    // The URL is built from the active host at the time of the call, so each report blames the
    // host now in use and moves the router to the other one.
    const auto fail = [&] {
        return router.ReportFailedRequest(
            {.url = router.ActiveHost() + "cities/farm_1.bundle", .status = 404, .error = "HTTP/1.1 404"});
    };
    // Seventeen is one more than the queue holds. The switches alternate, starting from hosts[0],
    // so an odd number leaves hosts[1] active.
    for (int i = 0; i < 17; ++i)
        ASSERT_TRUE(fail());
    const std::vector<ContentHostSwitch> pending = router.DrainPendingSwitches();
    // The seventeenth switch took place but was not queued. Draining hands over the queue and
    // empties it, which is why a second drain returns nothing.
    ASSERT_EQ(pending.size(), ContentHostRouter::MaxPendingSwitches);
    EXPECT_EQ(pending[0].ToString(), fmt::format("{} -> {}: bundle failed (404 HTTP/1.1 404)", hosts[0], hosts[1]));
    EXPECT_EQ(pending[1].FromHost, hosts[1]);
    EXPECT_TRUE(router.DrainPendingSwitches().empty());
    // The log has no such limit. Of 17 alternating switches, the 1st, 3rd and so on to the 17th
    // leave hosts[0], which makes nine, and the eight between them leave hosts[1].
    EXPECT_EQ(GameLog().Count(fmt::format("[ContentHost] Switched {} -> {}: bundle failed", hosts[1], hosts[0])), 8);

    // This switch goes from hosts[1] to hosts[0] and is the only one waiting when the listener
    // starts, so the first journal event must carry exactly these two labels.
    ASSERT_TRUE(fail());
    listener.OnInitialize();
    Game().Wait(0.5);
    const Json sent = JournalEvents("content_host_switched").at(0)["params"];
    EXPECT_EQ(sent["from"], ContentHostRouter::Label(hosts[1]));
    EXPECT_EQ(sent["to"], ContentHostRouter::Label(hosts[0]));
    EXPECT_EQ(sent["resource"], "bundle");
    EXPECT_EQ(sent["responseCode"], 404);
    // With the listener started, the switch goes straight to it: the journal grows to two events
    // and the router's queue stays empty.
    ASSERT_TRUE(fail());
    Game().Wait(0.5);
    EXPECT_EQ(JournalEvents("content_host_switched").size(), 2u) << "raised at once to a listener";
    EXPECT_TRUE(router.DrainPendingSwitches().empty());
}

// The remote settings may switch routing off and keep the period and hosts when theirs are of no use.
TEST_F(ContentHostTest, RemoteSettingsTurnRoutingOffAndKeepWhatTheyCannotReplace) {
    // Each value tests its own rule: routing really goes off, a period of 0 hours falls back to
    // 72, and an ftp address is no usable host, so the two built-in ones stay.
    options.remoteConfig["content_delivery"] = {{"Enabled", false}, {"StickyHours", 0}, {"Hosts", {"ftp://x/"}}};
    Boot();
    ContentHostRouter& router = Get<ContentHostRouter>();
    EXPECT_EQ(GameLog().Count("[ContentHost] Remote Config hosts are unusable, keeping the built-in ones"), 1);
    EXPECT_EQ(
        GameLog().Count(fmt::format("[ContentHost] Remote Config: enabled=False, sticky=72h, hosts=[{}, {}], "
                                    "active={}",
                                    router.Hosts()[0], router.Hosts()[1], ContentHostRouter::Label(router.Hosts()[0]))),
        1);
    // The same 404 would switch hosts with routing on. Here the report is turned down and the
    // active host stays the first.
    EXPECT_FALSE(router.ReportFailedRequest({.url = router.Hosts()[0] + "catalog.hash", .status = 404, .error = "x"}));
    EXPECT_EQ(router.ActiveHost(), router.Hosts()[0]);
}

TEST_F(ContentHostTest, ADamagedBundleIsRefusedAndFetchedAgain) {
    Boot();
    Game().EmbeddedServer().SetFault({.kind = Fault::Kind::Garbage, .pathPrefix = "/content/"});
    // The task is started but not awaited yet, because the fault must be lifted between the
    // refusal and a later attempt. Awaiting it here would leave each attempt under /content/ with
    // garbage.
    const auto fetch = Fetch();
    Game().WaitUntil([&] { return GameLog().Has("is damaged"); }, "the refusal");
    // Refused bytes must not count as downloaded, or the damaged bundle would be taken for the
    // city from then on.
    EXPECT_FALSE(IsCached());
    Game().EmbeddedServer().SetFault({});
    Await(fetch);
    EXPECT_TRUE(IsCached());
    GameLog().Count("is damaged");
}

// Half a minute after the catalog has come, every host, the backend and both ways to the race relay are measured once;
// not again within the day.
TEST_F(ContentHostTest, TheHostsAreMeasuredOnceADay) {
    Boot();
    Game().Wait(90); // half a minute, and the answers' own time
    const auto probes = JournalEvents("content_host_probe");
    const size_t hosts = Get<ContentHostRouter>().Hosts().size();
    // One event for each content host, then three more in a fixed order: the backend and the two
    // relay routes. With two hosts that makes five, and the backend's event is at index 2.
    ASSERT_EQ(probes.size(), hosts + 3);
    std::string seen;
    for (const Json& probe : probes)
        seen += fmt::format("{}/{} ", probe["params"]["host"].get<std::string>(),
                            probe["params"]["resource"].get<std::string>());
    EXPECT_TRUE(seen.ends_with("playfab/api photon/udp photon/wss ")) << seen;
    EXPECT_EQ(probes.at(0)["params"]["active"], true);
    EXPECT_EQ(probes.at(0)["params"]["ok"], true);
    EXPECT_FALSE(probes.at(0)["params"].contains("error")) << "a request that went well has no error to carry";
    EXPECT_EQ(probes.at(hosts)["params"]["ok"], true) << "the backend answers, if only with an error status";
    // The time of the last measurement is stored in the preferences, so it outlives the restart
    // below and keeps the second boot from measuring again.
    EXPECT_TRUE(Preferences::HasKey("ContentHost.LastProbeUtc"));

    Game().Restart();
    Game().WaitForBoot();
    Game().Wait(90);
    EXPECT_EQ(JournalEvents("content_host_probe").size(), probes.size());
}

TEST(ContentHostProbe, IsDueADayLaterOrWhenTheClockWentBack) {
    const DateTime last = DateTime::FromUnixSeconds(1'800'000'000);
    const struct {
        // The limit is inclusive: 24 hours is due, 23 is not. A negative difference means the
        // clock was set back; it counts as due, since otherwise no measurement would come until
        // the clock caught up.
        double hours;
        bool due;
    } cases[] = {{23, false}, {24, true}, {25, true}, {-1, true}, {0, false}};
    for (const auto& c : cases)
        EXPECT_EQ(ContentHostProbe::IsDue(last, last + TimeSpan::FromHours(c.hours)), c.due) << c.hours;

    const auto answer = [](int status, std::string error) {
        HttpResponse response;
        response.status = status;
        response.error = std::move(error);
        return response;
    };
    EXPECT_TRUE(ContentHostProbe::IsApiReachable(answer(200, "")));
    // Any HTTP status proves that the backend was reached, even a 404. Status 0 stands for a
    // request that got no response at all.
    EXPECT_TRUE(ContentHostProbe::IsApiReachable(answer(404, "HTTP/1.1 404")));
    EXPECT_FALSE(ContentHostProbe::IsApiReachable(answer(0, "Could not connect")));
}

TEST(ContentDeliveryAnalytics, AnErrorIsCutTo120CharactersAndNoErrorIsLeftOut) {
    EXPECT_EQ(ContentDeliveryAnalytics::Truncate(""), std::nullopt);
    EXPECT_EQ(ContentDeliveryAnalytics::Truncate("HTTP/1.1 404"), "HTTP/1.1 404");
    EXPECT_EQ(ContentDeliveryAnalytics::Truncate(std::string(120, 'e')), std::string(120, 'e'));
    // The input has 300 characters, 180 of e and then 120 of x. The result is all e, so the
    // beginning is kept and the tail dropped; exactly 120 characters pass unchanged.
    EXPECT_EQ(ContentDeliveryAnalytics::Truncate(std::string(180, 'e') + std::string(120, 'x')), std::string(120, 'e'));
}

TEST(ContentHostSelector, NameFailuresMustPersistAndTheOtherHostMustResolve) {
    const std::string a = "https://a.example/";
    const std::string b = "https://b.example/";
    // The list is cleaned as it comes in: the repeated first host counts once, the plain http one
    // is dropped, and the last loses its spaces and gains a closing slash. Two hosts remain.
    ContentHostSelector hosts(a, {a, "http://plain.example", " https://b.example "});
    ASSERT_EQ(hosts.Hosts(), (std::vector{a, b}));
    const auto fails = [&](const std::string& host, double at) {
        return hosts.TryFailOver(host + "x.bundle", HttpResponse::DnsError, false, at);
    };
    // A name that does not resolve may be a brief network trouble, so four failures within 2.5
    // seconds do not move the downloads. The one at 5 seconds does.
    for (const double at : {0.0, 0.5, 1.0, 2.5})
        EXPECT_FALSE(fails(a, at));
    EXPECT_TRUE(fails(a, 5));
    EXPECT_EQ(hosts.Rewrite(a + "x.bundle"), b + "x.bundle");

    // These failures last 20 seconds, longer than the 5 that were enough for the first host, yet
    // they move nothing: the only other host failed to resolve at 5 itself. At 306 that failure is
    // 301 seconds old and the way back is open.
    for (const double at : {10, 20, 30})
        EXPECT_FALSE(fails(b, at));
    // A 404 normally switches at once, but a failure reported while the device is offline says
    // nothing about the host.
    EXPECT_FALSE(hosts.TryFailOver(b, "HTTP/1.1 404", /*offline=*/true, 40));
    EXPECT_TRUE(fails(b, 306));
    // A switch is confirmed only by something really fetched from the new host; a load that did
    // not come from it proves nothing.
    EXPECT_FALSE(hosts.ConfirmActiveHost(/*fetchedFromHost=*/false));
    EXPECT_TRUE(hosts.ConfirmActiveHost(/*fetchedFromHost=*/true));
}

TEST(ContentHostSelector, AForcedHostStartsWithACleanRecord) {
    const std::string a = "https://a.example/";
    const std::string b = "https://b.example/";
    ContentHostSelector hosts(a, {a, b});
    const auto fails = [&](const std::string& host, std::string_view error, double at) {
        return hosts.TryFailOver(host + "x.bundle", error, false, at);
    };
    EXPECT_FALSE(fails(a, HttpResponse::DnsError, 0));
    EXPECT_FALSE(fails(a, HttpResponse::DnsError, 2.5));
    // The host is already active, but forcing it still wipes its failures. Otherwise the failure
    // at 5 would end a streak begun at 0 and cause a switch.
    EXPECT_TRUE(hosts.Activate(0));
    EXPECT_FALSE(fails(a, HttpResponse::DnsError, 5)) << "the streak began again";
    // Only indexes 0 and 1 exist. An index out of range is refused and leaves the active host
    // alone.
    EXPECT_FALSE(hosts.Activate(2));
    EXPECT_EQ(hosts.ActiveHost(), a);

    // Two 404 answers lead to b and back to a, each at once. The return still waits for
    // confirmation until the forced choice settles it.
    ASSERT_TRUE(fails(a, "HTTP/1.1 404", 10));
    ASSERT_TRUE(fails(b, "HTTP/1.1 404", 11));
    EXPECT_TRUE(hosts.AwaitsConfirmation());
    EXPECT_TRUE(hosts.Activate(0));
    EXPECT_FALSE(hosts.AwaitsConfirmation());
}

TEST(ContentHostSelector, PlainHttpIsAHostOnlyOnLoopback) {
    EXPECT_EQ(ContentHostSelector::NormalizeHost(" http://127.0.0.1:7350/content"), "http://127.0.0.1:7350/content/");
    EXPECT_EQ(ContentHostSelector::NormalizeHost("http://plain.example/"), std::nullopt);
    EXPECT_EQ(ContentHostSelector::NormalizeHost("https://"), std::nullopt);
    for (const auto& [host, label] : {std::pair{"http://127.0.0.1:7350/content/", "127.0.0.1:7350/content"},
                                      {"HTTPS://a.example//", "a.example"},
                                      {"http://plain.example/", "http://plain.example"}})
        EXPECT_EQ(ContentHostRouter::Label(host), label);
}

// After a city has loaded, the other cities' downloads are deleted from the device, except what a kept city needs and
// what a load still holds; a bad switch in the remote settings leaves the cleaning on.
TEST_F(ContentHostTest, OnlyTheKeptCitiesStayDownloaded) {
    Boot();
    const std::string prison = "cities/prison", kitchen = "cities/kitchen";
    const auto downloaded = [](const std::string& key) { return OnDemandContent::Current().DownloadSize(key) == 0; };
    for (const std::string& key : {city, prison, kitchen})
        Await(Get<RemoteLoadRetry>().RunAsync(key, key, nullptr)).Release();
    // The earlier handles were released, so this one alone keeps the kitchen in use. It must live
    // past KeepOnly(), which is to spare a bundle that is still held.
    ContentHandle held = Await(Get<RemoteLoadRetry>().RunAsync(kitchen, kitchen, nullptr));
    ASSERT_TRUE(downloaded(city) && downloaded(prison) && downloaded(kitchen));

    LevelBundleCache cache;
    cache.KeepOnly({city, ""}, {city, prison, kitchen, ""});
    EXPECT_TRUE(downloaded(city));
    EXPECT_FALSE(downloaded(prison));
    EXPECT_TRUE(downloaded(kitchen));
    EXPECT_TRUE(GameLog().Has(fmt::format("[LevelBundleCache] '{}' is still in use, kept in the cache.",
                                          *OnDemandContent::Current().BundleNames(kitchen).begin())));
    EXPECT_TRUE(GameLog().Has("[LevelBundleCache] kept 1 bundles of the loaded and the saved level, cleared 2 of the "
                              "others."));
    held.Release();

    std::vector<std::string> problems;
    EXPECT_TRUE(LevelBundleCacheRemoteConfig::IsEnabled("", problems));
    EXPECT_FALSE(LevelBundleCacheRemoteConfig::IsEnabled(R"({"Enabled": false})", problems));
    EXPECT_TRUE(problems.empty());
    // Text that cannot be parsed leaves the cleaning on and adds one problem, whereas a readable
    // switch adds none.
    EXPECT_TRUE(LevelBundleCacheRemoteConfig::IsEnabled("{off", problems));
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_TRUE(problems[0].starts_with("not JSON, defaults used: ")) << problems[0];
}

// Two downloads followed together make one line: it starts once, sums both and ends once when both are in. A load that
// has already ended is not followed at all.
TEST_F(ContentHostTest, DownloadsFollowedTogetherStartAndEndTheLineOnce) {
    Boot();
    auto& tracker = Get<DownloadProgressTracker>();
    int started = 0, completed = 0;
    std::vector<std::pair<int64_t, int64_t>> progress;
    tracker.OnDownloadStarted.Subscribe(this, [&] { ++started; });
    tracker.OnDownloadCompleted.Subscribe(this, [&] { ++completed; });
    tracker.OnProgressChanged.Subscribe(this, [&](int64_t done, int64_t total) { progress.emplace_back(done, total); });
    ContentHandle first = OnDemandContent::Current().Load(city),
                  second = OnDemandContent::Current().Load("cities/prison");
    ASSERT_GT(first.GetDownloadStatus().totalBytes, 0);
    tracker.TrackHandle(first, 1000);
    tracker.TrackHandle(second, 1000);
    EXPECT_EQ(started, 1);
    ASSERT_EQ(progress.size(), 1u) << "the first sum is made at once, of the first load alone";
    // The tracker takes the size the load itself reports, not the 1000 passed as the expected one,
    // and nothing has arrived yet.
    EXPECT_EQ(progress[0], std::pair(int64_t{0}, first.GetDownloadStatus().totalBytes))
        << "the known size stands before the expected one";
    Await(first.Completion());
    Await(second.Completion());
    Game().WaitUntil([&] { return completed > 0; }, "the line to end");
    const auto [done, total] = progress.back();
    // The last sum must be complete. It may count one expected size of 1000 or both, so either
    // total is accepted.
    EXPECT_TRUE(done == total && (total == 1000 || total == 2000)) << done << " of " << total;
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(tracker.IsTracking());

    tracker.TrackHandle(first);
    Game().Wait(0.1);
    EXPECT_EQ(started, 1);
    EXPECT_EQ(completed, 1);
    // The handlers refer to local variables of this test, so they must be gone before it returns;
    // a later event would write to dead variables.
    tracker.OnDownloadStarted.Unsubscribe(this);
    tracker.OnDownloadCompleted.Unsubscribe(this);
    tracker.OnProgressChanged.Unsubscribe(this);
}

// Switched off remotely, the cleaning deletes nothing and says so once.
TEST_F(ContentHostTest, TheRemoteSwitchKeepsEveryDownload) {
    options.remoteConfig["level_bundle_cache"] = ParseJson(R"({"Enabled": false})");
    Boot();
    const std::string prison = "cities/prison";
    Await(Get<RemoteLoadRetry>().RunAsync(prison, prison, nullptr)).Release();
    LevelBundleCache cache;
    // Two passes, as after two city loads, show that the message comes once and not with each
    // pass. The prison is not on the kept list, so only the switch saves it.
    for (int load = 0; load < 2; ++load)
        cache.KeepOnly({city}, {city, prison});
    EXPECT_EQ(OnDemandContent::Current().DownloadSize(prison), 0);
    EXPECT_EQ(GameLog().Count("[LevelBundleCache] off by 'level_bundle_cache': no bundles are cleared."), 1);
    EXPECT_FALSE(GameLog().Has("stale bundles"));
}

} // namespace
} // namespace Vostrelin
