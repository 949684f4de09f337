#include "ProfileEdits.h"

#include "base/WebAddress.h"
#include "l10n/StringCatalogue.h"
#include "services/CloudReply.h"

#include <QFileInfo>
#include <QStandardPaths>
#include <QStringList>

namespace {

// The image types the avatar dialog offers.
constexpr const char *AvatarSuffixes[] = {"jpg", "jpeg", "png",  "bmp", "webp",
                                          "gif", "tif",  "tiff", "apng"};

QString chinese(QStringView key)
{
    return StringCatalogue::fixedText(StringCatalogue::Language::Chinese, key);
}

} // namespace

QString ProfileEdits::avatarFilePatterns()
{
    QStringList patterns;
    // Files from phones and cameras often end in upper case (IMG_0001.JPG), and file
    // dialogs may match case-sensitively.
    for (const char *suffix : AvatarSuffixes) {
        const QString lower = QString::fromLatin1(suffix);
        patterns << QStringLiteral("*.") + lower << QStringLiteral("*.") + lower.toUpper();
    }
    return patterns.join(QLatin1Char(' '));
}

QString ProfileEdits::textField(const QVariantMap &record, const QString &key)
{
    const QVariant value = record.value(key);
    return value.typeId() == QMetaType::QString ? value.toString() : QString();
}

QUrl ProfileEdits::pictureUrl(const QString &address)
{
    return WebAddress::fromCloud(address);
}

QString ProfileEdits::localFilePath(const QUrl &file)
{
    if (file.isLocalFile())
        return file.toLocalFile();
    if (file.scheme().isEmpty())
        return file.path();
    return {};
}

QUrl ProfileEdits::pictureFolder()
{
    for (const auto location : {QStandardPaths::PicturesLocation, QStandardPaths::HomeLocation}) {
        const QString path = QStandardPaths::writableLocation(location);
        if (!path.isEmpty() && QFileInfo(path).isDir())
            return QUrl::fromLocalFile(path);
    }
    return {};
}

bool ProfileEdits::isNicknameChange(const QVariant &entered, const QVariantMap &record)
{
    if (entered.typeId() != QMetaType::QString)
        return false;
    const QString name = entered.toString();
    if (name.isEmpty())
        return false;
    const QVariant current = record.value(QStringLiteral("username"));
    return current.typeId() != QMetaType::QString || current.toString() != name;
}

QVariantMap ProfileEdits::withField(const QVariantMap &record, const QString &key,
                                    const QString &value)
{
    QVariantMap body = record;
    body.insert(key, value);
    return body;
}

QVariantMap ProfileEdits::avatarChanges(const QVariantMap &reply)
{
    const QVariant data = reply.value(QStringLiteral("data"));
    QVariant address;
    if (data.typeId() == QMetaType::QString)
        address = data;
    else if (data.typeId() == QMetaType::QVariantMap)
        address = data.toMap().value(QStringLiteral("avatar"));
    // Only a text can be an address; a number or null in its place stores nothing.
    if (address.typeId() != QMetaType::QString)
        return {};
    return {{QStringLiteral("avatar"), address.toString()}};
}

QString ProfileEdits::refusalText(const QVariantMap &reply)
{
    return exceptionText(CloudReply::message(reply, CloudReply::codeText(reply)));
}

QString ProfileEdits::exceptionText(const QString &text)
{
    return QStringLiteral("Exception: ") + text;
}

QVariantMap ProfileEdits::passwordProblems(const QString &oldPassword, const QString &newPassword,
                                           const QString &confirmation)
{
    return {
        {QStringLiteral("oldPassword"),
         oldPassword.isEmpty() ? chinese(u"enterOldPassword") : QString()},
        {QStringLiteral("newPassword"),
         newPassword.size() < MinPasswordLength ? chinese(u"passwordTooShort") : QString()},
        {QStringLiteral("confirmPassword"),
         confirmation != newPassword ? chinese(u"passwordsDiffer") : QString()},
    };
}

bool ProfileEdits::passwordAcceptable(const QVariantMap &problems)
{
    for (auto it = problems.cbegin(); it != problems.cend(); ++it) {
        if (!it.value().toString().isEmpty())
            return false;
    }
    return true;
}

QString ProfileEdits::phoneProblem(const QString &typed)
{
    return phoneNumber(typed).isEmpty() ? chinese(u"enterNewPhone") : QString();
}

QString ProfileEdits::phoneNumber(const QString &typed)
{
    return typed.trimmed();
}
