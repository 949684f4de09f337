#include "l10n/AppLocalizations.h"
#include "l10n/QtControlsTranslator.h"
#include "l10n/StringCatalogue.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMetaMethod>
#include <QPointer>
#include <QProcess>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QSet>
#include <QtTest>
#include <cstdio>
#include <memory>

using Language = StringCatalogue::Language;
using Insert = StringCatalogue::Insert;

Q_DECLARE_METATYPE(StringCatalogue::Language)

namespace {

constexpr qsizetype kEntryCount = 442;

// The entries that take a value, and what they take.
const QList<QPair<QString, Insert>> kEntriesWithValue = {
    {QStringLiteral("bulkFailed"), Insert::Text},
    {QStringLiteral("bulkNotLoaded"), Insert::Text},
    {QStringLiteral("bulkProgress"), Insert::Number},
    {QStringLiteral("bulkRefused"), Insert::Text},
    {QStringLiteral("bulkSomeFailed"), Insert::Number},
    {QStringLiteral("burst"), Insert::Number},
    {QStringLiteral("cloudHttpStatus"), Insert::Number},
    {QStringLiteral("cloudNoAnswer"), Insert::Number},
    {QStringLiteral("cloudPictureUnreadable"), Insert::Text},
    {QStringLiteral("cloudUnreachable"), Insert::Text},
    {QStringLiteral("confirmDelete"), Insert::Number},
    {QStringLiteral("copied"), Insert::Text},
    {QStringLiteral("copiedToClipboard"), Insert::Text},
    {QStringLiteral("daysAgo"), Insert::Number},
    {QStringLiteral("deleteFailed"), Insert::Text},
    {QStringLiteral("downloadingFiles"), Insert::Number},
    {QStringLiteral("exportDestinationUnusable"), Insert::Text},
    {QStringLiteral("exportDiskFailed"), Insert::Text},
    {QStringLiteral("exportDoneCount"), Insert::Number},
    {QStringLiteral("exportDownloadFailed"), Insert::Text},
    {QStringLiteral("exportFailedCount"), Insert::Number},
    {QStringLiteral("exportHttpStatus"), Insert::Number},
    {QStringLiteral("exportJobsRange"), Insert::Number},
    {QStringLiteral("exportJournalFailed"), Insert::Text},
    {QStringLiteral("exportListingFailed"), Insert::Text},
    {QStringLiteral("exportProgressBytes"), Insert::Text},
    {QStringLiteral("exportProgressFiles"), Insert::Text},
    {QStringLiteral("exportRefused"), Insert::Text},
    {QStringLiteral("exportSkippedCount"), Insert::Number},
    {QStringLiteral("exportTemplateUnknownField"), Insert::Text},
    {QStringLiteral("exportTimeLeft"), Insert::Text},
    {QStringLiteral("exportWriteFailed"), Insert::Text},
    {QStringLiteral("fleetAttentionCount"), Insert::Number},
    {QStringLiteral("fleetBadgeName"), Insert::Number},
    {QStringLiteral("fleetCameraCount"), Insert::Number},
    {QStringLiteral("fleetSelectCamera"), Insert::Text},
    {QStringLiteral("fleetSelectedCount"), Insert::Number},
    {QStringLiteral("fleetUpdatedAt"), Insert::Text},
    {QStringLiteral("getSettingsFailed"), Insert::Text},
    {QStringLiteral("getVersionFailed"), Insert::Text},
    {QStringLiteral("hoursAgo"), Insert::Number},
    {QStringLiteral("liveGridFull"), Insert::Number},
    {QStringLiteral("liveGridReconnecting"), Insert::Number},
    {QStringLiteral("liveGridStale"), Insert::Number},
    {QStringLiteral("liveGridViews"), Insert::Number},
    {QStringLiteral("loadingFailed"), Insert::Text},
    {QStringLiteral("locationFailed"), Insert::Text},
    {QStringLiteral("minutesAgo"), Insert::Number},
    {QStringLiteral("networkError"), Insert::Text},
    {QStringLiteral("offlineBanner"), Insert::Text},
    {QStringLiteral("requestFailed"), Insert::Text},
    {QStringLiteral("reviewActivityBasis"), Insert::Text},
    {QStringLiteral("reviewActivityCaptures"), Insert::Number},
    {QStringLiteral("reviewDatabaseReset"), Insert::Text},
    {QStringLiteral("reviewFilling"), Insert::Number},
    {QStringLiteral("reviewHourFilter"), Insert::Text},
    {QStringLiteral("reviewSeconds"), Insert::Text},
    {QStringLiteral("reviewSeenAfter"), Insert::Text},
    {QStringLiteral("reviewUnavailable"), Insert::Text},
    {QStringLiteral("reviewUnseenCount"), Insert::Number},
    {QStringLiteral("reviewVisitGapMinutes"), Insert::Number},
    {QStringLiteral("reviewVisitOf"), Insert::Number},
    {QStringLiteral("saveFailed"), Insert::Text},
    {QStringLiteral("unbindFailedWithError"), Insert::Text},
    {QStringLiteral("videosSkipped"), Insert::Number},
    {QStringLiteral("watchBatteryLow"), Insert::Number},
    {QStringLiteral("watchIntervalMinutes"), Insert::Number},
    {QStringLiteral("watchNewCaptures"), Insert::Number},
};

// Reads the entry named `key` of the instance and puts the value in, as QML would.
QString callEntry(AppLocalizations *localizations, const QString &key, Insert kind,
                  const QString &value)
{
    const QVariant entry = localizations->property(key.toLatin1().constData());
    if (entry.metaType() != QMetaType::fromType<TextWithValue>())
        return QStringLiteral("<no entry %1>").arg(key);
    const TextWithValue text = entry.value<TextWithValue>();
    return kind == Insert::Number ? text.arg(value.toLongLong()) : text.arg(value);
}

std::unique_ptr<QObject> createQml(QQmlEngine &engine, const QByteArray &source)
{
    QQmlComponent component(&engine);
    component.setData(source, QUrl(QStringLiteral("qrc:/tst_l10n/Probe.qml")));
    std::unique_ptr<QObject> object(component.create());
    if (!object)
        qWarning().noquote() << component.errorString();
    return object;
}

// Every fixed text outside the table, written out: the one place the texts are checked
// against what they must read, so a page's test may compare with the table.
struct FixedTextRow {
    const char *name;
    const char *key;
    const char *english;
    const char *chinese;
};
// clang-format off
const FixedTextRow kFixedTexts[] = {
    {"accountCancel", "accountCancel", "取消", "取消"},
    {"accountConfirmChange", "accountConfirmChange", "确认修改", "确认修改"},
    {"accountOk", "accountOk", "确定", "确定"},
    {"add camera's error prefix keeps its space", "addCameraErrorPrefix", "错误: ", "错误: "},
    {"addCameraFailed", "addCameraFailed", "添加失败", "添加失败"},
    {"addCameraHeading", "addCameraHeading", "输入相机信息", "输入相机信息"},
    {"IMEI field's label, Chinese in both", "addCameraImeiLabel", "IMEI / 序列号", "IMEI / 序列号"},
    {"addCameraIncomplete", "addCameraIncomplete", "请填写完整信息", "请填写完整信息"},
    {"addCameraNameLabel", "addCameraNameLabel", "相机名称", "相机名称"},
    {"addCameraSubheading", "addCameraSubheading", "添加新的相机设备到您的账户", "添加新的相机设备到您的账户"},
    {"addCameraSucceeded", "addCameraSucceeded", "添加成功", "添加成功"},
    {"addCameraTitle", "addCameraTitle", "添加相机", "添加相机"},
    {"avatarChoosePicture", "avatarChoosePicture", "Choose a Profile Picture", "选择头像图片"},
    {"avatarPictureFiles", "avatarPictureFiles", "Pictures", "图片"},
    {"avatarUpdated", "avatarUpdated", "头像更新成功", "头像更新成功"},
    {"back arrow's name", "back", "Back", "返回"},
    {"panel row's camera name, English in both", "cameraNameFallback", "Camera", "Camera"},
    {"mobile card's title, English in both", "cameraNameUnknown", "Unknown Camera", "Unknown Camera"},
    {"changeAvatar", "changeAvatar", "Change Profile Picture", "更换头像"},
    {"close", "close", "Close", "关闭"},
    {"changeFailedPrefix", "changeFailedPrefix", "修改失败: ", "修改失败: "},
    {"changeNicknameTitle", "changeNicknameTitle", "修改昵称", "修改昵称"},
    {"changePasswordTitle", "changePasswordTitle", "修改密码", "修改密码"},
    {"changePhoneTitle", "changePhoneTitle", "修改手机号", "修改手机号"},
    {"confirmNewPasswordLabel", "confirmNewPasswordLabel", "确认新密码", "确认新密码"},
    {"downloadBatchTitle", "downloadBatchTitle", "Downloading", "正在下载"},
    {"downloadCancelled", "downloadCancelled", "Download cancelled", "下载已取消"},
    {"whole hours keep the leading space in English", "durationHours", " hours", "小时"},
    {"durationHoursShort", "durationHoursShort", "h", "时"},
    {"whole minutes keep the leading space in English", "durationMinutes", " minutes", "分钟"},
    {"durationMinutesShort", "durationMinutesShort", "m", "分"},
    {"whole seconds keep the leading space in English", "durationSeconds", " seconds", "秒"},
    {"durationSecondsShort", "durationSecondsShort", "s", "秒"},
    {"enterNewNicknameHint", "enterNewNicknameHint", "请输入新昵称", "请输入新昵称"},
    {"enterNewPhone", "enterNewPhone", "请输入新手机号", "请输入新手机号"},
    {"enterOldPassword", "enterOldPassword", "请输入旧密码", "请输入旧密码"},
    {"filesCopiedAndShown", "filesCopiedAndShown", "Copied to the clipboard and shown in the file manager", "已复制到剪贴板，并已在文件管理器中显示"},
    {"filesCopiedToClipboard", "filesCopiedToClipboard", "Copied to the clipboard: paste the files where you want to share them", "已复制到剪贴板：可将文件粘贴到要分享的地方"},
    {"forgot-password link, full-width question mark", "forgotPasswordLink", "Forgot password?", "忘记密码？"},
    {"hdBadge", "hdBadge", "HD", "HD"},
    {"liveNoPicture", "liveNoPicture", "No picture arrived from the camera", "未收到相机的画面"},
    {"liveNoStreamUrl", "liveNoStreamUrl", "Could not get stream URL", "Could not get stream URL"},
    {"liveNotStreamAddress", "liveNotStreamAddress", "The camera's stream address is not an RTSP address", "相机的视频流地址不是 RTSP 地址"},
    {"liveVideoTitle", "liveVideoTitle", "Live Video", "实时视频"},
    {"manageCameras", "manageCameras", "Manage Cameras", "相机管理"},
    {"manageCamerasTitle", "manageCamerasTitle", "相机管理", "相机管理"},
    {"mediaClose", "mediaClose", "Close", "关闭"},
    {"mediaNext", "mediaNext", "Next", "下一个"},
    {"mediaPrevious", "mediaPrevious", "Previous", "上一个"},
    {"myPosition", "myPosition", "My position", "我的位置"},
    {"newPasswordLabel", "newPasswordLabel", "新密码", "新密码"},
    {"newPhoneLabel", "newPhoneLabel", "新手机号", "新手机号"},
    {"nicknameLabel", "nicknameLabel", "昵称", "昵称"},
    {"nicknameNotSet", "nicknameNotSet", "未设置", "未设置"},
    {"nicknameUpdated", "nicknameUpdated", "昵称更新成功", "昵称更新成功"},
    {"question before the register link keeps its space", "noAccountQuestion", "Don't have an account? ", "还没有账户？"},
    {"oldPasswordLabel", "oldPasswordLabel", "旧密码", "旧密码"},
    {"passwordChanged", "passwordChanged", "密码修改成功", "密码修改成功"},
    {"passwordTooShort", "passwordTooShort", "密码长度不能少于6位", "密码长度不能少于6位"},
    {"passwordsDiffer", "passwordsDiffer", "两次密码不一致", "两次密码不一致"},
    {"personalInfoTitle", "personalInfoTitle", "个人信息", "个人信息"},
    {"phoneChanged", "phoneChanged", "手机号修改成功", "手机号修改成功"},
    {"location permission refused, English in both", "positionPermissionDenied", "Location permissions are denied", "Location permissions are denied"},
    {"location permission refused for good", "positionPermissionDeniedForever", "Location permissions are permanently denied", "Location permissions are permanently denied"},
    {"location service off, with its full stop", "positionServicesDisabled", "Location services are disabled.", "Location services are disabled."},
    {"positionTimeout", "positionTimeout", "The device position could not be found in time", "未能及时获取设备位置"},
    {"positionUnavailable", "positionUnavailable", "The device position is not available", "无法获取设备位置"},
    {"previewCancel", "previewCancel", "取消", "取消"},
    {"previewConfirmDelete", "previewConfirmDelete", "确定要删除这个文件吗？", "确定要删除这个文件吗？"},
    {"previewConfirmDeleteTitle", "previewConfirmDeleteTitle", "确认删除", "确认删除"},
    {"previewDelete", "previewDelete", "删除", "删除"},
    {"previewDeleteFailed", "previewDeleteFailed", "删除失败: ", "删除失败: "},
    {"previewHdRequestSent", "previewHdRequestSent", "高清资源请求已发送，请稍后刷新列表", "高清资源请求已发送，请稍后刷新列表"},
    {"previewRequestFailed", "previewRequestFailed", "请求失败", "请求失败"},
    {"previewRequestHd", "previewRequestHd", "请求高清", "请求高清"},
    {"previewSaveFailed", "previewSaveFailed", "保存失败: ", "保存失败: "},
    {"previewSaved", "previewSaved", "已保存到相册", "已保存到相册"},
    {"previewShareFailed", "previewShareFailed", "分享失败: ", "分享失败: "},
    {"previewTitle", "previewTitle", "媒体预览", "媒体预览"},
    {"profile tile, password", "profileChangePassword", "Change Password", "修改密码"},
    {"profile tile, not the table's changePhoneNumber", "profileChangePhone", "Change Phone", "修改手机号"},
    {"profile tile, dark mode", "profileDarkMode", "Dark Mode", "深色模式"},
    {"refresh", "refresh", "Refresh", "刷新"},
    {"register link, not the table's register", "registerLink", "Register", "立即注册"},
    {"releaseToRefresh", "releaseToRefresh", "Release to refresh", "松开刷新"},
    {"status report's failure prefix, Chinese in both", "reportStatusFailedPrefix", "请求失败: ", "请求失败: "},
    {"layer button's name", "satelliteLayers", "Satellite layers", "卫星图层"},
    {"scanCameraFailed", "scanCameraFailed", "The camera cannot be used. Another program may be using it, or this program may not be allowed to use it.", "无法使用相机。相机可能正被其他程序占用，或本程序没有使用相机的权限。"},
    {"scanChoosePicture", "scanChoosePicture", "Choose a Picture of the QR Code", "选择二维码图片"},
    {"scanCodeWithoutText", "scanCodeWithoutText", "The QR code in this picture holds no text", "此图片中的二维码不含文字"},
    {"scanFromPicture", "scanFromPicture", "Read from Picture", "从图片读取"},
    {"scanNoCamera", "scanNoCamera", "No camera was found on this computer. You can read the QR code from a picture instead.", "此电脑上未找到相机。您可以改为从图片读取二维码。"},
    {"scanPictureFiles", "scanPictureFiles", "Pictures", "图片"},
    {"scanPictureUnreadable", "scanPictureUnreadable", "This file could not be read as a picture", "无法将此文件读取为图片"},
    {"scanPictureWithoutCode", "scanPictureWithoutCode", "No QR code was found in this picture", "此图片中未找到二维码"},
    {"scanPointCamera", "scanPointCamera", "Hold the QR code inside the frame", "将二维码放入框内"},
    {"scanner page's title, Chinese in both", "scanQrCode", "扫描二维码", "扫描二维码"},
    {"search", "search", "Search", "搜索"},
    {"snapshot", "snapshot", "截图", "截图"},
    {"snapshotFailed", "snapshotFailed", "截图失败: ", "截图失败: "},
    {"snapshotNoImageData", "snapshotNoImageData", "截图失败: 无法获取图像数据", "截图失败: 无法获取图像数据"},
    {"snapshotSaved", "snapshotSaved", "截图已保存到相册", "截图已保存到相册"},
    {"order-save failure prefix keeps its space", "sortSaveFailed", "排序保存失败: ", "排序保存失败: "},
    {"failure prefix keeps its space, Chinese in both", "updateFailedPrefix", "更新失败: ", "更新失败: "},
    {"upgrade message's mark, sent", "upgradeMarkSent", "已发送", "已发送"},
    {"upgrade message's mark, succeeded", "upgradeMarkSucceeded", "成功", "成功"},
    {"upgrade sent, two Chinese lines in both", "upgradeRequestSent", "升级请求已发送\n请等待相机自动升级，或者手动重启相机进行升级", "升级请求已发送\n请等待相机自动升级，或者手动重启相机进行升级"},
    {"userEmailLabel", "userEmailLabel", "邮箱", "邮箱"},
    {"phone page's failure, Chinese in both", "userInfoNotLoaded", "用户信息未加载", "用户信息未加载"},
    {"absent value, English in both", "valueUnknown", "Unknown", "Unknown"},
    {"videoExitFullScreen", "videoExitFullScreen", "Exit full screen", "退出全屏"},
    {"videoFullScreen", "videoFullScreen", "Full screen", "全屏"},
    {"videoMute", "videoMute", "Mute", "静音"},
    {"videoNoPicture", "videoNoPicture", "The stream has no picture", "该视频流没有画面"},
    {"video player's failure", "videoOpenFailed", "The video could not be opened", "无法打开视频"},
    {"videoOutputFailed", "videoOutputFailed", "Video cannot be shown on this computer", "此电脑无法显示视频"},
    {"videoPause", "videoPause", "Pause", "暂停"},
    {"videoPlay", "videoPlay", "Play", "播放"},
    {"videoPosition", "videoPosition", "Playback position", "播放进度"},
    {"videoStreamEnded", "videoStreamEnded", "The stream was interrupted", "视频流已中断"},
    {"videoUnmute", "videoUnmute", "Unmute", "取消静音"},
    {"videoVolume", "videoVolume", "Volume", "音量"},
    {"wheelHours", "wheelHours", "Hours", "时"},
    {"wheelMinutes", "wheelMinutes", "Minutes", "分"},
    {"wheelSeconds", "wheelSeconds", "Seconds", "秒"},
};
// clang-format on

} // namespace

