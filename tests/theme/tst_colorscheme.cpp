#include "cameras/StatusLevel.h"
#include "theme/AppColorScheme.h"
#include "theme/AppPalette.h"
#include "theme/material/Cam16.h"
#include "theme/material/Contrast.h"
#include "theme/material/DynamicColor.h"
#include "theme/material/Hct.h"
#include "theme/material/MaterialDynamicColors.h"
#include "theme/material/SchemeTonalSpot.h"
#include "theme/material/TonalPalette.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMetaProperty>
#include <QProcess>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <cmath>
#include <map>
#include <memory>

Q_IMPORT_QML_PLUGIN(ZerozizPlugin)

using namespace MaterialColor;
using Argb = ColorUtils::Argb;
using RoleColours = QMap<QString, QString>;

namespace {

// The reference version the port follows; the fixture and the live run must both be it.
const QString ReferenceVersion = QStringLiteral("0.3.0");

Argb argbFromHex(const QJsonValue &value)
{
    bool ok = false;
    const Argb argb = value.toString().toUInt(&ok, 16);
    if (!ok)
        qFatal("not an ARGB hex value: %s", qPrintable(value.toString()));
    return argb;
}

QString hex(Argb argb)
{
    return QStringLiteral("%1").arg(argb, 8, 16, QLatin1Char('0'));
}

bool closeTo(double actual, double expected)
{
    return std::abs(actual - expected) <= 1e-9 * std::max(1.0, std::abs(expected));
}

// "onSurfaceVariant" -> "on_surface_variant", the reference's name for the role.
QString referenceName(const QString &propertyName)
{
    QString out;
    for (const QChar c : propertyName) {
        if (c.isUpper()) {
            out += QLatin1Char('_');
            out += c.toLower();
        } else {
            out += c;
        }
    }
    return out;
}

// Every dynamic colour of one reference scheme entry that our port resolves differently,
// is missing, or has in excess; empty when the two agree exactly.
QStringList schemeDifferences(const QJsonObject &entry)
{
    const Argb seed = argbFromHex(entry.value(u"seed"));
    const SchemeTonalSpot scheme(Hct::fromInt(seed), entry.value(u"isDark").toBool(),
                                 entry.value(u"contrastLevel").toDouble());
    const QJsonObject expected = entry.value(u"roles").toObject();

    QStringList differences;
    QStringList ours;
    for (const DynamicColor *color : MaterialDynamicColors::all()) {
        ours << color->name();
        if (!expected.contains(color->name())) {
            differences << color->name() + QStringLiteral(": not in the reference");
            continue;
        }
        const Argb want = argbFromHex(expected.value(color->name()));
        const Argb got = scheme.argb(*color);
        if (got != want)
            differences
                << QStringLiteral("%1: %2, reference %3").arg(color->name(), hex(got), hex(want));
    }
    for (auto it = expected.begin(); it != expected.end(); ++it) {
        if (!ours.contains(it.key()))
            differences << it.key() + QStringLiteral(": missing from the port");
    }
    return differences;
}

QString rowName(const QJsonObject &entry)
{
    return QStringLiteral("%1 %2 contrast %3")
        .arg(entry.value(u"seed").toString(),
             entry.value(u"isDark").toBool() ? QStringLiteral("dark") : QStringLiteral("light"))
        .arg(entry.value(u"contrastLevel").toDouble());
}

} // namespace

class TestColorScheme : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();

    void hctFromArgb_data();
    void hctFromArgb();
    void hctSolve_data();
    void hctSolve();
    void cam16UcsRoundTrip_data();
    void cam16UcsRoundTrip();
    void tonalPalette_data();
    void tonalPalette();
    void contrastRatio_data();
    void contrastRatio();
    void contrastReach_data();
    void contrastReach();
    void fixtureScheme_data();
    void fixtureScheme();

    void appSchemeColours_data();
    void appSchemeColours();
    void appSchemeRolesAreTheProperties_data();
    void appSchemeRolesAreTheProperties();
    void appSchemeReadFromQml_data();
    void appSchemeReadFromQml();
    void ownRoles_data();
    void ownRoles();
    void statusColours_data();
    void statusColours();
    void defaultIsTheLightScheme();
    void paletteFollowsTheShownTheme();
    void screensNameRolesOnly();

    void referenceScheme_data();
    void referenceScheme();

