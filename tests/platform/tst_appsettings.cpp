// Every value the program keeps, under the key and in the form that the next
// start, the command-line tool and older versions read: each accessor against
// the store itself, addressed by the key as written down.
#include "platform/AppSettings.h"
#include "platform/Preferences.h"

#include <QTemporaryDir>
#include <QTest>

#include <functional>

using Write = std::function<void(AppSettings &)>;
using Read = std::function<QVariant(const AppSettings &)>;

Q_DECLARE_METATYPE(Write)
Q_DECLARE_METATYPE(Read)

namespace {

// What the store holds under `key`, read as `type` ("text", "list" or "int").
QVariant storedValue(const Preferences &store, const QString &key, const QString &type)
{
    if (type == QLatin1String("list"))
        return store.getStringList(key);
    if (type == QLatin1String("int"))
        return store.getInt(key);
    return store.getString(key);
}

} // namespace

class TestAppSettings : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_config.isValid());
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config.path()));
    }

    void init()
    {
        Preferences store;
        for (const char *key :
             {"saved_email", "remembered_email", "account_history", "user_info", "theme_mode",
              "token_signed_out_Zeroziz Native", "token_signed_out_zz%2Fa%252Fb%5Cc",
              "local_media_861234056000101", "local_media_861234056000102"})
            store.remove(QString::fromLatin1(key));
        QVERIFY(store.sync());
    }

    void eachValueUnderItsKey_data()
    {
        QTest::addColumn<Write>("write");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("type");
        QTest::addColumn<Read>("read");
        QTest::addColumn<QVariant>("expected");

        const QString text = QStringLiteral("text");
        const QString list = QStringLiteral("list");
        const QString number = QStringLiteral("int");
        const QStringList two{"b@x.com", "a@x.com"};
        const QStringList media{R"({"id":1,"localPath":"/tmp/a.jpg"})"};

        QTest::newRow("saved_email")
            << Write([](AppSettings &s) { s.setSavedEmail("demo@zeroziz.com"); }) << "saved_email"
            << text << Read([](const AppSettings &s) { return s.savedEmail(); })
            << QVariant("demo@zeroziz.com");
        QTest::newRow("remembered_email")
            << Write([](AppSettings &s) { s.setRememberedEmail("new@x.com"); })
            << "remembered_email" << text
            << Read([](const AppSettings &s) { return s.rememberedEmail(); })
            << QVariant("new@x.com");
        QTest::newRow("account_history")
            << Write([two](AppSettings &s) { s.setAccountHistory(two); }) << "account_history"
            << list << Read([](const AppSettings &s) { return s.accountHistory(); })
            << QVariant(two);
        QTest::newRow("user_info")
            << Write([](AppSettings &s) { s.setUserInfo(QStringLiteral(R"({"username":"Ann"})")); })
            << "user_info" << text << Read([](const AppSettings &s) { return *s.userInfo(); })
            << QVariant(R"({"username":"Ann"})");
        QTest::newRow("theme_mode")
            << Write([](AppSettings &s) { s.setThemeMode(2); }) << "theme_mode" << number
            << Read([](const AppSettings &s) { return *s.themeMode(); }) << QVariant(2);
        QTest::newRow("token_signed_out_ and the service") << Write([](AppSettings &s) {
            s.setSignedOutOrigin("Zeroziz Native", "https://cloud.example.com");
        }) << "token_signed_out_Zeroziz Native" << text << Read([](const AppSettings &s) {
            return s.signedOutOrigin("Zeroziz Native");
        }) << QVariant("https://cloud.example.com");
        // A slash would make a group, and "a%2Fb" must not meet "a/b".
        QTest::newRow("token_signed_out_ and an odd service")
            << Write([](AppSettings &s) { s.setSignedOutOrigin("zz/a%2Fb\\c", "*"); })
            << "token_signed_out_zz%2Fa%252Fb%5Cc" << text
            << Read([](const AppSettings &s) { return s.signedOutOrigin("zz/a%2Fb\\c"); })
            << QVariant("*");
        QTest::newRow("local_media_ and the IMEI")
            << Write([media](AppSettings &s) { s.setLocalMedia("861234056000101", media); })
            << "local_media_861234056000101" << list
            << Read([](const AppSettings &s) { return s.localMedia("861234056000101"); })
            << QVariant(media);
        // The IMEI comes from the cloud: a slash in it must not open a group of keys.
        QTest::newRow("local_media_ and an odd IMEI")
            << Write([media](AppSettings &s) { s.setLocalMedia("86/a%2Fb\\c", media); })
            << "local_media_86%2Fa%252Fb%5Cc" << list
            << Read([](const AppSettings &s) { return s.localMedia("86/a%2Fb\\c"); })
            << QVariant(media);
    }

    void eachValueUnderItsKey()
    {
        QFETCH(Write, write);
        QFETCH(QString, key);
        QFETCH(QString, type);
        QFETCH(Read, read);
        QFETCH(QVariant, expected);

        {
            AppSettings settings;
            write(settings);
            QVERIFY(settings.sync());
        }
        Preferences store;
        QVERIFY(store.contains(key));
        QCOMPARE(storedValue(store, key, type), expected);
        // And back: what is stored under the key is what the accessor reads.
        QCOMPARE(read(AppSettings()), expected);
    }

    void absentValues()
    {
        const AppSettings settings;
        QCOMPARE(settings.savedEmail(), QString());
        QCOMPARE(settings.rememberedEmail(), QString());
        QCOMPARE(settings.accountHistory(), QStringList());
        QCOMPARE(settings.userInfo(), std::nullopt);
        QCOMPARE(settings.themeMode(), std::nullopt);
        QCOMPARE(settings.signedOutOrigin("Zeroziz Native"), QString());
        QCOMPARE(settings.localMedia("861234056000101"), QStringList());
    }

    void removalsAndOddValues()
    {
        Preferences store;
        store.setString("user_info", QString());
        store.setString("theme_mode", "dark");
        store.setString("token_signed_out_Zeroziz Native", "https://cloud.example.com");
        store.setString("token_signed_out_zz%2Fa%252Fb%5Cc", "*");
        QVERIFY(store.sync());

        AppSettings settings;
        // An empty record is still a stored one (its reader reports it broken).
        QCOMPARE(settings.userInfo(), std::optional<QString>(QString()));
        // Text that is no number is no mode.
        QCOMPARE(settings.themeMode(), std::nullopt);

        // Each service's marker is its own: none of these is another's.
        QCOMPARE(settings.signedOutOrigin("zz/a/b\\c"), QString());
        QCOMPARE(settings.signedOutOrigin("zz/a%2Fb/c"), QString());
        QCOMPARE(settings.signedOutOrigin("Zeroziz Native/"), QString());

        settings.setUserInfo(std::nullopt);
        settings.setSignedOutOrigin("Zeroziz Native", QString());
        QVERIFY(settings.sync());
        Preferences fresh;
        QVERIFY(!fresh.contains("user_info"));
        QVERIFY(!fresh.contains("token_signed_out_Zeroziz Native"));
        QCOMPARE(fresh.getString("token_signed_out_zz%2Fa%252Fb%5Cc"), QStringLiteral("*"));
    }

    void localMediaIsPerCamera()
    {
        AppSettings settings;
        settings.setLocalMedia("861234056000101", {"one"});
        settings.setLocalMedia("861234056000102", {"two", "three"});
        QCOMPARE(settings.localMedia("861234056000101"), QStringList{"one"});
        QCOMPARE(settings.localMedia("861234056000102"), (QStringList{"two", "three"}));
        // Nor do IMEIs meet whose escaped forms could be taken for each other.
        settings.setLocalMedia("86/1", {"slash"});
        QCOMPARE(settings.localMedia("86%2F1"), QStringList());
        QCOMPARE(settings.localMedia("86/1"), QStringList{"slash"});
    }

private:
    QTemporaryDir m_config;
};

QTEST_GUILESS_MAIN(TestAppSettings)
#include "tst_appsettings.moc"
