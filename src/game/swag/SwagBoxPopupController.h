#pragma once

#include "game/swag/SwagBoxService.h"
#include "game/swag/popups/SwagLitPopupController.h"
#include "game/swag/popups/SwagRevealView.h"

namespace Vostrelin {

/// Opens a swag box. Its items are the player's before the first tap; only the rubies for duplicates wait for a claim.
class SwagBoxPopupController : public SwagLitPopupController {
public:
    /// The box is rolled when the popup shows.
    void Setup(SwagBoxType boxType, SwagBoxOrigin origin) { Setup({boxType, {}}, std::move(origin)); }
    void Setup(const SwagBoxRollResult& rolled, SwagBoxOrigin origin);

    /// One reward for a run of drops from one set: its rarest part, first among equals, stands for it.
    SwagReward SetReward(const SwagSetConfig& set, std::span<const SwagBoxDrop> parts) const;

private:
    Task<> OnShow(CancellationToken ct) override;

    SwagBoxRollResult _rolled;
    SwagBoxOrigin _origin;
};

} // namespace Vostrelin
