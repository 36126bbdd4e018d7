#pragma once

#include "engine/animation/Tween.h"
#include "engine/ui/Sprite.h"
#include "game/arena/ui/LevelLeaderboardPopupRules.h"
#include "game/ui/popups/PopupView.h"
#include "game/ui/widgets/RowRecycler.h"

namespace Engine {
class Button;
class Image;
class ScrollView;
class Text;
class UiRect;
} // namespace Engine

namespace Vostrelin {

/// One place of the board: a medal or the rank, the avatar, the nickname and the time.
class LevelLeaderboardRowView final : public Component {
public:
    static constexpr int MedalRanks = 3;

    void Describe(Fields& f) override;
    UiRect& Body() const;
    void Bind(const LevelBoardRow& row, const Sprite& avatar, bool me);
    void BindLoading(int rank, bool me);
    void SetMe(bool me);

private:
    Ref<UiRect> _body;
    Ref<Image> _background;
    Ref<Text> _rankText;
    Ref<Image> _medal;
    std::vector<Sprite> _medalSprites;
    Ref<Image> _avatar;
    Ref<Text> _nicknameText;
    Ref<Text> _timeText;
    std::string _noNameLabel = "Player";
    std::string _loadingLabel = "...";
    /// The player's row shows this picture in place of the background's own, which is remembered on first use.
    Sprite _meBackground;
    std::optional<Sprite> _normalBackground;
    Color _rankColor{0.86f, 0.89f, 0.94f, 1};
    Color _meRankColor{1, 0.79f, 0.24f, 1};
    Color _nicknameColor{0.79f, 0.84f, 0.90f, 1};
    Color _meNicknameColor{1, 1, 1, 1};
    Color _timeColor{1, 1, 1, 1};
    Color _meTimeColor{1, 0.79f, 0.24f, 1};
};

/// The board's popup: the player's rank and time on top, and a list that binds a small pool of rows to the places
/// near the viewport, so that a board of any length costs the same.
class LevelLeaderboardPopupView final : public PopupView {
public:
    using EntryAt = std::function<std::optional<LevelBoardRow>(int)>;
    using AvatarOf = std::function<Sprite(int)>;

    void Describe(Fields& f) override;

    void SetTitle(const std::string& title);
    void SetMode(LevelLeaderboardPopupMode mode);
    void SetRank(const std::string& rank, const std::string& time, bool pop);
    void SetOutdated(const std::string& message);
    void SetNewBest(bool shown);
    void SetResultLines(const std::optional<std::string>& current, const std::optional<std::string>& best);
    void SetStatus(const std::string& status);
    void ShowList(int count, int focusIndex, int meIndex, EntryAt entryAt, AvatarOf avatar, bool slideIn);
    void SetCount(int count);
    void SetMeIndex(int meIndex);
    void RefreshLoading();
    void ScrollTo(int index);
    std::pair<int, int> ShownRange() const;
    std::pair<int, int> RangeAround(int index) const;
    Task<> PlayExitAsync(CancellationToken ct);

    Event<> ContinueClicked;
    Event<int, int> RangeShown;
    Event<> MeClicked;

private:
    void OnCreate() override;
    void OnDisable() override;
    /// The list stops scrolling as the popup closes.
    Task<> HideAsync(CancellationToken ct) override;
    void BindRow(LevelLeaderboardRowView& row, int index);
    void KillRankTween();

    float _rankPopScale = 1.25f;
    float _rankPopSeconds = 0.3f;
    float _rankPopHoldSeconds = 0.05f;

    Ref<Text> _titleText;
    Ref<Node> _rankBlock;
    Ref<Text> _rankText;
    Ref<Text> _timeText;
    Ref<Node> _newBestTag;
    Ref<Node> _rankLabel;
    Ref<Text> _outdatedText;
    Ref<ScrollView> _scroll;
    Ref<UiRect> _rowsRoot;
    Template _rowTemplate;
    Ref<Text> _statusText;
    Ref<Button> _continueButton;
    Ref<Node> _closeCross;
    Ref<Node> _resultLines;
    Ref<Text> _currentResultText;
    Ref<Text> _bestResultText;

    RowRecycler _rows;
    std::set<int> _loadingIndices;
    Tween _rankTween;
    EntryAt _entryAt;
    AvatarOf _avatar;
    int _meIndex = -1;
};

} // namespace Vostrelin
