#include "platform/Preferences.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

// Within one process QSettings hands back the values it was given; the file
// format's quirks show only when another process reads the file. So every
// check also runs in a child process (this program, started with
// ZZ_PREFS_READ=<key>) that prints what Preferences reads.
namespace {

QJsonObject readInThisProcess(const QString &key, int intFallback)
{
    Preferences preferences;
    return {
        {"contains", preferences.contains(key)},
        {"string", preferences.getString(key, QStringLiteral("<fallback>"))},
        {"int", preferences.getInt(key, intFallback)},
        {"hasInt", preferences.hasInt(key)},
        {"list", QJsonArray::fromStringList(preferences.getStringList(key))},
    };
}

int childMain(const QString &key, int intFallback)
{
    const QByteArray json = QJsonDocument(readInThisProcess(key, intFallback)).toJson();
    std::fwrite(json.constData(), 1, size_t(json.size()), stdout);
    return 0;
}

} // namespace

class TestPreferences : public QObject {
    Q_OBJECT

    QTemporaryDir m_config;

    QJsonObject readInChild(const QString &key, int intFallback)
    {
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("ZZ_PREFS_READ", key);
        environment.insert("ZZ_PREFS_INT_FALLBACK", QString::number(intFallback));
        child.setProcessEnvironment(environment);
        child.start(QCoreApplication::applicationFilePath(), {});
        if (!child.waitForFinished(60000) || child.exitCode() != 0) {
            qWarning() << "child failed:" << child.readAllStandardError();
            return {};
        }
        return QJsonDocument::fromJson(child.readAllStandardOutput()).object();
    }

