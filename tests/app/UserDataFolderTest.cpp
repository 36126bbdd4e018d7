#include "app/UserDataFolder.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace App {
namespace {

/// Sets an environment variable, or clears it, for one test, and puts back what it was.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const char* value) : _name(name) {
        if (const char* was = std::getenv(name)) _was = was;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedVariable() {
        if (_was)
            setenv(_name, _was->c_str(), 1);
        else
            unsetenv(_name);
    }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    const char* _name;
    std::optional<std::string> _was;
};

TEST(UserDataFolder, TheServerKeepsItsDataBesideTheGamesUnderTheUsersDataFolderWhereverItIsStarted) {
    const struct {
        const char* dataHome;
        const char* home;
        std::filesystem::path folder;
    } cases[] = {
        {"/data/home", "/home/ann", "/data/home"},
        {nullptr, "/home/ann", "/home/ann/.local/share"},
        {"", "/home/ann", "/home/ann/.local/share"},     // an empty setting counts as none
        {"data", "/home/ann", "/home/ann/.local/share"}, // and so does one that is not a whole path
    };
    for (const auto& [dataHome, home, folder] : cases) {
        const ScopedVariable data("XDG_DATA_HOME", dataHome);
        const ScopedVariable user("HOME", home);
        EXPECT_EQ(GameDataFolder(), folder / "snoutly") << (dataHome ? dataHome : "unset");
        EXPECT_EQ(ServerDataFolder(), folder / "snoutly-server") << (dataHome ? dataHome : "unset");
        // Not a folder of whatever directory the server was started in.
        EXPECT_TRUE(ServerDataFolder().is_absolute()) << ServerDataFolder();
        EXPECT_EQ(ServerDataFolder().parent_path(), GameDataFolder().parent_path());
    }
}

// Without a home in the environment, or with one that is not a whole path, the account's own home is taken.
TEST(UserDataFolder, WithoutAHomeInTheEnvironmentTheAccountsHomeHoldsIt) {
    const passwd* account = getpwuid(getuid());
    ASSERT_TRUE(account && account->pw_dir);
    const std::filesystem::path expected = std::filesystem::path(account->pw_dir) / ".local/share";
    const ScopedVariable data("XDG_DATA_HOME", nullptr);
    for (const char* home : {static_cast<const char*>(nullptr), "", "."}) {
        const ScopedVariable user("HOME", home);
        EXPECT_EQ(UserDataFolder(), expected) << (home ? home : "unset");
        EXPECT_TRUE(ServerDataFolder().is_absolute()) << ServerDataFolder();
    }
}

} // namespace
} // namespace App
