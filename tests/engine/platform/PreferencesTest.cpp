/*
 * Writes preferences into a temporary folder, ends or disturbs the writer, then opens the same
 * folder again to see what is left. Some tests drive PreferenceStore directly; others go through
 * Preferences, which works on the folder of the Runtime that is alive. A folder takes one store at
 * a time, so a store or runtime must be gone before the next is made, which is what the inner
 * scopes, emplace and reset are for. The disturbance is a killed child process, a file size limit,
 * a write gate or a journal edited on disk.
 */
#include "engine/platform/Preferences.h"

#include "engine/core/ScopeExit.h"
#include "engine/platform/Files.h"
#include "engine/platform/PreferenceStore.h"
#include "tests/support/EngineTest.h"

#include <gmock/gmock.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <csignal>
#include <thread>

namespace Engine {
namespace {

class PreferencesTest : public EngineTest {
protected:
    Files::TemporaryFolder temporary;
    const std::filesystem::path folder = temporary.Path();
    const std::filesystem::path journal = folder / PreferenceStore::FileName;
};

TEST_F(PreferencesTest, TypedValuesSurviveARestart) {
    // Used as both key and value: a tab, a line feed, a literal percent sequence and a byte that
    // is not valid UTF-8. Whatever marks the journal uses between fields and records must not be
    // confused by them.
    const std::string awkward = "a\tb\nc%0A\xFF";
    {
        Runtime first({.dataDir = folder});
        Preferences::SetString(awkward, awkward);
        Preferences::SetInt("int", -7);
        Preferences::SetFloat("float", 0.1f);
        Preferences::SetString("gone", "x");
        Preferences::DeleteKey("gone");
        // The braces matter: with parentheses the statement would declare a variable named folder
        // instead of opening a store on it.
        EXPECT_THROW(PreferenceStore{folder}, std::runtime_error) << "a second game must be refused";
    }
    Runtime second({.dataDir = folder});
    EXPECT_EQ(Preferences::GetString(awkward), awkward);
    EXPECT_EQ(Preferences::GetInt("int"), -7);
    EXPECT_EQ(Preferences::GetFloat("float"), 0.1f);
    EXPECT_EQ(Preferences::GetString("int", "other type"), "other type");
    EXPECT_FALSE(Preferences::HasKey("gone"));
}

TEST_F(PreferencesTest, AKillLeavesTheOldValueOrTheNew) {
    // The number makes every value distinct, and the filler makes a record long enough for a kill
    // to fall in the middle of its write.
    const auto valueOf = [](int count) { return std::to_string(count) + std::string(100'000, '.'); };
    std::optional<PreferenceStore> store(folder);
    int written = 0;
    for (int round = 0; round < 15 || written < 50; ++round) { // fifty values see the journal compacted twice
        const pid_t writer = fork();
        if (writer == 0) {
            // The child has no way out of this loop but the kill, so it never goes on to run the
            // rest of the test or the fixture's cleanup.
            for (int count = written + 1;; ++count) {
                // The value goes before its count. If "done" reads 7, value 7 was written earlier,
                // and at most value 8 has followed it.
                store->Set("value", valueOf(count));
                store->Set("done", std::to_string(count));
            }
        }
        ASSERT_GT(writer, 0);
        // The wait grows from 5 ms by 1.7 ms a round, so round 10 kills after 22 ms and the kills
        // fall at different points of the writing.
        std::this_thread::sleep_for(std::chrono::microseconds(5000 + 1700 * round));
        kill(writer, SIGKILL);
        // Waits until the writer is really gone, so that nothing still writes to the journal while
        // it is read again.
        waitpid(writer, nullptr, 0);

        // The parent's store knows nothing of the child's writes, since fork copied its memory.
        // emplace destroys that store before it makes the new one, which reads the journal from
        // disk.
        store.emplace(folder);
        written = std::stoi(std::string(store->Find("done").value_or("0")));
        const auto value = store->Find("value");
        // With no count on disk the first value may or may not have landed, so round results of 0
        // are let through.
        ASSERT_TRUE(written == 0 || value == valueOf(written) || value == valueOf(written + 1));
    }
    EXPECT_FALSE(log.Has("damaged"));
    // Fifty values of 100,000 bytes are about 5 MB, so a journal below 3 MB must have dropped
    // superseded ones.
    EXPECT_LT(std::filesystem::file_size(journal), 3'000'000u);
}

TEST_F(PreferencesTest, AFullDiskIsReportedAndKeepsTheOldValue) {
    {
        PreferenceStore store(folder);
        store.Set("coins", "old");
        {
            rlimit original{};
            getrlimit(RLIMIT_FSIZE, &original);
            // Ten bytes of room are too few for the next record, so its write fails partway. The
            // hard limit stays as it was, or the soft one could not be raised again.
            const rlimit nearlyFull{std::filesystem::file_size(journal) + 10, original.rlim_max};
            // The signal's default action would end the test process; when it is ignored, the
            // write returns an error that the store can throw.
            std::signal(SIGXFSZ, SIG_IGN);
            setrlimit(RLIMIT_FSIZE, &nearlyFull);
            // Runs at the end of this block, so the limit is lifted before "later" is written.
            const ScopeExit restore([&] { setrlimit(RLIMIT_FSIZE, &original); });
            EXPECT_THROW(store.Set("coins", "new"), std::system_error);
        }
        // The failed write must not show in memory either, not only on disk.
        EXPECT_EQ(store.Find("coins"), "old");
        store.Set("later", "fits");
    }
    // The first store is gone by now, so these values come from the journal, where "later" was
    // written after the failed record.
    const PreferenceStore store(folder);
    EXPECT_EQ(store.Find("coins"), "old");
    EXPECT_EQ(store.Find("later"), "fits");
    EXPECT_FALSE(log.Has("damaged"));
}

TEST_F(PreferencesTest, ADamagedStoreIsSetAsideAndWhatIsIntactIsKept) {
    // Each temporary store lives for one statement, so the folder is free again for the next key.
    for (const char* key : {"a", "b", "c"})
        PreferenceStore(folder).Set(key, std::string("value of ") + key);
    std::string flipped = *Files::Read(journal);
    // One letter changes case and the length stays the same, so the record's layout gives no hint
    // of the damage.
    flipped[flipped.find("value of b")] = 'V';
    Files::Write(journal, flipped);

    // Damage in the middle costs only its own record: "c", which was written after "b", is still
    // read.
    EXPECT_EQ(PreferenceStore(folder).Keys(), (std::vector<std::string>{"a", "c"}));
    EXPECT_EQ(Files::Read(journal.string() + ".damaged-1"), flipped);

    // Opening the store replaced the damaged journal by one that holds what was kept.
    const std::string snapshot = *Files::Read(journal);
    // Three further forms of damage: the last byte cut off, foreign content, and a file with
    // nothing in it.
    for (const std::string& damaged :
         {snapshot.substr(0, snapshot.size() - 1), std::string("garbage"), std::string()}) {
        Files::Write(journal, damaged);
        EXPECT_FALSE(PreferenceStore(folder).Find("c"));
    }
    // The flipped journal and the three of the loop.
    EXPECT_EQ(log.Count("set aside"), 4);
    // Copies are numbered in order: the flipped journal is 1, the cut snapshot 2 and the garbage
    // 3, so no earlier copy is overwritten.
    EXPECT_EQ(Files::Read(journal.string() + ".damaged-3"), "garbage");
}

TEST_F(PreferencesTest, ANewerVersionsJournalIsRefusedByNameAndLeftAsItIs) {
    const std::string newer = "preferences 2 12\nsome format\nwe cannot read\n";
    Files::Write(journal, newer);
    for (int attempt = 0; attempt < 2; ++attempt) { // the second finds no lock left by the first
        // Caught by hand because the message is checked too: it must name the file.
        try {
            PreferenceStore store(folder);
            ADD_FAILURE() << "the journal was taken";
        } catch (const std::runtime_error& error) {
            EXPECT_THAT(error.what(), testing::HasSubstr(journal.string() + " was written by a newer version"));
        }
    }
    EXPECT_EQ(Files::Read(journal), newer);
    EXPECT_FALSE(std::filesystem::exists(journal.string() + ".damaged-1"));
}

TEST_F(PreferencesTest, ABatchLandsWholeOrNotAtAllAtAKill) {
    const auto valueOf = [](int count) { return std::to_string(count) + std::string(50'000, '.'); };
    std::optional<PreferenceStore> store(folder);
    int paid = 0;
    for (int round = 0; round < 20 || paid == 0; ++round) { // a batch's sync may outlast the first rounds' times
        // Ends the test if no round ever gets a batch through, which the loop's own condition
        // would wait for without end.
        ASSERT_LT(round, 200) << "no batch was ever committed";
        const pid_t writer = fork();
        if (writer == 0) {
            for (int count = paid + 1;; ++count) {
                store->BeginBatch();
                store->Set("coins", valueOf(count));
                // Removed here and set again below in the same batch, so a batch applied only in
                // part could show up as a missing "pending".
                store->Remove("pending");
                store->Set("flag", std::to_string(count));
                store->Set("pending", "x");
                store->CommitBatch();
            }
        }
        ASSERT_GT(writer, 0);
        std::this_thread::sleep_for(std::chrono::microseconds(3000 + 1300 * round));
        kill(writer, SIGKILL);
        waitpid(writer, nullptr, 0);

        store.emplace(folder);
        paid = std::stoi(std::string(store->Find("flag").value_or("0")));
        // Stricter than for single writes: "coins" must match "flag" exactly, with no allowance
        // for the next count. The string behind the view is a temporary that lasts until the
        // comparison is done.
        ASSERT_EQ(store->Find("coins"), paid == 0 ? std::nullopt : std::optional<std::string_view>(valueOf(paid)));
        ASSERT_EQ(store->Find("pending").has_value(), paid > 0);
    }
    EXPECT_FALSE(log.Has("damaged"));
}

// The kill tool's torn writes: an append cut anywhere short of its line feed, or a snapshot's draft cut before it
// replaced the journal, leaves the old values and is no damage; the next game writes on from there.
TEST_F(PreferencesTest, AWriteTornAtAnyByteLeavesTheOldValues) {
    for (const bool snapshot : {false, true})
        for (const size_t torn : {size_t{1}, size_t{9}, size_t{30}, size_t{1'000'000}}) {
            SCOPED_TRACE(fmt::format("{} torn after {} bytes", snapshot ? "a snapshot" : "an append", torn));
            // Without a fresh folder the values of the previous case would still be there.
            std::filesystem::remove_all(folder);
            std::filesystem::create_directories(folder);
            {
                PreferenceStore store(folder);
                store.Set("coins", "100");
                const auto before = std::filesystem::file_size(journal);
                // The gate refuses the next write after letting the given number of bytes through.
                store.SetWriteGate([] { return false; }, torn);
                if (snapshot)
                    store.Clear();
                else
                    store.Set("coins", "250");
                const auto draft = Files::DraftPath(journal);
                // Clear writes a draft beside the journal, while Set lengthens the journal itself,
                // so the tear is measured in different files. An append cut after 9 bytes leaves
                // 9; one cut after 30 leaves the 26 that come before its line feed.
                EXPECT_EQ(snapshot ? std::filesystem::file_size(draft) : std::filesystem::file_size(journal) - before,
                          std::min<size_t>(torn, snapshot ? 15 : 26))
                    << "the tear left no part of the write";
            }
            {
                PreferenceStore store(folder);
                EXPECT_EQ(store.Find("coins"), "100");
                // Written after the torn remains; the third store shows that it did not run
                // together with them.
                store.Set("gems", "3");
            }
            const PreferenceStore store(folder);
            EXPECT_EQ(store.Find("coins"), "100");
            EXPECT_EQ(store.Find("gems"), "3");
            EXPECT_FALSE(log.Has("damaged"));
        }
}

TEST_F(PreferencesTest, ABatchThatFailsOrIsAbandonedPutsEveryValueBack) {
    // Optional, so that the runtime can be ended before the test does and the folder read
    // directly.
    std::optional<Runtime> game(std::in_place, RuntimeOptions{.dataDir = folder});
    Preferences::SetString("coins", "100");
    Preferences::SetString("card", "1");
    {
        Preferences::Batch batch;
        Preferences::SetString("coins", "41");
        {
            Preferences::Batch inner;
            Preferences::SetString("card", "2");
            Preferences::SetString("new", "n");
            // Committing the inner batch only hands its changes to the outer one; they are undone
            // below when the outer commit fails.
            inner.Commit();
        }
        EXPECT_EQ(Preferences::GetString("card"), "2") << "a change is seen within its batch";
        rlimit original{};
        getrlimit(RLIMIT_FSIZE, &original);
        const rlimit nearlyFull{std::filesystem::file_size(journal) + 10, original.rlim_max};
        std::signal(SIGXFSZ, SIG_IGN);
        setrlimit(RLIMIT_FSIZE, &nearlyFull);
        // Declared after the batch and so destroyed before it: the limit is already lifted when
        // the batch's destructor runs.
        const ScopeExit restore([&] { setrlimit(RLIMIT_FSIZE, &original); });
        EXPECT_THROW(batch.Commit(), std::system_error);
    }
    EXPECT_EQ(Preferences::GetString("coins"), "100");
    EXPECT_EQ(Preferences::GetString("card"), "1");
    EXPECT_FALSE(Preferences::HasKey("new"));
    {
        Preferences::Batch batch;
        Preferences::SetString("coins", "41");
        Preferences::DeleteKey("card");
    } // an exception passed here
    EXPECT_EQ(Preferences::GetString("coins"), "100");
    EXPECT_EQ(Preferences::GetString("card"), "1");

    Preferences::Batch written;
    Preferences::SetString("coins", "41");
    Preferences::DeleteKey("card");
    written.Commit();
    game.reset(); // releases the folder
    const PreferenceStore reread(folder);
    // The store holds the value with a letter for its type in front, which Preferences adds and
    // takes off again.
    EXPECT_EQ(reread.Find("coins"), "s41");
    EXPECT_FALSE(reread.Find("card"));
}

TEST_F(PreferencesTest, AnUndoneBatchTellsTheOwnersNewestFirstAndACommittedOneForgetsThem) {
    const Runtime game({.dataDir = folder});
    Preferences::SetString("coins", "100");
    std::vector<std::string> told;
    {
        Preferences::Batch batch;
        // Reads the value while being told: "coins 100" below shows that the old values are back
        // before the owners hear of it.
        Preferences::Batch::OnUndone([&] { told.push_back("coins " + Preferences::GetString("coins")); });
        Preferences::SetString("coins", "41");
        {
            Preferences::Batch inner;
            Preferences::Batch::OnUndone([&] { told.push_back("card"); });
        } // abandoned, and with it the whole
        // Once an inner batch is abandoned, the outer one can no longer be committed, as it would
        // land without a part of itself.
        EXPECT_THROW(batch.Commit(), std::logic_error);
    }
    EXPECT_EQ(told, (std::vector<std::string>{"card", "coins 100"}));
    EXPECT_EQ(Preferences::GetString("coins"), "100") << "an abandoned inner batch left the outer one's changes";
    EXPECT_FALSE(Preferences::Batch::IsOpen());

    told.clear();
    Preferences::Batch written;
    Preferences::Batch::OnUndone([&] { told.push_back("late"); });
    Preferences::SetString("coins", "41");
    written.Commit();
    // With no batch open there is nothing that could be undone, so this is not kept for later.
    Preferences::Batch::OnUndone([&] { told.push_back("outside"); });
    EXPECT_EQ(told, std::vector<std::string>{});
}

} // namespace
} // namespace Engine
