#pragma once

#include "game/common/Game.h"

namespace Vostrelin {

/// Shows the separators between the visible counters of a bar, and none after the last: each counter that has a
/// child named "Divider" shows it while a later visible counter has one too.
class CurrencyBarDividers final : public Component {
public:
    static constexpr std::string_view DividerName = "Divider";

private:
    void LateUpdate() override;
};

} // namespace Vostrelin
