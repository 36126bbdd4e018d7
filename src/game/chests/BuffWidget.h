#pragma once

#include "engine/core/Color.h"
#include "engine/core/TimeSpan.h"
#include "game/chests/BuffConfig.h"

namespace Engine {
class Image;
class Text;
} // namespace Engine

namespace Vostrelin {

class BuffModel;

/// One booster's countdown, which changes colour near its end.
class BuffWidget final : public Component {
public:
    /// Follows the model's time from now on.
    void Bind(BuffModel& model);
    void SetIcon(const Sprite& icon);
    void SetTime(TimeSpan remaining);
    static std::string FormatTime(TimeSpan remaining);

    void Describe(Fields& f) override;

private:
    void OnEnable() override;

    Ref<Image> _icon;
    Ref<Text> _timeText;
    Color _defaultColor = Color::White;
    Color _endingColor = Color::White;
    float _punchScale = 0.4f;
    float _punchDuration = 0.4f;
};

} // namespace Vostrelin
