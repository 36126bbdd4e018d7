#pragma once

#include "engine/core/Color.h"
#include "engine/core/Enum.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/OrderedMap.h"
#include "engine/json/Json.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class Fields;

enum class JsonForm {
    /// Service records, remote documents, wire formats: enums by name, null members left out. Reading ignores
    /// unknown members and the case of names, and takes numbers and booleans written as text.
    General,
    /// The main progress record: like `General`, but enums are written as numbers.
    FieldBased,
    /// Templates and assets: an unknown member or an unbound required reference is an error.
    Content,
};

/// Turns references between scene objects into JSON and back. Template loading and cloning each have one.
class ObjectLinks {
public:
    using Accepts = bool (*)(const Object&);
    virtual ~ObjectLinks() = default;

    /// The object that `link` names and `accepts` takes, or null.
    virtual Object* Resolve(const Json& link, Accepts accepts) = 0;
    /// Cloning only: stands in for an object.
    virtual Json Link(Object&) { return nullptr; }
    /// Cloning only: passes a shared asset along without writing it out.
    virtual Json Share(std::shared_ptr<void>) { return nullptr; }
    virtual std::shared_ptr<void> Shared(const Json&) { return nullptr; }
};

/// A place in a JSON document that is being read. Every accessor throws a `JsonError` that names that place.
class Reader {
public:
    /// `source` names the document in errors and must outlive the reader.
    Reader(const Json& value, JsonForm form, std::string_view source, ObjectLinks* links = nullptr);

    const Json& Value() const { return *_value; }
    JsonForm Form() const { return _form; }
    ObjectLinks* Links() const { return _links; }
    /// The name of the document.
    std::string_view Source() const { return _parent ? _parent->Source() : _name; }

    bool IsNull() const;
    bool IsString() const;
    bool IsNumber() const;
    bool IsArray() const;
    bool IsObject() const;

    bool AsBool() const;
    int64_t AsInteger(int64_t min = INT64_MIN, int64_t max = INT64_MAX) const;
    uint64_t AsUnsigned() const;
    double AsDouble() const;
    float AsFloat() const { return static_cast<float>(AsDouble()); }
    std::string AsString() const;
    int AsEnum(const EnumTable& table) const;

    /// The length of an array.
    size_t Size() const;
    /// The readers below point into this one and must not outlive it.
    Reader Element(size_t index) const;
    /// Empty when the member is absent or null.
    std::optional<Reader> Member(std::string_view name) const;
    void ForEachMember(const std::function<void(const std::string& name, const Reader& value)>& visit) const;
    /// Reads `value` as if it stood here.
    Reader With(const Json& value) const;

    template <class T>
    void Read(T& value) const;

    template <class T>
    T As() const {
        T value{};
        Read(value);
        return value;
    }

    /// Reads an object through a field list. `ignored` is a member that the caller has dealt with.
    void ReadRecord(void* record, void (*describe)(void*, Fields&), std::string_view ignored = {}) const;

    /// For saved records, which a damaged disk or an old version may have left partly wrong: from here down, a field
    /// that cannot be read keeps the value it had, an entry of a list, set or map that cannot be read is dropped, and
    /// each such problem is added to `repairs` rather than failing the whole record.
    Reader& Salvaging(std::vector<std::string>& repairs) {
        _repairs = &repairs;
        return *this;
    }
    bool IsSalvaging() const { return _repairs != nullptr; }
    /// Runs `read`; while salvaging, a `JsonError` it throws is noted as a repair and gives false.
    template <class Read>
    bool Salvage(Read&& read) const {
        if (!_repairs) return read(), true;
        try {
            read();
            return true;
        } catch (const JsonError& error) {
            _repairs->emplace_back(error.what());
            return false;
        }
    }

    [[noreturn]] void Fail(std::string_view problem) const;

private:
    Reader Child(const Json& value, std::string_view name, size_t index) const;
    std::string Path() const;

    const Json* _value;
    JsonForm _form;
    ObjectLinks* _links;
    const Reader* _parent = nullptr;
    std::string_view _name;
    size_t _index = 0;
    std::vector<std::string>* _repairs = nullptr;
};

/// A place in a JSON document that is being written. It is null until something is.
class Writer {
public:
    Writer(Json& value, JsonForm form, ObjectLinks* links = nullptr) : _value(&value), _form(form), _links(links) {}

