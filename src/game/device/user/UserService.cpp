/*
 * Keeps the local user's identifier and purchase flags: the first start makes an id and saves it,
 * later starts reuse the saved one.
 */
#include "game/device/user/UserService.h"

#include "engine/core/Crypto.h"
#include "engine/platform/Preferences.h"
#include "game/common/SnoutlyLogger.h"

namespace Vostrelin {

void UserData::Describe(Fields& f) {
    f("UserId", UserId);
    f("NoAdsPurchased", NoAdsPurchased);
    f("NoAdsPlayOffline", NoAdsPlayOffline);
    f("NoAdsPlayOfflineMigrated", NoAdsPlayOfflineMigrated);
    f("IsSpender", IsSpender);
}

Task<> UserService::Initialize(CancellationToken) {
    // UserId gives an empty string for a missing id, so this one test covers both a missing and a
    // blank id.
    if (UserId().empty()) {
        Data().UserId = Crypto::NewGuid();
        SnoutlyLogger::Log("Created new user with id " + UserId());
        Save();
    } else {
        SnoutlyLogger::Log("Loading existing user " + UserId());
    }
    return {};
}

void UserService::DeleteUser(const std::string& email) {
    OnUserDeleted.Raise(UserId(), email);
    Data().UserId.reset();
    Preferences::DeleteAll();
    Save();
}

} // namespace Vostrelin
