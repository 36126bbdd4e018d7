#pragma once

#include "game/ui/popups/PopupController.h"
#include "game/ui/popups/PopupView.h"

namespace Engine {
class Image;
class ScrollView;
class Text;
} // namespace Engine

namespace Vostrelin {

class SkinsDatabase;
class SkinsService;
struct SkinConfig;

struct TamagochiSkinDisplayInfo {
    const SkinConfig* Skin = nullptr;
    bool Unlocked = false;
    bool Selected = false;
};

/// One skin of the list, with the pet level that brings it.
class TamagochiSkinView final : public Component {
public:
    void Setup(const SkinConfig& skin, bool unlocked, bool selected);

    void Describe(Fields& f) override;

private:
    Ref<Text> _levelUnlockText;
    Ref<Image> _preview;
    Ref<Image> _lockedOverlay;
    Ref<Text> _nameText;
    Ref<Image> _mainBGImage;
    Color _selectedHighlight{1, 0.85f, 0.29f, 1};
};

class TamagochiPigsPopupView final : public PopupView {
public:
    /// In the order of the levels that bring them.
    void Build(const std::vector<TamagochiSkinDisplayInfo>& skins);
    /// Lays the entries out now and shows the list from its top.
    void RefreshScrollLayout();
    void Clear();

    void Describe(Fields& f) override;

private:
    Ref<ScrollView> _scrollRect;
    Ref<Node> _contentRoot;
    Template _skinViewTemplate;
    std::vector<Ref<Node>> _spawned;
};

/// The skins of the worn character that the pet brings as it grows, with their levels and which are had already.
class TamagochiPigsPopup final : public PopupController {
public:
    /// Those that a pet level brings, and the skins they are built on.
    static std::vector<TamagochiSkinDisplayInfo> BuildSkinInfos(const SkinsDatabase& database,
                                                                const SkinsService& skins);

private:
    Task<> OnShow(CancellationToken ct) override;
    Task<> OnHide(CancellationToken ct) override;

    Injected<SkinsService> _skins{*this};
    Injected<SkinsDatabase> _database{*this};
};

} // namespace Vostrelin
