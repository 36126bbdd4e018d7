#pragma once

#include "engine/render/Revision.h"

#include <unordered_map>

namespace Engine::Gl {

/// The GPU copies of CPU-side data: made on first use, refreshed after a change, dropped when the data is gone.
template <class Copy>
class GpuCache {
public:
    /// `refresh(Copy&)` is called when the copy is new or out of date.
    template <class Refresh>
    Copy& Get(const Revision& revision, Refresh refresh) {
        Entry& entry = _entries[revision.Identity().get()];
        if (entry.count != revision.Count()) {
            entry.source = revision.Identity();
            refresh(entry.copy);
            entry.count = revision.Count();
        }
        return entry.copy;
    }

    void DropOrphans() {
        std::erase_if(_entries, [](const auto& entry) { return entry.second.source.expired(); });
    }

private:
    struct Entry {
        /// Also keeps the key's address from being reused while the entry exists.
        std::weak_ptr<std::uint32_t> source;
        std::uint32_t count = 0;
        Copy copy;
    };

    std::unordered_map<const void*, Entry> _entries;
};

} // namespace Engine::Gl
