#pragma once

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/popups/PopupController.h"

namespace Vostrelin {

/// The icon and the name label are both optional.
class ItemPreviewPopupView : public PopupView {
public:
    /// Hides the icon when there is none.
    void Setup(const Sprite& icon, const std::string& name);
    void Describe(Fields& f) override;

private:
    Ref<Image> _icon;
    Ref<Text> _nameText;
};

/// Shows one item's icon and name.
class ItemPreviewPopupController : public PopupController {
public:
    /// Between `PrepareModal` and `OpenPreparedModal`; the view shows them as the popup opens.
    void Setup(Sprite icon, std::string name) {
        _icon = std::move(icon);
        _name = std::move(name);
    }

protected:
    Task<> OnShow(CancellationToken) override;

private:
    Ref<ItemPreviewPopupView> View() const { return FindView<ItemPreviewPopupView>(); }

    Sprite _icon;
    std::string _name;
};

} // namespace Vostrelin
