#include "engine/platform/Files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>

namespace Engine {
namespace {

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
