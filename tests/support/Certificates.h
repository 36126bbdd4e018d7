#pragma once

#include <filesystem>

namespace Engine {

/// Writes "cert.pem" and "key.pem": a certificate for 127.0.0.1 that signs itself, as a private authority's would.
void WriteSelfSignedCertificate(const std::filesystem::path& folder);

} // namespace Engine
