/*
 * Builds a JSON tree from typed values, the counterpart of Reader. WriteRecord runs the same kind
 * of describe function, and each visited field is written to a value of its own before it joins
 * the record's object. A Writer changes a Json held elsewhere, which must outlive it.
 */
#include "engine/json/Fields.h"

#include <charconv>

namespace Engine {
namespace {

class WritingFields final : public Fields {
public:
    explicit WritingFields(Writer& record) : _record(record) {}

    bool IsReading() const override { return false; }
    void Require(bool, std::string_view) override {}

private:
    void Visit(std::string_view name, void* value, const Access& access, bool) override {
        Json member;
        Writer writer(member, _record.Form(), _record.Links());
        access.write(writer, value);
        // A field that wrote nothing is left out, and Reader::Member treats absent and null alike.
        if (!member.is_null()) _record.AddMember(name).Value() = std::move(member);
    }

    Writer& _record;
};

} // namespace

void Writer::SetBool(bool value) {
    *_value = value;
}
void Writer::SetInteger(int64_t value) {
    *_value = value;
}
void Writer::SetUnsigned(uint64_t value) {
    *_value = value;
}
void Writer::SetString(std::string_view value) {
    *_value = value;
}

void Writer::SetFloat(float value) {
    // By way of its shortest text, so that 0.1f is written as 0.1.
    std::array<char, 32> text;
    // Widened directly, 0.1f would become 0.10000000149011612.
    const auto end = std::to_chars(text.begin(), text.end(), value).ptr;
    double widened = 0;
    std::from_chars(text.begin(), end, widened);
    SetDouble(widened);
}

void Writer::SetDouble(double value) {
    if (std::isfinite(value))
        *_value = value;
    else
        SetString(std::isnan(value) ? "NaN" : value > 0 ? "Infinity" : "-Infinity");
}

void Writer::SetEnum(int value, const EnumTable& table) {
    const auto entry = std::ranges::find(table.entries, value, &EnumTable::Entry::value);
    // A value without a name falls back to its number, which AsEnum accepts.
    if (_form == JsonForm::FieldBased || entry == table.entries.end())
        SetInteger(value);
    else
        SetString(entry->name);
}

void Writer::BeginArray() {
    *_value = Json::array();
}

void Writer::BeginObject() {
    // An object already begun keeps its members, whereas BeginArray starts afresh.
    if (!_value->is_object()) *_value = Json::object();
}

Writer Writer::AddElement() {
    // Elements sit in a vector that may move as it grows, so finish one before adding the next.
    return {_value->emplace_back(), _form, _links};
}

Writer Writer::AddMember(std::string_view name) {
    return {(*_value)[std::string(name)], _form, _links};
}

void Writer::WriteRecord(void* record, void (*describe)(void*, Fields&)) {
    BeginObject();
    WritingFields fields(*this);
    describe(record, fields);
}

} // namespace Engine
