// The registered connections file "BASES.TXT".
//  - Any file: it is read without a fault, one registration for each line that is not blank.
//  - Registrations appended by the program (fields of any characters of the code page, commas
//    and double quotes among them; Oracle servers, instances and ports), after a first line
//    that lacks its line break or in an empty file: each reads back with the values written.

#include <QFile>

#include "core/lbm_common.h"
#include "fuzz_support.h"
#include "platform/runtime/text_codec.h"
#include "platform/runtime/vb_runtime.h"
#include "platform/suite/utilidades_suite.h"

using namespace core;
using namespace platform;

namespace {

// Line breaks are removed because a field holding one would split its registration over two lines,
// and the read-back would no longer match.
QString Field(fuzz::Input& in)
{
    QString f = in.ansiText(16);
    f.remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
    return f;
}

// Builds the one-line form of a registration used in the failure report.
QString Show(const ConexionRegistrada& r)
{
    return fuzz::Visible(r.Nombre) + QLatin1Char(' ') + fuzz::Visible(r.Base) + QLatin1Char(' ') +
           fuzz::Visible(r.Usuario) + QLatin1Char(' ') + fuzz::Visible(r.Password) + QLatin1Char(' ') +
           fuzz::Visible(r.Servidor);
}

// Truncating ensures that no bytes from a previous run remain behind the new content.
void WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    fuzz::Check(f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size(),
                "the file is written");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzz::InitEnvironment(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using fuzz::Check;
    // Every run reuses the same path in the work folder and overwrites it.
    const QString path = fuzz::WorkFolder() + QStringLiteral("/BASES.TXT");

    // Any file.
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    WriteBytes(path, bytes);
    bool read = false;
    const std::vector<ConexionRegistrada> any = LeerConexionesRegistradas(path, &read);
    // The expected count is derived independently of the reader. The text is decoded from the code
    // page, CR LF and lone CR become LF, and lines whose trimmed text is not empty are counted.
    // Example: "a\r\n\r\n b\rc" gives "a", "", " b", "c", so there are three lines.
    QString text = platform::FromAnsi(bytes);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    qsizetype lines = 0;
    for (const QString& line : text.split(QLatin1Char('\n'))) lines += vb::Trim(line).isEmpty() ? 0 : 1;
    Check(read && qsizetype(any.size()) == lines, "one registration a line that is not blank");

    // Registrations appended by the program.
    fuzz::Input in(data, size);
    std::vector<ConexionRegistrada> expected;
    // Chooses between the two starting states of the second check: a file whose only line lacks
    // its break, or no file at all.
    if (in.pick(2)) {
        // A first line without its line break.
        WriteBytes(path, QByteArrayLiteral("uno,base,usr,clave,srv"));
        expected.push_back({QStringLiteral("uno"), QStringLiteral("base"), QStringLiteral("usr"),
                            QStringLiteral("clave"), QStringLiteral("srv")});
    } else {
        QFile::remove(path);
    }
    // AgregarConexion writes to this global path, so it must be set before the loop.
    core::LBM_Common::gArchivoBases = path;
    static const QString plain = QStringLiteral("abcXYZ0123456789._-");
    const int count = 1 + in.pick(3);
    for (int i = 0; i < count; ++i) {
        const QString nombre = Field(in), base = Field(in), usuario = Field(in), password = Field(in),
                      servidor = Field(in);
        const QString instancia = in.pick(4) == 0 ? in.textFrom(plain, 8) : QString();
        // The port is a global read by AgregarConexion, so it is set anew before each
        // registration.
        core::LBM_Common::gPuertoBases = in.pick(2) ? in.textFrom(plain, 5) : QString();
        const bool oracle = in.pick(4) == 0;
        QString error;
        Check(core::LBM_Common::AgregarConexion(nombre, base, usuario, password, servidor, instancia, oracle,
                                                &error),
              "the registration is appended", error);
        // The suffix mirrors how the server field is expected to read back. Instance "abc" with
        // port "12" gives "/abc:12", and instance "abc" with no port gives "/abc:". Port "12" with
        // no instance gives ":12".
        QString sufijo;
        if (!instancia.isEmpty())
            sufijo = QLatin1Char('/') + instancia + QLatin1Char(':') + core::LBM_Common::gPuertoBases;
        else if (!core::LBM_Common::gPuertoBases.isEmpty())
            sufijo = QLatin1Char(':') + core::LBM_Common::gPuertoBases;
        // Fields are expected trimmed, the password in its TransformarClave form, and an Oracle
        // server prefixed with '#' before the suffix.
        expected.push_back({vb::Trim(nombre), vb::Trim(base), vb::Trim(usuario),
                            vb::Trim(gUtilidades->TransformarClave(password)),
                            vb::Trim(oracle ? QLatin1Char('#') + servidor : servidor) + sufijo});
    }
    // Cleared so the port chosen here does not stay in the global after the run.
    core::LBM_Common::gPuertoBases.clear();
    const std::vector<ConexionRegistrada> got = LeerConexionesRegistradas(path, &read);
    // Gathers the file's visible text and both lists side by side for the failure messages.
    const auto report = [&] {
        QString r =
            QStringLiteral("file: ") + fuzz::Visible(platform::ReadAnsiFile(path).value_or(QString()));
        for (const auto& g : got) r += QStringLiteral("\n  got  ") + Show(g);
        for (const auto& e : expected) r += QStringLiteral("\n  want ") + Show(e);
        return r;
    };
    // The count is checked before the loop, so indexing expected by the positions of got stays in
    // range.
    Check(read && got.size() == expected.size(), "every registration reads back", report);
    for (std::size_t i = 0; i < got.size(); ++i) {
        const ConexionRegistrada& g = got[i];
        const ConexionRegistrada& e = expected[i];
        Check(g.Nombre == e.Nombre && g.Base == e.Base && g.Usuario == e.Usuario &&
                  g.Password == e.Password && g.Servidor == e.Servidor,
              "a registration reads back with the values written", report);
    }
    return 0;
}