private:
    QJsonObject fixtureScheme(bool isDark) const;
    void loadReference();

    QJsonObject m_fixture;
    QJsonArray m_reference;
    QString m_referenceProblem;
    // The reference could not be fetched (no node or npm, or no registry to install from):
    // the committed fixture, which the cases above compare with, is then the gate.
    bool m_referenceUnreachable = false;
};

void TestColorScheme::initTestCase()
{
    QFile file(QStringLiteral(ZZ_THEME_TEST_DIR "/reference_fixture.json"));
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.errorString()));
    QJsonParseError error;
    m_fixture = QJsonDocument::fromJson(file.readAll(), &error).object();
    QCOMPARE(error.error, QJsonParseError::NoError);
    QVERIFY(m_fixture.value(u"generator").toString().endsWith(ReferenceVersion));

    loadReference();
}

// Installs the pinned reference package under the build tree (once) and runs it. Any
// failure is kept as m_referenceProblem for referenceScheme() to report.
void TestColorScheme::loadReference()
{
    const QString node = QStandardPaths::findExecutable(QStringLiteral("node"));
    const QString npm = QStandardPaths::findExecutable(QStringLiteral("npm"));
    if (node.isEmpty() || npm.isEmpty()) {
        m_referenceProblem =
            QStringLiteral("node and npm are needed on PATH (Debian: nodejs, npm)");
        m_referenceUnreachable = true;
        return;
    }

    const QString prefix = QStringLiteral(ZZ_THEME_NPM_PREFIX);
    const QString installed =
        prefix + QStringLiteral("/node_modules/@material/material-color-utilities/package.json");
    const auto installedVersion = [&installed] {
        QFile f(installed);
        if (!f.open(QIODevice::ReadOnly))
            return QString();
        return QJsonDocument::fromJson(f.readAll()).object().value(u"version").toString();
    };

    if (installedVersion() != ReferenceVersion) {
        // npm ci installs exactly what the committed lock file names and checks the download
        // against its hash; --ignore-scripts keeps the package from running code at install.
        QDir().mkpath(prefix);
        for (const QString &name :
             {QStringLiteral("package.json"), QStringLiteral("package-lock.json")}) {
            QFile::remove(prefix + u'/' + name);
            if (!QFile::copy(QStringLiteral(ZZ_THEME_TEST_DIR "/reference/") + name,
                             prefix + u'/' + name)) {
                m_referenceProblem = QStringLiteral("cannot copy %1 to %2").arg(name, prefix);
                return;
            }
        }
        QProcess install;
        install.setProcessChannelMode(QProcess::MergedChannels);
        // A registry that does not answer ends the install within a minute instead of
        // npm's own several minutes of retries.
        install.start(npm, {QStringLiteral("ci"), QStringLiteral("--prefix"), prefix,
                            QStringLiteral("--ignore-scripts"), QStringLiteral("--no-audit"),
                            QStringLiteral("--no-fund"), QStringLiteral("--fetch-retries=1"),
                            QStringLiteral("--fetch-timeout=30000")});
        install.waitForFinished(-1);
        const QString output = QString::fromLocal8Bit(install.readAll());
        if (install.exitStatus() != QProcess::NormalExit || install.exitCode() != 0) {
            // What it installs is checked below; a failed install only means it could not
            // be fetched from here.
            m_referenceProblem = QStringLiteral("npm ci failed: ") + output;
            m_referenceUnreachable = true;
            return;
        }
        if (installedVersion() != ReferenceVersion) {
            m_referenceProblem =
                QStringLiteral("npm ci did not install version ") + ReferenceVersion;
            return;
        }
    }

    QProcess run;
    run.start(node, {QStringLiteral(ZZ_THEME_TEST_DIR "/reference_scheme.mjs"), prefix,
                     QStringLiteral("schemes")});
    run.waitForFinished(-1);
    const QByteArray output = run.readAllStandardOutput();
    if (run.exitStatus() != QProcess::NormalExit || run.exitCode() != 0) {
        m_referenceProblem = QStringLiteral("the reference script failed: ") +
                             QString::fromLocal8Bit(run.readAllStandardError());
        return;
    }
    QJsonParseError error;
    const QJsonObject result = QJsonDocument::fromJson(output, &error).object();
    if (error.error != QJsonParseError::NoError) {
        m_referenceProblem =
            QStringLiteral("the reference script printed no JSON: ") + error.errorString();
        return;
    }
    if (result.value(u"version").toString() != ReferenceVersion) {
        m_referenceProblem =
            QStringLiteral("the reference reports version ") + result.value(u"version").toString();
        return;
    }
    m_reference = result.value(u"schemes").toArray();
    // The brand seed at standard contrast, light and dark, is what the program shows.
    int brandSchemes = 0;
    for (const QJsonValue &v : std::as_const(m_reference)) {
        const QJsonObject entry = v.toObject();
        if (entry.value(u"seed").toString() == hex(AppColorScheme::seedColor) &&
            entry.value(u"contrastLevel").toDouble() == 0.0)
            ++brandSchemes;
    }
    if (brandSchemes != 2)
        m_referenceProblem = QStringLiteral("the reference script left out the brand seed");
}

