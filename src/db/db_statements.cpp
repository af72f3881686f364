// Statements, recordsets, the security views, the literal builder and the schema operations of
// the database object.

#include <array>

#include "db/db_dll.h"
#include "db/sql_text.h"
#include "platform/ado/ado_errors.h"
#include "platform/runtime/app_info.h"
#include "platform/runtime/message_box.h"
#include "platform/runtime/terminator.h"
#include "platform/runtime/vb_runtime.h"
#include "platform/suite/utilidades_suite.h"

namespace db {

namespace {

// The marker a statement carries to reach the real tables instead of the security views.
const QString kMarker = QStringLiteral("@Admin_");

bool ContainsText(const QString& texto, const char* buscado)
{
    return texto.contains(QLatin1String(buscado), Qt::CaseInsensitive);
}

// The marker "@Admin_" counts and is removed only outside the quoted literals: a literal's
// content is data, and data must not lift the security views.
bool HasMarker(const QString& texto)
{
    return ContainsOutsideLiterals(texto, kMarker);
}

QString RemoveMarkers(const QString& texto)
{
    return ReplaceOutsideLiterals(texto, kMarker, QString());
}

// The pair of strings that must surround a table name for it to be rewritten, so the name matches
// only as a whole word between them.
struct NameContext {
    const char* antes;
    const char* despues;
};
// Where a table name stands for the rewrite to its view.
constexpr std::array<NameContext, 5> kNameContexts{
    {{" ", " "}, {"(", " "}, {" ", "."}, {"(", "."}, {",", "."}}};

// Example: " FROM MA_CUENTAS WHERE" matches the pair (" ", " ") and becomes " FROM SS_MA_CUENTAS
// WHERE". A name at the very start or end of the text matches no pair and stays. conLlave also
// rewrites "{MA_CUENTAS.".
void ReplaceInContexts(QString& texto, const QString& tabla, const QString& vista, bool conLlave = false)
{
    for (const NameContext& c : kNameContexts) {
        texto.replace(QLatin1String(c.antes) + tabla + QLatin1String(c.despues),
                      QLatin1String(c.antes) + vista + QLatin1String(c.despues), Qt::CaseInsensitive);
    }
    if (conLlave)
        texto.replace(QStringLiteral("{") + tabla + QStringLiteral("."),
                      QStringLiteral("{") + vista + QStringLiteral("."), Qt::CaseInsensitive);
}

// Error numbers as VB shows the provider's HRESULTs.
constexpr qint64 kErrNoConnection = -2147221503;  // vbObjectError + 1
// Error numbers that EjecutaConsultaRSQL lets pass without a box.
constexpr std::array<qint64, 4> kQuietErrors{-2147467259, -2147217900, -2147217865, -2147217873};

}  // namespace

QString DB_Dll::SS_TSinonimos(const QString& sql) const
{
    // Administrators get the text untouched, apart from losing the markers.
    if (gEsAdmin) return RemoveMarkers(sql);
    const bool confidencialidad = CurrentDbHooks().confidencialidad();
    // A statement naming MV_ASIENTOS skips every rewrite, not just that table's, unless
    // confidencialidad is on.
    if (ContainsText(sql, "MV_ASIENTOS") && !confidencialidad) return RemoveMarkers(sql);

    QString texto = sql;
    // MA_CUENTAS is rewritten first, the brace form included, so that a marker can undo it just
    // below.
    ReplaceInContexts(texto, QStringLiteral("MA_CUENTAS"), QStringLiteral("SS_MA_CUENTAS"), true);
    // A marker outside the literals undoes the MA_CUENTAS rewrite for the whole statement.
    // "@Admin_MA_CUENTAS" loses its prefix, and every SS_MA_CUENTAS, including one the caller
    // wrote, goes back to MA_CUENTAS. The views below are still applied.
    if (HasMarker(texto)) {
        texto =
            ReplaceOutsideLiterals(texto, QStringLiteral("@Admin_MA_CUENTAS"), QStringLiteral("MA_CUENTAS"));
        texto.replace(QStringLiteral("SS_MA_CUENTAS"), QStringLiteral("MA_CUENTAS"), Qt::CaseInsensitive);
    }
    // The suite exempts four of its stock programs (by executable name) from the next two
    // rewrites; this program is none of them.
    ReplaceInContexts(texto, QStringLiteral("V_TA_DEPOSITO"), QStringLiteral("SS_V_TA_DEPOSITO"));
    ReplaceInContexts(texto, QStringLiteral("MV_ASIENTOS"), QStringLiteral("SS_MV_ASIENTOS"));
    ReplaceInContexts(texto, QStringLiteral("V_TA_FAMILIAS"), QStringLiteral("SS_V_TA_FAMILIAS"));
    ReplaceInContexts(texto, QStringLiteral("V_TA_CAJAS"), QStringLiteral("SS_V_TA_CAJAS"));
    ReplaceInContexts(texto, QStringLiteral("AC_CUENTASDIARIO"), QStringLiteral("SS_AC_CUENTASDIARIO"));
    // AC_CUENTASDIARIO is rewritten first. Since every pair needs " " or "." right after the name,
    // "AC_CUENTASDIARIO_CCOSTO " is not hit by that rewrite.
    ReplaceInContexts(texto, QStringLiteral("AC_CUENTASDIARIO_CCOSTO"),
                      QStringLiteral("SS_AC_CUENTAS_DIARIO_CCOSTO"));
    // Markers are removed last, after they have decided the rewrites.
    return RemoveMarkers(texto);
}

QString DB_Dll::PrepareActionText(const QString& sql) const
{
    // Only a text containing both CREATE and DROP gets the view rewrite, and not even then if it
    // also holds DELETE or a marker. Every other action statement only loses its markers.
    if (!(ContainsText(sql, "CREATE") && ContainsText(sql, "DROP"))) return RemoveMarkers(sql);
    if (ContainsText(sql, "DELETE") || HasMarker(sql)) return RemoveMarkers(sql);
    return SS_TSinonimos(sql);
}

QString DB_Dll::SQLValue(const QVariant& Valor, const QString& Tipo)
{
    // Null and invalid values are handled as one case.
    const bool nulo = !Valor.isValid() || Valor.isNull();
    QString delimitador;
    QString texto;
    // "@" is the number form. TextoANumero reads the text, a null becomes a default-constructed
    // Currency, and commas turn into dots. It returns before the null check, so it never writes
    // NULL and never adds quotes.
    if (Tipo == QLatin1String("@")) {
        const vb::Currency numero =
            nulo ? vb::Currency() : platform::gUtilidades->TextoANumero(vb::CStr(Valor));
        texto = platform::gUtilidades->ReemplazarTexto(numero.toPlainString(), QStringLiteral(","),
                                                       QStringLiteral("."));
        return texto;
    }
    if (nulo) return QStringLiteral("NULL");
    texto = vb::CStr(Valor);
    // Only the quote type adds delimiters and doubles embedded quotes: O'Brien becomes 'O''Brien'.
    // Any other type writes the text bare.
    if (Tipo == QLatin1String("'")) {
        delimitador = QStringLiteral("'");
        texto.replace(QLatin1Char('\''), QLatin1String("''"));
    }
    return delimitador + texto + delimitador;
}

QString DB_Dll::SQLValue2(const QVariant& Valor, const QString& Tipo)
{
    return SQLValue(Valor, Tipo);
}

vb::VbError DB_Dll::LastRaisedError(const ado::Recordset* rs) const
{
    // Preference order: the recordset's error, then the connection's LastError, then the first
    // entry in its collection. When none is set, the result is an empty error.
    if (rs && rs->LastError.isError()) return rs->LastError;
    if (gCnn && gCnn->LastError.isError()) return gCnn->LastError;
    if (gCnn && gCnn->Errors.Count() > 0) return gCnn->Errors[0];
    return vb::VbError();
}

void DB_Dll::EjecutaConsultaSQL(const QString& SentenciaSQL, qint64* RecordsAffected,
                                std::unique_ptr<ado::Recordset>* LRCS)
{
    // Copies the text so callers can pass a constant; the overload below rewrites its argument.
    QString copia = SentenciaSQL;
    EjecutaConsultaSQL(copia, RecordsAffected, LRCS);
}

void DB_Dll::EjecutaConsultaSQL(QString& SentenciaSQL, qint64* RecordsAffected,
                                std::unique_ptr<ado::Recordset>* LRCS)
{
    // The caller's variable receives the prepared text, and then whatever the Oracle runner leaves
    // of it.
    SentenciaSQL = PrepareActionText(SentenciaSQL);
    // Decided on the whole text: the Oracle script runner consumes the variable, and what is
    // left of a transaction batch after its begin no longer says "TRANS".
    const bool trans = ContainsText(SentenciaSQL, "TRANS");
    int contador = 0;
    for (;;) {
        // A truncation (8152) stays in the collection like any other failure: the row was not
        // written, and the caller must be able to tell.
        if (!ActionTextFailed(SentenciaSQL, RecordsAffected, LRCS)) return;
        // This object's collection: the statistics object's statement failed on its own link,
        // whatever the shared object's last statement left behind.
        const ado::Errors& errores = Cnn().Errors;
        // Nothing to retry when there is no error. A transaction batch is never retried here.
        if (errores.Count() == 0 || trans) return;
        // Only a lost link retries, and RetryLostStatement decides, counting the rounds in
        // contador.
        if (errores[0].NativeError == ado::kNativeLostLink && RetryLostStatement(contador)) continue;
        return;
    }
}

bool DB_Dll::ActionTextFailed(QString& texto, qint64* RecordsAffected, std::unique_ptr<ado::Recordset>* LRCS)
{
    // Oracle runs as a script, which may rewrite texto. Other providers run a single Execute.
    if (IsOracle()) return !EjecutarScriptOracle(texto, RecordsAffected);
    std::unique_ptr<ado::Recordset> rs = Cnn().Execute(texto, RecordsAffected, -1);
    const bool fallo = rs == nullptr;
    // The caller receives the recordset; after a failure that pointer is null too.
    if (LRCS) *LRCS = std::move(rs);
    return fallo;
}

void DB_Dll::EjecutaConsultaRSQL(const QString& SentenciaSQL, qint64* RecordsAffected,
                                 std::unique_ptr<ado::Recordset>* LRCS)
{
    QString copia = SentenciaSQL;
    EjecutaConsultaRSQL(copia, RecordsAffected, LRCS);
}

void DB_Dll::EjecutaConsultaRSQL(QString& SentenciaSQL, qint64* RecordsAffected,
                                 std::unique_ptr<ado::Recordset>* LRCS)
{
    SentenciaSQL = PrepareActionText(SentenciaSQL);
    const bool trans = ContainsText(SentenciaSQL, "TRANS");
    // The Oracle script runs on the connection as it is; only the plain statement is checked first.
    if (!IsOracle() && !AsegurarConexion()) {
        platform::MsgBox(
            QStringLiteral("No hay conexión con el servidor. Intentá de nuevo en unos segundos."),
            vb::vbExclamation);
        return;
    }
    if (!ActionTextFailed(SentenciaSQL, RecordsAffected, LRCS)) return;
    const ado::Errors& errores = Cnn().Errors;
    // A truncation outside a transaction ends quietly here, leaving its entry in the collection.
    if (errores.Count() > 0 && !trans && errores[0].NativeError == ado::kNativeTruncation) return;
    const vb::VbError error = LastRaisedError();
    // Errors listed in kQuietErrors, and any failure inside a transaction, end without a box.
    const bool callado =
        std::find(kQuietErrors.begin(), kQuietErrors.end(), error.Number) != kQuietErrors.end();
    if (!callado && !trans)
        platform::MsgBox(error.Description, vb::vbCritical, QStringLiteral("Aviso al operador!!!"));
}

void DB_Dll::AbrirRecordset(const QString& SentenciaSQL, ado::Recordset& LRCS,
                            ado::Connection* Conexionactiva, int CursorType, int LockType, int Options,
                            bool ConvOracle)
{
    QString copia = SentenciaSQL;
    AbrirRecordset(copia, LRCS, Conexionactiva, CursorType, LockType, Options, ConvOracle);
}

void DB_Dll::AbrirRecordset(QString& SentenciaSQL, ado::Recordset& LRCS, ado::Connection* Conexionactiva,
                            int CursorType, int LockType, int Options, bool ConvOracle)
{
    OpenQuery(SentenciaSQL, LRCS, Conexionactiva, CursorType, LockType, Options, ConvOracle, true);
}

bool DB_Dll::OpenQuery(QString& SentenciaSQL, ado::Recordset& LRCS, ado::Connection* Conexionactiva,
                       int CursorType, int LockType, int Options, bool ConvOracle, bool mostrarErrores)
{
    // Any earlier result of the recordset is closed before it is reopened.
    CierraRecordset(&LRCS);
    SentenciaSQL = SS_TSinonimos(SentenciaSQL);
    // Steps run in order: ensure the connection, open, finish. Ignore on the error box skips the
    // current step.
    enum { kConexion, kAbrir, kFin } paso = kConexion;
    for (;;) {
        vb::VbError error;
        if (paso == kConexion) {
            if (AsegurarConexion()) {
                paso = kAbrir;
            } else {
                error.Number = kErrNoConnection;
                error.Description = QStringLiteral("No hay conexión con la base de datos.");
                error.Source = platform::AppTitle();
            }
        }
        if (paso == kAbrir) {
            // InStr is 1-based, so a result above 1 means "ORACLE" was found after the first
            // character of the connection string.
            const bool oracle = vb::InStr(Cnn().ConnectionString, QStringLiteral("ORACLE"), true) > 1;
            vb::VbError traduccion;
            const QString texto =
                oracle && ConvOracle ? ORACLE_Dicc(SentenciaSQL, &traduccion) : SentenciaSQL;
            ado::Connection* cnn = Conexionactiva ? Conexionactiva : &Cnn();
            if (traduccion.isError()) {
                error = traduccion;
            } else if (LRCS.Open(texto, cnn, CursorType, LockType, Options)) {
                paso = kFin;
            } else {
                error = LastRaisedError(&LRCS);
                // Falls back to the active connection's LastError when neither the recordset nor
                // this object's connection recorded one.
                if (!error.isError()) error = cnn->LastError;
            }
        }
        if (paso == kFin) {
            // Pending window events (a click, the progress banner's timer) run between queries.
            vb::DoEvents();
            return LRCS.State() == ado::adStateOpen;
        }
        // A lost connection is recovered for every caller, also one that wants no error box.
        switch (TratarPerdidaConexion(error, abrirRecordsetRetries_, QStringLiteral("AbrirRecordset"))) {
            case 1:
                continue;
            case 2:
                TerminarPorConexionPerdida();
            default:
                break;
        }
        if (!mostrarErrores) return false;
        const int respuesta = OwnUtilities().DialogoError(error, -1, QStringLiteral("AbrirRecordset"));
        if (respuesta == vb::vbRetry) continue;
        if (respuesta == vb::vbIgnore) {
            // Ignore after a failed connection check still tries the open. Ignore after a failed
            // open finishes with the recordset closed, so the call returns false.
            paso = paso == kConexion ? kAbrir : kFin;
            continue;
        }
        return false;
    }
}

void DB_Dll::CierraRecordset(ado::Recordset* LrcsTemp)
{
    for (;;) {
        if (LrcsTemp) {
            if (LrcsTemp->State() != ado::adStateClosed) {
                // A pending edit is cancelled before Close.
                if (LrcsTemp->EditMode() != 0) LrcsTemp->CancelUpdate();
                LrcsTemp->Close();
            }
            return;
        }
        // A null recordset is reported as "object not set". Retry reports it again, because the
        // pointer cannot change inside the loop.
        const vb::VbError error = vb::RuntimeError(vb::kErrObjectNotSet, platform::AppTitle());
        // Every routine of the object reports through the shared object's error dialog and log.
        if (gDB->TratamientoErrores(error, std::nullopt, QStringLiteral("CierraRecordset")) != vb::vbRetry)
            return;
    }
}

// ---- schema ----

QString DB_Dll::AddFieldStatement(const QString& Tabla, const QString& Campo, const QString& Tipo,
                                  bool PermiteNulos, const QVariant& ValorDefault)
{
    const QString nulos = PermiteNulos ? QStringLiteral(" Null ") : QStringLiteral(" Not Null ");
    QString defecto;
    if (ValorDefault.isValid()) {
        // The default is named DF_<table>_<field>, both trimmed, and its value is written as plain
        // text. Example: ALTER TABLE dbo.T ADD C int Not Null CONSTRAINT DF_T_C DEFAULT (0). A
        // text default therefore carries its own quotes.
        defecto = QStringLiteral(" CONSTRAINT DF_") + vb::Trim(Tabla) + QStringLiteral("_") +
                  vb::Trim(Campo) + QStringLiteral(" DEFAULT (") + vb::CStr(ValorDefault) +
                  QStringLiteral(")");
    }
    return QStringLiteral("ALTER TABLE dbo.") + Tabla + QStringLiteral(" ADD ") + Campo +
           QStringLiteral(" ") + Tipo + nulos + defecto;
}

void DB_Dll::AddField(const QString& Tabla, const QString& Campo, const QString& Tipo, bool PermiteNulos,
                      const QVariant& ValorDefault)
{
    // A rejected name stops here, with the error AcceptName recorded.
    if (!AcceptName(Tabla) || !AcceptName(Campo)) return;
    EjecutaConsultaSQL(AddFieldStatement(Tabla, Campo, Tipo, PermiteNulos, ValorDefault));
}

bool DB_Dll::ExisteTablaDB(const QString& Tabla)
{
    const QString buscada = vb::Trim(Tabla);
    for (;;) {
        // The table list is read again on each round, so Retry on the box opens it anew.
        std::unique_ptr<ado::Recordset> rs = Cnn().OpenSchema(ado::adSchemaTables);
        if (!rs) {
            // The shared object's error dialog and log, as for every routine of the object.
            const int respuesta =
                gDB->TratamientoErrores(LastRaisedError(), std::nullopt, QStringLiteral("VerificaCampos"));
            if (respuesta == vb::vbRetry) continue;
            return false;
        }
        // Scans the whole table list for a case-insensitive match on the trimmed name, with no
        // owner filter.
        for (; !rs->Eof(); rs->MoveNext()) {
            if (vb::Trim(rs->Value(QStringLiteral("TABLE_NAME")).toString())
                    .compare(buscada, Qt::CaseInsensitive) == 0)
                return true;
        }
        return false;
    }
}

// On an Oracle provider the column counts as present without reading the schema. Otherwise the
// read is restricted to catalog gDBName and the given table.
bool DB_Dll::ExisteCampoDB(const QString& Tabla, const QString& Campo)
{
    // The provider of the connection the schema is read from: this object's.
    if (gProveedor.contains(QLatin1String("ORACLE"), Qt::CaseInsensitive)) return true;
    const QString buscado = vb::Trim(Campo);
    for (;;) {
        std::unique_ptr<ado::Recordset> rs =
            Cnn().OpenSchema(ado::adSchemaColumns, QVariantList{gDBName, QVariant(), Tabla, QVariant()});
        if (!rs) {
            // The shared object's error dialog and log, as for every routine of the object.
            const int respuesta =
                gDB->TratamientoErrores(LastRaisedError(), std::nullopt, QStringLiteral("VerificaCampos"));
            if (respuesta == vb::vbRetry) continue;
            return false;
        }
        for (; !rs->Eof(); rs->MoveNext()) {
            if (vb::Trim(rs->Value(QStringLiteral("COLUMN_NAME")).toString())
                    .compare(buscado, Qt::CaseInsensitive) == 0)
                return true;
        }
        return false;
    }
}

bool DB_Dll::VerCampoDB(const QString& Tabla, const QString& Campo, bool Agregar, const QString& Tipo,
                        bool PermiteNulos, const QVariant& ValorDefault)
{
    // The column is added only when the table exists, the column does not, and Agregar is set. The
    // result is true in every case.
    if (ExisteTablaDB(Tabla) && !ExisteCampoDB(Tabla, Campo) && Agregar)
        AddField(Tabla, Campo, Tipo, PermiteNulos, ValorDefault);
    return true;
}

}  // namespace db
