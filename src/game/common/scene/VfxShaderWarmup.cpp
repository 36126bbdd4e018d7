#include "game/common/scene/VfxShaderWarmup.h"

#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/Rendering.h"
#include "engine/render/effects/ParticleSystem.h"

namespace Vostrelin::VfxShaderWarmup {
namespace {

constexpr float DistanceFromCamera = 5;
constexpr float SimulatedSeconds = 0.5f;
constexpr int RenderedFrames = 3;

struct Progress : System {
    bool done = false;
};

/// The copy's root must be inactive, so that no hook runs before the logic has been switched off.
void MakeInert(const Ref<Node>& copy) {
    copy->SetLocalPosition(VectorZero);
    for (Component* component : copy->GetAllInChildren<Component>(Search::IncludeInactive))
        if (!dynamic_cast<Renderer*>(component)) component->SetEnabled(false);
    copy->Walk([](Node& node) { node.SetActive(true); });
}

} // namespace

Task<> RunOnceAsync(std::vector<Template> sources, std::vector<Ref<Node>> shown, CancellationToken ct) {
    const Camera* camera = Camera::Main();
    if (!camera || std::exchange(GetSystem<Progress>().done, true)) co_return;

    const Node& eye = camera->GetNode();
    const Ref<Node> root = Node::Create("VfxShaderWarmup");
    const ScopeExit cleanUp([&] {
        if (root) root->Destroy();
    });
    root->SetActive(false);
    root->SetPositionAndRotation(eye.Position() + eye.Forward() * DistanceFromCamera, eye.Rotation());
    for (const Template& source : sources)
        if (source) MakeInert(Instantiate(source, root));
    for (const Ref<Node>& node : shown)
        if (node) MakeInert(Clone(*node, root));
    root->SetActive(true);

    for (ParticleSystem* system : root->GetAllInChildren<ParticleSystem>()) {
        system->StopAndClear(Children::Skip);
        system->Play(Children::Skip);
        system->Simulate(SimulatedSeconds);
    }
    // Behind the loading screen one frame drawn with them is enough: the others are only simulated.
    Rendering::SkipFrames(RenderedFrames);
    co_await DelayFrames(RenderedFrames, ct);
}

} // namespace Vostrelin::VfxShaderWarmup
