// The camera list against the emulator: loading each shape of list reply and
// each failure, binding a camera, sorting by name and moving one camera, and
// the order body the cloud is told afterwards.
#include "EmulatorProcess.h"
#include "ServiceTestSetup.h"
#include "base/AppConfig.h"
#include "base/ProgramLog.h"
#include "cameras/CameraListModel.h"
#include "cameras/CameraRecord.h"
#include "cameras/CameraTask.h"
#include "platform/CredentialStore.h"
#include "providers/AuthProvider.h"
#include "providers/CameraProvider.h"

#include <QAbstractItemModelTester>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUuid>
#include <QtTest>

namespace {

const QString ListPath = QStringLiteral("/apiAppCamera/listCamera");
const QString AddPath = QStringLiteral("/apiAppCamera/addCamera");
const QString RenamePath = QStringLiteral("/apiAppCamera/updateNameCamera");
const QString OrderPath = QStringLiteral("/apiAppCamera/updateSortOrderCamera");

using TestSession::signIn;

// Waits for a provider operation; its result, or an invalid value if it
// never finished.
QVariant await(CameraTask *task)
{
    if (!task)
        return QVariant();
    QPointer<CameraTask> guard(task);
    if (task->isDone())
        return task->result().isValid() ? task->result() : QVariant(true);
    QSignalSpy finished(task, &CameraTask::finished);
    if (!finished.wait(20000))
        return QVariant();
    const QVariant result = finished.first().first();
    return result.isValid() ? result : QVariant(true);
}

QStringList imeis(const QVariantList &cameras)
{
    QStringList list;
    for (const QVariant &camera : cameras)
        list.append(CameraRecord::bindImei(camera.toMap()));
    return list;
}

QStringList modelImeis(const CameraListModel *model)
{
    QStringList list;
    for (int row = 0; row < model->rowCount(); ++row)
        list.append(model->data(model->index(row), CameraListModel::BindImeiRole).toString());
    return list;
}

QString listBody(const QStringList &rowsJson)
{
    return QStringLiteral(R"({"code":200,"msg":"ok","rows":[%1]})").arg(rowsJson.join(','));
}

} // namespace

class TestCameraProvider : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void loadsTheAccountsCameras();
    void replyShapes_data();
    void replyShapes();
    void failuresKeepTheList_data();
    void failuresKeepTheList();
    void reloadUpdatesRowsInPlace();
    void onlyTheFirstHundredCameras();
    void sortsByName_data();
    void sortsByName();
    void sortedOrderReachesTheCloud();
    void reorders_data();
    void reorders();
    void reorderOutsideTheListChangesNothing_data();
    void reorderOutsideTheListChangesNothing();
    void orderEntryWithoutImeiIsNull();
    void failedOrderSaveIsLogged();
    void addsCamera();
    void addCameraFailures_data();
    void addCameraFailures();
    void findsCameraByImei();

private:
    bool loadDemo(CameraProvider &provider);

    ServiceTestSetup m_setup;
    EmulatorProcess m_emulator;
    QStringList m_log;
    AppConfig m_appConfig;
};

void TestCameraProvider::initTestCase()
{
    QString error;
    QVERIFY2(m_setup.start(m_emulator, "camera-test", &error), qPrintable(error));
    m_appConfig = AppConfig::current();
    ProgramLog::setCapture(&m_log);
}

void TestCameraProvider::init()
{
    QVERIFY(m_emulator.reset());
    QVERIFY(signIn("demo@zeroziz.com", "Demo1234"));
    m_emulator.clearRequests();
    m_log.clear();
}

void TestCameraProvider::cleanup()
{
    AppConfig::setCurrent(m_appConfig);
}

void TestCameraProvider::cleanupTestCase()
{
    ProgramLog::setCapture(nullptr);
    m_emulator.stop();
}

bool TestCameraProvider::loadDemo(CameraProvider &provider)
{
    return await(provider.fetchCameras()).isValid() && provider.cameras().size() == 13;
}

