#pragma once

#include "game/ui/animations/IAnimation.h"

#include <algorithm>

namespace Vostrelin {

/// A string literal as a template argument.
template <std::size_t Size>
struct FieldName {
    constexpr FieldName(const char (&name)[Size]) { std::copy_n(name, Size, text); }

    char text[Size];
};

enum class InitialValue { Skipped, Applied };

/// `Model`, animating what the template names in `Field` instead of the holder's own node.
template <class Model, FieldName Field, InitialValue Initial = InitialValue::Skipped>
class OtherTarget final : public Model {
public:
    void Initialize(Node&) override {
        if constexpr (Initial == InitialValue::Applied)
            if (this->_reference) this->ApplyInitialValue();
    }

    void Describe(Fields& f) override {
        Model::Describe(f);
        f.Optional(Field.text, this->_reference);
    }
};

} // namespace Vostrelin
