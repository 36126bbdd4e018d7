/*
 * Runs in LateUpdate, searches from the back for the last active counter with a divider, and
 * switches a divider only when its state differs.
 */
#include "game/economy/display/CurrencyBarDividers.h"

namespace Vostrelin {

REGISTER_COMPONENT(CurrencyBarDividers);

void CurrencyBarDividers::LateUpdate() {
    const auto dividerOf = [](const Node& counter) -> Node* {
        if (!counter.IsActiveSelf()) return nullptr;
        for (const std::shared_ptr<Node>& child : counter.ChildList())
            if (child->Name() == DividerName) return child.get();
        return nullptr;
    };
    const std::vector<std::shared_ptr<Node>>& counters = GetNode().ChildList();
    const auto last = std::find_if(counters.rbegin(), counters.rend(), [&](const auto& c) { return dividerOf(*c); });
    for (const std::shared_ptr<Node>& counter : counters)
        if (Node* divider = dividerOf(*counter)) {
            // Reaching this line means that a divider exists, so the reverse search found one too
            // and `last` is not the end iterator.
            const bool shown = counter != *last;
            if (divider->IsActiveSelf() != shown) divider->SetActive(shown);
        }
}

} // namespace Vostrelin