class TestL10n : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();

    void languageRule_data();
    void languageRule();
    void languageOfQLocale_data();
    void languageOfQLocale();
    void preferredLocales_data();
    void preferredLocales();
    void instanceFollowsSystemLocale_data();
    void instanceFollowsSystemLocale();
    void programTakesLanguageFromEnvironment_data();
    void programTakesLanguageFromEnvironment();

    void catalogueHasEveryEntryInBothLanguages();
    void entriesWithValueAreTheListedOnes();
    void lookupsThatDoNotFit();
    void insertedValues_data();
    void insertedValues();
    void entriesWithValueUseTheirOwnText();
    void exactTexts_data();
    void exactTexts();
    void textFallsBackToTheKey();
    void fixedTextsOutsideTheTable_data();
    void fixedTextsOutsideTheTable();
    void everyFixedTextIsAProperty();

    void qmlReadsFixedEntriesAsProperties();
    void qmlFollowsLanguageChange();
    void qmlReadsFixedTexts();
    void qmlCannotOverwriteTexts();
    void qmlDoesNotOwnTheInstance();
    void everyEntryIsAPropertyAndNoneAFunction();

    void qtTranslationFileIsPresent();
    void qtTranslationLoadsForChinese();
    void instanceKeepsQtTranslationInStep();

