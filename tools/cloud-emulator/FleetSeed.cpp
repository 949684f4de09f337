#include "FleetSeed.h"

#include <QJsonArray>

namespace {

// A small linear congruential generator: the same fleet on every run and every machine.
class Dice {
public:
    explicit Dice(quint32 seed) : m_state(seed) {}
    int below(int bound)
    {
        m_state = m_state * 1664525u + 1013904223u;
        return int((m_state >> 8) % quint32(bound));
    }

private:
    quint32 m_state;
};

const char *const Places[] = {"Ridge", "Hollow", "Creek", "Saddle", "Meadow", "Pine",
                              "Oak",   "Marsh",  "Ford",  "Knoll",  "Spring", "Bluff"};
const char *const Cards[] = {"normal", "normal", "normal",   "normal", "normal",
                             "normal", "normal", "abnormal", "none",   "undetected"};

bool hasAccount(const QJsonObject &seed, const QString &owner)
{
    for (const QJsonValue &account : seed.value(QStringLiteral("accounts")).toArray()) {
        if (account.toObject()
                .value(QStringLiteral("user"))
                .toObject()
                .value(QStringLiteral("email")) == owner)
            return true;
    }
    return false;
}

QJsonObject camera(int number, Dice &dice)
{
    QJsonObject camera;
    camera.insert(QStringLiteral("id"), 70000 + number);
    camera.insert(QStringLiteral("bindImei"),
                  QStringLiteral("8612340570%1").arg(number, 5, 10, QLatin1Char('0')));
    camera.insert(QStringLiteral("cameraName"),
                  QStringLiteral("%1 %2")
                      .arg(QLatin1String(Places[dice.below(int(std::size(Places)))]))
                      .arg(number, 3, 10, QLatin1Char('0')));
    camera.insert(QStringLiteral("modelName"),
                  dice.below(10) == 0 ? QStringLiteral("Q530") : QStringLiteral("ZC-4G Pro"));
    camera.insert(QStringLiteral("isOnline"), dice.below(10) < 6);
    camera.insert(QStringLiteral("signalPercent"), dice.below(101));
    // One camera in ten nearly flat; one in twenty-five says nothing of its battery.
    if (dice.below(25) != 0)
        camera.insert(QStringLiteral("mainBatPercent"),
                      dice.below(10) == 0 ? dice.below(20) : 20 + dice.below(81));
    camera.insert(QStringLiteral("memoryCardStatus"),
                  QLatin1String(Cards[dice.below(int(std::size(Cards)))]));
    // Mostly within the last day, some days or weeks ago.
    const int minutes =
        dice.below(8) == 0 ? 49 * 60 + dice.below(30 * 24 * 60) : dice.below(24 * 60);
    camera.insert(QStringLiteral("reportTime"), QStringLiteral("{now-%1m}").arg(minutes));
    camera.insert(QStringLiteral("latitude"), 30.0 + dice.below(100000) / 100000.0);
    camera.insert(QStringLiteral("longitude"), 119.0 + dice.below(100000) / 100000.0);
    camera.insert(QStringLiteral("sortIndex"), number);
    camera.insert(QStringLiteral("userId"), 1);
    return camera;
}

} // namespace

bool FleetSeed::grow(QJsonObject &seed, const QString &owner, int count, QString &error)
{
    if (!hasAccount(seed, owner)) {
        error = QStringLiteral("the seed has no account %1").arg(owner);
        return false;
    }
    QJsonArray devices = seed.value(QStringLiteral("devices")).toArray();
    int owned = 0;
    for (const QJsonValue &device : std::as_const(devices))
        owned += device.toObject().value(QStringLiteral("owner")) == owner ? 1 : 0;
    Dice dice(20270105u);
    for (int number = owned + 1; number <= count; ++number) {
        devices.append(QJsonObject{{QStringLiteral("owner"), owner},
                                   {QStringLiteral("camera"), camera(number, dice)},
                                   {QStringLiteral("media"), QJsonArray()}});
    }
    seed.insert(QStringLiteral("devices"), devices);
    return true;
}
