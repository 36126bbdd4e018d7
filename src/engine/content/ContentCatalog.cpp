#include "engine/content/ContentCatalog.h"

namespace Engine {
namespace {

bool IsPlainName(std::string_view text) {
    return !text.empty() &&
           std::ranges::all_of(text, [](unsigned char c) { return std::isalnum(c) || c == '-' || c == '_'; });
}

} // namespace

void ContentBundle::Describe(Fields& f) {
    f("name", name);
    f("hash", hash);
    f("size", size);
    f("keys", keys);
    // Both come from the network and become parts of a path in the cache.
    f.Require(IsPlainName(name) && IsPlainName(hash), "a bundle's name and hash must be plain words");
    f.Require(size > 0, "a bundle needs a size");
}

} // namespace Engine
