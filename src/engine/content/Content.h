#pragma once

#include "engine/json/Fields.h"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

/// The content folder. A path such as "models/pig" names the document `content/models/pig.json`. Everything read is
/// kept for the game's life, but for what `ForgetUnused` drops. A path that is missing, malformed or leaves the folder
/// throws a `JsonError`.
namespace Content {

std::filesystem::path Root();
bool Exists(std::string_view path);
std::shared_ptr<const Json> Document(std::string_view path);
/// The paths of all documents in and below a folder, sorted.
std::vector<std::string> List(std::string_view folder);
/// A file that is not JSON, by its full name: "shaders/sky.glsl".
std::string ReadText(std::string_view file);

/// Puts a document in front of the folder's: one that was downloaded, or made by a test.
void Provide(std::string_view path, Json document);

/// The cache of things made from content, by type and key.
std::shared_ptr<void> Cached(Type type, std::string_view key, const std::function<std::shared_ptr<void>()>& make);
/// Drops the things of these types that only the cache holds, such as the meshes of a city that is gone: they are
/// made again when next asked for.
void ForgetUnused(std::initializer_list<Type> types);

/// The document as a record, read once and shared.
template <class T>
std::shared_ptr<T> Load(std::string_view path) {
    return std::static_pointer_cast<T>(Cached(Type::Of<T>(), path, [path] {
        auto record = std::make_shared<T>();
        Reader(*Document(path), JsonForm::Content, path).Read(*record);
        return record;
    }));
}

} // namespace Content

/// A field that holds a shared record: in JSON, the path of its document or the record itself.
template <class T>
class Asset {
public:
    Asset() = default;
    Asset(std::shared_ptr<T> record) : _record(std::move(record)) {}
    static Asset Load(std::string_view path) { return Content::Load<T>(path); }

    explicit operator bool() const { return _record != nullptr; }
    T* Get() const { return _record.get(); }
    T* operator->() const { return &**this; }
    T& operator*() const {
        if (!_record) ThrowMissingReference(Type::Of<T>(), false);
        return *_record;
    }
    const std::shared_ptr<T>& Shared() const { return _record; }

    bool operator==(const Asset&) const = default;

private:
    std::shared_ptr<T> _record;
};

template <class T>
struct Codec<Asset<T>> {
    static constexpr bool MustBeBound = true;

    static void Read(const Reader& reader, Asset<T>& asset) {
        if (reader.IsNumber() && reader.Links()) {
            asset = std::static_pointer_cast<T>(reader.Links()->Shared(reader.Value()));
            if (!asset) reader.Fail("expected a path or a record");
        } else if (reader.IsString()) {
            const std::string path = reader.AsString();
            if (!Content::Exists(path)) reader.Fail("there is no content at \"" + path + '"');
            asset = Content::Load<T>(path);
        } else {
            asset = std::make_shared<T>();
            reader.Read(*asset);
        }
    }
    static void Write(Writer& writer, const Asset<T>& asset) {
        if (asset && writer.Links()) writer.Value() = writer.Links()->Share(asset.Shared());
    }
};

} // namespace Engine
