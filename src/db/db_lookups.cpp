// Single-row lookups, column-type predicates and name helpers of the database object.

#include <cmath>

#include <QRegularExpression>

#include "db/connection_recovery.h"
#include "db/db_dll.h"
#include "platform/ado/ado_errors.h"
#include "platform/runtime/message_box.h"
#include "platform/runtime/vb_runtime.h"
#include "platform/suite/utilidades_suite.h"

namespace db {

namespace {

// Type codes arrive as numbers or as text. Comparing their trimmed text lets 7, "7" and " 7 " pick
// the same branch.
QString TypeCode(const QVariant& tipo)
{
    return vb::Trim(tipo.toString());
}

bool IsNumberType(const QString& tipo)
{
    // Codes 3, 4 and 5 take the numeric branch of the statements. The callers test 8 (text) and 7
    // (date) themselves, and write any other code's value unchanged.
    return tipo == QLatin1String("3") || tipo == QLatin1String("4") || tipo == QLatin1String("5");
}

// The value read as a number from its start ("12abc" is 12, "" is 0), written for SQL.
QString NumberText(const QString& valor)
{
    const double d = vb::Val(valor);
    // Whole values below 1e15 print with no fraction or exponent: Val("12abc") is 12.0 and writes
    // "12". A value of 2.5 falls through and writes "2.5", with at most 15 significant digits.
    if (std::floor(d) == d && std::fabs(d) < 1e15) return QString::number(qint64(d));
    return QString::number(d, 'g', 15);
}

// A date the caller gives as text becomes a literal SQL Server and the embedded engine read;
// anything else (a literal the caller built) is written as it stands.
QString DateText(const QString& valor)
{
    const QString t = vb::Trim(valor);
    return vb::ParseDate(t) ? platform::gUtilidades->FechaSQL(t) : t;
}

QString WithCondition(const QString& cabeza, const QString& Condicion)
{
    // If the condition already holds " WHERE ", it is appended after a single space. Otherwise "
    // WHERE " is put in front of it: "A = 1" gives "... WHERE A = 1".
    const bool tieneWhere = Condicion.contains(QLatin1String(" WHERE "), Qt::CaseInsensitive);
    return cabeza + (tieneWhere ? QStringLiteral(" ") : QStringLiteral(" WHERE ")) + Condicion;
}

double NumericValue(const QVariant& v)
{
    // Invalid or null values count as 0. A numeric variant converts directly; anything else goes
    // through Val, so "12abc" gives 12.
    if (!v.isValid() || v.isNull()) return 0;
    return vb::IsNumberType(v) ? v.toDouble() : vb::Val(v.toString());
}

vb::VbError ErrorOf(const ado::Recordset& rs, const ado::Connection& cnn)
{
    // The recordset's own error wins. The connection's error is used only when the recordset
    // recorded none.
    if (rs.LastError.isError()) return rs.LastError;
    return cnn.LastError;
}

}  // namespace

// ---- statements of the lookups ----

QString DB_Dll::ExisteEnTablaStatement(const QString& Tabla, const QString& ValorBuscado,
                                       const QString& Campo, const QVariant& Tipodato,
                                       const QString& Condicion)
{
    // A given condition replaces the field match completely: Campo, ValorBuscado and Tipodato are
    // not used.
    if (!Condicion.isEmpty())
        return WithCondition(
            QStringLiteral("SELECT TOP 1 * FROM ") + Tabla + QStringLiteral(" with(nolock) "), Condicion);
    const QString tipo = TypeCode(Tipodato);
    // Text (8) is compared with both the column and the value trimmed, and the value goes through
    // SQLValue.
    if (tipo == QLatin1String("8")) {
        return QStringLiteral("SELECT TOP 1  * FROM ") + Tabla +
               QStringLiteral(" with(nolock)  WHERE LTRIM(RTRIM(") + Campo + QStringLiteral(")) =") +
               SQLValue(vb::Trim(ValorBuscado));
    }
    const QString cabeza = QStringLiteral("SELECT TOP 1 * FROM ") + Tabla +
                           QStringLiteral(" with(nolock)  WHERE ") + Campo + QStringLiteral(" = ");
    // For a date (7), text that parses as a date becomes FechaSQL's literal. For a code not
    // handled here, ValorBuscado is written raw, so the caller supplies any delimiters.
    if (tipo == QLatin1String("7")) return cabeza + DateText(ValorBuscado) + QStringLiteral(" ");
    if (IsNumberType(tipo)) return cabeza + NumberText(ValorBuscado);
    return cabeza + ValorBuscado;
}

QString DB_Dll::ExisteEnTablaSTStatement(const QString& Tabla, const QString& ValorBuscado,
                                         const QString& Campo, const QVariant& Tipodato,
                                         const QString& Condicion)
{
    if (!Condicion.isEmpty())
        return WithCondition(QStringLiteral("SELECT * FROM ") + Tabla + QStringLiteral(" with(nolock)  "),
                             Condicion);
    const QString tipo = TypeCode(Tipodato);
    const QString cabeza =
        QStringLiteral("SELECT * FROM ") + Tabla + QStringLiteral(" with(nolock)   WHERE ") + Campo;
    // Unlike ExisteEnTablaStatement, text is matched without trimming either the column or the
    // value.
    if (tipo == QLatin1String("8")) return cabeza + QStringLiteral(" =") + SQLValue(ValorBuscado);
    if (tipo == QLatin1String("7"))
        return cabeza + QStringLiteral(" = ") + DateText(ValorBuscado) + QStringLiteral(" ");
    if (IsNumberType(tipo)) return cabeza + QStringLiteral(" = ") + NumberText(ValorBuscado);
    return cabeza + QStringLiteral(" = ") + ValorBuscado;
}

QString DB_Dll::DatosTablaStatement(const QString& Tabla, const QString& ValorBuscado, const QString& Campo,
                                    const QVariant& Tipodato, const QString& Condicion, bool UsaTrim)
{
    QString tipo = TypeCode(Tipodato);
    // A bare quote given as Tipodato is taken as the text code 8.
    if (Tipodato.toString() == QLatin1String("'")) tipo = QStringLiteral("8");
    QString medio;
    // UsaTrim affects only text, where it trims both the column and the value.
    if (tipo == QLatin1String("8") && UsaTrim) {
        medio = QStringLiteral(" with(nolock)  WHERE LTRIM(RTRIM(") + Campo + QStringLiteral(")) =") +
                SQLValue(vb::Trim(ValorBuscado)) + QStringLiteral(" ");
    } else if (tipo == QLatin1String("8")) {
        medio = QStringLiteral(" with(nolock)  WHERE ") + Campo + QStringLiteral(" =") +
                SQLValue(ValorBuscado) + QStringLiteral(" ");
    } else if (tipo == QLatin1String("7")) {
        // Unlike the other lookups, a date always goes through FechaSQL, whether or not it parses.
        medio = QStringLiteral(" with(nolock)  WHERE ") + Campo + QStringLiteral(" = ") +
                platform::gUtilidades->FechaSQL(vb::Trim(ValorBuscado)) + QStringLiteral(" ");
    } else if (IsNumberType(tipo)) {
        medio = QStringLiteral(" with(nolock)  WHERE ") + Campo + QStringLiteral(" = ") +
                NumberText(ValorBuscado);
    } else {
        medio = QStringLiteral(" with(nolock)  WHERE ") + Campo + QStringLiteral(" = ") + ValorBuscado;
    }
    // A blank condition is appended as it stands, adding nothing but its spaces. Otherwise it
    // joins the field match with AND, so here a condition narrows the match instead of replacing
    // it.
    const QString cola = vb::Trim(Condicion).isEmpty() ? Condicion : QStringLiteral(" AND ") + Condicion;
    return QStringLiteral("SELECT TOP 1 * FROM ") + Tabla + medio + cola;
}

// ---- names ----

bool DB_Dll::IsPlainSqlName(const QString& name)
{
    // A part is a plain word, or a bracketed name. A word may not open with "#" and a digit (the
    // statements read "#12345#" as a date); a bracketed name holds no quote, which would end a
    // literal or the Oracle form's quoted name, and no control character. The whole text must
    // match: "$" alone would also match before a final line break.
    static const QRegularExpression parte(QRegularExpression::anchoredPattern(QStringLiteral(
        R"((?:(?:[A-Za-z_@]|#+[A-Za-z_@$])[A-Za-z0-9_@#$]*|\[[^\[\]'"\x00-\x1f\x7f]+\]))"
        R"((?:\.(?:(?:[A-Za-z_@]|#+[A-Za-z_@$])[A-Za-z0-9_@#$]*|\[[^\[\]'"\x00-\x1f\x7f]+\]))*)")));
    // The name is trimmed first, so surrounding spaces are accepted: " dbo.Tabla " matches,
    // "Tabla; X" does not.
    return parte.match(vb::Trim(name)).hasMatch();
}

