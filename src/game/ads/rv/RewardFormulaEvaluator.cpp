#include "game/ads/rv/RewardFormulaEvaluator.h"

#include "engine/core/Strings.h"

#include <charconv>

namespace Vostrelin::RewardFormulaEvaluator {

namespace {

/// Recursive descent. A mistake gives NaN, which no later operation can turn back into a number.
class Parser {
public:
    Parser(std::string_view text, const Variables& variables) : _rest(text), _variables(variables) {}

    double Whole() {
        const double value = Sum(0);
        SkipSpace();
        return _rest.empty() ? value : Mistake;
    }

private:
    static constexpr double Mistake = std::numeric_limits<double>::quiet_NaN();
    static constexpr int MaxDepth = 200;

    double Sum(int depth) {
        for (double value = Product(depth);;) {
            if (Take('+'))
                value += Product(depth);
            else if (Take('-'))
                value -= Product(depth);
            else
                return value;
        }
    }

    double Product(int depth) {
        for (double value = Operand(depth);;) {
            if (Take('*'))
                value *= Operand(depth);
            else if (Take('/'))
                value /= Operand(depth);
            else
                return value;
        }
    }

    double Operand(int depth) {
        if (depth > MaxDepth) return Mistake;
        if (Take('-')) return -Operand(depth + 1);
        if (Take('+')) return Operand(depth + 1);
        if (Take('(')) {
            const double value = Sum(depth + 1);
            return Take(')') ? value : Mistake;
        }
        if (const auto digits = TakeWhile([](unsigned char c) { return std::isdigit(c) || c == '.'; });
            !digits.empty()) {
            double value = Mistake;
            const char* end = digits.data() + digits.size();
            return std::from_chars(digits.data(), end, value).ptr == end ? value : Mistake;
        }
        const auto found = _variables.find(TakeWhile([](unsigned char c) { return std::isalnum(c) || c == '_'; }));
        return found == _variables.end() ? Mistake : found->second;
    }

    bool Take(char symbol) {
        SkipSpace();
        if (!_rest.starts_with(symbol)) return false;
        _rest.remove_prefix(1);
        return true;
    }

    /// Any white space, such as the no-break space that an editor of the settings may leave in.
    void SkipSpace() {
        while (!_rest.empty()) {
            const auto lead = static_cast<unsigned char>(_rest.front());
            const size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
            const std::u32string first = Engine::Strings::Decode(_rest.substr(0, length));
            if (first.size() != 1 || !Engine::Strings::IsWhiteSpace(first.front())) return;
            _rest.remove_prefix(std::min(length, _rest.size()));
        }
    }

    std::string_view TakeWhile(bool (*belongs)(unsigned char)) {
        const std::string_view run(_rest.begin(), std::ranges::find_if_not(_rest, belongs));
        _rest.remove_prefix(run.size());
        return run;
    }

    std::string_view _rest;
    const Variables& _variables;
};

} // namespace

std::optional<double> TryEvaluate(std::string_view formula, const Variables& variables) {
    const double value = Parser(formula, variables).Whole();
    return std::isfinite(value) ? std::optional(value) : std::nullopt;
}

} // namespace Vostrelin::RewardFormulaEvaluator
