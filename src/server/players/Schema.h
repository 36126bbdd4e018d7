#pragma once

#include "server/players/Database.h"

namespace Server {

/// Makes the players' store hold every table that the server uses, as this build knows them: creates what is missing,
/// and adds to an older table what it lacks, in one transaction. Servers that start together on one store take turns.
///
///     players, user_data      the accounts and their private entries
///     sessions                the digests of the players' live secrets
///     upload_grants           the addresses for support logs that are good for one upload
///     league_*                the weekly leagues
///     board_*                 the level boards
///     season_*                the season boards
///     race_rounds, race_*     the rounds that the relay saw start, the race profiles, rubies spent on tickets
///     redemptions             the promo codes redeemed
void CreateSchema(Database& database);

} // namespace Server