bool DB_Dll::AcceptName(const QString& name)
{
    // A rejected name never reaches the server. Instead, an error shaped like SQL Server's invalid
    // object name (native 208, state 42S02) goes into this object's collection. Callers and
    // HandleLookupError then see it as if the server had answered.
    if (IsPlainSqlName(name)) return true;
    vb::VbError e;
    e.Number = ado::kErrCommandFailed;
    e.NativeError = 208;
    e.SQLState = QStringLiteral("42S02");
    e.Description = QStringLiteral("Invalid object name '") + name + QStringLiteral("'.");
    e.Source = QStringLiteral("Microsoft OLE DB Provider for SQL Server");
    RecordError(e);
    return false;
}

void DB_Dll::RecordError(const vb::VbError& error)
{
    // Replaces the whole collection with this one error and also sets LastError, so both
    // LastRaisedError and the collection checks report it.
    ado::Connection& cnn = Cnn();
    cnn.Errors.Clear();
    cnn.Errors.Add(error);
    cnn.LastError = error;
}

// ---- the lookups' error handling ----

DB_Dll::LookupAction DB_Dll::HandleLookupError(const vb::VbError& error, int& contador, bool datosTabla)
{
    // The lookup ran on this object's connection: its collection tells whether the link was lost.
    const ado::Errors& errores = Cnn().Errors;
    // Only a lost link, judged by the first entry, takes the reconnect path. Any other error goes
    // straight to the operator box below.
    if (errores.Count() > 0 && errores[0].NativeError == ado::kNativeLostLink) {
        ReintentaConectar();
        bool reintentar = false;
        if (gOpenFlag) {
            // Reconnected at once: the first and second losses retry (contador 1 and 2). The third
            // gives 3, which is not below 3, so it falls through to the box.
            reintentar = ++contador < 3;
        } else {
            // Keeps reconnecting until it works. For DatosTabla, two silent rounds come before the
            // question. After that, and always for the other lookups, the operator is asked each
            // round, and any answer but Yes calls TerminarPorConexionPerdida.
            for (;;) {
                ReintentaConectar();
                if (gOpenFlag) {
                    // For DatosTabla, a successful reconnect alone earns a retry. The
                    // short-circuit leaves the counter untouched.
                    reintentar = datosTabla || ++contador < 3;
                    break;
                }
                if (datosTabla && ++contador < 3) continue;
                // The box names the session's database, the one the user knows, whichever object
                // lost its link.
                if (PreguntarConexionPerdida(gDB->gDBName, gDB->gServidor) != vb::vbYes)
                    TerminarPorConexionPerdida();
            }
        }
        if (reintentar) return LookupAction::Retry;
    }
    // Shown when the link was not lost or the retries ran out. Retry repeats the lookup, Ignore
    // continues, and Abort or any other answer leaves.
    const int respuesta = platform::MsgBox(error.Description, vb::vbAbortRetryIgnore + vb::vbCritical,
                                           QStringLiteral("Aviso al Operador"));
    if (respuesta == vb::vbRetry) return LookupAction::Retry;
    if (respuesta == vb::vbIgnore) return LookupAction::Continue;
    return LookupAction::Leave;
}

