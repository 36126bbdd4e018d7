/*
 * Gathers the meshes under a node into a job and works out a view that fits them, for a picture
 * that the render system draws. Parts share the meshes and copy the transforms and materials, so a
 * template's temporary instance can be destroyed once they are collected. One path queues the job
 * and returns its texture at once; the other draws a batch and returns bitmaps.
 */
#include "engine/render/Portrait.h"

#include "engine/core/ScopeExit.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Template.h"

namespace Engine {
namespace {

/// The root counts as active, so that an instance need never run.
void Collect(const Node& node, std::vector<PortraitJob::Part>& parts) {
    for (MeshRenderer* renderer : node.GetAll<MeshRenderer>()) {
        if (!renderer->IsEnabled() || !renderer->GetMesh()) continue;
        auto* skinned = dynamic_cast<SkinnedMeshRenderer*>(renderer);
        // A skinned mesh is posed now into a mesh of its own, so that later animation does not
        // change the picture.
        parts.push_back({skinned ? std::make_shared<const Mesh>(skinned->Posed()) : renderer->GetMesh(),
                         node.LocalToWorld(), renderer->material});
    }
    for (const auto& child : node.ChildList())
        if (child->IsActiveSelf()) Collect(*child, parts);
}

} // namespace

std::shared_ptr<Texture> TakePortrait(const Node& subject, const PortraitOptions& options) {
    auto texture = Texture::RenderTarget(options.width, options.height);
    PortraitJob job{texture, options, {}};
    Collect(subject, job.parts);
    // Without parts nothing is queued, yet the caller still gets a texture.
    if (!job.parts.empty()) GetSystem<RenderSystem>().Enqueue(std::move(job));
    return texture;
}

std::shared_ptr<Texture> TakePortrait(const Template& subject, const PortraitOptions& options) {
    const Ref<Node> instance = InstantiateInactive(subject);
    const ScopeExit discard([&] { instance->DestroyImmediate(); });
    return TakePortrait(*instance, options);
}

std::vector<Bitmap> DrawPortraits(std::span<const Template> subjects, const PortraitOptions& options) {
    std::vector<PortraitJob> jobs;
    for (const Template& subject : subjects) {
        const Ref<Node> instance = InstantiateInactive(subject);
        const ScopeExit discard([&] { instance->DestroyImmediate(); });
        Collect(*instance, jobs.emplace_back(PortraitJob{.options = options}).parts);
    }
    return GetSystem<RenderSystem>().DrawPortraits(jobs);
}

std::optional<View> FramePortrait(const Node& subject, const PortraitOptions& options) {
    PortraitJob job{.options = options};
    Collect(subject, job.parts);
    return job.parts.empty() ? std::nullopt : std::optional(job.Frame());
}

View PortraitJob::Frame() const {
    View view{.rotation = Euler(options.angles),
              .fieldOfView = options.fieldOfView,
              .aspect = static_cast<float>(options.width) / static_cast<float>(options.height)};
    const Vector2 slope = view.HalfSizeAt(1) * (1 - 2 * options.margin);

    // In the camera's axes, slide each of the four sides of the view in until it touches a vertex.
    Vector2 upper(-Infinity), lower(Infinity);
    float nearest = Infinity, farthest = -Infinity;
    for (const Part& part : parts) {
        const Matrix4 toCamera = glm::mat4_cast(Inverse(view.rotation)) * part.localToWorld;
        for (const Vector3& position : part.mesh->positions) {
            const Vector3 point = MultiplyPoint(toCamera, position);
            // A side of the view moves outwards by `slope` per unit of depth; taking that off
            // brings vertices at different depths to depth 0, where they compare.
            upper = glm::max(upper, Vector2(point) - slope * point.z);
            lower = glm::min(lower, Vector2(point) + slope * point.z);
            nearest = std::min(nearest, point.z);
            farthest = std::max(farthest, point.z);
        }
    }
    // Opposite sides meet at the eye: with slope 0.5 and vertices at x -1 and 1, depth 0, this
    // gives 2 / 1 = 2, and at that distance the half width is 1. The larger axis wins, so that
    // both fit.
    const Vector2 back = (upper - lower) / (2.0f * slope);
    const float z = -std::max(back.x, back.y);
    view.position = view.rotation * Vector3((upper + lower) / 2.0f, z);
    // The planes leave room around the parts: with z -5 and depths from -1 to 1, near is 2 and far
    // is 13. The floor keeps near above zero.
    view.nearClip = std::max((nearest - z) / 2, 1e-3f);
    view.farClip = (farthest - z) * 2 + 1;
    return view;
}

} // namespace Engine
