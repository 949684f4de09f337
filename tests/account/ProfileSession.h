#pragma once

#include <QByteArray>

class AuthProvider;
class EmulatorProcess;

// A real session of the demo account whose user record is `record` (a JSON object's text),
// as a sign-in reply would carry it: what the account pages send back is that record.
namespace ProfileSession {

extern const char *const Demo;
extern const char *const DemoPassword;

// A record with what no page knows: a null, nested lists and objects, and an integer that
// a JavaScript number cannot hold (2^53 + 1).
QByteArray unusualRecord();

bool signIn(AuthProvider &auth, EmulatorProcess &emulator, const QByteArray &record);

} // namespace ProfileSession