// ---- lookups ----

bool DB_Dll::RowExists(const QString& sql, ado::Connection& cnn, ado::Recordset* LRCS, bool SoloLectura,
                       bool traducir)
{
    // One counter for all rounds of this call, so the lost-link retries are limited per call.
    int contador = 0;
    for (;;) {
        vb::VbError error;
        if (LRCS) {
            // The caller's recordset is reopened on the statement, closing any earlier result
            // first. It stays open afterwards for the caller to read.
            if (LRCS->State() != ado::adStateClosed) LRCS->Close();
            // SoloLectura overrides the caller's cursor and lock with a forward-only, read-only
            // open. Otherwise the recordset's own settings are kept.
            const int cursor = SoloLectura ? int(ado::adOpenForwardOnly) : LRCS->CursorType;
            const int bloqueo = SoloLectura ? int(ado::adLockReadOnly) : LRCS->LockType;
            // A row exists when the first read is not at BOF. This path opens the statement as
            // given, without the Oracle translation used below.
            if (LRCS->Open(sql, &cnn, cursor, bloqueo, -1)) return !LRCS->Bof();
            error = ErrorOf(*LRCS, cnn);
        } else {
            ado::Recordset rs;
            // Only the internal recordset translates for Oracle, and only when traducir is set.
            const QString texto = traducir && IsOracle() ? ORACLE_Dicc(sql) : sql;
            if (rs.Open(texto, &cnn, ado::adOpenForwardOnly, ado::adLockReadOnly, -1)) {
                const bool hay = !rs.Bof();
                rs.Close();
                return hay;
            }
            error = ErrorOf(rs, cnn);
        }
        // Retry loops back and reopens. Continue and Leave both report not found.
        if (HandleLookupError(error, contador, false) != LookupAction::Retry) return false;
    }
}