    // Checks a key both here and in a fresh process reading the file.
    void expectEverywhere(const QString &key, int intFallback,
                          const std::function<void(const QJsonObject &)> &check)
    {
        Preferences writer;
        QVERIFY(writer.sync());
        check(readInThisProcess(key, intFallback));
        if (QTest::currentTestFailed())
            return;
        const QJsonObject child = readInChild(key, intFallback);
        QVERIFY2(!child.isEmpty(), "the child process gave no answer");
        check(child);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_config.isValid());
        // Before the first QSettings, which fixes the path for the process;
        // the child processes inherit it.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config.path()));
        Preferences preferences;
        preferences.setString(QStringLiteral("probe"), QStringLiteral("x"));
        QVERIFY(preferences.sync());
        QVERIFY2(QFile::exists(m_config.filePath(QStringLiteral("Zeroziz/Zeroziz Native.conf"))),
                 "preferences are not where the organisation and application names put them");
    }

    void stringLists_data()
    {
        QTest::addColumn<QStringList>("value");
        QTest::newRow("empty") << QStringList();
        QTest::newRow("one element") << QStringList{"a@example.com"};
        QTest::newRow("one empty text") << QStringList{""};
        QTest::newRow("one element with a comma") << QStringList{"a,b"};
        QTest::newRow("one element that looks like a typed value") << QStringList{"@Invalid()"};
        QTest::newRow("two") << QStringList{"a@example.com", "b@example.com"};
        QTest::newRow("ten, in order")
            << QStringList{"j", "i", "h", "g", "f", "e", "d", "c", "b", "a"};
        QTest::newRow("with empty elements") << QStringList{"", "x", ""};
        QTest::newRow("non-ASCII and JSON")
            << QStringList{"用户@example.com", R"({"id":1,"path":"/tmp/a b.jpg"})"};
    }

    void stringLists()
    {
        QFETCH(QStringList, value);
        const QString key = QStringLiteral("list_") + QTest::currentDataTag();
        {
            Preferences preferences;
            preferences.setStringList(key, value);
        }
        expectEverywhere(key, 0, [&](const QJsonObject &read) {
            QCOMPARE(read.value("contains").toBool(), true);
            QStringList list;
            for (const QJsonValue &item : read.value("list").toArray())
                list << item.toString();
            QCOMPARE(list, value);
        });
    }

    void integers_data()
    {
        QTest::addColumn<QString>("storedText"); // set with setString
        QTest::addColumn<int>("storedInt");      // set with setInt when storedText is null
        QTest::addColumn<int>("expected");
        QTest::addColumn<bool>("isInt");
        const int fallback = -99; // the fallback passed by the test
        QTest::newRow("integer") << QString() << 2 << 2 << true;
        QTest::newRow("zero") << QString() << 0 << 0 << true;
        QTest::newRow("negative") << QString() << -17 << -17 << true;
        QTest::newRow("largest") << QString() << INT_MAX << INT_MAX << true;
        QTest::newRow("digits as text") << "12" << 0 << 12 << true;
        QTest::newRow("letters") << "abc" << 0 << fallback << false;
        QTest::newRow("digits then letters") << "12abc" << 0 << fallback << false;
        QTest::newRow("decimal") << "1.5" << 0 << fallback << false;
        QTest::newRow("too large") << "2147483648" << 0 << fallback << false;
        QTest::newRow("empty text") << "" << 0 << fallback << false;
    }

    void integers()
    {
        QFETCH(QString, storedText);
        QFETCH(int, storedInt);
        QFETCH(int, expected);
        QFETCH(bool, isInt);
        const QString key = QStringLiteral("int_") + QTest::currentDataTag();
        {
            Preferences preferences;
            if (storedText.isNull())
                preferences.setInt(key, storedInt);
            else
                preferences.setString(key, storedText);
        }
        expectEverywhere(key, -99, [&](const QJsonObject &read) {
            QCOMPARE(read.value("int").toInt(), expected);
            QCOMPARE(read.value("hasInt").toBool(), isInt);
        });
    }

    void strings_data()
    {
        QTest::addColumn<QString>("value");
        QTest::newRow("plain") << "alice@example.com";
        QTest::newRow("empty") << "";
        QTest::newRow("with commas") << "a, b, c";
        QTest::newRow("with an equals sign and semicolon") << "a=b; c";
        QTest::newRow("looks like a typed value") << "@Variant(abc)";
        QTest::newRow("JSON record") << R"({"username":"Ann","avatar":"https://x/y.png?a=1,2"})";
        QTest::newRow("multi-line and non-ASCII") << "第一行\nsecond \"line\"\\";
    }

    void strings()
    {
        QFETCH(QString, value);
        const QString key = QStringLiteral("text_") + QTest::currentDataTag();
        {
            Preferences preferences;
            preferences.setString(key, value);
        }
        expectEverywhere(key, 0, [&](const QJsonObject &read) {
            QCOMPARE(read.value("string").toString(), value);
        });
    }

    void absentAndRemoved()
    {
        const QString key = QStringLiteral("removed_key");
        {
            Preferences preferences;
            preferences.setInt(key, 5);
            QVERIFY(preferences.sync());
            preferences.remove(key);
        }
        expectEverywhere(key, 7, [&](const QJsonObject &read) {
            QCOMPARE(read.value("contains").toBool(), false);
            QCOMPARE(read.value("string").toString(), QStringLiteral("<fallback>"));
            QCOMPARE(read.value("int").toInt(), 7);
            QCOMPARE(read.value("hasInt").toBool(), false);
            QCOMPARE(read.value("list").toArray().size(), 0);
        });
    }

    void changesSeenByAnotherInstance()
    {
        Preferences first;
        Preferences second;
        first.setString(QStringLiteral("shared"), QStringLiteral("one"));
        QCOMPARE(second.getString(QStringLiteral("shared")), QStringLiteral("one"));
        second.setString(QStringLiteral("shared"), QStringLiteral("two"));
        QCOMPARE(first.getString(QStringLiteral("shared")), QStringLiteral("two"));
    }
};

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QString childKey = qEnvironmentVariable("ZZ_PREFS_READ");
    if (!childKey.isEmpty())
        return childMain(childKey, qEnvironmentVariableIntValue("ZZ_PREFS_INT_FALLBACK"));
    TestPreferences test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_preferences.moc"
