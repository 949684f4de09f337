#pragma once

#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <optional>

// The cloud tab's paging: pages of 60 records, newest first; a page that holds exactly 60
// rows means there may be more ("Load More" stays), any other count ends the list. One
// page load runs at a time.
class MediaPaging {
public:
    static constexpr int PageSize = 60;

    // How a listing reply is to change the list.
    struct Page {
        enum class Kind {
            // `rows` replace the list (page 1) or are appended to it.
            Replace,
            Append,
            // A refusal (a `code` other than 200): nothing changes, nothing is shown.
            Unchanged,
            // `rows` is there but not a list: nothing changes; `error` says why.
            Malformed,
        };
        Kind kind = Kind::Unchanged;
        // The records of the page; entries that are not objects are left out (but still
        // count towards the page size the cloud sent).
        QVariantList rows;
        QString error;
    };

    int nextPage() const { return m_nextPage; }
    bool hasMore() const { return m_hasMore; }
    bool isLoading() const { return m_loading; }

    // The page to ask for, with the loading flag raised; nothing while a load runs or when
    // there are no more pages.
    std::optional<int> begin();
    // Reads the reply to page `page` and moves the paging on when it is a success.
    Page accept(int page, const QVariantMap &reply);
    // The end of a load, whatever its outcome.
    void finish() { m_loading = false; }
    // Back to page 1 with more pages to come; a load under way is forgotten.
    void reset();

    static QString malformedError();

private:
    int m_nextPage = 1;
    bool m_hasMore = true;
    bool m_loading = false;
};
