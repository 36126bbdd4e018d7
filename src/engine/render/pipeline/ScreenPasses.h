#pragma once

#include "engine/render/RenderSettings.h"
#include "engine/render/View.h"
#include "engine/render/gl/Shader.h"

#include <span>

namespace Engine {

class Gpu;

namespace Gl {
class Surface;
}

/// The full-screen passes.
class ScreenPasses {
public:
    struct Finish {
        bool smoothEdges = false;
        bool toTexture = false; ///< top row first and straight alpha
        bool blend = false;     ///< over what the destination holds
        float opacity = 1;      ///< what of the scene shows over the destination, when blended
        float blur = 0;
        float saturation = 1; ///< a factor
        /// The speed blur's streak alone, without the pixel's own texel: where the streak takes the most of each pixel
        /// that it takes, which leaves the pixel's own too little to show. `DrawFinished` sets it there.
        bool streakOnly = false;
        /// The speed blur's streak from one tap rather than two, shifted over both strides: where the stride is short,
        /// a few texels at most, as between the sharp middle and where the streak is drawn alone, it shows the same
        /// streak. `DrawFinished` sets it there.
        bool shortStreak = false;
        /// The colour of a sea of fog to lay over the scene by its alpha, which holds what the fog leaves of each
        /// pixel (see `DrawFog`), where nothing takes the result's alpha.
        std::optional<Color> seaOfFog;
    };

    /// `fineDerivatives`: a derivative is the difference between the two pixels of a row, or of a column, of the
    /// rasteriser's block of two by two, as a software rasteriser has it.
    ScreenPasses(Gpu& gpu, bool fineDerivatives) : _gpu(gpu), _fineDerivatives(fineDerivatives) {}

    /// Blends the sea of fog over the scene, which stays bound, on the pixels that it can reach: by the far plane's
    /// height where nothing but the sky was drawn, and, if `overSurfaces`, over the opaque surfaces by what they wrote
    /// into the alpha that it leaves of them (see `Lighting::seaOfFog`). Afterwards, the alpha is whole but where
    /// surfaces are still to take the fog, which the finishing pass then lays (see `Finish::seaOfFog`).
    void DrawFog(Gl::Surface& scene, const View& view, const AltitudeFogVolume& fog, bool overSurfaces);
    /// Lays one pixel of clear fog on the far plane of the bound scene, which leaves it as it was, if `count` allows
    /// and `DrawFog` has not laid it so yet, so that the rasteriser compiles that way now. Over the surfaces, the
    /// finishing pass of a view that is foreseen lays the fog. Returns how many ways it drew.
    std::size_t DrawFogForeseen(std::size_t count);
    /// Darkens the whole bound framebuffer to that share of its light.
    void Dim(float brightness);
    /// Draws the scene on texture unit 0 into the bound framebuffer, but for the whole blocks of pixels within
    /// `covered`, which what is drawn afterwards paints over in opaque colours: they keep what they held.
    void DrawFinished(Vector2Int sceneSize, const Finish& finish, std::span<const Rect> covered = {});
    /// Draws one pixel of the bound framebuffer, which `DrawFinished` then covers, with up to `count` of the variants
    /// of `finish` that play may need and that are not made yet, blurred or in other colours, so that the rasteriser
    /// compiles them now. Returns how many it drew.
    std::size_t DrawForeseen(Vector2Int sceneSize, Finish finish, std::size_t count);
    /// Drops the programs that nothing has drawn with since `Gl::Shader::Uses` counted `uses`.
    void DropProgramsUnusedSince(std::uint64_t uses);

private:
    /// The ways that the sea of fog is laid, one program in states that the rasteriser compiles apart.
    enum class FogLayer { OverSurfaces, OnFarPlane };

    std::string FinishDefines(Vector2Int sceneSize, const Finish& finish) const;
    Gl::Shader& Use(std::string_view name, const std::string& defines);
    /// Draws over the whole bound framebuffer.
    void Cover(bool blend);
    /// Draws the cover in the state set.
    void DrawCover();
    Gl::Shader& UseFog();
    /// Draws the cover as the layer is laid.
    void LayFog(FogLayer layer);

    Gpu& _gpu;
    bool _fineDerivatives;
    Gl::VertexArray _noVertices;
    std::map<std::string, Gl::Shader> _shaders;
    bool _fogLaidOnFarPlane = false;
};

} // namespace Engine
