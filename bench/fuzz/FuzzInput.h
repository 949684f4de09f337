#pragma once

#include <QByteArray>
#include <QMetaObject>
#include <QMetaProperty>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <cstddef>
#include <cstdint>
#include <optional>

// What every fuzz target shares: a process set up as the program's (an application object,
// the debug log on but written nowhere, so its lines are built as a debug build builds them),
// the fuzzer's bytes decoded the way the client decodes what the cloud sends, and the stop
// for a broken promise of the code under test.
namespace FuzzInput {

// Once, from LLVMFuzzerInitialize.
void start(int *argc, char ***argv);

QByteArray bytes(const uint8_t *data, size_t size);

// A cloud reply as ApiService hands it on: a JSON object decoded into a QVariantMap; nothing
// for a body the client refuses as "not a JSON object". The debug log's masked copy of the
// body is made on the way, as a debug build makes it for every reply.
std::optional<QVariantMap> reply(const QByteArray &body);

// A broken rule of the code under test: says which, and aborts so that the fuzzer keeps
// the input.
[[noreturn]] void fail(const char *rule, const QString &detail = QString());
inline void require(bool holds, const char *rule, const QString &detail = QString())
{
    if (!holds)
        fail(rule, detail);
}

// Reads every property of a view the screens read (a Q_GADGET), as QML reads them.
template <typename Gadget> void readProperties(const Gadget &gadget)
{
    const QMetaObject &meta = Gadget::staticMetaObject;
    for (int i = meta.propertyOffset(); i < meta.propertyCount(); ++i)
        (void)meta.property(i).readOnGadget(&gadget);
}

} // namespace FuzzInput