private:
    QLocale m_startLocale;
};

void TestL10n::initTestCase()
{
    m_startLocale = QLocale();
}

void TestL10n::cleanup()
{
    QLocale::setDefault(m_startLocale);
    AppLocalizations::instance()->setLocaleName(QStringLiteral("en_US"));
}

void TestL10n::languageRule_data()
{
    QTest::addColumn<QString>("localeName");
    QTest::addColumn<QString>("code");
    QTest::addColumn<Language>("language");

    // clang-format off
    QTest::newRow("zh") << "zh" << "zh" << Language::Chinese;
    QTest::newRow("zh_CN") << "zh_CN" << "zh" << Language::Chinese;
    QTest::newRow("zh_TW") << "zh_TW" << "zh" << Language::Chinese;
    QTest::newRow("zh_HK") << "zh_HK" << "zh" << Language::Chinese;
    QTest::newRow("zh-Hant-TW") << "zh-Hant-TW" << "zh" << Language::Chinese;
    QTest::newRow("zh-Hans") << "zh-Hans" << "zh" << Language::Chinese;
    QTest::newRow("POSIX zh_CN.UTF-8") << "zh_CN.UTF-8" << "zh" << Language::Chinese;
    QTest::newRow("upper case ZH_cn") << "ZH_cn" << "zh" << Language::Chinese;
    QTest::newRow("zh@modifier") << "zh@stroke" << "zh" << Language::Chinese;
    QTest::newRow("en") << "en" << "en" << Language::English;
    QTest::newRow("en_US") << "en_US" << "en" << Language::English;
    QTest::newRow("en-GB") << "en-GB" << "en" << Language::English;
    QTest::newRow("fr_FR") << "fr_FR" << "fr" << Language::English;
    QTest::newRow("ja_JP") << "ja_JP" << "ja" << Language::English;
    QTest::newRow("C") << "C" << "c" << Language::English;
    QTest::newRow("POSIX") << "POSIX" << "posix" << Language::English;
    QTest::newRow("empty") << "" << "" << Language::English;
    QTest::newRow("Cantonese is its own language") << "yue_HK" << "yue" << Language::English;
    QTest::newRow("region only CN is no language") << "_CN" << "" << Language::English;
    QTest::newRow("zhx is not zh") << "zhx_CN" << "zhx" << Language::English;
    QTest::newRow("withdrawn iw_IL") << "iw_IL" << "he" << Language::English;
    QTest::newRow("withdrawn in") << "in" << "id" << Language::English;
    QTest::newRow("withdrawn ji") << "ji" << "yi" << Language::English;
    QTest::newRow("withdrawn jw") << "jw_ID" << "jv" << Language::English;
    QTest::newRow("withdrawn mo") << "mo-MD" << "ro" << Language::English;
    // clang-format on
}

