#pragma once

#include "engine/content/RecipeLine.h"
#include "engine/render/model/Surface.h"

/// The geometric words of a shape's line. Mistakes throw `std::invalid_argument`.
namespace Engine::ShapeSyntax {

struct PlacedForm {
    Form form;
    /// Where the form's origin lies in the model.
    Vector3 origin{0};
    /// From the origin to the form's own centre, for boxes that stand on their base.
    Vector3 lift{0};
};

struct Copy {
    Matrix4 transform{1};
    /// Counts the repeats; mirror images share their original's.
    int index = 0;
    /// Mirrored in x, so that it belongs to the bone of the other side.
    bool otherSide = false;
};

/// Three numbers, or one for all three.
Vector3 ToVector(const RecipeLine::Numbers& numbers);
Vector3 VectorOption(RecipeLine& line, std::string_view key, Vector3 fallback);

PlacedForm ReadForm(std::string_view kind, RecipeLine& line);
/// Applies `scale` and `rot` at `origin`, then `around`, `row`, `scatter` and `mirror`.
std::vector<Copy> ReadCopies(RecipeLine& line, Vector3 origin);

} // namespace Engine::ShapeSyntax
