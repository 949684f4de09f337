#pragma once

#include "services/PageController.h"

#include <QString>
#include <QtQml/qqmlregistration.h>

// The password page: the checks of the three fields when the button is pressed, each
// message for the field it stands under, then the change with the old and the new password
// as typed. Success is a message and `changed`, on which the page closes (busy stays up);
// a failure is a message, and the page stays as typed for another try.
class ChangePasswordController : public PageController {
    Q_OBJECT
    QML_ELEMENT
    // The messages of the last press, each empty when its field passed.
    Q_PROPERTY(QString oldPasswordProblem READ oldPasswordProblem NOTIFY problemsChanged)
    Q_PROPERTY(QString newPasswordProblem READ newPasswordProblem NOTIFY problemsChanged)
    Q_PROPERTY(QString confirmPasswordProblem READ confirmPasswordProblem NOTIFY problemsChanged)
public:
    explicit ChangePasswordController(QObject *parent = nullptr);

    QString oldPasswordProblem() const { return m_oldProblem; }
    QString newPasswordProblem() const { return m_newProblem; }
    QString confirmPasswordProblem() const { return m_confirmProblem; }

    // Checks the fields and, when all pass, sends the change. Ignored while busy.
    Q_INVOKABLE void submit(const QString &oldPassword, const QString &newPassword,
                            const QString &confirmation);

Q_SIGNALS:
    void problemsChanged();
    void changed();

private:
    void fail(const QString &error);

    QString m_oldProblem;
    QString m_newProblem;
    QString m_confirmProblem;
};
