/*
 * Draws one city card and its changes of look. Setup puts the card into a given state, and
 * PlayUnlockAsync animates it from the locked look to the unlocked one. The lock's colour and
 * scale are remembered once, so each change starts from the layout's values and not from a
 * half-played tween. The rank label is stored apart from the loading flag, and ShowRankLabel
 * chooses which of the two is seen.
 */
#include "game/levels/map/ChapterMapLevelCard.h"

#include "engine/animation/Tweens.h"
#include "engine/animation/UiTweens.h"
#include "engine/audio/Audio.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/controls/Button.h"
#include "game/backend/content/OnDemandImage.h"
#include "game/levels/database/LevelsDatabase.h"

namespace Vostrelin {

REGISTER_COMPONENT(ChapterMapLevelCard);

constexpr Color Untinted{1, 1, 1, 1};

void ChapterMapLevelCard::Describe(Fields& f) {
    f("_button", _button);
    f("_image", _image);
    f("_title", _title);
    f("_lockedRoot", _lockedRoot);
    f("_completedRoot", _completedRoot);
    f("_currentRoot", _currentRoot);
    f("_lockedImageColor", _lockedImageColor);
    f("_unlockDuration", _unlockDuration);
    f("_lockShrinkScale", _lockShrinkScale);
    f("_rankButton", _rankButton);
    f("_rankText", _rankText);
    f("_rankPadding", _rankPadding);
}

void ChapterMapLevelCard::Setup(int number, const ChapterLevel& level, ChapterLevelState state) {
    GetNode().SetActive(true);
    _state = state;
    // Clears the badge that an earlier Setup may have left on this card.
    SetRank(std::nullopt, false);
    OnDemandImage::Show(_image.Get(), Sprite(level.image));
    _title->SetText(level.displayName.empty() ? std::to_string(number)
                                              : fmt::format("{}. {}", number, level.displayName));
    // The order matters: SetLocked turns _currentRoot on for any card that is not locked, and
    // SetCompleted turns it off again for a completed one. The other way round, a completed city
    // would show both marks.
    SetLocked(state == ChapterLevelState::Locked);
    SetCompleted(state == ChapterLevelState::Completed);
}

void ChapterMapLevelCard::Hide() {
    GetNode().SetActive(false);
}

void ChapterMapLevelCard::CacheLockLook() {
    // Read only once: a later read could take a faded colour or a shrunken scale for the original.
    if (_lockCached) return;
    _lockCached = true;
    _lockGraphic = _lockedRoot->Get<Graphic>();
    _lockBaseColor = _lockGraphic ? _lockGraphic->GetColor() : Untinted;
    _lockBaseScale = _lockedRoot->LocalScale();
}

void ChapterMapLevelCard::SetLocked(bool locked) {
    // A running unlock would otherwise keep writing over the look set below.
    _unlockSequence.Kill();
    CacheLockLook();
    if (_lockGraphic) _lockGraphic->SetColor(_lockBaseColor);
    _lockedRoot->SetLocalScale(_lockBaseScale);
    _lockedRoot->SetActive(locked);
    _image->SetColor(locked ? _lockedImageColor : Untinted);
    _currentRoot->SetActive(!locked);
}

void ChapterMapLevelCard::SetCompleted(bool completed) {
    _completedRoot->SetActive(completed);
    // Passing false does not bring _currentRoot back; that is left to SetLocked.
    if (completed) _currentRoot->SetActive(false);
}

Task<> ChapterMapLevelCard::PlayUnlockAsync(CancellationToken ct) {
    _unlockSequence.Kill();
    CacheLockLook();
    // With no duration the card changes at once, without sound or tween.
    if (_unlockDuration <= 0) {
        SetLocked(false);
        co_return;
    }
    // Runs when the animation ends and also when cancellation throws out of the await. The card
    // may be destroyed by then, hence the check. The sequence is emptied first, so that the Kill
    // in SetLocked has nothing left to act on.
    const ScopeExit unlocked([this] {
        if (IsDestroyed()) return;
        _unlockSequence = {};
        SetLocked(false);
    });
    Audio::Play("Unlock");
    const TweenSequence sequence = Tweens::Sequence().SetLink(*this);
    sequence.Insert(0, Tweens::Tint(*_image, Untinted, _unlockDuration).SetEase(Ease::OutQuad));
    // The picture's tint always plays, the lock's tweens only if the lock is showing. All start at
    // 0 and run together; a base scale of 1 with a shrink of 0.6 ends at 0.6.
    if (_lockedRoot->IsActiveSelf()) {
        if (_lockGraphic) sequence.Insert(0, Tweens::Fade(*_lockGraphic, 0, _unlockDuration).SetEase(Ease::InQuad));
        sequence.Insert(
            0, Tweens::Scale(*_lockedRoot, _lockBaseScale * _lockShrinkScale, _unlockDuration).SetEase(Ease::InBack));
    }
    _unlockSequence = sequence;
    co_await sequence.Await(ct, TweenCancel::KillAndThrow);
}

/// A hidden badge never reads as loading.
void ChapterMapLevelCard::SetRank(std::optional<int> rank, bool visible) {
    _rankLabel = ChapterMapRules::RankBadgeText(rank);
    _rankButton->GetNode().SetActive(visible);
    // A badge that stays visible keeps its loading text even when a new rank arrives, until
    // SetRankLoading(false).
    if (!visible) _rankLoadingShown = false;
    ShowRankLabel();
}

void ChapterMapLevelCard::SetRankLoading(bool loading) {
    const bool shown = loading && _rankButton->GetNode().IsActive();
    if (shown == _rankLoadingShown) return;
    _rankLoadingShown = shown;
    ShowRankLabel();
}

void ChapterMapLevelCard::SetRankClickable(bool clickable) {
    _rankButton->SetInteractable(clickable);
}

void ChapterMapLevelCard::ShowRankLabel() {
    _rankText->SetText(_rankLoadingShown ? ChapterMapRules::LoadingRankBadge : _rankLabel);
    // Fits the badge to its text: a text 41.3 wide with a padding of 26 gives ceil(41.3 + 52) =
    // 94. SetRank activates the node before it calls this, so a badge just shown is sized too.
    if (_rankButton->GetNode().IsActive())
        UiRect::Of(_rankButton->GetNode()).SetSizeAlong(0, std::ceil(_rankText->PreferredWidth() + 2 * _rankPadding));
}

} // namespace Vostrelin
