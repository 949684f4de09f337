#include "TextWithValue.h"

QString TextWithValue::arg(const QVariant &value) const
{
    if (StringCatalogue::insertKind(m_key) == StringCatalogue::Insert::Number)
        return StringCatalogue::value(m_language, m_key, value.toLongLong());
    return StringCatalogue::value(m_language, m_key, value.toString());
}
