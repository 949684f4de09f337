#include "ProgramLog.h"

#include <cstdio>

namespace ProgramLog {
namespace {
QStringList *capture = nullptr;
}

void write(const QString &line)
{
    if (capture)
        capture->append(line);
    const QByteArray bytes = line.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    std::fflush(stdout);
}

void setCapture(QStringList *lines)
{
    capture = lines;
}

} // namespace ProgramLog
