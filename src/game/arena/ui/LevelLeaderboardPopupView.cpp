#include "game/arena/ui/LevelLeaderboardPopupView.h"

#include "engine/animation/Tweens.h"
#include "engine/animation/UiTweens.h"
#include "engine/core/Strings.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/ScrollView.h"

namespace Vostrelin {

REGISTER_COMPONENT(LevelLeaderboardRowView);
REGISTER_COMPONENT(LevelLeaderboardPopupView);

void LevelLeaderboardRowView::Describe(Fields& f) {
    f("_body", _body);
    f("_background", _background);
    f("_rankText", _rankText);
    f("_medal", _medal);
    f("_medalSprites", _medalSprites);
    f("_avatar", _avatar);
    f("_nicknameText", _nicknameText);
    f("_timeText", _timeText);
    f("_noNameLabel", _noNameLabel);
    f("_loadingLabel", _loadingLabel);
    f("_backgroundColor", _backgroundColor);
    f("_meBackgroundColor", _meBackgroundColor);
    f("_rankColor", _rankColor);
    f("_meRankColor", _meRankColor);
    f("_nicknameColor", _nicknameColor);
    f("_meNicknameColor", _meNicknameColor);
    f("_timeColor", _timeColor);
    f("_meTimeColor", _meTimeColor);
}

UiRect& LevelLeaderboardRowView::Body() const {
    return _body ? *_body : UiRect::Of(GetNode());
}

void LevelLeaderboardRowView::SetMe(bool me) {
    if (_background) _background->SetColor(me ? _meBackgroundColor : _backgroundColor);
}

void LevelLeaderboardRowView::Bind(const LevelBoardRow& row, const Sprite& avatar, bool me) {
    SetMe(me);
    const int medals = std::min(MedalRanks, static_cast<int>(_medalSprites.size()));
    const bool medal = row.Rank >= 1 && row.Rank <= medals && _medalSprites[static_cast<size_t>(row.Rank - 1)];
    if (_medal) {
        _medal->GetNode().SetActive(medal);
        if (medal) _medal->SetSprite(_medalSprites[static_cast<size_t>(row.Rank - 1)]);
    }
    if (_rankText) {
        _rankText->GetNode().SetActive(!medal);
        _rankText->SetText(row.Rank < 1 ? std::string(LevelLeaderboardPopupRules::UnknownRank)
                                        : std::to_string(row.Rank));
        _rankText->SetColor(me ? _meRankColor : _rankColor);
    }
    if (_avatar) {
        _avatar->SetSprite(avatar);
        _avatar->GetNode().SetActive(static_cast<bool>(avatar));
    }
    if (_nicknameText) {
        _nicknameText->SetText("<noparse>" + (Strings::IsBlank(row.Nickname) ? _noNameLabel : row.Nickname) +
                               "</noparse>");
        _nicknameText->SetColor(me ? _meNicknameColor : _nicknameColor);
    }
    if (_timeText) {
        _timeText->SetText(LevelLeaderboardPopupRules::TimeLabel(row.TimeMs));
        _timeText->SetColor(me ? _meTimeColor : _timeColor);
    }
}

void LevelLeaderboardRowView::BindLoading(int rank, bool me) {
    SetMe(me);
    if (_medal) _medal->GetNode().SetActive(false);
    if (_rankText) {
        _rankText->GetNode().SetActive(true);
        _rankText->SetText(std::to_string(rank));
        _rankText->SetColor(me ? _meRankColor : _rankColor);
    }
    if (_avatar) _avatar->GetNode().SetActive(false);
    if (_nicknameText) {
        _nicknameText->SetText(_loadingLabel);
        _nicknameText->SetColor(me ? _meNicknameColor : _nicknameColor);
    }
    if (_timeText) _timeText->SetText("");
}

void LevelLeaderboardPopupView::Describe(Fields& f) {
    PopupView::Describe(f);
    f("_rowHeight", _rowHeight);
    f("_spacing", _spacing);
    f("_bufferRows", _bufferRows);
    f("_enterSeconds", _enterSeconds);
    f("_enterStepSeconds", _enterStepSeconds);
    f("_exitSeconds", _exitSeconds);
    f("_exitStepSeconds", _exitStepSeconds);
    f("_scrollToMeSeconds", _scrollToMeSeconds);
    f("_rankPopScale", _rankPopScale);
    f("_rankPopSeconds", _rankPopSeconds);
    f("_rankPopHoldSeconds", _rankPopHoldSeconds);
    f("_titleText", _titleText);
    f("_rankBlock", _rankBlock);
    f("_rankText", _rankText);
    f("_timeText", _timeText);
    f("_newBestTag", _newBestTag);
    f("_rankLabel", _rankLabel);
    f("_outdatedText", _outdatedText);
    f("_scroll", _scroll);
    f("_rowsRoot", _rowsRoot);
    f("_rowTemplate", _rowTemplate);
    f("_statusText", _statusText);
    f("_continueButton", _continueButton);
    f("_closeCross", _closeCross);
    f("_resultLines", _resultLines);
    f("_currentResultText", _currentResultText);
    f("_bestResultText", _bestResultText);
}

void LevelLeaderboardPopupView::OnCreate() {
    PopupView::OnCreate();
    if (_continueButton)
        _continueButton->clicked.Subscribe(this, [this] {
            _continueButton->SetInteractable(false);
            ContinueClicked.Raise();
        });
    if (_rowsRoot) {
        _rowsRoot->SetAnchors({0, 1}, {1, 1});
        _rowsRoot->SetPivot({0.5f, 1});
        for (LevelLeaderboardRowView* row :
             _rowsRoot->GetNode().GetAllInChildren<LevelLeaderboardRowView>(Search::IncludeInactive))
            _pool.emplace_back(row);
    }
    if (_scroll) _scroll->scrolled.Subscribe(this, [this](Vector2) { UpdateRows(); });
    if (_rankBlock) {
        _rankBlock->GetOrAdd<Button>().clicked.Subscribe(this, [this] { MeClicked.Raise(); });
    }
}

void LevelLeaderboardPopupView::OnDisable() {
    KillRowTweens();
    KillRankTween();
    _scrollTween.Kill();
}

void LevelLeaderboardPopupView::SetTitle(const std::string& title) {
    if (_titleText) _titleText->SetText(Strings::ToUpper(title));
}

void LevelLeaderboardPopupView::SetMode(LevelLeaderboardPopupMode mode) {
    if (_continueButton) {
        _continueButton->GetNode().SetActive(mode == LevelLeaderboardPopupMode::Finish);
        _continueButton->SetInteractable(true);
    }
    if (_closeCross) _closeCross->SetActive(mode == LevelLeaderboardPopupMode::Browse);
}

void LevelLeaderboardPopupView::SetRank(const std::string& rank, const std::string& time, bool pop) {
    if (_rankText) {
        _rankText->SetText(rank);
        if (pop) {
            KillRankTween();
            Node& node = _rankText->GetNode();
            node.SetLocalScale(Vector3(_rankPopScale));
            _rankTween = Tweens::Scale(node, 1.0f, _rankPopSeconds)
                             .SetDelay(_rankPopHoldSeconds)
                             .SetEase(Ease::OutBack)
                             .SetUnscaled()
                             .SetLink(node);
        }
    }
    if (_timeText) _timeText->SetText(time);
}

void LevelLeaderboardPopupView::KillRankTween() {
    _rankTween.Kill();
    if (_rankText) _rankText->GetNode().SetLocalScale(Vector3(1));
}

void LevelLeaderboardPopupView::SetOutdated(const std::string& message) {
    const bool outdated = !message.empty();
    if (_outdatedText) {
        _outdatedText->SetText(message);
        _outdatedText->GetNode().SetActive(outdated);
    }
    if (_rankLabel) _rankLabel->SetActive(!outdated);
    if (_rankText) _rankText->GetNode().SetActive(!outdated);
    if (_timeText) _timeText->GetNode().SetActive(!outdated);
    if (outdated && _newBestTag) _newBestTag->SetActive(false);
}

void LevelLeaderboardPopupView::SetNewBest(bool shown) {
    if (_newBestTag) _newBestTag->SetActive(shown);
}

void LevelLeaderboardPopupView::SetResultLines(const std::optional<std::string>& current,
                                               const std::optional<std::string>& best) {
    const bool shown = current && best;
    if (_resultLines) _resultLines->SetActive(shown);
    if (!shown) return;
    if (_currentResultText) _currentResultText->SetText(*current);
    if (_bestResultText) _bestResultText->SetText(*best);
}

void LevelLeaderboardPopupView::SetStatus(const std::string& status) {
    if (!_statusText) return;
    _statusText->SetText(status);
    _statusText->GetNode().SetActive(!status.empty());
}

float LevelLeaderboardPopupView::ViewportHeight() const {
    if (_scroll) return _scroll->Viewport().Height();
    if (_rowsRoot && _rowsRoot->GetNode().Parent()) return UiRect::Of(*_rowsRoot->GetNode().Parent()).Height();
    return UiRect::Of(GetNode()).Height();
}

float LevelLeaderboardPopupView::ViewportWidth() const {
    if (_scroll) return _scroll->Viewport().Width();
    return UiRect::Of(GetNode()).Width();
}

float LevelLeaderboardPopupView::ScrollY() const {
    return _rowsRoot ? _rowsRoot->AnchoredPosition().y : 0;
}

std::pair<int, int> LevelLeaderboardPopupView::RangeAt(float y) const {
    const int top = std::max(_count - 1, 0);
    return {std::clamp(static_cast<int>(std::floor(y / Stride())), 0, top),
            std::clamp(static_cast<int>(std::floor((ViewportHeight() + y) / Stride())), 0, top)};
}

float LevelLeaderboardPopupView::FocusY(int index) const {
    if (!_rowsRoot) return 0;
    const float h = ViewportHeight();
    return std::clamp(Stride() * static_cast<float>(index) - (h - _rowHeight) / 2, 0.0f,
                      std::max(ContentHeight() - h, 0.0f));
}

std::pair<int, int> LevelLeaderboardPopupView::ShownRange() const {
    return RangeAt(ScrollY());
}

std::pair<int, int> LevelLeaderboardPopupView::RangeAround(int index) const {
    return RangeAt(FocusY(index));
}

void LevelLeaderboardPopupView::GrowPool() {
    const int target = std::min(_count, static_cast<int>(std::ceil(ViewportHeight() / Stride())) + 1 + 2 * _bufferRows);
    while (static_cast<int>(_pool.size()) < target) {
        Ref<LevelLeaderboardRowView> row =
            Services()->Instantiate<LevelLeaderboardRowView>(_rowTemplate, Ref<Node>(_rowsRoot->GetNode()));
        row->GetNode().SetName(fmt::format("Row {}", _pool.size() + 1));
        _pool.push_back(row);
        FreeRow(*row);
    }
}

void LevelLeaderboardPopupView::FreeRow(LevelLeaderboardRowView& row) {
    UiRect& rect = UiRect::Of(row.GetNode());
    rect.SetAnchors({0, 1}, {1, 1});
    rect.SetPivot({0.5f, 1});
    rect.SetSizeDelta({0, _rowHeight});
    UiRect& body = row.Body();
    body.SetAnchoredPosition({0, body.AnchoredPosition().y});
    _free.emplace_back(row);
}

void LevelLeaderboardPopupView::ShowList(int count, int focusIndex, int meIndex, EntryAt entryAt, AvatarOf avatar,
                                         bool slideIn) {
    if (!_rowsRoot) return;
    KillRowTweens();
    _scrollTween.Kill();
    _meIndex = meIndex;
    _count = std::max(0, count);
    _entryAt = std::move(entryAt);
    _avatar = std::move(avatar);
    _rowsRoot->SetSizeDelta({0, ContentHeight()});
    _rowsByIndex.clear();
    _loadingIndices.clear();
    _free.clear();
    for (const auto& row : _pool)
        if (row) FreeRow(*row);
    GrowPool();
    if (_scroll) {
        _scroll->SetEnabled(true);
        _scroll->StopMovement();
    }
    _rowsRoot->SetAnchoredPosition({_rowsRoot->AnchoredPosition().x, FocusY(focusIndex)});
    _first = -1;
    UpdateRows();
    if (slideIn) PlayEnter();
}

void LevelLeaderboardPopupView::UpdateRows() {
    if (!_entryAt || !_rowsRoot) return;
    const int first =
        std::clamp(static_cast<int>(std::floor(ScrollY() / Stride())) - _bufferRows, 0, std::max(_count - 1, 0));
    if (first == _first) return;
    _first = first;
    const int last = std::min(_count - 1, first + static_cast<int>(_pool.size()) - 1);
    std::vector<int> gone;
    for (const auto& [index, row] : _rowsByIndex)
        if (index < first || index > last) gone.push_back(index);
    for (const int index : gone) {
        _free.push_back(_rowsByIndex[index]);
        _rowsByIndex.erase(index);
        _loadingIndices.erase(index);
    }
    for (int index = first; index <= last && !_free.empty(); ++index) {
        if (_rowsByIndex.contains(index)) continue;
        Ref<LevelLeaderboardRowView> row = _free.back();
        _free.pop_back();
        _rowsByIndex[index] = row;
        UiRect::Of(row->GetNode()).SetAnchoredPosition({0, -Stride() * static_cast<float>(index)});
        row->GetNode().SetActive(true);
        BindRow(*row, index);
    }
    for (const auto& row : _free)
        if (row) row->GetNode().SetActive(false);
    if (_count >= 1) RangeShown.Raise(first, last);
}

void LevelLeaderboardPopupView::BindRow(LevelLeaderboardRowView& row, int index) {
    const std::optional<LevelBoardRow> entry = _entryAt(index);
    if (!entry) {
        row.BindLoading(index + 1, index == _meIndex);
        _loadingIndices.insert(index);
        return;
    }
    row.Bind(*entry, _avatar ? _avatar(entry->IconIndex) : Sprite(), index == _meIndex || entry->IsMe);
    _loadingIndices.erase(index);
}

void LevelLeaderboardPopupView::SetCount(int count) {
    if (!_rowsRoot || count <= _count) return;
    _count = count;
    _rowsRoot->SetSizeDelta({0, ContentHeight()});
    GrowPool();
    _first = -1;
    UpdateRows();
}

void LevelLeaderboardPopupView::SetMeIndex(int meIndex) {
    _meIndex = meIndex;
    for (const auto& [index, row] : std::map(_rowsByIndex))
        if (row) BindRow(*row, index);
}

void LevelLeaderboardPopupView::RefreshLoading() {
    for (const int index : std::set(_loadingIndices))
        if (const auto found = _rowsByIndex.find(index); found != _rowsByIndex.end() && found->second)
            BindRow(*found->second, index);
}

void LevelLeaderboardPopupView::ScrollTo(int index) {
    if (!_rowsRoot) return;
    if (_scroll) _scroll->StopMovement();
    _scrollTween.Kill();
    _scrollTween = Tweens::AnchoredMoveY(*_rowsRoot, FocusY(index), _scrollToMeSeconds)
                       .SetEase(Ease::InOutCubic)
                       .SetUnscaled()
                       .SetLink(*_rowsRoot);
}

void LevelLeaderboardPopupView::PlayEnter() {
    const float w = ViewportWidth();
    if (w <= 0 || !_rowsRoot) return;
    const int top = static_cast<int>(std::floor(ScrollY() / Stride()));
    for (const auto& [index, row] : _rowsByIndex) {
        UiRect& body = row->Body();
        body.SetAnchoredPosition({w, body.AnchoredPosition().y});
        _rowTweens.push_back(Tweens::AnchoredMoveX(body, 0, _enterSeconds)
                                 .SetDelay(_enterStepSeconds * static_cast<float>(std::max(0, index - top)))
                                 .SetEase(Ease::OutCubic)
                                 .SetUnscaled()
                                 .SetLink(row->GetNode()));
    }
}

Task<> LevelLeaderboardPopupView::PlayExitAsync(CancellationToken ct) {
    if (_scroll) {
        _scroll->SetEnabled(false);
        _scroll->StopMovement();
    }
    _scrollTween.Kill();
    KillRowTweens();
    const float w = ViewportWidth();
    const int last = ShownRange().second;
    float longest = 0;
    for (const auto& [index, row] : _rowsByIndex) {
        const float delay = _exitStepSeconds * static_cast<float>(std::max(0, last - index));
        longest = std::max(longest, delay);
        _rowTweens.push_back(Tweens::AnchoredMoveX(row->Body(), w, _exitSeconds)
                                 .SetDelay(delay)
                                 .SetEase(Ease::InCubic)
                                 .SetUnscaled()
                                 .SetLink(row->GetNode()));
    }
    co_await DelayRealtime(longest + _exitSeconds, ct);
}

void LevelLeaderboardPopupView::KillRowTweens() {
    for (const Tween& tween : _rowTweens)
        tween.Kill();
    _rowTweens.clear();
    for (const auto& row : _pool)
        if (row) {
            UiRect& body = row->Body();
            body.SetAnchoredPosition({0, body.AnchoredPosition().y});
        }
}

} // namespace Vostrelin
