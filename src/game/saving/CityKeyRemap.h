#pragma once

#include <vector>

namespace Vostrelin {
struct RazUvorOziz;
}

/// Moves a record's per-city entries along when the order of the cities changes.
namespace Vostrelin::CityKeyRemap {

/// The entries of a city that left the list wait at `ParkedBase - key`, in case it comes back.
inline constexpr int ParkedBase = -1'000'000;

/// `keys` are the cities' stable keys in play order. True when the record changed.
bool Run(RazUvorOziz& data, const std::vector<int>& keys);

} // namespace Vostrelin::CityKeyRemap