bool DB_Dll::ExisteEnTabla(const QString& Tabla, const QString& ValorBuscado, const QString& Campo,
                           ado::Recordset* LRCS, const QVariant& Tipodato, const QString& Condicion,
                           bool SoloLectura)
{
    int contador = 0;
    // Names are checked before the statement is built. The field is checked only when no condition
    // is given, since a condition drops it. A rejected name records the error that
    // HandleLookupError then shows.
    while (!AcceptName(Tabla) || (Condicion.isEmpty() && !AcceptName(Campo))) {
        if (HandleLookupError(LastRaisedError(), contador, false) != LookupAction::Retry) return false;
    }
    // SS_TSinonimos rewrites table names to their security views for users who are not
    // administrators.
    const QString sql =
        SS_TSinonimos(ExisteEnTablaStatement(Tabla, ValorBuscado, Campo, Tipodato, Condicion));
    return RowExists(sql, Cnn(), LRCS, SoloLectura, true);
}

bool DB_Dll::ExisteEnTablaST(const QString& Tabla, const QString& ValorBuscado, const QString& Campo,
                             ado::Recordset* LRCS, const QVariant& Tipodato, const QString& Condicion,
                             bool SoloLectura)
{
    // This lookup is the shared object's by definition (its connection, its recovery and its
    // error collection): another object hands the whole call over.
    if (this != &gDB.get())
        return gDB->ExisteEnTablaST(Tabla, ValorBuscado, Campo, LRCS, Tipodato, Condicion, SoloLectura);
    int contador = 0;
    while (!AcceptName(Tabla) || (Condicion.isEmpty() && !AcceptName(Campo))) {
        if (HandleLookupError(LastRaisedError(), contador, false) != LookupAction::Retry) return false;
    }
    // Neither the security rewrite nor the Oracle translation applies here, unlike ExisteEnTabla.
    const QString sql = ExisteEnTablaSTStatement(Tabla, ValorBuscado, Campo, Tipodato, Condicion);
    return RowExists(sql, Cnn(), LRCS, SoloLectura, false);
}

QVariant DB_Dll::DatosTabla(const QString& Tabla, const QString& ValorBuscado, const QString& CampoDevuelto,
                            const QString& Campo, const QVariant& Tipodato, const QString& Condicion,
                            bool UsaTrim, bool IgnoraError)
{
    int contador = 0;
    for (;;) {
        vb::VbError error;
        // Here both the table and the field are always checked, even when a condition is given.
        if (!AcceptName(Tabla) || !AcceptName(Campo)) {
            error = LastRaisedError();
        } else {
            QString sql = DatosTablaStatement(Tabla, ValorBuscado, Campo, Tipodato, Condicion, UsaTrim);
            ado::Recordset rs;
            // OpenQuery shows its own error box only when errors are not ignored.
            OpenQuery(sql, rs, &Cnn(), ado::adOpenForwardOnly, ado::adLockReadOnly, -1, true, !IgnoraError);
            // With gOpenFlag down, the lookup returns an empty variant, which is distinct from the
            // empty string of a missing row.
            if (!gOpenFlag) return QVariant();
            if (rs.State() == ado::adStateClosed) {
                error = ado::RecordsetError(ado::kErrObjectClosed);
            } else if (rs.Bof()) {
                // No row gives an empty string, not an error.
                return QString();
            } else if (!rs.HasField(CampoDevuelto)) {
                // A missing return column becomes an item-not-found error, so it goes through the
                // same handling as a failed open.
                error = ado::RecordsetError(ado::kErrItemNotFound);
            } else {
                // Every value found is passed through ValorCampo and comes back as text.
                return OwnUtilities().ValorCampo(rs.Value(CampoDevuelto)).toString();
            }
        }
        // IgnoraError turns every failure into an empty string, with no box.
        if (IgnoraError) return QString();
        // Passes datosTabla true, so after a lost link this lookup retries under the rules in
        // HandleLookupError.
        if (HandleLookupError(error, contador, true) != LookupAction::Retry) return QString();
    }
}

