#include "LiveStreamOptions.h"
#include "video/MpvOptions.h"
#include "video/PlaybackTime.h"

#include <QTest>
#include <limits>

using List = MpvOptions::List;
Q_DECLARE_METATYPE(MpvOptions::List)

class TestMpvOptions : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void adapt_data();
    void adapt();
    void liveStreamOptions();
    void creationOptions();
    void keyValueList_data();
    void keyValueList();
    void playbackTime_data();
    void playbackTime();
};

void TestMpvOptions::adapt_data()
{
    QTest::addColumn<QVariantMap>("options");
    QTest::addColumn<List>("lavfBase");
    QTest::addColumn<List>("expected");

    // clang-format off
    QTest::newRow("nothing") << QVariantMap() << List() << List();
    QTest::newRow("plain options pass as they are")
        << QVariantMap{{"cache", "no"}, {"rtsp-transport", "tcp"}} << List()
        << List{{"cache", "no"}, {"rtsp-transport", "tcp"}};
    QTest::newRow("framedrop yes is vo")
        << QVariantMap{{"framedrop", "yes"}} << List() << List{{"framedrop", "vo"}};
    QTest::newRow("framedrop's own values stay")
        << QVariantMap{{"framedrop", "decoder+vo"}} << List() << List{{"framedrop", "decoder+vo"}};
    QTest::newRow("vo gpu is the render API's output")
        << QVariantMap{{"vo", "gpu"}} << List() << List{{"vo", "libmpv"}};
    QTest::newRow("any vo is the render API's output")
        << QVariantMap{{"vo", "x11"}} << List() << List{{"vo", "libmpv"}};
    QTest::newRow("hwdec auto is auto-safe")
        << QVariantMap{{"hwdec", "auto"}} << List() << List{{"hwdec", "auto-safe"}};
    QTest::newRow("hwdec no stays")
        << QVariantMap{{"hwdec", "no"}} << List() << List{{"hwdec", "no"}};
    QTest::newRow("fflags goes to libavformat, added to its defaults")
        << QVariantMap{{"fflags", "nobuffer"}} << List()
        << List{{"demuxer-lavf-o", "fflags=+nobuffer"}};
    QTest::newRow("a signed fflags stays as written")
        << QVariantMap{{"fflags", "-autobsf"}} << List()
        << List{{"demuxer-lavf-o", "fflags=-autobsf"}};
    QTest::newRow("fflags joins the configuration's lavf options")
        << QVariantMap{{"fflags", "nobuffer"}} << List{{"protocol_whitelist", "file,tcp"}}
        << List{{"demuxer-lavf-o", "protocol_whitelist=%8%file,tcp,fflags=+nobuffer"}};
    QTest::newRow("the configuration's lavf options alone")
        << QVariantMap() << List{{"timeout", "5000000"}}
        << List{{"demuxer-lavf-o", "timeout=5000000"}};
    QTest::newRow("demuxer-lavf-o as text is merged, a key given twice once")
        << QVariantMap{{"demuxer-lavf-o", "probesize=32,timeout=1"}} << List{{"timeout", "5000000"}}
        << List{{"demuxer-lavf-o", "timeout=1,probesize=32"}};
    QTest::newRow("demuxer-lavf-o as a map")
        << QVariantMap{{"demuxer-lavf-o", QVariantMap{{"analyzeduration", 100000}}}} << List()
        << List{{"demuxer-lavf-o", "analyzeduration=100000"}};
    QTest::newRow("profile first, so the options beside it win")
        << QVariantMap{{"audio-buffer", "0.05"}, {"profile", "low-latency"}} << List()
        << List{{"profile", "low-latency"}, {"audio-buffer", "0.05"}};
    QTest::newRow("booleans and numbers as mpv reads them")
        << QVariantMap{{"untimed", true}, {"mute", false}, {"volume", 40}} << List()
        << List{{"mute", "no"}, {"untimed", "yes"}, {"volume", "40"}};
    // clang-format on
}

void TestMpvOptions::adapt()
{
    QFETCH(QVariantMap, options);
    QFETCH(List, lavfBase);
    QFETCH(List, expected);
    QCOMPARE(MpvOptions::adapt(options, lavfBase), expected);
}

void TestMpvOptions::liveStreamOptions()
{
    const QVariantMap live = ::liveStreamOptions();
    const List expected = {
        {"profile", "low-latency"},
        {"audio-buffer", "0.05"},
        {"cache", "no"},
        {"demuxer-max-back-bytes", "32768"},
        {"demuxer-max-bytes", "32768"},
        {"framedrop", "vo"},
        {"hwdec", "auto-safe"},
        {"rtsp-transport", "tcp"},
        {"untimed", "yes"},
        {"vo", "libmpv"},
        {"demuxer-lavf-o", "protocol_whitelist=file,fflags=+nobuffer"},
    };
    QCOMPARE(MpvOptions::adapt(live, {{"protocol_whitelist", "file"}}), expected);
}

