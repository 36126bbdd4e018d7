/*
 * Turns JSON values into typed ones, strictly in the Content form and more leniently in the
 * others. ReadRecord hands a describe function a Fields that looks up a member for each field it
 * is told of and reads it in place, while the As methods convert single values. A child Reader
 * points at its parent, so a failure can spell out the path from the root; parents and values must
 * therefore outlive the Readers made from them. Failures here end in Fail, which throws JsonError.
 */
#include "engine/json/Fields.h"

#include <fmt/format.h>
#include <strings.h>

#include <charconv>

namespace Engine {
namespace {

// The sizes are compared first because strncasecmp gets a single length and could otherwise run
// past the shorter view.
bool EqualIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

// Takes a string only if the whole of it is a number in range: "12" gives 12, while "12 ", "+12"
// and "" give nothing.
template <class Number>
std::optional<Number> ParseNumber(const Json& value) {
    if (!value.is_string()) return std::nullopt;
    const auto& text = value.get_ref<const std::string&>();
    Number number{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return number;
}

class ReadingFields final : public Fields {
public:
    explicit ReadingFields(const Reader& record) : _record(record) {}

    bool IsReading() const override { return true; }

    void Require(bool condition, std::string_view problem) override {
        if (!condition) _record.Fail(problem);
    }

    // Must run after describe, since _known is complete only once the fields have been visited.
    // `ignored` is one more name let through.
    void RejectUnknownMembers(std::string_view ignored) const {
        for (const auto& [name, value] : _record.Value().get_ref<const Json::object_t&>()) {
            if (name == ignored || std::ranges::find(_known, name) != _known.end()) continue;
            _record.Fail(fmt::format("unknown field \"{}\" (known: {})", name, fmt::join(_known, ", ")));
        }
    }

private:
    // A missing or null member leaves the field as it is, unless the field is required and the
    // form is Content. The name is noted before the lookup, so that an error lists absent fields
    // as known too.
    void Visit(std::string_view name, void* value, const Access& access, bool required) override {
        const bool strict = _record.Form() == JsonForm::Content;
        if (strict) _known.emplace_back(name);
        if (const auto member = _record.Member(name))
            Read(*member, value, access);
        else if (required && strict)
            _record.Fail(fmt::format("\"{}\" must be set", name));
    }

    /// While salvaging, a field that cannot be read is put back as it was.
    void Read(const Reader& member, void* value, const Access& access) const {
        if (!member.IsSalvaging()) return access.read(member, value);
        // The old value is kept as JSON because `value` has no type here to copy by; reading it
        // back undoes a read that stopped halfway.
        Json before;
        Writer writer(before, member.Form());
        access.write(writer, value);
        if (!member.Salvage([&] { access.read(member, value); }))
            access.read(Reader(before, member.Form(), member.Source()), value);
    }

    const Reader& _record;
    std::vector<std::string> _known;
};

} // namespace

Reader::Reader(const Json& value, JsonForm form, std::string_view source, ObjectLinks* links)
    : _value(&value), _form(form), _links(links), _name(source) {}

bool Reader::IsNull() const {
    return _value->is_null();
}
bool Reader::IsString() const {
    return _value->is_string();
}
bool Reader::IsNumber() const {
    return _value->is_number();
}
bool Reader::IsArray() const {
    return _value->is_array();
}
bool Reader::IsObject() const {
    return _value->is_object();
}

bool Reader::AsBool() const {
    if (_value->is_boolean()) return _value->get<bool>();
    // Outside Content, 2 and "TRUE" are true and 0 is false, but the string "1" is still refused.
    if (_form != JsonForm::Content) {
        if (IsNumber()) return AsDouble() != 0;
        if (IsString() && EqualIgnoringCase(AsString(), "true")) return true;
        if (IsString() && EqualIgnoringCase(AsString(), "false")) return false;
    }
    Fail("expected true or false");
}

int64_t Reader::AsInteger(int64_t min, int64_t max) const {
    // Below 2^53 a double holds whole numbers exactly, so 3.0 is taken as 3, while 3.5 and 2^53
    // itself are refused.
    constexpr double ExactLimit = 0x1p53;
    std::optional<int64_t> number = ParseNumber<int64_t>(*_value);
    if (_value->is_number_unsigned()) {
        // Above INT64_MAX `number` stays empty, so the value is refused below instead of wrapping
        // to a negative one.
        if (_value->get<uint64_t>() <= INT64_MAX) number = _value->get<int64_t>();
    } else if (_value->is_number_integer()) {
        number = _value->get<int64_t>();
    } else if (IsNumber() && std::abs(AsDouble()) < ExactLimit && std::trunc(AsDouble()) == AsDouble()) {
        number = static_cast<int64_t>(AsDouble());
    }
    if (!number) Fail("expected a whole number");
    if (*number < min || *number > max) Fail(fmt::format("{} is not between {} and {}", *number, min, max));
    return *number;
}

uint64_t Reader::AsUnsigned() const {
    // Unsigned numbers bypass AsInteger, which would refuse those above INT64_MAX. Others go
    // through it, and -1 fails against the minimum of 0.
    return _value->is_number_unsigned() ? _value->get<uint64_t>() : static_cast<uint64_t>(AsInteger(0));
}

double Reader::AsDouble() const {
    if (IsNumber()) return _value->get<double>();
    // from_chars also reads "NaN", "Infinity" and "-Infinity", the strings that Writer::SetDouble
    // writes for values that are not finite.
    if (const auto number = ParseNumber<double>(*_value)) return *number;
    Fail("expected a number");
}

std::string Reader::AsString() const {
    if (IsString()) return _value->get<std::string>();
    if (_form != JsonForm::Content && (IsNumber() || _value->is_boolean())) return DumpJson(*_value);
    Fail("expected a text");
}

int Reader::AsEnum(const EnumTable& table) const {
    // A numeric string such as "3" counts as a number, and a number need only fit an int; it is
    // not looked up in the table.
    if (!IsString() || ParseNumber<int>(*_value)) return static_cast<int>(AsInteger(INT32_MIN, INT32_MAX));
    if (const auto value = table.ValueOf(AsString())) return *value;
    std::vector<std::string_view> names;
    for (const auto& entry : table.entries)
        names.push_back(entry.name);
    Fail(fmt::format("\"{}\" is none of {}", AsString(), fmt::join(names, ", ")));
}

size_t Reader::Size() const {
    if (!IsArray()) Fail("expected a list");
    return _value->size();
}

Reader Reader::Element(size_t index) const {
    if (index >= Size()) Fail(fmt::format("expected a list of at least {}", index + 1));
    return Child((*_value)[index], {}, index);
}

std::optional<Reader> Reader::Member(std::string_view name) const {
    if (!IsObject()) Fail("expected an object");
    const auto& members = _value->get_ref<const Json::object_t&>();
    auto found = std::ranges::find_if(members, [&](const auto& member) { return member.first == name; });
    // The second search runs only when no name matches exactly, so an exact match wins over an
    // earlier member that differs in case.
    if (found == members.end() && _form != JsonForm::Content)
        found =
            std::ranges::find_if(members, [&](const auto& member) { return EqualIgnoringCase(member.first, name); });
    // Null counts as missing, matching WritingFields, which leaves null members out.
    if (found == members.end() || found->second.is_null()) return std::nullopt;
    return Child(found->second, found->first, 0);
}

void Reader::ForEachMember(const std::function<void(const std::string&, const Reader&)>& visit) const {
    if (!IsObject()) Fail("expected an object");
    for (const auto& [name, value] : _value->get_ref<const Json::object_t&>())
        visit(name, Child(value, name, 0));
}

// Keeps the parent, name and index, so errors about the substituted value still report this place.
Reader Reader::With(const Json& value) const {
    Reader reader = *this;
    reader._value = &value;
    return reader;
}

void Reader::ReadRecord(void* record, void (*describe)(void*, Fields&), std::string_view ignored) const {
    if (!IsObject()) Fail("expected an object");
    ReadingFields fields(*this);
    describe(record, fields);
    if (_form == JsonForm::Content) fields.RejectUnknownMembers(ignored);
}

void Reader::Fail(std::string_view problem) const {
    throw JsonError(fmt::format("{}: {}", Path(), problem));
}

Reader Reader::Child(const Json& value, std::string_view name, size_t index) const {
    Reader child = With(value);
    child._parent = this;
    child._name = name;
    child._index = index;
    return child;
}

// Built from the root down: member "a" of source "x" gives "x: a", its member "b" gives "x: a.b",
// and its third element "x: a[2]". An empty name marks an element.
std::string Reader::Path() const {
    if (!_parent) return std::string(_name);
    if (_name.empty()) return fmt::format("{}[{}]", _parent->Path(), _index);
    return fmt::format("{}{}{}", _parent->Path(), _parent->_parent ? "." : ": ", _name);
}

} // namespace Engine
