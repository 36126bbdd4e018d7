#include "game/levels/map/ChapterMapLevelCard.h"

#include "engine/animation/Tweens.h"
#include "engine/animation/UiTweens.h"
#include "engine/audio/Audio.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/controls/Button.h"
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
    _state = state;
    SetRank(std::nullopt, false);
    _image->SetSprite(Sprite(level.image));
    _title->SetText(level.displayName.empty() ? std::to_string(number)
                                              : fmt::format("{}. {}", number, level.displayName));
    SetLocked(state == ChapterLevelState::Locked);
    SetCompleted(state == ChapterLevelState::Completed);
}

void ChapterMapLevelCard::SetLocked(bool locked) {
    Tweens::Kill(*this);
    _lockedRoot->SetAlpha(1);
    _lockedRoot->GetNode().SetLocalScale(VectorOne);
    _lockedRoot->GetNode().SetActive(locked);
    _image->SetColor(locked ? _lockedImageColor : Untinted);
    _currentRoot->SetActive(!locked);
}

void ChapterMapLevelCard::SetCompleted(bool completed) {
    _completedRoot->SetActive(completed);
    if (completed) _currentRoot->SetActive(false);
}

Task<> ChapterMapLevelCard::PlayUnlockAsync(CancellationToken ct) {
    const ScopeExit unlocked([this] {
        if (!IsDestroyed()) SetLocked(false);
    });
    Audio::Play("Unlock");
    co_await Tweens::Sequence()
        .SetTarget(*this)
        .Append(Tweens::Tint(*_image, Untinted, _unlockDuration))
        .Join(Tweens::Fade(*_lockedRoot, 0, _unlockDuration).SetEase(Ease::InQuad))
        .Join(Tweens::Scale(_lockedRoot->GetNode(), _lockShrinkScale, _unlockDuration).SetEase(Ease::InBack))
        .Await(ct, TweenCancel::KillAndThrow);
}

void ChapterMapLevelCard::SetRank(std::optional<int> rank, bool visible) {
    _rankLabel = ChapterMapRules::RankBadgeText(rank);
    _rankButton->GetNode().SetActive(visible);
    SetRankLoading(false);
}

void ChapterMapLevelCard::SetRankLoading(bool loading) {
    _rankText->SetText(loading ? ChapterMapRules::LoadingRankBadge : _rankLabel);
    if (_rankButton->GetNode().IsActiveSelf())
        UiRect::Of(_rankButton->GetNode()).SetSizeAlong(0, std::ceil(_rankText->PreferredWidth() + 2 * _rankPadding));
}

} // namespace Vostrelin
