#pragma once

#include "game/flight/PigController.h"
#include "game/flight/SlingshotController.h"
#include "tests/support/GameTest.h"

namespace Engine {
class Terrain;
}

namespace Vostrelin {

/// A pig and a slingshot at the top of a bare slope with the first city's length and fall. It stands well aside of
/// the game's own scene, and shares only the upgrades with it.
class FlightRig : public GameTest {
protected:
    static constexpr Vector3 Origin{3000, 0, 0};
    static constexpr float CourseLength = 1933;
    static constexpr float CourseFall = 225;

    void SetUp() override;
    /// What the pig is made from.
    virtual Template PigTemplate() const { return Template("actors/pig"); }

    /// Resets the pig, and seats it with those card levels.
    void Seat(int pigLevel, int slingshotLevel = 0);
    /// Drags by that share of a full pull and of a full aim, and lets go.
    void Pull(float pull = 1, float aim = 0);
    /// In metres.
    float FlyToTheEnd();
    /// A tagged box in the rig's space.
    Ref<Node> AddBox(std::string tag, Vector3 center, Vector3 size, bool trigger = false);
    Vector3 PigPosition() const { return pig->GetNode().Position() - Origin; }
    float HeightOverGround() const;

    Ref<PigController> pig;
    Ref<SlingshotController> slingshot;
    Ref<Terrain> terrain;
    /// "launch", "hit", "ground" and "finish", since the pig was last seated.
    std::vector<std::string> events;

private:
    void BuildSlope();
};

} // namespace Vostrelin
