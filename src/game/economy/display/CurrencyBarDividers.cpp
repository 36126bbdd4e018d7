#include "game/common/Game.h"

namespace Vostrelin {

/// Shows separators between the visible counters of a bar, and none after the last.
class CurrencyBarDividers : public Component {
    static constexpr std::string_view DividerName = "Divider";

    void LateUpdate() override {
        bool counterFollows = false;
        for (int i = GetNode().ChildCount() - 1; i >= 0; --i) {
            const Ref<Node> counter = GetNode().Child(i);
            const Ref<Node> divider = counter->Find(DividerName);
            if (counter->IsActiveSelf() && divider) divider->SetActive(std::exchange(counterFollows, true));
        }
    }
};

REGISTER_COMPONENT(CurrencyBarDividers);

} // namespace Vostrelin
