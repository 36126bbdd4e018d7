#include "app/GameHost.h"

#include "engine/platform/Application.h"
#include "engine/platform/DataFolderLock.h"
#include "engine/platform/Files.h"
#include "engine/platform/PreferenceStore.h"
#include "server/Backend.h"
#include "tests/support/FullDisk.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

namespace App {
namespace {

using namespace Engine;

/// A game in another process that holds the folder, until it is killed.
class OtherGame {
public:
    explicit OtherGame(const std::filesystem::path& folder) {
        int ready[2];
        if (pipe(ready) != 0) throw std::runtime_error("no pipe");
        _pid = fork();
        if (_pid == 0) {
            const auto held = DataFolderLock::Hold(folder);
            if (write(ready[1], "!", 1) != 1) _exit(1);
            for (;;)
                pause();
        }
        char signal = 0;
        if (read(ready[0], &signal, 1) != 1) ADD_FAILURE() << "the other game did not start";
        close(ready[0]);
        close(ready[1]);
    }
    ~OtherGame() { Kill(); }
    OtherGame(const OtherGame&) = delete;
    OtherGame& operator=(const OtherGame&) = delete;

    void Kill() {
        if (_pid <= 0) return;
        kill(_pid, SIGKILL);
        waitpid(_pid, nullptr, 0);
        _pid = -1;
    }

private:
    pid_t _pid = -1;
};

TEST(GameHostTest, AFolderThatAnotherGameHoldsIsRefusedByNameBeforeAnythingOpensItAndFreedWhenThatOneIsKilled) {
    const Files::TemporaryFolder temporary;
    const std::filesystem::path folder = temporary.Path() / "saves";
    OtherGame other(folder);
    HostOptions options;
    options.runtime.dataDir = folder;
    try {
        const GameHost second(options);
        ADD_FAILURE() << "a second game started on a held folder";
    } catch (const std::runtime_error& refused) {
        EXPECT_THAT(refused.what(),
                    testing::HasSubstr("Another game is already running on the data folder " + folder.string()));
    }
    EXPECT_FALSE(std::filesystem::exists(folder / "server")) << "its server opened the other game's saves";
    EXPECT_FALSE(std::filesystem::exists(folder / PreferenceStore::FileName));

    other.Kill();
    const GameHost next(options);
    EXPECT_TRUE(std::filesystem::exists(folder / "server"));
    // The host's hold is shared with its game's store in the same process.
    EXPECT_NO_THROW(PreferenceStore{folder});
}

// The embedded server's database cannot be opened on a full disk: the message is the game's own, and nothing of the
// saves is touched, so that the next start, with room again, finds them as they were.
TEST(GameHostTest, AFullDiskStopsTheStartWithAMessageOfItsOwnAndLosesNothing) {
    const Files::TemporaryFolder temporary;
    const std::filesystem::path folder = temporary.Path() / "saves";
    HostOptions options;
    options.runtime.dataDir = folder;
    {
        const GameHost first(options);
    }
    const std::filesystem::path database = folder / "server/players.db";
    const std::optional<std::string> before = Files::Read(database);
    ASSERT_TRUE(before);
    for (const rlim_t room : {rlim_t{0}, rlim_t{4096}}) {
        const Vostrelin::FullDisk full(room);
        try {
            const GameHost refused(options);
            ADD_FAILURE() << "the game started on a full disk, with room for " << room << " bytes";
        } catch (const std::runtime_error& error) {
            EXPECT_EQ(error.what(), fmt::format("The disk is full: the game cannot write its data in {}. Nothing was "
                                                "lost, and your progress is as it was. Free some space, and start the "
                                                "game again.",
                                                folder.string()));
        }
    }
    EXPECT_EQ(Files::Read(database), before);
    EXPECT_NO_THROW(const GameHost again(options));
}

// A disk with room for the server's database but none for the saves stops the start with the same message.
TEST(GameHostTest, AFullDiskAtTheSavesStopsTheStartWithTheSameMessage) {
    const Files::TemporaryFolder temporary;
    const std::filesystem::path folder = temporary.Path() / "saves";
    std::filesystem::create_directories(folder);
    const RuntimeOptions options{.dataDir = folder};
    const Vostrelin::FullDisk full(0);
    try {
        const Vostrelin::GameInstance refused(options, "http://127.0.0.1:7350");
        ADD_FAILURE() << "the game started on a full disk";
    } catch (const std::runtime_error& error) {
        EXPECT_EQ(error.what(), Application::FullDiskText(folder));
        EXPECT_THAT(error.what(), testing::HasSubstr("The disk is full: the game cannot write its data in " +
                                                     folder.string() + ". Nothing was lost"));
    }
}

// A folder that the game cannot keep its data in is refused by name and cause, by the game, the tools and the server,
// before anything is written; a folder yet to be made, with its parents, or with spaces in its path, is taken.
TEST(GameHostTest, ADataFolderThatCannotBeUsedIsRefusedByNameAndCause) {
    const Files::TemporaryFolder temporary;
    const std::filesystem::path file = temporary.Path() / "notes.txt";
    Files::Write(file, "not a folder");
    const std::filesystem::path locked = temporary.Path() / "locked";
    std::filesystem::create_directory(locked);
    std::filesystem::permissions(locked, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    // Permissions do not hold back the superuser; the kernel's own folder of devices does.
    const std::filesystem::path readOnly = geteuid() == 0 ? std::filesystem::path("/sys") : locked;
    const struct {
        std::filesystem::path folder;
        std::string refusal; ///< empty: taken
    } cases[] = {
        {file, "is a file, not a folder"},
        {file / "saves", "cannot be made: Not a directory"},
        {readOnly, "cannot be written: Permission denied"},
        {temporary.Path() / "new/deeper/saves", ""},
        {temporary.Path() / "my saves/snoutly game", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder.string());
        HostOptions options;
        options.runtime.dataDir = c.folder;
        if (c.refusal.empty()) {
            {
                GameHost host(options);
                host.Start();
            }
            EXPECT_TRUE(std::filesystem::exists(c.folder / PreferenceStore::FileName));
            EXPECT_FALSE(std::filesystem::exists(c.folder / ".write-test"));
            continue;
        }
        try {
            const GameHost refused(options);
            ADD_FAILURE() << "the folder was taken";
        } catch (const std::runtime_error& error) {
            EXPECT_EQ(error.what(), fmt::format("The data folder {} {}.\nGive the game another with --data-dir.",
                                                c.folder.string(), c.refusal));
        }
        try {
            const Server::Backend refused({.dataDir = c.folder});
            ADD_FAILURE() << "the server took the folder";
        } catch (const std::runtime_error& error) {
            EXPECT_EQ(error.what(), fmt::format("The data folder {} {}.\nGive the server another with --data-dir.",
                                                c.folder.string(), c.refusal));
        }
    }
    EXPECT_EQ(Files::Read(file), "not a folder");
    std::filesystem::permissions(locked, std::filesystem::perms::owner_all);
}

// A server the game could never reach is refused by name at the start, rather than leaving the boot to wait on it.
TEST(GameHostTest, AServerUrlThatTheGameCannotSpeakToIsRefusedByName) {
    for (const std::string url : {"notaurl", "127.0.0.1:7350", "http://example.org:7350", "ftp://127.0.0.1:7350",
                                  "https://", "http://exa mple.org", "\"http://127.0.0.1:7350\""}) {
        HostOptions options;
        options.serverUrl = url;
        try {
            const GameHost refused(options);
            ADD_FAILURE() << "the game took the server " << url;
        } catch (const std::invalid_argument& error) {
            EXPECT_THAT(error.what(), testing::HasSubstr("The server's URL \"" + url + "\" cannot be used")) << url;
        }
    }
    for (const std::string url : {"http://127.0.0.1:7350", "http://localhost:7350/", "http://[::1]:7350",
                                  "https://your.host:7350", "HTTPS://your.host"}) {
        HostOptions options;
        options.serverUrl = url;
        EXPECT_NO_THROW(const GameHost taken(options)) << url;
    }
}

} // namespace
} // namespace App
