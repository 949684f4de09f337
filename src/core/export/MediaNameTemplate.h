#pragma once

#include "l10n/StringCatalogue.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

// The naming template of an export: a relative path whose folder and file names hold fields
// in braces, "{camera}/{date}/{time}_{id}.{ext}" by default. The fields are
//
//   {camera}  the camera's name, or its IMEI when it has none
//   {imei}    the camera's IMEI
//   {date}    the capture day, yyyy-MM-dd ("undated" without a readable capture time)
//   {time}    the capture time of day, HHmmss ("000000" without one)
//   {id}      the item's id in the cloud
//   {name}    the file's own name, from its address ("IMG_0001.JPG")
//   {ext}     that name's extension in small letters ("jpg"; "jpg" or "mp4" by the item's
//             kind when the name has none)
//   {visit}   the visit the capture belongs to (MediaVisits, captures of a camera less than
//             VisitGapMinutes apart) by its first capture, yyyy-MM-dd_HHmmss ("undated" for
//             an item without a readable capture time, which is a visit of its own)
//
// The template is checked whole before an export starts: an absolute path, a folder of "." or
// "..", an empty folder name, a field it does not know or a brace outside a field is refused
// with the reason. The slashes of the template (either kind) are the only ones that make
// folders: a value with a "/" in it stays in its folder or file name, where it is made safe
// with the rest of that name (MediaFileName's rules, at most 255 bytes), so no value can lead
// out of the destination folder.
class MediaNameTemplate {
public:
    static constexpr const char *DefaultText = "{camera}/{date}/{time}_{id}.{ext}";
    // The gap between the captures of one visit, as the gallery groups them by default.
    static constexpr int VisitGapMinutes = 5;
    // The longest folder or file name most file systems take, in bytes of UTF-8.
    static constexpr int MaxComponentBytes = 255;

    enum class Problem {
        None,
        Empty,
        AbsolutePath,
        DotFolder,
        EmptyFolder,
        UnknownField,
        StrayBrace,
    };

    struct Fields {
        QString camera;
        QString imei;
        QString date;
        QString time;
        QString id;
        QString name;
        QString ext;
        QString visit;
    };

    MediaNameTemplate() = default;
    static MediaNameTemplate parse(const QString &text);
    static QString defaultText() { return QString::fromLatin1(DefaultText); }
    // The field names, without braces, in the order above.
    static QStringList fieldNames();

    QString text() const { return m_text; }
    // True when the template names `field` (without braces).
    bool uses(const QString &field) const;
    bool isValid() const { return m_problem == Problem::None; }
    Problem problem() const { return m_problem; }
    // The field a template does not know, for UnknownField.
    QString detail() const { return m_detail; }
    // Why the template is refused, in `language`; empty for a valid one.
    QString problemText(StringCatalogue::Language language) const;

    // The relative path of an item, "/" between its names, each name safe; empty for a
    // template that is not valid.
    QString render(const Fields &fields) const;

    // The fields of a media record of the camera `imei` named `cameraName` (empty: none).
    // {visit} is the record's own capture, as for a visit of one capture; `visitStart` (the
    // first capture of its visit) gives it when valid.
    static Fields fieldsOf(const QVariantMap &record, const QString &imei,
                           const QString &cameraName, const QDateTime &visitStart = QDateTime());
    // {visit} of a visit that starts at `first`; "undated" when it is invalid.
    static QString visitText(const QDateTime &first);

private:
    struct Piece {
        bool isField = false;
        // The literal text, or the field's name.
        QString text;
    };
    using Component = QList<Piece>;

    QString m_text;
    QList<Component> m_components;
    Problem m_problem = Problem::Empty;
    QString m_detail;
};
