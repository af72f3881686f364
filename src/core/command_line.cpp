/*
 * Turns the session's command line into globals and connection values. ObtenerLineaComandos picks
 * the text (the given one, the process's own, or one built from the suite's INI file) and sets the
 * workstation key and toolbar style. AplicarLineaComandos parses that text through
 * LeerLineaComandos and ValorDeClave into the user, password, cash register and extra parameter.
 * It returns the values that ReglaBaseDeDatos turns into login, database and host. LineaDesdeIni
 * and LineaSesionHija write the same "key=value;" items that ValorDeClave reads back.
 */
#include "core/command_line.h"

#include "db/db_dll.h"
#include "platform/runtime/app_info.h"
#include "platform/runtime/settings.h"
#include "platform/runtime/vb_runtime.h"
#include "platform/suite/info_equipo.h"
#include "platform/suite/lector_ini.h"
#include "platform/suite/utilidades_suite.h"

namespace core {

QString gPuesto;
int gFlatToolbars = 0;
QString gParametroAdicional;
QString gMenu;
QString gUsuarioLogeado;
QString gPasswordUsuario;
QString gCaja;

namespace {

constexpr int kLargoPuesto = 50;

// Position (1-based) of the first occurrence of `key`, without regard to case, that blanks and
// "=" follow; 0 when none does.
int PosicionDeClave(const QString& line, const QString& key)
{
    int from = 1;
    while (true) {
        const int p = vb::InStr(from, line, key, true);
        if (p == 0) return 0;
        // i is the 0-based index just past the key. For example, "@Usuario = x;" with key
        // "@Usuario" gives p 1 and i 8; the blank is skipped and '=' is found at 9, so 1 is
        // returned. In "@UsuarioLogeado=", the 'L' at 8 makes the search resume at p + 1.
        int i = p - 1 + int(key.size());
        while (i < line.size() && line.at(i) == QLatin1Char(' ')) ++i;
        if (i < line.size() && line.at(i) == QLatin1Char('=')) return p;
        from = p + 1;
    }
}

}  // namespace

QString ValorDeClave(const QString& line, const QString& key, bool* found)
{
    const int p = PosicionDeClave(line, key);
    if (found) *found = p > 0;
    if (p == 0) return QString();
    const int keyLength = int(key.size());
    // The first ";" at or after the key, or 0 when there is none.
    const int e = vb::InStr(p, line, QStringLiteral(";"));
    // For "@Caja=1;": p is 1, e is 8 and the key length is 5, so length is 2 and Mid from 6 takes
    // "=1", which becomes "1" below. Only a missing ";" (e 0) makes length negative.
    int length = e - p - keyLength;
    if (length < 0) {
        // Only the extra parameter survives a missing ";": its writers may end the line with it.
        if (key.compare(QLatin1String("@ParametroAdicional"), Qt::CaseInsensitive) != 0) return QString();
        // Takes as many characters after the key as the key is long, the "=" included. So
        // "@ParametroAdicional=1" yields "=1" and then "1".
        length = keyLength;
    }
    QString value = vb::Mid(line, p + keyLength, length);
    // Removes every "=", including any inside the value itself.
    value.remove(QLatin1Char('='));
    return vb::Trim(value);
}

// Each key is searched over the whole line on its own, so the items may come in any order.
ElementosLinea LeerLineaComandos(const QString& line)
{
    ElementosLinea e;
    e.parametroAdicional =
        ValorDeClave(line, QStringLiteral("@ParametroAdicional"), &e.hasParametroAdicional);
    e.menu = ValorDeClave(line, QStringLiteral("@Menu"), &e.hasMenu);
    e.server = ValorDeClave(line, QStringLiteral("@Server"), &e.hasServer);
    e.dbName = ValorDeClave(line, QStringLiteral("@DbName"), &e.hasDbName);
    e.usuario = ValorDeClave(line, QStringLiteral("@Usuario"), &e.hasUsuario);
    e.usuarioLogeado = ValorDeClave(line, QStringLiteral("@UsuarioLogeado"), &e.hasUsuarioLogeado);
    e.password = ValorDeClave(line, QStringLiteral("@Password"), &e.hasPassword);
    e.caja = ValorDeClave(line, QStringLiteral("@Caja"), &e.hasCaja);
    return e;
}

QString ClavePuestoCompleta()
{
    return platform::gInfoEquipo->NombreMaquina().toUpper() + QLatin1Char('|') +
           platform::gInfoEquipo->Identidad().toUpper();
}

QString RecortarPuesto(const QString& fullKey)
{
    // The length is measured after trimming, but the cut is taken from the text as given, leading
    // blanks included.
    if (vb::Trim(fullKey).size() > kLargoPuesto) return vb::Left(fullKey, kLargoPuesto);
    return fullKey;
}

QString LineaDesdeIni(const QString& server, const QString& database, const QString& user,
                      const QString& password)
{
    return QStringLiteral("@server=") + server + QStringLiteral("; @dbname= ") + database +
           QStringLiteral("; @usuario= ") + user + QStringLiteral("; @Password= ") + password +
           QStringLiteral("; @ParametroAdicional=; @Caja=1;") + QLatin1String(kMarcaLinea);
}

QString LineaSesionHija(const QString& server, const QString& database, const QString& user,
                        const QString& password, const QString& parametroAdicional,
                        const QString& usuarioLogeado, const QString& caja)
{
    // PosicionDeClave accepts the blanks before "=" in "@UsuarioLogeado =", and ValorDeClave trims
    // those after it.
    return QStringLiteral(" ; @server=") + server + QStringLiteral("; @dbname=") + database +
           QStringLiteral("; @usuario=") + user + QStringLiteral("; @Password=") + password +
           QStringLiteral("; @ParametroAdicional=") + parametroAdicional + QStringLiteral("; ") +
           QLatin1String(kMarcaLinea) + QStringLiteral(" ; @UsuarioLogeado = ") + usuarioLogeado +
           QStringLiteral("; @Caja=") + caja + QStringLiteral(";");
}

QString LineaComandosDesdeIni(const QString& fullStationKey)
{
    const QString ini = QLatin1String(kArchivoIniSuite);
    const QString section = fullStationKey + QStringLiteral("BaseDeDatos");
    const QString bar = QStringLiteral("|");
    // The suite's built-in fallback account; a site sets its own in the settings.
    const QString defaultUser =
        platform::Setting(QStringLiteral("IniFallback/User"), QStringLiteral("PcwApty"));
    const QString defaultPassword =
        platform::Setting(QStringLiteral("IniFallback/Password"), QStringLiteral("dovarer"));

    const QString server = platform::gLectorIni->Leer(ini, section, QStringLiteral("Servidor"), QString());
    const QString database = platform::gLectorIni->Leer(ini, section, QStringLiteral("DbName"), QString());
    // Both are stored transformed; the default goes in transformed so a missing key reverts to it.
    const QString user = platform::gUtilidades->RevertirClave(platform::gLectorIni->Leer(
        ini, section, QStringLiteral("Usuario"), platform::gUtilidades->TransformarClave(defaultUser)));
    const QString password = platform::gUtilidades->RevertirClave(
        platform::gLectorIni->Leer(ini, section, QStringLiteral("UserPassWord"),
                                   platform::gUtilidades->TransformarClave(defaultPassword)));

    return LineaDesdeIni(platform::gUtilidades->QuitarCaracteres(server, bar),
                         platform::gUtilidades->QuitarCaracteres(database, bar),
                         platform::gUtilidades->QuitarCaracteres(user, bar),
                         platform::gUtilidades->QuitarCaracteres(password, bar));
}

QString ObtenerLineaComandos(bool permitirIni, const QString& lineaDada)
{
    QString line = lineaDada.isEmpty() ? platform::CommandLineText() : lineaDada;
    const QString fullKey = ClavePuestoCompleta();
    if (permitirIni && vb::Trim(line).isEmpty()) line = LineaComandosDesdeIni(fullKey);
    // The INI fallback above uses the full key as its section prefix, while FlatToolbars is read
    // from the section named by the cut key.
    gPuesto = RecortarPuesto(fullKey);
    // A missing key gives the default "1", and vb::Val of non-numeric text gives 0.
    gFlatToolbars = int(vb::Val(platform::gLectorIni->Leer(
        QLatin1String(kArchivoIniSuite), gPuesto, QStringLiteral("FlatToolbars"), QStringLiteral("1"))));
    return line;
}

ValoresConexion AplicarLineaComandos(const QString& line, QString& conexion)
{
    const ElementosLinea e = LeerLineaComandos(line);
    gParametroAdicional = e.parametroAdicional;
    gMenu = e.menu;

    const QString user = vb::Trim(e.usuario);
    // An @UsuarioLogeado that is present and not blank is kept untrimmed; otherwise the trimmed
    // @Usuario is the user.
    gUsuarioLogeado = e.hasUsuarioLogeado && !vb::Trim(e.usuarioLogeado).isEmpty() ? e.usuarioLogeado : user;
    // Without an @Password item the password keeps its previous value. A password equal to the
    // database name, in any case, becomes "* *".
    if (e.hasPassword) {
        gPasswordUsuario =
            e.password.compare(e.dbName, Qt::CaseInsensitive) == 0 ? QStringLiteral("* *") : e.password;
    }
    // An @Caja item with an empty value gives an empty register; only a missing item gives "1".
    gCaja = e.hasCaja ? e.caja : QStringLiteral("1");

    ValoresConexion v;
    v.server = e.server;
    v.database = e.dbName;
    v.user = user;
    // The "#" test is on the untrimmed text, so " #srv" is not taken as Oracle.
    if (!vb::Trim(v.server).isEmpty() && v.server.startsWith(QLatin1Char('#'))) {
        v.server.remove(0, 1);
        v.oracle = true;
        // A connection text the caller already holds is kept. The Oracle one is built from the
        // untrimmed database name and password.
        if (conexion.isEmpty()) conexion = db::DB_Dll::OracleConnectionText(e.dbName, user, e.password);
    }
    return v;
}

DatosConexionDB ReglaBaseDeDatos(const ValoresConexion& valores)
{
    DatosConexionDB d;
    d.gDBName = valores.database;
    // The suite reaches each database with a login named like it and that same text as password;
    // a site can name another login and password in the settings.
    d.gUsuario = platform::Setting(QStringLiteral("Database/Login"), valores.database);
    d.gUserPassWord = platform::Setting(QStringLiteral("Database/Password"), valores.database);
    d.gServidor = HostDeServidor(valores.server);
    // Asks for the connection when the server or the user is blank after trimming.
    d.preguntar = vb::Trim(valores.server).isEmpty() || vb::Trim(valores.user).isEmpty();
    return d;
}

bool EsServidorIncrustado(const QString& servidor)
{
    return vb::Trim(servidor).startsWith(QLatin1String("sqlite:"), Qt::CaseInsensitive);
}

QString HostDeServidor(const QString& servidor)
{
    // An embedded-engine text is returned whole (trimmed), so no "/" or ":" in its path is cut.
    if (EsServidorIncrustado(servidor)) return vb::Trim(servidor);
    QString part = servidor;
    const int slash = part.indexOf(QLatin1Char('/'));
    // Only the first "/" counts, then the first ":" after it, so "a/srv01:1433" gives "srv01" and
    // "a/b/c" gives "b/c".
    if (slash >= 0) part = part.mid(slash + 1);
    const int colon = part.indexOf(QLatin1Char(':'));
    if (colon >= 0) part = part.left(colon);
    return part;
}

void ResetSessionForTests()
{
    gPuesto.clear();
    gFlatToolbars = 0;
    gParametroAdicional.clear();
    gMenu.clear();
    gUsuarioLogeado.clear();
    gPasswordUsuario.clear();
    gCaja.clear();
}

}  // namespace core
