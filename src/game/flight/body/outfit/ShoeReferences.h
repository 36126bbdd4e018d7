#pragma once

#include "game/flight/body/outfit/LevelVariants.h"

namespace Vostrelin {

/// The root of the template of one shoe, which goes on every foot.
class ShoeReferences final : public Component {
public:
    /// Picks the skin's mounts.
    const std::string& ShoeType() const { return _shoeType; }
    void SetVariant(int level) { _variants.Show(level); }
    void Describe(Fields& f) override;

private:
    std::string _shoeType = "Default";
    LevelVariants _variants;
};

} // namespace Vostrelin