void TestCameraProvider::loadsTheAccountsCameras()
{
    CameraProvider provider(nullptr);
    QAbstractItemModelTester tester(provider.model(),
                                    QAbstractItemModelTester::FailureReportingMode::QtTest);
    QVERIFY(provider.cameras().isEmpty());
    QVERIFY(!provider.isLoading());

    QList<bool> loadingSeen;
    connect(&provider, &CameraProvider::isLoadingChanged, this,
            [&] { loadingSeen.append(provider.isLoading()); });
    CameraTask *task = provider.fetchCameras();
    QVERIFY(provider.isLoading());
    QVERIFY(await(task).isValid());

    QCOMPARE(loadingSeen, (QList<bool>{true, false}));
    QVERIFY(!provider.isLoading());
    const QVariantList cameras = provider.cameras();
    QCOMPARE(cameras.size(), 13);
    QCOMPARE(imeis(cameras).first(), QStringLiteral("861234056000101"));
    QCOMPARE(imeis(cameras).last(), QStringLiteral("861234056000113"));
    QCOMPARE(modelImeis(provider.model()), imeis(cameras));
    // Records travel whole, unknown fields included.
    const QVariantMap first = cameras.first().toMap();
    QCOMPARE(first.value("subModelName").toString(), QStringLiteral("V2"));
    QCOMPARE(first.value("id").toInt(), 5001);

    const QJsonArray requests = m_emulator.requestsTo(ListPath);
    QCOMPARE(requests.size(), 1);
    QCOMPARE(requests.first().toObject().value("method").toString(), QStringLiteral("GET"));
    QVERIFY(m_log.isEmpty());
}

void TestCameraProvider::replyShapes_data()
{
    QTest::addColumn<QString>("body");
    QTest::addColumn<QStringList>("expected"); // the bindImei list; "keep" for the old list
    QTest::addColumn<bool>("logged");

    const QString a = R"({"bindImei":"A1","cameraName":"Alpha"})";
    const QString b = R"({"bindImei":"B2","cameraName":"beta"})";
    const QStringList keep{"keep"};

    QTest::newRow("rows at the top") << listBody({a, b}) << QStringList{"A1", "B2"} << false;
    QTest::newRow("rows in data")
        << QStringLiteral(R"({"code":200,"data":{"rows":[%1],"total":1}})").arg(b)
        << QStringList{"B2"} << false;
    QTest::newRow("null rows fall to data.rows")
        << QStringLiteral(R"({"code":200,"rows":null,"data":{"rows":[%1]}})").arg(a)
        << QStringList{"A1"} << false;
    QTest::newRow("top rows win over data.rows")
        << QStringLiteral(R"({"code":200,"rows":[%1],"data":{"rows":[%2,%1]}})").arg(a, b)
        << QStringList{"A1"} << false;
    QTest::newRow("code 200 written 200.0")
        << QStringLiteral(R"({"code":200.0,"rows":[%1]})").arg(a) << QStringList{"A1"} << false;
    QTest::newRow("empty rows empty the list") << listBody({}) << QStringList{} << false;
    QTest::newRow("neither rows nor data") << R"({"code":200,"msg":"ok"})" << keep << false;
    QTest::newRow("data without rows") << R"({"code":200,"data":{"total":0}})" << keep << false;
    QTest::newRow("data.rows null") << R"({"code":200,"data":{"rows":null}})" << keep << false;
    QTest::newRow("code 500") << QStringLiteral(R"({"code":500,"msg":"busy","rows":[%1]})").arg(a)
                              << keep << false;
    QTest::newRow("code as text") << QStringLiteral(R"({"code":"200","rows":[%1]})").arg(a) << keep
                                  << false;
    QTest::newRow("no code") << QStringLiteral(R"({"rows":[%1]})").arg(a) << keep << false;
    QTest::newRow("rows an object") << R"({"code":200,"rows":{"bindImei":"A1"}})" << keep << true;
    QTest::newRow("rows a text") << R"({"code":200,"rows":"A1,B2"})" << keep << true;
    QTest::newRow("data a text") << R"({"code":200,"data":"none"})" << keep << true;
    QTest::newRow("data an array")
        << QStringLiteral(R"({"code":200,"data":[%1]})").arg(a) << keep << true;
    QTest::newRow("data.rows an object") << R"({"code":200,"data":{"rows":{}}})" << keep << true;
    QTest::newRow("a row that is no object")
        << QStringLiteral(R"({"code":200,"rows":[%1,5]})").arg(a) << keep << true;
    QTest::newRow("odd field types are kept")
        << listBody({R"({"bindImei":"C3","cameraName":9,"isOnline":"true","signalPercent":"x"})"})
        << QStringList{"C3"} << false;
}

