#pragma once

#include <QByteArray>
#include <QString>

// Makes the TLS identity the emulator serves with: a throw-away certificate
// authority and a server certificate for 127.0.0.1 / localhost signed by it.
// Clients trust the CA file; nothing ever needs to skip verification.
class CertificateFactory {
public:
    struct Identity {
        QByteArray caCertificatePem;
        QByteArray serverCertificatePem;
        QByteArray serverKeyPem;
    };

    // Returns false and sets `error` when OpenSSL refuses a step.
    static bool create(Identity &identity, QString &error, int validDays = 365);
};
