// The login screen in the real window, against the cloud emulator: the
// account history drop-down, signing in, and every kind of failure.
#include "ScreenTestCase.h"
#include "account/AccountHistory.h"
#include "l10n/AppLocalizations.h"
#include "platform/Preferences.h"
#include "ui/SnackQueue.h"

#include <QAccessible>
#include <QJsonObject>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

namespace {
const QString Demo = QStringLiteral("demo@zeroziz.com");
const QString Ranger = QStringLiteral("ranger@zeroziz.com");
const QString LoginPath = QStringLiteral("/apiAppUser/login");

void storeHistory(const QStringList &history)
{
    Preferences preferences;
    preferences.setStringList(QStringLiteral("account_history"), history);
    preferences.sync();
}

QStringList storedHistory()
{
    return Preferences().getStringList(QStringLiteral("account_history"));
}
} // namespace

class TestLoginScreen : public ScreenTestCase {
    Q_OBJECT
private Q_SLOTS:
    void firstStartHasNoHistory();
    void pickingAnOlderAddressAndSigningIn();
    void arrowOpensAndCloses();
    void emptyingTheFieldOpensTheList();
    void clickElsewhereClosesAndUnfocuses();
    void enterDoesNotSignIn();
    void progressWhileSigningIn();
    void failedSignIn_data();
    void failedSignIn();
    void linksFollowTheLanguage();
    void keyboardAndAccessibleNames();
    void labelsStayWhileFieldsHoldText();
    void cardGlassLiesOnThePhoto_data();
    void cardGlassLiesOnThePhoto();

private:
    bool openLogin();
    bool historyShown() { return item("historyList") != nullptr; }
};

bool TestLoginScreen::openLogin()
{
    QString error;
    if (!m_driver.open(&error)) {
        qWarning("%s", qPrintable(error));
        return false;
    }
    return QTest::qWaitFor([this] { return item("loginScreen") != nullptr; }, 10000);
}

void TestLoginScreen::firstStartHasNoHistory()
{
    QVERIFY(openLogin());
    QCOMPARE(textOf(item("emailField")), QString());
    QVERIFY(!item("historyToggle"));
    QVERIFY(m_driver.click(item("emailField")));
    QTRY_VERIFY(item("emailField")->hasActiveFocus());
    QVERIFY(!historyShown());
}

void TestLoginScreen::pickingAnOlderAddressAndSigningIn()
{
    storeHistory({Ranger, Demo});
    QVERIFY(openLogin());
    QCOMPARE(textOf(item("emailField")), Ranger);
    QVERIFY(item("historyToggle"));
    QVERIFY(!historyShown()); // closed at start

    QVERIFY(m_driver.click(item("emailField")));
    QTRY_VERIFY(historyShown()); // opens on focus
    QVERIFY(item("historyRow0"));
    QCOMPARE(textOf(item("historyRow1"), "modelData"), Demo);
    QVERIFY(m_driver.click(item("historyRow1")));
    QTRY_VERIFY(!historyShown());
    QCOMPARE(textOf(item("emailField")), Demo);
    QTRY_VERIFY(item("passwordField")->hasActiveFocus());

    m_driver.type(QStringLiteral("Demo1234"));
    QVERIFY(m_driver.click(item("signInButton")));
    QTRY_VERIFY_WITH_TIMEOUT(m_driver.signedIn(), 20000);
    QTRY_COMPARE(storedHistory(), (QStringList{Demo, Ranger}));
    QTRY_COMPARE(m_driver.gateStage(), QStringLiteral("desktop"));
    const QJsonArray sent = m_driver.emulator().requestsTo(LoginPath);
    QCOMPARE(sent.size(), 1);
}

void TestLoginScreen::arrowOpensAndCloses()
{
    storeHistory({Demo});
    QVERIFY(openLogin());
    QQuickItem *toggle = item("historyToggle");
    QVERIFY(toggle);
    QVERIFY(m_driver.click(toggle));
    QTRY_VERIFY(historyShown());
    QVERIFY(m_driver.click(item("historyToggle")));
    QTRY_VERIFY(!historyShown());
}