void TestCameraProvider::replyShapes()
{
    QFETCH(QString, body);
    QFETCH(QStringList, expected);
    QFETCH(bool, logged);

    CameraProvider provider(nullptr);
    QAbstractItemModelTester tester(provider.model(),
                                    QAbstractItemModelTester::FailureReportingMode::QtTest);
    QVERIFY(loadDemo(provider));
    const QVariantList before = provider.cameras();

    QVERIFY(m_emulator.setFault({{"path", ListPath}, {"body", body}}));
    QSignalSpy loading(&provider, &CameraProvider::isLoadingChanged);
    QSignalSpy listChanged(&provider, &CameraProvider::camerasChanged);
    QVERIFY(await(provider.fetchCameras()).isValid());

    QVERIFY(!provider.isLoading());
    QCOMPARE(loading.count(), 2);
    // The list notifies when a reply replaced it, and only then.
    QCOMPARE(listChanged.count(), expected == QStringList{"keep"} ? 0 : 1);
    if (expected == QStringList{"keep"})
        QCOMPARE(provider.cameras(), before);
    else
        QCOMPARE(imeis(provider.cameras()), expected);
    QCOMPARE(modelImeis(provider.model()), imeis(provider.cameras()));
    QCOMPARE(!m_log.isEmpty(), logged);
}

void TestCameraProvider::failuresKeepTheList_data()
{
    QTest::addColumn<QJsonObject>("fault");

    QTest::newRow("HTTP 500") << QJsonObject{{"status", 500}};
    QTest::newRow("HTTP 401") << QJsonObject{{"status", 401}};
    QTest::newRow("plain text") << QJsonObject{{"body", "maintenance"},
                                               {"contentType", "text/plain"}};
    QTest::newRow("a JSON array") << QJsonObject{{"body", "[]"}};
    QTest::newRow("dropped connection") << QJsonObject{{"drop", true}};
}

void TestCameraProvider::failuresKeepTheList()
{
    QFETCH(QJsonObject, fault);

    CameraProvider provider(nullptr);
    QVERIFY(loadDemo(provider));
    const QVariantList before = provider.cameras();
    m_log.clear();

    fault.insert("path", ListPath);
    QVERIFY(m_emulator.setFault(fault));
    QVERIFY(await(provider.fetchCameras()).isValid());
    QVERIFY(!provider.isLoading());
    QCOMPARE(provider.cameras(), before);
    QCOMPARE(provider.model()->rowCount(), 13);
    // The bare error, one line.
    QCOMPARE(m_log.size(), 1);
    QVERIFY2(m_log.first().contains("cloud service"), qPrintable(m_log.first()));
}

