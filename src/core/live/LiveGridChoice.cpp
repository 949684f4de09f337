#include "LiveGridChoice.h"

#include "LiveGridController.h"
#include "cameras/CameraRecord.h"

LiveGridChoice::LiveGridChoice(QObject *parent) : QObject(parent)
{}

void LiveGridChoice::setCameras(CameraProvider *cameras)
{
    if (cameras == m_cameras)
        return;
    if (m_cameras)
        m_cameras->disconnect(this);
    m_cameras = cameras;
    if (cameras)
        connect(cameras, &CameraProvider::camerasChanged, this, [this] {
            // Cameras that left the list leave the choice.
            QStringList kept;
            for (const QVariant &record : liveRecords()) {
                const QString imei = CameraRecord::bindImei(record.toMap());
                if (m_chosen.contains(imei))
                    kept.append(imei);
            }
            m_chosen = kept;
            Q_EMIT listChanged();
            ++m_revision;
            Q_EMIT choicesChanged();
        });
    Q_EMIT camerasChanged();
    Q_EMIT listChanged();
    fill();
}

QVariantList LiveGridChoice::liveRecords() const
{
    return m_cameras ? LiveGridController::liveCameras(m_cameras->cameras()) : QVariantList();
}

QVariantList LiveGridChoice::choices() const
{
    QVariantList list;
    for (const QVariant &value : liveRecords()) {
        const QVariantMap record = value.toMap();
        const QString imei = CameraRecord::bindImei(record);
        list.append(QVariantMap{
            {QStringLiteral("imei"), imei},
            {QStringLiteral("name"), CameraRecord::listRowName(record)},
            {QStringLiteral("online"), CameraRecord::isOnline(record)},
        });
    }
    return list;
}

void LiveGridChoice::setGridSize(int size)
{
    const int fitted = LiveGridController::sizeFor(size);
    if (fitted == m_gridSize)
        return;
    m_gridSize = fitted;
    fill();
}

void LiveGridChoice::preselect(const QStringList &imeis)
{
    m_preselected = imeis;
    m_chosen.clear();
    m_touched = false;
    fill();
}

void LiveGridChoice::fill()
{
    const QVariantList records = liveRecords();
    QStringList chosen;
    const auto take = [&](const QString &imei) {
        if (chosen.size() < m_gridSize && !chosen.contains(imei))
            chosen.append(imei);
    };
    for (const QString &imei : std::as_const(m_chosen))
        take(imei);
    for (const QString &imei : std::as_const(m_preselected)) {
        for (const QVariant &record : records) {
            if (CameraRecord::bindImei(record.toMap()) == imei)
                take(imei);
        }
    }
    if (!m_touched) {
        for (const QVariant &record : records) {
            if (CameraRecord::isOnline(record.toMap()))
                take(CameraRecord::bindImei(record.toMap()));
        }
    }
    m_chosen = chosen;
    ++m_revision;
    Q_EMIT choicesChanged();
}

bool LiveGridChoice::toggle(const QString &imei)
{
    m_touched = true;
    if (m_chosen.removeAll(imei) > 0) {
        ++m_revision;
        Q_EMIT choicesChanged();
        return true;
    }
    if (isFull())
        return false;
    for (const QVariant &record : liveRecords()) {
        if (CameraRecord::bindImei(record.toMap()) == imei) {
            m_chosen.append(imei);
            ++m_revision;
            Q_EMIT choicesChanged();
            return true;
        }
    }
    return false;
}

QVariantList LiveGridChoice::chosenCameras() const
{
    QVariantList chosen;
    for (const QVariant &record : liveRecords()) {
        if (m_chosen.contains(CameraRecord::bindImei(record.toMap())))
            chosen.append(record);
    }
    return chosen;
}
