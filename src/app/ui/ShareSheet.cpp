#include "ShareSheet.h"

#include "l10n/AppLocalizations.h"
#include "services/MediaCall.h"

#include <QClipboard>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeData>
#include <QProcess>
#include <QTimer>
#include <QUrl>

ShareSheet::ShareSheet(QObject *parent) : AbstractShareSheet(parent)
{}

ShareSheet::~ShareSheet() = default;

QMimeData *ShareSheet::mimeDataFor(const QStringList &files)
{
    auto *data = new QMimeData;
    QList<QUrl> urls;
    QStringList paths;
    QByteArray gnome("copy");
    for (const QString &file : files) {
        const QString path = QFileInfo(file).absoluteFilePath();
        const QUrl url = QUrl::fromLocalFile(path);
        urls.append(url);
        paths.append(QDir::toNativeSeparators(path));
        gnome += '\n' + url.toEncoded();
    }
    data->setUrls(urls);
    data->setText(paths.join(QLatin1Char('\n')));
    data->setData(QStringLiteral("x-special/gnome-copied-files"), gnome);
    return data;
}

QString ShareSheet::messageFor(const QString &shown, const QString &language)
{
    const StringCatalogue::Language lang = AppLocalizations::languageFor(language);
    return shown == QLatin1String(ShownNone)
               ? StringCatalogue::fixedText(lang, u"filesCopiedToClipboard")
               : StringCatalogue::fixedText(lang, u"filesCopiedAndShown");
}

MediaCall *ShareSheet::share(const QStringList &files, const QString &subject,
                             const QString &language)
{
    Q_UNUSED(subject)
    auto *call = new MediaCall(this);
    QStringList existing;
    for (const QString &file : files) {
        if (QFileInfo(file).isFile())
            existing.append(QFileInfo(file).absoluteFilePath());
    }
    // Settle on the next turn at the earliest, so the caller has attached its handlers.
    QTimer::singleShot(0, call, [this, call, existing, language] {
        if (existing.isEmpty()) {
            call->fail(QStringLiteral("There are no files to share"));
            return;
        }
        QClipboard *clipboard = qobject_cast<QGuiApplication *>(QCoreApplication::instance())
                                    ? QGuiApplication::clipboard()
                                    : nullptr;
        if (!clipboard) {
            call->fail(QStringLiteral("There is no clipboard to share the files with"));
            return;
        }
        clipboard->setMimeData(mimeDataFor(existing));
        reveal(call, existing, language);
    });
    return call;
}

void ShareSheet::reveal(MediaCall *call, const QStringList &files, const QString &language)
{
#if defined(Q_OS_WIN)
    // Explorer selects one item from its command line.
    const bool started = QProcess::startDetached(
        QStringLiteral("explorer.exe"),
        {QStringLiteral("/select,") + QDir::toNativeSeparators(files.constFirst())});
    if (started)
        settle(call, QLatin1String(ShownSelected), language);
    else
        openFolder(call, files, language);
#elif defined(Q_OS_MACOS)
    QStringList arguments{QStringLiteral("-R")};
    arguments.append(files);
    if (QProcess::startDetached(QStringLiteral("open"), arguments))
        settle(call, QLatin1String(ShownSelected), language);
    else
        openFolder(call, files, language);
#else
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        openFolder(call, files, language);
        return;
    }
    QStringList uris;
    for (const QString &file : files)
        uris.append(QString::fromUtf8(QUrl::fromLocalFile(file).toEncoded()));
    QDBusMessage message = QDBusMessage::createMethodCall(
        QLatin1String(FileManagerService), QLatin1String(FileManagerPath),
        QLatin1String(FileManagerService), QStringLiteral("ShowItems"));
    message << uris << QString();
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(message, FileManagerTimeoutMs), call);
    connect(watcher, &QDBusPendingCallWatcher::finished, call,
            [this, call, files, language](QDBusPendingCallWatcher *finished) {
                finished->deleteLater();
                if (finished->isError())
                    openFolder(call, files, language);
                else
                    settle(call, QLatin1String(ShownSelected), language);
            });
#endif
}

void ShareSheet::openFolder(MediaCall *call, const QStringList &files, const QString &language)
{
    const QUrl folder = QUrl::fromLocalFile(QFileInfo(files.constFirst()).absolutePath());
    settle(call,
           QDesktopServices::openUrl(folder) ? QLatin1String(ShownFolder)
                                             : QLatin1String(ShownNone),
           language);
}

void ShareSheet::settle(MediaCall *call, const QString &shown, const QString &language)
{
    call->succeed({{QStringLiteral("copied"), true},
                   {QStringLiteral("shown"), shown},
                   {QStringLiteral("message"), messageFor(shown, language)}});
}