void TestCameraProvider::reloadUpdatesRowsInPlace()
{
    CameraProvider provider(nullptr);
    QAbstractItemModelTester tester(provider.model(),
                                    QAbstractItemModelTester::FailureReportingMode::QtTest);
    QVERIFY(loadDemo(provider));
    const QPersistentModelIndex third(provider.model()->index(2));

    // A camera bound elsewhere, then a reload.
    QSignalSpy resets(provider.model(), &QAbstractItemModel::modelReset);
    QSignalSpy inserts(provider.model(), &QAbstractItemModel::rowsInserted);
    CameraProvider other(nullptr);
    QVERIFY(await(other.addCamera("861234056000301", "Fresh")).toBool());
    QVERIFY(await(provider.fetchCameras()).isValid());

    QCOMPARE(provider.cameras().size(), 14);
    QCOMPARE(resets.count(), 0);
    QCOMPARE(inserts.count(), 1);
    QVERIFY(third.isValid());
    QCOMPARE(third.data(CameraListModel::BindImeiRole).toString(),
             QStringLiteral("861234056000103"));
}

void TestCameraProvider::onlyTheFirstHundredCameras()
{
    // An account with 150 cameras, on an emulator of its own.
    QFile seedFile(QStringLiteral(ZZ_SOURCE_DIR "/tools/cloud-emulator/seed.json"));
    QVERIFY(seedFile.open(QIODevice::ReadOnly));
    QJsonObject seed = QJsonDocument::fromJson(seedFile.readAll()).object();
    const QJsonObject model = seed.value("devices").toArray().first().toObject();
    QJsonArray devices;
    for (int i = 1; i <= 150; ++i) {
        QJsonObject device = model;
        QJsonObject camera = device.value("camera").toObject();
        const QString imei = QStringLiteral("8699000%1").arg(i, 8, 10, QLatin1Char('0'));
        camera.insert("id", 9000 + i);
        camera.insert("bindImei", imei);
        camera.insert("cameraName", QStringLiteral("Many %1").arg(i));
        camera.insert("sortIndex", i);
        device.insert("camera", camera);
        device.remove("media");
        devices.append(device);
    }
    seed.insert("devices", devices);
    QTemporaryDir dir;
    QFile out(dir.filePath("seed150.json"));
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(QJsonDocument(seed).toJson());
    out.close();

    EmulatorProcess many({QStringLiteral("--seed"), out.fileName()});
    QString error;
    QVERIFY2(many.start(&error), qPrintable(error));
    AppConfig config = m_appConfig;
    config.apiBaseUrl = many.baseUrl();
    config.caFile = many.caFile();
    QVERIFY2(config.applyTlsTrust(&error), qPrintable(error));
    AppConfig::setCurrent(config);
    QVERIFY(signIn("demo@zeroziz.com", "Demo1234"));

    CameraProvider provider(nullptr);
    QVERIFY(await(provider.fetchCameras()).isValid());
    QCOMPARE(provider.cameras().size(), 100);
    QCOMPARE(provider.model()->rowCount(), 100);
    QCOMPARE(imeis(provider.cameras()).last(), QStringLiteral("869900000000100"));
    QCOMPARE(many.requestsTo(ListPath).size(), 1);
    many.stop();
}

void TestCameraProvider::sortsByName_data()
{
    QTest::addColumn<bool>("ascending");
    QTest::addColumn<QStringList>("expected");

    // Alpha before beta whatever the case; a camera without a name sorts by
    // its IMEI, and digits come before letters; no collation, so "Š" comes
    // after "Z". Two equal keys keep their order.
    QTest::newRow("A to Z") << true << QStringList{"1abc", "A1", "A2", "B2", "Z9", "S1"};
    QTest::newRow("Z to A") << false << QStringList{"S1", "Z9", "B2", "A1", "A2", "1abc"};
}

