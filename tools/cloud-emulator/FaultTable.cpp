#include "FaultTable.h"

#include <QJsonArray>

QString FaultTable::set(const QJsonObject &definition)
{
    const QString path = definition.value(QStringLiteral("path")).toString();
    if (!path.startsWith(QLatin1Char('/')))
        return QStringLiteral("path must be a text starting with /");

    Fault fault;
    fault.description = definition;
    const QJsonValue delay = definition.value(QStringLiteral("delayMs"));
    if (!delay.isUndefined()) {
        if (!delay.isDouble() || delay.toDouble() < 0 || delay.toDouble() > 600000)
            return QStringLiteral("delayMs must be a number from 0 to 600000");
        fault.delayMs = delay.toInt();
    }
    const QJsonValue count = definition.value(QStringLiteral("count"));
    if (!count.isUndefined()) {
        if (!count.isDouble() || count.toDouble() < 1)
            return QStringLiteral("count must be a number of at least 1");
        fault.remaining = count.toInt();
    }
    const QJsonValue hold = definition.value(QStringLiteral("hold"));
    if (!hold.isUndefined() && !hold.isBool())
        return QStringLiteral("hold must be true or false");
    fault.hold = hold.toBool();
    const QJsonValue drop = definition.value(QStringLiteral("drop"));
    if (!drop.isUndefined() && !drop.isBool())
        return QStringLiteral("drop must be true or false");
    fault.drop = drop.toBool();
    const QJsonValue breakAfter = definition.value(QStringLiteral("breakAfterBytes"));
    if (!breakAfter.isUndefined()) {
        if (!breakAfter.isDouble() || breakAfter.toDouble() < 0)
            return QStringLiteral("breakAfterBytes must be a number of at least 0");
        fault.breakAfterBytes = qint64(breakAfter.toDouble());
    }

    const QJsonValue status = definition.value(QStringLiteral("status"));
    const QJsonValue body = definition.value(QStringLiteral("body"));
    const QJsonValue contentType = definition.value(QStringLiteral("contentType"));
    const QJsonValue refusal = definition.value(QStringLiteral("refusal"));
    if (!status.isUndefined() &&
        (!status.isDouble() || status.toInt() < 100 || status.toInt() > 599))
        return QStringLiteral("status must be an HTTP status from 100 to 599");
    if (!body.isUndefined() && !body.isString())
        return QStringLiteral("body must be a text");
    if (!contentType.isUndefined() && !contentType.isString())
        return QStringLiteral("contentType must be a text");
    if (!refusal.isUndefined()) {
        if (!refusal.isObject())
            return QStringLiteral("refusal must be an object with code and msg");
        if (!refusal.toObject().value(QStringLiteral("code")).isDouble())
            return QStringLiteral("refusal.code must be a number");
    }

    if (!status.isUndefined() || !body.isUndefined() || !refusal.isUndefined()) {
        HttpReply reply;
        reply.status = status.isUndefined() ? 200 : status.toInt();
        if (body.isString()) {
            reply.body = body.toString().toUtf8();
        } else if (refusal.isObject()) {
            reply = HttpReply::json(refusal.toObject(), reply.status);
        } else {
            reply =
                HttpReply::json(QJsonObject{{QStringLiteral("code"), reply.status},
                                            {QStringLiteral("msg"), QStringLiteral("injected")}},
                                reply.status);
        }
        if (contentType.isString())
            reply.contentType = contentType.toString().toUtf8();
        fault.reply = reply;
    }
    const QString hostileError = fault.hostile.read(definition);
    if (!hostileError.isEmpty())
        return hostileError;
    if (fault.delayMs == 0 && !fault.hold && !fault.drop && !fault.reply &&
        !fault.hostile.isSet() && fault.breakAfterBytes < 0)
        return QStringLiteral("a fault needs delayMs, hold, status, body, refusal, drop, "
                              "breakAfterBytes, redirectTo, bodyBytes, endless, hugePicture, "
                              "hugeJpeg, dripMs or token");
    m_faults.insert(path, fault);
    return {};
}

std::optional<FaultTable::Fault> FaultTable::take(const QString &path)
{
    auto it = m_faults.find(path);
    if (it == m_faults.end())
        return std::nullopt;
    Fault fault = it.value();
    if (it->remaining > 0 && --it->remaining == 0)
        m_faults.erase(it);
    return fault;
}

QJsonObject FaultTable::toJson() const
{
    QJsonArray list;
    for (auto it = m_faults.cbegin(); it != m_faults.cend(); ++it) {
        QJsonObject entry = it->description;
        entry.insert(QStringLiteral("remaining"), it->remaining);
        list.append(entry);
    }
    return QJsonObject{{QStringLiteral("faults"), list}};
}
