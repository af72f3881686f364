// How a voucher type prints on this workstation: the printer, copies, lines and default
// destination of TA_CONFIG_IMP_CPTE, the workstation's row before the type's general row.
#include <cmath>

#include "db/db_dll.h"
#include "platform/ado/ado.h"
#include "platform/runtime/vb_runtime.h"
#include "platform/suite/impresion.h"
#include "platform/suite/utilidades_suite.h"
#include "printing/voucher_print/imprimir_comprobante.h"
#include "printing/voucher_print/imprimir_reporte.h"

namespace printing {

namespace ModGlobal {

namespace {

// A whole number of a field ("" reads 0), rounded as the suite rounds.
qint16 Entero(const QVariant& v)
{
    const double d = platform::gUtilidades->TextoANumero(platform::TextoCampo(v)).toDouble();
    return qint16(std::nearbyint(d));
}

}  // namespace

void ObtieneImpresoraComprobante(const QString& TC, const QString& Letra, QString& Impresora, qint16& Copias,
                                 qint16& Lineas, QString& DestinoDefault, QString& Usuario,
                                 const PuestoTrabajo& Puesto)
{
    if (vb::Trim(Usuario).isEmpty()) Usuario = Puesto.ClavePuesto();
    const QString base = QStringLiteral("SELECT * FROM TA_CONFIG_IMP_CPTE  with(nolock)  WHERE TC = ") +
                         db::DB_Dll::SQLValue(TC) + QStringLiteral(" AND LETRA = ") +
                         db::DB_Dll::SQLValue(Letra);
    // The database object reports a lookup it cannot read itself; such a lookup finds nothing.
    ado::Recordset rs;
    db::gDB->AbrirRecordset(base + QStringLiteral(" AND USUARIO = ") + db::DB_Dll::SQLValue(Usuario), rs);
    if (rs.State() != ado::adStateOpen || rs.Eof())
        db::gDB->AbrirRecordset(base + QStringLiteral(" AND USUARIO IS NULL"), rs);
    if (rs.State() == ado::adStateOpen && !rs.Eof()) {
        Impresora = vb::Trim(platform::TextoCampo(rs.Value(QStringLiteral("impresora"))));
        Copias = Entero(rs.Value(QStringLiteral("CantCopias")));
        Lineas = Entero(rs.Value(QStringLiteral("CantLineas")));
        DestinoDefault = vb::Trim(platform::TextoCampo(rs.Value(QStringLiteral("DestinoDefault"))));
    } else {
        Impresora.clear();
        Copias = 0;
    }
    db::gDB->CierraRecordset(rs);
}

void AplicarImpresora(const QString& Impresora)
{
    platform::ImpresionReportes& imp = *platform::gImpresion;
    const QString texto = vb::Trim(Impresora);
    if (texto.isEmpty()) {
        imp.NombreImpresora.clear();
        imp.DriverImpresora.clear();
        imp.PuertoImpresora.clear();
        return;
    }
    // A text without "|" is a printer name alone.
    const int barra = int(texto.indexOf(QLatin1Char('|')));
    const QString nombre = vb::Trim(barra < 0 ? texto : texto.left(barra));
    imp.NombreImpresora = nombre;
    imp.DriverImpresora = nombre;
    imp.PuertoImpresora = barra < 0 ? QString() : vb::Trim(texto.mid(barra + 1));
}

}  // namespace ModGlobal

}  // namespace printing
