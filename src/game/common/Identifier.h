#pragma once

#include "engine/core/Crypto.h"
#include "engine/json/Fields.h"

namespace Vostrelin {

/// Names a configured entity. Only the id counts in comparisons, so the name can change without breaking references.
class Identifier {
public:
    Identifier() : Identifier(std::string()) {}
    /// With a new id.
    explicit Identifier(std::string name) : Identifier(Engine::Crypto::NewGuid(), std::move(name)) {}
    Identifier(std::string id, std::string name) : _id(std::move(id)), _name(std::move(name)) {}

    const std::string& Id() const { return _id; }
    const std::string& Name() const { return _name; }
    std::string ToString() const { return "Identifier:" + _id; }

    bool operator==(const Identifier& other) const { return _id == other._id; }

    void Describe(Engine::Fields& f) {
        f("_id", _id);
        f("_name", _name);
    }

private:
    std::string _id;
    std::string _name;
};

} // namespace Vostrelin
