/*
 * Derives short class names from the compiler's own spelling of a type, taken either from a Type's
 * signature or from demangled run-time type information. Both routes end in WithoutNamespaces.
 */
#include "engine/core/Type.h"

#include "engine/core/Object.h"

#include <cxxabi.h>

#include <cctype>
#include <cstdlib>
#include <memory>

namespace Engine {
namespace {

std::string WithoutNamespaces(std::string_view name) {
    constexpr std::string_view Anonymous = "(anonymous namespace)::";
    std::string plain;
    while (!name.empty()) {
        if (name.starts_with(Anonymous)) {
            name.remove_prefix(Anonymous.size());
        } else if (name.starts_with("::")) {
            // What was gathered just before "::" was a qualifier, so it is taken back up to the
            // first other character: "std::vector<Engine::Type>" gives "vector<Type>".
            while (!plain.empty() && (std::isalnum(plain.back()) || plain.back() == '_'))
                plain.pop_back();
            name.remove_prefix(2);
        } else {
            plain += name.front();
            name.remove_prefix(1);
        }
    }
    return plain;
}

} // namespace

std::string Type::Name() const {
    // The signature ends in "[T = Vostrelin::LobbyState]".
    const size_t start = _signature.find("T = ") + 4;
    return WithoutNamespaces(_signature.substr(start, _signature.size() - start - 1));
}

std::string TypeName(const std::type_info& type) {
    // The demangler allocates its result with malloc, hence free as the deleter. It returns null
    // on failure, and the raw name then serves.
    const std::unique_ptr<char, decltype(&std::free)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, nullptr),
                                                           &std::free);
    return WithoutNamespaces(name ? name.get() : type.name());
}

void ThrowMissingReference(Type type, bool wasSet) {
    throw MissingReference("The " + type.Name() + (wasSet ? " has been destroyed." : " is not set."));
}

} // namespace Engine
