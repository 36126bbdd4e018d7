#pragma once

#include <compare>
#include <functional>
#include <string>
#include <string_view>
#include <typeinfo>

namespace Engine {

/// Names a C++ type at run time. Works for types that are only declared.
class Type {
public:
    template <class T>
    static constexpr Type Of() {
        return Type(Signature<std::remove_cv_t<T>>());
    }

    /// The class name without namespaces: "LobbyState".
    std::string Name() const;

    constexpr auto operator<=>(const Type&) const = default;
    size_t Hash() const { return std::hash<std::string_view>{}(_signature); }

private:
    constexpr explicit Type(std::string_view signature) : _signature(signature) {}

    template <class T>
    static constexpr std::string_view Signature() {
        return __PRETTY_FUNCTION__;
    }

    std::string_view _signature;
};

/// The class name, without namespaces, of a run-time type: `TypeName(typeid(*service))`.
std::string TypeName(const std::type_info& type);

template <class T>
std::string TypeName() {
    return Type::Of<T>().Name();
}

} // namespace Engine

template <>
struct std::hash<Engine::Type> {
    size_t operator()(const Engine::Type& type) const { return type.Hash(); }
};