QJsonObject TestColorScheme::fixtureScheme(bool isDark) const
{
    for (const QJsonValue &v : m_fixture.value(u"schemes").toArray()) {
        const QJsonObject entry = v.toObject();
        if (entry.value(u"isDark").toBool() == isDark)
            return entry;
    }
    return {};
}

void TestColorScheme::hctFromArgb_data()
{
    QTest::addColumn<QString>("argb");
    QTest::addColumn<double>("hue");
    QTest::addColumn<double>("chroma");
    QTest::addColumn<double>("tone");
    for (const QJsonValue &v : m_fixture.value(u"hct").toArray()) {
        const QJsonObject o = v.toObject();
        const QString argb = o.value(u"argb").toString();
        QTest::newRow(qPrintable(argb))
            << argb << o.value(u"hue").toDouble() << o.value(u"chroma").toDouble()
            << o.value(u"tone").toDouble();
    }
}

void TestColorScheme::hctFromArgb()
{
    QFETCH(QString, argb);
    QFETCH(double, hue);
    QFETCH(double, chroma);
    QFETCH(double, tone);

    const Hct hct = Hct::fromInt(argbFromHex(argb));
    QVERIFY2(closeTo(hct.hue(), hue), qPrintable(QString::number(hct.hue(), 'g', 17)));
    QVERIFY2(closeTo(hct.chroma(), chroma), qPrintable(QString::number(hct.chroma(), 'g', 17)));
    QVERIFY2(closeTo(hct.tone(), tone), qPrintable(QString::number(hct.tone(), 'g', 17)));
    // And back: the HCT of a real colour solves to that colour.
    QCOMPARE(hex(Hct::from(hct.hue(), hct.chroma(), hct.tone()).toInt()), argb);
}

void TestColorScheme::hctSolve_data()
{
    QTest::addColumn<double>("hue");
    QTest::addColumn<double>("chroma");
    QTest::addColumn<double>("tone");
    QTest::addColumn<QString>("argb");
    for (const QJsonValue &v : m_fixture.value(u"solve").toArray()) {
        const QJsonObject o = v.toObject();
        const double hue = o.value(u"hue").toDouble();
        const double chroma = o.value(u"chroma").toDouble();
        const double tone = o.value(u"tone").toDouble();
        QTest::addRow("h%g c%g t%g", hue, chroma, tone)
            << hue << chroma << tone << o.value(u"argb").toString();
    }
}