QVariant DB_Dll::BuscaMaximo(const QString& QueTabla, const QString& QueCampo, const QVariant& Tipo,
                             QString* Condicion)
{
    // A rejected name returns an empty variant, with no box here.
    if (!AcceptName(QueTabla) || !AcceptName(QueCampo)) return QVariant();
    // An empty condition counts as none: " WHERE " alone is no statement.
    QString condicion = Condicion ? *Condicion : QString();
    bool dada = !vb::Trim(condicion).isEmpty();
    // V_MA_ARTICULOS keeps codes that begin with "0" apart: the lookup leaves them out once.
    bool reiniciada = false;
    for (;;) {
        QString sql =
            QStringLiteral("SELECT MAX(") + QueCampo + QStringLiteral(") AS MAYOR FROM ") + QueTabla;
        if (dada) sql += QStringLiteral(" WHERE ") + vb::Trim(condicion);
        ado::Recordset rs;
        // A failed open or no row gives an empty variant. MAX over no matching rows still yields
        // one row holding null, which NumericValue turns into 0 for non-date types.
        if (!rs.Open(sql, &Cnn(), ado::adOpenForwardOnly, ado::adLockReadOnly, -1) || rs.Bof())
            return QVariant();
        const QVariant valor = rs.Value(QStringLiteral("MAYOR"));
        const QString texto = OwnUtilities().ValorCampo(valor).toString();
        // Example: on V_MA_ARTICULOS with no condition, a maximum of "0999" reruns the query with
        // WHERE substring(ltrim(idarticulo),1,1)<>'0'. A condition "A=1" becomes "A=1 and
        // substring(...)". The new condition is written back through Condicion when one was given.
        // reiniciada prevents a second rerun.
        if (!reiniciada && QueTabla.compare(QLatin1String("V_MA_ARTICULOS"), Qt::CaseInsensitive) == 0 &&
            vb::Trim(texto).startsWith(QLatin1Char('0'))) {
            const QString filtro = QStringLiteral("substring(ltrim(idarticulo),1,1)<>'0'");
            condicion = vb::Trim(condicion).isEmpty() ? QString(QStringLiteral(" ") + filtro)
                                                      : QString(condicion + QStringLiteral(" and ") + filtro);
            if (Condicion) *Condicion = condicion;
            dada = true;
            reiniciada = true;
            continue;
        }
        // A date type (7) returns the text; every other type returns a double.
        if (TypeCode(Tipo) == QLatin1String("7")) return texto;
        return NumericValue(valor);
    }
}

QVariant DB_Dll::BuscaMinimo(const QString& QueTabla, const QString& QueCampo, const QVariant& Tipo,
                             const QString& Condicion)
{
    // Tipo is ignored: the minimum always comes back as a number.
    Q_UNUSED(Tipo);
    if (!AcceptName(QueTabla) || !AcceptName(QueCampo)) return QVariant();
    QString sql = QStringLiteral("SELECT MIN(") + QueCampo + QStringLiteral(") AS MENOR FROM ") + QueTabla +
                  QStringLiteral("  with(nolock) ");
    if (!vb::Trim(Condicion).isEmpty()) sql += QStringLiteral(" WHERE ") + vb::Trim(Condicion);
    ado::Recordset rs;
    if (!rs.Open(sql, &Cnn(), ado::adOpenForwardOnly, ado::adLockReadOnly, -1) || rs.Bof()) return QVariant();
    return NumericValue(rs.Value(QStringLiteral("MENOR")));
}

QVariant DB_Dll::BuscaUltimoCodigo(const QString& QueTabla, const QString& QueCampo, const QVariant& Tipo,
                                   const QString& Condicion)
{
    Q_UNUSED(Tipo);
    if (!AcceptName(QueTabla) || !AcceptName(QueCampo)) return QVariant();
    QString sql = QStringLiteral("SELECT MAX(") + QueCampo + QStringLiteral(") AS MAYOR FROM ") + QueTabla;
    // Unlike BuscaMinimo, the condition is appended untrimmed and the table gets no nolock hint.
    if (!vb::Trim(Condicion).isEmpty()) sql += QStringLiteral(" WHERE ") + Condicion;
    ado::Recordset rs;
    if (!rs.Open(sql, &Cnn(), ado::adOpenForwardOnly, ado::adLockReadOnly, -1) || rs.Bof()) return QVariant();
    return NumericValue(rs.Value(QStringLiteral("MAYOR")));
}

