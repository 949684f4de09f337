// File names taken from media addresses, as raw bytes read as UTF-8 (what a `filePath` text
// can hold): MediaFileName's safe name, the download and share names and the numbered names
// of a file that must not replace another, each checked against the rules it promises.
#include "FuzzInput.h"
#include "gallery/MediaFileName.h"

#include <QRegularExpression>

#include <string_view>

namespace {

void checkSafe(const QString &name, const char *what)
{
    FuzzInput::require(!name.isEmpty(), "a safe name is never empty", QString::fromLatin1(what));
    FuzzInput::require(name.toUtf8().size() <= MediaFileName::MaxBytes,
                       "a safe name fits the byte bound", name);
    for (const char32_t c : name.toUcs4()) {
        const QChar::Category category = QChar::category(c);
        FuzzInput::require(
            std::u32string_view(U"/\\<>:\"|?*").find(c) == std::u32string_view::npos &&
                category != QChar::Other_Control && category != QChar::Other_Format &&
                category != QChar::Other_Surrogate && category != QChar::Other_NotAssigned &&
                category != QChar::Separator_Line && category != QChar::Separator_Paragraph,
            "a safe name has no separator or forbidden character", name);
    }
    FuzzInput::require(!name.startsWith(QLatin1Char('.')), "a safe name is not hidden", name);
    FuzzInput::require(!name.endsWith(QLatin1Char('.')) && !name.back().isSpace(),
                       "a safe name keeps its end on Windows", name);
    FuzzInput::require(!name.front().isSpace(), "a safe name starts with no blank", name);
    static const QRegularExpression reserved(
        QStringLiteral("^(con|prn|aux|nul|com[1-9¹²³]|lpt[1-9¹²³]|conin\\$|conout\\$) *(\\..*)?$"),
        QRegularExpression::CaseInsensitiveOption);
    FuzzInput::require(!reserved.match(name).hasMatch(), "a safe name is no device name", name);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    FuzzInput::start(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(FuzzInput::bytes(data, size));

    const QString safe = MediaFileName::safe(text);
    checkSafe(safe, "safe");
    FuzzInput::require(MediaFileName::safe(safe) == safe, "a safe name stays as it is", safe);
    checkSafe(MediaFileName::fromUrl(text), "fromUrl");
    checkSafe(MediaFileName::forSharing(text), "forSharing");
    for (const int attempt : {1, 2, 10, 1000000})
        checkSafe(MediaFileName::numbered(safe, attempt), "numbered");
    return 0;
}