void TestCameraProvider::sortsByName()
{
    QFETCH(bool, ascending);
    QFETCH(QStringList, expected);

    QVERIFY(m_emulator.setFault(
        {{"path", ListPath},
         {"body", listBody({R"({"bindImei":"B2","cameraName":"beta"})",
                            R"({"bindImei":"Z9","cameraName":"Zulu"})",
                            R"({"bindImei":"A1","cameraName":"Alpha"})", R"({"bindImei":"1abc"})",
                            R"({"bindImei":"S1","cameraName":"Štěp"})",
                            R"({"bindImei":"A2","cameraName":"ALPHA"})"})}}));
    CameraProvider provider(nullptr);
    QAbstractItemModelTester tester(provider.model(),
                                    QAbstractItemModelTester::FailureReportingMode::QtTest);
    QVERIFY(await(provider.fetchCameras()).isValid());
    m_emulator.clearRequests();

    QSignalSpy changed(&provider, &CameraProvider::camerasChanged);
    CameraTask *task = provider.sortCamerasByName(ascending);
    // Sorted and notified at once; the cloud hears of it afterwards.
    QCOMPARE(changed.count(), 1);
    QCOMPARE(imeis(provider.cameras()), expected);
    QVERIFY(await(task).isValid());
    QCOMPARE(modelImeis(provider.model()), expected);

    const QJsonArray sent = m_emulator.requestsTo(OrderPath);
    QCOMPARE(sent.size(), 1);
    const QJsonDocument body =
        QJsonDocument::fromJson(sent.first().toObject().value("body").toString().toUtf8());
    QVERIFY(body.isArray());
    QJsonArray expectedBody;
    for (int i = 0; i < expected.size(); ++i)
        expectedBody.append(QJsonObject{{"imei", expected.at(i)}, {"sortIndex", i + 1}});
    QCOMPARE(body.array(), expectedBody);
    // The list is not reloaded.
    QCOMPARE(m_emulator.requestsTo(ListPath).size(), 0);
}

void TestCameraProvider::sortedOrderReachesTheCloud()
{
    CameraProvider provider(nullptr);
    QVERIFY(loadDemo(provider));
    QVERIFY(await(provider.sortCamerasByName(true)).isValid());
    const QStringList sorted = imeis(provider.cameras());
    QCOMPARE(sorted.first(), QStringLiteral("861234056000107")); // no name: sorts by its IMEI
    QCOMPARE(sorted.last(), QStringLiteral("861234056000106"));  // "Workshop Test Unit"
    QVERIFY(m_log.isEmpty());

    CameraProvider fresh(nullptr);
    QVERIFY(await(fresh.fetchCameras()).isValid());
    QCOMPARE(imeis(fresh.cameras()), sorted);
}

void TestCameraProvider::reorders_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("first to the end (0 to 3)") << 0 << 3 << QStringList{"B", "C", "A"};
    QTest::newRow("last to the front (2 to 0)") << 2 << 0 << QStringList{"C", "A", "B"};
    QTest::newRow("first one down (0 to 2)") << 0 << 2 << QStringList{"B", "A", "C"};
    QTest::newRow("middle to the front") << 1 << 0 << QStringList{"B", "A", "C"};
    QTest::newRow("dropped where it was (1 to 1)") << 1 << 1 << QStringList{"A", "B", "C"};
    QTest::newRow("dropped just below itself (1 to 2)") << 1 << 2 << QStringList{"A", "B", "C"};
}

void TestCameraProvider::reorders()
{
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QStringList, expected);

    QVERIFY(m_emulator.setFault({{"path", ListPath},
                                 {"body", listBody({R"({"bindImei":"A"})", R"({"bindImei":"B"})",
                                                    R"({"bindImei":"C"})"})}}));
    CameraProvider provider(nullptr);
    QAbstractItemModelTester tester(provider.model(),
                                    QAbstractItemModelTester::FailureReportingMode::QtTest);
    QVERIFY(await(provider.fetchCameras()).isValid());
    m_emulator.clearRequests();

    QSignalSpy changed(&provider, &CameraProvider::camerasChanged);
    CameraTask *task = provider.reorderCameras(from, to);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(imeis(provider.cameras()), expected);
    QCOMPARE(modelImeis(provider.model()), expected);
    QVERIFY(await(task).isValid());

    const QJsonArray sent = m_emulator.requestsTo(OrderPath);
    QCOMPARE(sent.size(), 1);
    const QByteArray body = sent.first().toObject().value("body").toString().toUtf8();
    const QByteArray expectedBody =
        QStringLiteral(R"([{"imei":"%1","sortIndex":1},{"imei":"%2","sortIndex":2},)"
                       R"({"imei":"%3","sortIndex":3}])")
            .arg(expected.at(0), expected.at(1), expected.at(2))
            .toUtf8();
    QCOMPARE(body, expectedBody);
    QCOMPARE(m_emulator.requestsTo(ListPath).size(), 0);
}

