#include "engine/platform/Files.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <set>
#include <vector>

namespace Engine {
namespace {

/// What each folder held when it was synced, while a test watches.
std::vector<std::set<std::string>>* foldersSynced = nullptr;

} // namespace
} // namespace Engine

// The test binary's own sync, which notes the folders synced before it syncs them as the system's would.
extern "C" int fsync(int descriptor) {
    static const auto systemSync = reinterpret_cast<int (*)(int)>(dlsym(RTLD_NEXT, "fsync"));
    struct stat found{};
    if (Engine::foldersSynced && fstat(descriptor, &found) == 0 && S_ISDIR(found.st_mode)) {
        std::error_code ignored;
        const auto folder = std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(descriptor), ignored);
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder, ignored))
            names.insert(entry.path().filename().string());
        Engine::foldersSynced->push_back(std::move(names));
    }
    return systemSync(descriptor);
}

namespace Engine {
namespace {

// A replaced file is on the disk only once its folder is: the folder is synced after the draft took the file's name.
TEST(Files, AWriteSyncsTheFolderOnceTheDraftHasReplacedTheFile) {
    Files::TemporaryFolder folder;
    const std::filesystem::path file = folder.Path() / "record.json";
    Files::Write(file, "old bytes");
    std::vector<std::set<std::string>> synced;
    foldersSynced = &synced;
    Files::Write(file, "new");
    foldersSynced = nullptr;
    EXPECT_EQ(Files::Read(file), "new");
    EXPECT_EQ(synced, std::vector{std::set<std::string>{"record.json"}});
}

// A file is replaced whole; a pipe given as the file (a tool's output sent to a reader, or to the null device) takes
// the bytes and is still a pipe afterwards, rather than a file put in its place.
TEST(Files, AWriteReplacesAFileButWritesIntoAPipeAndLeavesItThere) {
    Files::TemporaryFolder folder;
    const std::filesystem::path file = folder.Path() / "record.json";
    Files::Write(file, "old bytes");
    Files::Write(file, "new");
    EXPECT_EQ(Files::Read(file), "new");

    const std::filesystem::path pipe = folder.Path() / "pipe";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    // The reading end is open first, so that the write neither waits for a reader nor blocks the test if it misses.
    const int reader = open(pipe.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    Files::Write(pipe, "through the pipe");
    std::array<char, 64> bytes{};
    const ssize_t count = read(reader, bytes.data(), bytes.size());
    close(reader);
    EXPECT_EQ(std::string(bytes.data(), static_cast<size_t>(std::max<ssize_t>(count, 0))), "through the pipe");
    struct stat found{};
    ASSERT_EQ(stat(pipe.c_str(), &found), 0);
    EXPECT_TRUE(S_ISFIFO(found.st_mode));
    EXPECT_FALSE(std::filesystem::exists(pipe.string() + ".new"));
}

} // namespace
} // namespace Engine
