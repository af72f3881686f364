/*
 * Writes and reads the fixed 1202-byte records of the definition file. RegistroMascara lays out a
 * definition field by field, and LeerRegistroMascara cuts bytes back at the same offsets, so both
 * must keep one field order and width set. AgregarMascaras appends records after the last whole
 * record. CrearMascarasConsultas uses it for the eleven defaults, and DefinirConsultasTropa for
 * the two herd tables. BuscarMascara reads record by record and returns the first whose table
 * matches.
 */
#include "lookup/mascara_consulta.h"

#include <QFile>

#include <QFileInfo>

#include "lookup/consulta_anchos.h"
#include "lookup/lib_cls_cons3.h"
#include "platform/runtime/app_info.h"
#include "platform/runtime/file_open.h"
#include "platform/runtime/text_codec.h"
#include "platform/runtime/vb_runtime.h"

namespace lookup {

namespace {

// The field's bytes: cut to the width, or filled with blanks up to it.
QByteArray Campo(const QString& valor, int ancho)
{
    // Converting to Windows-1252 before cutting makes widths count bytes: "V_TA_Tareas  " (13
    // bytes) gets 87 blanks, and a 120-byte name is cut to 100.
    QByteArray bytes = platform::ToAnsi(valor).left(ancho);
    if (bytes.size() < ancho) bytes.append(QByteArray(ancho - bytes.size(), ' '));
    return bytes;
}

}  // namespace

QByteArray RegistroMascara(const MascaraConsulta& mascara)
{
    QByteArray registro;
    registro.reserve(kLargoMascara);
    // The order of these appends sets the offsets 0, 100, 200, 700 and 1200 that
    // LeerRegistroMascara reads back.
    registro += Campo(mascara.Nombre, kLargoNombre);
    registro += Campo(mascara.Tabla, kLargoTabla);
    registro += Campo(mascara.Campos, kLargoCampos);
    registro += Campo(mascara.Filtro, kLargoFiltro);
    registro += mascara.FinLinea.leftJustified(kLargoFinLinea, ' ', true);
    return registro;
}

MascaraConsulta LeerRegistroMascara(const QByteArray& registro)
{
    // A short record is padded with blanks to 1202 bytes so each field cut gets its full width,
    // and a longer one is cut.
    const QByteArray r = registro.leftJustified(kLargoMascara, ' ', true);
    MascaraConsulta m;
    int desde = 0;
    m.Nombre = platform::FromAnsi(r.mid(desde, kLargoNombre));
    desde += kLargoNombre;
    m.Tabla = platform::FromAnsi(r.mid(desde, kLargoTabla));
    desde += kLargoTabla;
    m.Campos = platform::FromAnsi(r.mid(desde, kLargoCampos));
    desde += kLargoCampos;
    m.Filtro = platform::FromAnsi(r.mid(desde, kLargoFiltro));
    desde += kLargoFiltro;
    // The end of line stays raw bytes, not text.
    m.FinLinea = r.mid(desde, kLargoFinLinea);
    return m;
}

bool AgregarMascaras(const QString& ruta, const std::vector<MascaraConsulta>& mascaras, QString* error)
{
    QFile archivo(ruta);
    // The program folder may be shared: a link planted under the file's name is refused.
    if (!platform::OpenWithoutFollowingLinks(archivo, QIODevice::ReadWrite, error)) return false;
    // Record access: the next record number follows the last whole record.
    qint64 posicion = (archivo.size() / kLargoMascara) * kLargoMascara;
    for (const MascaraConsulta& m : mascaras) {
        const QByteArray registro = RegistroMascara(m);
        // A short write counts as failure; records written before a failure stay in the file.
        if (!archivo.seek(posicion) || archivo.write(registro) != registro.size()) {
            if (error) *error = archivo.errorString();
            return false;
        }
        posicion += kLargoMascara;
    }
    // Flushing here reports buffered data that could not be written before true is returned.
    if (!archivo.flush()) {
        if (error) *error = archivo.errorString();
        return false;
    }
    return true;
}

std::vector<MascaraConsulta> MascarasPorDefecto()
{
    struct Fila {
        const char* nombre;
        const char* tabla;
        const char* campos;
    };
    static const Fila filas[] = {
        {"ARTICULOS", "V_MA_ARTICULOS", "|DESCRIPCION|IDARTICULO|"},
        {"CLIENTES", "VT_CLIENTES", "|RAZON_SOCIAL|CODIGO|CONTACTO|"},
        {"PROVEEDORES", "VT_PROVEEDORES", "|RAZON_SOCIAL|CODIGO|"},
        {"CONTACTOS", "MA_CONTACTOS", "|Nombre_y_Apellido|Domicilio|Localidad|Telefono|"},
        {"VENDEDORES", "V_TA_VENDEDORES", "|NOMBRE|IDVENDEDOR|"},
        {"TECNICOS", "V_TA_TECNICOS", "|NOMBRE|IDTECNICO|"},
        {"MANTENIMIENTOS", "V_MA_MANTENIMIENTOS", "|DESCRIPCION|CODIGO|"},
        {"CUENTAS", "MA_CUENTAS", "|DESCRIPCION|CODIGO|"},
        {"TAREAS", "V_TA_Tareas  ", "|Descripcion|IdTarea| "},
        {"UnidadNegocio", "V_TA_UnidadNegocio", "|Descripcion|Codigo|"},
        {"DEPOSITO", "V_TA_DEPOSITO", "|Descripcion|IdDeposito|"},
    };
    std::vector<MascaraConsulta> out;
    for (const Fila& f : filas) {
        // Title, columns and filter are stored trimmed; the table name as given (its blanks
        // become padding like any other).
        out.push_back({vb::Trim(QString::fromLatin1(f.nombre)), QString::fromLatin1(f.tabla),
                       vb::Trim(QString::fromLatin1(f.campos)), QString()});
    }
    return out;
}

bool CrearMascarasConsultas(QString* error)
{
    // gRutaMascaraConsultas must be set before this is called.
    return AgregarMascaras(gConsultas->gRutaMascaraConsultas, MascarasPorDefecto(), error);
}

void DefinirConsultasTropa(const QString& TablaConsulta)
{
    MascaraConsulta m;
    QString anchos;
    if (TablaConsulta.compare(QLatin1String("v_mv_tropa"), Qt::CaseInsensitive) == 0) {
        // The record keeps the caller's spelling of the table, whichever case matched.
        m = {QStringLiteral("TROPA"), TablaConsulta,
             QStringLiteral("|FechaDte|Dte|IdTropa|Patente|Chofer|NroGuia|CuitVendedor|"), QString()};
        anchos = QStringLiteral("1529.188|1575.081|1139.384|1304.258|3058.377|2908.234|1933.724|");
    } else if (TablaConsulta.compare(QLatin1String("V_MV_TROPA_STOCK"), Qt::CaseInsensitive) == 0) {
        m = {QStringLiteral("TROPA_STOCK"), TablaConsulta,
             QStringLiteral("|idTropa|categoria|secuencia|lado|kg|comprador|fecha|idPlanilla|id|"),
             QString()};
        anchos = QStringLiteral(
            "1354.115|1079.327|1004.539|659.4944|1603.976|1575.081|1679.898|419.8328|419.8328|");
    } else {
        return;
    }
    // The start-up writes "consultas.qvt"; this is the same file whatever the case of its name.
    if (!AgregarMascaras(platform::ProgramFile(QStringLiteral("CONSULTAS.QVT")), {m})) return;
    // Widths are stored only after the record is written; a failed append stores none.
    GuardarAnchoConsulta(TablaConsulta, anchos);
}

std::optional<MascaraConsulta> BuscarMascara(const QString& ruta, const QString& tabla)
{
    QString encontrada = ruta;
    if (!QFileInfo::exists(ruta)) {
        const QFileInfo info(ruta);
        // The exact path is tried first, then the folder is searched without regard to the case of
        // the name.
        encontrada = platform::FindFileIgnoringCase(info.path(), info.fileName());
    }
    QFile archivo(encontrada);
    if (!archivo.open(QIODevice::ReadOnly)) return std::nullopt;
    const QString buscada = vb::Trim(tabla);
    for (;;) {
        const QByteArray registro = archivo.read(kLargoMascara);
        // A partial record at the end stops the reading, so such bytes are never read as a
        // definition.
        if (registro.size() < kLargoMascara) break;
        MascaraConsulta m = LeerRegistroMascara(registro);
        QString clave = m.Tabla;
        clave.remove(QChar(0)).remove(QChar(255));
        // The first match wins, so a later record for the same table is never used.
        if (vb::Trim(clave).compare(buscada, Qt::CaseInsensitive) == 0) return m;
    }
    return std::nullopt;
}

}  // namespace lookup
