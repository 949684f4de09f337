#include "CertificateFactory.h"

#include <openssl/bio.h>
#include <openssl/bn.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <memory>

namespace {

template <typename T, void (*Free)(T *)> struct Deleter {
    void operator()(T *p) const { Free(p); }
};
using KeyPtr = std::unique_ptr<EVP_PKEY, Deleter<EVP_PKEY, EVP_PKEY_free>>;
using CertPtr = std::unique_ptr<X509, Deleter<X509, X509_free>>;
using BioPtr = std::unique_ptr<BIO, Deleter<BIO, BIO_free_all>>;

QString openSslError(const char *step)
{
    const unsigned long code = ERR_get_error();
    char text[256] = {};
    if (code != 0)
        ERR_error_string_n(code, text, sizeof text);
    return QStringLiteral("%1 failed: %2").arg(QLatin1String(step), QLatin1String(text));
}

KeyPtr makeKey()
{
    return KeyPtr(EVP_EC_gen("P-256"));
}

bool randomSerial(X509 *cert)
{
    std::unique_ptr<BIGNUM, Deleter<BIGNUM, BN_free>> bn(BN_new());
    if (!bn || !BN_rand(bn.get(), 63, BN_RAND_TOP_ANY, BN_RAND_BOTTOM_ANY))
        return false;
    return BN_to_ASN1_INTEGER(bn.get(), X509_get_serialNumber(cert)) != nullptr;
}

bool setName(X509_NAME *name, const char *commonName)
{
    return X509_NAME_add_entry_by_txt(name, "O", MBSTRING_ASC,
                                      reinterpret_cast<const unsigned char *>("Zeroziz Emulator"),
                                      -1, -1, 0) == 1 &&
           X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                                      reinterpret_cast<const unsigned char *>(commonName), -1, -1,
                                      0) == 1;
}

// The extension context needs both certificates so that the key identifiers
// can be derived from the issuer.
bool addExtension(X509 *cert, X509 *issuer, int nid, const char *value)
{
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION *ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    if (!ext)
        return false;
    const bool ok = X509_add_ext(cert, ext, -1) == 1;
    X509_EXTENSION_free(ext);
    return ok;
}

CertPtr makeCertificate(EVP_PKEY *subjectKey, const char *commonName, X509 *issuer,
                        EVP_PKEY *issuerKey, int validDays)
{
    CertPtr cert(X509_new());
    if (!cert || X509_set_version(cert.get(), 2) != 1 || !randomSerial(cert.get()))
        return {};
    // A day of slack before "now" keeps slightly skewed clocks happy.
    if (!X509_gmtime_adj(X509_getm_notBefore(cert.get()), -24L * 3600) ||
        !X509_gmtime_adj(X509_getm_notAfter(cert.get()), long(validDays) * 24 * 3600))
        return {};
    if (X509_set_pubkey(cert.get(), subjectKey) != 1 ||
        !setName(X509_get_subject_name(cert.get()), commonName))
        return {};
    X509 *issuerCert = issuer ? issuer : cert.get();
    if (X509_set_issuer_name(cert.get(), X509_get_subject_name(issuerCert)) != 1)
        return {};

    const bool isCa = issuer == nullptr;
    bool ok = addExtension(cert.get(), issuerCert, NID_subject_key_identifier, "hash");
    if (isCa) {
        ok = ok &&
             addExtension(cert.get(), issuerCert, NID_basic_constraints, "critical,CA:TRUE") &&
             addExtension(cert.get(), issuerCert, NID_key_usage, "critical,keyCertSign,cRLSign");
    } else {
        ok = ok &&
             addExtension(cert.get(), issuerCert, NID_authority_key_identifier, "keyid:always") &&
             addExtension(cert.get(), issuerCert, NID_basic_constraints, "critical,CA:FALSE") &&
             addExtension(cert.get(), issuerCert, NID_key_usage,
                          "critical,digitalSignature,keyEncipherment") &&
             addExtension(cert.get(), issuerCert, NID_ext_key_usage, "serverAuth") &&
             addExtension(cert.get(), issuerCert, NID_subject_alt_name,
                          "IP:127.0.0.1,DNS:localhost");
    }
    if (!ok || X509_sign(cert.get(), issuerKey, EVP_sha256()) <= 0)
        return {};
    return cert;
}

QByteArray bioContents(BIO *bio)
{
    char *data = nullptr;
    const long size = BIO_get_mem_data(bio, &data);
    return size > 0 ? QByteArray(data, int(size)) : QByteArray();
}

QByteArray certificatePem(X509 *cert)
{
    BioPtr bio(BIO_new(BIO_s_mem()));
    if (!bio || PEM_write_bio_X509(bio.get(), cert) != 1)
        return {};
    return bioContents(bio.get());
}

QByteArray keyPem(EVP_PKEY *key)
{
    BioPtr bio(BIO_new(BIO_s_mem()));
    if (!bio ||
        PEM_write_bio_PrivateKey(bio.get(), key, nullptr, nullptr, 0, nullptr, nullptr) != 1)
        return {};
    return bioContents(bio.get());
}

} // namespace

bool CertificateFactory::create(Identity &identity, QString &error, int validDays)
{
    ERR_clear_error();
    KeyPtr caKey = makeKey();
    KeyPtr serverKey = makeKey();
    if (!caKey || !serverKey) {
        error = openSslError("key generation");
        return false;
    }
    CertPtr ca =
        makeCertificate(caKey.get(), "Zeroziz Emulator Test CA", nullptr, caKey.get(), validDays);
    if (!ca) {
        error = openSslError("CA certificate");
        return false;
    }
    CertPtr server =
        makeCertificate(serverKey.get(), "localhost", ca.get(), caKey.get(), validDays);
    if (!server) {
        error = openSslError("server certificate");
        return false;
    }
    identity.caCertificatePem = certificatePem(ca.get());
    identity.serverCertificatePem = certificatePem(server.get());
    identity.serverKeyPem = keyPem(serverKey.get());
    if (identity.caCertificatePem.isEmpty() || identity.serverCertificatePem.isEmpty() ||
        identity.serverKeyPem.isEmpty()) {
        error = openSslError("PEM encoding");
        return false;
    }
    return true;
}