    Json& Value() const { return *_value; }
    JsonForm Form() const { return _form; }
    ObjectLinks* Links() const { return _links; }

    void SetBool(bool value);
    void SetInteger(int64_t value);
    void SetUnsigned(uint64_t value);
    void SetFloat(float value);
    void SetDouble(double value);
    void SetString(std::string_view value);
    void SetEnum(int value, const EnumTable& table);
    void BeginArray();
    void BeginObject();
    /// The returned writer is valid until the next element or member is added.
    Writer AddElement();
    Writer AddMember(std::string_view name);

    template <class T>
    void Write(const T& value);

    /// Adds the members of a field list to the object here.
    void WriteRecord(void* record, void (*describe)(void*, Fields&));

private:
    Json* _value;
    JsonForm _form;
    ObjectLinks* _links;
};

/// How a type is read and written. Most types need no entry of their own: a record gives `Describe(Fields&)`, and a
/// value with a JSON shape of its own gives `Read(const Reader&)` and `Write(Writer&) const`.
template <class T>
struct Codec;

/// The visitor of a record's or component's one list of fields:
///
///     void Emitter::Describe(Fields& f) {
///         f("_interval", _interval);                  // absent: keeps its default
///         f("_particles", _particles);                // a Ref, Template or Asset: unbound is a content error
///         f.Optional("_warningSound", _warningSound); // may stay unbound
///     }
class Fields {
public:
    struct Access {
        void (*read)(const Reader&, void*);
        void (*write)(Writer&, const void*);
    };

    template <class T>
    void operator()(std::string_view name, T& value) {
        Visit(name, &value, AccessTo<T>, requires { Codec<T>::MustBeBound; });
    }

    template <class T>
    void Optional(std::string_view name, T& value) {
        Visit(name, &value, AccessTo<T>, false);
    }

    /// True while values are being read, so that a list can end by checking them or deriving others.
    virtual bool IsReading() const = 0;
    /// Rejects the record being read, naming its place. Does nothing while writing.
    virtual void Require(bool condition, std::string_view problem) = 0;

protected:
    ~Fields() = default;
    virtual void Visit(std::string_view name, void* value, const Access& access, bool required) = 0;

private:
    template <class T>
    static constexpr Access AccessTo = {
        [](const Reader& reader, void* value) { Codec<T>::Read(reader, *static_cast<T*>(value)); },
        [](Writer& writer, const void* value) { Codec<T>::Write(writer, *static_cast<const T*>(value)); }};
};

template <class T>
void Reader::Read(T& value) const {
    Codec<T>::Read(*this, value);
}

template <class T>
void Writer::Write(const T& value) {
    Codec<T>::Write(*this, value);
}

namespace Detail {

template <class T>
void DescribeRecord(void* record, Fields& fields) {
    static_cast<T*>(record)->Describe(fields);
}

template <class T>
concept MapLike = requires { typename T::mapped_type; };

template <class T>
concept ListLike = requires(T list) { list.emplace_back(); };

template <class T>
concept SetLike = requires { typename T::key_type; } && !MapLike<T>;

/// Map keys are JSON strings, whatever they stand for.
std::string KeyText(const Json& key);

/// The classes that may stand in a polymorphic field, by base class and name.
struct Subclass {
    std::string name;
    const std::type_info* type;
    void* (*make)();
};
bool RegisterSubclass(Type base, Subclass subclass);
/// The class that `reader` names in its "type" member, or null when `base` has no registered classes.
const Subclass* FindSubclass(Type base, const Reader& reader);
void WriteSubclassName(Type base, const std::type_info& type, Writer& writer);

/// Owning pointers: null, a plain record, or `{"type": "Name", ...}` when classes are registered for `T`.
template <class Pointer, class T = typename Pointer::element_type>
struct PointerCodec {
    static void Read(const Reader& reader, Pointer& pointer) {
        if (reader.IsNull()) return pointer.reset();
        if constexpr (std::is_polymorphic_v<T>) {
            if (const Subclass* subclass = FindSubclass(Type::Of<T>(), reader)) {
                pointer.reset(static_cast<T*>(subclass->make()));
                return reader.ReadRecord(pointer.get(), DescribeRecord<T>, "type");
            }
        }
        if constexpr (std::is_abstract_v<T>) {
            reader.Fail("no class is registered for this field");
        } else {
            pointer.reset(new T());
            reader.Read(*pointer);
        }
    }

