#include "CameraReaders.h"

#include "CameraRecord.h"

CameraReaders::CameraReaders(QObject *parent) : QObject(parent)
{}

QVariant CameraReaders::latitude(const QVariantMap &record) const
{
    return CameraRecord::variantOf(CameraRecord::latitude(record));
}

QVariant CameraReaders::longitude(const QVariantMap &record) const
{
    return CameraRecord::variantOf(CameraRecord::longitude(record));
}

QVariant CameraReaders::locationName(const QVariantMap &record) const
{
    return CameraRecord::variantOf(CameraRecord::locationName(record));
}