void TestCameraProvider::reorderOutsideTheListChangesNothing_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");

    QTest::newRow("old index past the end") << 3 << 0;
    QTest::newRow("negative old index") << -1 << 1;
    QTest::newRow("new index past the end") << 0 << 4;
    QTest::newRow("negative new index") << 1 << -1;
}

void TestCameraProvider::reorderOutsideTheListChangesNothing()
{
    QFETCH(int, from);
    QFETCH(int, to);

    QVERIFY(m_emulator.setFault({{"path", ListPath},
                                 {"body", listBody({R"({"bindImei":"A"})", R"({"bindImei":"B"})",
                                                    R"({"bindImei":"C"})"})}}));
    CameraProvider provider(nullptr);
    QVERIFY(await(provider.fetchCameras()).isValid());
    m_emulator.clearRequests();
    QVERIFY(await(provider.reorderCameras(from, to)).isValid());
    QCOMPARE(imeis(provider.cameras()), (QStringList{"A", "B", "C"}));
    QCOMPARE(m_emulator.requestsTo(OrderPath).size(), 0);
    QVERIFY(!provider.moveCamera(from, to));
}

void TestCameraProvider::orderEntryWithoutImeiIsNull()
{
    QVERIFY(m_emulator.setFault(
        {{"path", ListPath},
         {"body", listBody({R"({"bindImei":"A","cameraName":"b"})", R"({"cameraName":"a"})",
                            R"({"bindImei":null,"cameraName":"c"})"})}}));
    CameraProvider provider(nullptr);
    QVERIFY(await(provider.fetchCameras()).isValid());
    m_emulator.clearRequests();
    QVERIFY(await(provider.sortCamerasByName(true)).isValid());

    const QJsonArray sent = m_emulator.requestsTo(OrderPath);
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent.first().toObject().value("body").toString(),
             QStringLiteral(R"([{"imei":null,"sortIndex":1},{"imei":"A","sortIndex":2},)"
                            R"({"imei":null,"sortIndex":3}])"));
}

void TestCameraProvider::failedOrderSaveIsLogged()
{
    CameraProvider provider(nullptr);
    QVERIFY(loadDemo(provider));
    QVERIFY(m_emulator.setFault({{"path", OrderPath}, {"status", 502}}));
    m_log.clear();
    QVERIFY(await(provider.reorderCameras(0, 13)).isValid());

    QCOMPARE(imeis(provider.cameras()).last(), QStringLiteral("861234056000101"));
    QCOMPARE(m_log.size(), 1);
    QCOMPARE(m_log.first(),
             QStringLiteral("Error saving sort order: The cloud service answered with HTTP "
                            "status 502"));
}

void TestCameraProvider::addsCamera()
{
    CameraProvider provider(nullptr);
    QVERIFY(loadDemo(provider));
    m_emulator.clearRequests();

    QSignalSpy loading(&provider, &CameraProvider::isLoadingChanged);
    QSignalSpy listChanged(&provider, &CameraProvider::camerasChanged);
    // The name goes out as typed, spaces and all.
    QCOMPARE(await(provider.addCamera("861234056000301", " Gate Cam ")), QVariant(true));
    // The reload's notifications.
    QCOMPARE(loading.count(), 2);
    QCOMPARE(listChanged.count(), 1);

    const QJsonArray requests = m_emulator.requests();
    QStringList paths;
    for (const QJsonValue &request : requests)
        paths.append(request.toObject().value("path").toString());
    QCOMPARE(paths, (QStringList{AddPath, RenamePath, ListPath}));
    QCOMPARE(requests.at(0).toObject().value("body").toString(),
             QStringLiteral(R"({"imei":"861234056000301"})"));
    QCOMPARE(requests.at(1).toObject().value("body").toString(),
             QStringLiteral(R"({"imei":"861234056000301","cameraName":" Gate Cam "})"));

    QCOMPARE(provider.cameras().size(), 14);
    const QVariantMap added = provider.cameraByImei("861234056000301");
    QCOMPARE(added.value("cameraName").toString(), QStringLiteral(" Gate Cam "));
    QVERIFY(m_log.isEmpty());
}

