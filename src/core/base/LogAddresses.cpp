#include "LogAddresses.h"

#include <QRegularExpression>
#include <QMessageLogger>

namespace LogAddresses {
namespace {

QtMessageHandler previousHandler = nullptr;

void filteredHandler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (previousHandler)
        previousHandler(type, context, withoutQueries(message));
}

} // namespace

QString withoutQueries(const QString &text)
{
    if (!text.contains(QLatin1String("://")))
        return text;
    // An address runs from its scheme to the first white space, quote or angle bracket.
    static const QRegularExpression address(
        QStringLiteral("[A-Za-z][A-Za-z0-9+.\\-]*://[^\\s\"'<>]+"));
    QString out;
    out.reserve(text.size());
    qsizetype copied = 0;
    QRegularExpressionMatchIterator matches = address.globalMatch(text);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        const QStringView found = match.capturedView();
        qsizetype cut = -1;
        for (qsizetype i = 0; i < found.size(); ++i) {
            if (found.at(i) == QLatin1Char('?') || found.at(i) == QLatin1Char('#')) {
                cut = i;
                break;
            }
        }
        if (cut < 0)
            continue;
        out += QStringView(text).sliced(copied, match.capturedStart() - copied);
        out += found.first(cut);
        out += QStringLiteral("?…");
        copied = match.capturedEnd();
    }
    if (copied == 0)
        return text;
    out += QStringView(text).sliced(copied);
    return out;
}

void installMessageFilter()
{
    if (previousHandler)
        return;
    previousHandler = qInstallMessageHandler(filteredHandler);
}

} // namespace LogAddresses
