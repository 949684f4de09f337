// The profile pages in the real window, against the cloud emulator: the
// narrow layout's profile page and the desktop profile view (their tiles by
// language, the theme tile, the logout dialog), the user info page (avatar
// upload through the file dialog, the nickname dialog and its rules), the
// about page, and the password and phone changes with their checks and every
// kind of outcome. The pages are pushed with the Navigator, as the home
// layouts push them.
//
// With ZZ_SCREENSHOT_DIR set, screenshots of every page are written there.
#include "FileDialogDriver.h"
#include "ScreenTestCase.h"
#include "TestShard.h"
#include "base/AppVersion.h"
#include "l10n/AppLocalizations.h"
#include "platform/AppSettings.h"
#include "providers/AuthProvider.h"
#include "theme/AppColorScheme.h"
#include "theme/ThemeProvider.h"
#include "ui/SnackQueue.h"

#include <QAccessible>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJSEngine>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlExpression>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QtTest>

namespace {
const QString Demo = QStringLiteral("demo@zeroziz.com");
const QString DemoPassword = QStringLiteral("Demo1234");
const QString AvatarPath = QStringLiteral("/apiAppUser/updateAvatar");
const QString ProfilePath = QStringLiteral("/apiAppUser/updateUserProfile");
const QString PasswordPath = QStringLiteral("/apiAppUser/updatePassword");

// Image.Status
constexpr int ImageReady = 1;
constexpr int ImageError = 3;

QJsonObject bodyOf(const QJsonArray &requests, qsizetype index)
{
    return QJsonDocument::fromJson(requests.at(index).toObject().value("body").toString().toUtf8())
        .object();
}

// The user record as it is stored for the next start.
QJsonObject storedRecord()
{
    return QJsonDocument::fromJson(AppSettings().userInfo().value_or(QString()).toUtf8()).object();
}

QString accessibleName(QQuickItem *item)
{
    QAccessibleInterface *face = item ? QAccessible::queryAccessibleInterface(item) : nullptr;
    return face ? face->text(QAccessible::Name) : QString();
}

// A small picture that the service takes for a portrait.
QByteArray portraitPng(QColor colour)
{
    QImage image(240, 240, QImage::Format_ARGB32);
    image.fill(colour);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::white);
    painter.drawEllipse(QRectF(70, 40, 100, 100));
    painter.drawEllipse(QRectF(30, 150, 180, 160));
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The popup (a dialog) that shows `item`: the object behind the popup's own item, found
// up the item's visual parents.
QObject *popupOf(QQuickItem *item)
{
    for (QQuickItem *up = item; up; up = up->parentItem()) {
        QObject *owner = up->parent();
        if (owner && owner->inherits("QQuickPopup"))
            return owner;
    }
    return nullptr;
}

struct Tile {
    QString name;
    QString title;
    QString subtitle;
    bool arrow;
};
} // namespace

Q_DECLARE_METATYPE(QList<Tile>)

class TestProfileScreens : public ScreenTestCase {
    Q_OBJECT
private Q_SLOTS:
    void tilesByLanguage_data();
    void tilesByLanguage();
    void whoIsSignedIn_data();
    void whoIsSignedIn();
    void headerCollapsesToABar();
    void brokenAvatarShowsThePersonSymbol_data();
    void brokenAvatarShowsThePersonSymbol();
    void tilesOpenTheirPages_data();
    void tilesOpenTheirPages();
    void themeTile_data();
    void themeTile();
    void logoutDialog_data();
    void logoutDialog();

    void avatarUpload_data();
    void avatarUpload();
    void avatarFailures_data();
    void avatarFailures();
    void unreadablePicture();
    void nicknameRules_data();
    void nicknameRules();
    void nicknameWithoutUserRecord();
    void escapeClosesTheDialogFirst_data();
    void escapeClosesTheDialogFirst();
    void aboutShowsTheVersion_data();
    void aboutShowsTheVersion();

    void passwordChecksOnPressOnly_data();
    void passwordChecksOnPressOnly();
    void passwordOutcomes_data();
    void passwordOutcomes();
    void passwordSuccessCloses();
    void phoneChecks_data();
    void phoneChecks();
    void phoneOutcomes_data();
    void phoneOutcomes();
    void phoneSuccessCloses();
    void phoneWithoutUserRecord();

    void leavingDuringTheRequestShowsNothing_data();
    void leavingDuringTheRequestShowsNothing();
    void theRecordGoesBackWhole_data();
    void theRecordGoesBackWhole();

    void screenshots();

private:
    bool signIn(const QSize &size = QSize(1280, 800));
    bool signInWithoutRecord();
    bool signInWithRecord(const QByteArray &record);
    bool renameInDialog(const QString &name);
    bool openWindow(const QSize &size);
    QQuickItem *push(const QString &screen);
    QQuickItem *pushDesktopView();
    bool waitOnTop(QQuickItem *page);
    bool waitForPage(const QString &objectName);
    bool waitForMessage(const QString &text);
    bool clickDialogButton(const char *name);
    bool chooseInDialog(const QString &path);
    QObject *pageObject() const { return m_driver.currentPage(); }
    QQuickItem *avatarImage(const char *avatar) const;
    void shoot(const QString &name);

    QTemporaryDir m_files;
};

bool TestProfileScreens::openWindow(const QSize &size)
{
    QString error;
    if (!m_driver.open(&error)) {
        qWarning("%s", qPrintable(error));
        return false;
    }
    m_driver.window()->resize(size);
    return QTest::qWaitFor([this] { return m_driver.gateStage() == QLatin1String("login"); },
                           10000);
}

bool TestProfileScreens::signIn(const QSize &size)
{
    // A session of an earlier window would skip the login screen.
    m_driver.close();
    if (!m_driver.forgetEverything() || !openWindow(size))
        return false;
    m_driver.qmlSession()->login(Demo, DemoPassword);
    return QTest::qWaitFor(
        [this] { return m_driver.signedIn() && m_driver.qmlSession()->hasUserInfo(); }, 10000);
}

// A sign-in reply with a token and no user record in it.
bool TestProfileScreens::signInWithoutRecord()
{
    if (!m_driver.emulator().setFault(
            {{"path", "/apiAppUser/login"},
             {"body", R"({"code":200,"msg":"ok","token":"recordless-session-token"})"}}))
        return false;
    if (!openWindow(QSize(1280, 800)))
        return false;
    m_driver.qmlSession()->login(Demo, DemoPassword);
    const bool in = QTest::qWaitFor([this] { return m_driver.signedIn(); }, 10000);
    m_driver.emulator().clearFaults();
    return in && !m_driver.qmlSession()->hasUserInfo();
}

// A real session whose sign-in reply carried `record` as the user record.
bool TestProfileScreens::signInWithRecord(const QByteArray &record)
{
    m_driver.close();
    if (!m_driver.forgetEverything())
        return false;
    const QString token = m_driver.emulator().signIn(Demo, DemoPassword);
    const QByteArray body =
        R"({"code":200,"msg":"ok","token":")" + token.toUtf8() + R"(","data":)" + record + "}";
    if (token.isEmpty() ||
        !m_driver.emulator().setFault(
            {{"path", "/apiAppUser/login"}, {"body", QString::fromUtf8(body)}, {"count", 1}}))
        return false;
    if (!openWindow(QSize(420, 800)))
        return false;
    m_driver.qmlSession()->login(Demo, DemoPassword);
    const bool in = QTest::qWaitFor(
        [this] { return m_driver.signedIn() && m_driver.qmlSession()->hasUserInfo(); }, 10000);
    m_driver.emulator().clearFaults();
    return in;
}

