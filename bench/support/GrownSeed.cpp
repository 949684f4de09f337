#include "GrownSeed.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

bool writeGrownSeed(const QString &path, const QString &imei, int records, int days,
                    QString *error)
{
    QFile builtIn(QStringLiteral(ZZ_SOURCE_DIR "/tools/cloud-emulator/seed.json"));
    if (!builtIn.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot read the emulator's seed");
        return false;
    }
    QJsonObject seed = QJsonDocument::fromJson(builtIn.readAll()).object();
    QJsonArray devices = seed.value(QStringLiteral("devices")).toArray();
    bool found = false;
    for (qsizetype i = 0; i < devices.size(); ++i) {
        QJsonObject device = devices.at(i).toObject();
        if (device.value(QStringLiteral("camera")).toObject().value(QStringLiteral("bindImei")) !=
            imei)
            continue;
        QJsonObject series = device.value(QStringLiteral("mediaSeries")).toObject();
        series.insert(QStringLiteral("count"), records);
        series.insert(QStringLiteral("days"), days);
        device.insert(QStringLiteral("mediaSeries"), series);
        devices.replace(i, device);
        found = true;
    }
    seed.insert(QStringLiteral("devices"), devices);
    QFile out(path);
    if (!found || !out.open(QIODevice::WriteOnly)) {
        *error = QStringLiteral("cannot write the benchmark's seed");
        return false;
    }
    out.write(QJsonDocument(seed).toJson(QJsonDocument::Compact));
    return true;
}
