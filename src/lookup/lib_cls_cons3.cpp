/*
 * Builds the statement a lookup shows and runs it through the installed windows. ConsultaSearch
 * first clears the last result and reads the row limit from "TopConsArt". It then asks
 * ArmarSentenciaConsulta for a statement, which tries four sources in order: the caller's ready
 * SELECT, the definition record (DesdeMascara), the caller's optional statement, and the table's
 * own columns (DesdeColumnas). With a statement it opens the tree or list window through
 * CurrentVentanasConsulta and copies the answer into the driver's members. It then clears the
 * settings the caller gave.
 */
#include "lookup/lib_cls_cons3.h"

#include <cmath>
#include <limits>

#include "db/db_dll.h"
#include "db/db_hooks.h"
#include "lookup/mascara_consulta.h"
#include "platform/ado/ado.h"
#include "platform/runtime/message_box.h"
#include "platform/runtime/vb_runtime.h"

namespace lookup {

platform::OnFirstUse<Lib_ClsCons3> gConsultas;

namespace {

// A function-local static created with the default windows on first call, so
// CurrentVentanasConsulta has an object to return even before main installs its own.
std::shared_ptr<VentanasConsulta>& Instalada()
{
    static std::shared_ptr<VentanasConsulta> ventanas = std::make_shared<VentanasConsulta>();
    return ventanas;
}

bool Contiene(const QString& texto, const QString& buscado)
{
    return texto.contains(buscado, Qt::CaseInsensitive);
}

bool Igual(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Fixed records may hold codes 0 and 255; removing them before trimming turns a padded table field
// into the bare name.
QString SinNulos(QString texto)
{
    texto.remove(QChar(0)).remove(QChar(255));
    return vb::Trim(texto);
}

// The statement from a definition record; nothing after the one-column message.
std::optional<QString> DesdeMascara(const MascaraConsulta& m, QString& CampoBusqueda, const QString& Where,
                                    qint64 limite)
{
    const QString tabla = SinNulos(m.Tabla);
    // "|DESCRIPCION|IDARTICULO|" becomes ",DESCRIPCION,IDARTICULO,", and the end commas are then
    // cut to give "DESCRIPCION,IDARTICULO"; an empty field lists every column.
    QString campos = vb::Trim(QString(m.Campos).replace(QLatin1Char('|'), QLatin1Char(',')));
    if (campos.startsWith(QLatin1Char(','))) campos.remove(0, 1);
    if (campos.endsWith(QLatin1Char(','))) campos.chop(1);
    if (campos.isEmpty()) campos = QStringLiteral("*");
    if (CampoBusqueda.isEmpty()) {
        // The search column is the first listed column, e.g. "DESCRIPCION". A single column or "*"
        // has no comma, so the message ends the lookup.
        const int coma = campos.indexOf(QLatin1Char(','));
        if (coma < 0) {
            platform::MsgBox(QStringLiteral("Debe configurar la consulta para esta tabla"), vb::vbInformation,
                             QStringLiteral("Aviso al operador"));
            return std::nullopt;
        }
        CampoBusqueda = campos.left(coma);
    }
    // This runs after the search column was chosen, so CampoBusqueda may come back set even when
    // no statement does.
    if (!db::DB_Dll::IsPlainSqlName(tabla)) return std::nullopt;
    QString filtro = SinNulos(m.Filtro);
    // The record's filter wins; the caller's Where is used only when the record has none.
    if (filtro.isEmpty() && !vb::Trim(Where).isEmpty()) filtro = Where;
    if (vb::Trim(filtro).isEmpty()) {
        // These default filters apply only when neither the record nor the caller gives a
        // condition.
        if (Igual(tabla, QStringLiteral("VT_PROVEEDORES")) || Igual(tabla, QStringLiteral("VT_CLIENTES")))
            filtro = QStringLiteral("Dada_De_Baja = 0");
        else if (Igual(tabla, QStringLiteral("V_MA_ARTICULOS")))
            filtro = QStringLiteral("SUSPENDIDO = 0");
    }
    // For example, limit 1000 gives "SELECT TOP 1000 DESCRIPCION,IDARTICULO FROM V_MA_ARTICULOS
    // WHERE SUSPENDIDO = 0 ORDER BY DESCRIPCION".
    QString sentencia = QStringLiteral("SELECT TOP ") + QString::number(limite) + QLatin1Char(' ') + campos +
                        QStringLiteral(" FROM ") + tabla;
    if (!vb::Trim(filtro).isEmpty()) sentencia += QStringLiteral(" WHERE ") + filtro;
    if (!CampoBusqueda.isEmpty()) sentencia += QStringLiteral(" ORDER BY ") + CampoBusqueda;
    return sentencia;
}

// The statement from the table's own columns (in the reverse of their order).
QString DesdeColumnas(const QString& tabla, QString& CampoBusqueda, qint64 limite)
{
    QString lista;
    bool primera = true;
    ado::Recordset rs;
    // One row is enough: only the column names are read.
    db::gDB->AbrirRecordset(QStringLiteral("select top 1 * from ") + tabla, rs);
    if (rs.State() == ado::adStateOpen) {
        for (int i = 0; i < rs.FieldCount(); ++i) {
            const QString nombre = rs.Fields(i).Name;
            if (Igual(nombre, QStringLiteral("ID")) ||
                Igual(nombre, QStringLiteral("FECHAHORA_MODIFICACION")) ||
                Igual(nombre, QStringLiteral("FECHAHORA_GRABACION")))
                continue;
            // A name the statement could not carry as it is would break it: such columns are
            // not listed.
            if (!db::DB_Dll::IsPlainSqlName(nombre)) continue;
            // Each name is put in front, so columns A, B, C list as "C,B,A,", and the last comma
            // is cut below.
            lista = nombre + QLatin1Char(',') + lista;
            // The first listed column is searched unless a later DESCRIPCION, NOMBRE or DETALLE
            // replaces it; with CODIGO, NOMBRE, DESCRIPCION the search is by DESCRIPCION.
            if (Igual(nombre, QStringLiteral("DESCRIPCION")) || Igual(nombre, QStringLiteral("NOMBRE")) ||
                Igual(nombre, QStringLiteral("DETALLE")) || primera)
                CampoBusqueda = nombre;
            primera = false;
        }
    }
    db::gDB->CierraRecordset(rs);
    if (lista.isEmpty())
        lista = QStringLiteral(" * ");
    else
        lista.chop(1);
    return QStringLiteral("SELECT TOP ") + QString::number(limite) + QLatin1Char(' ') + lista +
           QStringLiteral(" FROM ") + tabla + QStringLiteral(" ORDER BY ") + CampoBusqueda;
}

}  // namespace

// The answer keeps Valores empty, which callers read as a cancel, with an empty quantity list and
// "" as value.
RespuestaConsulta VentanasConsulta::MostrarLista(const PedidoConsulta&)
{
    RespuestaConsulta r;
    r.Cantidades = QVariantList();
    return r;
}

QVariant VentanasConsulta::MostrarArbol(const QString&, const QString&)
{
    return QString();
}

void SetVentanasConsulta(std::shared_ptr<VentanasConsulta> ventanas)
{
    // The static holds the installed object for as long as it stays installed.
    Instalada() = ventanas ? std::move(ventanas) : std::make_shared<VentanasConsulta>();
}

VentanasConsulta& CurrentVentanasConsulta()
{
    return *Instalada();
}

qint64 LimiteConsulta(const QString& topConsArt)
{
    // vb::Val reads the leading number, so "250 filas" gives 250; "250.5" rounds to 250, "251.5"
    // to 252, and anything above the 32-bit maximum is held at that maximum.
    const double valor = vb::Val(topConsArt);
    if (!std::isfinite(valor)) return 1000;
    // Rounded as the suite rounds (halves to even); a limit below one row would make every
    // lookup come back empty.
    const double redondo = std::nearbyint(valor);
    if (redondo < 1) return 1000;
    if (redondo > static_cast<double>(std::numeric_limits<qint32>::max()))
        return std::numeric_limits<qint32>::max();
    return static_cast<qint64>(redondo);
}

std::optional<QString> ArmarSentenciaConsulta(const QString& sql, QString& CampoBusqueda,
                                              const QString& Where, const QString& SentenciaOpcional,
                                              bool usarMascaras, const QString& rutaMascaras, qint64 limite)
{
    // Any text holding SELECT, in any case, is taken as finished and gets neither limit nor name
    // check.
    if (Contiene(sql, QStringLiteral("SELECT"))) return sql;
    if (usarMascaras) {
        // Once a record is found its result is final, including nothing, and SentenciaOpcional is
        // not consulted.
        if (const auto m = BuscarMascara(rutaMascaras, sql))
            return DesdeMascara(*m, CampoBusqueda, Where, limite);
    }
    if (!SentenciaOpcional.isEmpty()) return SentenciaOpcional;
    const QString tabla = vb::Trim(sql);
    // The name goes into "select top 1 * from", so it is checked first.
    if (!db::DB_Dll::IsPlainSqlName(tabla)) return std::nullopt;
    return DesdeColumnas(tabla, CampoBusqueda, limite);
}

void Lib_ClsCons3::ConsultaSearch(QString sql, QStringList* CmpsDevueltosArg, const QString& Clave,
                                  QString* CampoBusqueda, const QString& Where,
                                  const QString& SentenciaOpcional, bool TreeView)
{
    // Whatever path the call takes, the caller never reads an earlier lookup's result.
    ValorDevuelto = QString();
    Valores.reset();
    Cantidades.reset();

    // The search column is built on a copy and written back once, even when no statement came out.
    QString campoBusqueda = CampoBusqueda ? *CampoBusqueda : QString();
    const qint64 limite =
        LimiteConsulta(db::CurrentDbHooks().cfg(QStringLiteral("TopConsArt"), QStringLiteral("DATOS")));
    const std::optional<QString> sentencia = ArmarSentenciaConsulta(
        sql, campoBusqueda, Where, SentenciaOpcional, gUsarMascarasConsultas, gRutaMascaraConsultas, limite);
    if (CampoBusqueda) *CampoBusqueda = campoBusqueda;

    if (sentencia) {
        sql = *sentencia;
        if (TreeView) {
            // The tree gets only the statement and the returned column: key, search column and
            // checks are not passed.
            ValorDevuelto = CurrentVentanasConsulta().MostrarArbol(sql, CampoDevuelto);
        } else {
            PedidoConsulta pedido;
            // Any "ORDER BY" text in the statement, in any case, turns the list's own sorting off.
            pedido.OrdenarPorLwv = !Contiene(sql, QStringLiteral("ORDER BY"));
            pedido.FiltroInicial = Clave;
            pedido.CampoBusqueda = campoBusqueda;
            pedido.sql = sql;
            pedido.gConnString = gConnString;
            pedido.CampoDevuelto = CampoDevuelto;
            pedido.CheckBoxes = Checks;
            pedido.UsaCantidades = UsaCantidades;
            // With no list from the caller, CmpsDevueltos stays empty rather than an empty list.
            if (CmpsDevueltosArg) pedido.CmpsDevueltos = *CmpsDevueltosArg;
            RespuestaConsulta r = CurrentVentanasConsulta().MostrarLista(pedido);
            ValorDevuelto = r.ValorDevuelto;
            Valores = std::move(r.Valores);
            Cantidades = std::move(r.Cantidades);
        }
    }
    // The caller's settings are consumed by every call, also one that opened no window; the
    // tree window does not read Checks, which stays for the next list lookup.
    if (!TreeView) Checks = false;
    CampoDevuelto.clear();
    if (CmpsDevueltosArg) CmpsDevueltosArg->clear();
}

}  // namespace lookup
