#pragma once

#include <QString>
#include <QStringList>

// The program log: fixed lines on standard output, written in every build.
// Nothing secret ever goes here (no token, password or sign-in reply).
namespace ProgramLog {

void write(const QString &line);

// While set, lines are also appended here (tests read the log this way).
void setCapture(QStringList *lines);

} // namespace ProgramLog
