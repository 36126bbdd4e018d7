#include "engine/platform/Memory.h"

#include "engine/platform/Allocator.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace Engine {
namespace {

/// Kilobytes of machine code mapped from files that are resident now.
long ResidentCodeKilobytes() {
    std::ifstream maps("/proc/self/smaps");
    std::string line;
    bool code = false;
    long kilobytes = 0;
    while (std::getline(maps, line)) {
        // A mapping's line begins with its address in lower case hexadecimal, its figures' lines with a name.
        if (std::isxdigit(line.front()) && !std::isupper(line.front())) {
            std::istringstream fields(line);
            std::string range, permissions, offset, device, inode, path;
            fields >> range >> permissions >> offset >> device >> inode >> path;
            code = permissions == "r-xp" && path.starts_with('/');
        } else if (code && line.starts_with("Rss:")) {
            kilobytes += std::stol(line.substr(4));
        }
    }
    return kilobytes;
}

/// Kilobytes resident of the mapping that begins at `start`.
long ResidentKilobytesAt(const void* start) {
    std::ifstream maps("/proc/self/smaps");
    const std::string address = fmt::format("{:x}-", reinterpret_cast<std::uintptr_t>(start));
    std::string line;
    bool found = false;
    while (std::getline(maps, line)) {
        if (std::isxdigit(line.front()) && !std::isupper(line.front()))
            found = line.starts_with(address);
        else if (found && line.starts_with("Rss:"))
            return std::stol(line.substr(4));
    }
    return -1;
}

/// A release that an earlier test began on a thread of its own would take the pages that a test maps, before the
/// release that the test looks for; one that a test began would take its neighbour's.
class MemoryTest : public testing::Test {
protected:
    void SetUp() override { Memory::AwaitBackgroundReleases(); }
    void TearDown() override { Memory::AwaitBackgroundReleases(); }
};

/// Whether the mapping at `start` has no page resident once the releases begun on threads of their own have ended.
bool Released(const void* start) {
    Memory::AwaitBackgroundReleases();
    return ResidentKilobytesAt(start) == 0;
}

TEST_F(MemoryTest, ReleasedCodePagesComeBackWhenTheCodeRuns) {
    // Code of its own, mapped from a file and all resident, as a library's is once it has run. How much of the
    // process's own code is resident depends on what ran before, such as another release.
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::tmpfile(), std::fclose);
    ASSERT_TRUE(file);
    const std::size_t size = 32 * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    std::vector<char> code(size);
    for (std::size_t byte = 0; byte < size; ++byte)
        code[byte] = static_cast<char>(byte * 13 % 241);
    std::fwrite(code.data(), 1, size, file.get());
    std::fflush(file.get());
    void* pages = mmap(nullptr, size, PROT_READ | PROT_EXEC, MAP_PRIVATE | MAP_POPULATE, fileno(file.get()), 0);
    ASSERT_NE(pages, MAP_FAILED);
    ASSERT_EQ(ResidentKilobytesAt(pages), static_cast<long>(size / 1024));
    EXPECT_GE(Memory::ReleaseCodePages(), size);
    EXPECT_EQ(ResidentKilobytesAt(pages), 0);
    // What runs next reads its pages from the file again, unchanged.
    EXPECT_EQ(std::memcmp(pages, code.data(), size), 0);
    EXPECT_EQ(fmt::format("{:.3f}", std::sqrt(2.0)), "1.414");
    EXPECT_GT(ResidentCodeKilobytes(), 0);
    munmap(pages, size);
}