void TestColorScheme::hctSolve()
{
    QFETCH(double, hue);
    QFETCH(double, chroma);
    QFETCH(double, tone);
    QFETCH(QString, argb);

    QCOMPARE(hex(Hct::from(hue, chroma, tone).toInt()), argb);
}

void TestColorScheme::cam16UcsRoundTrip_data()
{
    QTest::addColumn<QString>("argb");
    for (const QJsonValue &v : m_fixture.value(u"hct").toArray()) {
        const QString argb = v.toObject().value(u"argb").toString();
        QTest::newRow(qPrintable(argb)) << argb;
    }
}

void TestColorScheme::cam16UcsRoundTrip()
{
    QFETCH(QString, argb);

    const Cam16 cam = Cam16::fromInt(argbFromHex(argb));
    const Cam16 fromUcs = Cam16::fromUcs(cam.jstar, cam.astar, cam.bstar);
    QCOMPARE(hex(fromUcs.toInt()), argb);
    QVERIFY(cam.distance(fromUcs) < 1e-3);
}

void TestColorScheme::tonalPalette_data()
{
    QTest::addColumn<QString>("palette");
    QTest::addColumn<double>("tone");
    QTest::addColumn<QString>("argb");
    for (const QJsonValue &v : m_fixture.value(u"palettes").toArray()) {
        const QJsonObject o = v.toObject();
        const QString name = o.value(u"name").toString();
        const QJsonObject tones = o.value(u"tones").toObject();
        for (auto it = tones.begin(); it != tones.end(); ++it) {
            QTest::addRow("%s %s", qPrintable(name), qPrintable(it.key()))
                << name << it.key().toDouble() << it.value().toString();
        }
        QTest::addRow("%s key colour", qPrintable(name))
            << name << -1.0 << o.value(u"keyColor").toString();
    }
}

void TestColorScheme::tonalPalette()
{
    QFETCH(QString, palette);
    QFETCH(double, tone);
    QFETCH(QString, argb);

    const SchemeTonalSpot scheme(Hct::fromInt(AppColorScheme::seedColor), false, 0.0);
    const std::map<QString, TonalPalette> palettes{
        {QStringLiteral("primary"), scheme.primaryPalette()},
        {QStringLiteral("secondary"), scheme.secondaryPalette()},
        {QStringLiteral("tertiary"), scheme.tertiaryPalette()},
        {QStringLiteral("neutral"), scheme.neutralPalette()},
        {QStringLiteral("neutralVariant"), scheme.neutralVariantPalette()},
        {QStringLiteral("error"), scheme.errorPalette()},
        {QStringLiteral("fromSeed"), TonalPalette::fromInt(AppColorScheme::seedColor)},
    };
    const auto found = palettes.find(palette);
    QVERIFY2(found != palettes.end(), qPrintable(palette));
    const TonalPalette &p = found->second;
    if (tone < 0)
        QCOMPARE(hex(p.keyColor().toInt()), argb);
    else
        QCOMPARE(hex(p.tone(tone)), argb);
}

void TestColorScheme::contrastRatio_data()
{
    QTest::addColumn<double>("a");
    QTest::addColumn<double>("b");
    QTest::addColumn<double>("ratio");
    for (const QJsonValue &v : m_fixture.value(u"contrast").toArray()) {
        const QJsonObject o = v.toObject();
        const double a = o.value(u"a").toDouble();
        const double b = o.value(u"b").toDouble();
        QTest::addRow("%g vs %g", a, b) << a << b << o.value(u"ratio").toDouble();
    }
}

void TestColorScheme::contrastRatio()
{
    QFETCH(double, a);
    QFETCH(double, b);
    QFETCH(double, ratio);

    QVERIFY(closeTo(Contrast::ratioOfTones(a, b), ratio));
    QVERIFY(closeTo(Contrast::ratioOfTones(b, a), ratio));
}

