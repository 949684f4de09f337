#include "TestShard.h"

#include <QMetaMethod>
#include <QObject>
#include <QStringList>

namespace {

bool isTestFunction(const QMetaMethod &method)
{
    static const QStringList fixtures = {
        QStringLiteral("initTestCase"), QStringLiteral("initTestCase_data"),
        QStringLiteral("cleanupTestCase"), QStringLiteral("init"), QStringLiteral("cleanup")};
    if (method.methodType() != QMetaMethod::Slot || method.access() != QMetaMethod::Private ||
        method.parameterCount() != 0)
        return false;
    const QString name = QString::fromLatin1(method.name());
    return !fixtures.contains(name) && !name.endsWith(QLatin1String("_data"));
}

// Whether the arguments name functions to run: anything that is neither an option nor the
// value of an option that takes one.
bool namesFunctions(const QStringList &arguments)
{
    static const QStringList withValue = {
        QStringLiteral("-o"), QStringLiteral("-eventdelay"), QStringLiteral("-keydelay"),
        QStringLiteral("-mousedelay"), QStringLiteral("-maxwarnings"),
        QStringLiteral("-platform"), QStringLiteral("-minimumvalue"),
        QStringLiteral("-minimumtotal"), QStringLiteral("-iterations"),
        QStringLiteral("-median"), QStringLiteral("-callgrind"), QStringLiteral("-repeat")};
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        if (withValue.contains(arguments.at(i))) {
            ++i;
            continue;
        }
        if (!arguments.at(i).startsWith(QLatin1Char('-')))
            return true;
    }
    return false;
}

} // namespace

int TestShard::exec(QObject *testObject, int argc, char **argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    const QString shard = qEnvironmentVariable("ZZ_TEST_SHARD");
    if (shard.isEmpty() || namesFunctions(arguments))
        return QTest::qExec(testObject, argc, argv);

    const QStringList parts = shard.split(QLatin1Char('/'));
    bool indexOk = false;
    bool countOk = false;
    const int index = parts.value(0).toInt(&indexOk);
    const int count = parts.value(1).toInt(&countOk);
    if (parts.size() != 2 || !indexOk || !countOk || count < 1 || index < 1 || index > count) {
        qCritical("ZZ_TEST_SHARD must be k/n with 1 <= k <= n, not \"%s\"", qPrintable(shard));
        return 2;
    }
    const QMetaObject *meta = testObject->metaObject();
    int position = 0;
    const qsizetype given = arguments.size();
    // From the first method, as QtTest looks: a base class may declare test functions too.
    for (int i = 0; i < meta->methodCount(); ++i) {
        const QMetaMethod method = meta->method(i);
        if (!isTestFunction(method))
            continue;
        if (position++ % count == index - 1)
            arguments.append(QString::fromLatin1(method.name()));
    }
    // Without names QtTest would run every function.
    if (arguments.size() == given) {
        qInfo("Shard %s of %s has no test function", qPrintable(shard), meta->className());
        return 0;
    }
    qInfo("Shard %s runs %s", qPrintable(shard),
          qPrintable(arguments.mid(given).join(QLatin1Char(' '))));
    return QTest::qExec(testObject, arguments);
}
