/*
 * While the banner is visible, shrinks a group of interface blocks and shifts them all by one
 * common height. LateUpdate decides when to measure, and Fit then runs a whole trial in one call:
 * back to the design poses, shrink and shift, read the result, let Accept judge it, write the
 * accepted poses. _design, _applied and _pending run parallel to _blocks, which OnCreate fills and
 * which must keep its order afterwards.
 */
#include "game/ads/banner/BannerFit.h"

#include "engine/core/ScopeExit.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/layout/Layout.h"
#include "game/ads/banner/BannerAd.h"
#include "game/ui/UiInteractionLock.h"
#include "game/ui/layout/UiDrawnBounds.h"

namespace Vostrelin {

REGISTER_COMPONENT(BannerFit);

namespace {
constexpr float RemeasureIntervalSec = 0.25f, SettleSec = 1, ConfirmSec = 0.5f, DeadZoneUnits = 1;
}

void BannerFit::RestPose::Describe(Fields& f) {
    f("Rect", Rect);
    f("AnchoredPosition", AnchoredPosition);
    f("SizeDelta", SizeDelta);
}

// Exchanges the stored pose with the live one, so a second call undoes the first. The live
// position is read before the size is set and the stored one written after it, so a shift caused
// by resizing is neither saved nor kept.
void BannerFit::RestPose::SwapWithLive() {
    if (!Rect) return;
    const Vector2 position = std::exchange(AnchoredPosition, Rect->AnchoredPosition());
    Rect->SetSizeDelta(std::exchange(SizeDelta, Rect->SizeDelta()));
    Rect->SetAnchoredPosition(position);
}

void BannerFit::Describe(Fields& f) {
    f("_bannerScale", _bannerScale);
    f("_alsoMove", _alsoMove);
    f("_above", _above);
    f("_below", _below);
    f.Optional("_floorEdge", _floorEdge);
    f("_clearBelow", _clearBelow);
    f("_centerInGap", _centerInGap);
    f("_gap", _gap);
    f("_restPoses", _restPoses);
    f("_keepFitOnReshow", _keepFitOnReshow);
}

// The component's own rect goes first, which Accept relies on for index 0. The design is read
// once, so each fit starts from the same poses and shrinking never compounds.
void BannerFit::OnCreate() {
    _blocks = {UiRect::Of(GetNode())};
    std::ranges::copy_if(_alsoMove, std::back_inserter(_blocks), [](const Ref<UiRect>& rect) { return bool(rect); });
    _design = Read();
}

void BannerFit::OnEnable() {
    _settleUntil = Time::UnscaledNow() + SettleSec;
    // A fit survives being disabled while the banner shows. A Refit made in the meantime leaves
    // its request set, since only LateUpdate clears it, and so rules out keeping that fit.
    _reshown = _keepFitOnReshow && !_applied.empty() && !_refitRequested;
}

void BannerFit::OnDisable() {
    if (!IsBannerVisible()) Restore();
}

void BannerFit::Refit() {
    _reshown = false;
    _refitRequested = true;
    _settleUntil = Time::UnscaledNow() + SettleSec;
}

bool BannerFit::IsBannerVisible() const {
    return _banner && _banner->IsBannerVisible();
}

void BannerFit::LateUpdate() {
    const bool visible = IsBannerVisible();
    if (visible != std::exchange(_bannerWasVisible, visible)) Refit();
    _refitRequested = false;
    if (!visible) return Restore();
    const float now = Time::UnscaledNow();
    const bool settling = now < _settleUntil;
    // The first fit and those made while settling ignore both the lock and the interval.
    if (!_applied.empty() && !settling && (_uiLock->IsLocked() || now < _nextFit)) return;
    _nextFit = now + RemeasureIntervalSec;
    Fit(settling);
}

void BannerFit::Restore() {
    if (_applied.empty()) return;
    Write(_design);
    _applied.clear();
    _pending.clear();
}

void BannerFit::Fit(bool settling) {
    Write(_design);
    for (RestPose& pose : _restPoses)
        pose.SwapWithLive();
    {
        // The elements stand as they were whatever the measuring met.
        const ScopeExit putBack(
            [this] { std::for_each(_restPoses.rbegin(), _restPoses.rend(), std::mem_fn(&RestPose::SwapWithLive)); });
        if (settling) Layout::Flush();
        MeasureAndPlace();
    }

    if (const Poses fitted = Read(); Accept(fitted, settling)) {
        _applied = fitted;
        _pending.clear();
    }
    // A refused trial has moved the blocks too, so the accepted poses go back before the call
    // ends. _applied is filled by now, because Accept takes a first fit unconditionally.
    Write(_applied);
}

bool BannerFit::Accept(const Poses& fitted, bool settling) {
    if (_applied.empty()) return true;
    if (settling) {
        // A kept fit yields only to one that pushes the first block more than a unit further: with
        // _clearBelow, a move from 40 to 42 is taken, from 40 to 30 is not.
        if (!_reshown || (fitted[0].position.y - _applied[0].position.y) * (_clearBelow ? 1 : -1) > DeadZoneUnits)
            return true;
        _pending.clear();
        return false;
    }
    const auto same = [](const BlockPose& a, const BlockPose& b) {
        return Distance(a.position, b.position) <= DeadZoneUnits && SqrLength(a.scale - b.scale) <= 1e-6f;
    };
    if (std::ranges::equal(fitted, _applied, same)) {
        _pending.clear();
        return false;
    }
    // _pendingSince stays put while the candidate holds. Measured every 0.25 s, one first seen at
    // 0 is refused at 0.25 and taken at about 0.5.
    if (std::ranges::equal(fitted, _pending, same)) return Time::UnscaledNow() - _pendingSince >= ConfirmSec;
    _pending = fitted;
    _pendingSince = Time::UnscaledNow();
    return false;
}

void BannerFit::MeasureAndPlace() {
    std::vector<std::pair<Node*, Rect>> drawn;
    // The blocks shrink towards a shared edge, the one facing away from what they must clear.
    // Pushed down from above, with that edge at 100 and a scale of 0.9, a top at 300 drops to 280.
    float anchorLine = _clearBelow ? -Infinity : Infinity;
    for (const Ref<UiRect>& block : _blocks) {
        if (const std::optional<Rect> rect = UiDrawnBounds::TryGet(block->GetNode())) {
            drawn.emplace_back(&block->GetNode(), *rect);
            anchorLine = _clearBelow ? std::max(anchorLine, rect->YMax()) : std::min(anchorLine, rect->y);
        }
    }
    if (drawn.empty()) return;

    std::vector<Room> rooms;
    for (const auto& [node, rect] : drawn) {
        if (rect.width <= 0) continue;
        const Vector2 pivot(rect.Center().x, anchorLine);
        const auto shrink = [&](Vector2 point) { return LerpUnclamped(pivot, point, _bannerScale); };
        node->SetLocalScale(node->LocalScale() * _bannerScale);
        node->SetPosition({shrink(Vector2(node->Position())), node->Position().z});
        rooms.push_back(RoomOf(Rect::FromMinMax(shrink(rect.Min()), shrink(rect.Max())), *node));
    }
    const float shift = _centerInGap && !_clearBelow && _floorEdge ? CentringShift(rooms) : PushingShift(rooms);
    for (const Ref<UiRect>& block : _blocks)
        block->GetNode().SetPosition(block->GetNode().Position() + Axis::Up * shift);
}

BannerFit::Room BannerFit::RoomOf(const Rect& block, const Node& node) const {
    // The parent's scale turns _gap into world height: 12 at a scale of 0.5 is 6. A side without
    // neighbours stays infinite and sets no limit.
    Room room{block, -Infinity, Infinity, _gap * (node.Parent() ? std::abs(node.Parent()->WorldScale().y) : 1)};
    for (const Ref<Node>& element : _above)
        if (const auto drawn = UiDrawnBounds::TryGet(*element, block))
            room.ceiling = std::min(room.ceiling, drawn->y - room.margin);
    for (const Ref<Node>& element : _below)
        if (const auto drawn = UiDrawnBounds::TryGet(*element, block))
            room.floor = std::max(room.floor, drawn->YMax() + room.margin);
    if (_floorEdge && _clearBelow) room.ceiling = std::min(room.ceiling, _floorEdge->WorldCorners()[1].y);
    if (_floorEdge && !_clearBelow) room.floor = std::max(room.floor, _floorEdge->WorldCorners()[0].y);
    return room;
}

// The worst overlap sets the shift and the tightest space on the other side caps it: 30 over the
// ceiling with 20 free below gives -20, leaving 10 of overlap.
float BannerFit::PushingShift(const std::vector<Room>& rooms) const {
    float need = 0, spare = Infinity;
    for (const Room& room : rooms) {
        const float headroom = room.ceiling - room.block.YMax(), legroom = room.block.y - room.floor;
        need = std::max(need, -(_clearBelow ? legroom : headroom));
        spare = std::min(spare, std::max(0.0f, _clearBelow ? headroom : legroom));
    }
    return std::min(need, spare) * (_clearBelow ? 1 : -1);
}

float BannerFit::CentringShift(const std::vector<Room>& rooms) const {
    if (rooms.empty()) return 0;
    const Room lowest = std::ranges::min(rooms, {}, &Room::ceiling);
    const std::optional<float> bannerTop = BannerTop();
    if (std::isinf(lowest.ceiling) || !bannerTop) return 0;
    float top = -Infinity, bottom = Infinity, floor = -Infinity;
    for (const Room& room : rooms) {
        top = std::max(top, room.block.YMax());
        bottom = std::min(bottom, room.block.y);
        floor = std::max(floor, room.floor);
    }
    // Adding the margin back gives the neighbour's real edge. With that at 500, the banner's top
    // at 100 and blocks from 200 to 300, the shift is (600 - 500) / 2 = 50. The floor is applied
    // last, so it wins when both limits cannot be met.
    const float centred = (lowest.ceiling + lowest.margin + *bannerTop - top - bottom) / 2;
    return std::max(std::min(centred, lowest.ceiling - top), floor - bottom);
}

std::optional<float> BannerFit::BannerTop() const {
    const Canvas* canvas = _floorEdge->RootCanvas();
    if (!canvas) return std::nullopt;
    const float canvasBottom = UiRect::Of(canvas->GetNode()).WorldCorners()[0].y;
    // The floor edge stands on the banner's margin: of what lies below it, the banner takes its own height's share.
    const float height = _banner->GetBannerHeightPx(), inset = _banner->GetBannerInsetPx();
    // With a height of 150 and an inset of 180, a floor edge 120 above the canvas bottom puts the
    // banner's top at 100.
    const float share = height > 0 && inset > 0 ? Clamp01(height / inset) : 1;
    return canvasBottom + std::max(0.0f, _floorEdge->WorldCorners()[0].y - canvasBottom) * share;
}

BannerFit::Poses BannerFit::Read() const {
    Poses poses;
    for (const Ref<UiRect>& block : _blocks)
        poses.push_back({block->AnchoredPosition(), block->GetNode().LocalScale()});
    return poses;
}

void BannerFit::Write(const Poses& poses) const {
    for (size_t i = 0; i < _blocks.size(); ++i) {
        _blocks[i]->SetAnchoredPosition(poses[i].position);
        _blocks[i]->GetNode().SetLocalScale(poses[i].scale);
    }
}

} // namespace Vostrelin
