#include "MpvOptions.h"

namespace {

const QString kLavfOptions = QStringLiteral("demuxer-lavf-o");

// Replaces an entry of the same key, else appends.
void put(MpvOptions::List &list, const QString &key, const QString &value)
{
    for (auto &entry : list) {
        if (entry.first == key) {
            entry.second = value;
            return;
        }
    }
    list.append({key, value});
}

MpvOptions::List lavfEntries(const QVariant &value)
{
    if (value.typeId() == QMetaType::QVariantMap) {
        MpvOptions::List entries;
        const QVariantMap map = value.toMap();
        for (auto it = map.cbegin(); it != map.cend(); ++it)
            entries.append({it.key(), MpvOptions::valueText(it.value())});
        return entries;
    }
    return MpvOptions::parseKeyValueList(value.toString());
}

} // namespace

MpvOptions::List MpvOptions::forCreation(const Configuration &configuration)
{
    List list = {
        // Drawn by our item through the render API; later mpv releases no
        // longer choose this output by themselves.
        {QStringLiteral("vo"), QStringLiteral("libmpv")},
        {QStringLiteral("hwdec"), QStringLiteral("auto-safe")},
        // Stay on the last frame at the end, so the page can seek back.
        {QStringLiteral("keep-open"), QStringLiteral("yes")},
        {QStringLiteral("idle"), QStringLiteral("yes")},
        // Nothing of mpv's own user interface, no scripts (the youtube-dl hook
        // would run an outside program on web addresses), no user files.
        {QStringLiteral("config"), QStringLiteral("no")},
        {QStringLiteral("terminal"), QStringLiteral("no")},
        {QStringLiteral("load-scripts"), QStringLiteral("no")},
        {QStringLiteral("ytdl"), QStringLiteral("no")},
        {QStringLiteral("osc"), QStringLiteral("no")},
        {QStringLiteral("input-default-bindings"), QStringLiteral("no")},
        {QStringLiteral("input-vo-keyboard"), QStringLiteral("no")},
        {QStringLiteral("load-auto-profiles"), QStringLiteral("no")},
        {QStringLiteral("audio-display"), QStringLiteral("no")},
    };
    if (!configuration.title.isEmpty())
        list.append({QStringLiteral("title"), configuration.title});
    if (configuration.bufferSize > 0) {
        const QString bytes = QString::number(configuration.bufferSize);
        list.append({QStringLiteral("demuxer-max-bytes"), bytes});
        list.append({QStringLiteral("demuxer-max-back-bytes"), bytes});
    }
    if (configuration.networkTimeout > 0) {
        list.append(
            {QStringLiteral("network-timeout"), QString::number(configuration.networkTimeout)});
    }
    const List extra = adapt(configuration.extra, baseLavfOptions(configuration));
    for (const auto &entry : extra)
        list.append(entry);
    return list;
}

MpvOptions::List MpvOptions::lavfOptions(const Configuration &configuration)
{
    return lavfOptions(configuration.extra, baseLavfOptions(configuration));
}

MpvOptions::List MpvOptions::baseLavfOptions(const Configuration &configuration)
{
    List lavf;
    if (!configuration.allowedProtocols.isEmpty()) {
        lavf.append({QStringLiteral("protocol_whitelist"),
                     configuration.allowedProtocols.join(QLatin1Char(','))});
    }
    if (configuration.networkTimeout > 0) {
        // mpv's network-timeout does not reach the RTSP demuxer, whose own
        // socket time-out is in microseconds.
        lavf.append({QStringLiteral("timeout"),
                     QString::number(qint64(configuration.networkTimeout) * 1000000)});
    }
    return lavf;
}

MpvOptions::List MpvOptions::lavfOptions(const QVariantMap &options, const List &lavfBase)
{
    List lavf = lavfBase;
    const QVariant direct = options.value(kLavfOptions);
    if (direct.isValid()) {
        for (const auto &entry : lavfEntries(direct))
            put(lavf, entry.first, entry.second);
    }
    const QVariant fflags = options.value(QStringLiteral("fflags"));
    if (fflags.isValid()) {
        QString value = valueText(fflags);
        if (!value.startsWith(QLatin1Char('+')) && !value.startsWith(QLatin1Char('-')))
            value.prepend(QLatin1Char('+'));
        put(lavf, QStringLiteral("fflags"), value);
    }
    return lavf;
}

MpvOptions::List MpvOptions::adapt(const QVariantMap &options, const List &lavfBase)
{
    List profile;
    List list;
    for (auto it = options.cbegin(); it != options.cend(); ++it) {
        const QString &name = it.key();
        const QString value = valueText(it.value());
        if (name == QLatin1String("profile")) {
            profile.append({name, value});
        } else if (name == kLavfOptions || name == QLatin1String("fflags")) {
            // Gathered below into one entry.
        } else if (name == QLatin1String("framedrop") && value == QLatin1String("yes")) {
            list.append({name, QStringLiteral("vo")});
        } else if (name == QLatin1String("vo")) {
            list.append({name, QStringLiteral("libmpv")});
        } else if (name == QLatin1String("hwdec") && value == QLatin1String("auto")) {
            list.append({name, QStringLiteral("auto-safe")});
        } else {
            list.append({name, value});
        }
    }
    const List lavf = lavfOptions(options, lavfBase);
    if (!lavf.isEmpty())
        list.append({kLavfOptions, keyValueList(lavf)});
    return profile + list;
}

QString MpvOptions::keyValueList(const List &entries)
{
    QStringList parts;
    for (const auto &[key, value] : entries) {
        const bool plain = !value.contains(QLatin1Char(',')) && !value.contains(QLatin1Char('=')) &&
                           !value.startsWith(u'"') && !value.startsWith(u'[') &&
                           !value.startsWith(u'%');
        // mpv counts the quoted length in bytes of UTF-8.
        const QString quoted =
            QLatin1Char('%') + QString::number(value.toUtf8().size()) + QLatin1Char('%') + value;
        parts.append(key + QLatin1Char('=') + (plain ? value : quoted));
    }
    return parts.join(QLatin1Char(','));
}

MpvOptions::List MpvOptions::parseKeyValueList(const QString &text)
{
    List entries;
    const QStringList parts = text.split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (const QString &part : parts) {
        const qsizetype equals = part.indexOf(QLatin1Char('='));
        if (equals <= 0)
            continue;
        entries.append({part.left(equals).trimmed(), part.mid(equals + 1).trimmed()});
    }
    return entries;
}

QString MpvOptions::valueText(const QVariant &value)
{
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? QStringLiteral("yes") : QStringLiteral("no");
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList().join(QLatin1Char(','));
    return value.toString();
}
