#pragma once

#include "account/UserView.h"
#include "platform/AppSettings.h"

#include <QObject>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

class ApiService;
class QQmlEngine;
class QJSEngine;

// The session: whether someone is signed in, the token and the user record.
// It restores itself from local storage and never asks the cloud whether a
// stored session is still valid.
//
// Each property notifies on its own signal when a step sets it. A step sets
// all the properties it changes before it notifies any of them, so a listener
// to one reads the others as that step left them.
class AuthProvider : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
    Q_PROPERTY(bool isChecking READ isChecking NOTIFY isCheckingChanged)
    Q_PROPERTY(bool isLoggedIn READ isLoggedIn NOTIFY isLoggedInChanged)
    Q_PROPERTY(QString token READ token NOTIFY tokenChanged)
    Q_PROPERTY(QVariantMap userInfo READ userInfo NOTIFY userInfoChanged)
    Q_PROPERTY(bool hasUserInfo READ hasUserInfo NOTIFY hasUserInfoChanged)
    // The same record as the pages read it.
    Q_PROPERTY(UserView user READ user NOTIFY userInfoChanged)
public:
    // No default argument: QML must take the root's instance through create().
    explicit AuthProvider(QObject *parent);
    ~AuthProvider() override;

    // The root's instance, handed to QML.
    static AuthProvider *create(QQmlEngine *, QJSEngine *);
    static void setInstance(AuthProvider *instance);

    bool isLoading() const { return m_isLoading; }
    bool isChecking() const { return m_isChecking; }
    bool isLoggedIn() const { return m_isLoggedIn; }
    QString token() const { return m_token; }
    QVariantMap userInfo() const { return m_userInfo; }
    bool hasUserInfo() const { return m_hasUserInfo; }
    UserView user() const { return UserView(m_userInfo); }

    // Signs in; loginFinished tells the outcome. The texts go out as typed.
    Q_INVOKABLE void login(const QString &email, const QString &password);
    Q_INVOKABLE void checkLoginStatus();
    Q_INVOKABLE void logout();
    // Merges changed fields into the user record after the cloud accepted them.
    Q_INVOKABLE void updateUserInfoLocal(const QVariantMap &changes);

Q_SIGNALS:
    void isLoadingChanged();
    void isCheckingChanged();
    void isLoggedInChanged();
    void tokenChanged();
    void userInfoChanged();
    void hasUserInfoChanged();
    void loginFinished(bool success);
    void checkFinished();
    void logoutFinished();

private:
    // Replaces the user record and stores it; the caller notifies.
    void saveUserInfo(const QVariantMap &record);
    void writeUserInfo(const QVariantMap &record);
    void notifyUserInfo();
    void finishLogin(bool success);
    void failLogin(const QString &error);

    ApiService *m_api;
    AppSettings m_settings;
    bool m_isLoading = false;
    bool m_isChecking = true;
    bool m_isLoggedIn = false;
    QString m_token;
    QVariantMap m_userInfo;
    bool m_hasUserInfo = false;
};
