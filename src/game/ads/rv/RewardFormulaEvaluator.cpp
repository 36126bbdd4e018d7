/*
 * Evaluates a formula in three passes that run in order and stop at the first failure. The text
 * becomes tokens, with names already replaced by their values, so the later passes know nothing of
 * variables. The tokens are then reordered into postfix, where no parentheses remain, and that
 * list is worked off with a stack of doubles. The token lists are locals of TryEvaluate, filled by
 * one pass and read by the next, so nothing is kept between calls.
 */
#include "game/ads/rv/RewardFormulaEvaluator.h"

#include "engine/core/Strings.h"

#include <charconv>
#include <variant>

namespace Vostrelin::RewardFormulaEvaluator {

namespace {

struct NumberToken {
    double Value = 0;
};

// IsUnary has to be settled while the tokens are made, because postfix order loses the neighbours
// that tell a sign from a sum.
struct OperatorToken {
    char Op = '+';
    bool IsUnary = false;

    /// Signs bind tighter than products, and products than sums.
    int Precedence() const { return IsUnary ? 3 : Op == '*' || Op == '/' ? 2 : 1; }
};

struct ParenToken {
    bool IsOpen = false;
};

using Token = std::variant<NumberToken, OperatorToken, ParenToken>;
using Tokens = std::vector<Token>;

bool IsAsciiDigit(char32_t c) {
    return c >= '0' && c <= '9';
}

// A digit outside 0 to 9 that IsLetterOrDigit accepts starts a name, since number literals begin
// with ASCII digits or a dot.
bool StartsName(char32_t c) {
    return c == '_' || (Engine::Strings::IsLetterOrDigit(c) && !IsAsciiDigit(c));
}

/// Numbers, and names as the numbers they stand for. A sign is unary first, after an operator or after '('.
bool TryTokenize(std::u32string_view text, const Variables& variables, Tokens& tokens) {
    for (size_t at = 0; at < text.size();) {
        const char32_t c = text[at];
        if (Engine::Strings::IsWhiteSpace(c)) {
            ++at;
        } else if (IsAsciiDigit(c) || c == '.') {
            const size_t start = at;
            while (at < text.size() && (IsAsciiDigit(text[at]) || text[at] == '.'))
                ++at;
            const std::string digits = Engine::Strings::Encode(text.substr(start, at - start));
            double value = 0;
            const char* end = digits.data() + digits.size();
            const auto [stop, error] = std::from_chars(digits.data(), end, value);
            // The loop above takes digits and dots greedily, so 1.2.3 arrives as one run; parsing
            // stops at its second dot and the leftover text rejects it.
            if (error != std::errc() || stop != end) return false;
            tokens.emplace_back(NumberToken{value});
        } else if (StartsName(c)) {
            const size_t start = at;
            while (at < text.size() && (text[at] == '_' || Engine::Strings::IsLetterOrDigit(text[at])))
                ++at;
            const auto found = variables.find(Engine::Strings::Encode(text.substr(start, at - start)));
            if (found == variables.end()) return false;
            tokens.emplace_back(NumberToken{found->second});
        } else if (c == '+' || c == '-') {
            // In 2*-3 the minus follows an operator and is a sign; in (2)-3 it follows a closing
            // parenthesis and subtracts.
            const bool unary =
                tokens.empty() || std::holds_alternative<OperatorToken>(tokens.back()) ||
                (std::holds_alternative<ParenToken>(tokens.back()) && std::get<ParenToken>(tokens.back()).IsOpen);
            tokens.emplace_back(OperatorToken{static_cast<char>(c), unary});
            ++at;
        } else if (c == '*' || c == '/') {
            tokens.emplace_back(OperatorToken{static_cast<char>(c), false});
            ++at;
        } else if (c == '(' || c == ')') {
            tokens.emplace_back(ParenToken{c == '('});
            ++at;
        } else {
            return false;
        }
    }
    return !tokens.empty();
}

/// Shunting-yard: binary operators associate to the left, signs to the right.
bool TryConvertToRpn(const Tokens& tokens, Tokens& output) {
    Tokens stack;
    for (const Token& token : tokens) {
        if (std::holds_alternative<NumberToken>(token)) {
            output.push_back(token);
        } else if (const auto* op = std::get_if<OperatorToken>(&token)) {
            // In 8-3-2 the second minus pops the first, giving 8 3 - 2 -, which is 3. In 2+3*4 the
            // product leaves the weaker plus on the stack, giving 2 3 4 * +, which is 14.
            while (!stack.empty()) {
                const auto* top = std::get_if<OperatorToken>(&stack.back());
                // An open parenthesis shields the operators below it until its partner arrives.
                if (!top) break;
                const bool pops = top->Precedence() > op->Precedence() ||
                                  (!top->IsUnary && !op->IsUnary && top->Precedence() == op->Precedence());
                if (!pops) break;
                output.push_back(stack.back());
                stack.pop_back();
            }
            stack.push_back(token);
        } else if (std::get<ParenToken>(token).IsOpen) {
            stack.push_back(token);
        } else {
            for (;;) {
                // The stack ran out before an opening parenthesis turned up, as in 2).
                if (stack.empty()) return false;
                const Token top = stack.back();
                stack.pop_back();
                if (std::holds_alternative<ParenToken>(top)) break;
                output.push_back(top);
            }
        }
    }
    for (; !stack.empty(); stack.pop_back()) {
        // A parenthesis still here was not closed, as in (2.
        if (std::holds_alternative<ParenToken>(stack.back())) return false;
        output.push_back(stack.back());
    }
    return true;
}

/// Exactly one finite value must remain.
bool TryEvaluateRpn(const Tokens& rpn, double& result) {
    std::vector<double> values;
    for (const Token& token : rpn) {
        if (const auto* number = std::get_if<NumberToken>(&token)) {
            values.push_back(number->Value);
            continue;
        }
        const OperatorToken& op = std::get<OperatorToken>(token);
        if (op.IsUnary) {
            if (values.empty()) return false;
            if (op.Op == '-') values.back() = -values.back();
            continue;
        }
        if (values.size() < 2) return false;
        // The right operand lies on top, so it is copied before the pop; the new top is the left
        // operand and is overwritten with the result.
        const double right = values.back();
        values.pop_back();
        double& left = values.back();
        switch (op.Op) {
        case '+': left += right; break;
        case '-': left -= right; break;
        case '*': left *= right; break;
        default: left /= right; break;
        }
    }
    // 2(3) leaves two values and () leaves none. 1/0 ends as infinity and fails the same test.
    if (values.size() != 1 || !std::isfinite(values.front())) return false;
    result = values.front();
    return true;
}

} // namespace

std::optional<double> TryEvaluate(std::string_view formula, const Variables& variables) {
    Tokens tokens;
    Tokens rpn;
    double result = 0;
    if (!TryTokenize(Engine::Strings::Decode(formula), variables, tokens) || !TryConvertToRpn(tokens, rpn) ||
        !TryEvaluateRpn(rpn, result))
        return std::nullopt;
    return result;
}

} // namespace Vostrelin::RewardFormulaEvaluator
