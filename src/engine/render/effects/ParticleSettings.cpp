/*
 * Reads and writes particle settings, with a short form for ranges and bursts: a lone number is
 * accepted on reading, but a pair is what gets written.
 */
#include "engine/render/effects/ParticleSettings.h"

#include "engine/json/Fields.h"

namespace Engine {

void ParticleRange::Read(const Reader& reader) {
    // A lone 3 becomes the range 3 to 3, and is written back as the pair 3, 3.
    const Vector2 ends = reader.IsNumber() ? Vector2(reader.AsFloat()) : reader.As<Vector2>();
    *this = {ends.x, ends.y};
}

void ParticleRange::Write(Writer& writer) const {
    writer.Write(Vector2(min, max));
}

void ParticleBurst::Read(const Reader& reader) {
    // A lone number is the count, at time 0, whereas in a pair the time comes first: 20 gives 20
    // particles at once.
    const Vector2 pair = reader.IsNumber() ? Vector2(0, reader.AsFloat()) : reader.As<Vector2>();
    *this = {pair.x, RoundToInt(pair.y)};
}

void ParticleBurst::Write(Writer& writer) const {
    writer.Write(Vector2(time, count));
}

// ParticleSystem::Describe passes the same `f` that its Renderer base has used, so new names here
// must not clash with the renderer's.
void ParticleSettings::Describe(Fields& f) {
    f("playOnEnable", playOnEnable);
    f("looping", looping);
    f("duration", duration);
    f("simulationSpeed", simulationSpeed);
    f("unscaledTime", unscaledTime);
    f("localSpace", localSpace);
    f("destroyWhenDone", destroyWhenDone);
    f("maxParticles", maxParticles);
    f("rate", rate);
    f("rateOverDistance", rateOverDistance);
    f("bursts", bursts);
    f("shape", shape);
    f("direction", direction);
    f("radius", radius);
    f("angle", angle);
    f("box", box);
    f("fromSurface", fromSurface);
    f("planar", planar);
    f("lifetime", lifetime);
    f("speed", speed);
    f("size", size);
    f("rotation", rotation);
    f("spin", spin);
    f("tumble", tumble);
    f("color", color);
    f("palette", palette);
    f("gravity", gravity);
    f("force", force);
    f("drag", drag);
    f("flutter", flutter);
    f("sizeOverLife", sizeOverLife);
    f("colorOverLife", colorOverLife);
    f("attraction", attraction);
    f("look", look);
    f("sprite", sprite);
    f("mesh", mesh);
    f("aspect", aspect);
    f("stretch", stretch);
    f("lieFlat", lieFlat);
}

} // namespace Engine
