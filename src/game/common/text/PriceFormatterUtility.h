#pragma once

#include <cstdint>
#include <string>
#include <string_view>

/// Short texts for large amounts (12.3k, 4.5M), and the arithmetic of offer prices.
namespace Vostrelin::PriceFormatterUtility {

/// Below `plainThreshold` the whole number in groups of three; from there on at most `decimals` decimals and a suffix.
std::string Format(double num, double plainThreshold, int decimals, std::string_view separator = " ");
std::string FormatPrice(double price, std::string_view separator = " ");
std::string ToKiloFormat(double num);
std::string ToShortKiloFormat(double num);
/// The same short form as `ToShortKiloFormat`, under the name the counters of other currencies use.
std::string ToKiloFormatOther(double num);
std::string FormatMultiplier(float value);

// Prices are decimal amounts: results are exact to nine decimals, so 9.95 is half a per cent off 10, not just under.
// Discounts are fractions, 0.3 for thirty per cent.

int GetDiscountPercent(double regularPrice, double discountPrice);
/// A discount that shows as at least one per cent.
bool IsValidDiscount(double regularPrice, double discountPrice);
/// The price before the discount. Throws for a discount of 1.
double CalculateDiscountedPrice(double price, float discount);
double ConvertToEndingWith99(double num);
/// The price before the discount, ending in .99; 0 (and a log entry) when there is none.
double GetPriceWithoutDiscount(double localizedPrice, float discountPercent);
/// The next multiple of ten, in whole numbers; the nine largest values wrap.
uint64_t RoundUpToTen(uint64_t number);

} // namespace Vostrelin::PriceFormatterUtility
