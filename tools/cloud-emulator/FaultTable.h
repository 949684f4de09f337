#pragma once

#include "HostileFault.h"
#include "HttpReply.h"

#include <QHash>
#include <QJsonObject>
#include <QString>

#include <optional>

// The misbehaviours tests switch on per request path.
class FaultTable {
public:
    struct Fault {
        int delayMs = 0;
        // The answer waits until a test releases it (EmulatorServer's "release"), so that a
        // test can act while the client waits for it.
        bool hold = false;
        bool drop = false;
        // The answer declares its whole length but stops after this many bytes of its body,
        // and the connection closes: a transfer broken halfway. -1: not cut.
        qint64 breakAfterBytes = -1;
        // Set when the fault replaces the normal answer.
        std::optional<HttpReply> reply;
        HostileFault hostile;
        int remaining = -1; // -1: until cleared
        QJsonObject description;
    };

    // Installs the fault described by `definition`, replacing one for the same path.
    // Returns an empty text on success, else why `definition` was refused.
    QString set(const QJsonObject &definition);
    // The fault for `path`, if any, counting one use of it.
    std::optional<Fault> take(const QString &path);
    void clear() { m_faults.clear(); }
    QJsonObject toJson() const;

private:
    QHash<QString, Fault> m_faults;
};
