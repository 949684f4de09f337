#include "MediaPaging.h"

#include "services/CloudReply.h"

std::optional<int> MediaPaging::begin()
{
    if (m_loading || !m_hasMore)
        return std::nullopt;
    m_loading = true;
    return m_nextPage;
}

MediaPaging::Page MediaPaging::accept(int page, const QVariantMap &reply)
{
    Page result;
    if (!CloudReply::isSuccess(reply))
        return result;
    const QVariant rows = reply.value(QStringLiteral("rows"));
    qsizetype received = 0;
    if (rows.isValid() && !rows.isNull()) {
        if (rows.typeId() != QMetaType::QVariantList) {
            result.kind = Page::Kind::Malformed;
            result.error = malformedError();
            return result;
        }
        const QVariantList list = rows.toList();
        received = list.size();
        for (const QVariant &row : list) {
            if (row.typeId() == QMetaType::QVariantMap)
                result.rows.append(row);
        }
    }
    result.kind = page == 1 ? Page::Kind::Replace : Page::Kind::Append;
    m_hasMore = received == PageSize;
    m_nextPage = page + 1;
    return result;
}

void MediaPaging::reset()
{
    m_nextPage = 1;
    m_hasMore = true;
    m_loading = false;
}

QString MediaPaging::malformedError()
{
    return QStringLiteral("The cloud service sent a media page of the wrong shape");
}