void TestL10n::languageRule()
{
    QFETCH(QString, localeName);
    QFETCH(QString, code);
    QFETCH(Language, language);

    QCOMPARE(AppLocalizations::languageCodeOf(localeName), code);
    QCOMPARE(AppLocalizations::languageFor(localeName), language);
}

void TestL10n::languageOfQLocale_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<Language>("language");

    QTest::newRow("Chinese, China")
        << QLocale(QLocale::Chinese, QLocale::China) << Language::Chinese;
    QTest::newRow("Chinese, Taiwan")
        << QLocale(QLocale::Chinese, QLocale::TraditionalHanScript, QLocale::Taiwan)
        << Language::Chinese;
    QTest::newRow("parsed zh-Hant-HK")
        << QLocale(QStringLiteral("zh-Hant-HK")) << Language::Chinese;
    QTest::newRow("English, UK") << QLocale(QLocale::English, QLocale::UnitedKingdom)
                                 << Language::English;
    QTest::newRow("French") << QLocale(QLocale::French, QLocale::France) << Language::English;
    QTest::newRow("parsed iw") << QLocale(QStringLiteral("iw_IL")) << Language::English;
    QTest::newRow("C") << QLocale::c() << Language::English;
}

void TestL10n::languageOfQLocale()
{
    QFETCH(QLocale, locale);
    QFETCH(Language, language);
    QCOMPARE(AppLocalizations::languageFor(locale), language);
}

void TestL10n::preferredLocales_data()
{
    QTest::addColumn<QStringList>("preferred");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<Language>("language");

    // clang-format off
    QTest::newRow("none") << QStringList() << "" << Language::English;
    QTest::newRow("Chinese only") << QStringList{"zh-TW", "zh-Hant-TW"} << "zh-TW" << Language::Chinese;
    QTest::newRow("French only falls back to English") << QStringList{"fr-FR", "fr"} << "fr-FR" << Language::English;
    QTest::newRow("French, then Chinese: the first decides") << QStringList{"fr", "fr-FR", "zh-CN", "zh"} << "fr" << Language::English;
    QTest::newRow("English before Chinese") << QStringList{"en-US", "zh"} << "en-US" << Language::English;
    QTest::newRow("Chinese before English") << QStringList{"zh-CN", "en"} << "zh-CN" << Language::Chinese;
    QTest::newRow("C") << QStringList{"C"} << "C" << Language::English;
    // clang-format on
}

void TestL10n::preferredLocales()
{
    QFETCH(QStringList, preferred);
    QFETCH(QString, chosen);
    QFETCH(Language, language);
    QCOMPARE(AppLocalizations::preferredLocaleName(preferred), chosen);
    QCOMPARE(AppLocalizations::languageFor(preferred), language);
}

