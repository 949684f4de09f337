#include "CloudMediaList.h"

#include "MediaListModel.h"
#include "services/ApiService.h"

CloudMediaList::CloudMediaList(QObject *parent)
    : QObject(parent), m_api(new ApiService(this)), m_model(new MediaListModel(this))
{}

CloudMediaList::~CloudMediaList() = default;

void CloudMediaList::setImei(const QString &imei)
{
    if (imei == m_imei)
        return;
    m_imei = imei;
    Q_EMIT imeiChanged();
    restart();
    Q_EMIT stateChanged();
}

bool CloudMediaList::loadNextPage()
{
    const std::optional<int> page = m_paging.begin();
    if (!page)
        return false;
    Q_EMIT stateChanged();
    ApiCall *call = m_api->getListSDMedias(m_imei, *page);
    m_call = call;
    const int number = *page;
    connect(call, &ApiCall::finished, this, [this, call, number](const QVariantMap &reply) {
        if (m_call == call)
            onReply(number, reply);
    });
    connect(call, &ApiCall::errorOccurred, this, [this, call](const QString &error) {
        if (m_call != call)
            return;
        m_call.clear();
        m_paging.finish();
        Q_EMIT stateChanged();
        Q_EMIT loadFailed(error);
    });
    return true;
}

void CloudMediaList::refresh()
{
    restart();
    Q_EMIT stateChanged();
    loadNextPage();
}

void CloudMediaList::restart()
{
    if (m_call) {
        m_call->disconnect(this);
        m_call.clear();
    }
    m_paging.reset();
    m_model->clear();
}

void CloudMediaList::onReply(int page, const QVariantMap &reply)
{
    m_call.clear();
    const MediaPaging::Page result = m_paging.accept(page, reply);
    m_paging.finish();
    switch (result.kind) {
    case MediaPaging::Page::Kind::Replace:
        m_model->setRecords(result.rows);
        break;
    case MediaPaging::Page::Kind::Append:
        m_model->appendRecords(result.rows);
        break;
    case MediaPaging::Page::Kind::Unchanged:
    case MediaPaging::Page::Kind::Malformed:
        break;
    }
    Q_EMIT stateChanged();
    if (result.kind == MediaPaging::Page::Kind::Malformed)
        Q_EMIT loadFailed(result.error);
    else if (result.kind != MediaPaging::Page::Kind::Unchanged)
        Q_EMIT pageLoaded(page, int(result.rows.size()));
}
