#include "AddCameraForm.h"

#include <utility>

AddCameraForm::AddCameraForm(QObject *parent) : QObject(parent)
{}

bool AddCameraForm::isComplete(const QString &imei, const QString &name)
{
    return !imei.isEmpty() && !name.isEmpty();
}

QString AddCameraForm::defaultName() const
{
    return dateName(m_clock ? m_clock() : QDateTime::currentDateTime());
}

QString AddCameraForm::dateName(const QDateTime &moment)
{
    // A moment given in another zone is the user's day where they are.
    return moment.toLocalTime().date().toString(QStringLiteral("yyyy-MM-dd"));
}

void AddCameraForm::setClock(Clock clock)
{
    m_clock = std::move(clock);
}
