#include "engine/platform/Memory.h"

#include "engine/core/Log.h"
#include "engine/platform/FileDescriptor.h"

#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>

#ifdef __linux__
#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>
#endif

namespace Engine::Memory {

#ifdef __linux__
namespace {

struct Range {
    std::uint64_t from = 0, to = 0;
};

/// The system's question about one mapping of the process, asked of its list of mappings (Linux 6.11 and later).
struct MappingQuery {
    std::uint64_t size = sizeof(MappingQuery);
    std::uint64_t flags = 0;
    std::uint64_t address = 0;
    std::uint64_t from = 0, to = 0;
    std::uint64_t mappingFlags = 0;
    std::uint64_t pageSize = 0, offset = 0, inode = 0;
    std::uint32_t deviceMajor = 0, deviceMinor = 0;
    std::uint32_t nameSize = 0, buildIdSize = 0;
    std::uint64_t nameAddress = 0, buildIdAddress = 0;
};
constexpr unsigned long QueryMapping = _IOWR('f', 17, MappingQuery);
constexpr std::uint64_t Readable = 0x1, Writable = 0x2, Shared = 0x8, CoveringOrNext = 0x10, FileBacked = 0x20;

/// Readable, private and never writable mappings of files, of machine code and of constant data (such as a library's
/// tables, which its code reads as it runs): their pages read the same from the file again. False if the system has no
/// list to ask.
bool CodeMappings(std::vector<Range>& code) {
    const FileDescriptor maps(open("/proc/self/maps", O_RDONLY | O_CLOEXEC));
    if (!maps) return false;
    MappingQuery query;
    for (query.flags = CoveringOrNext | FileBacked;; query.address = query.to) {
        if (ioctl(maps.Get(), QueryMapping, &query) != 0) break;
        if ((query.mappingFlags & (Readable | Writable | Shared)) == Readable) code.push_back({query.from, query.to});
    }
    if (errno == ENOENT) return true; // past the last one
    if (errno != ENOTTY && errno != EINVAL) return false;

    // An older system lists them as text alone: range, permissions, offset, device, inode and path.
    code.clear();
    std::string text(64 * 1024, '\0');
    std::size_t used = 0;
    for (ssize_t read = 0;; used += static_cast<std::size_t>(read)) {
        if (used == text.size()) text.resize(2 * used);
        read = ::read(maps.Get(), text.data() + used, text.size() - used);
        if (read < 0 && errno == EINTR)
            read = 0;
        else if (read < 0)
            return false;
        else if (read == 0)
            break;
    }
    text.resize(used);
    for (std::size_t start = 0, end = 0; start < text.size(); start = end + 1) {
        end = std::min(text.find('\n', start), text.size());
        const std::string line = text.substr(start, end - start);
        unsigned long from = 0, to = 0, inode = 0;
        char permissions[5] = {};
        char path = 0;
        if (std::sscanf(line.c_str(), "%lx-%lx %4s %*x %*s %lu %c", &from, &to, permissions, &inode, &path) == 5 &&
            (std::string_view(permissions) == "r-xp" || std::string_view(permissions) == "r--p") && inode != 0 &&
            path == '/')
            code.push_back({from, to});
    }
    return true;
}

/// How many of the pages in the range are resident, or none if one of them is the process's own copy: a page that was
/// written to (relocated, as a library's table of addresses is before it is made read-only, or patched by a debugger),
/// which the advice would throw away.
std::size_t ResidentFilePages(int pagemap, Range range, std::vector<std::uint64_t>& entries) {
    constexpr std::uint64_t Present = 1ull << 63, Swapped = 1ull << 62, FilePage = 1ull << 61;
    const auto pageSize = static_cast<std::uint64_t>(sysconf(_SC_PAGESIZE));
    entries.resize((range.to - range.from) / pageSize);
    const std::size_t bytes = entries.size() * sizeof(std::uint64_t);
    const auto offset = static_cast<off_t>(range.from / pageSize * sizeof(std::uint64_t));
    if (pread(pagemap, entries.data(), bytes, offset) != static_cast<ssize_t>(bytes)) return 0;
    std::size_t resident = 0;
    for (const std::uint64_t entry : entries) {
        if ((entry & Swapped) || ((entry & Present) && !(entry & FilePage))) return 0;
        if (entry & Present) ++resident;
    }
    return resident;
}

} // namespace
#endif

std::size_t ReleaseCodePages() {
#ifdef __linux__
    static std::atomic<bool> told = false;
    const auto tell = [](std::string_view what) {
        if (!told.exchange(true)) Log::Warning("The pages of machine code stay: {}: {}", what, std::strerror(errno));
    };
    std::vector<Range> code;
    const FileDescriptor pagemap(open("/proc/self/pagemap", O_RDONLY | O_CLOEXEC));
    if (!pagemap || !CodeMappings(code)) {
        tell("the system's list of mappings is unreadable");
        return 0;
    }
    // Each advice interrupts every processor that runs one of the process's threads, so a mapping with a few pages
    // resident is not worth it.
    constexpr std::size_t FewestPages = 16;
    std::vector<std::uint64_t> entries;
    std::size_t released = 0;
    for (const Range& range : code) {
        if (ResidentFilePages(pagemap.Get(), range, entries) < FewestPages) continue;
        // Locked pages refuse; the rest are still worth advising. A library that was let go of since the mappings
        // were read has taken its pages with it (ENOMEM): nothing is left to give back there.
        if (madvise(reinterpret_cast<void*>(range.from), range.to - range.from, MADV_DONTNEED) == 0)
            released += range.to - range.from;
        else if (errno != ENOMEM)
            tell("the system refused the advice");
    }
    return released;
#else
    return 0;
#endif
}

namespace {

/// The releases under way on threads of their own. Never freed: a release may still run as the process exits.
struct BackgroundReleases {
    std::mutex mutex;
    std::condition_variable ended;
    int running = 0;
};

BackgroundReleases& Releases() {
    static BackgroundReleases& releases = *new BackgroundReleases;
    return releases;
}

void ReleaseAndTell() {
    // Told also when the release fails, so that nobody waits for it for ever.
    struct Ended {
        ~Ended() {
            BackgroundReleases& releases = Releases();
            const std::lock_guard lock(releases.mutex);
            --releases.running;
            releases.ended.notify_all();
        }
    } ended;
    ReleaseCodePages();
}

} // namespace

void ReleaseCodePagesInBackground() {
    BackgroundReleases& releases = Releases();
    {
        const std::lock_guard lock(releases.mutex);
        ++releases.running;
    }
    try {
        std::thread(ReleaseAndTell).detach();
    } catch (const std::system_error&) {
        ReleaseAndTell();
    }
}

void AwaitBackgroundReleases() {
    BackgroundReleases& releases = Releases();
    std::unique_lock lock(releases.mutex);
    releases.ended.wait(lock, [&] { return releases.running == 0; });
}

} // namespace Engine::Memory
