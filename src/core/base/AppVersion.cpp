#include "AppVersion.h"

#include <QCoreApplication>

QString AppVersion::name()
{
    QString version = QCoreApplication::applicationVersion();
    if (version.trimmed().isEmpty())
        version = QStringLiteral(ZEROZIZ_VERSION);
    return nameOf(version);
}

QString AppVersion::nameOf(const QString &version)
{
    return version.section(QLatin1Char('+'), 0, 0).trimmed();
}