void TestL10n::instanceFollowsSystemLocale_data()
{
    QTest::addColumn<QString>("systemLocale");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("cancel");

    // clang-format off
    QTest::newRow("zh_CN") << "zh_CN" << "zh" << "取消";
    QTest::newRow("zh_TW") << "zh_TW" << "zh" << "取消";
    QTest::newRow("en_GB") << "en_GB" << "en" << "Cancel";
    QTest::newRow("fr_FR") << "fr_FR" << "en" << "Cancel";
    // clang-format on
}

void TestL10n::instanceFollowsSystemLocale()
{
    QFETCH(QString, systemLocale);
    QFETCH(QString, language);
    QFETCH(QString, cancel);

    // The instance reads the locale when it is made, so make a fresh one.
    QLocale::setDefault(QLocale(systemLocale));
    delete AppLocalizations::instance();
    AppLocalizations *localizations = AppLocalizations::instance();

    QCOMPARE(localizations->languageCode(), language);
    QCOMPARE(localizations->property("cancel").toString(), cancel);
}

void TestL10n::programTakesLanguageFromEnvironment_data()
{
    QTest::addColumn<QStringList>("environment");
    QTest::addColumn<QString>("language");

    // clang-format off
    QTest::newRow("French, then Chinese: English") << QStringList{"LANGUAGE=fr:zh_CN", "LANG=fr_FR.UTF-8"} << "en";
    QTest::newRow("French only: English") << QStringList{"LANG=fr_FR.UTF-8"} << "en";
    QTest::newRow("Chinese, Taiwan") << QStringList{"LANG=zh_TW.UTF-8"} << "zh";
    QTest::newRow("Chinese, then English") << QStringList{"LANGUAGE=zh_CN:en", "LANG=en_US.UTF-8"} << "zh";
    QTest::newRow("English, then Chinese") << QStringList{"LANGUAGE=en_GB:zh", "LANG=zh_CN.UTF-8"} << "en";
    QTest::newRow("LC_ALL over LANG") << QStringList{"LC_ALL=zh_CN.UTF-8", "LANG=en_US.UTF-8"} << "zh";
    QTest::newRow("C") << QStringList{"LANG=C"} << "en";
    // clang-format on
}

// The way a running program reaches its language, from the system's preferred
// languages as Qt reads them from the environment, in a process of its own.
void TestL10n::programTakesLanguageFromEnvironment()
{
    QFETCH(QStringList, environment);
    QFETCH(QString, language);

    QProcessEnvironment childEnvironment = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"LANGUAGE", "LANG", "LC_ALL", "LC_MESSAGES"})
        childEnvironment.remove(QString::fromLatin1(name));
    for (const QString &setting : environment)
        childEnvironment.insert(setting.section(QLatin1Char('='), 0, 0),
                                setting.section(QLatin1Char('='), 1));
    childEnvironment.insert(QStringLiteral("ZZ_L10N_REPORT"), QStringLiteral("1"));

    QProcess child;
    child.setProcessEnvironment(childEnvironment);
    child.start(QCoreApplication::applicationFilePath(), {});
    QVERIFY2(child.waitForFinished(60000), "the child did not finish");
    QCOMPARE(child.exitCode(), 0);
    const QString report = QString::fromUtf8(child.readAllStandardOutput()).trimmed();
    QVERIFY2(report.startsWith(language + QLatin1Char(' ')), qPrintable(report));
}

void TestL10n::catalogueHasEveryEntryInBothLanguages()
{
    const QStringList keys = StringCatalogue::keys();
    QCOMPARE(keys.size(), kEntryCount);
    QCOMPARE(QSet<QString>(keys.begin(), keys.end()).size(), kEntryCount);

    for (const QString &key : keys) {
        QVERIFY2(StringCatalogue::contains(key), qPrintable(key));
        for (const Language language : {Language::English, Language::Chinese}) {
            const QString text = StringCatalogue::insertKind(key) == Insert::None
                                     ? StringCatalogue::value(language, key)
                                     : StringCatalogue::value(language, key, QString());
            QVERIFY2(!text.trimmed().isEmpty(), qPrintable(key));
        }
    }
}

void TestL10n::entriesWithValueAreTheListedOnes()
{
    QList<QPair<QString, Insert>> found;
    const QStringList keys = StringCatalogue::keys();
    for (const QString &key : keys) {
        if (StringCatalogue::insertKind(key) != Insert::None)
            found.append({key, StringCatalogue::insertKind(key)});
    }
    QCOMPARE(found, kEntriesWithValue);
}

void TestL10n::lookupsThatDoNotFit()
{
    // A fixed entry asked for with a value, an entry with a value asked for
    // without one, and an unknown key all give nothing rather than a wrong text.
    QVERIFY(StringCatalogue::value(Language::English, u"cancel", QStringLiteral("x")).isNull());
    QVERIFY(StringCatalogue::value(Language::English, u"cancel", 3).isNull());
    QVERIFY(StringCatalogue::value(Language::Chinese, u"minutesAgo").isNull());
    QVERIFY(StringCatalogue::value(Language::English, u"noSuchKey").isNull());
    QVERIFY(!StringCatalogue::contains(u"noSuchKey"));
    QVERIFY(!StringCatalogue::contains(u""));
    // Keys are matched exactly.
    QVERIFY(!StringCatalogue::contains(u"Cancel"));
}

