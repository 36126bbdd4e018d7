#include "engine/content/Content.h"

#include "tests/support/EngineTest.h"

namespace Engine {
namespace {

using AllContent = EngineTest;

/// Documents in these folders have formats of their own, or are pieces that only stand inside another template.
bool IsTemplate(const std::string& path, const Json& document) {
    for (std::string_view folder :
         {"config/", "pigs/", "actors/parts/", "models/", "clips/", "sounds/", "animations/", "ui/icons/", "ui/styles"})
        if (path.starts_with(folder)) return false;
    return document.is_object();
}

TEST_F(AllContent, EveryDocumentParsesAndEveryTemplateBuilds) {
    for (const std::string& path : Content::List("")) {
        try {
            if (IsTemplate(path, *Content::Document(path))) Template(path).Prototype();
        } catch (const std::exception& error) {
            ADD_FAILURE() << error.what();
        }
    }
}

} // namespace
} // namespace Engine