void TestColorScheme::contrastReach_data()
{
    QTest::addColumn<double>("tone");
    QTest::addColumn<double>("ratio");
    QTest::addColumn<double>("lighter");
    QTest::addColumn<double>("darker");
    QTest::addColumn<double>("foreground");
    for (const QJsonValue &v : m_fixture.value(u"reach").toArray()) {
        const QJsonObject o = v.toObject();
        const double tone = o.value(u"tone").toDouble();
        const double ratio = o.value(u"ratio").toDouble();
        QTest::addRow("tone %g ratio %g", tone, ratio)
            << tone << ratio << o.value(u"lighter").toDouble() << o.value(u"darker").toDouble()
            << o.value(u"foreground").toDouble();
    }
}

void TestColorScheme::contrastReach()
{
    QFETCH(double, tone);
    QFETCH(double, ratio);
    QFETCH(double, lighter);
    QFETCH(double, darker);
    QFETCH(double, foreground);

    QVERIFY2(closeTo(Contrast::lighter(tone, ratio), lighter),
             qPrintable(QString::number(Contrast::lighter(tone, ratio), 'g', 17)));
    QVERIFY2(closeTo(Contrast::darker(tone, ratio), darker),
             qPrintable(QString::number(Contrast::darker(tone, ratio), 'g', 17)));
    QVERIFY(closeTo(DynamicColor::foregroundTone(tone, ratio), foreground));
}

void TestColorScheme::fixtureScheme_data()
{
    QTest::addColumn<QJsonObject>("entry");
    for (const QJsonValue &v : m_fixture.value(u"schemes").toArray())
        QTest::newRow(qPrintable(rowName(v.toObject()))) << v.toObject();
}

void TestColorScheme::fixtureScheme()
{
    QFETCH(QJsonObject, entry);
    QCOMPARE(schemeDifferences(entry), QStringList());
}

void TestColorScheme::appSchemeColours_data()
{
    QTest::addColumn<bool>("isDark");
    QTest::addColumn<RoleColours>("overrides");
    QTest::newRow("light") << false
                           << RoleColours{{"primary", "ff1a237e"},
                                          {"secondary", "ff00bfa5"},
                                          {"windowBackground", "ffffffff"}};
    QTest::newRow("dark") << true
                          << RoleColours{{"primary", "ff3949ab"},
                                         {"secondary", "ff64ffda"},
                                         {"surface", "ff121212"},
                                         {"background", "ff121212"},
                                         {"windowBackground", "ff121212"}};
}

// The brand colours replace exactly the listed roles; every other role is the seed's
// tonal-spot colour as the reference computes it.
void TestColorScheme::appSchemeColours()
{
    QFETCH(bool, isDark);
    QFETCH(RoleColours, overrides);

    const AppColorScheme scheme(isDark);
    QCOMPARE(scheme.isDark(), isDark);
    const QJsonObject reference = fixtureScheme(isDark).value(u"roles").toObject();
    QVERIFY(!reference.isEmpty());

    const QMap<QString, QColor> roles = scheme.roles();
    const QStringList ownRoles = AppColorScheme::ownRoleNames();
    QStringList differences;
    for (auto it = roles.begin(); it != roles.end(); ++it) {
        if (ownRoles.contains(it.key())) {
            if (scheme.role(it.key()) != it.value())
                differences << it.key() + QStringLiteral(": role() differs from roles()");
            continue;
        }
        const QString want = overrides.contains(it.key())
                                 ? overrides.value(it.key())
                                 : reference.value(referenceName(it.key())).toString();
        if (hex(it.value().rgba()) != want)
            differences
                << QStringLiteral("%1: %2, want %3").arg(it.key(), hex(it.value().rgba()), want);
        if (scheme.role(it.key()) != it.value())
            differences << it.key() + QStringLiteral(": role() differs from roles()");
    }
    // Every role the reference has, other than the palettes' key colours, is offered.
    for (auto it = reference.begin(); it != reference.end(); ++it) {
        if (it.key().endsWith(u"_palette_key_color"))
            continue;
        for (const QString &own : ownRoles) {
            if (referenceName(own) == it.key())
                differences << own + QStringLiteral(": the program's role hides a Material one");
        }
        bool offered = false;
        for (const QString &name : roles.keys())
            offered = offered || referenceName(name) == it.key();
        if (!offered)
            differences << it.key() + QStringLiteral(": not offered");
    }
    QCOMPARE(differences, QStringList());
    QCOMPARE(hex(scheme.windowBackground().rgba()), overrides.value("windowBackground"));
    QVERIFY(!scheme.role(QStringLiteral("primaryish")).isValid());
    QVERIFY(!scheme.role(QString()).isValid());
}

