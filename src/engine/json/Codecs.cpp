/*
 * Defines the JSON forms of basic values and keeps the registry of classes that may stand in
 * polymorphic fields. Registration fills the registry during static initialization; the pointer
 * codec then asks it for a class when reading and for a name when writing. Quaternions and colours
 * are built on the vector forms.
 */
#include "engine/json/Fields.h"

#include <fmt/format.h>

#include <map>

namespace Engine {
namespace {

/// Filled before `main` starts and only read afterwards.
std::map<Type, std::vector<Detail::Subclass>>& Subclasses() {
    // Built on first use, so registrations in other source files can run in any order before
    // `main`.
    static std::map<Type, std::vector<Detail::Subclass>> byBase;
    return byBase;
}

template <class Vector>
void ReadVector(const Reader& reader, Vector& vector) {
    constexpr size_t Size = Vector::length();
    constexpr std::string_view Names = "xyzw";
    if (reader.IsNumber()) {
        vector = Vector(reader.AsFloat());
    } else if (reader.IsObject()) {
        // An absent or null component keeps its value: {"y": 5} changes y alone.
        for (size_t i = 0; i < Size; ++i)
            if (const auto member = reader.Member(Names.substr(i, 1))) vector[i] = member->AsFloat();
    } else {
        if (reader.Size() != Size) reader.Fail(fmt::format("expected {} numbers", Size));
        for (size_t i = 0; i < Size; ++i)
            vector[i] = reader.Element(i).AsFloat();
    }
}

template <class Vector>
void WriteVector(Writer& writer, const Vector& vector) {
    writer.BeginArray();
    for (int i = 0; i < Vector::length(); ++i)
        writer.AddElement().SetFloat(vector[i]);
}

} // namespace

std::string Detail::KeyText(const Json& key) {
    // Text is used bare, without the quotes that dumping would add; a number such as 3 becomes
    // "3".
    return key.is_string() ? key.get<std::string>() : DumpJson(key);
}

bool Detail::RegisterSubclass(Type base, Subclass subclass) {
    Subclasses()[base].push_back(std::move(subclass));
    // The result only gives REGISTER_TYPE a variable to initialize, which is what makes the call
    // run.
    return true;
}

const Detail::Subclass* Detail::FindSubclass(Type base, const Reader& reader) {
    const auto found = Subclasses().find(base);
    // Null lets the pointer codec read a plain record. Once a base has registered classes, "type"
    // is required.
    if (found == Subclasses().end()) return nullptr;
    const auto type = reader.Member("type");
    if (!type) reader.Fail(fmt::format("\"type\" must name a kind of {}", base.Name()));
    const auto subclass = std::ranges::find(found->second, type->AsString(), &Subclass::name);
    if (subclass == found->second.end())
        type->Fail(fmt::format("\"{}\" is no kind of {}", type->AsString(), base.Name()));
    // Points into the registry's vector, so it holds only while no further class is registered for
    // this base.
    return &*subclass;
}

void Detail::WriteSubclassName(Type base, const std::type_info& type, Writer& writer) {
    const auto found = Subclasses().find(base);
    if (found == Subclasses().end()) return;
    // Compares the type_info objects themselves, not their addresses, and matches the exact class
    // rather than a parent.
    for (const Subclass& subclass : found->second)
        if (*subclass.type == type) return writer.AddMember("type").SetString(subclass.name);
}

void Codec<bool>::Read(const Reader& reader, bool& value) {
    value = reader.AsBool();
}
void Codec<bool>::Write(Writer& writer, const bool& value) {
    writer.SetBool(value);
}

void Codec<std::string>::Read(const Reader& reader, std::string& value) {
    value = reader.AsString();
}
void Codec<std::string>::Write(Writer& writer, const std::string& value) {
    writer.SetString(value);
}

void Codec<Json>::Read(const Reader& reader, Json& value) {
    value = reader.Value();
}
void Codec<Json>::Write(Writer& writer, const Json& value) {
    writer.Value() = value;
}

void Codec<Vector2>::Read(const Reader& reader, Vector2& value) {
    ReadVector(reader, value);
}
void Codec<Vector2>::Write(Writer& writer, const Vector2& value) {
    WriteVector(writer, value);
}

void Codec<Vector3>::Read(const Reader& reader, Vector3& value) {
    ReadVector(reader, value);
}
void Codec<Vector3>::Write(Writer& writer, const Vector3& value) {
    WriteVector(writer, value);
}

void Codec<Vector4>::Read(const Reader& reader, Vector4& value) {
    ReadVector(reader, value);
}
void Codec<Vector4>::Write(Writer& writer, const Vector4& value) {
    WriteVector(writer, value);
}

void Codec<Quaternion>::Read(const Reader& reader, Quaternion& value) {
    if (reader.IsArray() && reader.Size() == 4) {
        const auto parts = reader.As<Vector4>();
        // JSON keeps w last, while this constructor takes it first.
        value = Quaternion(parts.w, parts.x, parts.y, parts.z);
    } else {
        // Any other shape is read as a Vector3 of angles, so an object or a single number works
        // too.
        value = Euler(reader.As<Vector3>());
    }
}

void Codec<Quaternion>::Write(Writer& writer, const Quaternion& value) {
    // Writes four numbers, which Read takes back directly without a detour through angles.
    WriteVector(writer, Vector4(value.x, value.y, value.z, value.w));
}

void Codec<Color>::Read(const Reader& reader, Color& value) {
    if (reader.IsString()) {
        const auto color = Color::Parse(reader.AsString());
        if (!color) reader.Fail("expected a colour such as \"#ffa9b8\"");
        value = *color;
    } else {
        // Three numbers leave the alpha at 1, fully opaque.
        const Vector4 parts = reader.Size() == 3 ? Vector4(reader.As<Vector3>(), 1) : reader.As<Vector4>();
        value = {parts.x, parts.y, parts.z, parts.w};
    }
}

void Codec<Color>::Write(Writer& writer, const Color& value) {
    // Colours are written as numbers even if they were read from text.
    WriteVector(writer, value.ToVector());
}

} // namespace Engine