// On the user info page: the nickname dialog, the name typed over the old one, OK.
bool TestProfileScreens::renameInDialog(const QString &name)
{
    if (!m_driver.click(item("nicknameRow")))
        return false;
    QQuickItem *field = findItem(m_driver.window(), "nicknameField");
    if (!field || !QTest::qWaitFor([field] { return field->hasActiveFocus(); }, 5000))
        return false;
    QTest::keyClick(m_driver.window(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(m_driver.window(), Qt::Key_Backspace);
    m_driver.type(name);
    return clickDialogButton("nicknameOk");
}

QQuickItem *TestProfileScreens::push(const QString &screen)
{
    QQuickItem *page = m_driver.openPage(screen);
    if (page)
        m_driver.settle();
    return page;
}

bool TestProfileScreens::waitOnTop(QQuickItem *page)
{
    const bool shown = QTest::qWaitFor(
        [this, page] { return !m_driver.stackBusy() && m_driver.currentPage() == page; });
    m_driver.settle();
    return shown;
}

// The desktop profile view as the desktop window shows it: filling a page.
QQuickItem *TestProfileScreens::pushDesktopView()
{
    // A page of the test's own, opened by its URL as the program opens its pages.
    const QString host = m_files.filePath(QStringLiteral("DesktopHost.qml"));
    QFile file(host);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write("import QtQuick\nimport QtQuick.Controls\nimport Zeroziz\n"
                   "Page { objectName: \"desktopProfileHost\"; DesktopProfileView {} }\n") < 0)
        return nullptr;
    file.close();
    QQuickItem *page = m_driver.openPage(QUrl::fromLocalFile(host).toString());
    if (!page)
        return nullptr;
    m_driver.settle();
    return m_driver.find(QStringLiteral("desktopProfileView"));
}

bool TestProfileScreens::waitForPage(const QString &objectName)
{
    const bool shown = QTest::qWaitFor(
        [&] {
            return !m_driver.stackBusy() && m_driver.currentPage() &&
                   m_driver.currentPage()->objectName() == objectName;
        },
        10000);
    if (!shown)
        qWarning() << "page on top:"
                   << (m_driver.currentPage() ? m_driver.currentPage()->objectName() : "none");
    m_driver.settle();
    return shown;
}

bool TestProfileScreens::waitForMessage(const QString &text)
{
    const bool shown = QTest::qWaitFor([&] { return m_driver.snackText() == text; }, 20000);
    if (!shown)
        qWarning("message shown: \"%s\", expected \"%s\"", qPrintable(m_driver.snackText()),
                 qPrintable(text));
    return shown;
}

bool TestProfileScreens::clickDialogButton(const char *name)
{
    QQuickItem *button = findItem(m_driver.window(), QString::fromLatin1(name));
    if (!button || !QTest::qWaitFor([button] { return button->isVisible(); }, 5000))
        return false;
    // The dialog grows in; click where it comes to rest, once it is open.
    QObject *dialog = popupOf(button);
    if (!dialog || !QTest::qWaitFor([dialog] { return dialog->property("opened").toBool(); }, 5000))
        return false;
    QPointer<QQuickItem> pressed(button);
    if (!m_driver.click(button))
        return false;
    // Every button closes its dialog; its shade lets clicks through once it is gone.
    return QTest::qWaitFor([pressed] { return !pressed || !pressed->isVisible(); }, 5000);
}

// Uses the file dialog as the user does: the avatar opens it in the folder of `path`, the
// file is clicked in its list and the dialog's Open button pressed.
bool TestProfileScreens::chooseInDialog(const QString &path)
{
    m_driver.settle();
    return FileDialogDriver::choose(
        m_driver.window(), pageObject()->findChild<QObject *>(QStringLiteral("avatarDialog")),
        item("avatarButton"), path);
}

QQuickItem *TestProfileScreens::avatarImage(const char *avatar) const
{
    QQuickItem *holder =
        m_driver.currentPage()->findChild<QQuickItem *>(QString::fromLatin1(avatar));
    return holder ? holder->findChild<QQuickItem *>(QStringLiteral("avatarImage")) : nullptr;
}

void TestProfileScreens::shoot(const QString &name)
{
    const QString dir = qEnvironmentVariable("ZZ_SCREENSHOT_DIR");
    if (dir.isEmpty())
        return;
    // Let pictures arrive and animations end.
    QTest::qWait(600);
    const QImage image = m_driver.window()->grabWindow();
    QVERIFY2(image.save(dir + QLatin1Char('/') + name + QStringLiteral(".png")), qPrintable(name));
}

// --- the profile page and the desktop profile view ---

void TestProfileScreens::tilesByLanguage_data()
{
    QTest::addColumn<bool>("desktop");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QList<Tile>>("tiles");

    QTest::newRow("profile page, English")
        << false << "en_US"
        << QList<Tile>{{"userInfoTile", "User Information", "", true},
                       {"changePhoneTile", "Change Phone", "", true},
                       {"changePasswordTile", "Change Password", "", true},
                       {"darkModeTile", "Dark Mode", "", false},
                       {"aboutTile", "About", "", true},
                       {"logoutTile", "Logout", "", false}};
    QTest::newRow("profile page, Chinese")
        << false << "zh_CN"
        << QList<Tile>{{"userInfoTile", "用户信息", "", true},
                       {"changePhoneTile", "修改手机号", "", true},
                       {"changePasswordTile", "修改密码", "", true},
                       {"darkModeTile", "深色模式", "", false},
                       {"aboutTile", "关于", "", true},
                       {"logoutTile", "退出登录", "", false}};
    QTest::newRow("profile page, Chinese of Taiwan")
        << false << "zh_TW"
        << QList<Tile>{{"changePhoneTile", "修改手机号", "", true},
                       {"changePasswordTile", "修改密码", "", true},
                       {"darkModeTile", "深色模式", "", false}};
    QTest::newRow("profile page, French reads English")
        << false << "fr_FR"
        << QList<Tile>{{"changePhoneTile", "Change Phone", "", true},
                       {"changePasswordTile", "Change Password", "", true},
                       {"darkModeTile", "Dark Mode", "", false}};
    QTest::newRow("desktop view, English")
        << true << "en_US"
        << QList<Tile>{
               {"personalInfoTile", "Personal Info", "View and edit profile", true},
               {"changePhoneTile", "Change Phone Number", "Change bound phone number", true},
               {"changePasswordTile", "Change Password", "Change password regularly for security",
                true},
               {"darkModeTile", "Dark Mode", "Toggle application theme", false},
               {"logoutTile", "Logout", "Log out of current account", true}};
    QTest::newRow("desktop view, Chinese")
        << true << "zh_CN"
        << QList<Tile>{{"personalInfoTile", "个人信息", "查看和编辑个人资料", true},
                       {"changePhoneTile", "修改手机号", "更改绑定的手机号码", true},
                       {"changePasswordTile", "修改密码", "定期修改密码以保护账号安全", true},
                       {"darkModeTile", "深色模式", "切换应用主题颜色", false},
                       {"logoutTile", "退出登录", "退出当前账号", true}};
}

void TestProfileScreens::tilesByLanguage()
{
    QFETCH(bool, desktop);
    QFETCH(QString, locale);
    QFETCH(QList<Tile>, tiles);
    AppLocalizations::instance()->setLocaleName(locale);
    QVERIFY(signIn(desktop ? QSize(1280, 800) : QSize(420, 800)));
    QVERIFY(desktop ? pushDesktopView() : push("ProfileScreen"));
    for (const Tile &expected : tiles) {
        QQuickItem *tile = item(qPrintable(expected.name));
        QVERIFY2(tile, qPrintable(expected.name));
        QCOMPARE(textOf(m_driver.find("tileTitle", tile)), expected.title);
        QCOMPARE(textOf(tile, "subtitle"), expected.subtitle);
        QCOMPARE(m_driver.find("tileSubtitle", tile) != nullptr, !expected.subtitle.isEmpty());
        QCOMPARE(m_driver.find("tileArrow", tile) != nullptr, expected.arrow);
        // Assistive technology reads the label it shows.
        QCOMPARE(accessibleName(tile), expected.title);
    }
    // The theme tile's switch is named by the tile's label.
    for (const Tile &expected : tiles) {
        if (expected.name == QLatin1String("darkModeTile"))
            QCOMPARE(accessibleName(m_driver.find("themeSwitch", item("darkModeTile"))),
                     expected.title);
    }
    if (desktop) {
        QCOMPARE(textOf(item("profileTitle")), AppLocalizations::instance()->profileText());
        // Two fifths and three fifths of the width, side by side.
        const qreal left = item("userCard")->width();
        const qreal right = item("tileCard")->width();
        QVERIFY2(qAbs(right / left - 1.5) < 0.01,
                 qPrintable(QStringLiteral("%1 %2").arg(left).arg(right)));
        QCOMPARE(item("userCard")->y(), item("tileCard")->y());
    }
}

void TestProfileScreens::whoIsSignedIn_data()
{
    QTest::addColumn<bool>("desktop");
    QTest::addColumn<bool>("signedIn");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("mobile");

    QTest::newRow("profile page") << false << true << "Demo Owner"
                                  << "+86 138 0013 8000";
    QTest::newRow("profile page, nobody: Login Now") << false << false << "Login Now"
                                                     << "";
    QTest::newRow("desktop view") << true << true << "Demo Owner"
                                  << "+86 138 0013 8000";
    QTest::newRow("desktop view, nobody: Not Logged In") << true << false << "Not Logged In"
                                                         << "";
}

void TestProfileScreens::whoIsSignedIn()
{
    QFETCH(bool, desktop);
    QFETCH(bool, signedIn);
    QFETCH(QString, name);
    QFETCH(QString, mobile);
    const QSize size = desktop ? QSize(1280, 800) : QSize(420, 800);
    QVERIFY(signedIn ? signIn(size) : openWindow(size));
    QVERIFY(desktop ? pushDesktopView() : push("ProfileScreen"));
    const char *nameLabel = desktop ? "desktopUserName" : "profileName";
    const char *mobileLabel = desktop ? "desktopMobile" : "profileMobile";
    const char *avatar = desktop ? "desktopAvatar" : "profileAvatar";
    QCOMPARE(textOf(item(nameLabel)), name);
    QCOMPARE(item(nameLabel)->property("textFormat").toInt(), int(Qt::PlainText));
    QCOMPARE(item(mobileLabel) != nullptr, !mobile.isEmpty());
    if (!mobile.isEmpty())
        QCOMPARE(textOf(item(mobileLabel)), mobile);
    QQuickItem *image = avatarImage(avatar);
    QVERIFY(image);
    if (signedIn) {
        // The seed's portrait, from the service's object store.
        QTRY_COMPARE(image->property("status").toInt(), ImageReady);
        QCOMPARE(image->property("source").toUrl().toString(),
                 m_driver.emulator().baseUrl() + "/files/avatars/demo-owner.png");
    } else {
        QCOMPARE(image->property("source").toUrl(), QUrl());
        QVERIFY(!item(avatar)->property("showsPicture").toBool());
        QVERIFY(!item(avatar)->property("hasAddress").toBool());
    }

    // A change of the record shows at once, without reopening.
    if (signedIn) {
        m_driver.qmlSession()->updateUserInfoLocal(
            {{"username", QStringLiteral("<i>Ranger</i>")}, {"mobile", QString()}});
        QTRY_COMPARE(textOf(item(nameLabel)), QStringLiteral("<i>Ranger</i>"));
        QTRY_VERIFY(!item(mobileLabel));
    }
}

void TestProfileScreens::headerCollapsesToABar()
{
    QVERIFY(signIn(QSize(420, 480)));
    QQuickItem *page = push("ProfileScreen");
    QVERIFY(page);
    QQuickItem *header = item("profileHeader");
    QCOMPARE(header->height(), 200.0);
    QVERIFY(item("profileAvatar"));

    QQuickItem *scroll = item("profileScroll");
    // Enough to scroll for the header to close.
    QVERIFY(scroll->property("contentHeight").toReal() - scroll->height() >= 144);
    // Dragged up, the list scrolls; the header shrinks to its bar and stays.
    QQuickWindow *window = m_driver.window();
    const int x = int(page->width() / 2);
    QTest::mousePress(window, Qt::LeftButton, {}, QPoint(x, 440));
    for (int y = 430; y >= 180; y -= 10) {
        QTest::mouseMove(window, QPoint(x, y));
        // A hand's pace, one step a frame: the flick follows the finger rather than jumping.
        QTest::qWait(16);
    }
    QTest::mouseRelease(window, Qt::LeftButton, {}, QPoint(x, 180));
    QTRY_VERIFY2(scroll->property("contentY").toReal() >= 144,
                 qPrintable(scroll->property("contentY").toString() + " of " +
                            scroll->property("contentHeight").toString() + " in " +
                            QString::number(scroll->height())));
    QTRY_COMPARE(header->height(), 56.0);
    QVERIFY(!item("profileAvatar"));
    QCOMPARE(item("collapsedTitle")->property("opacity").toReal(), 1.0);
    // The back arrow still closes the page.
    QVERIFY(m_driver.click(item("backButton")));
    QTRY_COMPARE(m_driver.depth(), 1);
}

void TestProfileScreens::brokenAvatarShowsThePersonSymbol_data()
{
    QTest::addColumn<bool>("desktop");
    QTest::addColumn<QString>("avatar");
    QTest::addColumn<bool>("loads");
    // {origin} stands for the emulator's address.
    QTest::newRow("profile page, missing file")
        << false << "{origin}/files/avatars/gone.png" << true;
    QTest::newRow("profile page, local file") << false << "file:///etc/hostname" << false;
    QTest::newRow("desktop view, missing file")
        << true << "{origin}/files/avatars/gone.png" << true;
    QTest::newRow("desktop view, not an address") << true << "portrait.png" << false;
    QTest::newRow("user info, missing file") << false << "{origin}/files/avatars/gone.png" << true;
}

void TestProfileScreens::brokenAvatarShowsThePersonSymbol()
{
    QFETCH(bool, desktop);
    QFETCH(QString, avatar);
    QFETCH(bool, loads);
    QVERIFY(signIn(desktop ? QSize(1280, 800) : QSize(420, 800)));
    avatar.replace(QStringLiteral("{origin}"), m_driver.emulator().baseUrl());
    m_driver.qmlSession()->updateUserInfoLocal({{"avatar", avatar}});
    const bool userInfo = QString::fromLatin1(QTest::currentDataTag()).startsWith("user info");
    QVERIFY(desktop ? pushDesktopView() : push(userInfo ? "UserInfoScreen" : "ProfileScreen"));
    const char *name = desktop ? "desktopAvatar" : userInfo ? "userAvatar" : "profileAvatar";
    QQuickItem *holder = item(name);
    QQuickItem *image = avatarImage(name);
    QVERIFY(holder && image);
    if (loads)
        QTRY_COMPARE(image->property("status").toInt(), ImageError);
    else
        QCOMPARE(image->property("source").toUrl(), QUrl());
    QVERIFY(holder->property("hasAddress").toBool());
    QVERIFY(!holder->property("showsPicture").toBool());
    // The person symbol stands in its place.
    int people = 0;
    const auto icons = holder->findChildren<QQuickItem *>();
    for (QQuickItem *icon : icons) {
        if (icon->isVisible() && icon->property("name").toString() == QLatin1String("person"))
            ++people;
    }
    QCOMPARE(people, 1);
}

void TestProfileScreens::tilesOpenTheirPages_data()
{
    QTest::addColumn<bool>("desktop");
    QTest::addColumn<QString>("tile");
    QTest::addColumn<QString>("page");
    QTest::newRow("user info") << false << "userInfoTile"
                               << "userInfoScreen";
    QTest::newRow("phone") << false << "changePhoneTile"
                           << "changePhoneScreen";
    QTest::newRow("password") << false << "changePasswordTile"
                              << "changePasswordScreen";
    QTest::newRow("about") << false << "aboutTile"
                           << "aboutScreen";
    QTest::newRow("desktop: personal info") << true << "personalInfoTile"
                                            << "userInfoScreen";
    QTest::newRow("desktop: phone") << true << "changePhoneTile"
                                    << "changePhoneScreen";
    QTest::newRow("desktop: password") << true << "changePasswordTile"
                                       << "changePasswordScreen";
}

void TestProfileScreens::tilesOpenTheirPages()
{
    QFETCH(bool, desktop);
    QFETCH(QString, tile);
    QFETCH(QString, page);
    QVERIFY(signIn(desktop ? QSize(1280, 800) : QSize(420, 800)));
    QVERIFY(desktop ? pushDesktopView() : push("ProfileScreen"));
    const int depth = m_driver.depth();
    QVERIFY(m_driver.click(item(qPrintable(tile))));
    QVERIFY(waitForPage(page));
    QCOMPARE(m_driver.depth(), depth + 1);
    // Back, by the arrow and by Escape, returns to the profile.
    if (desktop) {
        m_driver.key(Qt::Key_Escape);
    } else {
        QVERIFY(m_driver.click(item("backButton")));
    }
    QTRY_COMPARE(m_driver.depth(), depth);
}

void TestProfileScreens::themeTile_data()
{
    QTest::addColumn<bool>("desktop");
    QTest::newRow("profile page") << false;
    QTest::newRow("desktop view") << true;
}

void TestProfileScreens::themeTile()
{
    QFETCH(bool, desktop);
    QVERIFY(signIn(desktop ? QSize(1280, 800) : QSize(420, 800)));
    ThemeProvider *theme = ThemeProvider::create(nullptr, nullptr);
    theme->toggleTheme(false);
    QVERIFY(desktop ? pushDesktopView() : push("ProfileScreen"));
    QQuickItem *tile = item("darkModeTile");
    QQuickItem *toggle = m_driver.find("themeSwitch", tile);
    QVERIFY(tile && toggle);
    QCOMPARE(textOf(tile, "iconName"), QStringLiteral("sun"));
    QVERIFY(!toggle->property("checked").toBool());

    // A click on the tile, away from the switch, asks for the other theme.
    QVERIFY(m_driver.clickAt(tile->mapToScene(QPointF(tile->width() * 0.3, tile->height() / 2))));
    QTRY_VERIFY(theme->isDarkMode());
    QTRY_VERIFY(toggle->property("checked").toBool());
    QCOMPARE(textOf(tile, "iconName"), QStringLiteral("moon"));
    QCOMPARE(AppSettings().themeMode(), std::optional<int>(2));

    // Moving the switch sets its new state.
    QVERIFY(m_driver.click(toggle));
    QTRY_VERIFY(!theme->isDarkMode());
    QCOMPARE(textOf(tile, "iconName"), QStringLiteral("sun"));
    QVERIFY(!toggle->property("checked").toBool());

    // A change made elsewhere shows on the switch too.
    theme->toggleTheme(true);
    QTRY_VERIFY(toggle->property("checked").toBool());
    theme->toggleTheme(false);
    QTRY_VERIFY(!toggle->property("checked").toBool());
}

void TestProfileScreens::logoutDialog_data()
{
    QTest::addColumn<bool>("desktop");
    QTest::addColumn<bool>("confirm");
    QTest::newRow("profile page, cancel") << false << false;
    QTest::newRow("profile page, confirm") << false << true;
    QTest::newRow("desktop view, cancel") << true << false;
    QTest::newRow("desktop view, confirm") << true << true;
}

void TestProfileScreens::logoutDialog()
{
    QFETCH(bool, desktop);
    QFETCH(bool, confirm);
    QVERIFY(signIn(desktop ? QSize(1280, 800) : QSize(420, 800)));
    QVERIFY(desktop ? pushDesktopView() : push("ProfileScreen"));
    QQuickItem *view = desktop ? item("desktopProfileView") : m_driver.currentPage();
    QVERIFY(m_driver.click(item("logoutTile")));
    QPointer<QObject> dialog = view->findChild<QObject *>(QStringLiteral("logoutDialog"));
    QVERIFY(dialog);
    QTRY_VERIFY(dialog->property("opened").toBool());
    QCOMPARE(dialog->property("title").toString(), QStringLiteral("Prompt"));
    QCOMPARE(textOf(findItem(m_driver.window(), "logoutQuestion")),
             QStringLiteral("Are you sure you want to logout?"));
    QCOMPARE(accessibleName(findItem(m_driver.window(), "logoutCancel")), QStringLiteral("Cancel"));
    QCOMPARE(accessibleName(findItem(m_driver.window(), "logoutConfirm")),
             QStringLiteral("Confirm"));

    QVERIFY(clickDialogButton(confirm ? "logoutConfirm" : "logoutCancel"));
    // Closed, or gone with the page it belonged to.
    QTRY_VERIFY(!dialog || !dialog->property("visible").toBool());
    if (!confirm) {
        // Confirm signs out at once; cancel leaves everything as it was.
        QVERIFY(m_driver.signedIn());
        QCOMPARE(m_driver.depth(), 2);
        QVERIFY(m_driver.qmlSession()->hasUserInfo());
        return;
    }
    // The session ends; the start gate shows the login screen.
    QTRY_VERIFY(!m_driver.signedIn());
    QTRY_COMPARE(m_driver.gateStage(), QStringLiteral("login"));
    QVERIFY(!m_driver.qmlSession()->hasUserInfo());
    QVERIFY(!AppSettings().userInfo().has_value());
    // The profile page closes itself; the desktop view goes with its window.
    if (!desktop) {
        QTRY_COMPARE(m_driver.depth(), 1);
        QVERIFY(waitForPage(QStringLiteral("authWrapper")));
        QTRY_VERIFY(m_driver.find(QStringLiteral("loginScreen")));
    }
}

// --- the user info page ---

void TestProfileScreens::avatarUpload_data()
{
    QTest::addColumn<QString>("replyForm");
    QTest::addColumn<bool>("changes");
    QTest::newRow("data an object with avatar") << "object" << true;
    QTest::newRow("data the address as text") << "text" << true;
    QTest::newRow("data null: nothing stored") << "null" << false;
}

void TestProfileScreens::avatarUpload()
{
    QFETCH(QString, replyForm);
    QFETCH(bool, changes);
    QVERIFY(m_files.isValid());
    const QByteArray picture = portraitPng(QColor(0x2e, 0x7d, 0x32));
    const QString path = m_files.filePath(QStringLiteral("new portrait.PNG"));
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(picture);
    }
    QVERIFY(m_driver.emulator().setOptions({{"avatarReply", replyForm}}));
    QVERIFY(signIn(QSize(420, 800)));
    const QString before = m_driver.qmlSession()->userInfo().value("avatar").toString();
    // Opened from the profile page, which shows the same picture underneath.
    QVERIFY(push("ProfileScreen"));
    QVERIFY(m_driver.click(item("userInfoTile")));
    QVERIFY(waitForPage("userInfoScreen"));
    QQuickItem *image = avatarImage("userAvatar");
    QTRY_COMPARE(image->property("status").toInt(), ImageReady);
    QCOMPARE(accessibleName(item("avatarButton")), QStringLiteral("Change Profile Picture"));

    QVERIFY(chooseInDialog(path));
    QVERIFY(waitForMessage(QStringLiteral("头像更新成功")));
    QCOMPARE(SnackQueue::instance()->kind(), QStringLiteral("default"));

    // The service received the file as the form's `file` part.
    const QJsonArray sent = m_driver.emulator().requestsTo(AvatarPath);
    QCOMPARE(sent.size(), 1);
    const QJsonArray parts = sent.at(0).toObject().value("parts").toArray();
    QCOMPARE(parts.size(), 1);
    QCOMPARE(parts.at(0).toObject().value("name").toString(), QStringLiteral("file"));
    QCOMPARE(parts.at(0).toObject().value("filename").toString(),
             QStringLiteral("new portrait.PNG"));
    QCOMPARE(parts.at(0).toObject().value("contentType").toString(), QStringLiteral("image/png"));
    QCOMPARE(parts.at(0).toObject().value("size").toInt(), picture.size());

    const QString after = m_driver.qmlSession()->userInfo().value("avatar").toString();
    QTRY_VERIFY(item("avatarButton")); // busy no more
    if (!changes) {
        QCOMPARE(after, before);
        QCOMPARE(image->property("source").toUrl().toString(), before);
        return;
    }
    QVERIFY(after != before);
    QVERIFY2(after.startsWith(m_driver.emulator().baseUrl() + "/files/avatars/"),
             qPrintable(after));
    // The new picture shows, and it is the file that was chosen.
    QTRY_COMPARE(image->property("source").toUrl().toString(), after);
    QTRY_COMPARE(image->property("status").toInt(), ImageReady);
    QCOMPARE(m_driver.emulator().get(QUrl(after)).body, picture);
    // Stored for the next start, and shown on the profile page underneath.
    QCOMPARE(storedRecord().value("avatar").toString(), after);
    QVERIFY(m_driver.click(item("backButton")));
    QVERIFY(waitForPage("profileScreen"));
    QQuickItem *header = avatarImage("profileAvatar");
    QCOMPARE(header->property("source").toUrl().toString(), after);
    QTRY_COMPARE(header->property("status").toInt(), ImageReady);
}