void TestL10n::insertedValues_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("english");
    QTest::addColumn<QString>("chinese");

    // clang-format off
    QTest::newRow("minutesAgo 5") << "minutesAgo" << "5" << "5 minutes ago" << "5分钟前";
    QTest::newRow("cloudHttpStatus") << "cloudHttpStatus" << "502" << "The cloud service answered with HTTP status 502" << "云服务返回了 HTTP 状态 502";
    QTest::newRow("cloudNoAnswer") << "cloudNoAnswer" << "10" << "The cloud service did not answer within 10 seconds" << "云服务在 10 秒内没有应答";
    QTest::newRow("cloudUnreachable") << "cloudUnreachable" << "Connection refused" << "Cannot reach the cloud service: Connection refused" << "无法连接云服务: Connection refused";
    QTest::newRow("hoursAgo 0") << "hoursAgo" << "0" << "0 hours ago" << "0小时前";
    QTest::newRow("daysAgo 12") << "daysAgo" << "12" << "12 days ago" << "12天前";
    QTest::newRow("downloadingFiles 3, spaces around the number in Chinese") << "downloadingFiles" << "3" << "Downloading 3 file(s)..." << "开始下载 3 个文件...";
    QTest::newRow("videosSkipped 3, no spaces in Chinese") << "videosSkipped" << "3" << "Skipped 3 video(s), sharing photos only" << "已跳过3个视频，只分享照片";
    QTest::newRow("confirmDelete 12") << "confirmDelete" << "12" << "Delete 12 selected file(s)?" << "确定删除选中的 12 个文件？";
    QTest::newRow("burst 3") << "burst" << "3" << "3 burst" << "3连拍";
    QTest::newRow("large number has no grouping") << "downloadingFiles" << "1234567" << "Downloading 1234567 file(s)..." << "开始下载 1234567 个文件...";
    QTest::newRow("copiedToClipboard puts the text first") << "copiedToClipboard" << "861234567890123" << "861234567890123 copied" << "861234567890123已复制";
    QTest::newRow("copied") << "copied" << "30.1, 120.2" << "Copied: 30.1, 120.2" << "已复制: 30.1, 120.2";
    QTest::newRow("requestFailed with empty text keeps the space") << "requestFailed" << "" << "Request failed: " << "请求失败: ";
    QTest::newRow("percent signs in the value stay as given") << "deleteFailed" << "50% done %1 %2" << "Delete failed: 50% done %1 %2" << "删除失败: 50% done %1 %2";
    QTest::newRow("networkError") << "networkError" << "timeout" << "Network error: timeout" << "网络错误: timeout";
    QTest::newRow("unbindFailedWithError") << "unbindFailedWithError" << "not yours" << "Unbind failed: not yours" << "解绑失败: not yours";
    QTest::newRow("getSettingsFailed") << "getSettingsFailed" << "E1" << "Failed to get settings: E1" << "获取设置失败: E1";
    // clang-format on
}

void TestL10n::insertedValues()
{
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(QString, english);
    QFETCH(QString, chinese);

    const Insert kind = StringCatalogue::insertKind(key);
    QVERIFY(kind != Insert::None);
    if (kind == Insert::Number) {
        QCOMPARE(StringCatalogue::value(Language::English, key, value.toLongLong()), english);
        QCOMPARE(StringCatalogue::value(Language::Chinese, key, value.toLongLong()), chinese);
    } else {
        QCOMPARE(StringCatalogue::value(Language::English, key, value), english);
        QCOMPARE(StringCatalogue::value(Language::Chinese, key, value), chinese);
    }

    AppLocalizations *localizations = AppLocalizations::instance();
    localizations->setLocaleName(QStringLiteral("en_US"));
    QCOMPARE(callEntry(localizations, key, kind, value), english);
    localizations->setLocaleName(QStringLiteral("zh_TW"));
    QCOMPARE(callEntry(localizations, key, kind, value), chinese);
}

void TestL10n::entriesWithValueUseTheirOwnText()
{
    AppLocalizations *localizations = AppLocalizations::instance();
    for (const QString &localeName : {QStringLiteral("en"), QStringLiteral("zh")}) {
        localizations->setLocaleName(localeName);
        const Language language = AppLocalizations::languageFor(localeName);
        for (const auto &[key, kind] : kEntriesWithValue) {
            const QString value =
                kind == Insert::Number ? QStringLiteral("42") : QStringLiteral("<value>");
            const QString expected = kind == Insert::Number
                                         ? StringCatalogue::value(language, key, 42)
                                         : StringCatalogue::value(language, key, value);
            QCOMPARE(callEntry(localizations, key, kind, value), expected);
        }
    }
}

void TestL10n::exactTexts_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("english");
    QTest::addColumn<QString>("chinese");

    // clang-format off
    QTest::newRow("full-width question mark") << "alreadyHaveAccount" << "Already have an account? Login" << "已有账户？返回登录";
    QTest::newRow("full-width brackets and percent") << "ensureBattery" << "Ensure battery >20%" << "请确保设备电量充足（>20%）";
    QTest::newRow("full-width marks in a long text") << "clearGalleryConfirm" << "Are you sure you want to delete all photos and videos from this camera? This action cannot be undone!" << "确定要清空此相机的所有照片和视频吗？此操作不可恢复！";
    QTest::newRow("half-width colon") << "currentLocation" << "Current Location:" << "当前位置:";
    QTest::newRow("spaces inside Chinese") << "upgradeTime" << "Upgrade takes 5-10 minutes" << "升级过程需要 5-10 分钟";
    QTest::newRow("imei is the same in both") << "imei" << "IMEI" << "IMEI";
    QTest::newRow("appName") << "appName" << "Zeroziz" << "vuz";
    QTest::newRow("formatSdCard") << "formatSdCard" << "Format SD Card" << "请求格式化储存卡";
    QTest::newRow("formatSdCardTitle, same English, other Chinese") << "formatSdCardTitle" << "Format SD Card" << "格式化SD卡";
    QTest::newRow("delete, a reserved word") << "delete" << "Delete" << "删除";
    QTest::newRow("nameAZ") << "nameAZ" << "Name (A-Z)" << "名称 (A-Z)";
    QTest::newRow("videoDuration") << "videoDuration" << "Video Duration (s)" << "录像长度(秒)";
    QTest::newRow("last key") << "workTime" << "Work Time" << "工作时段";
    // clang-format on
}

void TestL10n::exactTexts()
{
    QFETCH(QString, key);
    QFETCH(QString, english);
    QFETCH(QString, chinese);

    QCOMPARE(StringCatalogue::value(Language::English, key), english);
    QCOMPARE(StringCatalogue::value(Language::Chinese, key), chinese);

    AppLocalizations *localizations = AppLocalizations::instance();
    localizations->setLocaleName(QStringLiteral("en_AU"));
    QCOMPARE(localizations->text(key), english);
    QCOMPARE(localizations->property(qPrintable(key)).toString(), english);
    localizations->setLocaleName(QStringLiteral("zh_SG"));
    QCOMPARE(localizations->text(key), chinese);
    QCOMPARE(localizations->property(qPrintable(key)).toString(), chinese);
}

void TestL10n::textFallsBackToTheKey()
{
    AppLocalizations *localizations = AppLocalizations::instance();
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("noSuchKey")));
    QCOMPARE(localizations->text(QStringLiteral("noSuchKey")), QStringLiteral("noSuchKey"));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("minutesAgo")));
    QCOMPARE(localizations->text(QStringLiteral("minutesAgo")), QStringLiteral("minutesAgo"));
}

