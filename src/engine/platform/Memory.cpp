#include "engine/platform/Memory.h"

#include "engine/core/Log.h"

#ifdef __linux__
#include <sys/mman.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>
#endif

namespace Engine::Memory {

std::size_t ReleaseCodePages() {
#ifdef __linux__
    struct Range {
        unsigned long from = 0, to = 0;
    };
    std::ifstream smaps("/proc/self/smaps");
    if (!smaps) {
        static bool told = false;
        if (!std::exchange(told, true)) Log::Warning("The pages of machine code stay: /proc/self/smaps is unreadable.");
        return 0;
    }
    // The ranges are gathered first: the address space is not changed while the system lists it.
    std::vector<Range> ranges;
    Range mapping;
    bool code = false, resident = false;
    std::string line;
    while (std::getline(smaps, line)) {
        unsigned long from = 0, to = 0, inode = 0;
        char permissions[5] = {};
        char path = 0;
        // A mapping's line: range, permissions, offset, device, inode and path. The lines of its figures begin with
        // a name, which the address cannot be read from.
        const int read =
            std::sscanf(line.c_str(), "%lx-%lx %4s %*x %*s %lu %c", &from, &to, permissions, &inode, &path);
        if (read >= 4) {
            mapping = {from, to};
            // Code mapped from a file and never written reads the same from the file again. Machine code made at run
            // time is anonymous, and anything writable may hold what the file lacks: those must stay.
            code = read == 5 && std::string_view(permissions) == "r-xp" && inode != 0 && path == '/';
            resident = false;
        } else if (code && line.starts_with("Rss:")) {
            resident = std::strtoul(line.c_str() + 4, nullptr, 10) > 0;
        } else if (code && line.starts_with("Anonymous:")) {
            // A page of code that was written to (relocated, or patched by a debugger) is the process's own copy,
            // which the advice would throw away.
            if (resident && std::strtoul(line.c_str() + 10, nullptr, 10) == 0) ranges.push_back(mapping);
            code = false;
        }
    }
    std::size_t released = 0;
    for (const Range& range : ranges) {
        if (madvise(reinterpret_cast<void*>(range.from), range.to - range.from, MADV_DONTNEED) == 0) {
            released += range.to - range.from;
            continue;
        }
        // Locked pages refuse; the rest is still worth advising.
        static bool told = false;
        if (!std::exchange(told, true))
            Log::Warning("The pages of machine code at {:#x} stay: {}", range.from, std::strerror(errno));
    }
    return released;
#else
    return 0;
#endif
}

} // namespace Engine::Memory
