// The session's command line.
//  - Any text: reading its keys and the server's host ends without a fault; a key that is found
//    gives a value without "=" and without blanks around it.
//  - A line written by the suite's two writers from values (any characters but ";" and "@";
//    "=" inside a value is dropped by the reader, as the suite's reader does): every key reads
//    back as written.

#include "core/command_line.h"
#include "fuzz_support.h"
#include "platform/runtime/vb_runtime.h"

using namespace core;

namespace {

// What a value reads back as: "=" removed, blanks trimmed.
QString ReadBack(QString value)
{
    return vb::Trim(value.remove(QLatin1Char('=')));
}

QString Value(fuzz::Input& in)
{
    QString v = in.ansiText(20);
    v.remove(QLatin1Char(';')).remove(QLatin1Char('@'));
    return v;
}

QString Report(const QString& line, const ElementosLinea& e)
{
    return QStringLiteral("line: ") + fuzz::Visible(line) + QStringLiteral("\nserver ") +
           fuzz::Visible(e.server) + QStringLiteral(" db ") + fuzz::Visible(e.dbName) +
           QStringLiteral(" user ") + fuzz::Visible(e.usuario) + QStringLiteral(" password ") +
           fuzz::Visible(e.password) + QStringLiteral(" extra ") + fuzz::Visible(e.parametroAdicional) +
           QStringLiteral(" logged ") + fuzz::Visible(e.usuarioLogeado) + QStringLiteral(" caja ") +
           fuzz::Visible(e.caja);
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
    // Any text.
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const ElementosLinea any = LeerLineaComandos(text);
    for (const QString& v : {any.server, any.dbName, any.usuario, any.usuarioLogeado, any.password, any.caja,
                             any.menu, any.parametroAdicional})
        Check(!v.contains(QLatin1Char('=')) && vb::Trim(v) == v, "a value has no = and no blanks around it",
              [&] { return Report(text, any); });
    (void)HostDeServidor(text);
    (void)EsServidorIncrustado(text);

    // Lines written by the suite's writers.
    fuzz::Input in(data, size);
    const QString server = Value(in), db = Value(in), user = Value(in), password = Value(in),
                  extra = Value(in), logged = Value(in), caja = Value(in);
    const QString child = LineaSesionHija(server, db, user, password, extra, logged, caja);
    const ElementosLinea c = LeerLineaComandos(child);
    Check(c.hasServer && c.hasDbName && c.hasUsuario && c.hasPassword && c.hasParametroAdicional &&
              c.hasUsuarioLogeado && c.hasCaja && !c.hasMenu,
          "every key of the session line is found", [&] { return Report(child, c); });
    Check(c.server == ReadBack(server) && c.dbName == ReadBack(db) && c.usuario == ReadBack(user) &&
              c.password == ReadBack(password) && c.parametroAdicional == ReadBack(extra) &&
              c.usuarioLogeado == ReadBack(logged) && c.caja == ReadBack(caja),
          "the session line reads back as written", [&] { return Report(child, c); });

    const QString fromIni = LineaDesdeIni(server, db, user, password);
    const ElementosLinea f = LeerLineaComandos(fromIni);
    Check(f.server == ReadBack(server) && f.dbName == ReadBack(db) && f.usuario == ReadBack(user) &&
              f.password == ReadBack(password) && f.parametroAdicional.isEmpty() &&
              f.caja == QLatin1String("1") && !f.hasUsuarioLogeado,
          "the INI fallback line reads back as written", [&] { return Report(fromIni, f); });
    return 0;
}