void TestLoginScreen::emptyingTheFieldOpensTheList()
{
    storeHistory({Demo, Ranger});
    QVERIFY(openLogin());
    QVERIFY(m_driver.click(item("emailField")));
    QTRY_VERIFY(historyShown());
    QVERIFY(m_driver.click(item("historyToggle")));
    QTRY_VERIFY(!historyShown());
    QTRY_VERIFY(item("emailField")->hasActiveFocus());

    // Typing other text changes nothing; deleting the last character opens it.
    m_driver.type(QStringLiteral("x"));
    QVERIFY(!historyShown());
    m_driver.key(Qt::Key_A, Qt::ControlModifier);
    m_driver.key(Qt::Key_Backspace);
    QCOMPARE(textOf(item("emailField")), QString());
    QTRY_VERIFY(historyShown());
    m_driver.type(QStringLiteral("ab"));
    QCOMPARE(textOf(item("emailField")), QStringLiteral("ab"));
    QVERIFY(historyShown()); // typing does not close it
}

void TestLoginScreen::clickElsewhereClosesAndUnfocuses()
{
    storeHistory({Demo});
    QVERIFY(openLogin());
    QVERIFY(m_driver.click(item("emailField")));
    QTRY_VERIFY(historyShown());
    QVERIFY(m_driver.clickAt(QPointF(20, 20)));
    QTRY_VERIFY(!historyShown());
    QVERIFY(!item("emailField")->hasActiveFocus());
    QVERIFY(!item("passwordField")->hasActiveFocus());

    // An empty part of the card counts as elsewhere too.
    QVERIFY(m_driver.click(item("passwordField")));
    QTRY_VERIFY(item("passwordField")->hasActiveFocus());
    QQuickItem *card = item("loginCard");
    QVERIFY(m_driver.clickAt(card->mapToScene(QPointF(8, card->height() - 8))));
    QTRY_VERIFY(!item("passwordField")->hasActiveFocus());
}

void TestLoginScreen::enterDoesNotSignIn()
{
    QVERIFY(openLogin());
    QVERIFY(m_driver.fill(item("emailField"), Demo));
    m_driver.key(Qt::Key_Return);
    QVERIFY(m_driver.fill(item("passwordField"), QStringLiteral("Demo1234")));
    m_driver.key(Qt::Key_Return);
    m_driver.key(Qt::Key_Enter);
    // Had Enter signed in, the button would be hidden behind the progress
    // indicator or the screen gone, and the log would hold more than one.
    QVERIFY(!m_driver.signedIn());
    QVERIFY(m_driver.click(item("signInButton")));
    QTRY_VERIFY_WITH_TIMEOUT(m_driver.signedIn(), 20000);
    QCOMPARE(m_driver.emulator().requestsTo(LoginPath).size(), 1);
}

void TestLoginScreen::progressWhileSigningIn()
{
    QVERIFY(m_driver.emulator().setFault(QJsonObject{{"path", LoginPath}, {"delayMs", 1500}}));
    QVERIFY(openLogin());
    QVERIFY(m_driver.fill(item("emailField"), Demo));
    QVERIFY(m_driver.fill(item("passwordField"), QStringLiteral("Demo1234")));
    QVERIFY(!item("signInProgress"));
    QVERIFY(m_driver.click(item("signInButton")));
    QTRY_VERIFY(item("signInProgress"));
    QVERIFY(!item("signInButton"));
    QTRY_VERIFY_WITH_TIMEOUT(m_driver.signedIn(), 20000);
}

void TestLoginScreen::failedSignIn_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<QJsonObject>("fault");

    QTest::newRow("wrong password") << "wrong-password" << QJsonObject();
    QTest::newRow("refusal with a reason")
        << "Demo1234"
        << QJsonObject{{"refusal", QJsonObject{{"code", 401}, {"msg", "Account locked"}}}};
    QTest::newRow("HTTP 500") << "Demo1234" << QJsonObject{{"status", 500}};
    QTest::newRow("not JSON") << "Demo1234"
                              << QJsonObject{{"body", "<html>oops</html>"},
                                             {"contentType", "text/html"}};
    QTest::newRow("dropped connection") << "Demo1234" << QJsonObject{{"drop", true}};
    QTest::newRow("no answer within the time-out") << "Demo1234" << QJsonObject{{"delayMs", 12000}};
}