    static void Write(Writer& writer, const Pointer& pointer) {
        if (!pointer) return;
        const T& value = *pointer;
        if constexpr (std::is_polymorphic_v<T>) WriteSubclassName(Type::Of<T>(), typeid(value), writer);
        writer.Write(value);
    }
};

} // namespace Detail

template <class T>
struct Codec {
    static void Read(const Reader& reader, T& value) {
        if constexpr (requires { value.Read(reader); }) {
            value.Read(reader);
        } else if constexpr (requires(Fields& fields) { value.Describe(fields); }) {
            reader.ReadRecord(&value, Detail::DescribeRecord<T>);
        } else if constexpr (std::is_enum_v<T>) {
            value = static_cast<T>(reader.AsEnum(EnumTableOf<T>()));
        } else if constexpr (std::is_floating_point_v<T>) {
            value = static_cast<T>(reader.AsDouble());
        } else if constexpr (std::is_unsigned_v<T> && sizeof(T) == 8) {
            value = reader.AsUnsigned();
        } else if constexpr (std::is_integral_v<T>) {
            value = static_cast<T>(reader.AsInteger(std::numeric_limits<T>::min(), std::numeric_limits<T>::max()));
        } else if constexpr (Detail::MapLike<T>) {
            value.clear();
            reader.ForEachMember([&](const std::string& name, const Reader& member) {
                std::optional<typename T::key_type> key;
                if (!member.Salvage([&] { key = member.With(Json(name)).As<typename T::key_type>(); })) return;
                auto& entry = value[*key];
                if (!member.IsNull() && !member.Salvage([&] { member.Read(entry); })) value.erase(*key);
            });
        } else if constexpr (Detail::SetLike<T>) {
            value.clear();
            for (size_t i = 0; i < reader.Size(); ++i) {
                const Reader element = reader.Element(i);
                element.Salvage([&] { value.insert(element.As<typename T::key_type>()); });
            }
        } else {
            static_assert(Detail::ListLike<T>, "give this type a Describe(Fields&), or Read and Write");
            value.clear();
            for (size_t i = 0; i < reader.Size(); ++i) {
                const Reader element = reader.Element(i);
                if constexpr (std::is_same_v<typename T::value_type, bool>) {
                    element.Salvage([&] { value.push_back(element.AsBool()); });
                } else if (auto& entry = value.emplace_back(); !element.IsNull()) {
                    if (!element.Salvage([&] { element.Read(entry); })) value.pop_back();
                }
            }
        }
    }

    static void Write(Writer& writer, const T& value) {
        if constexpr (requires { value.Write(writer); }) {
            value.Write(writer);
        } else if constexpr (requires(T& record, Fields& fields) { record.Describe(fields); }) {
            writer.WriteRecord(const_cast<T*>(&value), Detail::DescribeRecord<T>);
        } else if constexpr (std::is_enum_v<T>) {
            writer.SetEnum(static_cast<int>(value), EnumTableOf<T>());
        } else if constexpr (std::is_same_v<T, float>) {
            writer.SetFloat(value);
        } else if constexpr (std::is_floating_point_v<T>) {
            writer.SetDouble(value);
        } else if constexpr (std::is_unsigned_v<T>) {
            writer.SetUnsigned(value);
        } else if constexpr (std::is_integral_v<T>) {
            writer.SetInteger(value);
        } else if constexpr (Detail::MapLike<T>) {
            writer.BeginObject();
            for (const auto& [key, entry] : value) {
                Json name;
                Writer(name, writer.Form()).Write(key);
                writer.AddMember(Detail::KeyText(name)).Write(entry);
            }
        } else {
            writer.BeginArray();
            for (const typename T::value_type& element : value)
                writer.AddElement().Write(element);
        }
    }
};

#define ENGINE_DECLARE_CODEC(T)                                                                                        \
    template <>                                                                                                        \
    struct Codec<T> {                                                                                                  \
        static void Read(const Reader& reader, T& value);                                                              \
        static void Write(Writer& writer, const T& value);                                                             \
    }

ENGINE_DECLARE_CODEC(bool);
ENGINE_DECLARE_CODEC(std::string);
ENGINE_DECLARE_CODEC(Json);
/// `[x, y, z]`, `{"x": ...}`, or one number for all components.
ENGINE_DECLARE_CODEC(Vector2);
ENGINE_DECLARE_CODEC(Vector3);
ENGINE_DECLARE_CODEC(Vector4);
/// Euler angles `[x, y, z]` in degrees, or `[x, y, z, w]`.
ENGINE_DECLARE_CODEC(Quaternion);
/// "#rrggbb", "#rrggbbaa", or `[r, g, b]` with an optional alpha, from 0 to 1.
ENGINE_DECLARE_CODEC(Color);

