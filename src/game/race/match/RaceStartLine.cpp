/*
 * Turns a player list and a seed into a row of slingshots and films it until the race starts.
 * Begin picks the seats; LayOut moves the real slingshot, clones its looks for the other seats and
 * starts the preview camera. While that camera exists, Blend answers the rig's blend hook: a cut
 * to the preview, then an eased flight away from it once Fly lowers its priority. Moved objects
 * have their home positions stored first, so that End can restore them; Begin and the destructor
 * both go through End.
 */
#include "game/race/match/RaceStartLine.h"

#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/effects/RopeRenderer.h"
#include "game/cameras/CameraController.h"
#include "game/cameras/points/LaunchCameraPoint.h"
#include "game/flight/PigController.h"
#include "game/flight/SlingshotController.h"
#include "game/levels/LevelController.h"
#include "game/levels/LevelHolder.h"

namespace Vostrelin {

namespace {

constexpr std::string_view LogTag = "[RaceStart]";
/// A portrait phone, for a game without a main camera.
constexpr float FallbackAspect = 6.0f / 13.0f;
/// The golden-ratio step that spreads the shuffle's hashes.
constexpr uint32_t SeatStride = 1640531527u;

/// The nodes that draw the slingshot (its frame, and its band with the pouch), outermost first; not the pig.
std::vector<Ref<Node>> SlingshotLooks(const Node& slingshot) {
    std::vector<Ref<Node>> looks;
    for (Renderer* renderer : slingshot.GetAllInChildren<Renderer>()) {
        const bool drawn = dynamic_cast<MeshRenderer*>(renderer) || dynamic_cast<RopeRenderer*>(renderer);
        Node& node = renderer->GetNode();
        if (!drawn || !renderer->IsEnabled() || node.GetInParent<PigController>()) continue;
        // A node below one already taken is cloned along with it, so taking it again would draw it
        // twice. This needs parents to be listed before their children.
        if (std::ranges::any_of(looks, [&](const Ref<Node>& look) { return node.IsChildOf(*look); })) continue;
        looks.emplace_back(node);
    }
    return looks;
}

} // namespace

RaceStartLine::RaceStartLine(LevelController& level, CameraController& camera) : _level(level), _camera(camera) {}

uint32_t RaceStartLine::Scramble(uint32_t h) {
    return Engine::Scramble(h);
}

// A Fisher-Yates shuffle from the back. With three seats, index 2 swaps with `h % 3`, then index 1
// with `h % 2`. The hash depends only on the seed and n, so no generator state has to agree
// between devices, but the incoming order does.
void RaceStartLine::Shuffle(std::vector<std::string>& seats, int seed) {
    for (size_t n = seats.size(); n >= 2; --n) {
        // Unsigned arithmetic wraps by definition, so negative seeds and large products give the
        // same hash everywhere.
        const uint32_t h = Scramble(static_cast<uint32_t>(seed) - static_cast<uint32_t>(n - 1) * SeatStride);
        std::swap(seats[h % n], seats[n - 1]);
    }
}

void RaceStartLine::Begin(const std::vector<std::string>& players, const std::string& localId, int seed) {
    End();
    const Ref<LevelHolder> city = _level.CurrentLevel();
    const Ref<SlingshotController> slingshot = _level.CurrentSlingshot();
    if (!city || !slingshot || players.empty()) return;

    std::vector<std::string> seats;
    std::ranges::copy_if(players, std::back_inserter(seats), [](const std::string& id) { return !id.empty(); });
    Shuffle(seats, seed);
    // Searched after the shuffle, because the position in the shuffled list is the seat number.
    const auto local = std::ranges::find(seats, localId);
    if (localId.empty() || local == seats.end()) {
        Log::Warning("{} This player has no seat in the race: one slingshot for all", LogTag);
        return;
    }
    LayOut(seats, static_cast<int>(local - seats.begin()), city->GetNode(), slingshot);
}

void RaceStartLine::LayOut(const std::vector<std::string>& seats, int localSeat, Node& city,
                           Ref<SlingshotController> slingshot) {
    _slingshot = std::move(slingshot);
    const RaceStartGrid* grid = city.GetInChildren<RaceStartGrid>(Search::IncludeInactive);
    _settings = grid ? grid->Values() : RaceStartGrid::Settings{};
    const Ref<Node> frame = RaceStartGrid::FindFrame(city, grid ? grid->Frame() : nullptr);

    const int count = static_cast<int>(seats.size());
    const auto slot = [&](int seat) { return RaceStartGrid::SlotOffset(seat, count, _settings.Spacing); };
    const Vector3 localOffset = slot(localSeat);
    // Kept relative to the local seat: with the local slot at x = 10 and another at x = -10, the
    // other racer gets -20 and the local one 0.
    for (int seat = 0; seat < count; ++seat)
        _offsets[seats[static_cast<size_t>(seat)]] = slot(seat) - localOffset;

    // Taken before anything moves.
    const MeshRenderer* frameLook = frame ? frame->Get<MeshRenderer>() : nullptr;
    // SlotBox adds each seat's full offset to this box, so one measured after the move would count
    // the local offset twice. Bounds takes half sizes, hence the 0.5.
    const Bounds baseBox = frameLook ? frameLook->WorldBounds()
                                     : Bounds{_slingshot->GetNode().Position() + BareSlotCenter, BareSlotSize * 0.5f};

    _slingshotHome = _slingshot->GetNode().Position();
    _slingshot->MoveTo(_slingshotHome + localOffset);
    if (frame) {
        _frame = frame;
        _frameHome = frame->Position();
        frame->SetPosition(_frameHome + localOffset);
    }
    if (LaunchCameraPoint* launch = _camera.TryGetPoint<LaunchCameraPoint>()) {
        _launchCamera = launch;
        launch->SetSlotOffset(localOffset);
    }

    // Copies and preview are only for show: if making them fails, the error is logged and the race
    // keeps its offsets and the moved slingshot. End still clears whatever was stored by then.
    try {
        const Ref<Node> band = BakeBand(city);
        std::vector<Bounds> boxes;
        for (int seat = 0; seat < count; ++seat) {
            boxes.push_back(RaceStartGrid::SlotBox(baseBox, slot(seat)));
            // The real slingshot already stands here, so the local seat adds a box for the camera
            // but no copy.
            if (seat == localSeat) continue;
            const Vector3 away = slot(seat) - localOffset;
            if (frame) {
                const Ref<Node> copy = Clone(*frame, frame->Parent());
                copy->SetPositionAndRotation(frame->Position() + away, frame->Rotation());
                _copies.push_back(copy);
            }
            const Ref<Node> copy = Clone(*band, band->Parent());
            // The band's parts were baked at the local seat's world positions, so the copy is
            // shifted by `away` alone, without adding a position.
            copy->SetPosition(away);
            copy->SetActive(true);
            _copies.push_back(copy);
        }
        StartPreview(boxes);
    } catch (const std::exception& error) {
        Log::Exception(error);
    }
    Log::Info("{} Seat {} of {}, slingshots {:.1f} m apart{}", LogTag, localSeat + 1, count, _settings.Spacing,
              frame ? "" : ", the map has no slingshot frame to copy");
}

Ref<Node> RaceStartLine::BakeBand(Node& city) {
    const Ref<Node> band = Node::Create("RaceStartBand", city);
    band->SetActive(false);
    // Stored before the cloning starts, so that End destroys the template even if a later step
    // throws. It stays inactive; only its copies are switched on.
    _copies.push_back(band);
    for (const Ref<Node>& look : SlingshotLooks(_slingshot->GetNode())) {
        const Ref<Node> part = Clone(*look, band);
        part->SetPositionAndRotation(look->Position(), look->Rotation());
        // Under the new parent the clone loses the scale of its former ancestors, so the world
        // scale is written in as its local one.
        part->SetLocalScale(look->WorldScale());
    }
    return band;
}

void RaceStartLine::StartPreview(std::span<const Bounds> boxes) {
    const Camera* main = Camera::Main();
    const RaceStartGrid::Pose pose = RaceStartGrid::FitCamera(boxes, _settings, main ? main->Aspect() : FallbackAspect);
    _flying = false;
    auto& hook = CameraRig::Current().blendOverride;
    // The hook is in place before the preview camera exists, so that the rig's first switch to it
    // already asks Blend. It holds a plain pointer to this object, which is why the destructor has
    // to run End.
    _blends = std::make_shared<CameraRig::BlendOverride>(std::bind_front(&RaceStartLine::Blend, this));
    _previousBlends = std::exchange(hook, _blends);

    const Ref<Node> node = Node::Create("RaceStartCamera", _level.CurrentLevel()->GetNode());
    node->SetPositionAndRotation(pose.position, pose.rotation);
    VirtualCamera& preview = node->Add<VirtualCamera>();
    if (_launchCamera) preview.lens = _launchCamera->GetVirtualCamera().lens;
    preview.lens.fieldOfView = _settings.CameraFov;
    preview.priority = PreviewPriority;
    _preview = preview;
}

void RaceStartLine::FlyToLocal(float secondsToGo) {
    // With FlyInSeconds at 2 and 1.2 s to go, the flight takes 1.2 s and so doesn't outlast the
    // countdown.
    Fly(std::min(_settings.FlyInSeconds, secondsToGo));
}

void RaceStartLine::Fly(float seconds) {
    if (_flying || !_preview) return;
    _flying = true;
    _flySeconds = std::max(seconds, 0.0f);
    // Lowering the priority lets another camera take over while the preview lives on, since Blend
    // has to recognise it as `from`. The duration is set first because Blend reads it.
    _preview->priority = 0;
}

CameraBlend RaceStartLine::Blend(const VirtualCamera* from, const VirtualCamera& to, CameraBlend fallback) const {
    if (_preview && &to == _preview.Get()) return CameraBlend::Cut();
    if (_preview && from == _preview.Get()) return {_flySeconds, Curve::EaseInOut()};
    // Switches that don't involve the preview go to the hook that was there before, if any.
    return _previousBlends ? (*_previousBlends)(from, to, std::move(fallback)) : fallback;
}

void RaceStartLine::End() {
    for (const Ref<Node>& copy : _copies)
        if (copy) copy->Destroy();
    _copies.clear();
    _offsets.clear();
    if (_preview) _preview->GetNode().Destroy();
    _preview = nullptr;

    if (_blends) {
        auto& hook = CameraRig::Current().blendOverride;
        // Restored only while the hook is still this object's own; one installed later by someone
        // else stays.
        if (hook == _blends) hook = _previousBlends;
    }
    _blends.reset();
    _previousBlends.reset();

    if (_slingshot) _slingshot->MoveTo(_slingshotHome);
    _slingshot = nullptr;
    if (_frame) _frame->SetPosition(_frameHome);
    _frame = nullptr;
    if (_launchCamera) _launchCamera->SetSlotOffset(VectorZero);
    _launchCamera = nullptr;
    _flying = false;
}

bool RaceStartLine::TryGetOffset(const std::string& id, Vector3& offset) const {
    // The offset is written on both paths, so OffsetOf can ignore the result and return zero for
    // an unknown id.
    const auto found = _offsets.find(id);
    offset = found == _offsets.end() ? VectorZero : found->second;
    return found != _offsets.end();
}

Vector3 RaceStartLine::OffsetOf(const std::string& id) const {
    Vector3 offset;
    TryGetOffset(id, offset);
    return offset;
}

} // namespace Vostrelin