void TestLoginScreen::failedSignIn()
{
    QFETCH(QString, password);
    QFETCH(QJsonObject, fault);
    if (!fault.isEmpty()) {
        fault.insert("path", LoginPath);
        QVERIFY(m_driver.emulator().setFault(fault));
    }
    storeHistory({Ranger});
    QVERIFY(openLogin());
    QVERIFY(m_driver.fill(item("emailField"), Demo));
    QVERIFY(m_driver.fill(item("passwordField"), password));
    QVERIFY(m_driver.click(item("signInButton")));
    QTRY_COMPARE_WITH_TIMEOUT(m_driver.snackText(),
                              QStringLiteral("Login failed. Please check your email and password"),
                              20000);
    QTRY_VERIFY(m_driver.snackVisible());
    QCOMPARE(SnackQueue::instance()->kind(), QStringLiteral("error"));
    QVERIFY(!m_driver.signedIn());
    QCOMPARE(m_driver.gateStage(), QStringLiteral("login"));
    // The fields keep their texts; nothing is stored.
    QCOMPARE(textOf(item("emailField")), Demo);
    QCOMPARE(textOf(item("passwordField")), password);
    QTRY_VERIFY(item("signInButton"));
    QCOMPARE(storedHistory(), QStringList{Ranger});
    QVERIFY(!Preferences().contains(QStringLiteral("user_info")));
}

void TestLoginScreen::linksFollowTheLanguage()
{
    AppLocalizations::instance()->setLocaleName(QStringLiteral("zh_TW"));
    QVERIFY(openLogin());
    QCOMPARE(textOf(item("forgotPasswordLink")), QStringLiteral("忘记密码？"));
    QCOMPARE(textOf(item("registerLink")), QStringLiteral("立即注册"));
    QCOMPARE(textOf(item("signInButton")), QStringLiteral("登录"));
    AppLocalizations::instance()->setLocaleName(QStringLiteral("fr_FR"));
    QTRY_COMPARE(textOf(item("forgotPasswordLink")), QStringLiteral("Forgot password?"));
    QCOMPARE(textOf(item("registerLink")), QStringLiteral("Register"));
}

void TestLoginScreen::keyboardAndAccessibleNames()
{
    storeHistory({Demo});
    QVERIFY(openLogin());
    const QList<QPair<const char *, QString>> names = {
        {"emailField", "Email"},      {"passwordField", "Password"},
        {"signInButton", "Login"},    {"forgotPasswordLink", "Forgot password?"},
        {"registerLink", "Register"}, {"historyToggle", "Select"},
    };
    for (const auto &[name, expected] : names) {
        QQuickItem *control = item(name);
        QVERIFY2(control, name);
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(control);
        QVERIFY2(accessible, name);
        QCOMPARE(accessible->text(QAccessible::Name), expected);
    }

    // Tab goes from the address to the password and on to the button.
    QVERIFY(m_driver.click(item("emailField")));
    QTRY_VERIFY(item("emailField")->hasActiveFocus());
    QStringList order;
    for (int i = 0; i < 5; ++i) {
        m_driver.key(Qt::Key_Tab);
        QQuickItem *focused = m_driver.window()->activeFocusItem();
        order << (focused ? focused->objectName() : QString());
    }
    const qsizetype password = order.indexOf(QStringLiteral("passwordField"));
    const qsizetype button = order.indexOf(QStringLiteral("signInButton"));
    QVERIFY2(password >= 0 && button > password, qPrintable(order.join(',')));
}

namespace {
// Whether the field's label sits above its text (floated), in field coordinates.
bool labelAboveText(QQuickItem *field, QQuickItem *label)
{
    const qreal labelBottom = label->y() + label->height() * label->scale();
    return label->isVisible() && labelBottom <= field->property("topPadding").toReal() + 0.5;
}
// Whether the label sits where the text would be, centred in the field.
bool labelInPlace(QQuickItem *field, QQuickItem *label)
{
    const qreal centre = label->y() + label->height() * label->scale() / 2;
    return label->isVisible() && label->scale() == 1.0 && qAbs(centre - field->height() / 2) < 1;
}
} // namespace

