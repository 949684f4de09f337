#pragma once

#include "l10n/StringCatalogue.h"

#include <QMetaType>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

// One camera record as the screens read it, `camera.panelName`: every value a row, the
// card, a marker or a page opener shows or passes on, read by CameraRecord's rules. The
// record stays the decoded JSON object; this only reads it. QML gets one from the camera
// list (CameraListModel's `camera` role) and passes it on as it is.
//
// The one line in words of the language (the last-update line) is worked out when read,
// with its age, in the language the view was made in: the string table's language then.
// Views of the same record in two languages differ, and the camera list gives its rows
// again when the language changes, so a binding on a row follows the language.
class CameraView {
    Q_GADGET
    QML_VALUE_TYPE(cameraView)
    // `bindImei` as text (empty when absent), and whether it addresses a camera.
    Q_PROPERTY(QString bindImei READ bindImei CONSTANT)
    Q_PROPERTY(bool hasBindImei READ hasBindImei CONSTANT)
    // `cameraName` and `modelName`: the text, or undefined.
    Q_PROPERTY(QVariant cameraName READ cameraName CONSTANT)
    Q_PROPERTY(QVariant modelName READ modelName CONSTANT)

    // The name as each place shows or passes it (CameraRecord).
    Q_PROPERTY(QString panelName READ panelName CONSTANT)
    Q_PROPERTY(QString listName READ listName CONSTANT)
    Q_PROPERTY(QString markerLabel READ markerLabel CONSTANT)
    Q_PROPERTY(QString mobileCardTitle READ mobileCardTitle CONSTANT)
    Q_PROPERTY(QString screenName READ screenName CONSTANT)
    // The name, or undefined.
    Q_PROPERTY(QVariant mobileLiveName READ mobileLiveName CONSTANT)
    Q_PROPERTY(QString settingsName READ settingsName CONSTANT)
    Q_PROPERTY(QString placeholderLetter READ placeholderLetter CONSTANT)

    // The picture: the camera's own address, else the default picture.
    Q_PROPERTY(QString avatarSource READ avatarSource CONSTANT)
    Q_PROPERTY(QString defaultAvatarSource READ defaultAvatarSource CONSTANT)
    Q_PROPERTY(bool hasOwnAvatar READ hasOwnAvatar CONSTANT)

    // The state words: a string-table key or the value's own text, and a
    // StatusLevel::Level each.
    Q_PROPERTY(bool showsOnlineBadge READ showsOnlineBadge CONSTANT)
    Q_PROPERTY(bool hasLiveView READ hasLiveView CONSTANT)
    Q_PROPERTY(bool isOnline READ isOnline CONSTANT)
    Q_PROPERTY(QString onlineKey READ onlineKey CONSTANT)
    Q_PROPERTY(int onlineLevel READ onlineLevel CONSTANT)
    Q_PROPERTY(QString signalText READ signalText CONSTANT)
    Q_PROPERTY(int signalLevel READ signalLevel CONSTANT)
    Q_PROPERTY(QString batteryText READ batteryText CONSTANT)
    Q_PROPERTY(int batteryLevel READ batteryLevel CONSTANT)
    // Empty when the text is shown as it came (memoryCardText).
    Q_PROPERTY(QString memoryCardKey READ memoryCardKey CONSTANT)
    Q_PROPERTY(QString memoryCardText READ memoryCardText CONSTANT)
    Q_PROPERTY(int memoryCardLevel READ memoryCardLevel CONSTANT)

    // The last-update line at the moment it is read (LastUpdateLine); no line when the
    // record has no report time.
    Q_PROPERTY(bool hasLastUpdate READ hasLastUpdate CONSTANT)
    Q_PROPERTY(QString lastUpdateText READ lastUpdateText CONSTANT)
    Q_PROPERTY(int lastUpdateLevel READ lastUpdateLevel CONSTANT)

    // Where it is: both coordinates parse; each a number, or undefined.
    Q_PROPERTY(bool hasPosition READ hasPosition CONSTANT)
    Q_PROPERTY(QVariant latitude READ latitude CONSTANT)
    Q_PROPERTY(QVariant longitude READ longitude CONSTANT)
    // `locationName`: the text, or undefined.
    Q_PROPERTY(QVariant locationName READ locationName CONSTANT)
public:
    CameraView() = default;
    explicit CameraView(const QVariantMap &record);

    QVariantMap record() const { return m_record; }

    QString bindImei() const;
    bool hasBindImei() const;
    QVariant cameraName() const;
    QVariant modelName() const;

    QString panelName() const;
    QString listName() const;
    QString markerLabel() const;
    QString mobileCardTitle() const;
    QString screenName() const;
    QVariant mobileLiveName() const;
    QString settingsName() const;
    QString placeholderLetter() const;

    QString avatarSource() const;
    QString defaultAvatarSource() const;
    bool hasOwnAvatar() const;

    bool showsOnlineBadge() const;
    bool hasLiveView() const;
    bool isOnline() const;
    QString onlineKey() const;
    int onlineLevel() const;
    QString signalText() const;
    int signalLevel() const;
    QString batteryText() const;
    int batteryLevel() const;
    QString memoryCardKey() const;
    QString memoryCardText() const;
    int memoryCardLevel() const;

    bool hasLastUpdate() const;
    QString lastUpdateText() const;
    int lastUpdateLevel() const;

    bool hasPosition() const;
    QVariant latitude() const;
    QVariant longitude() const;
    QVariant locationName() const;

    bool operator==(const CameraView &other) const
    {
        return m_record == other.m_record && m_language == other.m_language;
    }

private:
    QVariantMap m_record;
    StringCatalogue::Language m_language = StringCatalogue::Language::English;
};

Q_DECLARE_METATYPE(CameraView)
