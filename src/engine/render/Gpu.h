#pragma once

#include <memory>
#include <string_view>
#include <typeindex>
#include <unordered_map>

namespace Engine {

class Texture;

/// What one drawn frame cost, over all passes.
struct RenderStats {
    int triangles = 0;
    int drawCalls = 0;
};

/// Owns every GL object of a game, so that all are made on first use and freed before their context is.
class Gpu {
public:
    Gpu();
    ~Gpu();

    /// The one `T`, default-constructed on first use: keep your shaders and buffers in such a struct.
    template <class T>
    T& Resource() {
        std::shared_ptr<void>& slot = _resources[typeid(T)];
        if (!slot) slot = std::make_shared<T>();
        return *static_cast<T*>(slot.get());
    }

    /// Binds a texture to a unit, uploading it first if it is new or changed. It samples with straight alpha;
    /// one of a single channel samples as (1, 1, 1, value).
    void Bind(const Texture& texture, int unit = 0);

    void CountDraw(std::size_t triangles) {
        stats.triangles += static_cast<int>(triangles);
        ++stats.drawCalls;
    }
    RenderStats stats;

private:
    std::unordered_map<std::type_index, std::shared_ptr<void>> _resources;
};

} // namespace Engine