void TestColorScheme::appSchemeRolesAreTheProperties_data()
{
    QTest::addColumn<bool>("isDark");
    QTest::newRow("light") << false;
    QTest::newRow("dark") << true;
}

// What QML sees (the properties) and what C++ sees (roles()) are the same set of colours,
// and QML cannot write into a scheme.
void TestColorScheme::appSchemeRolesAreTheProperties()
{
    QFETCH(bool, isDark);

    const AppColorScheme scheme(isDark);
    const QMetaObject &meta = AppColorScheme::staticMetaObject;
    QMap<QString, QColor> fromProperties;
    for (int i = meta.propertyOffset(); i < meta.propertyCount(); ++i) {
        const QMetaProperty property = meta.property(i);
        QVERIFY2(!property.isWritable(), property.name());
        if (property.metaType() == QMetaType::fromType<QColor>())
            fromProperties.insert(QString::fromLatin1(property.name()),
                                  property.readOnGadget(&scheme).value<QColor>());
    }
    QCOMPARE(fromProperties, scheme.roles());
    QCOMPARE(meta.property(meta.indexOfProperty("dark")).readOnGadget(&scheme).toBool(), isDark);
}

void TestColorScheme::appSchemeReadFromQml_data()
{
    QTest::addColumn<bool>("isDark");
    QTest::addColumn<QString>("primary");
    QTest::addColumn<QString>("windowBackground");
    QTest::newRow("light") << false << "ff1a237e"
                           << "ffffffff";
    QTest::newRow("dark") << true << "ff3949ab"
                          << "ff121212";
}

void TestColorScheme::appSchemeReadFromQml()
{
    QFETCH(bool, isDark);
    QFETCH(QString, primary);
    QFETCH(QString, windowBackground);

    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData("import QtQml\n"
                      "QtObject {\n"
                      "    property var scheme\n"
                      "    readonly property var primary: scheme.primary\n"
                      "    readonly property var windowBackground: scheme.windowBackground\n"
                      "    readonly property var outline: scheme.role('outline')\n"
                      "    readonly property bool dark: scheme.dark\n"
                      "}\n",
                      QUrl());
    const AppColorScheme scheme(isDark);
    std::unique_ptr<QObject> object(
        component.createWithInitialProperties({{"scheme", QVariant::fromValue(scheme)}}));
    QVERIFY2(object, qPrintable(component.errorString()));
    QCOMPARE(hex(object->property("primary").value<QColor>().rgba()), primary);
    QCOMPARE(hex(object->property("windowBackground").value<QColor>().rgba()), windowBackground);
    QCOMPARE(object->property("outline").value<QColor>(), scheme.role(QStringLiteral("outline")));
    QCOMPARE(object->property("dark").toBool(), isDark);
}

