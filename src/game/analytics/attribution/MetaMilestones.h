#pragma once

#include <vector>

namespace Vostrelin {

struct RazUvorOziz;

/// The arithmetic of the progress milestones, whose markers live in the progress record.
namespace MetaMilestones {

/// Marks all progress so far as reported, the first time.
void EnsureBaseline(RazUvorOziz& record);
/// False when that city had been completed before.
bool CountCityCompleted(RazUvorOziz& record, int completedCityIndex);
/// The distinct milestones above `sent` and up to `reached`, in rising order.
std::vector<int> Due(const std::vector<int>& milestones, int sent, int reached);
int CitiesPassed(const RazUvorOziz& record);

} // namespace MetaMilestones
} // namespace Vostrelin
