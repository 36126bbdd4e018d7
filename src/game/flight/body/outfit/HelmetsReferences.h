#pragma once

#include "game/flight/body/outfit/LevelVariants.h"

namespace Vostrelin {

/// The root of a helmet template.
class HelmetsReferences final : public Component {
public:
    /// Picks the skin's mount.
    const std::string& HelmetType() const { return _helmetType; }
    void SetVariant(int level) { _variants.Show(level, _leaveAll); }
    void Describe(Fields& f) override;

private:
    std::string _helmetType = "Default";
    bool _leaveAll = false;
    LevelVariants _variants;
};

} // namespace Vostrelin
