/*
 * Follows impressions from the journal's file to its subscribers. Entries appended before delivery
 * is enabled wait, along with lines left by an earlier journal, and go out in order when
 * EnableDelivery is called; later ones are written at once and delivered in the next frame. The
 * tests share the data file's path, put lines into it directly to imitate damage or a full disk
 * quota, and compare what the subscriber saw with the log and the file.
 */
#include "game/ads/revenue/AdRevenueJournal.h"

#include "engine/platform/Files.h"
#include "tests/support/EngineTest.h"

namespace Vostrelin {
namespace {

class AdRevenueJournalTest : public EngineTest {
protected:
    static Sdk::AdInfo Ad(std::string network, double revenue) {
        return {.networkName = std::move(network), .revenue = revenue, .latencyMillis = 120};
    }
    static std::filesystem::path File() { return Files::DataPath(AdRevenueJournal::FileName); }

    /// What reaches a subscriber, as "network:previous".
    void Listen(AdRevenueJournal& journal) {
        journal.RevenuePaid.Subscribe(this, [this](const AdRevenueJournal::Entry& entry) {
            _seen.push_back(fmt::format("{}:{}", entry.AdInfo.networkName, entry.FromPreviousLaunch));
        });
    }
    // Filled in the order of delivery, so comparing the whole list checks the order as well.
    std::vector<std::string> _seen;
};

TEST_F(AdRevenueJournalTest, WhatLoadingAndAKilledLaunchLeftIsDeliveredInOrderOnceDeliveryStarts) {
    {
        AdRevenueJournal killed; // a launch that died before delivering
        // The journal goes out of scope with delivery still off, which leaves both lines in the
        // file for the next one.
        killed.Append(AdRevenueJournal::Format::Rewarded, Ad("old-a", 0.01));
        killed.Append(AdRevenueJournal::Format::Banner, Ad("old-b", 0.002));
    }
    // One damaged line and one blank line. The count of one warning below shows that the blank
    // line passes without any.
    Files::Append(File(), "{\"launch\": garbled\n\n");

    AdRevenueJournal journal;
    Listen(journal);
    journal.Append(AdRevenueJournal::Format::Interstitial, Ad("new", 0.0125));
    runtime.RunFrame();
    EXPECT_TRUE(_seen.empty()) << "nothing is delivered while the game loads";

    journal.EnableDelivery();
    EXPECT_EQ(_seen, (std::vector<std::string>{"old-a:true", "old-b:true", "new:false"}));
    EXPECT_EQ(log.Count("Skipping an unreadable revenue journal line: "), 1);
    // The file goes once its lines are delivered, so a further launch would not deliver them
    // again.
    EXPECT_FALSE(std::filesystem::exists(File()));

    // The text of a line is the record's: the fields in order, the revenue as it round-trips.
    journal.Append(AdRevenueJournal::Format::Rewarded, Ad("after", 0.1));
    // Read before another frame runs, while the new line is still in the file. Revenue and latency
    // are written as strings.
    const std::string line = Files::Read(File()).value_or("");
    EXPECT_NE(line.find(R"("format":"Rewarded","adInfo":{"adUnitId":"","adFormat":"","networkName":"after")"),
              std::string::npos)
        << line;
    EXPECT_NE(line.find(R"("revenue":"0.1","revenuePrecision":"","latencyMillis":"120","dspName":""})"),
              std::string::npos)
        << line;
}

TEST_F(AdRevenueJournalTest, ImpressionsOfAFrameShareOneDrainAndAThrowingSubscriberStopsNoOne) {
    AdRevenueJournal journal;
    struct Thrower {};
    // Subscribed ahead of the listener, so its exception comes first for each entry and would cut
    // the listener off if it escaped.
    Thrower thrower;
    journal.RevenuePaid.Subscribe(&thrower,
                                  [](const AdRevenueJournal::Entry&) -> void { throw std::runtime_error("no"); });
    Listen(journal);
    journal.EnableDelivery();
    for (int i = 0; i < 10; ++i)
        journal.Append(AdRevenueJournal::Format::Interstitial, Ad(std::to_string(i), 0.01));
    EXPECT_TRUE(_seen.empty()) << "delivered in the main loop's next update";
    EXPECT_EQ(log.Count("Journaled Interstitial: network="), 10);
    runtime.RunFrame();
    EXPECT_EQ(_seen.size(), 10u);
    // Ten failures for ten entries: a subscriber that throws stays subscribed.
    EXPECT_EQ(log.Count("Revenue consumer"), 10);
    EXPECT_EQ(log.Count("Delivering Interstitial: network="), 10);
}

TEST_F(AdRevenueJournalTest, AFullJournalRefusesNewLinesButIsDeliveredWhole) {
    AdRevenueJournal journal;
    Listen(journal);
    // A file of exactly the cap still takes one more line; past it, nothing is written.
    Files::Append(File(), std::string(AdRevenueJournal::MaxFileBytes, '\n'));
    journal.Append(AdRevenueJournal::Format::Banner, Ad("fits", 0.001));
    const uintmax_t full = std::filesystem::file_size(File());
    // The line may carry the file past the cap, because the size is checked before the write and
    // not after it.
    ASSERT_GT(full, AdRevenueJournal::MaxFileBytes);
    journal.Append(AdRevenueJournal::Format::Banner, Ad("refused", 0.001));
    EXPECT_EQ(log.Count("Revenue journal is full, dropping a Banner impression"), 1);
    EXPECT_EQ(std::filesystem::file_size(File()), full);

    journal.EnableDelivery();
    // The filler is blank lines, which deliver nothing, and the refused impression does not reach
    // the subscriber from memory either.
    EXPECT_EQ(_seen, (std::vector<std::string>{"fits:false"}));
}

} // namespace
} // namespace Vostrelin
