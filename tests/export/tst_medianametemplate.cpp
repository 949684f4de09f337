// The naming template of an export and the names it gives: what is refused and why, what each
// field reads from a record, how a name is made safe and kept within 255 bytes, and how two
// items that would share a name keep their own.
#include "export/ExportNames.h"
#include "export/MediaNameTemplate.h"

#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

using Problem = MediaNameTemplate::Problem;
using Language = StringCatalogue::Language;
Q_DECLARE_METATYPE(MediaNameTemplate::Problem)

namespace {

MediaNameTemplate::Fields sampleFields()
{
    MediaNameTemplate::Fields fields;
    fields.camera = QStringLiteral("Ridge Trail North");
    fields.imei = QStringLiteral("861234056000101");
    fields.date = QStringLiteral("2026-12-23");
    fields.time = QStringLiteral("214012");
    fields.id = QStringLiteral("3210");
    fields.name = QStringLiteral("IMG_0210.JPG");
    fields.ext = QStringLiteral("jpg");
    fields.visit = QStringLiteral("2026-12-23_213855");
    return fields;
}

QVariantMap record(const char *json)
{
    return QJsonDocument::fromJson(json).object().toVariantMap();
}

} // namespace

class TestMediaNameTemplate : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void problems_data();
    void problems();
    void problemsAreTold();
    void rendering_data();
    void rendering();
    void fieldsOfRecords_data();
    void fieldsOfRecords();
    void sharedNames_data();
    void sharedNames();
    void journalNamesAreKept();
};

void TestMediaNameTemplate::problems_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<Problem>("problem");
    QTest::addColumn<QString>("detail");

    QTest::newRow("the default") << MediaNameTemplate::defaultText() << Problem::None << "";
    QTest::newRow("one file name") << "{id}.{ext}" << Problem::None << "";
    QTest::newRow("backslashes make folders too")
        << "{camera}\\{date}\\{id}.{ext}" << Problem::None << "";
    QTest::newRow("dots inside a name") << "{date}/..{id}...{ext}" << Problem::None << "";
    QTest::newRow("every field") << "{camera}-{imei}/{date}/{visit}/{time}_{id}_{name}.{ext}"
                                 << Problem::None << "";
    QTest::newRow("empty") << "" << Problem::Empty << "";
    QTest::newRow("blank") << "   " << Problem::Empty << "";
    QTest::newRow("absolute") << "/home/{id}.{ext}" << Problem::AbsolutePath << "";
    QTest::newRow("absolute after blanks") << "  /tmp/{id}" << Problem::AbsolutePath << "";
    QTest::newRow("a backslash root") << "\\{id}" << Problem::AbsolutePath << "";
    QTest::newRow("a network share") << "\\\\server\\share\\{id}" << Problem::AbsolutePath << "";
    QTest::newRow("a drive") << "C:\\Users\\{id}" << Problem::AbsolutePath << "";
    QTest::newRow("a drive's own folder") << "d:{id}" << Problem::AbsolutePath << "";
    QTest::newRow("the folder above") << "../{id}.{ext}" << Problem::DotFolder << "";
    QTest::newRow("the folder above, deeper") << "{camera}/../../{id}" << Problem::DotFolder << "";
    QTest::newRow("the folder above, backslashes")
        << "{camera}\\..\\{id}" << Problem::DotFolder << "";
    QTest::newRow("here") << "./{id}" << Problem::DotFolder << "";
    QTest::newRow("three dots") << "{camera}/.../{id}" << Problem::DotFolder << "";
    QTest::newRow("two slashes") << "{camera}//{id}" << Problem::EmptyFolder << "";
    QTest::newRow("a slash at the end") << "{camera}/" << Problem::EmptyFolder << "";
    QTest::newRow("a blank folder") << "{camera}/ /{id}" << Problem::EmptyFolder << "";
    QTest::newRow("unknown field") << "{camera}/{where}/{id}" << Problem::UnknownField << "where";
    QTest::newRow("a field's name is whole") << "{visits}/{id}" << Problem::UnknownField << "visits";
    QTest::newRow("fields have small letters") << "{ID}" << Problem::UnknownField << "ID";
    QTest::newRow("an empty field") << "a{}b" << Problem::UnknownField << "";
    QTest::newRow("unclosed") << "{camera/{id}" << Problem::StrayBrace << "";
    QTest::newRow("unclosed at the end") << "{id}.{ext" << Problem::StrayBrace << "";
    QTest::newRow("a closing brace alone") << "id}.jpg" << Problem::StrayBrace << "";
    QTest::newRow("a brace in a field") << "{a{id}" << Problem::StrayBrace << "";
}

