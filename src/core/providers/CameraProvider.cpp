#include "CameraProvider.h"

#include "base/ProgramLog.h"
#include "cameras/CameraRecord.h"
#include "cameras/CameraTask.h"
#include "review/OfflineCopy.h"
#include "review/ReviewBook.h"
#include "services/ApiService.h"
#include "services/CloudReply.h"

#include <QJSEngine>
#include <QPointer>

#include <algorithm>

namespace {

QPointer<CameraProvider> sharedInstance;

bool isAbsent(const QVariant &value)
{
    return !value.isValid() || value.typeId() == QMetaType::Nullptr;
}

} // namespace

CameraProvider::CameraProvider(QObject *parent)
    : QObject(parent), m_api(new ApiService(this)), m_model(new CameraListModel(this))
{}

CameraProvider::~CameraProvider() = default;

CameraProvider *CameraProvider::create(QQmlEngine *, QJSEngine *)
{
    Q_ASSERT(sharedInstance);
    QJSEngine::setObjectOwnership(sharedInstance, QJSEngine::CppOwnership);
    return sharedInstance;
}

void CameraProvider::setInstance(CameraProvider *instance)
{
    sharedInstance = instance;
}

CameraProvider *CameraProvider::instance()
{
    return sharedInstance;
}

CameraTask *CameraProvider::fetchCameras()
{
    auto *task = new CameraTask(this);
    load([task](bool answered) { task->finish(answered); });
    return task;
}

void CameraProvider::load(const std::function<void(bool)> &done)
{
    m_isLoading = true;
    Q_EMIT isLoadingChanged();

    // Overlapping loads are not guarded: each clears the flag as it ends and
    // the reply that arrives last decides the list.
    ApiCall *call = m_api->getCameraList();
    connect(call, &ApiCall::finished, this, [this, done](const QVariantMap &reply) {
        const bool replaced = applyListReply(reply);
        if (replaced) {
            m_fetchedAt = QDateTime::currentDateTime();
            OfflineCopy::current().saveList(m_cameras, m_fetchedAt);
            setOffline(false);
        }
        finishLoad(replaced);
        done(CloudReply::isSuccess(reply));
    });
    connect(call, &ApiCall::errorOccurred, this, [this, done](const QString &error) {
        ProgramLog::write(error);
        finishLoad(goOffline());
        done(false);
    });
}

bool CameraProvider::applyListReply(const QVariantMap &reply)
{
    // A refusal keeps the list; so does a successful reply that carries no rows.
    if (!CloudReply::isSuccess(reply))
        return false;
    QVariant rows = reply.value(QStringLiteral("rows"));
    if (isAbsent(rows)) {
        const QVariant data = reply.value(QStringLiteral("data"));
        if (isAbsent(data))
            return false;
        if (data.typeId() != QMetaType::QVariantMap) {
            ProgramLog::write(QStringLiteral("The camera list's data is not an object"));
            return false;
        }
        rows = data.toMap().value(QStringLiteral("rows"));
        if (isAbsent(rows))
            return false;
    }
    if (rows.typeId() != QMetaType::QVariantList) {
        ProgramLog::write(QStringLiteral("The camera list's rows are not an array"));
        return false;
    }
    const QVariantList list = rows.toList();
    // A row that is not an object is no camera record; such a list is taken
    // for a reply of the wrong shape rather than drawn half.
    for (const QVariant &row : list) {
        if (row.typeId() != QMetaType::QVariantMap) {
            ProgramLog::write(QStringLiteral("The camera list holds a row that is not an object"));
            return false;
        }
    }
    setCameras(list);
    ReviewBook *book = ReviewBook::instance();
    m_listAccount = book ? book->account() : QString();
    return true;
}

void CameraProvider::finishLoad(bool listReplaced)
{
    m_isLoading = false;
    if (listReplaced)
        Q_EMIT camerasChanged();
    Q_EMIT isLoadingChanged();
}

bool CameraProvider::goOffline()
{
    const OfflineCopy copy = OfflineCopy::current();
    ReviewBook *book = ReviewBook::instance();
    const QString account = book ? book->account() : QString();
    bool replaced = false;
    // What is shown may be another account's (signed out and in again meanwhile): it is
    // never shown as this one's.
    if (m_cameras.isEmpty() || account != m_listAccount) {
        const std::optional<OfflineCopy::Snapshot> kept = copy.list();
        const QVariantList rows = kept ? kept->rows : QVariantList();
        replaced = rows != m_cameras || account != m_listAccount;
        m_fetchedAt = kept ? kept->fetchedAt : QDateTime();
        setCameras(rows);
        m_listAccount = account;
    }
    setOffline(true);
    return replaced;
}

void CameraProvider::setOffline(bool offline)
{
    m_offline = offline;
    // The time changes with every load, the flag not always.
    Q_EMIT offlineChanged();
}

