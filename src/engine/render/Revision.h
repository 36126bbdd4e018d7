#pragma once

#include <cstdint>
#include <memory>

namespace Engine {

/// Identifies one piece of CPU-side data and counts its changes, so that a GPU copy can be made when it is first
/// drawn, refreshed when it changes and dropped when it is gone. A copy of the data is a different piece.
class Revision {
public:
    Revision() = default;
    Revision(const Revision&) {}
    Revision& operator=(const Revision&) {
        Advance();
        return *this;
    }

    void Advance() { ++*_count; }
    std::uint32_t Count() const { return *_count; }
    const std::shared_ptr<std::uint32_t>& Identity() const { return _count; }

private:
    std::shared_ptr<std::uint32_t> _count = std::make_shared<std::uint32_t>(1);
};

} // namespace Engine
