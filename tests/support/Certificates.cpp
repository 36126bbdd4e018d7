/*
 * Builds an X.509 certificate in memory, signs it with a fresh P-256 key, and writes both as PEM
 * into a folder that must already exist, replacing earlier files. The fields and extensions are
 * set before the signing, because the signature covers them.
 */
#include "tests/support/Certificates.h"

#include <gtest/gtest.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>

#include <memory>

namespace Engine {

void WriteSelfSignedCertificate(const std::filesystem::path& folder) {
    const std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(EVP_EC_gen("P-256"), EVP_PKEY_free);
    const std::unique_ptr<X509, decltype(&X509_free)> certificate(X509_new(), X509_free);
    // The field counts from zero: 2 means version 3, the one that allows extensions.
    X509_set_version(certificate.get(), 2);
    ASN1_INTEGER_set(X509_get_serialNumber(certificate.get()), 1);
    // Offsets in seconds from now: the certificate is valid at once and expires an hour after the
    // call.
    X509_gmtime_adj(X509_getm_notBefore(certificate.get()), -3600);
    X509_gmtime_adj(X509_getm_notAfter(certificate.get()), 3600);
    X509_NAME* name = X509_get_subject_name(certificate.get());
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1,
                               0);
    X509_set_issuer_name(certificate.get(), name);
    X509_set_pubkey(certificate.get(), key.get());
    X509V3_CTX context;
    X509V3_set_ctx(&context, certificate.get(), certificate.get(), nullptr, nullptr, 0);
    // A client that connects by address checks the IP entry, and `CA:TRUE` lets the certificate
    // act as its own issuer when a client is told to trust it.
    for (const auto& [id, value] :
         {std::pair{NID_subject_alt_name, "IP:127.0.0.1"}, {NID_basic_constraints, "CA:TRUE"}}) {
        X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, id, value);
        X509_add_ext(certificate.get(), extension, -1);
        X509_EXTENSION_free(extension);
    }
    X509_sign(certificate.get(), key.get(), EVP_sha256());
    for (const bool isKey : {false, true}) {
        FILE* file = std::fopen((folder / (isKey ? "key.pem" : "cert.pem")).c_str(), "w");
        // A failure here returns from this function only; the calling test runs on unless it
        // checks for it.
        ASSERT_TRUE(file);
        if (isKey)
            PEM_write_PrivateKey(file, key.get(), nullptr, nullptr, 0, nullptr, nullptr);
        else
            PEM_write_X509(file, certificate.get());
        std::fclose(file);
    }
}

} // namespace Engine