void DB_Dll::QConsulta(const QString&, const QVariant&, const QString&, const QString&, const QString&,
                       const QVariant&)
{
}

void DB_Dll::QGridConsulta(const QString&, const QString&, const QString&, const QVariant&, const QVariant&)
{
}

// ---- column types ----

namespace {
bool InCodeList(const QVariant& Qtype, std::initializer_list<int> codigos)
{
    // Compares the trimmed text with each code's decimal form, so a code given as a number or as
    // text matches alike.
    const QString t = vb::Trim(Qtype.toString());
    for (int c : codigos)
        if (t == QString::number(c)) return true;
    return false;
}
}  // namespace

bool DB_Dll::adodate(const QVariant& Qtype)
{
    return InCodeList(Qtype, {7, 133, 134, 135, 137, 64});
}
bool DB_Dll::ADOText(const QVariant& Qtype)
{
    return InCodeList(Qtype, {8, 200, 201, 202, 203, 129, 130});
}
QString DB_Dll::ADOComilla(const QVariant& Qtype)
{
    // Dates and text take a quote delimiter; every other type gets none. For example, code 3 gives
    // an empty string.
    return adodate(Qtype) || ADOText(Qtype) ? QStringLiteral("'") : QString();
}
bool DB_Dll::ADONumeric(const QVariant& Qtype)
{
    return InCodeList(Qtype, {2, 3, 4, 5, 14, 16, 17, 18, 19, 20, 21, 131});
}
bool DB_Dll::ADOCurrency(const QVariant& Qtype)
{
    return InCodeList(Qtype, {6});
}
bool DB_Dll::ADOBoolean(const QVariant& Qtype)
{
    return InCodeList(Qtype, {11});
}

// ---- name helpers ----

QString DB_Dll::stSTF(QString& rsName, qint16 rnPart)
{
    // With no dot, the name comes back unchanged. With one dot, rnPart 0 gives the part before it
    // and any other value the part after: "dbo.T" gives "dbo" or "T". With two or more, StripOwner
    // drops the first part and also rewrites rsName: "db.dbo.T" becomes "dbo.T".
    const qsizetype puntos = rsName.count(QLatin1Char('.'));
    if (puntos == 0) return rsName;
    if (puntos == 1) {
        const qsizetype p = rsName.indexOf(QLatin1Char('.'));
        return rnPart != 0 ? rsName.mid(p + 1) : rsName.left(p);
    }
    return StripOwner(rsName);
}

QString DB_Dll::AddBrackets(const QString& rObjName)
{
    // Only a name that holds a space and does not already open with a bracket is wrapped: "Mi
    // Tabla" becomes "[Mi Tabla]".
    if (rObjName.contains(QLatin1Char(' ')) && !rObjName.startsWith(QLatin1Char('[')))
        return QStringLiteral("[") + rObjName + QStringLiteral("]");
    return rObjName;
}

QString DB_Dll::StripConnect(const QString& rsTblName)
{
    const qsizetype p = rsTblName.indexOf(QLatin1String("->"));
    if (p < 0) return rsTblName;
    // Keeps the text before "->" minus one more character: "Tabla ->x" gives "Tabla". The max
    // keeps a leading "->" from asking for a negative length.
    return rsTblName.left(std::max<qsizetype>(0, p - 1));
}

QString DB_Dll::StripBrackets(const QString& rsObjName)
{
    if (!rsObjName.startsWith(QLatin1Char('['))) return rsObjName;
    // Drops the first and last characters: "[A B]" gives "A B", and a lone "[" gives an empty
    // string.
    return rsObjName.mid(1, std::max<qsizetype>(0, rsObjName.size() - 2));
}

QString DB_Dll::StripOwner(QString& rsTblName)
{
    const qsizetype p = rsTblName.indexOf(QLatin1Char('.'));
    if (p < 0) return rsTblName;
    // rsTblName is changed in place to the part after the first dot, and that same text is
    // returned.
    rsTblName = rsTblName.mid(p + 1);
    return rsTblName;
}

QString DB_Dll::StripFileName(const QString& rsFileName)
{
    // The suite's paths use "\"; the ones of this system use "/".
    const qsizetype p =
        std::max(rsFileName.lastIndexOf(QLatin1Char('\\')), rsFileName.lastIndexOf(QLatin1Char('/')));
    // Returns the folder part before the last separator of either kind, without the separator:
    // "C:\a\b.txt" gives "C:\a". With no separator, the result is empty.
    return p < 0 ? QString() : rsFileName.left(p);
}

}  // namespace db