TEST_F(MemoryTest, ALoadAndABurstOfLargeBlocksBeginByReleasingTheCodePages) {
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::tmpfile(), std::fclose);
    ASSERT_TRUE(file);
    const std::size_t size = 32 * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    const std::vector<char> table(size, 'x');
    std::fwrite(table.data(), 1, size, file.get());
    std::fflush(file.get());
    Allocator::SetLoading(false);
    for (const bool load : {true, false}) {
        SCOPED_TRACE(load ? "a load" : "a burst");
        void* pages = mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fileno(file.get()), 0);
        ASSERT_NE(pages, MAP_FAILED);
        ASSERT_GT(ResidentKilobytesAt(pages), 0);
        std::optional<Allocator::Burst> burst;
        load ? Allocator::SetLoading(true) : void(burst.emplace());
        EXPECT_TRUE(Released(pages));
        burst.reset();
        Allocator::SetLoading(false);
        munmap(pages, size);
    }
    // Loading again, as a process begins. That too releases the pages on a thread of its own, which is waited for, so
    // that it does not take the pages of whatever the next test maps.
    void* pages = mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fileno(file.get()), 0);
    Allocator::SetLoading(true);
    ASSERT_NE(pages, MAP_FAILED);
    EXPECT_TRUE(Released(pages));
    munmap(pages, size);
}

TEST_F(MemoryTest, ConstantDataFromAFileIsReleasedAndReadsTheSame) {
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::tmpfile(), std::fclose);
    ASSERT_TRUE(file);
    const std::size_t size = 32 * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    std::vector<char> table(size);
    for (std::size_t byte = 0; byte < size; ++byte)
        table[byte] = static_cast<char>(byte * 7 % 251);
    std::fwrite(table.data(), 1, size, file.get());
    std::fflush(file.get());
    void* pages = mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fileno(file.get()), 0);
    ASSERT_NE(pages, MAP_FAILED);
    EXPECT_GT(ResidentKilobytesAt(pages), 0);
    Memory::ReleaseCodePages();
    EXPECT_EQ(ResidentKilobytesAt(pages), 0);
    EXPECT_EQ(std::memcmp(pages, table.data(), size), 0);
    munmap(pages, size);
}

/// Pages mapped executable and read-only after the first was written, which only the process then holds. There are
/// enough of them, all resident, to be worth releasing.
struct WrittenCode {
    static constexpr char text[] = "written after mapping";
    std::size_t size = 32 * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    void* pages = MAP_FAILED;

    /// `file` maps them from a file of zeros, privately; otherwise they are anonymous, as code compiled at run time is.
    /// `protection` is theirs once written: code's, or that of a table that a library's loader fills in.
    explicit WrittenCode(std::FILE* file, int protection = PROT_READ | PROT_EXEC) {
        if (file) {
            const std::vector<char> zeros(size);
            std::fwrite(zeros.data(), 1, size, file);
            std::fflush(file);
        }
        // Read in, so that only the page written to becomes the process's own copy.
        pages = file ? mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fileno(file), 0)
                     : mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
        if (pages == MAP_FAILED) return;
        mprotect(pages, size, PROT_READ | PROT_WRITE);
        std::memcpy(pages, text, sizeof text);
        mprotect(pages, size, protection);
    }
    ~WrittenCode() {
        if (pages != MAP_FAILED) munmap(pages, size);
    }
    std::string Text() const { return static_cast<const char*>(pages); }
};

TEST_F(MemoryTest, CodeThatOnlyTheProcessHoldsStays) {
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::tmpfile(), std::fclose),
        other(std::tmpfile(), std::fclose);
    ASSERT_TRUE(file && other);
    const WrittenCode anonymous(nullptr), fromFile(file.get()), table(other.get(), PROT_READ);
    ASSERT_NE(anonymous.pages, MAP_FAILED);
    ASSERT_NE(fromFile.pages, MAP_FAILED);
    ASSERT_NE(table.pages, MAP_FAILED);
    Memory::ReleaseCodePages();
    EXPECT_EQ(anonymous.Text(), WrittenCode::text);
    // Read again from the file, the first page would be zeros.
    EXPECT_EQ(fromFile.Text(), WrittenCode::text);
    EXPECT_EQ(table.Text(), WrittenCode::text);
}

} // namespace
} // namespace Engine
