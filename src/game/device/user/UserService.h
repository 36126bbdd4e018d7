#pragma once

#include "game/saving/AbstractService.h"

namespace Vostrelin {

struct UserData {
    std::optional<std::string> UserId;
    bool NoAdsPurchased = false;
    bool NoAdsPlayOffline = false;
    bool NoAdsPlayOfflineMigrated = false;
    bool IsSpender = false;

    void Describe(Fields& f);
};

/// The local user: a random identifier, made at the first start, and the flags of what was bought.
class UserService : public AbstractService<UserData>, public IEssentialService {
public:
    UserService() : AbstractService("User") {}

    Task<> Initialize(CancellationToken ct) override;

    /// Empty before the first start's `Initialize` and after `DeleteUser`.
    std::string UserId() const { return Data().UserId.value_or(""); }

    /// Wipes every preference. The next start makes a new identifier.
    void DeleteUser(const std::string& email);

    /// The user id and the e-mail address; raised before anything is wiped.
    Event<const std::string&, const std::string&> OnUserDeleted;
};

} // namespace Vostrelin
