#include "UserView.h"

#include "account/ProfileEdits.h"

QString UserView::name() const
{
    return ProfileEdits::textField(m_record, QStringLiteral("username"));
}

QString UserView::mobile() const
{
    return ProfileEdits::textField(m_record, QStringLiteral("mobile"));
}

QString UserView::phone() const
{
    return ProfileEdits::textField(m_record, QStringLiteral("phone"));
}

QString UserView::email() const
{
    return ProfileEdits::textField(m_record, QStringLiteral("email"));
}

QString UserView::avatar() const
{
    return ProfileEdits::textField(m_record, QStringLiteral("avatar"));
}
