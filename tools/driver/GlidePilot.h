#pragma once

#include "engine/core/Curve.h"
#include "game/flight/model/FlightModel.h"

namespace Tools {

/// Steers a two-winged pig as a practised player would: at its best glide along the course, and round or over
/// whatever it sees coming. It only looks at the scene; its answer is a deflection of the stick.
class GlidePilot {
public:
    /// `centreLine` is the course's x over z. The config must outlive the pilot.
    GlidePilot(const Vostrelin::PigFlightRuntimeConfig& config, Engine::Curve centreLine);

    Engine::Vector2 Steer(const Vostrelin::FlightState& state) const;

private:
    /// A departure from the plain glide.
    struct Swerve {
        float aside = 0; ///< from the centre line
        float climbDeg = 0;
    };

    Engine::Vector2 StickFor(const Vostrelin::FlightState& state, Swerve swerve) const;
    /// The z at which that way of flying hits something; nothing while the way is clear.
    std::optional<float> Foresee(Vostrelin::FlightState state, Swerve swerve) const;

    Vostrelin::FlightModel _model;
    Engine::Curve _centreLine;
    float _safeAoaDeg;
    float _glideElevationDeg;
};

} // namespace Tools