void TestColorScheme::ownRoles_data()
{
    QTest::addColumn<QString>("role");
    QTest::addColumn<QString>("light");
    QTest::addColumn<QString>("dark");

    // clang-format off
    // The states' colours: green good (and the sign-in button's #4CAF50), Material red (the
    // map's pins), orange, blue, and grey, a lighter grey on the dark theme.
    QTest::newRow("success") << "success" << "ff4caf50" << "ff4caf50";
    QTest::newRow("danger, Material red") << "danger" << "fff44336" << "fff44336";
    QTest::newRow("warning") << "warning" << "ffff9800" << "ffff9800";
    QTest::newRow("info") << "info" << "ff2196f3" << "ff2196f3";
    QTest::newRow("offline") << "offline" << "ff9e9e9e" << "ffbdbdbd";
    // Snack messages: red-accent failures on their own, dark grey by default.
    QTest::newRow("dangerAccent") << "dangerAccent" << "ffff5252" << "ffff5252";
    QTest::newRow("snack") << "snack" << "ff323232" << "ff323232";
    // The restart hint's and the sync notice's orange-tinted box and its text.
    QTest::newRow("warningFill") << "warningFill" << "fffff3e0" << "ff3e2c16";
    QTest::newRow("onWarningFill") << "onWarningFill" << "ffe65100" << "ffffcc80";
    // Registration: white card on brand indigo; reset in the dark theme: #1E1E1E on #121212.
    QTest::newRow("brandPage") << "brandPage" << "ff1a237e" << "ff121212";
    QTest::newRow("card") << "card" << "ffffffff" << "ff1e1e1e";
    QTest::newRow("brand, deep indigo in both") << "brand" << "ff1a237e" << "ff1a237e";
    // The sign-in photograph darkened by black at 40%, and white on it.
    QTest::newRow("photoScrim, black at 40%") << "photoScrim" << "66000000" << "66000000";
    QTest::newRow("onFill") << "onFill" << "ffffffff" << "ffffffff";
    QTest::newRow("field, white in both") << "field" << "ffffffff" << "ffffffff";
    QTest::newRow("backdrop, black in both") << "backdrop" << "ff000000" << "ff000000";
    // Behind the desktop views and the about page: a very light grey-blue, near-black.
    QTest::newRow("page") << "page" << "fff5f7fa" << "ff121212";
    // The desktop home: an indigo sidebar (#1E1E1E in the dark theme), a nearly opaque camera
    // panel over the map, and the map's white plates.
    QTest::newRow("sidebar") << "sidebar" << "ff1a237e" << "ff1e1e1e";
    QTest::newRow("panel") << "panel" << "f2ffffff" << "f21e1e1e";
    QTest::newRow("plate") << "plate" << "ebffffff" << "ebffffff";
    // clang-format on
}

// Colours that the screens' looks depend on, in both themes.
void TestColorScheme::ownRoles()
{
    QFETCH(QString, role);
    QFETCH(QString, light);
    QFETCH(QString, dark);
    QVERIFY(AppColorScheme::ownRoleNames().contains(role));
    QCOMPARE(hex(AppColorScheme::light().role(role).rgba()), light);
    QCOMPARE(hex(AppColorScheme::dark().role(role).rgba()), dark);
}

void TestColorScheme::statusColours_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("light");
    QTest::addColumn<QString>("dark");

    // Green good, red attention, grey offline (a lighter grey on the dark theme).
    QTest::newRow("good") << int(StatusLevel::Good) << "ff4caf50"
                          << "ff4caf50";
    QTest::newRow("attention") << int(StatusLevel::Attention) << "fff44336"
                               << "fff44336";
    QTest::newRow("offline") << int(StatusLevel::Offline) << "ff9e9e9e"
                             << "ffbdbdbd";
    QTest::newRow("no such level reads as attention") << 17 << "fff44336"
                                                      << "fff44336";
}

void TestColorScheme::statusColours()
{
    QFETCH(int, level);
    QFETCH(QString, light);
    QFETCH(QString, dark);
    QCOMPARE(hex(AppColorScheme::light().statusColor(level).rgba()), light);
    QCOMPARE(hex(AppColorScheme::dark().statusColor(level).rgba()), dark);

    AppPalette palette;
    QCOMPARE(hex(palette.colors().statusColor(level).rgba()), light);
    palette.setDark(true);
    QCOMPARE(hex(palette.colors().statusColor(level).rgba()), dark);
}

// The value QML starts from when it reads a scheme is the light one, colour for colour.
void TestColorScheme::defaultIsTheLightScheme()
{
    const QMap<QString, QColor> made = AppColorScheme().roles();
    QCOMPARE(made, AppColorScheme::light().roles());
    QVERIFY(made != AppColorScheme::dark().roles());
}

