/*
 * Turns a model's JSON document into a `Model` of bones, shapes and blend shapes with their
 * colours settled. Gathering walks the chain of extended documents from the base up and stores
 * their lines unread, while settings of later documents override earlier ones. Interpreting then
 * parses the lines in the order bones, shapes, blend shapes, since the last two name bones. A
 * shape line may include another model, which a fresh reader, one level deeper, reads from the
 * same line. Sides are chosen at the end, when the shapes' sizes can be compared.
 */
#include "engine/render/model/ModelReader.h"

#include "engine/content/Content.h"
#include "engine/render/model/ShapeSyntax.h"

#include <fmt/format.h>

#include <algorithm>

namespace Engine {
namespace {

using namespace ShapeSyntax;

/// Deeper than this, a model must be extending or including itself.
constexpr int MaxDepth = 12;
// Counted after mirroring. A skinned model's renderer lists "." besides these, so its list stays
// within 256 entries.
constexpr int MaxBones = 255;

/// A line, with the document it came from.
struct Line {
    std::string text;
    // An error in an inherited line thus points at the document that wrote it, not at the one
    // extending it.
    std::string source;
};

/// A model's document as it is written.
struct Document {
    std::string extends;
    // Optional, so that a setting left out keeps the inherited value, while an explicit `false` or
    // 0 overrides it.
    std::optional<bool> smooth, skinned;
    std::optional<int> detail;
    std::optional<float> gloss, jitter;
    OrderedMap<std::string, Color> colors;
    OrderedMap<std::string, std::vector<std::string>> blendShapes;
    std::vector<std::string> without, bones, shapes;

    void Describe(Fields& f) {
        f("extends", extends);
        f("smooth", smooth);
        f("skinned", skinned);
        f("detail", detail);
        f("gloss", gloss);
        f("jitter", jitter);
        f("colors", colors);
        f("blendShapes", blendShapes);
        f("without", without);
        f("bones", bones);
        f("shapes", shapes);
    }
};

// Swaps the first side word it finds, anywhere in the name: "LegLeft" gives "LegRight". A name
// without one comes back unchanged, so a central bone is its own counterpart, and `ReadBone` can
// tell that it has nothing to mirror.
std::string OtherSide(const std::string& bone) {
    for (const auto& [from, to] : {std::pair<std::string, std::string>{"right", "left"},
                                   {"left", "right"},
                                   {"Right", "Left"},
                                   {"Left", "Right"}})
        if (const size_t at = bone.find(from); at != bone.npos) return std::string(bone).replace(at, from.size(), to);
    return bone;
}

/// How wide the form's round cross-section is, which decides how many sides it needs.
float Girth(const Shape& shape) {
    const Form& form = shape.form;
    float radius = std::max({form.extents.x, form.extents.y, form.extents.z});
    if (form.kind == FormKind::Tube) radius = std::ranges::max(form.radii);
    if (form.kind == FormKind::Lathe) radius = std::ranges::max(form.points, {}, [](Vector3 p) { return p.x; }).x;
    // The first column's length is the scale along x, which turning and mirroring leave alone. An
    // extrusion has no round section and counts as 0.
    return form.kind == FormKind::Extrusion ? 0 : radius * Length(Vector3(shape.transform[0]));
}

/// Gathers a document and those it extends, then turns their lines into a model.
class ModelReader {
public:
    explicit ModelReader(int depth) : _depth(depth) {}

    // Works once per reader, as it moves `_model` out at the end.
    Model Read(RecipeLine& reference, const Model::Palette& outerPalette) {
        Gather(ModelPath(reference.Word("the model")), _depth);
        // Comes after gathering, when the palette has the whole chain's names, and before shapes
        // look colours up. The new colour is looked up in the including model's palette, so
        // `leaf=moss` means the includer's "moss".
        for (auto& [name, color] : _palette)
            if (const auto replacement = reference.Option(name)) color = ReadColor(*replacement, outerPalette);
        for (const Line& line : _boneLines)
            Interpret(line, [&](RecipeLine& words) { ReadBone(words); });
        for (const ShapeLine& line : _shapeLines)
            Interpret(line, [&](RecipeLine& words) { ReadShapes(words, line.without); });
        for (const auto& [name, lines] : _blendLines) {
            // The next `emplace_back` may invalidate this reference, so it must not outlive one
            // pass of the loop.
            auto& deformations = _model.blendShapes.emplace_back(name, std::vector<Deformation>{}).second;
            for (const Line& line : lines)
                Interpret(line, [&](RecipeLine& words) { ReadDeformation(words, deformations); });
        }
        ChooseSides();
        return std::move(_model);
    }

private:
    struct ShapeLine : Line {
        /// The bones whose shapes an extending model has dropped.
        std::vector<std::string> without;
    };

