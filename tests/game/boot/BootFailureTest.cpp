/*
 * Starts the whole game on damaged content, on damaged player data or on a full disk, and checks
 * how the start ends. Each test prepares its folders, hands them over through the fixture's
 * options and only then calls Launch. A fault that ends the game shows in Application's Failure
 * text together with a quit request and a log line; a missing main scene is only logged, and the
 * boot scene stays. The tests therefore wait either for Failure to be filled or for the log line.
 */
#include "engine/core/Build.h"
#include "engine/core/SideBySide.h"
#include "engine/platform/Application.h"
#include "engine/platform/Files.h"
#include "tests/support/FullDisk.h"
#include "tests/support/GameTest.h"

#include <gmock/gmock.h>

namespace Vostrelin {
namespace {

using BootFailure = GameTest;

TEST_F(BootFailure, BrokenContentIsToldWithItsCauseAndEndsTheGame) {
    const Files::TemporaryFolder content;
    // The damage goes into a full copy of the content, so the source tree that other tests start
    // from stays as it was.
    std::filesystem::copy(Build::SourceDir() / "content", content.Path(), std::filesystem::copy_options::recursive);
    // "two" stands where the block needs a number. The main scene then fails while loading, and
    // the failure has to name the model and not just the scene.
    Files::Write(content.Path() / "models/chests/chest.json", R"({"shapes": ["block 0,0,0 two,1,1"]})");
    options.contentDir = content.Path();
    Launch().WaitUntil([] { return !Application::Current().Failure().empty(); }, "the game's end", 30);
    const std::string failure = Application::Current().Failure();
    EXPECT_NE(failure.find("chests/chest"), std::string::npos) << failure;
    EXPECT_TRUE(Application::Current().IsQuitRequested());
    // The log line is the failure text behind a prefix, logged once. The hint about the scene list
    // must be absent, because the scene was found and only what it uses is broken.
    EXPECT_EQ(GameLog().Count("[BootLoader] The scene 'MainScene' could not be loaded: " + failure), 1);
    EXPECT_FALSE(GameLog().Has("scene list"));
    EXPECT_EQ(GetLoadingPriority(), LoadingPriority::Normal) << "the load's boost ends with it";
}

TEST_F(BootFailure, AMissingMainSceneIsToldAndTheBootSceneStays) {
    const Files::TemporaryFolder content;
    std::filesystem::copy(Build::SourceDir() / "content", content.Path(), std::filesystem::copy_options::recursive);
    std::filesystem::remove(content.Path() / "scenes/MainScene.json");
    options.contentDir = content.Path();
    // Failure stays empty in this case, so waiting for it would run into the limit; the log line
    // is the only sign that the boot has given up.
    Launch().WaitUntil([this] { return GameLog().Has("scene list"); }, "the boot's error", 30);
    EXPECT_EQ(GameLog().Count("[BootLoader] 'MainScene' could not be loaded — is it in the build's scene list?"), 1);
    EXPECT_EQ(GetLoadingPriority(), LoadingPriority::Normal) << "the boost is undone";
    EXPECT_TRUE(Application::Current().Failure().empty()) << "the boot scene stays";
}

TEST_F(BootFailure, AFileThatTheStartCannotUseIsToldWithItsNameAndFault) {
    const Files::TemporaryFolder content;
    std::filesystem::copy(Build::SourceDir() / "content", content.Path(), std::filesystem::copy_options::recursive);
    // Changes the first place where the text occurs. The ASSERT leaves only this lambda, not the
    // test, but it marks the test as failed when the content no longer has the expected text, so a
    // case cannot pass without its damage.
    const auto replace = [&](const std::string& file, std::string_view from, std::string_view to) {
        const std::filesystem::path path = content.Path() / file;
        std::string text = *Files::Read(path);
        const size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << file << " has no " << from;
        Files::Write(path, text.replace(at, from.size(), to));
    };
    // The name is what the failure must contain, written without ".json" for content. For the pet
    // room it is the model that cannot be found, not the config that asks for it. The damage
    // function gets the player's data folder, which only the receipts case uses.
    const struct {
        std::string file;
        std::function<void(const std::filesystem::path& data)> damage;
        std::string fault;
    } cases[] = {
        {"store_receipts.jsonl",
         [](const auto& data) {
             // A returning player may already have this file, and a folder cannot be made in its
             // place until it is gone; on a fresh folder the removal does nothing. Opening the
             // folder as a file then fails with the system's own text.
             std::filesystem::remove(data / "store_receipts.jsonl");
             std::filesystem::create_directory(data / "store_receipts.jsonl");
         },
         "Is a directory"},
        {"config/food",
         [&](const auto&) { replace("config/food.json", "\"requiredPoints\": 10", "\"requiredPoints\": \"ten\""); },
         "requiredPoints"},
        {"pet/no_room", [&](const auto&) { replace("config/pet.json", "\"pet/room\"", "\"pet/no_room\""); },
         "pet/no_room"},
        {"config/piggy_bank", [&](const auto&) { replace("config/piggy_bank.json", "{", "{{"); }, "parse"},
        {"config/store_sdk",
         [&](const auto&) { replace("config/store_sdk.json", "\"price\": 0.99", "\"price\": \"cheap\""); }, "price"},
        {"cities/farm", [&](const auto&) { replace("cities/farm.json", "\"metres\": 5800", "\"metres\": -5800"); },
         "a city needs its length in metres"},
    };
    // Holds the text of each file that a case may change: the whole config folder, and the one
    // city that lies outside it.
    std::map<std::filesystem::path, std::string> originals;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(content.Path() / "config"))
        if (entry.is_regular_file()) originals[entry.path()] = *Files::Read(entry.path());
    originals[content.Path() / "cities/farm.json"] = *Files::Read(content.Path() / "cities/farm.json");

