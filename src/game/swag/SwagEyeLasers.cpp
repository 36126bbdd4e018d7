/*
 * Fires laser bolts from the eyes of a skin and can put glasses on it. On the first enable, Mount
 * moves the beams from this node onto the skin's eye bones, places the glasses and hides the props
 * they cover. Each enable then starts a loop of volleys, which OnDisable cancels, while LateUpdate
 * keeps the beams turned along the aim bone. Beams and glasses end up under the skin's nodes, so
 * OnDestroy has to remove them itself.
 */
#include "game/swag/SwagEyeLasers.h"

#include "game/pet/room/TamagochiRoom.h"
#include "game/swag/skins/SkinReferences.h"

namespace Vostrelin {

REGISTER_COMPONENT(SwagEyeLasers);

// The local position and the face offset are used just for an eye whose bone has no mount node.
void SwagEyeLasers::Eye::Describe(Fields& f) {
    f("beam", beam);
    f("bone", bone);
    f.Optional("localPosition", localPosition);
    f.Optional("face", face);
}

void SwagEyeLasers::Describe(Fields& f) {
    f.Optional("_eyes", _eyes);
    f.Optional("_scaleOnEye", _scaleOnEye);
    f.Optional("_aimBone", _aimBone);
    f.Optional("_aimEuler", _aimEuler);
    f.Optional("_glasses", _glasses);
    f.Optional("_glassesOffset", _glassesOffset);
    f.Optional("_glassesScale", _glassesScale);
    f.Optional("_hidesPropHolders", _hidesPropHolders);
    f.Optional("_shots", _shots);
    f.Optional("_shotDuration", _shotDuration);
    f.Optional("_shotGap", _shotGap);
    f.Optional("_startDelay", _startDelay);
    f.Optional("_volleyInterval", _volleyInterval);
    f.Optional("_boltLength", _boltLength);
    f.Optional("_range", _range);
    f.Optional("_width", _width);
    // The shot duration is a divisor in ShootAsync, and the volley interval gives the endless loop
    // a wait even when there are no shots.
    f.Require(_shotDuration > 0 && _volleyInterval > 0, "a shot and the pause after a volley must take some time");
}

void SwagEyeLasers::OnEnable() {
    // _lines doubles as the sign that mounting is done, so enabling again doesn't mount twice.
    if (!_lines) Mount();
    FireLoopAsync(_firing.Restart(DestroyToken())).Forget();
}

bool SwagEyeLasers::Holding() const {
    if (HoldFire) return true;
    const TamagochiRoom* room = GetNode().GetInParent<TamagochiRoom>();
    return room && room->IsInStyFlow();
}

void SwagEyeLasers::OnDisable() {
    _firing.Cancel();
    // A loop cancelled in the middle of a shot doesn't reach its own switch-off, so the beams are
    // turned off here.
    SetBeamsActive(false);
}

void SwagEyeLasers::OnDestroy() {
    for (const Eye& eye : _eyes)
        if (eye.beam) eye.beam->Destroy();
    if (_glasses) _glasses->Destroy();
    RestoreCoveredProps();
}

void SwagEyeLasers::Mount() {
    _lines.emplace();
    // The lines must be collected before the beams move to the bones, where a search below this
    // node would no longer find them.
    for (LineRenderer* line : GetNode().GetAllInChildren<LineRenderer>(Search::IncludeInactive))
        _lines->emplace_back(*line);
    SkinReferences* skin = GetNode().GetInParent<SkinReferences>();
    if (!skin) return;
    _skin = *skin;
    std::vector<Ref<Node>> bones;
    skin->GetNode().Walk([&bones](Node& node) { bones.emplace_back(node); });
    const auto bone = [&bones](std::string_view name) {
        const auto found = std::ranges::find_if(bones, [name](const Ref<Node>& node) { return node->Name() == name; });
        return found == bones.end() ? Ref<Node>() : *found;
    };
    _aim = bone(_aimBone);
    const Quaternion aim = _aim ? _aim->Rotation() * Euler(_aimEuler) : NoRotation;
    const float aimScale = _aim ? _aim->WorldScale().x : 1;

    std::vector<Vector3> points;
    for (const Eye& eye : _eyes) {
        // A node named after the bone plus the suffix marks the exact eye position, so the beam
        // sits at its origin. Without one, the beam hangs on the bone itself at the configured
        // position.
        const Ref<Node> mount = bone(eye.bone + MountSuffix);
        const Ref<Node> parent = mount ? mount : bone(eye.bone);
        if (!parent || !eye.beam) continue;
        eye.beam->SetParent(parent, Keep::LocalPose);
        eye.beam->SetLocalPosition(mount ? Vector3(0) : eye.localPosition);
        eye.beam->SetLocalScale(Vector3(1) * _scaleOnEye);
        eye.beam->SetLayerRecursively(parent->Layer());
        // The face offset is turned by the aim and scaled with its bone: 0.1 at a scale of 2 puts
        // the point 0.2 away from the eye bone.
        if (_aim) points.push_back(mount ? mount->Position() : parent->Position() + aim * (eye.face * aimScale));
    }
    // Two points mean that both eyes were mounted and that there is an aim bone, which WearGlasses
    // relies on. Props are hidden only when the glasses are really put on.
    if (_glasses && points.size() == 2) {
        WearGlasses(points[0], points[1], aim);
        for (const std::string& id : _hidesPropHolders) {
            if (id.empty()) continue;
            if (const Ref<Node> holder = skin->GetPropHolderById(id)) {
                holder->SetActive(false);
                _hiddenHolders.push_back(holder);
            }
        }
    }
    OrientBeams();
}

// Sets the glasses midway between the eyes, moved by their scaled offset. As a child of the aim
// bone they follow it without further updates.
void SwagEyeLasers::WearGlasses(const Vector3& left, const Vector3& right, const Quaternion& aim) {
    _glasses->SetParent(_aim, Keep::LocalPose);
    _glasses->SetPositionAndRotation((left + right) * 0.5f + aim * (_glassesOffset * _aim->WorldScale().x), aim);
    _glasses->SetLocalScale(Vector3(1) * _glassesScale);
    _glasses->SetLayerRecursively(_aim->Layer());
}

void SwagEyeLasers::LateUpdate() {
    OrientBeams();
}

// The beams hang on the eye bones but point where the aim bone does, so their rotation is set anew
// each frame.
void SwagEyeLasers::OrientBeams() {
    if (!_aim) return;
    const Quaternion aim = _aim->Rotation() * Euler(_aimEuler);
    for (const Eye& eye : _eyes)
        if (eye.beam) eye.beam->SetRotation(aim);
}

void SwagEyeLasers::RestoreCoveredProps() {
    if (_skin) {
        for (SwagEyeLasers* other : _skin->GetNode().GetAllInChildren<SwagEyeLasers>(Search::IncludeInactive))
            if (other != this) return; // the other keeps them hidden
    }
    if (!_hiddenHolders.empty()) RestoreNextFrameAsync(std::exchange(_hiddenHolders, {})).Forget();
}

// Takes the holders by value, because the component that hid them may be gone by the next frame.
// Holders destroyed by then are skipped.
Task<> SwagEyeLasers::RestoreNextFrameAsync(std::vector<Ref<Node>> holders) {
    co_await NextFrame();
    for (const Ref<Node>& holder : holders)
        if (holder) holder->SetActive(true);
}

Task<> SwagEyeLasers::FireLoopAsync(CancellationToken ct) {
    SetBeamsActive(false);
    co_await Delay(_startDelay, ct);
    while (true) {
        for (int shot = 0; shot < _shots; ++shot) {
            // Checked before each shot, so a held volley resumes at the shot it had reached.
            co_await WaitWhile([this] { return Holding(); }, ct);
            co_await ShootAsync(ct);
            co_await Delay(_shotGap, ct);
        }
        co_await Delay(_volleyInterval, ct);
    }
}

// Moves a bolt of fixed length outwards from the eye. With a length of 1 and a range of 11, it
// spans 0 to 1 at the start and 5 to 6 at half time. A hold ends the shot early.
Task<> SwagEyeLasers::ShootAsync(CancellationToken ct) {
    SetBeamsActive(true);
    for (float progress = 0; progress < 1 && !Holding(); progress += Time::DeltaTime() / _shotDuration) {
        const float front = Lerp(_boltLength, _range, Clamp01(progress));
        for (const Ref<LineRenderer>& line : _lines.value_or(std::vector<Ref<LineRenderer>>{})) {
            if (!line) continue;
            // Scaled with the node, so that the beam stays in proportion to the skin.
            line->width = _width * line->GetNode().WorldScale().x;
            line->points = {{0, 0, front - _boltLength}, {0, 0, front}};
        }
        co_await NextFrame(ct);
    }
    SetBeamsActive(false);
}

void SwagEyeLasers::SetBeamsActive(bool active) {
    // Before mounting there are no lines, and nothing is switched.
    if (!_lines) return;
    for (const Ref<LineRenderer>& line : *_lines)
        if (line) line->SetEnabled(active);
    for (const Eye& eye : _eyes)
        if (eye.beam) eye.beam->SetActive(active);
}

} // namespace Vostrelin