QString CameraProvider::offlineFetchedText() const
{
    return fetchedText(m_fetchedAt, QDateTime::currentDateTime());
}

QString CameraProvider::fetchedText(const QDateTime &fetchedAt, const QDateTime &now)
{
    if (!fetchedAt.isValid())
        return QString();
    const QDateTime local = fetchedAt.toLocalTime();
    if (local.date() == now.toLocalTime().date())
        return local.toString(QStringLiteral("HH:mm"));
    return local.toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

void CameraProvider::setCameras(const QVariantList &cameras)
{
    m_cameras = cameras;
    m_model->setCameras(m_cameras);
}

CameraTask *CameraProvider::addCamera(const QString &imei, const QString &name)
{
    auto *task = new CameraTask(this);
    auto fail = [task](const QString &error) {
        ProgramLog::write(error);
        task->finish(false);
    };
    ApiCall *bind = m_api->addCamera(imei);
    connect(bind, &ApiCall::errorOccurred, task, fail);
    connect(bind, &ApiCall::finished, task,
            [this, task, imei, name, fail](const QVariantMap &reply) {
                // The service's reason is not shown; the caller has its own words.
                if (!CloudReply::isSuccess(reply)) {
                    task->finish(false);
                    return;
                }
                // Bound but not named is reported as a failure too: the user asked
                // for both, and the list is not reloaded.
                ApiCall *rename = m_api->updateNameCamera(imei, name);
                connect(rename, &ApiCall::errorOccurred, task, fail);
                connect(rename, &ApiCall::finished, task,
                        [this, task] { load([task](bool) { task->finish(true); }); });
            });
    return task;
}

CameraTask *CameraProvider::sortCamerasByName(bool ascending)
{
    QList<QString> keys;
    keys.reserve(m_cameras.size());
    QList<int> order(m_cameras.size());
    for (int i = 0; i < m_cameras.size(); ++i) {
        keys.append(CameraRecord::sortKey(m_cameras.at(i).toMap()));
        order[i] = i;
    }
    // Equal keys keep their present order in both directions.
    std::stable_sort(order.begin(), order.end(), [&](int left, int right) {
        const int comparison = CameraRecord::compareSortKeys(keys.at(left), keys.at(right));
        return ascending ? comparison < 0 : comparison > 0;
    });
    QVariantList sorted;
    sorted.reserve(m_cameras.size());
    for (int index : order)
        sorted.append(m_cameras.at(index));
    setCameras(sorted);
    Q_EMIT camerasChanged();

    auto *task = new CameraTask(this);
    saveSortOrder([task] { task->finish(); });
    return task;
}

bool CameraProvider::moveCamera(int oldIndex, int newIndex)
{
    const int count = int(m_cameras.size());
    if (oldIndex < 0 || oldIndex >= count || newIndex < 0 || newIndex > count)
        return false;
    QVariantList moved = m_cameras;
    const QVariant record = moved.takeAt(oldIndex);
    moved.insert(oldIndex < newIndex ? newIndex - 1 : newIndex, record);
    setCameras(moved);
    return true;
}

CameraTask *CameraProvider::reorderCameras(int oldIndex, int newIndex)
{
    auto *task = new CameraTask(this);
    if (!moveCamera(oldIndex, newIndex)) {
        // A drop outside the list changes nothing, so there is no order to send.
        ProgramLog::write(QStringLiteral("Reorder ignored: index %1 to %2 in a list of %3")
                              .arg(oldIndex)
                              .arg(newIndex)
                              .arg(m_cameras.size()));
        task->finish();
        return task;
    }
    Q_EMIT camerasChanged();
    saveSortOrder([task] { task->finish(); });
    return task;
}

QVariantList CameraProvider::sortOrder() const
{
    QVariantList order;
    order.reserve(m_cameras.size());
    for (int i = 0; i < m_cameras.size(); ++i) {
        const QString imei = CameraRecord::bindImei(m_cameras.at(i).toMap());
        order.append(QVariantMap{
            {QStringLiteral("imei"), imei.isNull() ? QVariant::fromValue(nullptr) : QVariant(imei)},
            {QStringLiteral("sortIndex"), i + 1},
        });
    }
    return order;
}

void CameraProvider::saveSortOrder(const std::function<void()> &done)
{
    ApiCall *call = m_api->updateSortOrderCamera(sortOrder());
    connect(call, &ApiCall::finished, this, [done] { done(); });
    connect(call, &ApiCall::errorOccurred, this, [done](const QString &error) {
        ProgramLog::write(QStringLiteral("Error saving sort order: ") + error);
        done();
    });
}

QVariantMap CameraProvider::cameraByImei(const QString &imei) const
{
    // A record without `bindImei` is no answer to any question.
    if (imei.isEmpty())
        return QVariantMap();
    for (const QVariant &camera : m_cameras) {
        const QVariantMap record = camera.toMap();
        if (CameraRecord::bindImei(record) == imei)
            return record;
    }
    return QVariantMap();
}
