#pragma once

#include "ApiRequest.h"

#include <QJsonArray>
#include <QList>

// The cloud operations received, in arrival order, for tests to inspect.
class RequestLog {
public:
    void append(const ApiRequest &request);
    void clear() { m_entries = QJsonArray(); }
    qsizetype size() const { return m_entries.size(); }
    QJsonArray toJson() const { return m_entries; }

private:
    // Kept in reported form: the raw bodies are only needed as text anyway.
    QJsonArray m_entries;
};