void TestProfileScreens::avatarFailures_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QJsonObject>("fault");
    QTest::addColumn<QString>("message");
    const QByteArray picture = portraitPng(Qt::darkBlue);
    QTest::newRow("not a picture: refused")
        << QByteArray("just some text, not a picture") << QJsonObject()
        << "更新失败: Exception: Only JPEG, PNG, GIF, WebP or BMP pictures are accepted";
    QTest::newRow("refusal with a msg")
        << picture
        << QJsonObject{{"path", AvatarPath},
                       {"refusal", QJsonObject{{"code", 413}, {"msg", "Too big"}}}}
        << "更新失败: Exception: Too big";
    QTest::newRow("dropped connection")
        << picture << QJsonObject{{"path", AvatarPath}, {"drop", true}} << "更新失败: ";
    QTest::newRow("server error") << picture << QJsonObject{{"path", AvatarPath}, {"status", 502}}
                                  << "更新失败: ";
}

void TestProfileScreens::avatarFailures()
{
    QFETCH(QByteArray, content);
    QFETCH(QJsonObject, fault);
    QFETCH(QString, message);
    const QString path = m_files.filePath(QStringLiteral("failing.png"));
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
    }
    QVERIFY(signIn(QSize(420, 800)));
    if (!fault.isEmpty())
        QVERIFY(m_driver.emulator().setFault(fault));
    const QVariantMap before = m_driver.qmlSession()->userInfo();
    QVERIFY(push("UserInfoScreen"));
    QVERIFY(chooseInDialog(path));
    QVERIFY(QTest::qWaitFor([&] { return m_driver.snackText().startsWith(message); }, 20000));
    QVERIFY2(m_driver.snackText().size() > QStringLiteral("更新失败: ").size(),
             qPrintable(m_driver.snackText()));
    // Nothing changed, and the page is ready for another try.
    QCOMPARE(m_driver.qmlSession()->userInfo(), before);
    QCOMPARE(storedRecord().value("avatar").toString(), before.value("avatar").toString());
    QTRY_VERIFY(item("avatarButton"));
    QVERIFY(!item("busyIndicator"));
}

