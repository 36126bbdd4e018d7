/*
 * Parses the geometric words of a shape's line into a form and the transforms of its copies.
 * `ReadForm` describes the form around its own origin and reports separately where that origin
 * lies; `ReadCopies` takes the position and builds the transforms. Both take their words from the
 * same `RecipeLine`, and the position has to be read first, as it is the first group. Copies start
 * as a list of one, which each repeat option multiplies and each mirror axis doubles.
 */
#include "engine/render/model/ShapeSyntax.h"

#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>

namespace Engine::ShapeSyntax {
namespace {

// Limits the repeats. Mirroring comes later and can double the list three times, up to 16000.
constexpr size_t MaxCopies = 2000;

void Require(bool condition, const char* problem) {
    if (!condition) throw std::invalid_argument(problem);
}

Matrix4 Moved(Vector3 offset) {
    return Trs(offset, NoRotation, VectorOne);
}

Matrix4 Scaled(Vector3 factors) {
    return Trs(VectorZero, NoRotation, factors);
}

Vector3 ReadSize(RecipeLine& line) {
    const Vector3 size = ToVector(line.Group("the size"));
    Require(size.x > 0 && size.y > 0 && size.z > 0, "a size must be above 0");
    return size;
}

// Takes the groups that are left, so other groups of the line must be read before it.
std::vector<Vector3> ReadOutline(RecipeLine& line, size_t least) {
    std::vector<Vector3> points;
    while (line.GroupsLeft() > 0) {
        const auto pair = line.Group("a point");
        Require(pair.size() == 2, "an outline's points have two numbers");
        points.emplace_back(pair[0], pair[1], 0);
    }
    Require(points.size() >= least, "the outline has too few points");
    return points;
}

// An octagon around the point `radius` from the axis, with x as the distance from the axis. Radius
// 2 and thickness 0.5 give (2.5, 0), then (2, 0.5) a quarter turn on. The first point is repeated
// to close the outline.
std::vector<Vector3> RingProfile(float radius, float thickness) {
    constexpr int Corners = 8;
    std::vector<Vector3> profile;
    for (int i = 0; i < Corners; ++i) {
        const float angle = 2 * Pi * float(i) / Corners;
        profile.emplace_back(radius + thickness * std::cos(angle), thickness * std::sin(angle), 0);
    }
    profile.push_back(profile.front());
    return profile;
}

std::vector<Vector3> ReadProfile(std::string_view kind, RecipeLine& line) {
    if (kind == "lathe") return ReadOutline(line, 2);
    const auto radii = line.Group("the radius");
    if (kind == "ring") return RingProfile(radii[0], line.Number("the thickness"));
    // The first radius is at the base, y = 0, and the last at the top, so a single one makes a
    // straight cylinder. "1,.5" with height 2 gives (1, 0) and (0.5, 2).
    return {{radii[0], 0, 0}, {kind == "cone" ? 0 : radii.back(), line.Number("the height"), 0}};
}

int AxisIndex(char name) {
    Require(name >= 'x' && name <= 'z', "an axis is x, y or z");
    return name - 'x';
}

/// Reads "5:1,0,0".
std::pair<int, Vector3> CountAndVector(std::string_view text) {
    const auto pieces = SplitRecipe(text, ':');
    Require(pieces.size() == 2, "expected COUNT:X,Y,Z");
    // Clamped before the cast, since converting a float too large for an int is undefined. 2001
    // still exceeds the limit, so `Multiply` refuses it.
    const float count = Clamp(RecipeLine::ParseNumbers(pieces[0])[0], 0, MaxCopies + 1);
    return {int(count), ToVector(RecipeLine::ParseNumbers(pieces[1]))};
}

/// Replaces each copy by `count` of them, the i-th placed by `place(transform, i)`.
template <class Place>
void Multiply(std::vector<Copy>& copies, int count, Place place) {
    Require(count >= 1 && copies.size() * size_t(count) <= MaxCopies, "a shape has 1 to 2000 copies");
    std::vector<Copy> result;
    // Indices add up over nested repeats: copy i of one row and j of the next has index i + j, so
    // two alternating colours make a checkerboard.
    for (const Copy& copy : copies)
        for (int i = 0; i < count; ++i)
            result.push_back({place(copy.transform, i), copy.index + i});
    copies = std::move(result);
}

// Runs even without `around`: a count of 1 turns by 0 degrees, scales by 1 and changes nothing.
void RepeatAround(std::vector<Copy>& copies, RecipeLine& line, float growth) {
    const int count = int(Clamp(line.NumberOption("around", 1), 0, MaxCopies + 1));
    Vector3 axis(0);
    axis[AxisIndex(line.Option("axis").value_or("y")[0])] = 1;
    const Vector3 pivot = VectorOption(line, "pivot", VectorZero);
    const float arc = line.NumberOption("arc", 0);
    Multiply(copies, count, [&](const Matrix4& transform, int i) {
        // An arc includes both ends: 5 copies over 90 degrees are 22.5 apart. A full circle leaves
        // the end out, as it would fall on the first copy: 4 copies stand at 0, 90, 180 and 270.
        const float degrees = float(i) * (arc != 0 && count > 1 ? arc / float(count - 1) : 360.f / float(count));
        const Vector3 size(std::pow(growth, float(i)));
        // Growth scales about the pivot, so the distance from it grows along with the copy.
        return Trs(pivot, AngleAxis(degrees, axis), size) * Moved(-pivot) * transform;
    });
}

void Scatter(std::vector<Copy>& copies, int count, Vector3 reach, uint32_t seed) {
    Multiply(copies, count, [&](const Matrix4& transform, int) {
        const auto noise = [&] { return ShapeNoise(seed++, uint32_t(count)); };
        // Braces fix the order of the three calls, each of which advances the seed; as function
        // arguments their order would be left to the compiler.
        const Vector3 origin(transform[3]), offset{noise(), noise(), noise()};
        const Quaternion turn = Euler(0, 180 * noise(), 0);
        // Moving the origin to zero first makes the copy turn and grow in place.
        return Trs(origin + offset * reach, turn, Vector3(1 + 0.25f * noise())) * Moved(-origin) * transform;
    });
}

// Reflects across a plane through the model's origin, not the shape's. Just the x axis changes
// sides: "xz" turns one copy into four, two of them on the other side.
void Mirror(std::vector<Copy>& copies, int axis) {
    Vector3 flip(1);
    flip[axis] = -1;
    // `count` is fixed beforehand, because the loop appends to the list it reads.
    for (size_t i = 0, count = copies.size(); i < count; ++i)
        copies.push_back({Scaled(flip) * copies[i].transform, copies[i].index, copies[i].otherSide != (axis == 0)});
}

} // namespace

Vector3 ToVector(const RecipeLine::Numbers& numbers) {
    Require(numbers.size() == 1 || numbers.size() == 3, "expected X,Y,Z or one number");
    return numbers.size() == 1 ? Vector3(numbers[0]) : Vector3(numbers[0], numbers[1], numbers[2]);
}

Vector3 VectorOption(RecipeLine& line, std::string_view key, Vector3 fallback) {
    const auto numbers = line.NumbersOption(key);
    return numbers ? ToVector(*numbers) : fallback;
}

PlacedForm ReadForm(std::string_view kind, RecipeLine& line) {
    PlacedForm placed{.origin = ToVector(line.Group("the position"))};
    Form& form = placed.form;
    if (kind == "ball") {
        // Stored as read, while a box stores half its size: 2 gives extents of 2 here and 1 there.
        form.extents = ReadSize(line);
    } else if (kind == "box" || kind == "block" || kind == "roof") {
        form.kind = FormKind::Box;
        form.extents = ReadSize(line) / 2.f;
        form.rounding = line.NumberOption("round", 0);
        // Half the height, so the base rests on the origin: a block 3 high is lifted by 1.5.
        if (kind != "box") placed.lift.y = form.extents.y;
        if (kind == "roof") form.taper = {0, 1};
    } else if (kind == "cylinder" || kind == "cone" || kind == "ring" || kind == "lathe") {
        form.kind = FormKind::Lathe;
        form.points = ReadProfile(kind, line);
    } else if (kind == "tube" || kind == "capsule") {
        form.kind = FormKind::Tube;
        form.roundEnds = kind == "capsule";
        form.points.push_back(VectorZero);
        // Leaves the last group for the radius. Points are written in the model's space and stored
        // relative to the first, since the copy's transform adds the origin again.
        while (line.GroupsLeft() > 1)
            form.points.push_back(ToVector(line.Group("a point")) - placed.origin);
        Require(form.points.size() >= 2, "a tube needs two points and a radius");
        form.radii = line.Group("the radius");
    } else if (kind == "extrude") {
        form.kind = FormKind::Extrusion;
        form.extents.z = line.Number("the depth") / 2;
        form.points = ReadOutline(line, 3);
    } else {
        throw std::invalid_argument(fmt::format("there is no shape '{}'", kind));
    }
    form.curved = !form.points.empty() && line.Flag("curve");
    form.roughness = line.NumberOption("rough", 0);
    // Replaces a roof's own taper too. One number serves for both values.
    if (const auto taper = line.NumbersOption("taper")) form.taper = {taper->front(), taper->back()};
    return placed;
}

std::vector<Copy> ReadCopies(RecipeLine& line, Vector3 origin) {
    const Quaternion rotation = Euler(VectorOption(line, "rot", VectorZero));
    const Vector3 scale = VectorOption(line, "scale", VectorOne);
    // Negative factors pass; a 0 in one axis would flatten the shape.
    Require(scale.x * scale.y * scale.z != 0, "a scale must not be 0");
    std::vector<Copy> copies{{Trs(origin, rotation, scale)}};

    const float growth = line.NumberOption("grow", 1);
    Require(growth > 0, "grow must be above 0");
    RepeatAround(copies, line, growth);
    // Ends because `Option` takes a `row` out of the line. A second row repeats the first: 3 and 4
    // copies make a grid of 12.
    while (const auto row = line.Option("row")) {
        const auto [count, step] = CountAndVector(*row);
        Multiply(copies, count, [&](const Matrix4& transform, int i) {
            // The step is on the left, so the shape's rotation and scale don't affect it. Growth
            // is on the right and leaves the spacing alone: with step 2 and growth 0.5, the third
            // copy is 4 away at a quarter of the size.
            return Moved(step * float(i)) * transform * Scaled(Vector3(std::pow(growth, float(i))));
        });
    }
    if (const auto scatter = line.Option("scatter")) {
        const auto [count, reach] = CountAndVector(*scatter);
        // A copy draws five noise values, so seeds 1000 apart leave room for 200 copies before
        // they overlap.
        Scatter(copies, count, reach, 1000 * uint32_t(RoundToInt(line.NumberOption("seed", 0))));
    }
    const std::string axes = line.Flag("mirror") ? "x" : line.Option("mirror").value_or("");
    Require(axes.size() <= 3, "mirror takes up to three axes");
    // Comes last, so that the repeats are mirrored as well.
    for (const char axis : axes)
        Mirror(copies, AxisIndex(axis));
    return copies;
}

} // namespace Engine::ShapeSyntax