void TestMediaNameTemplate::problems()
{
    QFETCH(QString, text);
    QFETCH(Problem, problem);
    QFETCH(QString, detail);
    const MediaNameTemplate parsed = MediaNameTemplate::parse(text);
    QCOMPARE(parsed.problem(), problem);
    QCOMPARE(parsed.isValid(), problem == Problem::None);
    QCOMPARE(parsed.detail(), detail);
    QCOMPARE(parsed.text(), text);
    if (problem != Problem::None)
        QVERIFY(parsed.render(sampleFields()).isEmpty());
}

void TestMediaNameTemplate::problemsAreTold()
{
    // Every refusal has its reason in both languages; the unknown field is named in it.
    const QStringList refused = {"", "/a", "../a", "a//b", "{nope}", "{a"};
    for (const QString &text : refused) {
        const MediaNameTemplate parsed = MediaNameTemplate::parse(text);
        const QString english = parsed.problemText(Language::English);
        const QString chinese = parsed.problemText(Language::Chinese);
        QVERIFY2(!english.isEmpty() && !chinese.isEmpty(), qPrintable(text));
        QVERIFY(english != chinese);
    }
    QCOMPARE(MediaNameTemplate::parse("{nope}").problemText(Language::English),
             QStringLiteral("The name template has an unknown field: {nope}"));
    QCOMPARE(MediaNameTemplate::parse("{id}").problemText(Language::English), QString());
}

void TestMediaNameTemplate::rendering_data()
{
    QTest::addColumn<QString>("text");
    // The sample fields with one changed ("field=value"), or none.
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("path");

    QTest::newRow("the default") << MediaNameTemplate::defaultText() << ""
                                 << "Ridge Trail North/2026-12-23/214012_3210.jpg";
    QTest::newRow("backslashes become slashes") << "{imei}\\{date}\\{name}"
                                                << ""
                                                << "861234056000101/2026-12-23/IMG_0210.JPG";
    QTest::newRow("a folder per visit") << "{camera}/{visit}/{time}_{id}.{ext}"
                                        << ""
                                        << "Ridge Trail North/2026-12-23_213855/214012_3210.jpg";
    QTest::newRow("literal text kept") << "Export {date}/{camera} - {id}.{ext}"
                                       << ""
                                       << "Export 2026-12-23/Ridge Trail North - 3210.jpg";
    QTest::newRow("a slash in a value stays in its name")
        << MediaNameTemplate::defaultText() << "camera=North/South"
        << "North_South/2026-12-23/214012_3210.jpg";
    QTest::newRow("a value of two dots cannot climb") << "{camera}/{id}.{ext}"
                                                      << "camera=.."
                                                      << "media/3210.jpg";
    QTest::newRow("a value that climbs is one name") << "{camera}/{id}.{ext}"
                                                     << "camera=../../etc"
                                                     << "_.._etc/3210.jpg";
    QTest::newRow("a backslash path in a value") << "{camera}/{id}.{ext}"
                                                 << "camera=..\\..\\Windows"
                                                 << "_.._Windows/3210.jpg";
    QTest::newRow("a drive in a value") << "{camera}/{id}.{ext}"
                                        << "camera=C:\\x"
                                        << "C__x/3210.jpg";
    QTest::newRow("Windows' characters") << "{camera}/{id}.{ext}"
                                         << "camera=a<b>c:d\"e|f?g*h"
                                         << "a_b_c_d_e_f_g_h/3210.jpg";
    QTest::newRow("a reserved device as a folder") << "{camera}/{id}.{ext}"
                                                   << "camera=CON"
                                                   << "_CON/3210.jpg";
    QTest::newRow("a reserved device with an extension") << "{camera}/{id}.{ext}"
                                                         << "camera=lpt1.txt"
                                                         << "_lpt1.txt/3210.jpg";
    QTest::newRow("a reserved device as a file") << "{camera}"
                                                 << "camera=nul"
                                                 << "_nul";
    QTest::newRow("trailing dots and spaces go") << "{camera}/{id}.{ext}"
                                                 << "camera=Hill. . "
                                                 << "Hill/3210.jpg";
    QTest::newRow("a hidden name is not made") << "{camera}/{id}"
                                               << "camera=.cache"
                                               << "cache/3210";
    QTest::newRow("control characters") << "{camera}/{id}"
                                        << "camera=a\tb\nc"
                                        << "a_b_c/3210";
    QTest::newRow("Chinese names") << "{camera}/{id}.{ext}"
                                   << "camera=竹林 东"
                                   << "竹林 东/3210.jpg";
}

