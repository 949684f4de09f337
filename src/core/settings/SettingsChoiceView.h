#pragma once

#include "SettingsChoice.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

// One choice list of the settings page as the page shows it: its label, the labels of its
// options in display order (the record's own value last, "<value> (Current)", when it is none
// of the table's), and the selected one. The values stay in C++: the page hands back the
// index of the option the user chose.
class SettingsChoiceView {
    Q_GADGET
    QML_VALUE_TYPE(settingsChoiceView)
    // The record key the list edits ("pirDetDelay").
    Q_PROPERTY(QString key READ key CONSTANT)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QStringList labels READ labels CONSTANT)
    // -1 when nothing is selected.
    Q_PROPERTY(int currentIndex READ currentIndex CONSTANT)
public:
    SettingsChoiceView() = default;
    SettingsChoiceView(const QString &key, const SettingsChoice::List &list);

    QString key() const { return m_key; }
    QString title() const { return m_title; }
    QStringList labels() const { return m_labels; }
    int currentIndex() const { return m_currentIndex; }

private:
    QString m_key;
    QString m_title;
    QStringList m_labels;
    int m_currentIndex = -1;
};
