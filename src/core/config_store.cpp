#include "core/config_store.h"

#include "core/error_reporter.h"
#include "db/db_dll.h"
#include "platform/ado/ado.h"
#include "platform/runtime/message_box.h"
#include "platform/runtime/vb_runtime.h"
#include "platform/suite/utilidades_suite.h"

namespace core {

QString gTablaConfiguracion;

namespace {

const QString kTablaPorDefecto = QStringLiteral("TA_CONFIGURACION");

bool EsGrupoDatos(const QString& grupo)
{
    return grupo.compare(QLatin1String(kGrupoDatos), Qt::CaseInsensitive) == 0;
}

// The two date-range keys are read with the whole statement in capitals, as the suite does.
QString AjustarFechas(const QString& claveRecortada, const QString& sql)
{
    if (claveRecortada.compare(QLatin1String("[FECHA HASTA]"), Qt::CaseInsensitive) == 0 ||
        claveRecortada.compare(QLatin1String("[FECHA DESDE]"), Qt::CaseInsensitive) == 0)
        return sql.toUpper();
    return sql;
}

QString SelectValor(const QString& tabla, const QString& claveRecortada)
{
    return QStringLiteral("SELECT VALOR, valoraux FROM ") + tabla +
           QStringLiteral(" with(nolock)  WHERE CLAVE = ") + db::DB_Dll::SQLValue(claveRecortada);
}

// What a read on a recordset that did not open raises in VB.
vb::VbError ErrorRecordsetCerrado(const ado::Recordset& rs)
{
    if (rs.LastError.isError()) return rs.LastError;
    return ado::RecordsetError(ado::kErrObjectClosed);
}

// Opens `sql` on `db` and reads the first row's two columns. Reports a failure through
// MostrarError under `rutina`: Retry repeats the open when `reintentar`, else counts as leaving;
// Ignore goes on without a row. Returns false when the caller must leave with "".
bool LeerFila(db::DB_Dll& db, const QString& sql, const QString& rutina, bool reintentar,
              const QString& campoValor, const QString& campoAux, QString& valor, QString* aux, bool& hayFila)
{
    hayFila = false;
    ado::Recordset rs;
    for (;;) {
        db.AbrirRecordset(sql, rs, nullptr, ado::adOpenForwardOnly, ado::adLockReadOnly, -1, true);
        if (rs.State() == ado::adStateOpen) break;
        const int respuesta = MostrarError(ErrorRecordsetCerrado(rs), -1, rutina);
        if (respuesta == vb::vbRetry && reintentar) continue;
        if (respuesta == vb::vbIgnore) return true;
        return false;
    }
    if (!rs.Eof()) {
        hayFila = true;
        valor = platform::TextoCampo(rs.Fields(campoValor).Value());
        if (aux) *aux = platform::TextoCampo(rs.Fields(campoAux).Value());
    }
    db.CierraRecordset(rs);
    return true;
}

}  // namespace

namespace {
// The read shared by Cfg and CfgKQ: the row's value and auxiliary value, or one blank (and no
// auxiliary) when there is no row; a blank theme reads as palette "1". "" when the read failed
// and the answer was to leave (`auxiliar` untouched).
QString LeerValor(db::DB_Dll& db, const QString& sql, const QString& rutina, bool reintentar,
                  const QString& clave, QString& auxiliar)
{
    QString valor;
    QString aux;
    bool hayFila = false;
    if (!LeerFila(db, sql, rutina, reintentar, QStringLiteral("Valor"), QStringLiteral("ValorAux"), valor,
                  &aux, hayFila))
        return QString();
    if (hayFila) {
        auxiliar = aux;
    } else {
        valor = QStringLiteral(" ");
        auxiliar.clear();
    }
    if (clave.compare(QLatin1String("THEME"), Qt::CaseInsensitive) == 0 && vb::Trim(valor).isEmpty())
        valor = QStringLiteral("1");
    return valor;
}
}  // namespace

QString Cfg(const QString& clave, QString& auxiliar, const QString& grupo)
{
    if (!db::gDB->gOpenFlag) return QString();
    if (vb::Trim(gTablaConfiguracion).isEmpty()) gTablaConfiguracion = kTablaPorDefecto;
    const QString claveRecortada = vb::Trim(clave);
    QString sql = SelectValor(gTablaConfiguracion, claveRecortada);
    if (!EsGrupoDatos(grupo)) sql += QStringLiteral(" AND GRUPO =") + db::DB_Dll::SQLValue(grupo);
    sql = AjustarFechas(claveRecortada, sql);
    return LeerValor(*db::gDB, sql, QStringLiteral("Cfg"), false, clave, auxiliar);
}

QString Cfg(const QString& clave)
{
    QString scratch;
    return Cfg(clave, scratch, QLatin1String(kGrupoDatos));
}

QString CfgAux(const QString& clave, const QString& filtro)
{
    if (vb::Trim(gTablaConfiguracion).isEmpty()) gTablaConfiguracion = kTablaPorDefecto;
    const QString claveRecortada = vb::Trim(clave);
    QString sql = SelectValor(gTablaConfiguracion, claveRecortada);
    if (!filtro.isEmpty()) sql += QStringLiteral(" AND VALOR = ") + db::DB_Dll::SQLValue(filtro);
    sql = AjustarFechas(claveRecortada, sql);

    QString aux;
    bool hayFila = false;
    if (!LeerFila(*db::gDB, sql, QStringLiteral("CfgAux"), false, QStringLiteral("Valoraux"), QString(), aux,
                  nullptr, hayFila))
        return QString();
    return hayFila ? aux : QStringLiteral(" ");
}

QString CfgKQ(const QString& clave, QString& auxiliar)
{
    const QString claveRecortada = vb::Trim(clave);
    const QString sql = AjustarFechas(claveRecortada, SelectValor(kTablaPorDefecto, claveRecortada));
    return LeerValor(*db::gDBEstadisticas, sql, QStringLiteral("CfgKQ"), true, clave, auxiliar);
}

namespace {

// The write shared by GrabaCfg and GrabaCfgKQ: one row opened for update and written. Every step
// that fails is skipped, as the suite's writers do; nothing is reported.
void EscribirFila(db::DB_Dll& db, const QString& sql, const QString& clave, const QVariant& valor,
                  const QString& auxiliar, bool politicaNegocio, const QString& grupo, bool recortarValor,
                  bool recortarAux, bool borrar)
{
    ado::Recordset rs;
    db.AbrirRecordset(sql, rs, &db.Cnn(), ado::adOpenDynamic, ado::adLockOptimistic, -1, true);
    if (rs.State() != ado::adStateOpen) return;
    if (rs.Eof()) {
        rs.AddNew();
    } else if (borrar) {
        rs.Delete();
        db.CierraRecordset(rs);
        return;
    } else {
        rs.MoveFirst();
    }
    rs.Fields(QStringLiteral("Grupo")).setValue(platform::gUtilidades->ValorCampo(grupo));
    rs.Fields(QStringLiteral("Clave")).setValue(vb::Trim(clave).toUpper());
    rs.Fields(QStringLiteral("Valor"))
        .setValue(recortarValor ? QVariant(vb::Trim(vb::CStr(valor)))
                                : platform::gUtilidades->ValorCampo(valor));
    // A bit column: 1 or 0, as the suite's servers store True and False.
    rs.Fields(QStringLiteral("PoliticaNegocio")).setValue(politicaNegocio ? 1 : 0);
    if (!auxiliar.isEmpty())
        rs.Fields(QStringLiteral("ValorAux")).setValue(recortarAux ? vb::Trim(auxiliar) : auxiliar);
    rs.Update();
    db.CierraRecordset(rs);
}

}  // namespace

void GrabaCfg(const QString& clave, const QVariant& valor, const QString& auxiliar, bool politicaNegocio,
              const QString& grupo, bool recortar, bool borrar)
{
    if (vb::Trim(gTablaConfiguracion).isEmpty()) gTablaConfiguracion = kTablaPorDefecto;
    // The key as passed: where the database compares keys without regard to case (the suite's
    // servers, the embedded engine's collation) a lower-case key finds its stored row again.
    QString sql = QStringLiteral("SELECT * FROM ") + gTablaConfiguracion +
                  QStringLiteral(" with(nolock)  WHERE CLAVE = ") + db::DB_Dll::SQLValue(clave);
    if (!EsGrupoDatos(grupo)) sql += QStringLiteral(" AND GRUPO = ") + db::DB_Dll::SQLValue(grupo);
    EscribirFila(*db::gDB, sql, clave, valor, auxiliar, politicaNegocio, grupo, recortar, recortar, borrar);
}

ConfigWriteBatch::ConfigWriteBatch() : guard_(db::gDB->Cnn()) {}

ConfigSnapshot::ConfigSnapshot(const QStringList& claves)
{
    if (!db::gDB->gOpenFlag || claves.isEmpty()) return;
    if (vb::Trim(gTablaConfiguracion).isEmpty()) gTablaConfiguracion = kTablaPorDefecto;
    QStringList lista;
    for (const QString& clave : claves) lista << db::DB_Dll::SQLValue(clave);
    const QString sql = QStringLiteral("SELECT CLAVE, GRUPO, VALOR, VALORAUX, POLITICANEGOCIO FROM ") +
                        gTablaConfiguracion + QStringLiteral(" with(nolock)  WHERE CLAVE IN (") +
                        lista.join(QLatin1Char(',')) + QLatin1Char(')');
    ado::Recordset rs;
    db::gDB->AbrirRecordset(sql, rs, nullptr, ado::adOpenForwardOnly, ado::adLockReadOnly, -1, true);
    if (rs.State() != ado::adStateOpen) return;
    for (; !rs.Eof(); rs.MoveNext()) {
        Fila f{rs.Value(QStringLiteral("CLAVE")), rs.Value(QStringLiteral("GRUPO")),
               rs.Value(QStringLiteral("VALOR")), rs.Value(QStringLiteral("VALORAUX")),
               rs.Value(QStringLiteral("POLITICANEGOCIO"))};
        filas_[vb::Trim(f.clave.toString()).toUpper()].push_back(std::move(f));
    }
    db::gDB->CierraRecordset(rs);
    leida_ = true;
}

bool ConfigSnapshot::SinCambios(const QString& clave, const QString& valor, const QString& auxiliar,
                                bool auxiliarVacio) const
{
    const QString k = vb::Trim(clave).toUpper();
    const auto it = filas_.constFind(k);
    if (!leida_ || it == filas_.constEnd() || it->size() != 1) return false;
    const Fila& f = it->front();
    // What EscribirFila would store, column by column; a NULL is never what it stores.
    const auto igual = [](const QVariant& guardado, const QString& escrito) {
        return guardado.isValid() && !guardado.isNull() && guardado.toString() == escrito;
    };
    // The bit column reads as a truth value; a server may hand it as a number.
    const QVariant& p = f.politicaNegocio;
    bool numero = false;
    const bool sinPolitica =
        p.isValid() && !p.isNull() &&
        (p.typeId() == QMetaType::Bool ? !p.toBool() : p.toString().toInt(&numero) == 0 && numero);
    return igual(f.clave, k) && igual(f.grupo, QLatin1String(kGrupoDatos)) &&
           igual(f.valor, vb::Trim(valor)) && sinPolitica &&
           (auxiliar.isEmpty() || igual(f.valorAux, vb::Trim(auxiliar))) &&
           (!auxiliarVacio || igual(f.valorAux, QString()));
}

void GrabaCfgKQ(const QString& clave, const QVariant& valor, const QString& auxiliar, bool politicaNegocio,
                const QString& grupo, bool recortar)
{
    const QString sql = QStringLiteral("SELECT * FROM ") + kTablaPorDefecto +
                        QStringLiteral(" with(nolock)  WHERE CLAVE = ") + db::DB_Dll::SQLValue(clave);
    EscribirFila(*db::gDBEstadisticas, sql, clave, valor, auxiliar, politicaNegocio, grupo, recortar, true,
                 false);
}

bool ExisteCuenta(QString& codigo, std::unique_ptr<ado::Recordset>* rs, bool soloLectura,
                  bool& porCodigoOpcional)
{
    std::unique_ptr<ado::Recordset> propio;
    if (rs && *rs) propio = std::move(*rs);
    if (!propio) propio = std::make_unique<ado::Recordset>();
    const int cursor = soloLectura ? ado::adOpenForwardOnly : ado::adOpenDynamic;
    const int bloqueo = soloLectura ? ado::adLockReadOnly : ado::adLockOptimistic;
    auto buscar = [&](const char* campo) {
        const QString sql = QStringLiteral("SELECT * FROM MA_CUENTAS  with(nolock)  WHERE ") +
                            QLatin1String(campo) + QStringLiteral(" =  ") + db::DB_Dll::SQLValue(codigo);
        db::gDB->AbrirRecordset(sql, *propio, nullptr, cursor, bloqueo, -1, true);
        return propio->State() == ado::adStateOpen && !propio->Eof();
    };
    const QString codigoDeFila = QStringLiteral("Codigo");

    bool existe = false;
    if (buscar(porCodigoOpcional ? "CodigoOpcional" : "Codigo")) {
        existe = true;
        codigo = platform::TextoCampo(propio->Fields(codigoDeFila).Value());
    } else if (porCodigoOpcional) {
        existe = buscar("Codigo");
    } else if (buscar("CodigoOpcional")) {
        existe = true;
        porCodigoOpcional = true;
        codigo = platform::TextoCampo(propio->Fields(codigoDeFila).Value());
    }
    if (rs) *rs = std::move(propio);
    return existe;
}

void ProcedimientoVacio(QObject* form, const QString& sufijo)
{
    Q_UNUSED(form);
    Q_UNUSED(sufijo);
}

void ResetConfigStoreForTests()
{
    gTablaConfiguracion.clear();
}

}  // namespace core
