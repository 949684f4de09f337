#pragma once

#include <QProcess>
#include <QString>

// Runs zz_fake_portal under a bus name of its own on the test's session bus
// and stops it when it goes out of scope.
class FakePortalProcess {
public:
    FakePortalProcess() = default;
    ~FakePortalProcess();
    FakePortalProcess(const FakePortalProcess &) = delete;
    FakePortalProcess &operator=(const FakePortalProcess &) = delete;

    // A bus name no other portal of this test run uses.
    static QString freshServiceName();

    // Starts the portal and waits until it owns `service`. `shape` and `value`
    // are those of zz_fake_portal. False, with the reason in error(), when it
    // did not come up.
    bool start(const QString &service, const QString &shape, uint value);
    // Sends SettingChanged from the portal.
    void emitSetting(const QString &nameSpace, const QString &key, uint value);
    void emitColorScheme(uint value);

    QString error() const { return m_error; }

private:
    QProcess m_process;
    QString m_error;
};