void TestMediaNameTemplate::rendering()
{
    QFETCH(QString, text);
    QFETCH(QString, change);
    QFETCH(QString, path);
    MediaNameTemplate::Fields fields = sampleFields();
    if (!change.isEmpty()) {
        const QString field = change.section(QLatin1Char('='), 0, 0);
        const QString value = change.section(QLatin1Char('='), 1);
        if (field == QLatin1String("camera"))
            fields.camera = value;
    }
    const MediaNameTemplate parsed = MediaNameTemplate::parse(text);
    QVERIFY(parsed.isValid());
    const QString made = parsed.render(fields);
    QCOMPARE(made, path);
    // Whatever the values, the path stays inside the folder it is joined to.
    QVERIFY(QFileInfo(QStringLiteral("/dest/") + made).absoluteFilePath().startsWith("/dest/"));
}

void TestMediaNameTemplate::fieldsOfRecords_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("cameraName");
    // The first capture of the item's visit, when it is known; yyyy-MM-dd HH:mm:ss.
    QTest::addColumn<QString>("visitStart");
    // camera|imei|date|time|id|name|ext|visit
    QTest::addColumn<QString>("fields");

    QTest::newRow("a photo")
        << QByteArray(
               R"({"id":3210,"fileType":"0","captureTime":"2026-12-23 21:40:12","filePath":"https://h/files/media/1/100/IMG_0210.JPG"})")
        << "Ridge"
        << "" << "Ridge|42|2026-12-23|214012|3210|IMG_0210.JPG|jpg|2026-12-23_214012";
    QTest::newRow("a video with a T and a zone, not converted")
        << QByteArray(
               R"({"id":"77","fileType":"1","captureTime":"2026-01-02T03:04:05+08:00","filePath":"https://h/MOV_0007.MP4"})")
        << "Ridge"
        << "" << "Ridge|42|2026-01-02|030405|77|MOV_0007.MP4|mp4|2026-01-02_030405";
    QTest::newRow("no name: the IMEI")
        << QByteArray(
               R"({"id":1,"captureTime":"2026-12-23 00:00:00","filePath":"https://h/a.jpeg"})")
        << "  "
        << "" << "42|42|2026-12-23|000000|1|a.jpeg|jpeg|2026-12-23_000000";
    QTest::newRow("no capture time")
        << QByteArray(R"({"id":2,"filePath":"https://h/IMG_1.JPG"})") << "Ridge"
        << "" << "Ridge|42|undated|000000|2|IMG_1.JPG|jpg|undated";
    QTest::newRow("a capture time that does not parse")
        << QByteArray(R"({"id":3,"captureTime":"yesterday","filePath":"https://h/IMG_1.JPG"})")
        << "Ridge"
        << "" << "Ridge|42|undated|000000|3|IMG_1.JPG|jpg|undated";
    QTest::newRow("a query is no part of the name")
        << QByteArray(
               R"({"id":4,"fileType":"1","captureTime":"2026-12-23 10:11:12","filePath":"https://h/hd/MOV_9.MP4?Expires=1&Signature=x"})")
        << "Ridge"
        << "" << "Ridge|42|2026-12-23|101112|4|MOV_9.MP4|mp4|2026-12-23_101112";
    QTest::newRow("a name without extension: by the kind")
        << QByteArray(
               R"({"id":5,"fileType":"1","captureTime":"2026-12-23 10:11:12","filePath":"https://h/stream"})")
        << "Ridge"
        << "" << "Ridge|42|2026-12-23|101112|5|stream|mp4|2026-12-23_101112";
    QTest::newRow("a capture within its visit")
        << QByteArray(
               R"({"id":3211,"fileType":"0","captureTime":"2026-12-23 21:40:12","filePath":"https://h/files/media/1/100/IMG_0211.JPG"})")
        << "Ridge"
        << "2026-12-23 21:38:55" << "Ridge|42|2026-12-23|214012|3211|IMG_0211.JPG|jpg|2026-12-23_213855";
    QTest::newRow("no capture time: a visit of its own, undated")
        << QByteArray(R"({"id":7,"filePath":"https://h/IMG_7.JPG"})") << "Ridge"
        << "" << "Ridge|42|undated|000000|7|IMG_7.JPG|jpg|undated";
    QTest::newRow("a number 1 is a photo")
        << QByteArray(R"({"id":6,"fileType":1,"filePath":"https://h/x"})") << "Ridge"
        << "" << "Ridge|42|undated|000000|6|x|jpg|undated";
}

void TestMediaNameTemplate::fieldsOfRecords()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, cameraName);
    QFETCH(QString, visitStart);
    QFETCH(QString, fields);
    const MediaNameTemplate::Fields made = MediaNameTemplate::fieldsOf(
        record(json.constData()), QStringLiteral("42"), cameraName,
        QDateTime::fromString(visitStart, QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    const QStringList got = {made.camera, made.imei, made.date, made.time,
                             made.id,     made.name, made.ext,  made.visit};
    QCOMPARE(got.join(QLatin1Char('|')), fields);
}

void TestMediaNameTemplate::sharedNames_data()
{
    QTest::addColumn<QStringList>("paths");
    QTest::addColumn<QStringList>("claimed");

    QTest::newRow("distinct names stay") << QStringList{"a/1.jpg", "a/2.jpg", "b/1.jpg"}
                                         << QStringList{"a/1.jpg", "a/2.jpg", "b/1.jpg"};
    QTest::newRow("the same name is numbered")
        << QStringList{"a/1.jpg", "a/1.jpg", "a/1.jpg"}
        << QStringList{"a/1.jpg", "a/1 (2).jpg", "a/1 (3).jpg"};
    QTest::newRow("case does not make names distinct")
        << QStringList{"A/x.JPG", "a/X.jpg"} << QStringList{"A/x.JPG", "a/X (2).jpg"};
    QTest::newRow("a numbered name taken already")
        << QStringList{"x (2).jpg", "x.jpg", "x.jpg"}
        << QStringList{"x (2).jpg", "x.jpg", "x (3).jpg"};
    QTest::newRow("no extension") << QStringList{"a/README", "a/README"}
                                  << QStringList{"a/README", "a/README (2)"};
    const QString full = QString(251, QLatin1Char('n')) + QStringLiteral(".jpg");
    QTest::newRow("255 bytes, numbered within them")
        << QStringList{"d/" + full, "d/" + full}
        << QStringList{"d/" + full, "d/" + QString(247, QLatin1Char('n')) + " (2).jpg"};
}

void TestMediaNameTemplate::sharedNames()
{
    QFETCH(QStringList, paths);
    QFETCH(QStringList, claimed);
    ExportNames names;
    QStringList got;
    for (qsizetype i = 0; i < paths.size(); ++i)
        got.append(names.claim(paths.at(i), QString::number(i)));
    QCOMPARE(got, claimed);
    for (const QString &path : got) {
        for (const QString &name : path.split(QLatin1Char('/')))
            QVERIFY(name.toUtf8().size() <= MediaNameTemplate::MaxComponentBytes);
    }
    // An item asking again keeps what it has.
    QCOMPARE(names.claim(paths.last(), QString::number(paths.size() - 1)), claimed.last());
}

void TestMediaNameTemplate::journalNamesAreKept()
{
    // A name from an earlier run stays its item's; another item of that name moves on, and
    // the first item asking again gets its own back.
    ExportNames names;
    names.reserve(QStringLiteral("a/1 (2).jpg"), QStringLiteral("second"));
    QCOMPARE(names.claim(QStringLiteral("a/1.jpg"), QStringLiteral("first")),
             QStringLiteral("a/1.jpg"));
    QCOMPARE(names.claim(QStringLiteral("a/1.jpg"), QStringLiteral("third")),
             QStringLiteral("a/1 (3).jpg"));
    QVERIFY(names.isHeldByOther(QStringLiteral("A/1 (2).JPG"), QStringLiteral("first")));
    QVERIFY(!names.isHeldByOther(QStringLiteral("a/1 (2).jpg"), QStringLiteral("second")));
    QVERIFY(!names.isHeldByOther(QStringLiteral("a/9.jpg"), QStringLiteral("first")));
}

QTEST_GUILESS_MAIN(TestMediaNameTemplate)
#include "tst_medianametemplate.moc"
