// The report file of a report name: the workstation's row of TA_REPORTES before the general
// one, the payment orders' row for "LiqOpg", "RM-R.rpt" for delivery notes of letter R, the
// electronic-invoice form of electronic vouchers, and the program folder's defaults.
#include <QDir>
#include <QFileInfo>

#include "core/config_store.h"
#include "core/error_reporter.h"
#include "core/file_helpers.h"
#include "db/db_dll.h"
#include "platform/ado/ado.h"
#include "platform/runtime/app_info.h"
#include "platform/runtime/message_box.h"
#include "platform/runtime/vb_runtime.h"
#include "platform/suite/utilidades_suite.h"
#include "printing/voucher_data/voucher_data.h"

namespace printing {

namespace ModGlobal {
namespace {

bool Iguales(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

QString CarpetaPrograma()
{
    return platform::gUtilidades->AgregarBarra(platform::ProgramFolder());
}

// The file as it is on disk: the same folder, the entry whose name matches without regard to
// case; the path unchanged when there is none. A folder written without its root (a report
// folder configured as "efactura") lies in the program folder.
QString Resolver(const QString& ruta)
{
    // Quotes are dropped and backslashes become slashes; a relative path without a drive letter,
    // e.g. "efactura/eFC-A.RPT", is placed under the program folder.
    QString limpia = ruta;
    limpia.remove(QLatin1Char('"'));
    limpia.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (!limpia.isEmpty() && QFileInfo(limpia).isRelative() &&
        !(limpia.size() > 1 && limpia.at(1) == QLatin1Char(':')))
        limpia = platform::ProgramFolder() + QLatin1Char('/') + limpia;
    const int barra = int(limpia.lastIndexOf(QLatin1Char('/')));
    // A path with no slash, or ending in one, is returned without a case-insensitive lookup.
    if (barra < 0 || barra == limpia.size() - 1) return limpia;
    return platform::FindFileIgnoringCase(limpia.left(barra), limpia.mid(barra + 1));
}

bool HayArchivo(const QString& ruta)
{
    const QString real = Resolver(ruta);
    return QFileInfo(real).isFile() && core::ExisteArchivo(real);
}

// Names like "FC-A", "NCF-A" or "NCFP-A", with a dash after 2, 3 or 4 characters, use
// "<prefix>.RPT" of the program folder when it exists.
QString FormaPorDefecto(const QString& nombre)
{
    const QString carpeta = CarpetaPrograma();
    QString archivo;
    const int largo = int(nombre.size());
    int prefijo = 0;
    if (largo == 4 && nombre.at(2) == QLatin1Char('-')) prefijo = 2;
    if (largo == 5 && nombre.at(3) == QLatin1Char('-')) prefijo = 3;
    if (largo == 6 && nombre.at(4) == QLatin1Char('-')) prefijo = 4;
    auto compras = [&](const QString& codigo) {
        const QString sistema = platform::TextoCampo(db::gDB->DatosTabla(
            QStringLiteral("V_TA_CPTE"), codigo, QStringLiteral("SISTEMA"), QStringLiteral("Codigo")));
        // A code whose SISTEMA in V_TA_CPTE is "Compras" maps to CpteCompras.RPT; any other code
        // gives an empty name.
        return Iguales(vb::Trim(sistema), QStringLiteral("Compras"))
                   ? carpeta + QStringLiteral("CpteCompras.RPT")
                   : QString();
    };
    if (prefijo > 0) {
        archivo = carpeta + nombre.left(prefijo) + QStringLiteral(".RPT");
        if (!HayArchivo(archivo)) archivo.clear();
    } else {
        // Without such a prefix the whole name is tried as a voucher code first.
        archivo = compras(nombre);
    }
    // Failing that, the text before the first dash is tried; a name without a dash is tried whole
    // again.
    if (archivo.isEmpty()) {
        const int guion = int(nombre.indexOf(QLatin1Char('-')));
        archivo = compras(guion >= 0 ? nombre.left(guion) : nombre);
    }
    return archivo;
}

}  // namespace

// Archivo is updated in place and returned: an empty one becomes "<Nombre>.rpt" of the program
// folder or the default form, and a name not ending in ".RPT" is taken as a file of the program
// folder.
QString VerificarArchivoReporte(QString& Archivo, const QString& Nombre)
{
    const QString carpeta = CarpetaPrograma();
    if (Archivo.isEmpty()) {
        Archivo = carpeta + Nombre + QStringLiteral(".rpt");
        if (!HayArchivo(Archivo)) Archivo = FormaPorDefecto(Nombre);
    }
    // An empty default here becomes the program folder plus ".rpt", which then fails the existence
    // check below.
    if (!vb::Trim(Archivo).endsWith(QStringLiteral(".RPT"), Qt::CaseInsensitive))
        Archivo = carpeta + Archivo + QStringLiteral(".rpt");
    if (!HayArchivo(Archivo)) {
        platform::MsgBox(
            QStringLiteral("No se encuentra el Archivo ") + Archivo + QStringLiteral(" (") + Nombre +
                QStringLiteral(")") + QStringLiteral(" por favor verifique la configuración de Reportes") +
                QStringLiteral("\r\n") + QStringLiteral(" Se tomara en su lugar el formulario ") + carpeta +
                Nombre + QStringLiteral(".rpt"),
            vb::vbCritical | vb::vbOKOnly, QStringLiteral("Aviso al Operador"));
        // After the warning, "<Nombre>.rpt" of the program folder is used without checking that it
        // exists.
        Archivo = Resolver(carpeta + Nombre + QStringLiteral(".rpt"));
        return Archivo;
    }
    Archivo = Resolver(Archivo);
    return Archivo;
}

namespace {

// The report file checked (VerificarArchivoReporte), the default form in place of a missing one.
QString Verificado(const QString& nombreBase, const QString& archivo)
{
    // Works on a copy, so the caller's text is left as it was.
    QString a = archivo;
    return VerificarArchivoReporte(a, nombreBase);
}

const char* const kColumnasArchivo[4] = {"Archivo", "Archivo2", "Archivo3", "Archivo4"};

bool BuscarReporte(const QString& nombre, ado::Recordset& rs)
{
    db::gDB->AbrirRecordset(QStringLiteral("SELECT * FROM TA_REPORTES  with(nolock)  WHERE NOMBRE = ") +
                                db::DB_Dll::SQLValue(vb::Trim(nombre)),
                            rs);
    // True only when the query opened and returned a row; rs stays on that row for the caller.
    return rs.State() == ado::adStateOpen && !rs.Eof();
}

// The files of the report's row in TA_REPORTES (`rs` left on it): the workstation's row, else the
// general one (a missing copy repeats the one before), else for "LiqOpg" the payment orders' row,
// else the defaults. `primeraConArreglo`: the workstation's row filled `Archivos`.
QString ArchivosDeReportes(const QString& Nombre, const QString& nombreBase, std::array<QString, 4>* Archivos,
                           ado::Recordset& rs, bool& primeraConArreglo)
{
    QString resultado;
    // The workstation's row checks each of its four columns on its own, so a blank one becomes the
    // default form; primeraConArreglo is set only when Archivos is given.
    if (BuscarReporte(Nombre, rs)) {
        resultado = Verificado(nombreBase, platform::TextoCampo(rs.Value(QStringLiteral("Archivo"))));
        if (Archivos) {
            primeraConArreglo = true;
            for (int i = 0; i < 4; ++i)
                (*Archivos)[i] = Verificado(
                    nombreBase, platform::TextoCampo(rs.Value(QString::fromLatin1(kColumnasArchivo[i]))));
        }
    } else if (BuscarReporte(nombreBase, rs)) {
        resultado = Verificado(nombreBase, platform::TextoCampo(rs.Value(QStringLiteral("Archivo"))));
        if (Archivos) {
            (*Archivos)[0] =
                Verificado(nombreBase, platform::TextoCampo(rs.Value(QStringLiteral("Archivo"))));
            // In the general row, a blank Archivo2..4 repeats the previous, already checked entry.
            for (int i = 1; i < 4; ++i) {
                const QString archivo =
                    platform::TextoCampo(rs.Value(QString::fromLatin1(kColumnasArchivo[i])));
                (*Archivos)[i] = archivo.isEmpty() ? (*Archivos)[i - 1] : Verificado(nombreBase, archivo);
            }
        }
    } else {
        bool liqOpg = false;
        if (Iguales(nombreBase, QStringLiteral("LiqOpg"))) {
            ado::Recordset otro;
            // For "LiqOpg" the first row named 'OPG-X' or 'PG-X' supplies the files.
            db::gDB->AbrirRecordset(
                QStringLiteral(
                    "SELECT * FROM TA_REPORTES  with(nolock)  WHERE NOMBRE = 'OPG-X' OR NOMBRE = 'PG-X' "),
                otro);
            if (otro.State() == ado::adStateOpen && !otro.Eof()) {
                resultado =
                    Verificado(nombreBase, platform::TextoCampo(otro.Value(QStringLiteral("Archivo"))));
                if (Archivos) {
                    for (int i = 0; i < 4; ++i)
                        (*Archivos)[i] = Verificado(
                            nombreBase,
                            platform::TextoCampo(otro.Value(QString::fromLatin1(kColumnasArchivo[i]))));
                    liqOpg = true;
                }
            }
            db::gDB->CierraRecordset(otro);
        }
        if (!liqOpg) {
            // No row found: every file is the default form, as chosen by VerificarArchivoReporte
            // for an empty name.
            resultado = Verificado(nombreBase, QString());
            if (Archivos)
                for (int i = 0; i < 4; ++i) (*Archivos)[i] = Verificado(nombreBase, QString());
        }
    }

    return resultado;
}

// Delivery notes of letter R print "RM-R.rpt" of their business unit's report folder, else of
// the configured electronic forms folder.
void FormularioRemitoR(const QString& IdComprobante, QString& resultado, std::array<QString, 4>* Archivos)
{
    // The delivery note's business unit is read from its RM row, and its code is fitted to four
    // characters for the lookup.
    const QString unidad = platform::TextoCampo(db::gDB->DatosTabla(
        QStringLiteral("V_MV_CPTE"), IdComprobante, QStringLiteral("UNEGOCIO"),
        QStringLiteral("IDCOMPROBANTE"), 8,
        QStringLiteral(" TC='RM' AND IDCOMPROBANTE=") + db::DB_Dll::SQLValue(IdComprobante)));
    if (!vb::Trim(unidad).isEmpty()) {
        ado::Recordset un;
        db::gDB->AbrirRecordset(
            QStringLiteral("SELECT * FROM V_TA_UNIDADNEGOCIO WHERE CODIGO=") +
                db::DB_Dll::SQLValue(platform::gUtilidades->AjustarCodigo(vb::Trim(unidad), 4)),
            un);
        const bool hallada = un.State() == ado::adStateOpen && !un.Eof();
        const QString ruta =
            hallada ? vb::Trim(platform::TextoCampo(un.Value(QStringLiteral("ruta_reporte")))) : QString();
        // With a unit report folder, an existing RM-R.rpt there replaces only Archivos and leaves
        // resultado unchanged.
        if (!ruta.isEmpty()) {
            const QString archivo = platform::gUtilidades->AgregarBarra(ruta) + QStringLiteral("RM-R.rpt");
            if (HayArchivo(archivo) && Archivos)
                for (auto& a : *Archivos) a = Resolver(archivo);
        } else {
            // Without one, or for an unknown unit, an existing RM-R.rpt in the configured folder
            // replaces resultado and every entry of Archivos.
            const QString configurada = core::Cfg(QStringLiteral("RUTA_FORMULARIOS_EFACTURA"));
            if (!vb::Trim(configurada).isEmpty()) {
                const QString archivo =
                    platform::gUtilidades->AgregarBarra(configurada) + QStringLiteral("RM-R.rpt");
                if (HayArchivo(archivo)) {
                    resultado = Resolver(archivo);
                    if (Archivos)
                        for (auto& a : *Archivos) a = resultado;
                }
            }
        }
        db::gDB->CierraRecordset(un);
    }
}

// Electronic vouchers print the "e<name>.RPT" form of their point of sale's folder when it uses
// one, else of the workstation's or the general folder; "_SINQR" before the QR start date.
void FormularioElectronico(const QString& maquina, const QString& idCpte, const QString& fechaCpte,
                           const QString& nombreBase, bool primeraConArreglo, QString& resultado,
                           std::array<QString, 4>* Archivos)
{
    // A default QR start date is used when none is configured; unlike the ARCA start date, it is
    // not saved.
    QString inicioQR = vb::Trim(core::Cfg(QStringLiteral("FechaInicioeFacQR")));
    if (inicioQR.isEmpty()) inicioQR = QStringLiteral("01/03/2021");
    auto configurada = [&]() {
        const QString propia = vb::Trim(core::Cfg(maquina + QStringLiteral("_RUTA_FORMULARIOS_EFACTURA")));
        if (!propia.isEmpty()) return propia;
        return vb::Trim(core::Cfg(QStringLiteral("RUTA_FORMULARIOS_EFACTURA")));
    };
    QString carpeta;
    // The point of sale is the first four characters of the voucher id, matched against the
    // trimmed PDV.
    if (idCpte.isEmpty()) {
        carpeta = configurada();
    } else {
        ado::Recordset un;
        db::gDB->AbrirRecordset(QStringLiteral("SELECT * FROM V_TA_UNIDADNEGOCIO WHERE LTRIM(PDV)=") +
                                    db::DB_Dll::SQLValue(vb::Trim(idCpte.left(4))),
                                un);
        if (un.State() != ado::adStateOpen || un.Eof()) {
            // For an unknown point of sale, the configured folder is used only when the
            // workstation's row did not fill Archivos; otherwise nothing is replaced.
            if (!primeraConArreglo) carpeta = configurada();
        } else {
            const QString usa = vb::Trim(platform::TextoCampo(un.Value(QStringLiteral("usaefc"))));
            const QString ruta = vb::Trim(platform::TextoCampo(un.Value(QStringLiteral("ruta_reporte"))));
            // The unit's own folder is used only when usaefc reads "1", "true" or "Verdadero" (any
            // case) and its folder is set.
            const bool usaEfc = usa == QStringLiteral("1") || Iguales(usa, QStringLiteral("true")) ||
                                Iguales(usa, QStringLiteral("Verdadero"));
            carpeta = usaEfc && !ruta.isEmpty() ? ruta : configurada();
        }
        db::gDB->CierraRecordset(un);
    }
    if (!carpeta.isEmpty()) {
        // Example: "FC-A" gives "<folder>/eFC-A.RPT", and a voucher dated before the QR start date
        // gives "eFC-A_SINQR.RPT".
        QString archivo = platform::gUtilidades->AgregarBarra(carpeta) + QStringLiteral("e") + nombreBase +
                          QStringLiteral(".RPT");
        const auto inicio = vb::ParseDate(inicioQR);
        const auto fecha = vb::ParseDate(fechaCpte);
        if (inicio && fecha && inicio->date() > fecha->date())
            archivo.replace(QStringLiteral(".RPT"), QStringLiteral("_SINQR.RPT"), Qt::CaseInsensitive);
        // An unreadable date adds no suffix and reports a type-mismatch error, but the form is
        // still chosen.
        if (!inicio || !fecha)
            core::MostrarError(vb::RuntimeError(vb::kErrTypeMismatch, QStringLiteral("NombreReporte")), -1,
                               QStringLiteral("NombreReporte$"));
        resultado = Verificado(nombreBase, archivo);
        if (Archivos)
            for (auto& a : *Archivos) a = resultado;
    }
}

}  // namespace

// Nombre is changed in place; the TA_REPORTES files come first, then the RM-R and electronic
// forms, each replacing what was found before them.
QString NombreReporte(QString& Nombre, const QString& Puesto, std::array<QString, 4>* Archivos,
                      const QString& IdComprobante, const PuestoTrabajo& Estacion)
{
    QString resultado;
    const QString maquina = vb::Trim(Estacion.maquina).toUpper();
    const int guion = int(Nombre.indexOf(QLatin1Char('-')));
    const QString tipo = guion >= 0 ? Nombre.left(guion) : QString();
    const QString idCpte = vb::Trim(IdComprobante);

    bool electronico = false;
    QString fechaCpte;
    {
        ado::Recordset rs;
        // The voucher type is the text before the first dash of the name as given; the voucher
        // counts as electronic when it appears in V_MV_CPTE_ELECTRONICOS.
        db::gDB->AbrirRecordset(QStringLiteral("select * from V_MV_CPTE_ELECTRONICOS WHERE TC=") +
                                    db::DB_Dll::SQLValue(tipo) + QStringLiteral(" AND IDCOMPROBANTE=") +
                                    db::DB_Dll::SQLValue(idCpte),
                                rs);
        if (rs.State() == ado::adStateOpen && !rs.Eof()) {
            electronico = true;
            const QVariant f = platform::gUtilidades->ValorCampo(rs.Value(QStringLiteral("Fecha_CPTE")));
            // A date-time field is written as dd/MM/yyyy so that ParseDate can read it later; any
            // other value is converted as text.
            fechaCpte = f.typeId() == QMetaType::QDateTime
                            ? f.toDateTime().date().toString(QStringLiteral("dd/MM/yyyy"))
                            : vb::CStr(f);
        }
        db::gDB->CierraRecordset(rs);
    }

    // Example: "EEFC-E" becomes "FC-E".
    if (Iguales(Nombre, QStringLiteral("EEFC-E")) || Iguales(Nombre, QStringLiteral("EENC-E")) ||
        Iguales(Nombre, QStringLiteral("EEND-E")))
        Nombre = Nombre.mid(2);
    const QString nombreBase = Nombre;
    // With no Puesto given, the lookup name becomes "maquina|identidad|<name>", which selects the
    // workstation's row, while nombreBase keeps the plain name.
    if (vb::Trim(Puesto).isEmpty())
        Nombre = Estacion.maquina + QLatin1Char('|') + Estacion.identidad + QLatin1Char('|') + Nombre;

    bool primeraConArreglo = false;
    ado::Recordset rs;
    resultado = ArchivosDeReportes(Nombre, nombreBase, Archivos, rs, primeraConArreglo);
    if (Iguales(vb::Trim(tipo), QStringLiteral("RM")) &&
        vb::Right(IdComprobante, 1).compare(QStringLiteral("R"), Qt::CaseInsensitive) == 0)
        FormularioRemitoR(IdComprobante, resultado, Archivos);
    if (electronico)
        FormularioElectronico(maquina, idCpte, fechaCpte, nombreBase, primeraConArreglo, resultado, Archivos);
    // rs is closed only after all the overrides have been applied.
    db::gDB->CierraRecordset(rs);
    return resultado;
}

}  // namespace ModGlobal

}  // namespace printing
