#pragma once
// Voucher print data (module ModGlobal and its companions): this workstation's rows of the print
// work tables for one voucher, a range or a list of vouchers, the helpers that turn database
// values into the rows' texts and images, and the report file of a report name.

#include <array>

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace printing {

// The two workstation keys. `ClavePuesto` (machine name, "|", identity, exactly as the
// workstation component gives them) owns the builder's AUX_MV_CPTE rows and the workstation rows
// of TA_REPORTES; `gPuesto` (the same in capitals, at most 50 characters) owns the AUX_MV_CPTEQR
// rows. They differ on purpose and are never derived from one another.
struct PuestoTrabajo {
    QString maquina;    // machine name as given
    QString identidad;  // workstation identity as given
    QString sesion;     // gPuesto

    QString ClavePuesto() const { return maquina + QLatin1Char('|') + identidad; }
    // This workstation: the workstation component's names and the session's gPuesto (derived
    // from the same names when the session has not set it yet).
    static PuestoTrabajo Actual();
};

namespace ModGlobal {

// ---- helpers ----
// Minutes as "hh<sep>mm" (sep from "SeparadorHora", ":" by default) or, with ".", as decimal
// hours ("1.50"); the out-arguments are set only in the first form.
QString MinutosAHoras(const QVariant& Minutos, qint32& Horas, qint32& Resto, bool DosPuntosFijo);
// A path completed under the program folder; a folder ends in the separator.
QString CompletarRuta(const QString& Ruta);
// The RTF escapes of the accented vowels back to the vowels (the caller's text changes too).
QString RestaurarAcentosRtf(QString& Texto);
QString SeparadorDecimal();
bool TieneComilla(const QString& Texto);
// The bytes of an image file for a binary column: whole, or read in 1024-byte chunks. A missing,
// empty or unreadable file gives no bytes.
QByteArray ArchivoACampo(const QString& Archivo);
QByteArray ArchivoACampoPorBloques(const QString& Archivo);
// A number text as fixed-width digits without separator (integer part padded to Enteros digits,
// decimals cut or padded to Decimales).
QString FmtNroAS400(const QString& Numero, int Enteros, int Decimales);

// ---- batches and serials ----
// The "|" list split into its trimmed items, followed by one empty entry.
QStringList Cuenta_Series_Y_Lotes(const QString& Lista);
// The batches whose companion entry is above zero, each followed by one blank.
QString Cuenta_Series_Lotes(const QString& Lotes, const QString& Series);

// ---- the builder ----
// Rebuilds this workstation's print rows for the selected vouchers (see the parameters of the
// suite's call: one voucher, a range, a list of row ids or of voucher ids). TC changes to the
// fitted type. The run goes on past a failing step; every failure is written to the error log
// and returned, one line each (an empty list: all rows written).
QStringList GeneraAuxiliarComprobantes(QString& TC, const QString& SucursalDesde, const QString& NumeroDesde,
                                       const QString& LetraDesde, const QString& ComplementoDesde,
                                       qint16 Copias, const QString& SucursalHasta,
                                       const QString& NumeroHasta, const QString& LetraHasta,
                                       const QString& ComplementoHasta, const QString& ListaId,
                                       const QString& ListaIdComprobante, const QString& IdTarea,
                                       bool Acumular, const PuestoTrabajo& Puesto = PuestoTrabajo::Actual());

// ---- report file per voucher type ----
// The report file of the first copy; `Archivos`, when given, receives the file of each copy.
QString NombreReporte(QString& Nombre, const QString& Puesto, std::array<QString, 4>* Archivos,
                      const QString& IdComprobante, const PuestoTrabajo& Estacion = PuestoTrabajo::Actual());
// The file to use for `Archivo` (left holding it): completed under the program folder, a
// default form when empty, the program folder's report-name file (after telling the operator)
// when missing.
QString VerificarArchivoReporte(QString& Archivo, const QString& Nombre);

}  // namespace ModGlobal

namespace Stuff10 {
qint16 TipoCpteAfip(const QString& TC, const QString& Letra, bool FacturaCredito);
qint16 TipoDocAfip(const QString& TipoDoc);
}  // namespace Stuff10

}  // namespace printing
