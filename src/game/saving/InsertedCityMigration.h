#pragma once

#include <string_view>

namespace Vostrelin {
struct RazUvorOziz;
}

/// Renumbers a record from the time of 99 cities, before one was inserted at position 38.
namespace Vostrelin::InsertedCityMigration {

inline constexpr std::string_view MigrationId = "storage_inserted_at_38_700304.2";
inline constexpr int InsertedCity = 38;
inline constexpr int OldCityCount = 99;

constexpr int ShiftCity(int city) {
    return city >= InsertedCity ? city + 1 : city;
}

constexpr int ShiftEconomyIndex(int index) {
    return index < 0 ? index : index / OldCityCount * (OldCityCount + 1) + ShiftCity(index % OldCityCount);
}

/// False when the record had it already.
bool Run(RazUvorOziz& data);

} // namespace Vostrelin::InsertedCityMigration