// What a screen reads: the palette's scheme and a level's colour change together when
// the window switches the palette, and the registration page's light scheme stays.
void TestColorScheme::paletteFollowsTheShownTheme()
{
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData("import QtQml\n"
                      "import Zeroziz\n"
                      "QtObject {\n"
                      "    readonly property var offline: "
                      "AppPalette.colors.statusColor(StatusLevel.Offline)\n"
                      "    readonly property var card: AppPalette.colors.card\n"
                      "    readonly property var lightCard: AppPalette.light.card\n"
                      "    function show(dark) { AppPalette.dark = dark }\n"
                      "}\n",
                      QUrl(QStringLiteral("qrc:/tst_colorscheme/Probe.qml")));
    std::unique_ptr<QObject> object(component.create());
    QVERIFY2(object, qPrintable(component.errorString()));
    QCOMPARE(hex(object->property("offline").value<QColor>().rgba()), QStringLiteral("ff9e9e9e"));
    QCOMPARE(hex(object->property("card").value<QColor>().rgba()), QStringLiteral("ffffffff"));

    QVERIFY(QMetaObject::invokeMethod(object.get(), "show", Q_ARG(QVariant, true)));
    QCOMPARE(hex(object->property("offline").value<QColor>().rgba()), QStringLiteral("ffbdbdbd"));
    QCOMPARE(hex(object->property("card").value<QColor>().rgba()), QStringLiteral("ff1e1e1e"));
    QCOMPARE(hex(object->property("lightCard").value<QColor>().rgba()), QStringLiteral("ffffffff"));
}

// Screens and widgets take every colour from the palette: a colour value written in QML
// would not follow the theme, and the next screen would copy it.
void TestColorScheme::screensNameRolesOnly()
{
    const QRegularExpression colourValue(QStringLiteral(
        R"re(("#[0-9A-Fa-f]{3,8}"|Qt\.(rgba|hsla|hsva|color|tint|darker|lighter)\s*\()re"
        R"re(|"(white|black|red|green|blue|gray|grey|yellow|orange|purple|pink)"))re"));
    QStringList found;
    QDirIterator files(QStringLiteral(ZZ_SOURCE_DIR "/qml"), {QStringLiteral("*.qml")}, QDir::Files,
                       QDirIterator::Subdirectories);
    int count = 0;
    while (files.hasNext()) {
        QFile file(files.next());
        QVERIFY(file.open(QIODevice::ReadOnly));
        ++count;
        const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (colourValue.match(lines.at(i)).hasMatch())
                found << QStringLiteral("%1:%2: %3")
                             .arg(QDir(QStringLiteral(ZZ_SOURCE_DIR))
                                      .relativeFilePath(file.fileName()))
                             .arg(i + 1)
                             .arg(lines.at(i).trimmed());
        }
    }
    QVERIFY(count > 5);
    QCOMPARE(found, QStringList());
}

void TestColorScheme::referenceScheme_data()
{
    QTest::addColumn<QJsonObject>("entry");
    if (!m_referenceProblem.isEmpty()) {
        QTest::newRow("reference unavailable") << QJsonObject();
        return;
    }
    for (const QJsonValue &v : m_reference)
        QTest::newRow(qPrintable(rowName(v.toObject()))) << v.toObject();
}

// Against the reference run live: every dynamic colour of the brand seed's light and dark
// schemes, and of other seeds and contrast levels, equal to the last bit.
void TestColorScheme::referenceScheme()
{
    QFETCH(QJsonObject, entry);

    if (m_referenceUnreachable)
        QSKIP(qPrintable(m_referenceProblem +
                         QStringLiteral(" (the committed fixture is compared instead)")));
    QVERIFY2(m_referenceProblem.isEmpty(), qPrintable(m_referenceProblem));
    QCOMPARE(schemeDifferences(entry), QStringList());
}

QTEST_GUILESS_MAIN(TestColorScheme)
#include "tst_colorscheme.moc"