// A field that holds text still shows what it is for, as a label above the text.
void TestLoginScreen::labelsStayWhileFieldsHoldText()
{
    storeHistory({Demo});
    QVERIFY(openLogin());
    QQuickItem *email = item("emailField");
    QQuickItem *password = item("passwordField");
    QQuickItem *emailLabel = m_driver.find(QStringLiteral("fieldLabel"), email);
    QQuickItem *passwordLabel = m_driver.find(QStringLiteral("fieldLabel"), password);
    QVERIFY(emailLabel && passwordLabel);
    QCOMPARE(textOf(emailLabel), QStringLiteral("Email"));
    QCOMPARE(textOf(passwordLabel), QStringLiteral("Password"));
    QCOMPARE(textOf(email), Demo);
    QTRY_VERIFY(labelAboveText(email, emailLabel));
    QTRY_VERIFY(labelInPlace(password, passwordLabel));

    QVERIFY(m_driver.click(password));
    m_driver.type(QStringLiteral("Demo1234"));
    QTRY_VERIFY(labelAboveText(password, passwordLabel));
    // Focus elsewhere: the label stays up while the field holds text.
    QVERIFY(m_driver.click(email));
    QTRY_VERIFY(email->hasActiveFocus());
    QTRY_VERIFY(labelAboveText(password, passwordLabel));
    QCOMPARE(textOf(passwordLabel), QStringLiteral("Password"));

    // Emptied and left, the label returns to the text's place.
    QVERIFY(m_driver.fill(email, QString()));
    QVERIFY(m_driver.click(password));
    QTRY_VERIFY(labelInPlace(email, emailLabel));

    AppLocalizations::instance()->setLocaleName(QStringLiteral("zh_CN"));
    QTRY_COMPARE(textOf(passwordLabel), QStringLiteral("密码"));
}

// The card's frosted glass is a blurred copy of the whole photograph: it must lie exactly
// where the photograph lies, whatever the window's size and however far the page scrolled, so
// that the card shows the blur of what is behind it.
void TestLoginScreen::cardGlassLiesOnThePhoto_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("scrolled");
    QTest::newRow("desktop") << QSize(1280, 800) << false;
    QTest::newRow("phone") << QSize(420, 800) << false;
    QTest::newRow("wide and low") << QSize(1600, 500) << false;
    QTest::newRow("low, scrolled to the end") << QSize(420, 480) << true;
}

void TestLoginScreen::cardGlassLiesOnThePhoto()
{
    QFETCH(QSize, size);
    QFETCH(bool, scrolled);
    // A glass that lost track of the card says so only in a warning.
    QTest::failOnWarning(QRegularExpression(QStringLiteral("Binding loop")));
    storeHistory({Demo});
    QVERIFY(openLogin());
    QQuickWindow *window = m_driver.window();
    window->resize(size);
    QTRY_COMPARE(window->size(), size);

    QQuickItem *photo = item("loginPhoto");
    QQuickItem *glass = item("loginGlass");
    QVERIFY(photo && glass);
    if (scrolled) {
        // The address list makes the card taller than the window.
        QVERIFY(m_driver.click(item("emailField")));
        QTRY_VERIFY(historyShown());
        QQuickItem *flick = glass;
        while (flick && !flick->inherits("QQuickFlickable"))
            flick = flick->parentItem();
        QVERIFY(flick);
        const qreal end = flick->property("contentHeight").toReal() - flick->height();
        QVERIFY2(end > 0, "the page does not scroll at this size");
        flick->setProperty("contentY", end);
    }
    m_driver.settle();

    // The photograph covers the window, cropped to fill it ...
    const QRectF painted = photo->property("paintedRect").toRectF();
    const QRectF photoInScene(photo->mapToScene(painted.topLeft()), painted.size());
    QVERIFY2(photoInScene.contains(QRectF(QPointF(0, 0), QSizeF(size)).adjusted(1, 1, -1, -1)),
             qPrintable(QStringLiteral("photo at %1,%2 %3x%4")
                            .arg(photoInScene.x())
                            .arg(photoInScene.y())
                            .arg(photoInScene.width())
                            .arg(photoInScene.height())));
    QVERIFY(qAbs(photoInScene.width() - size.width()) < 0.5 ||
            qAbs(photoInScene.height() - size.height()) < 0.5);
    // ... and the glass lies on it, pixel for pixel.
    const QRectF laid = glass->property("photoRect").toRectF();
    const QRectF glassInScene(glass->mapToScene(laid.topLeft()), laid.size());
    const auto same = [](qreal a, qreal b) { return qAbs(a - b) < 0.01; };
    QVERIFY(same(glassInScene.x(), photoInScene.x()));
    QVERIFY(same(glassInScene.y(), photoInScene.y()));
    QVERIFY(same(glassInScene.width(), photoInScene.width()));
    QVERIFY(same(glassInScene.height(), photoInScene.height()));
    QVERIFY(glass->property("ready").toBool());
}

QTEST_MAIN(TestLoginScreen)
#include "tst_loginscreen.moc"
