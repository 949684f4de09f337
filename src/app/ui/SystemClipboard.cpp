#include "SystemClipboard.h"

#include <QClipboard>
#include <QGuiApplication>

SystemClipboard::SystemClipboard(QObject *parent) : QObject(parent)
{}

void SystemClipboard::setText(const QString &text)
{
    QGuiApplication::clipboard()->setText(text);
}

QString SystemClipboard::text() const
{
    return QGuiApplication::clipboard()->text();
}
