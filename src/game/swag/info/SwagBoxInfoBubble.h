#pragma once

#include "engine/ui/UiRect.h"
#include "engine/ui/controls/Button.h"
#include "game/swag/info/SwagBoxInfoRow.h"

namespace Vostrelin {

/// The tooltip that lists a box's chances. Its node covers the area that the bubble may use.
class SwagBoxInfoBubble : public Component {
public:
    using Rows = std::vector<std::vector<SwagBoxChance>>;

    void Open(Vector3 position, const Rows& rows, const SwagBoxesConfig& config);
    void Close();
    /// Closes the bubble as a tap beside it does; false when it was not open.
    bool CloseIfOpen();
    void Hide();

    void Describe(Fields& f) override;

private:
    void OnCreate() override;
    void OnDisable() override { Hide(); }
    void Place(Vector3 position);

    Ref<UiRect> _bubble;
    Ref<CanvasGroup> _bubbleGroup;
    /// Mirrored when the bubble opens to the other side.
    Ref<UiRect> _background;
    Ref<Button> _dismiss;
    Ref<Text> _title;
    Template _rowTemplate;

    std::vector<Ref<SwagBoxInfoRow>> _rows;
    TweenSequence _sequence;
    float _pivotX = 0;
    bool _open = false;
};

} // namespace Vostrelin
