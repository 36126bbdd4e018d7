#include "engine/platform/Memory.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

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

TEST(MemoryTest, ReleasedCodePagesComeBackWhenTheCodeRuns) {
    const long before = ResidentCodeKilobytes();
    Memory::ReleaseCodePages();
    const long after = ResidentCodeKilobytes();
    EXPECT_LT(after, before / 2) << before << " KB before";
    // What runs next reads its pages from the file again, unchanged.
    EXPECT_EQ(fmt::format("{:.3f}", std::sqrt(2.0)), "1.414");
    EXPECT_GT(ResidentCodeKilobytes(), 0);
}

} // namespace
} // namespace Engine
