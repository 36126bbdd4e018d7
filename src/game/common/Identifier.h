#pragma once

#include "engine/core/Crypto.h"
#include "engine/json/Fields.h"

#include <algorithm>
#include <ranges>
#include <string>

namespace Vostrelin {

/// Names a configured thing by a stable id and a readable name. Only the id counts: a name may change without
/// breaking what refers to it.
class Identifier {
public:
    /// A new id.
    Identifier() : _id(Engine::Crypto::NewGuid()) {}
    explicit Identifier(std::string name) : _id(Engine::Crypto::NewGuid()), _name(std::move(name)) {}
    Identifier(std::string id, std::string name) : _id(std::move(id)), _name(std::move(name)) {}

    const std::string& Id() const { return _id; }
    const std::string& Name() const { return _name; }
    bool CompareId(std::string_view value) const { return _id == value; }
    std::string ToString() const { return "Identifier:" + _id; }

    /// True when one of them has this id.
    static bool HasAnyId(const std::ranges::range auto& identifiers, std::string_view id) {
        return std::ranges::any_of(identifiers,
                                   [id](const Identifier& identifier) { return identifier.CompareId(id); });
    }

    bool operator==(const Identifier& other) const { return _id == other._id; }

    void Describe(Engine::Fields& f) {
        f("_id", _id);
        f.Optional("_name", _name);
    }

private:
    std::string _id;
    std::string _name;
};

} // namespace Vostrelin

/// By the id alone, as equality.
template <>
struct std::hash<Vostrelin::Identifier> {
    size_t operator()(const Vostrelin::Identifier& identifier) const {
        return std::hash<std::string>{}(identifier.Id());
    }
};
