#include "FakeFileManager.h"

namespace {
const QString Service = QStringLiteral("org.freedesktop.FileManager1");
const QString Path = QStringLiteral("/org/freedesktop/FileManager1");
} // namespace

FakeFileManager::~FakeFileManager()
{
    if (!m_listening)
        return;
    m_bus.unregisterObject(Path);
    m_bus.unregisterService(Service);
}

bool FakeFileManager::listen(QDBusConnection bus)
{
    m_bus = bus;
    m_listening = true;
    return bus.registerObject(Path, this, QDBusConnection::ExportScriptableSlots) &&
           bus.registerService(Service);
}

void FakeFileManager::ShowItems(const QStringList &uris, const QString &startupId)
{
    Q_UNUSED(startupId)
    shown.append(uris);
}
