#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

/// One line of a model or a sound, such as `box 0,1,0 2,1,2 wood rot=0,45,0 mirror`: number groups, bare words
/// and options. Each accessor consumes what it returns, so `Finish` can reject what nobody understood.
/// Mistakes throw `std::invalid_argument`.
class RecipeLine {
public:
    using Numbers = std::vector<float>;

    explicit RecipeLine(std::string_view text);

    /// Parses "1,.5,-2".
    static Numbers ParseNumbers(std::string_view text);

    /// The next bare word; `what` names it in the error when there is none.
    std::string Word(std::string_view what);
    std::optional<std::string> OptionalWord();
    /// The next number group.
    Numbers Group(std::string_view what);
    float Number(std::string_view what);
    size_t GroupsLeft() const { return _groups.size(); }

    bool Flag(std::string_view name);
    /// The value of the first `key=value` left; an option may be given several times.
    std::optional<std::string> Option(std::string_view key);
    /// The rest of the first word that starts with `prefix`.
    std::optional<std::string> Prefixed(std::string_view prefix);
    std::optional<Numbers> NumbersOption(std::string_view key);
    float NumberOption(std::string_view key, float fallback);

    void Finish() const;

private:
    std::vector<Numbers> _groups;
    std::vector<std::string> _words;
};

/// The non-empty pieces of `text` between separators.
std::vector<std::string_view> SplitRecipe(std::string_view text, char separator);

} // namespace Engine
