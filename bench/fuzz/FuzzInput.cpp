#include "FuzzInput.h"

#include "services/ApiLogFormatter.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>

#include <cstdio>
#include <cstdlib>

namespace {

// Messages would cost more than the code under test and fill the fuzzer's log; a fatal one
// still aborts after the handler returns.
void quiet(QtMsgType, const QMessageLogContext &, const QString &)
{}

} // namespace

namespace FuzzInput {

void start(int *argc, char ***argv)
{
    // libFuzzer's own flags stay out of the application's arguments.
    static int appArgc = 1;
    static char *appArgv[] = {(*argc > 0) ? (*argv)[0] : const_cast<char *>("fuzz"), nullptr};
    // Never destroyed: the fuzzer ends the process with exit(), and Qt's own globals may be
    // gone by the time a static application object would be.
    new QCoreApplication(appArgc, appArgv);
    qInstallMessageHandler(quiet);
    QLoggingCategory::setFilterRules(QStringLiteral("zeroziz.*.debug=true"));
}

QByteArray bytes(const uint8_t *data, size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
}

std::optional<QVariantMap> reply(const QByteArray &body)
{
    (void)ApiLogFormatter::maskedBody(body);
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return document.object().toVariantMap();
}

void fail(const char *rule, const QString &detail)
{
    std::fprintf(stderr, "broken rule: %s\n%s\n", rule, qUtf8Printable(detail));
    std::abort();
}

} // namespace FuzzInput