    // The base is gathered before the document's own values are applied, so the nearest document
    // wins. `depth` starts at the reader's own, which makes extending and including share one
    // limit: a model that extends itself is loaded at depths 0 to 12 and refused at 13.
    void Gather(const std::string& path, int depth) {
        if (depth > MaxDepth) throw JsonError(fmt::format("{}: the model extends or includes itself", path));
        const auto document = Content::Load<Document>(path);
        if (!document->extends.empty()) Gather(ModelPath(document->extends), depth + 1);
        _smooth = document->smooth.value_or(_smooth);
        // Blend shapes make a document skinned even where it says `skinned: false`.
        _model.skinned = document->skinned.value_or(_model.skinned) || !document->blendShapes.empty();
        _jitter = document->jitter.value_or(_jitter);
        if (document->detail) _detail = document->detail;
        if (document->gloss) _gloss = document->gloss;
        for (const auto& [name, color] : document->colors)
            _palette[name] = color;
        // Here `_shapeLines` holds inherited lines alone, so a document can drop a bone's shapes
        // and still add its own for that bone below. Swapping the two loops would drop the new
        // ones too.
        for (ShapeLine& inherited : _shapeLines)
            inherited.without.insert(inherited.without.end(), document->without.begin(), document->without.end());
        for (const auto& text : document->bones)
            _boneLines.push_back({text, path});
        for (const auto& text : document->shapes)
            _shapeLines.push_back({{text, path}, {}});
        for (const auto& [name, texts] : document->blendShapes) {
            // A blend shape named again replaces the inherited lines instead of adding to them.
            _blendLines[name].clear();
            for (const auto& text : texts)
                _blendLines[name].push_back({text, path});
        }
    }

    template <class Action>
    static void Interpret(const Line& line, Action action) {
        // The parsers know neither document nor line, so their faults get both here.
        try {
            RecipeLine words(line.text);
            action(words);
            words.Finish();
        } catch (const std::invalid_argument& error) {
            throw JsonError(fmt::format("{}: {} in \"{}\"", line.source, error.what(), line.text));
        }
    }

    /// "#rrggbb" or a palette name, optionally shaded: "wood*.8".
    static Color ReadColor(std::string_view text, const Model::Palette& palette) {
        const size_t star = text.find('*');
        const std::string_view name = text.substr(0, star);
        const auto named = palette.find(name);
        const auto color = named != palette.end() ? named->second : Color::Parse(name);
        if (!color) throw std::invalid_argument(fmt::format("there is no colour '{}'", name));
        const float shade = star == text.npos ? 1 : RecipeLine::ParseNumbers(text.substr(star + 1))[0];
        // A shade above 1 brightens up to the limit: 0.8 * 1.5 = 1.2 becomes 1. Alpha is not
        // shaded.
        return {Clamp01(color->r * shade), Clamp01(color->g * shade), Clamp01(color->b * shade), color->a};
    }

    void RequireBone(const std::string& name) const {
        // An empty name means "no bone" and passes.
        if (!name.empty() && !_model.FindBone(name))
            throw std::invalid_argument(fmt::format("there is no bone '{}'", name));
    }

    /// A bone named a second time, as by an extending model, is moved.
    void AddBone(const Bone& bone) {
        // A parent must be known before its child, so parents come first in `_model.bones` and the
        // links form no loop, which the recursion in Models.cpp needs to end.
        RequireBone(bone.parent);
        // The bone keeps its first parent and its place in the list. Its children stay put,
        // because positions are relative to the model, not the parent.
        if (const auto known = std::ranges::find(_model.bones, bone.name, &Bone::name); known != _model.bones.end())
            known->position = bone.position;
        else
            _model.bones.push_back(bone);
        if (_model.bones.size() > MaxBones) throw std::invalid_argument("too many bones");
    }

    void ReadBone(RecipeLine& line) {
        // Taken first, so that `mirror` is not mistaken for the optional parent.
        const bool mirror = line.Flag("mirror");
        Bone bone{.name = line.Word("the bone's name"), .position = ToVector(line.Group("the position"))};
        bone.parent = line.OptionalWord().value_or("");
        AddBone(bone);
        if (!mirror) return;
        if (OtherSide(bone.name) == bone.name) throw std::invalid_argument("a mirrored bone is named left or right");
        // The parent changes sides too, and must exist there already: "HandLeft" at 0.6,1,0 under
        // "ArmLeft" gives "HandRight" at -0.6,1,0 under "ArmRight".
        AddBone({OtherSide(bone.name), OtherSide(bone.parent), bone.position * Vector3(-1, 1, 1)});
    }

    void ReadDeformation(RecipeLine& line, std::vector<Deformation>& deformations) const {
        const Vector3 scale = VectorOption(line, "scale", VectorOne), move = VectorOption(line, "move", VectorZero);
        const auto about = line.NumbersOption("about");
        while (const auto pattern = line.OptionalWord()) {
            const size_t before = deformations.size();
            for (const Bone& bone : _model.bones) {
                // "*Leg" takes the bones whose names end in "Leg"; "*" alone takes them all.
                if (pattern->starts_with('*') ? !bone.name.ends_with(pattern->substr(1)) : bone.name != *pattern)
                    continue;
                const Vector3 centre = about ? ToVector(*about) : bone.position;
                // Scales about `centre`, then moves. With centre 2 and scale 0.5 the offset is 2 -
                // 1 = 1, so a point at 2 stays and one at 3 goes to 2.5.
                deformations.push_back({bone.name, Trs(centre - centre * scale + move, NoRotation, scale)});
            }
            // A wildcard without a match fails here as well, since no bone bears its text, star
            // included.
            if (deformations.size() == before) RequireBone(*pattern);
        }
    }

