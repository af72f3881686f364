#pragma once
// The builder of the voucher print rows, shared by its source files: the helpers they all use and
// the builder, one voucher at a time, of this workstation's rows of AUX_MV_CPTE.

#include <initializer_list>
#include <optional>
#include <vector>

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "db/db_dll.h"
#include "platform/ado/ado.h"
#include "printing/voucher_data/voucher_data.h"

namespace printing::ModGlobal::auxiliar_comprobantes {

bool Iguales(const QString& a, const QString& b);
bool EsUnoDe(const QString& valor, std::initializer_list<const char*> lista);
// A type code fitted to four characters: cut, never filled, so that "OT" stays "OT".
QString Ajustar4(const QString& tc);
QString Q(const QString& texto);
QString Monto(const QString& texto);
QString SinComillas(const QString& texto);
// A date-looking text as "yyyy-MM-dd"; any other text unchanged.
QString FechaComoTexto(const QString& texto);
// Texts of batches, serials and observations as they come, without NUL characters.
QString TextoLimpio(const QString& texto);
// A complement or row id given as text: its whole number (an empty or unreadable text is 0).
qint64 Entero(const QString& texto);
std::optional<QDate> Fecha(const QVariant& v);

class Constructor {
public:
    Constructor(const PuestoTrabajo& puesto, qint16 copias, const QString& idTarea)
        : puesto_(puesto), clave_(puesto.ClavePuesto()), copias_(copias), idTarea_(idTarea)
    {
    }

    QStringList Ejecutar(QString& TC, const QString& sucDesde, const QString& numDesde,
                         const QString& letDesde, const QString& compDesde, const QString& sucHasta,
                         const QString& numHasta, const QString& letHasta, const QString& compHasta,
                         const QString& listaId, const QString& listaIdComprobante, bool acumular);

private:
    void Problema(const QString& paso, const QString& detalle);
    bool Sql(const QString& sentencia, const QString& paso);
    bool Abrir(const QString& sentencia, ado::Recordset& rs, const QString& paso);
    bool Insertar(std::vector<db::CampoValor>& campos, const QString& paso);
    void Par(std::vector<db::CampoValor>& campos, const char* columna, const QString& literal)
    {
        campos.push_back(db::CampoValor{QString::fromLatin1(columna), literal});
    }
    void Claves(std::vector<db::CampoValor>& campos, const QString& tipo);
    QString Donde() const;

    QString LogoFormulario(const QString& tcPasado, const QString& listaId);
    void Comprobante();
    void Encabezado();
    void PieDePagina();
    void IniciarSeccion();
    void GenerarDatosQR();
    void Tareas();
    void Insumos();
    void LoteDeLinea(const ado::Recordset& rs, QString& columna8, QString& columna9);
    // Discount, taxes, control and units (Columna10..15), taken alike for an item row and for a
    // pending order's row.
    void ColumnasDeLinea(std::vector<db::CampoValor>& campos, const ado::Recordset& rs);
    void FilaDespacho();
    void FilaLotes();
    void PendientesNP();
    void Observaciones();
    void TextosDelComprobante();

    const PuestoTrabajo& puesto_;
    const QString clave_;
    const qint16 copias_;
    const QString idTarea_;
    QStringList problemas_;
    bool entregadoMostrador_ = false;
    bool ocultarHorasOT_ = false;
    QString logo_ = QStringLiteral("NO");

    ado::Recordset cpte_;
    QString tc_, id_, sucursal_, numero_, letra_;
    // " WHERE TC = .. AND IDCOMPROBANTE = .. AND IDCOMPLEMENTO = ..": the current voucher's
    // condition, which every section's statement continues with its own.
    QString FiltroComprobante;
    QString TituloSeccion;  // the title IniciarSeccion writes on the section's 'M' row
    qint64 complemento_ = 0;
    QString moneda_, cae_, letras_;
    bool extranjera_ = false, facturaCredito_ = false;
    QString lotesSeccion_, textoLote_;
};

}  // namespace printing::ModGlobal::auxiliar_comprobantes
