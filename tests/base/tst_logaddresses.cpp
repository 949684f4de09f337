// Addresses in the program's output lose their query and fragment, where a signed address
// keeps its access right: in any text, and in every message Qt's logging passes on once the
// filter is installed (Qt's own warnings on a failed picture among them).
#include "base/LogAddresses.h"

#include <QLoggingCategory>
#include <QtTest>

Q_LOGGING_CATEGORY(lcTest, "zeroziz.test")

namespace {

QStringList captured;

void capture(QtMsgType, const QMessageLogContext &, const QString &message)
{
    captured.append(message);
}

} // namespace

class TestLogAddresses : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void withoutQueries_data();
    void withoutQueries();
    void everyMessageIsFiltered();
};

void TestLogAddresses::withoutQueries_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    QTest::newRow("Qt's warning on a failed picture")
        << "QML QQuickImage: Error transferring https://oss.example/m/IMG_0001.JPG?OSSAccessKeyId="
           "LTAI5t&Expires=1767225600&Signature=abc%2Bdef%3D - server replied: Forbidden"
        << "QML QQuickImage: Error transferring https://oss.example/m/IMG_0001.JPG?… - server "
           "replied: Forbidden";
    QTest::newRow("two addresses")
        << "from http://a.example/x?k=1 to https://b.example/y#frag."
        << "from http://a.example/x?… to https://b.example/y?…";
    QTest::newRow("in quotes") << "loading \"https://h/p.png?sig=1\" failed"
                               << "loading \"https://h/p.png?…\" failed";
    QTest::newRow("an rtsp address") << "rtsp://127.0.0.1:8554/live/861?t=5"
                                     << "rtsp://127.0.0.1:8554/live/861?…";
    QTest::newRow("no query") << "GET https://h/files/a.jpg -> 404" << "GET https://h/files/a.jpg -> 404";
    QTest::newRow("a question without an address") << "Retry? (y/n)" << "Retry? (y/n)";
    QTest::newRow("nothing") << "" << "";
}

void TestLogAddresses::withoutQueries()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(LogAddresses::withoutQueries(text), expected);
}

void TestLogAddresses::everyMessageIsFiltered()
{
    const QtMessageHandler before = qInstallMessageHandler(capture);
    LogAddresses::installMessageFilter();
    qWarning("Error transferring https://oss.example/a.jpg?Signature=secret - server replied: 403");
    qCWarning(lcTest) << "failed:" << QUrl("https://oss.example/b.jpg?Expires=1&Signature=secret");
    qInstallMessageHandler(before);

    QCOMPARE(captured.size(), 2);
    for (const QString &line : std::as_const(captured))
        QVERIFY2(!line.contains(QLatin1String("secret")), qPrintable(line));
    QCOMPARE(captured.first(),
             QStringLiteral("Error transferring https://oss.example/a.jpg?… - server replied: 403"));
}

QTEST_GUILESS_MAIN(TestLogAddresses)
#include "tst_logaddresses.moc"
