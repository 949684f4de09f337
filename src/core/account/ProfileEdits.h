#pragma once

#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariant>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

// The rules of the pages that change the account (user info, password, phone): what a
// page may send, the bodies it sends, what it takes from a reply, and the checks before
// sending. The user record is read and copied whole, so fields the pages do not know
// travel back to the service untouched.
class ProfileEdits : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // The name patterns of the avatar file dialog, each in lower and upper case.
    Q_PROPERTY(QString avatarFilePatterns READ avatarFilePatterns CONSTANT)
public:
    // The shortest new password the password page lets through.
    static constexpr int MinPasswordLength = 6;

    explicit ProfileEdits(QObject *parent = nullptr) : QObject(parent) {}

    static QString avatarFilePatterns();

    // A field of the user record as the pages show it: its text, or an empty text when the
    // field is missing or holds no text.
    static QString textField(const QVariantMap &record, const QString &key);
    // An address the pages may load a picture from: an absolute http or https URL with a
    // host; an empty URL for anything else (no local files, no resources).
    Q_INVOKABLE static QUrl pictureUrl(const QString &address);
    // The local path of a file the dialog chose; empty when it is no local file.
    static QString localFilePath(const QUrl &file);
    // Where the avatar dialog opens: the user's pictures, else the home folder.
    Q_INVOKABLE static QUrl pictureFolder();

    // Whether the nickname dialog's result asks for a change: a text that is not empty
    // and not the record's current `username`. `entered` is undefined when the dialog
    // was cancelled.
    static bool isNicknameChange(const QVariant &entered, const QVariantMap &record);
    // The whole record (an empty one when nobody is signed in) with one field set.
    static QVariantMap withField(const QVariantMap &record, const QString &key,
                                             const QString &value);

    // The changes an avatar reply's `data` asks for: `{"avatar": address}` when `data` is
    // an object with a text `avatar`, or is a text itself; otherwise nothing.
    static QVariantMap avatarChanges(const QVariantMap &reply);
    // A refused reply as the pages report it: "Exception: " and the reply's `msg` (its
    // `code` when it has no `msg`).
    static QString refusalText(const QVariantMap &reply);
    // A failure the page itself decides on, reported like a refusal.
    static QString exceptionText(const QString &text);

    // The password page's checks, each message for the field it stands under, or an
    // empty text: {"oldPassword", "newPassword", "confirmPassword"}.
    static QVariantMap passwordProblems(const QString &oldPassword,
                                                    const QString &newPassword,
                                                    const QString &confirmation);
    // True when all three of passwordProblems() are empty.
    static bool passwordAcceptable(const QVariantMap &problems);
    // The phone page's check of the typed number: the message, or an empty text.
    static QString phoneProblem(const QString &typed);
    // The number the phone page sends: the typed text without surrounding blanks.
    static QString phoneNumber(const QString &typed);
};
