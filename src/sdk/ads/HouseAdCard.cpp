/*
 * Runs the countdown of an ad card: Begin picks the creative and starts the clock, and Update
 * redraws number and bar from the time elapsed. The close button just sets a flag, which the
 * card's owner reads through IsClosed.
 */
#include "sdk/ads/HouseAdCard.h"

#include "engine/core/Time.h"
#include "engine/scene/Node.h"

namespace Sdk {

using namespace Engine;

REGISTER_COMPONENT(HouseAdCard);

void HouseAdCard::Describe(Fields& f) {
    f("_creatives", _creatives);
    f("_countdown", _countdown);
    f("_note", _note);
    f("_progress", _progress);
    f("_closeButton", _closeButton);
}

void HouseAdCard::Begin(int creative, float seconds, bool rewarded) {
    // The number wraps round: with three creatives, 4 shows child 1.
    for (int i = 0; i < _creatives->ChildCount(); ++i)
        _creatives->Child(i)->SetActive(i == creative % _creatives->ChildCount());
    _startTime = Time::UnscaledNow();
    _seconds = seconds;
    _note->SetText(rewarded ? "Watch to the end for your reward" : "Back to the game in a moment");
    _closeButton->clicked.Subscribe(this, [this] { _closed = true; });
    Update(); // The first frame is drawn before the first update: it would show the template's half-full bar.
}

void HouseAdCard::ShowEarned() {
    _note->SetText("<color=#ffd84a>Reward earned!</color>");
}

void HouseAdCard::Update() {
    const float elapsed = Time::UnscaledNow() - _startTime;
    // Rounding up shows 1 through the last second, so the check mark follows without a 0 in
    // between.
    _countdown->SetText(elapsed < _seconds ? std::to_string(CeilToInt(_seconds - elapsed)) : "<sprite name=\"check\">");
    _progress->SetFillAmount(Clamp01(elapsed / _seconds));
}

} // namespace Sdk
