#include "engine/platform/Memory.h"

#ifdef __linux__
#include <sys/mman.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <string_view>
#endif

namespace Engine::Memory {

void ReleaseCodePages() {
#ifdef __linux__
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line)) {
        unsigned long from = 0, to = 0, inode = 0;
        char permissions[5] = {};
        char path = 0;
        // Code that is never written is the same as its file, so the pages can go; anything written to must stay.
        if (std::sscanf(line.c_str(), "%lx-%lx %4s %*x %*s %lu %c", &from, &to, permissions, &inode, &path) != 5)
            continue;
        if (std::string_view(permissions) != "r-xp" || inode == 0 || path != '/') continue;
        madvise(reinterpret_cast<void*>(from), to - from, MADV_DONTNEED);
    }
#endif
}

} // namespace Engine::Memory
