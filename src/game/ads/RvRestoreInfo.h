#pragma once

#include "game/common/Game.h"

namespace Vostrelin {

/// What a rewarded video grants, kept so that it can be granted after a crash.
// TODO(ads): the other kinds, and the restoring.
struct RvRestoreInfo {
    std::string Kind;
    std::string Key;
    double Amount = 0;

    static RvRestoreInfo UpgradeRv(std::string category) { return {"upgrade_rv", std::move(category)}; }
};

} // namespace Vostrelin