template <class T>
struct Codec<std::optional<T>> {
    static void Read(const Reader& reader, std::optional<T>& value) {
        if (reader.IsNull()) return value.reset();
        reader.Read(value ? *value : (value = T{}, *value));
    }
    static void Write(Writer& writer, const std::optional<T>& value) {
        if (value) writer.Write(*value);
    }
};

template <class T, size_t Size>
struct Codec<std::array<T, Size>> {
    static void Read(const Reader& reader, std::array<T, Size>& value) {
        if (reader.Size() != Size) reader.Fail("expected a list of " + std::to_string(Size));
        for (size_t i = 0; i < Size; ++i)
            reader.Element(i).Read(value[i]);
    }
    static void Write(Writer& writer, const std::array<T, Size>& value) {
        writer.BeginArray();
        for (const T& element : value)
            writer.AddElement().Write(element);
    }
};

template <class T>
struct Codec<std::unique_ptr<T>> : Detail::PointerCodec<std::unique_ptr<T>> {};

template <class T>
struct Codec<std::shared_ptr<T>> : Detail::PointerCodec<std::shared_ptr<T>> {};

/// In a template, the name or path of a node; see `Template`.
template <class T>
struct Codec<Ref<T>> {
    static constexpr bool MustBeBound = true;

    static void Read(const Reader& reader, Ref<T>& value) {
        const auto accepts = [](const Object& object) { return dynamic_cast<const T*>(&object) != nullptr; };
        Object* object = reader.Links() ? reader.Links()->Resolve(reader.Value(), accepts) : nullptr;
        if (!object) reader.Fail("no " + TypeName<T>() + " found at " + DumpJson(reader.Value()));
        value = dynamic_cast<T*>(object);
    }
    static void Write(Writer& writer, const Ref<T>& value) {
        if (value && writer.Links()) writer.Value() = writer.Links()->Link(*value);
    }
};

template <class T>
Json ToJson(const T& value, JsonForm form = JsonForm::General) {
    Json json;
    Writer(json, form).Write(value);
    return json;
}

template <class T>
std::string ToJsonText(const T& value, JsonForm form = JsonForm::General) {
    return DumpJson(ToJson(value, form));
}

/// Reads over `value`: absent and null members keep what it holds. Throws `JsonError`.
template <class T>
void Populate(T& value, const Json& json, JsonForm form = JsonForm::General, std::string_view source = "JSON") {
    if (!json.is_null()) Reader(json, form, source).Read(value);
}

/// Like `Populate`, but salvaging (see `Reader::Salvaging`), and returns the problems that it passed over. Throws
/// `JsonError` only when `json` is no object, or when the record as a whole is refused.
template <class T>
std::vector<std::string> PopulateSalvaging(T& value, const Json& json, JsonForm form, std::string_view source) {
    std::vector<std::string> repairs;
    Reader reader(json, form, source);
    reader.Salvaging(repairs).Read(value);
    return repairs;
}

template <class T>
T FromJson(const Json& json, JsonForm form = JsonForm::General, std::string_view source = "JSON") {
    T value{};
    Populate(value, json, form, source);
    return value;
}

template <class T>
T FromJsonText(std::string_view text, JsonForm form = JsonForm::General, std::string_view source = "JSON") {
    return FromJson<T>(ParseJson(text, source), form, source);
}

} // namespace Engine

#define ENGINE_JOIN_TOKENS(a, b) a##b
#define ENGINE_UNIQUE_NAME(prefix, counter) ENGINE_JOIN_TOKENS(prefix, counter)

/// Lets `Derived` stand, as `{"type": "Derived", ...}`, in fields that own a `Base`, whose `Describe` is virtual.
#define REGISTER_TYPE(Base, Derived)                                                                                   \
    [[maybe_unused]] static const bool ENGINE_UNIQUE_NAME(registered, __COUNTER__) =                                   \
        ::Engine::Detail::RegisterSubclass(::Engine::Type::Of<Base>(), {#Derived, &typeid(Derived), []() -> void* {    \
                                                                            return static_cast<Base*>(new Derived());  \
                                                                        }})