    void ReadShapes(RecipeLine& line, const std::vector<std::string>& without) {
        const std::string kind = line.Word("the kind of shape");
        const std::string bone = line.Prefixed("@").value_or("");
        const bool nearOnly = line.Flag("near");
        std::vector<Shape> originals;
        std::vector<Copy> copies;
        std::vector<std::pair<Color, Color>> paints;
        if (kind == "model") {
            copies = ReadCopies(line, ToVector(line.Group("the position")));
            // Just the shapes are kept. The included model's bones are dropped, and its shapes
            // join this line's bone below.
            originals = ModelReader(_depth + 1).Read(line, _palette).shapes;
        } else {
            const PlacedForm placed = ReadForm(kind, line);
            // Copies turn and scale about the origin. The lift goes into the shape's own
            // transform, inside the copy's, so a block scaled by 2 still stands on its base.
            copies = ReadCopies(line, placed.origin);
            originals = {ReadStyle(line, placed)};
            paints = ReadPaints(line.Word("the colour"));
        }
        for (const Copy& copy : copies)
            for (Shape shape : originals) {
                shape.transform = copy.transform * shape.transform;
                shape.bone = copy.otherSide ? OtherSide(bone) : bone;
                shape.nearOnly |= nearOnly;
                // Empty for an included model, whose shapes keep their colours. With "a|b|c",
                // copies 0 to 3 get a, b, c, a.
                if (!paints.empty()) std::tie(shape.bottom, shape.top) = paints[size_t(copy.index) % paints.size()];
                RequireBone(shape.bone);
                // Testing the final bone lets `without` drop one side of a mirrored pair.
                if (std::ranges::count(without, shape.bone) == 0) _model.shapes.push_back(std::move(shape));
            }
    }

    /// Copies take turns through "a|b"; "low>high" is a gradient.
    std::vector<std::pair<Color, Color>> ReadPaints(std::string_view text) const {
        std::vector<std::pair<Color, Color>> paints;
        for (const std::string_view paint : SplitRecipe(text, '|')) {
            const size_t arrow = paint.find('>');
            const Color bottom = ReadColor(paint.substr(0, arrow), _palette);
            paints.emplace_back(bottom, arrow == paint.npos ? bottom : ReadColor(paint.substr(arrow + 1), _palette));
        }
        return paints;
    }

    Shape ReadStyle(RecipeLine& line, const PlacedForm& placed) const {
        Shape shape{.form = placed.form, .transform = Trs(placed.lift, NoRotation, VectorOne)};
        shape.smooth = line.Flag("smooth") || (!line.Flag("flat") && _smooth);
        // 0 leaves the choice to `ChooseSides`.
        shape.sides = RoundToInt(line.NumberOption("sides", 0));
        shape.finish.gloss = line.NumberOption("gloss", _gloss.value_or(shape.smooth ? 0.35f : 0));
        shape.finish.glow = line.Flag("glow") ? 1 : line.NumberOption("glow", 0);
        // The model's jitter reaches flat shapes alone; a smooth one must ask for its own.
        shape.jitter = line.NumberOption("jitter", shape.smooth ? 0 : _jitter);
        return shape;
    }

    /// The widest smooth shape gets the model's full detail, and narrower ones less.
    void ChooseSides() {
        // Above 0, so that the division below holds for a model made of extrusions alone.
        float widest = 1e-6f;
        for (const Shape& shape : _model.shapes)
            widest = std::max(widest, Girth(shape));
        for (Shape& shape : _model.shapes) {
            // Shapes of an included model come with sides chosen by their own reader and keep
            // them, though they count towards `widest`.
            if (shape.sides == 0) {
                const int detail = _detail.value_or(shape.smooth ? 14 : 6);
                // With detail 14 and a widest girth of 1, a smooth girth of 0.5 gives 14 * 0.71,
                // so 10 sides; 0.1 gives 4, which is raised to 8. Flat shapes take the detail as
                // it is.
                const int share = RoundToInt(float(detail) * std::sqrt(std::max(0.f, Girth(shape)) / widest));
                shape.sides = shape.smooth ? std::max(share, std::min(detail, 8)) : detail;
            }
            shape.sides = Clamp(shape.sides, 3, 64);
        }
    }

    int _depth;
    Model _model;
    Model::Palette _palette;
    std::vector<Line> _boneLines;
    std::vector<ShapeLine> _shapeLines;
    OrderedMap<std::string, std::vector<Line>> _blendLines;
    bool _smooth = false;
    float _jitter = 0.05f;
    std::optional<int> _detail;
    std::optional<float> _gloss;
};

} // namespace

Model ReadModel(RecipeLine& line) {
    // The outermost palette is empty, so colours replaced here must be literal ones.
    return ModelReader(0).Read(line, {});
}

std::string ModelPath(std::string_view name) {
    return name.starts_with("models/") ? std::string(name) : fmt::format("models/{}", name);
}

} // namespace Engine
