#pragma once

#include "engine/ui/Sprite.h"
#include "game/ui/locator/VisibilityHandler.h"

#include <variant>

namespace Vostrelin {
/// How a title is coloured.
struct TitleStyle {
    Color color;
    Color outlineColor;
};

/// What a widget is given to show. A widget hides for a kind that it does not take.
using WidgetModel =
    std::variant<std::monostate, Sprite, Color, std::string, std::vector<std::string>, bool, TitleStyle>;

/// A part of a template that a `WidgetLocator` fills by its class. The last show or hide asked for wins.
class Widget : public Component {
public:
    virtual void SetModel(const WidgetModel& model) = 0;

    Task<> ShowAsync(CancellationToken ct = {}) { return Change(true, ct); }
    Task<> HideAsync(CancellationToken ct = {}) { return Change(false, ct); }
    bool IgnoreLocator() const { return _ignoreLocator; }

    void Describe(Fields& f) override;

protected:
    void SetVisible(bool visible) { Change(visible, {}).Forget(); }

private:
    Task<> Change(bool visible, const CancellationToken& ct);

    bool _ignoreLocator = false;
    std::shared_ptr<VisibilityHandler> _visibilityHandler = std::make_shared<ActivationVisibilityHandler>();
    CancellationSource _change;
};

/// Takes a sprite or a colour for its node's image.
class ImageWidget : public Widget {
public:
    void SetModel(const WidgetModel& model) override;
};

/// Takes a text, several texts or a colour for its node's label.
class TextWidget : public Widget {
public:
    void SetModel(const WidgetModel& model) override;
    void Describe(Fields& f) override;

private:
    std::string Compose(const std::vector<std::string>& texts) const;

    /// Places the texts, as in "{0} of {1}". Without it they are joined by spaces.
    std::optional<std::string> _format;
};

/// Also takes a style, which leaves it shown or hidden as it was.
class TitleWidget : public TextWidget {
public:
    void SetModel(const WidgetModel& model) override;
};

/// Shows for true.
class ContainerWidget : public Widget {
public:
    void SetModel(const WidgetModel& model) override;
};

// These only give the locator a class to go by.
class AvatarWidget : public ImageWidget {};
class BackgroundWidget : public ImageWidget {};
class FrameWidget : public ImageWidget {};
class IconWidget : public ImageWidget {};
class LevelWidget : public TextWidget {};
class NicknameWidget : public TextWidget {};
class PlacementTextWidget : public TextWidget {};
class ReputationWidget : public TextWidget {};
class PlayerLabelWidget : public ContainerWidget {};

} // namespace Vostrelin
