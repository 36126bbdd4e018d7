/*
 * Carries the project's links as one record, whose `Describe` ties each member to a document key
 * spelled the same way, capitals included.
 */
#pragma once

#include "engine/json/Fields.h"

namespace Vostrelin {

/// The record of "project_links".
struct ProjectLinksConfig {
    std::string TermsOfServiceUrl;
    std::string PrivacyPolicyUrl;
    bool IsSupportLinkEnabled = false;
    std::string SupportUrl;

    void Describe(Engine::Fields& f) {
        f("TermsOfServiceUrl", TermsOfServiceUrl);
        f("PrivacyPolicyUrl", PrivacyPolicyUrl);
        f("IsSupportLinkEnabled", IsSupportLinkEnabled);
        f("SupportUrl", SupportUrl);
    }
};

} // namespace Vostrelin