void TestL10n::fixedTextsOutsideTheTable_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("english");
    QTest::addColumn<QString>("chinese");

    for (const FixedTextRow &row : kFixedTexts)
        QTest::newRow(row.name) << QString::fromUtf8(row.key) << QString::fromUtf8(row.english)
                                << QString::fromUtf8(row.chinese);
}

// Texts outside the table are picked by the same language rule, and are no
// entries: the table's count, lookups and text() do not see them.
void TestL10n::fixedTextsOutsideTheTable()
{
    QFETCH(QString, key);
    QFETCH(QString, english);
    QFETCH(QString, chinese);

    QVERIFY(StringCatalogue::fixedTextKeys().contains(key));
    QCOMPARE(StringCatalogue::fixedText(Language::English, key), english);
    QCOMPARE(StringCatalogue::fixedText(Language::Chinese, key), chinese);
    QVERIFY(!StringCatalogue::contains(key));
    QVERIFY(!StringCatalogue::keys().contains(key));

    AppLocalizations *localizations = AppLocalizations::instance();
    localizations->setLocaleName(QStringLiteral("en_GB"));
    QCOMPARE(localizations->property(qPrintable(key)).toString(), english);
    localizations->setLocaleName(QStringLiteral("zh_HK"));
    QCOMPARE(localizations->property(qPrintable(key)).toString(), chinese);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(key));
    QCOMPARE(localizations->text(key), key);
    QVERIFY(!localizations->contains(key));
}

void TestL10n::everyFixedTextIsAProperty()
{
    const QStringList keys = StringCatalogue::fixedTextKeys();
    QVERIFY(!keys.isEmpty());
    // Read the same way as the table's entries: properties of AppLocalizations.
    const QMetaObject &meta = AppLocalizations::staticMetaObject;
    for (const QString &key : keys) {
        QVERIFY2(meta.indexOfProperty(qPrintable(key)) >= meta.propertyOffset(), qPrintable(key));
        for (const Language language : {Language::English, Language::Chinese})
            QVERIFY2(!StringCatalogue::fixedText(language, key).trimmed().isEmpty(),
                     qPrintable(key));
    }
    QVERIFY(StringCatalogue::fixedText(Language::English, u"cancel").isNull());
    // And each has its row of literals above.
    QStringList written;
    for (const FixedTextRow &row : kFixedTexts)
        written.append(QString::fromUtf8(row.key));
    QStringList sorted = keys;
    sorted.sort();
    written.sort();
    QCOMPARE(written, sorted);
}

void TestL10n::qmlReadsFixedEntriesAsProperties()
{
    AppLocalizations::instance()->setLocaleName(QStringLiteral("zh_CN"));
    QQmlEngine engine;
    auto object = createQml(engine, R"(
        import QtQml
        import Zeroziz.Core
        QtObject {
            property string cancel: AppLocalizations.cancel
            property string remove: AppLocalizations.delete
            property string reg: AppLocalizations["register"]
            property string ago: AppLocalizations.minutesAgo.arg(5)
            property string copied: AppLocalizations.copiedToClipboard.arg("abc")
            property string language: AppLocalizations.language
            property var missing: AppLocalizations.noSuchKey
            property QtObject singleton: AppLocalizations
        })");
    QVERIFY(object);
    QCOMPARE(object->property("cancel").toString(), QStringLiteral("取消"));
    QCOMPARE(object->property("remove").toString(), QStringLiteral("删除"));
    QCOMPARE(object->property("reg").toString(), QStringLiteral("注册"));
    QCOMPARE(object->property("ago").toString(), QStringLiteral("5分钟前"));
    QCOMPARE(object->property("copied").toString(), QStringLiteral("abc已复制"));
    QCOMPARE(object->property("language").toString(), QStringLiteral("zh"));
    QVERIFY(!object->property("missing").isValid());
    QCOMPARE(object->property("singleton").value<QObject *>(), AppLocalizations::instance());
}

void TestL10n::qmlFollowsLanguageChange()
{
    AppLocalizations *localizations = AppLocalizations::instance();
    localizations->setLocaleName(QStringLiteral("en_US"));
    QQmlEngine engine;
    auto object = createQml(engine, R"(
        import QtQml
        import Zeroziz.Core
        QtObject {
            property string title: AppLocalizations.formatSdCardTitle
            property string ago: AppLocalizations.hoursAgo.arg(2)
            property string copied: AppLocalizations.copiedToClipboard.arg("x")
            property string key: "cancel"
            property string byKey: AppLocalizations[key]
            property string language: AppLocalizations.language
        })");
    QVERIFY(object);
    QCOMPARE(object->property("title").toString(), QStringLiteral("Format SD Card"));
    QCOMPARE(object->property("ago").toString(), QStringLiteral("2 hours ago"));
    QCOMPARE(object->property("copied").toString(), QStringLiteral("x copied"));
    QCOMPARE(object->property("byKey").toString(), QStringLiteral("Cancel"));

    QSignalSpy languageSpy(localizations, &AppLocalizations::languageChanged);
    QSignalSpy localeSpy(localizations, &AppLocalizations::localeNameChanged);
    localizations->setLocaleName(QStringLiteral("zh-Hant-TW"));
    QCOMPARE(languageSpy.count(), 1);
    QCOMPARE(localeSpy.count(), 1);
    QCOMPARE(localizations->localeName(), QStringLiteral("zh-Hant-TW"));
    QCOMPARE(object->property("title").toString(), QStringLiteral("格式化SD卡"));
    QCOMPARE(object->property("ago").toString(), QStringLiteral("2小时前"));
    QCOMPARE(object->property("copied").toString(), QStringLiteral("x已复制"));
    QCOMPARE(object->property("byKey").toString(), QStringLiteral("取消"));
    QCOMPARE(object->property("language").toString(), QStringLiteral("zh"));

    // Another Chinese locale changes the locale but not the language.
    localizations->setLocaleName(QStringLiteral("zh_CN"));
    QCOMPARE(languageSpy.count(), 1);
    QCOMPARE(localeSpy.count(), 2);

    localizations->setLocaleName(QStringLiteral("de_DE"));
    QCOMPARE(languageSpy.count(), 2);
    QCOMPARE(object->property("title").toString(), QStringLiteral("Format SD Card"));
    QCOMPARE(object->property("language").toString(), QStringLiteral("en"));
}

