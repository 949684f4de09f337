#pragma once

#include <QString>

// The program log: fixed lines on standard output, written in every build.
// Nothing secret ever goes here (no token, password or sign-in reply).
namespace ProgramLog {

void write(const QString &line);

} // namespace ProgramLog
