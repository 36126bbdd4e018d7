#include "game/swag/SwagEyeLasers.h"

#include "game/pet/room/TamagochiRoom.h"

namespace Vostrelin {

REGISTER_COMPONENT(SwagEyeLasers);

void SwagEyeLasers::Describe(Fields& f) {
    f("_beams", _beams);
    f("_shots", _shots);
    f("_shotDuration", _shotDuration);
    f("_shotGap", _shotGap);
    f("_startDelay", _startDelay);
    f("_volleyInterval", _volleyInterval);
    f("_boltLength", _boltLength);
    f("_range", _range);
    f("_width", _width);
    f.Require(_shotDuration > 0 && _volleyInterval > 0, "a shot and the pause after a volley must take some time");
}

void SwagEyeLasers::OnEnable() {
    FireLoopAsync(_firing.Restart(DestroyToken())).Forget();
}

bool SwagEyeLasers::Holding() const {
    if (HoldFire) return true;
    const TamagochiRoom* room = GetNode().GetInParent<TamagochiRoom>();
    return room && room->IsInStyFlow();
}

void SwagEyeLasers::OnDisable() {
    _firing.Cancel();
    SetBeamsActive(false);
}

Task<> SwagEyeLasers::FireLoopAsync(CancellationToken ct) {
    SetBeamsActive(false);
    co_await Delay(_startDelay, ct);
    while (true) {
        for (int shot = 0; shot < _shots; ++shot) {
            co_await WaitWhile([this] { return Holding(); }, ct);
            co_await ShootAsync(ct);
            co_await Delay(_shotGap, ct);
        }
        co_await Delay(_volleyInterval, ct);
    }
}

Task<> SwagEyeLasers::ShootAsync(CancellationToken ct) {
    SetBeamsActive(true);
    for (float progress = 0; progress < 1 && !Holding(); progress += Time::DeltaTime() / _shotDuration) {
        const float front = Lerp(_boltLength, _range, progress);
        for (const Ref<LineRenderer>& beam : _beams) {
            beam->width = _width * beam->GetNode().WorldScale().x;
            beam->points = {{0, 0, front - _boltLength}, {0, 0, front}};
        }
        co_await NextFrame(ct);
    }
    SetBeamsActive(false);
}

void SwagEyeLasers::SetBeamsActive(bool active) {
    for (const Ref<LineRenderer>& beam : _beams)
        if (beam) beam->SetEnabled(active);
}

} // namespace Vostrelin