void TestL10n::qmlReadsFixedTexts()
{
    AppLocalizations *localizations = AppLocalizations::instance();
    localizations->setLocaleName(QStringLiteral("en_US"));
    QQmlEngine engine;
    auto object = createQml(engine, R"(
        import QtQml
        import Zeroziz.Core
        QtObject {
            property string link: AppLocalizations.registerLink
            property string entry: AppLocalizations.register
        })");
    QVERIFY(object);
    QCOMPARE(object->property("link").toString(), QStringLiteral("Register"));
    localizations->setLocaleName(QStringLiteral("zh_CN"));
    QCOMPARE(object->property("link").toString(), QStringLiteral("立即注册"));
    QCOMPARE(object->property("entry").toString(), QStringLiteral("注册"));
    localizations->setLocaleName(QStringLiteral("fr_FR"));
    QCOMPARE(object->property("link").toString(), QStringLiteral("Register"));
}

void TestL10n::qmlCannotOverwriteTexts()
{
    AppLocalizations::instance()->setLocaleName(QStringLiteral("en_US"));
    QQmlEngine engine;
    auto object = createQml(engine, R"(
        import QtQml
        import Zeroziz.Core
        QtObject {
            function overwrite() {
                try { AppLocalizations.cancel = "hacked" } catch (e) {}
                AppLocalizations["delete"] = "hacked"
                return [AppLocalizations.cancel, AppLocalizations["delete"]]
            }
        })");
    QVERIFY(object);
    QVariant afterWrite;
    QVERIFY(
        QMetaObject::invokeMethod(object.get(), "overwrite", Q_RETURN_ARG(QVariant, afterWrite)));
    QCOMPARE(afterWrite.toStringList(), (QStringList{"Cancel", "Delete"}));
    AppLocalizations *localizations = AppLocalizations::instance();
    QCOMPARE(localizations->text(QStringLiteral("cancel")), QStringLiteral("Cancel"));
    QCOMPARE(localizations->property("delete").toString(), QStringLiteral("Delete"));
}

void TestL10n::qmlDoesNotOwnTheInstance()
{
    QPointer<AppLocalizations> localizations = AppLocalizations::instance();
    {
        QQmlEngine engine;
        auto object = createQml(engine, R"(
            import QtQml
            import Zeroziz.Core
            QtObject { property string save: AppLocalizations.save })");
        QVERIFY(object);
        QCOMPARE(object->property("save").toString(), QStringLiteral("Save"));
    }
    QVERIFY(localizations);
    QCOMPARE(AppLocalizations::instance(), localizations.data());
    QCOMPARE(localizations->text(QStringLiteral("save")), QStringLiteral("Save"));
}

void TestL10n::everyEntryIsAPropertyAndNoneAFunction()
{
    AppLocalizations *localizations = AppLocalizations::instance();
    const QMetaObject *meta = localizations->metaObject();
    QSet<QString> functions;
    for (int i = 0; i < meta->methodCount(); ++i)
        functions.insert(QString::fromLatin1(meta->method(i).name()));

    const QStringList keys = StringCatalogue::keys();
    for (const QString &localeName : {QStringLiteral("en_US"), QStringLiteral("zh_CN")}) {
        localizations->setLocaleName(localeName);
        const Language language = AppLocalizations::languageFor(localeName);
        for (const QString &key : keys) {
            const QByteArray name = key.toLatin1();
            // A function of the same name would hide the property in QML.
            QVERIFY2(!functions.contains(key), name.constData());
            const QVariant entry = localizations->property(name.constData());
            if (StringCatalogue::insertKind(key) == Insert::None) {
                QVERIFY2(meta->indexOfProperty(name.constData()) >= 0, name.constData());
                QCOMPARE(entry.toString(), StringCatalogue::value(language, key));
            } else {
                // Declared, so that a binding that reads it follows the language.
                QVERIFY2(meta->indexOfProperty(name.constData()) >= 0, name.constData());
                QCOMPARE(entry.metaType(), QMetaType::fromType<TextWithValue>());
            }
        }
    }
}

void TestL10n::qtTranslationFileIsPresent()
{
    QVERIFY2(QFileInfo::exists(QtControlsTranslator::catalogueFilePath()),
             qPrintable(QtControlsTranslator::catalogueFilePath()));
}

void TestL10n::qtTranslationLoadsForChinese()
{
    // The instance has its own translator; keep it out of the way.
    AppLocalizations::instance()->setLocaleName(QStringLiteral("en"));
    const char *context = "QPlatformTheme";
    QCOMPARE(QCoreApplication::translate(context, "Cancel"), QStringLiteral("Cancel"));

    QtControlsTranslator translator;
    QVERIFY(translator.apply(Language::Chinese));
    QVERIFY(translator.isInstalled());
    QCOMPARE(QCoreApplication::translate(context, "Cancel"), QStringLiteral("取消"));
    QCOMPARE(QCoreApplication::translate(context, "OK"), QStringLiteral("确定"));
    // Applying twice installs it once: one removal takes it away.
    QVERIFY(translator.apply(Language::Chinese));

    QVERIFY(translator.apply(Language::English));
    QVERIFY(!translator.isInstalled());
    QCOMPARE(QCoreApplication::translate(context, "Cancel"), QStringLiteral("Cancel"));

    QVERIFY(translator.apply(Language::Chinese));
    QCOMPARE(QCoreApplication::translate(context, "OK"), QStringLiteral("确定"));
}

void TestL10n::instanceKeepsQtTranslationInStep()
{
    const char *context = "QPlatformTheme";
    AppLocalizations *localizations = AppLocalizations::instance();
    localizations->setLocaleName(QStringLiteral("zh_TW"));
    QCOMPARE(QCoreApplication::translate(context, "Cancel"), QStringLiteral("取消"));
    localizations->setLocaleName(QStringLiteral("fr_FR"));
    QCOMPARE(QCoreApplication::translate(context, "Cancel"), QStringLiteral("Cancel"));
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // The child of programTakesLanguageFromEnvironment: the language the
    // string table takes at start, and the locale it took it from.
    if (qEnvironmentVariableIsSet("ZZ_L10N_REPORT")) {
        const AppLocalizations *localizations = AppLocalizations::instance();
        const QByteArray report =
            (localizations->languageCode() + QLatin1Char(' ') + localizations->localeName())
                .toUtf8() +
            '\n';
        std::fwrite(report.constData(), 1, size_t(report.size()), stdout);
        return 0;
    }
    TestL10n test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_l10n.moc"
