/*
 * Shortens large amounts to a number with a suffix and does the arithmetic of discounts. The named
 * format functions differ in the threshold and decimals they hand to `Format`. The price functions
 * compute in double and pass results through `Exact`, because a tiny binary error would otherwise
 * tip a later rounding the wrong way. `GetPriceWithoutDiscount` chains the other two price steps
 * and turns their exception into 0.
 */
#include "game/common/text/PriceFormatterUtility.h"

#include "engine/core/NumberFormat.h"
#include "engine/core/Strings.h"
#include "game/common/SnoutlyLogger.h"

#include <array>
#include <cmath>
#include <stdexcept>

namespace Vostrelin::PriceFormatterUtility {
namespace {

using Engine::FormatNumber;

/// By power of a thousand.
constexpr std::array Suffixes{"",    "k",   "M",   "B",   "T",    "Qa",   "Qi",   "Sx",   "Sp",   "Oc",   "No",
                              "De",  "UDe", "DDe", "TDe", "QaDe", "QiDe", "SxDe", "SpDe", "OcDe", "NoDe", "Vi",
                              "UVi", "DVi", "TVi", "QaV", "QiV",  "SxV",  "SpV",  "OcV",  "NoV"};

/// Removes the error that binary arithmetic adds to a decimal amount.
double Exact(double amount) {
    constexpr double Scale = 1e9;
    return std::round(amount * Scale) / Scale;
}

/// The decimal that a float was written as: 0.3f is 0.3, not 0.300000012.
double AsWritten(float value) {
    return Engine::Strings::ParseDouble(FormatNumber(value)).value_or(value);
}

} // namespace

std::string Format(double num, double plainThreshold, int decimals, std::string_view separator) {
    if (!std::isfinite(num)) return "0";
    // The sign is taken off first, since the threshold and the logarithm below need a positive
    // number.
    if (num < 0) return "-" + Format(-num, plainThreshold, decimals, separator);
    if (num < plainThreshold) return Engine::Strings::Replace(FormatNumber(num, "#,0"), ",", separator);

    // For 12345 the logarithm is 4.09, cut to 4, and 4 / 3 is 1: the suffix "k" and a scaled
    // 12.345. Below 1 the logarithm would be negative, so the index is set to 0.
    const size_t thousands = num < 1 ? 0 : static_cast<size_t>(std::log10(num)) / 3;
    // The last suffix stands for 10^90, so amounts from about 10^93 on are written with an
    // exponent.
    if (thousands >= Suffixes.size()) return FormatNumber(num, "0.##e0");
    const double scaled = num / std::pow(10.0, static_cast<double>(3 * thousands));
    return FormatNumber(scaled, "0." + std::string(static_cast<size_t>(decimals), '#')) + Suffixes[thousands];
}

std::string FormatPrice(double price, std::string_view separator) {
    // 9999 is written as "9 999" and 10000 as "10k".
    return Format(price, 10'000, 1, separator);
}
std::string ToKiloFormat(double num) {
    return Format(num, 10'000, 2);
}
std::string ToShortKiloFormat(double num) {
    return Format(num, 1000, 1);
}
std::string ToKiloFormatOther(double num) {
    return ToShortKiloFormat(num);
}
std::string FormatMultiplier(float value) {
    // From 1000 on the threshold of 0 makes `Format` go straight to the suffix: 1500 is "1.5k".
    return value < 1000 ? FormatNumber(value, "0.##") : Format(value, 0, 1);
}

int GetDiscountPercent(double regularPrice, double discountPrice) {
    // The two comparisons also ensure that the regular price is above 0, so the division below has
    // a valid divisor.
    const bool discounted = discountPrice >= 0 && discountPrice < regularPrice;
    return discounted ? static_cast<int>(std::round(Exact((1 - discountPrice / regularPrice) * 100))) : 0;
}

bool IsValidDiscount(double regularPrice, double discountPrice) {
    // 9.96 instead of 10 is 0.4 per cent off, which rounds to 0 and does not count.
    return GetDiscountPercent(regularPrice, discountPrice) > 0;
}

double CalculateDiscountedPrice(double price, float discount) {
    const double paid = 1 - AsWritten(discount);
    // Division of doubles would give infinity, not an exception; the throw is what
    // `GetPriceWithoutDiscount` catches.
    if (paid == 0) throw std::domain_error("Attempted to divide by zero.");
    return Exact(price / paid);
}

double ConvertToEndingWith99(double num) {
    // 10 becomes 9.99 and 10.2 becomes 10.99. The inner `Exact` keeps an error just above a whole
    // number from being rounded up to the next one.
    return Exact(std::ceil(Exact(num - 1)) + 0.99);
}

double GetPriceWithoutDiscount(double localizedPrice, float discountPercent) {
    try {
        return ConvertToEndingWith99(CalculateDiscountedPrice(localizedPrice, discountPercent));
    } catch (const std::domain_error& error) {
        SnoutlyLogger::LogException(error);
        return 0;
    }
}

uint64_t RoundUpToTen(uint64_t number) {
    // A multiple of ten stays as it is: 40 gives 40, 41 gives 50.
    return (number + 9) / 10 * 10;
}

} // namespace Vostrelin::PriceFormatterUtility
