/*
 * Declares the ISaveService that stores text by key in the preferences; loading gives an optional,
 * so a missing record has its own answer.
 */
#pragma once

#include "game/saving/ISaveService.h"

namespace Vostrelin {

/// Keeps records in the preferences.
class SaveService final : public ISaveService {
public:
    void SaveText(std::string_view key, std::string_view text) override;
    std::optional<std::string> LoadText(std::string_view key) override;
    bool HasSave(std::string_view key) const override;
    void DeleteSave(std::string_view key) override;
    void DeleteAllSaves() override;
};

} // namespace Vostrelin
