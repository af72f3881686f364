#include "core/lbm_common.h"

#include <QFile>
#include <QFileInfo>

#include "platform/app_info.h"
#include "platform/text_codec.h"
#include "platform/utilidades_suite.h"
#include "platform/vb_runtime.h"

namespace LBM_Common {
QString gArchivoBases;
QString gPuertoBases;
}  // namespace LBM_Common

namespace {

// The comma-separated fields of one line, as the suite's sequential reads take them.
QStringList CamposDeLinea(const QString& linea)
{
    QStringList campos;
    int i = 0;
    const int n = int(linea.size());
    for (;;) {
        while (i < n && linea[i] == QLatin1Char(' ')) ++i;
        QString campo;
        if (i < n && linea[i] == QLatin1Char('"')) {
            const int cierre = int(linea.indexOf(QLatin1Char('"'), i + 1));
            const int fin = cierre < 0 ? n : cierre;
            campo = linea.mid(i + 1, fin - i - 1);
            i = fin + 1;
            const int coma = int(linea.indexOf(QLatin1Char(','), i));
            i = coma < 0 ? n + 1 : coma + 1;
        } else {
            const int coma = int(linea.indexOf(QLatin1Char(','), i));
            const int fin = coma < 0 ? n : coma;
            campo = vb::Trim(linea.mid(i, fin - i));
            i = fin + 1;
        }
        campos << campo;
        if (i > n) break;
    }
    return campos;
}

}  // namespace

QString ArchivoConexiones() { return platform::ProgramFile(QStringLiteral("BASES.TXT")); }

std::vector<ConexionRegistrada> LeerConexionesRegistradas(const QString& ruta, bool* leido)
{
    if (leido) *leido = true;
    std::vector<ConexionRegistrada> out;
    if (!QFileInfo::exists(ruta)) return out;
    const std::optional<QString> texto = platform::ReadAnsiFile(ruta);
    if (!texto) {
        if (leido) *leido = false;
        return out;
    }
    QString contenido = *texto;
    contenido.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    contenido.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    for (const QString& linea : contenido.split(QLatin1Char('\n'))) {
        if (vb::Trim(linea).isEmpty()) continue;
        const QStringList c = CamposDeLinea(linea);
        ConexionRegistrada r;
        r.Nombre = c.value(0);
        r.Base = c.value(1);
        r.Usuario = c.value(2);
        r.Password = c.value(3);
        r.Servidor = c.value(4);
        out.push_back(r);
    }
    return out;
}

bool LBM_Common::AgregarConexion(const QString& Nombre, const QString& Base, const QString& Usuario,
                                 const QString& Password, QString Servidor, const QString& Instancia, bool EsOracle,
                                 QString* error)
{
    QString sufijo;
    if (!Instancia.isEmpty())
        sufijo = QStringLiteral("/") + Instancia + QStringLiteral(":") + gPuertoBases;
    else if (!gPuertoBases.isEmpty())
        sufijo = QStringLiteral(":") + gPuertoBases;
    if (EsOracle) Servidor = QStringLiteral("#") + Servidor;
    if (vb::Trim(gArchivoBases).isEmpty()) gArchivoBases = ArchivoConexiones();

    // The last piece after the last CR LF: not blank means the file lacks its final line break.
    QString ultimo;
    if (const std::optional<QString> texto = platform::ReadAnsiFile(gArchivoBases)) {
        const QStringList piezas = texto->split(QStringLiteral("\r\n"));
        ultimo = piezas.isEmpty() ? QString() : piezas.last();
    }
    const QString clave = gUtilidades->TransformarClave(Password);
    QString linea = vb::Trim(Nombre) + QStringLiteral(",") + vb::Trim(Base) + QStringLiteral(",") + vb::Trim(Usuario) +
                    QStringLiteral(",") + vb::Trim(clave) + QStringLiteral(",") + vb::Trim(Servidor) + sufijo;
    if (!vb::Trim(ultimo).isEmpty()) linea = QStringLiteral("\r") + linea;
    if (!platform::AppendAnsiLine(gArchivoBases, linea)) {
        if (error) *error = QStringLiteral("No se pudo escribir ") + gArchivoBases;
        return false;
    }
    return true;
}
