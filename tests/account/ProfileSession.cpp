#include "ProfileSession.h"

#include "EmulatorProcess.h"
#include "ServiceTestSetup.h"
#include "providers/AuthProvider.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace ProfileSession {

const char *const Demo = "demo@zeroziz.com";
const char *const DemoPassword = "Demo1234";

QByteArray unusualRecord()
{
    return R"({"userId":9007199254740993,"username":"Demo Owner","email":"demo@zeroziz.com",)"
           R"("phone":"13800138000","mobile":"+86 138 0013 8000","remark":null,)"
           R"("tags":["ranger",["north",2]],"prefs":{"units":{"metric":true,"steps":[1,null]}}})";
}

bool signIn(AuthProvider &auth, EmulatorProcess &emulator, const QByteArray &record)
{
    const QString token = emulator.signIn(QString::fromLatin1(Demo), QString::fromLatin1(DemoPassword));
    if (token.isEmpty())
        return false;
    const QByteArray body = R"({"code":200,"msg":"ok","token":")" + token.toUtf8() +
                            R"(","data":)" + record + "}";
    if (!emulator.setFault({{"path", "/apiAppUser/login"},
                            {"body", QString::fromUtf8(body)},
                            {"count", 1}}))
        return false;
    const bool in = TestSession::signIn(auth, QString::fromLatin1(Demo),
                                        QString::fromLatin1(DemoPassword));
    emulator.clearFaults();
    return in && auth.hasUserInfo();
}

} // namespace ProfileSession
