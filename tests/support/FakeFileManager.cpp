#include "FakeFileManager.h"

void FakeFileManager::ShowItems(const QStringList &uris, const QString &startupId)
{
    Q_UNUSED(startupId)
    shown.append(uris);
}
