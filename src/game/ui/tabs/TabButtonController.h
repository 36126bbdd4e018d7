#pragma once

#include "game/ui/tabs/TabButtonView.h"

namespace Vostrelin {

/// The button that jumps to the section with the same id.
class TabButtonController : public ElementController<TabButtonView> {
public:
    Event<> Clicked;

    const std::string& Id() const { return _id; }
    void SetActiveNoNotify(bool active) { View().SetActiveIndicator(active); }

    void Describe(Fields& f) override;

private:
    void OnCreate() override;
    void OnDestroy() override;

    std::string _id;
};

} // namespace Vostrelin
