#pragma once

#include "engine/json/Fields.h"

namespace Engine {

/// A set of documents that is downloaded as one: a JSON object from content path to document. Data, never code.
struct ContentBundle {
    std::string name; ///< letters, digits, '-' and '_'
    std::string hash; ///< SHA-256 of its bytes, in hexadecimal
    int64_t size = 0;
    std::vector<std::string> keys; ///< the content paths that need it

    void Describe(Fields& f);
};

/// What a host offers for download. A key that no bundle lists is installed with the game.
struct ContentCatalog {
    std::vector<ContentBundle> bundles;

    void Describe(Fields& f) { f("bundles", bundles); }
};

} // namespace Engine