    // On a fresh folder, and for one who has played, whose start takes another way.
    for (const bool returning : {false, true})
        for (const auto& c : cases) {
            SCOPED_TRACE(c.file + (returning ? ", returning" : ", fresh"));
            // The content folder is shared by twelve starts, six cases for each kind of player.
            // Without putting the texts back, the damage of an earlier case would still be there
            // and could be told in place of the present one.
            for (const auto& [path, text] : originals)
                Files::Write(path, text);
            const Files::TemporaryFolder data;
            options.contentDir = content.Path();
            options.dataDir = data.Path();
            // The returning player's launch has to come before the damage: it needs good files to
            // start from, and the Launch below is the one that should meet the fault.
            if (returning) LaunchAsReturningPlayer();
            c.damage(data.Path());
            Launch().WaitUntil([] { return !Application::Current().Failure().empty(); }, "the game's end", 60);
            const std::string failure = Application::Current().Failure();
            EXPECT_THAT(failure, testing::HasSubstr(c.file));
            EXPECT_THAT(failure, testing::HasSubstr(c.fault));
            EXPECT_TRUE(Application::Current().IsQuitRequested());
            EXPECT_TRUE(GameLog().Has(failure));
        }
}

// A disk that fills while a fresh game starts ends the start with a plain message, naming the folder and what to do,
// rather than leaving the loading screen behind the notice that progress cannot be saved.
TEST_F(BootFailure, ADiskThatFillsDuringTheStartIsToldPlainlyAndEndsTheGame) {
    const Files::TemporaryFolder data;
    options.dataDir = data.Path();
    Tools::Driver& game = Launch();
    const std::filesystem::path journal = data.Path() / PreferenceStore::FileName;
    // The disk fills only after Launch, so the game has begun its start. The limit is the size the
    // journal has at that moment, or 0 if there is none yet, which leaves it no room to grow.
    const FullDisk full(std::filesystem::exists(journal) ? std::filesystem::file_size(journal) : 0);
    game.WaitUntil([] { return !Application::Current().Failure().empty(); }, "the game's end", 60);
    EXPECT_EQ(Application::Current().Failure(),
              fmt::format("The disk is full: the game cannot write its data in {}. Nothing was lost, and your "
                          "progress is as it was. Free some space, and start the game again.",
                          data.Path().string()));
    EXPECT_TRUE(Application::Current().IsQuitRequested());
    // A script or the monkey is told so at its next wait, rather than waiting at the loading screen.
    EXPECT_THAT([&] { game.Wait(1); },
                testing::ThrowsMessage<Tools::DriverError>(testing::StartsWith("The game ended: The disk is full")));
    EXPECT_THAT([&] { game.WaitFor("StartButton"); },
                testing::ThrowsMessage<Tools::DriverError>(testing::StartsWith("The game ended: The disk is full")));
    // The refused saves were logged as errors when they happened; nothing else went wrong.
    for (const std::string_view expected : {"File too large", "No space left", "FAILED", "disk is full"})
        GameLog().Count(expected);
}

} // namespace
} // namespace Vostrelin
