#pragma once

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/popups/PopupController.h"

namespace Vostrelin {

class ItemPreviewPopupView : public PopupView {
public:
    void Setup(const Sprite& icon, const std::string& name);
    void Describe(Fields& f) override;

private:
    Ref<Image> _icon;
    Ref<Text> _nameText;
};

/// Shows one item's icon and name.
class ItemPreviewPopupController : public PopupController {
public:
    /// Between `PrepareModal` and `OpenPreparedModal`.
    void Setup(const Sprite& icon, const std::string& name) { GetView<ItemPreviewPopupView>().Setup(icon, name); }
};

} // namespace Vostrelin