// A file that cannot be read (gone since it was chosen) fails before anything is sent.
void TestProfileScreens::unreadablePicture()
{
    QVERIFY(signIn(QSize(420, 800)));
    QQuickItem *page = push("UserInfoScreen");
    QVERIFY(page);
    const QString missing = m_files.filePath(QStringLiteral("no such picture.png"));
    QVERIFY(QMetaObject::invokeMethod(page, "_uploadAvatar",
                                      Q_ARG(QVariant, QUrl::fromLocalFile(missing))));
    QVERIFY(QTest::qWaitFor(
        [&] {
            return m_driver.snackText().startsWith(
                QStringLiteral("更新失败: Cannot read the picture"));
        },
        10000));
    QCOMPARE(m_driver.emulator().requestsTo(AvatarPath).size(), 0);
    QTRY_VERIFY(item("avatarButton"));
}

void TestProfileScreens::nicknameRules_data()
{
    QTest::addColumn<QString>("typed"); // "<cancel>" presses Cancel
    QTest::addColumn<QJsonObject>("fault");
    QTest::addColumn<bool>("sent");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");

    QTest::newRow("cancel") << "<cancel>" << QJsonObject() << false << ""
                            << "Demo Owner";
    QTest::newRow("unchanged") << "Demo Owner" << QJsonObject() << false << ""
                               << "Demo Owner";
    QTest::newRow("empty") << "" << QJsonObject() << false << ""
                           << "Demo Owner";
    QTest::newRow("new name, spaces kept")
        << "  Ranger Li " << QJsonObject() << true << "昵称更新成功"
        << "  Ranger Li ";
    QTest::newRow("refused") << "Ranger"
                             << QJsonObject{{"path", ProfilePath},
                                            {"refusal",
                                             QJsonObject{{"code", 500}, {"msg", "Name taken"}}}}
                             << true << "更新失败: Exception: Name taken"
                             << "Demo Owner";
    QTest::newRow("dropped connection")
        << "Ranger" << QJsonObject{{"path", ProfilePath}, {"drop", true}} << true << "更新失败: "
        << "Demo Owner";
}

