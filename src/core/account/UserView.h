#pragma once

#include <QMetaType>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

// The signed-in user's record as the profile pages read it, `AuthProvider.user.name`: each
// field the pages show, as text (ProfileEdits::textField: a field that is missing or holds
// no text reads empty). The record itself stays the session's map, which goes back to the
// cloud whole.
class UserView {
    Q_GADGET
    QML_VALUE_TYPE(userView)
    // `username`.
    Q_PROPERTY(QString name READ name CONSTANT)
    // `mobile`, the number under the name in the profile header.
    Q_PROPERTY(QString mobile READ mobile CONSTANT)
    // `phone`, the number the phone page changes.
    Q_PROPERTY(QString phone READ phone CONSTANT)
    Q_PROPERTY(QString email READ email CONSTANT)
    // `avatar`, the picture's address as the record gives it.
    Q_PROPERTY(QString avatar READ avatar CONSTANT)
public:
    UserView() = default;
    explicit UserView(const QVariantMap &record) : m_record(record) {}

    QString name() const;
    QString mobile() const;
    QString phone() const;
    QString email() const;
    QString avatar() const;

    bool operator==(const UserView &other) const { return m_record == other.m_record; }

private:
    QVariantMap m_record;
};

Q_DECLARE_METATYPE(UserView)