void TestCameraProvider::addCameraFailures_data()
{
    QTest::addColumn<QString>("imei");
    QTest::addColumn<QJsonObject>("fault");
    QTest::addColumn<QStringList>("paths"); // the requests made
    QTest::addColumn<bool>("logged");

    QTest::newRow("already bound: refused")
        << "861234056000101" << QJsonObject() << QStringList{AddPath} << false;
    QTest::newRow("unknown camera: refused")
        << "000000000000000" << QJsonObject() << QStringList{AddPath} << false;
    QTest::newRow("bind code as text")
        << "861234056000302"
        << QJsonObject{{"path", AddPath}, {"body", R"({"code":"200","msg":"ok"})"}}
        << QStringList{AddPath} << false;
    QTest::newRow("bind fails with HTTP 500")
        << "861234056000302" << QJsonObject{{"path", AddPath}, {"status", 500}}
        << QStringList{AddPath} << true;
    // Bound, but the rename never arrives: a failure, and no reload.
    QTest::newRow("rename dropped")
        << "861234056000303" << QJsonObject{{"path", RenamePath}, {"drop", true}}
        << QStringList{AddPath, RenamePath} << true;
    QTest::newRow("rename HTTP 503")
        << "861234056000303" << QJsonObject{{"path", RenamePath}, {"status", 503}}
        << QStringList{AddPath, RenamePath} << true;
}

void TestCameraProvider::addCameraFailures()
{
    QFETCH(QString, imei);
    QFETCH(QJsonObject, fault);
    QFETCH(QStringList, paths);
    QFETCH(bool, logged);

    CameraProvider provider(nullptr);
    QVERIFY(loadDemo(provider));
    const QVariantList before = provider.cameras();
    if (!fault.isEmpty())
        QVERIFY(m_emulator.setFault(fault));
    m_emulator.clearRequests();
    m_log.clear();

    QCOMPARE(await(provider.addCamera(imei, "Name")), QVariant(false));
    QStringList made;
    for (const QJsonValue &request : m_emulator.requests()) {
        const QString path = request.toObject().value("path").toString();
        // A dropped request may be sent again by the network stack.
        if (made.isEmpty() || made.last() != path)
            made.append(path);
    }
    QCOMPARE(made, paths);
    QCOMPARE(provider.cameras(), before);
    QVERIFY(!provider.isLoading());
    QCOMPARE(!m_log.isEmpty(), logged);
}

void TestCameraProvider::findsCameraByImei()
{
    QVERIFY(m_emulator.setFault(
        {{"path", ListPath},
         {"body", listBody({R"({"cameraName":"no imei"})",
                            R"({"bindImei":"B2","cameraName":"beta","latitude":"1.5"})"})}}));
    CameraProvider provider(nullptr);
    QVERIFY(await(provider.fetchCameras()).isValid());
    QCOMPARE(provider.cameraByImei("B2").value("cameraName").toString(), QStringLiteral("beta"));
    QVERIFY(provider.cameraByImei("C3").isEmpty());
    QVERIFY(provider.cameraByImei(QString()).isEmpty());
    QVERIFY(provider.cameraByImei("").isEmpty());
}

QTEST_GUILESS_MAIN(TestCameraProvider)
#include "tst_cameraprovider.moc"
