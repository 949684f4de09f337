#include "OpenedUrls.h"

void OpenedUrls::open(const QUrl &url)
{
    urls.append(url);
}
