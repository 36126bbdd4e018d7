#include "game/common/Game.h"

namespace Vostrelin {

/// The settings of an effect that a runner's prop could spawn where it is struck. The runner's props play their own
/// effects, so neither enabling this nor `SpawnFX` spawns anything: it only keeps the settings that templates give it.
class FxSpawner final : public Component {
public:
    void SpawnFX() const {}
    void Describe(Fields& f) override {
        f.Optional("fxTemplate", fxTemplate);
        f("lifeTime", lifeTime);
        f("spawnAtPoint", spawnAtPoint);
    }

private:
    Template fxTemplate;
    float lifeTime = 5;
    bool spawnAtPoint = true;
};

REGISTER_COMPONENT(FxSpawner);

} // namespace Vostrelin
