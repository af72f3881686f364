/*
 * Builds the private, per-process environment the harnesses run in, reports broken properties, and
 * reads fuzzer input. InitEnvironment makes a temporary folder, points the settings file and the
 * XDG data and config folders into it, and then creates the core application, applies the locale
 * and sets the program folder. WorkFolder is empty until that call. Fail is the single exit for a
 * broken check: it writes to stderr and aborts. Input hands out bytes and texts from the front of
 * the input and gives zeros once it is used up.
 */
#include "fuzz_support.h"

#include <cstdio>
#include <cstdlib>

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include "platform/runtime/app_info.h"
#include "platform/runtime/program_locale.h"
#include "platform/runtime/text_codec.h"

namespace fuzz {
namespace {
QString gWorkFolder;
}

void InitEnvironment(int* argc, char*** argv)
{
    // A second call returns here, so the environment variables and the application object are set
    // up only once.
    if (!gWorkFolder.isEmpty()) return;
    // Both live as long as the process; the folder goes when the fuzzer exits.
    static QTemporaryDir home(QDir::tempPath() + QStringLiteral("/saldos-fuzz-XXXXXX"));
    gWorkFolder = home.path();
    // The variables are set before the application object exists and before the locale and program
    // folder are applied, so any code that reads them at start sees the private folder.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("SALDOS_LOCALE", "es_AR");
    qputenv("SALDOS_SETTINGS_FILE", (gWorkFolder + QStringLiteral("/settings.conf")).toUtf8());
    qputenv("XDG_DATA_HOME", (gWorkFolder + QStringLiteral("/data")).toUtf8());
    qputenv("XDG_CONFIG_HOME", (gWorkFolder + QStringLiteral("/config")).toUtf8());
    static QCoreApplication app(*argc, *argv);
    platform::ApplyProgramLocale();
    platform::SetProgramFolder(gWorkFolder);
}

QString WorkFolder()
{
    return gWorkFolder;
}

void Fail(const char* property, const QString& detail)
{
    std::fprintf(stderr, "\n*** property broken: %s\n%s\n", property, detail.toUtf8().constData());
    std::fflush(stderr);
    std::abort();
}

QString Visible(const QString& text)
{
    QString out;
    for (QChar c : text) {
        if (c == QLatin1Char('\\'))
            out += QStringLiteral("\\\\");
        else if (c.unicode() < 0x20 || c.unicode() >= 0x7F)
            out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
        else
            out += c;
    }
    return QLatin1Char('"') + out + QLatin1Char('"');
}

uint8_t Input::byte()
{
    // Past the end it returns 0 and pos_ stays where it is.
    return pos_ < size_ ? data_[pos_++] : 0;
}

QByteArray Input::bytes(int max)
{
    // The length is a byte modulo max + 1, so it is in 0..max. For example, with max 64 and byte
    // 200, the length is 200 % 65 = 5. It is then cut to the bytes that remain.
    const int wanted = max > 0 ? byte() % (max + 1) : 0;
    const int n = int(std::min<size_t>(size_t(wanted), size_ - std::min(pos_, size_)));
    QByteArray out(reinterpret_cast<const char*>(data_ + pos_), n);
    pos_ += size_t(n);
    return out;
}

QString Input::ansiText(int max)
{
    return platform::FromAnsi(bytes(max));
}

QString Input::textFrom(QStringView alphabet, int max)
{
    const QByteArray b = bytes(max);
    QString out;
    // Each byte picks a character by taking the byte modulo the alphabet's size, so the alphabet
    // must not be empty.
    for (char c : b) out += alphabet[static_cast<unsigned char>(c) % alphabet.size()];
    return out;
}

}  // namespace fuzz
