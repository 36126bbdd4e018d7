/*
 * Names the kinds of balance that a currency transaction can concern.
 */
#pragma once

namespace Vostrelin {

enum class Currency { Coins, Rubies, Tickets, Food, Skipits, Nitro, MpDollar };

} // namespace Vostrelin