void TestProfileScreens::nicknameRules()
{
    QFETCH(QString, typed);
    QFETCH(QJsonObject, fault);
    QFETCH(bool, sent);
    QFETCH(QString, message);
    QFETCH(QString, shown);
    QVERIFY(signIn(QSize(420, 800)));
    if (!fault.isEmpty())
        QVERIFY(m_driver.emulator().setFault(fault));
    const QVariantMap before = m_driver.qmlSession()->userInfo();
    QVERIFY(push("UserInfoScreen"));
    QCOMPARE(textOf(item("nicknameRow"), "value"), QStringLiteral("Demo Owner"));
    QCOMPARE(textOf(item("emailRow"), "value"), Demo);
    QVERIFY(!item("emailRow")->property("tappable").toBool());

    QVERIFY(m_driver.click(item("nicknameRow")));
    QObject *dialog = m_driver.currentPage()->findChild<QObject *>("nicknameDialog");
    QTRY_VERIFY(dialog->property("opened").toBool());
    QCOMPARE(dialog->property("title").toString(), QStringLiteral("修改昵称"));
    QQuickItem *field = findItem(m_driver.window(), "nicknameField");
    QCOMPARE(textOf(field), QStringLiteral("Demo Owner"));
    QCOMPARE(textOf(field, "placeholderText"), QStringLiteral("请输入新昵称"));
    if (typed == QLatin1String("<cancel>")) {
        QVERIFY(clickDialogButton("nicknameCancel"));
    } else {
        QTRY_VERIFY(field->hasActiveFocus());
        QTest::keyClick(m_driver.window(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(m_driver.window(), Qt::Key_Backspace);
        m_driver.type(typed);
        QCOMPARE(textOf(field), typed);
        QVERIFY(clickDialogButton("nicknameOk"));
    }
    QTRY_VERIFY(!dialog->property("visible").toBool());

    if (!sent) {
        // A change would have set the page busy as the dialog closed.
        QVERIFY(!pageObject()->property("busy").toBool());
        QCOMPARE(m_driver.emulator().requestsTo(ProfilePath).size(), 0);
        QCOMPARE(m_driver.snackText(), QString());
        QCOMPARE(m_driver.qmlSession()->userInfo(), before);
        return;
    }
    if (message.endsWith(QLatin1String(": ")))
        QVERIFY(QTest::qWaitFor([&] { return m_driver.snackText().startsWith(message); }, 20000));
    else
        QVERIFY(waitForMessage(message));
    const QJsonArray requests = m_driver.emulator().requestsTo(ProfilePath);
    QVERIFY(requests.size() >= 1);
    // The whole record went out, the name replaced.
    QVariantMap expected = before;
    expected.insert("username", typed);
    QCOMPARE(bodyOf(requests, 0), QJsonObject::fromVariantMap(expected));
    QTRY_COMPARE(textOf(item("nicknameRow"), "value"), shown);
    QCOMPARE(m_driver.qmlSession()->userInfo().value("username").toString(), shown);
    QCOMPARE(storedRecord().value("username").toString(), shown);
}

// Nobody's record: the row reads "not set", the body holds the name alone, and the
// session, which has no record to change, stays without one.
void TestProfileScreens::nicknameWithoutUserRecord()
{
    QVERIFY(signInWithoutRecord());
    QVERIFY(push("UserInfoScreen"));
    QCOMPARE(textOf(item("nicknameRow"), "value"), QStringLiteral("未设置"));
    QCOMPARE(textOf(item("emailRow"), "value"), QString());
    QVERIFY(m_driver.click(item("nicknameRow")));
    QQuickItem *field = findItem(m_driver.window(), "nicknameField");
    QTRY_VERIFY(field->hasActiveFocus());
    QCOMPARE(textOf(field), QString());
    m_driver.type(QStringLiteral("Solo"));
    QVERIFY(clickDialogButton("nicknameOk"));
    // The emulator does not know this session: it refuses, with its msg.
    QVERIFY(QTest::qWaitFor([&] { return !m_driver.snackText().isEmpty(); }, 20000));
    const QJsonArray requests = m_driver.emulator().requestsTo(ProfilePath);
    QCOMPARE(requests.size(), 1);
    QCOMPARE(bodyOf(requests, 0), QJsonObject({{"username", "Solo"}}));
    QVERIFY(!m_driver.qmlSession()->hasUserInfo());
}

void TestProfileScreens::escapeClosesTheDialogFirst_data()
{
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("opener");
    QTest::addColumn<QString>("dialog");
    QTest::newRow("nickname") << "UserInfoScreen"
                              << "nicknameRow"
                              << "nicknameDialog";
    QTest::newRow("logout") << "ProfileScreen"
                            << "logoutTile"
                            << "logoutDialog";
}

// Escape closes the dialog on top and leaves the page under it; a second one closes the page.
void TestProfileScreens::escapeClosesTheDialogFirst()
{
    QFETCH(QString, screen);
    QFETCH(QString, opener);
    QFETCH(QString, dialog);
    QVERIFY(signIn(QSize(420, 800)));
    QQuickItem *page = push(screen);
    QVERIFY(page);
    QVERIFY(m_driver.click(item(qPrintable(opener))));
    QPointer<QObject> popup = page->findChild<QObject *>(dialog);
    QTRY_VERIFY(popup->property("opened").toBool());
    m_driver.key(Qt::Key_Escape);
    QTRY_VERIFY(!popup->property("visible").toBool());
    // A page that closed with it would be leaving by the next frame.
    m_driver.settle();
    QVERIFY(!m_driver.stackBusy());
    QCOMPARE(m_driver.depth(), 2);
    QCOMPARE(m_driver.currentPage(), page);
    QVERIFY(m_driver.signedIn());
    QCOMPARE(m_driver.emulator().requestsTo(ProfilePath).size(), 0);
    m_driver.key(Qt::Key_Escape);
    QTRY_COMPARE(m_driver.depth(), 1);
}

void TestProfileScreens::aboutShowsTheVersion_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("background");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("label");
    QTest::newRow("narrow, English") << QSize(420, 800) << "en_US"
                                     << "page"
                                     << "About"
                                     << "Current Version";
    QTest::newRow("desktop, Chinese") << QSize(1280, 800) << "zh_CN"
                                      << "page"
                                      << "关于"
                                      << "当前版本";
}

void TestProfileScreens::aboutShowsTheVersion()
{
    QFETCH(QSize, size);
    QFETCH(QString, locale);
    QFETCH(QString, background);
    QFETCH(QString, title);
    QFETCH(QString, label);
    AppLocalizations::instance()->setLocaleName(locale);
    QVERIFY(signIn(size));
    QQuickItem *page = push("AboutScreen");
    QVERIFY(page);
    QCOMPARE(textOf(item("pageTitle")), title);
    QCOMPARE(textOf(item("appName")), AppLocalizations::instance()->appNameText());
    QCOMPARE(textOf(item("appDescription")), AppLocalizations::instance()->appDescriptionText());
    QCOMPARE(textOf(item("versionRow"), "title"), label);
    QCOMPARE(textOf(item("versionRow"), "value"), AppVersion::name());
    QVERIFY(!AppVersion::name().isEmpty());
    QCOMPARE(page->property("pageColor").value<QColor>(), AppColorScheme::light().role(background));
}

// --- the password page ---

void TestProfileScreens::passwordChecksOnPressOnly_data()
{
    QTest::addColumn<QString>("oldPassword");
    QTest::addColumn<QString>("newPassword");
    QTest::addColumn<QString>("confirmation");
    QTest::addColumn<QString>("oldProblem");
    QTest::addColumn<QString>("newProblem");
    QTest::addColumn<QString>("confirmProblem");
    QTest::newRow("all empty") << ""
                               << ""
                               << ""
                               << "请输入旧密码"
                               << "密码长度不能少于6位"
                               << "";
    QTest::newRow("5 characters") << "Demo1234"
                                  << "abcde"
                                  << "abcde"
                                  << ""
                                  << "密码长度不能少于6位"
                                  << "";
    QTest::newRow("old empty, confirmation differs") << ""
                                                     << "abcdef"
                                                     << "abcdeg"
                                                     << "请输入旧密码"
                                                     << ""
                                                     << "两次密码不一致";
}

void TestProfileScreens::passwordChecksOnPressOnly()
{
    QFETCH(QString, oldPassword);
    QFETCH(QString, newPassword);
    QFETCH(QString, confirmation);
    QFETCH(QString, oldProblem);
    QFETCH(QString, newProblem);
    QFETCH(QString, confirmProblem);
    QVERIFY(signIn(QSize(420, 800)));
    QVERIFY(push("ChangePasswordScreen"));
    QCOMPARE(textOf(item("pageTitle")), QStringLiteral("修改密码"));
    QCOMPARE(textOf(item("oldPasswordField"), "label"), QStringLiteral("旧密码"));
    QCOMPARE(textOf(item("newPasswordField"), "label"), QStringLiteral("新密码"));
    QCOMPARE(textOf(item("confirmPasswordField"), "label"), QStringLiteral("确认新密码"));
    QCOMPARE(accessibleName(item("submitButton")), QStringLiteral("确认修改"));
    QCOMPARE(item("newPasswordField")->property("echoMode").toInt(), 2); // Password
    QCOMPARE(item("submitButton")->height(), 48.0);

    const QList<std::pair<const char *, QString>> fields = {{"oldPasswordField", oldPassword},
                                                            {"newPasswordField", newPassword},
                                                            {"confirmPasswordField", confirmation}};
    for (const auto &[name, text] : fields) {
        if (!text.isEmpty())
            QVERIFY(m_driver.fill(item(name), text));
    }
    // Nothing is checked while typing.
    QVERIFY(!item("oldPasswordError") && !item("newPasswordError") &&
            !item("confirmPasswordError"));

    QVERIFY(m_driver.click(item("submitButton")));
    const QList<std::pair<const char *, QString>> problems = {
        {"oldPasswordError", oldProblem},
        {"newPasswordError", newProblem},
        {"confirmPasswordError", confirmProblem}};
    for (const auto &[name, text] : problems) {
        QTRY_COMPARE(item(name) != nullptr, !text.isEmpty());
        if (!text.isEmpty())
            QCOMPARE(textOf(item(name)), text);
    }
    // Each message under its own field.
    if (!oldProblem.isEmpty()) {
        QTRY_VERIFY(item("oldPasswordError")->mapToScene({}).y() >=
                    item("oldPasswordField")->mapToScene({}).y() +
                        item("oldPasswordField")->height());
        QVERIFY(item("newPasswordField")->mapToScene({}).y() >
                item("oldPasswordError")->mapToScene({}).y());
    }
    QCOMPARE(m_driver.emulator().requestsTo(PasswordPath).size(), 0);
    QCOMPARE(m_driver.snackText(), QString());
}

void TestProfileScreens::passwordOutcomes_data()
{
    QTest::addColumn<QString>("oldPassword");
    QTest::addColumn<QJsonObject>("fault");
    QTest::addColumn<QString>("message");
    QTest::newRow("wrong old password")
        << "Wrong123" << QJsonObject() << "修改失败: Exception: The old password is incorrect";
    QTest::newRow("refusal") << DemoPassword
                             << QJsonObject{{"path", PasswordPath},
                                            {"refusal",
                                             QJsonObject{{"code", 500}, {"msg", "Try later"}}}}
                             << "修改失败: Exception: Try later";
    QTest::newRow("dropped connection")
        << DemoPassword << QJsonObject{{"path", PasswordPath}, {"drop", true}} << "修改失败: ";
    QTest::newRow("no answer in time")
        << DemoPassword << QJsonObject{{"path", PasswordPath}, {"delayMs", 12000}, {"count", 1}}
        << "修改失败: The cloud service did not answer within 10 seconds";
}

void TestProfileScreens::passwordOutcomes()
{
    QFETCH(QString, oldPassword);
    QFETCH(QJsonObject, fault);
    QFETCH(QString, message);
    QVERIFY(signIn(QSize(420, 800)));
    if (!fault.isEmpty())
        QVERIFY(m_driver.emulator().setFault(fault));
    QVERIFY(push("ChangePasswordScreen"));
    QVERIFY(m_driver.fill(item("oldPasswordField"), oldPassword));
    QVERIFY(m_driver.fill(item("newPasswordField"), "Fresh5678"));
    QVERIFY(m_driver.fill(item("confirmPasswordField"), "Fresh5678"));
    QQuickItem *button = item("submitButton");
    QVERIFY(m_driver.click(button));
    // Busy: the button cannot be pressed again and shows a progress indicator.
    if (fault.contains("delayMs")) {
        QTRY_VERIFY(!button->isEnabled());
        QVERIFY(m_driver.find("buttonProgress", button));
    }
    if (message.endsWith(QLatin1String(": ")))
        QVERIFY(QTest::qWaitFor([&] { return m_driver.snackText().startsWith(message); }, 20000));
    else
        QVERIFY(waitForMessage(message));
    QCOMPARE(SnackQueue::instance()->kind(), QStringLiteral("default"));
    // The page stays, with the fields as typed, ready for another try.
    QCOMPARE(m_driver.currentPage()->objectName(), QStringLiteral("changePasswordScreen"));
    QCOMPARE(textOf(item("oldPasswordField")), oldPassword);
    QCOMPARE(textOf(item("newPasswordField")), QStringLiteral("Fresh5678"));
    QTRY_VERIFY(button->isEnabled());
    QVERIFY(!m_driver.find("buttonProgress", button));
    const QJsonArray sent = m_driver.emulator().requestsTo(PasswordPath);
    QVERIFY(!sent.isEmpty());
    QCOMPARE(bodyOf(sent, 0),
             QJsonObject({{"oldPassword", oldPassword}, {"newPassword", "Fresh5678"}}));
    QCOMPARE(m_driver.emulator().signIn(Demo, "Fresh5678"), QString());
}

void TestProfileScreens::passwordSuccessCloses()
{
    QVERIFY(signIn(QSize(420, 800)));
    const QString token = m_driver.qmlSession()->token();
    QVERIFY(push("ProfileScreen"));
    QVERIFY(m_driver.click(item("changePasswordTile")));
    QVERIFY(waitForPage("changePasswordScreen"));
    QVERIFY(m_driver.fill(item("oldPasswordField"), DemoPassword));
    QVERIFY(m_driver.fill(item("newPasswordField"), "abcdef"));
    QVERIFY(m_driver.fill(item("confirmPasswordField"), "abcdef"));
    QVERIFY(m_driver.click(item("submitButton")));
    QVERIFY(waitForMessage(QStringLiteral("密码修改成功")));
    QVERIFY(waitForPage("profileScreen"));
    // Still signed in with the same session; the new password is the one that works.
    QVERIFY(m_driver.signedIn());
    QCOMPARE(m_driver.qmlSession()->token(), token);
    QVERIFY(!m_driver.emulator().signIn(Demo, "abcdef").isEmpty());
    QCOMPARE(m_driver.emulator().signIn(Demo, DemoPassword), QString());
}

// --- the phone page ---

void TestProfileScreens::phoneChecks_data()
{
    QTest::addColumn<QString>("typed");
    QTest::newRow("empty") << "";
    QTest::newRow("spaces only") << "    ";
}

void TestProfileScreens::phoneChecks()
{
    QFETCH(QString, typed);
    QVERIFY(signIn(QSize(420, 800)));
    QVERIFY(push("ChangePhoneScreen"));
    QCOMPARE(textOf(item("pageTitle")), QStringLiteral("修改手机号"));
    QCOMPARE(textOf(item("phoneField"), "label"), QStringLiteral("新手机号"));
    QCOMPARE(accessibleName(item("phoneField")), QStringLiteral("新手机号"));
    QCOMPARE(textOf(item("phoneField")), QStringLiteral("13800138000"));
    QCOMPARE(item("submitButton")->height(), 48.0);
    QVERIFY(m_driver.click(item("phoneField")));
    QTest::keyClick(m_driver.window(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(m_driver.window(), Qt::Key_Backspace);
    m_driver.type(typed);
    QVERIFY(m_driver.click(item("submitButton")));
    QVERIFY(waitForMessage(QStringLiteral("请输入新手机号")));
    QCOMPARE(m_driver.emulator().requestsTo(ProfilePath).size(), 0);
    QVERIFY(item("submitButton")->isEnabled());
}

void TestProfileScreens::phoneOutcomes_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QJsonObject>("fault");
    QTest::addColumn<QString>("message");
    QTest::newRow("refused by the service")
        << "not a number" << QJsonObject() << "修改失败: Exception: Invalid phone number";
    QTest::newRow("refusal") << "13900001111"
                             << QJsonObject{{"path", ProfilePath},
                                            {"refusal",
                                             QJsonObject{{"code", 500}, {"msg", "In use"}}}}
                             << "修改失败: Exception: In use";
    QTest::newRow("dropped connection")
        << "13900001111" << QJsonObject{{"path", ProfilePath}, {"drop", true}} << "修改失败: ";
    QTest::newRow("no answer in time")
        << "13900001111" << QJsonObject{{"path", ProfilePath}, {"delayMs", 12000}, {"count", 1}}
        << "修改失败: The cloud service did not answer within 10 seconds";
}

void TestProfileScreens::phoneOutcomes()
{
    QFETCH(QString, typed);
    QFETCH(QJsonObject, fault);
    QFETCH(QString, message);
    QVERIFY(signIn(QSize(420, 800)));
    if (!fault.isEmpty())
        QVERIFY(m_driver.emulator().setFault(fault));
    const QVariantMap before = m_driver.qmlSession()->userInfo();
    QVERIFY(push("ChangePhoneScreen"));
    QVERIFY(m_driver.fill(item("phoneField"), typed));
    QQuickItem *button = item("submitButton");
    QVERIFY(m_driver.click(button));
    if (fault.contains("delayMs")) {
        QTRY_VERIFY(!button->isEnabled());
        QVERIFY(m_driver.find("buttonProgress", button));
    }
    if (message.endsWith(QLatin1String(": ")))
        QVERIFY(QTest::qWaitFor([&] { return m_driver.snackText().startsWith(message); }, 20000));
    else
        QVERIFY(waitForMessage(message));
    QCOMPARE(m_driver.currentPage()->objectName(), QStringLiteral("changePhoneScreen"));
    QCOMPARE(textOf(item("phoneField")), typed);
    QTRY_VERIFY(button->isEnabled());
    // The record changes only once the service accepted the number.
    QCOMPARE(m_driver.qmlSession()->userInfo(), before);
    QCOMPARE(storedRecord().value("phone").toString(), QStringLiteral("13800138000"));
}

void TestProfileScreens::phoneSuccessCloses()
{
    QVERIFY(signIn(QSize(420, 800)));
    const QVariantMap before = m_driver.qmlSession()->userInfo();
    QVERIFY(push("ProfileScreen"));
    QVERIFY(m_driver.click(item("changePhoneTile")));
    QVERIFY(waitForPage("changePhoneScreen"));
    QVERIFY(m_driver.fill(item("phoneField"), "  139 0000 1111 "));
    QVERIFY(m_driver.click(item("submitButton")));
    QVERIFY(waitForMessage(QStringLiteral("手机号修改成功")));
    QVERIFY(waitForPage("profileScreen"));
    // The whole record went out with the trimmed number.
    const QJsonArray sent = m_driver.emulator().requestsTo(ProfilePath);
    QCOMPARE(sent.size(), 1);
    QVariantMap expected = before;
    expected.insert("phone", QStringLiteral("139 0000 1111"));
    QCOMPARE(bodyOf(sent, 0), QJsonObject::fromVariantMap(expected));
    QCOMPARE(m_driver.qmlSession()->userInfo().value("phone").toString(),
             QStringLiteral("139 0000 1111"));
    QCOMPARE(storedRecord().value("phone").toString(), QStringLiteral("139 0000 1111"));
    // The header shows `mobile`, which this page does not change.
    QCOMPARE(textOf(item("profileMobile")), QStringLiteral("+86 138 0013 8000"));
    // Opened again, the page shows the new number.
    QVERIFY(m_driver.click(item("changePhoneTile")));
    QVERIFY(waitForPage("changePhoneScreen"));
    QCOMPARE(textOf(item("phoneField")), QStringLiteral("139 0000 1111"));
}

void TestProfileScreens::phoneWithoutUserRecord()
{
    QVERIFY(signInWithoutRecord());
    QVERIFY(push("ChangePhoneScreen"));
    QCOMPARE(textOf(item("phoneField")), QString());
    QVERIFY(m_driver.fill(item("phoneField"), "13900001111"));
    QVERIFY(m_driver.click(item("submitButton")));
    QVERIFY(waitForMessage(QStringLiteral("修改失败: Exception: 用户信息未加载")));
    QCOMPARE(m_driver.emulator().requestsTo(ProfilePath).size(), 0);
    QVERIFY(item("submitButton")->isEnabled());
    QCOMPARE(m_driver.currentPage()->objectName(), QStringLiteral("changePhoneScreen"));
}

// --- answers after the page was left, and the record sent whole ---

void TestProfileScreens::leavingDuringTheRequestShowsNothing_data()
{
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("path");
    QTest::newRow("avatar upload") << "UserInfoScreen" << AvatarPath;
    QTest::newRow("nickname") << "UserInfoScreen" << ProfilePath;
    QTest::newRow("password") << "ChangePasswordScreen" << PasswordPath;
    QTest::newRow("phone") << "ChangePhoneScreen" << ProfilePath;
}

// The page goes back while the cloud holds the answer; the answer, once sent, shows
// nothing and changes nothing in the session.
void TestProfileScreens::leavingDuringTheRequestShowsNothing()
{
    QFETCH(QString, screen);
    QFETCH(QString, path);
    QVERIFY(m_files.isValid());
    const QString picture = m_files.filePath(QStringLiteral("late portrait.png"));
    {
        QFile file(picture);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(portraitPng(Qt::darkGreen));
    }
    QVERIFY(signIn(QSize(420, 800)));
    const QVariantMap before = m_driver.qmlSession()->userInfo();
    QVERIFY(push(screen));
    const auto send = [&]() -> bool {
        if (path == AvatarPath)
            return chooseInDialog(picture);
        if (screen == QLatin1String("UserInfoScreen"))
            return renameInDialog(QStringLiteral("Late Name"));
        if (path == PasswordPath) {
            return m_driver.fill(item("oldPasswordField"), DemoPassword) &&
                   m_driver.fill(item("newPasswordField"), "Fresh5678") &&
                   m_driver.fill(item("confirmPasswordField"), "Fresh5678") &&
                   m_driver.click(item("submitButton"));
        }
        return m_driver.fill(item("phoneField"), "13900001111") &&
               m_driver.click(item("submitButton"));
    };
    QVERIFY(leaveDuringRequest(path, send, [this] {
        return m_driver.click(item("backButton")) &&
               QTest::qWaitFor([this] { return m_driver.depth() == 1; }, 10000);
    }));
    QCOMPARE(m_driver.qmlSession()->userInfo(), before);
}

void TestProfileScreens::theRecordGoesBackWhole_data()
{
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    QTest::newRow("nickname") << "UserInfoScreen" << "username" << "Ranger";
    QTest::newRow("phone") << "ChangePhoneScreen" << "phone" << "13900001111";
}

// What the sign-in brought goes back unchanged with the one field replaced: a null, nested
// lists and objects, and an integer that a JavaScript number cannot hold (2^53 + 1).
void TestProfileScreens::theRecordGoesBackWhole()
{
    QFETCH(QString, screen);
    QFETCH(QString, field);
    QFETCH(QString, value);
    const QByteArray record =
        R"({"userId":9007199254740993,"username":"Demo Owner","email":"demo@zeroziz.com",)"
        R"("phone":"13800138000","mobile":"+86 138 0013 8000","remark":null,)"
        R"("tags":["ranger",["north",2]],"prefs":{"units":{"metric":true,"steps":[1,null]}}})";
    QVERIFY(signInWithRecord(record));
    QVERIFY(push(screen));
    if (screen == QLatin1String("UserInfoScreen")) {
        QVERIFY(renameInDialog(value));
        QVERIFY(waitForMessage(QStringLiteral("昵称更新成功")));
    } else {
        QVERIFY(m_driver.fill(item("phoneField"), value));
        QVERIFY(m_driver.click(item("submitButton")));
        QVERIFY(waitForMessage(QStringLiteral("手机号修改成功")));
    }
    const QJsonArray sent = m_driver.emulator().requestsTo(ProfilePath);
    QCOMPARE(sent.size(), 1);
    const QByteArray body = sent.at(0).toObject().value("body").toString().toUtf8();
    QJsonObject expected = QJsonDocument::fromJson(record).object();
    expected.insert(field, value);
    QCOMPARE(QJsonDocument::fromJson(body).object(), expected);
    QVERIFY2(body.contains("\"userId\":9007199254740993"), body.constData());
}

// --- how it looks ---

void TestProfileScreens::screenshots()
{
    if (qEnvironmentVariableIsEmpty("ZZ_SCREENSHOT_DIR"))
        QSKIP("ZZ_SCREENSHOT_DIR is not set.");
    // The theme of the window shown now.
    const auto theme = [] { return ThemeProvider::create(nullptr, nullptr); };
    for (const bool dark : {false, true}) {
        for (const char *language : {"en", "zh"}) {
            const bool chinese = QLatin1String(language) == QLatin1String("zh");
            AppLocalizations::instance()->setLocaleName(chinese ? "zh_CN" : "en_US");
            const QString suffix = QStringLiteral("-%1-%2").arg(dark ? "dark" : "light", language);
            const QSize narrow(420, 800);
            const QSize wide(1280, 800);
            const QString narrowName = QStringLiteral("-420x800") + suffix;
            const QString wideName = QStringLiteral("-1280x800") + suffix;

            QVERIFY(signIn(narrow));
            theme()->toggleTheme(dark);
            QTRY_COMPARE(m_driver.window()->property("appliedDark").toBool(), dark);
            QVERIFY(push("ProfileScreen"));
            shoot("profile" + narrowName);
            QVERIFY(m_driver.click(item("logoutTile")));
            QTRY_VERIFY(pageObject()->findChild<QObject *>("logoutDialog")->property("opened").toBool());
            shoot("profile-logout" + narrowName);
            QVERIFY(clickDialogButton("logoutCancel"));
            QVERIFY(m_driver.click(item("userInfoTile")));
            QVERIFY(waitForPage("userInfoScreen"));
            shoot("user-info" + narrowName);
            QVERIFY(m_driver.click(item("nicknameRow")));
            QTRY_VERIFY(pageObject()->findChild<QObject *>("nicknameDialog")->property("opened").toBool());
            shoot("user-info-nickname" + narrowName);
            QVERIFY(clickDialogButton("nicknameCancel"));
            QVERIFY(m_driver.click(item("backButton")));
            QVERIFY(waitForPage("profileScreen"));
            QVERIFY(m_driver.click(item("aboutTile")));
            QVERIFY(waitForPage("aboutScreen"));
            shoot("about" + narrowName);
            QVERIFY(m_driver.click(item("backButton")));
            QVERIFY(waitForPage("profileScreen"));
            QVERIFY(m_driver.click(item("changePasswordTile")));
            QVERIFY(waitForPage("changePasswordScreen"));
            QVERIFY(m_driver.fill(item("newPasswordField"), "abc"));
            QVERIFY(m_driver.click(item("submitButton")));
            shoot("change-password" + narrowName);
            QVERIFY(m_driver.click(item("backButton")));
            QVERIFY(waitForPage("profileScreen"));
            QVERIFY(m_driver.click(item("changePhoneTile")));
            QVERIFY(waitForPage("changePhoneScreen"));
            shoot("change-phone" + narrowName);

            QVERIFY(signIn(wide));
            theme()->toggleTheme(dark);
            QTRY_COMPARE(m_driver.window()->property("appliedDark").toBool(), dark);
            QVERIFY(pushDesktopView());
            shoot("desktop-profile" + wideName);
            QVERIFY(m_driver.click(item("personalInfoTile")));
            QVERIFY(waitForPage("userInfoScreen"));
            shoot("user-info" + wideName);
            m_driver.key(Qt::Key_Escape);
            QTRY_COMPARE(m_driver.depth(), 2);
            QVERIFY(push("AboutScreen"));
            shoot("about" + wideName);
            m_driver.key(Qt::Key_Escape);
            QTRY_COMPARE(m_driver.depth(), 2);
            QVERIFY(m_driver.click(item("changePasswordTile")));
            QVERIFY(waitForPage("changePasswordScreen"));
            shoot("change-password" + wideName);
            m_driver.key(Qt::Key_Escape);
            QTRY_COMPARE(m_driver.depth(), 2);
            QVERIFY(m_driver.click(item("changePhoneTile")));
            QVERIFY(waitForPage("changePhoneScreen"));
            shoot("change-phone" + wideName);
        }
    }
    // Nobody signed in: the placeholders.
    AppLocalizations::instance()->setLocaleName("en_US");
    m_driver.close();
    QVERIFY(m_driver.forgetEverything());
    QVERIFY(openWindow(QSize(420, 800)));
    QVERIFY(push("ProfileScreen"));
    shoot("profile-signed-out-420x800-light-en");
    QVERIFY(openWindow(QSize(1280, 800)));
    QVERIFY(pushDesktopView());
    shoot("desktop-profile-signed-out-1280x800-light-en");
}

ZZ_TEST_MAIN(TestProfileScreens)
#include "tst_profilescreens.moc"