void TestMpvOptions::creationOptions()
{
    MpvOptions::Configuration live;
    live.title = QStringLiteral("RTSP Live Stream");
    live.bufferSize = 32768;
    live.allowedProtocols =
        QStringList{"udp", "rtp", "tcp", "tls", "data", "file", "http", "https", "crypto"};
    live.networkTimeout = 10;
    live.extra = QVariantMap{{"vo", "gpu"}};
    const List options = MpvOptions::forCreation(live);

    const auto valueOf = [&options](const QString &name) {
        QString value;
        for (const auto &[key, v] : options) {
            if (key == name)
                value = v; // the last one wins, as in mpv
        }
        return value;
    };
    QCOMPARE(valueOf("vo"), QStringLiteral("libmpv"));
    QCOMPARE(valueOf("keep-open"), QStringLiteral("yes"));
    QCOMPARE(valueOf("hwdec"), QStringLiteral("auto-safe"));
    QCOMPARE(valueOf("ytdl"), QStringLiteral("no"));
    QCOMPARE(valueOf("load-scripts"), QStringLiteral("no"));
    QCOMPARE(valueOf("title"), QStringLiteral("RTSP Live Stream"));
    QCOMPARE(valueOf("demuxer-max-bytes"), QStringLiteral("32768"));
    QCOMPARE(valueOf("demuxer-max-back-bytes"), QStringLiteral("32768"));
    QCOMPARE(valueOf("network-timeout"), QStringLiteral("10"));
    QCOMPARE(valueOf("demuxer-lavf-o"),
             QStringLiteral("protocol_whitelist=%43%udp,rtp,tcp,tls,data,file,http,https,crypto,"
                            "timeout=10000000"));
    QCOMPARE(MpvOptions::lavfOptions(live),
             (List{{"protocol_whitelist", "udp,rtp,tcp,tls,data,file,http,https,crypto"},
                   {"timeout", "10000000"}}));

    // The default configuration: 32 MiB each way, no title, no lavf entry
    // without protocols or time-out.
    MpvOptions::Configuration plain;
    plain.networkTimeout = 0;
    const List defaults = MpvOptions::forCreation(plain);
    bool sawLavf = false;
    QString maxBytes;
    for (const auto &[key, value] : defaults) {
        sawLavf = sawLavf || key == QLatin1String("demuxer-lavf-o");
        if (key == QLatin1String("demuxer-max-bytes"))
            maxBytes = value;
        QVERIFY(key != QLatin1String("title"));
        QVERIFY(key != QLatin1String("network-timeout"));
    }
    QVERIFY(!sawLavf);
    QCOMPARE(maxBytes, QStringLiteral("33554432"));
}

void TestMpvOptions::keyValueList_data()
{
    QTest::addColumn<List>("entries");
    QTest::addColumn<QString>("expected");

    // clang-format off
    QTest::newRow("plain") << List{{"a", "1"}, {"b", "two"}} << "a=1,b=two";
    QTest::newRow("a comma is quoted with its length") << List{{"p", "x,y"}} << "p=%3%x,y";
    QTest::newRow("an equals sign is quoted") << List{{"p", "a=b"}} << "p=%3%a=b";
    QTest::newRow("the length counts UTF-8 bytes") << List{{"t", "日,本"}} << "t=%7%日,本";
    QTest::newRow("a leading quote character is quoted") << List{{"t", "%1%"}} << "t=%3%%1%";
    QTest::newRow("empty value") << List{{"t", ""}} << "t=";
    // clang-format on
}

void TestMpvOptions::keyValueList()
{
    QFETCH(List, entries);
    QFETCH(QString, expected);
    QCOMPARE(MpvOptions::keyValueList(entries), expected);
}

void TestMpvOptions::playbackTime_data()
{
    QTest::addColumn<double>("seconds");
    QTest::addColumn<QString>("expected");

    // clang-format off
    QTest::newRow("zero") << 0.0 << "0:00";
    QTest::newRow("rounded down") << 5.99 << "0:05";
    QTest::newRow("a minute") << 60.0 << "1:00";
    QTest::newRow("just under an hour") << 3599.9 << "59:59";
    QTest::newRow("an hour") << 3600.0 << "1:00:00";
    QTest::newRow("hours, minutes padded") << 2 * 3600.0 + 5 * 60 + 7 << "2:05:07";
    QTest::newRow("negative") << -3.0 << "0:00";
    QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << "0:00";
    QTest::newRow("infinite") << std::numeric_limits<double>::infinity() << "0:00";
    // clang-format on
}

void TestMpvOptions::playbackTime()
{
    QFETCH(double, seconds);
    QFETCH(QString, expected);
    QCOMPARE(PlaybackTime::text(seconds), expected);
}

QTEST_GUILESS_MAIN(TestMpvOptions)
#include "tst_mpvoptions.moc"
