#pragma once
// The database object of the program: one connection with the settings it was opened from, and
// the operations through which every part of the program reads and writes the database
// (statements, recordsets, one-row lookups, quoting, the security-view rewrite, the error dialog).
//
// Statements never raise: a failing statement leaves its entries in the connection's error
// collection (gCnn->Errors) and callers test it, as the suite's code always has.

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "db/connection_recovery.h"
#include "db/db_hooks.h"
#include "platform/ado/ado.h"
#include "platform/runtime/shared_instance.h"
#include "platform/runtime/vb_error.h"

namespace platform {
class DialogoArchivos;
class UtilidadesSuite;
}  // namespace platform

namespace db {

class DB_Dll {
public:
    DB_Dll();
    ~DB_Dll();
    DB_Dll(const DB_Dll&) = delete;
    DB_Dll& operator=(const DB_Dll&) = delete;

    // ---- public variables, in the suite's order ----
    std::unique_ptr<platform::DialogoArchivos> CmdDlg;  // created on first use by OpenLocalADODB
    bool gOpenFlag = false;
    QVariant gIgnoraPassWord;
    // The connection. Made with the object (a closed connection) so that callers may always
    // read its state and error collection; Cnn() remakes it if a caller released it.
    std::unique_ptr<ado::Connection> gCnn;
    std::unique_ptr<ado::Recordset> glrcs;
    QVariant gCursorLocation;
    QString gProveedor;
    QString gDsn;
    QString gServidor;
    QString gDBName;
    QString gUsuario;
    bool gEsAdmin = false;
    QString gUserPassWord;
    QString gConnString;
    QString gExtended;
    QString gLogErr;
    bool ParametrosSQL = false;
    qint16 gKQTimeOut = 0;

    ado::Connection& Cnn();

    // ---- connection (opening) ----
    void OpenServerADODB(bool PideParametrosSQL = false, qint32 lCursor = ado::adUseClient,
                         const QString& ConnString = QString(), bool ValidaAdmin = true,
                         bool MuestraError = true);
    // The embedded engine in place of the suite's local file database: `gDBName` is the file
    // (asked for through CmdDlg when empty); a ConnString given is used as it stands.
    void OpenLocalADODB(const QString& ConnString = QString(),
                        const QString& CadenaID = QStringLiteral("User Id"),
                        const QString& CadenaPWD = QStringLiteral("Password"));
    static QString pJETOLEDB40() { return QStringLiteral("Microsoft.Jet.OLEDB.4.0"); }
    static QString pJETOLEDB35() { return QStringLiteral("Microsoft.Jet.OLEDB.3.51"); }
    static QString pSQLOLEDB() { return QStringLiteral("SQLOLEDB"); }
    // The connection text OpenServerADODB builds from gServidor, gDBName, gUsuario,
    // gUserPassWord and gExtended ("#" in the server: Oracle).
    QString BuildConnectionText() const;
    // The provider's connection texts, as the suite writes them (without the time-out and gExtended).
    static QString ServerConnectionText(const QString& provider, const QString& server,
                                        const QString& database, const QString& user,
                                        const QString& password);
    static QString OracleConnectionText(const QString& dataSource, const QString& user,
                                        const QString& password);

    // ---- single-row lookups ----
    QVariant BuscaMaximo(const QString& QueTabla, const QString& QueCampo, const QVariant& Tipo = QVariant(),
                         QString* Condicion = nullptr);
    QVariant BuscaMinimo(const QString& QueTabla, const QString& QueCampo, const QVariant& Tipo = QVariant(),
                         const QString& Condicion = QString());
    QVariant BuscaUltimoCodigo(const QString& QueTabla, const QString& QueCampo, const QVariant& Tipo = 8,
                               const QString& Condicion = QString());
    // With LRCS the caller's recordset is opened on the statement and left open.
    bool ExisteEnTablaST(const QString& Tabla, const QString& ValorBuscado,
                         const QString& Campo = QStringLiteral("Codigo"), ado::Recordset* LRCS = nullptr,
                         const QVariant& Tipodato = 8, const QString& Condicion = QString(),
                         bool SoloLectura = false);
    bool ExisteEnTabla(const QString& Tabla, const QString& ValorBuscado,
                       const QString& Campo = QStringLiteral("Codigo"), ado::Recordset* LRCS = nullptr,
                       const QVariant& Tipodato = 8, const QString& Condicion = QString(),
                       bool SoloLectura = true);
    // Null (an invalid QVariant) when the connection is not usable after the query was asked for.
    QVariant DatosTabla(const QString& Tabla, const QString& ValorBuscado, const QString& CampoDevuelto,
                        const QString& Campo = QStringLiteral("Codigo"), const QVariant& Tipodato = 8,
                        const QString& Condicion = QString(), bool UsaTrim = true, bool IgnoraError = false);
    // The statements the lookups run (also for tests of their exact text).
    static QString ExisteEnTablaStatement(const QString& Tabla, const QString& ValorBuscado,
                                          const QString& Campo, const QVariant& Tipodato,
                                          const QString& Condicion);
    static QString ExisteEnTablaSTStatement(const QString& Tabla, const QString& ValorBuscado,
                                            const QString& Campo, const QVariant& Tipodato,
                                            const QString& Condicion);
    static QString DatosTablaStatement(const QString& Tabla, const QString& ValorBuscado,
                                       const QString& Campo, const QVariant& Tipodato,
                                       const QString& Condicion, bool UsaTrim);

    // ---- column-type predicates ----
    static bool adodate(const QVariant& Qtype);
    static QString ADOComilla(const QVariant& Qtype);
    static bool ADOText(const QVariant& Qtype);
    static bool ADONumeric(const QVariant& Qtype);
    static bool ADOCurrency(const QVariant& Qtype);
    static bool ADOBoolean(const QVariant& Qtype);

    // ---- do nothing ----
    void QConsulta(const QString& TB, const QVariant& Rsp, const QString& Cl1, const QString& Cl2,
                   const QString& CmpDisplay = QStringLiteral("Codigo"),
                   const QVariant& SQLWHERE = QVariant());
    void QGridConsulta(const QString& Sentencia, const QString& CampoDevuelto1, const QString& gCnnString,
                       const QVariant& CampoDevuelto2 = QVariant(),
                       const QVariant& CampoDevuelto3 = QVariant());

    // ---- name helpers ----
    static QString stSTF(QString& rsName, qint16 rnPart);
    static QString AddBrackets(const QString& rObjName);
    static QString StripConnect(const QString& rsTblName);
    static QString StripBrackets(const QString& rsObjName);
    static QString StripOwner(QString& rsTblName);
    static QString StripFileName(const QString& rsFileName);
    // True for a table or column name the statements may carry: dot-separated parts, each a
    // plain identifier (letters, digits, "_", "@", "#", "$"; not "#" and a digit first) or a
    // bracketed name without brackets, quotes or control characters inside. The whole text.
    static bool IsPlainSqlName(const QString& name);

    // ---- statements and recordsets ----
    // The statement variable comes back with the markers removed and the security views in place.
    void EjecutaConsultaSQL(QString& SentenciaSQL, qint64* RecordsAffected = nullptr,
                            std::unique_ptr<ado::Recordset>* LRCS = nullptr);
    void EjecutaConsultaSQL(const QString& SentenciaSQL, qint64* RecordsAffected = nullptr,
                            std::unique_ptr<ado::Recordset>* LRCS = nullptr);
    void EjecutaConsultaRSQL(QString& SentenciaSQL, qint64* RecordsAffected = nullptr,
                             std::unique_ptr<ado::Recordset>* LRCS = nullptr);
    void EjecutaConsultaRSQL(const QString& SentenciaSQL, qint64* RecordsAffected = nullptr,
                             std::unique_ptr<ado::Recordset>* LRCS = nullptr);
    void AbrirRecordset(QString& SentenciaSQL, ado::Recordset& LRCS,
                        ado::Connection* Conexionactiva = nullptr, int CursorType = ado::adOpenForwardOnly,
                        int LockType = ado::adLockReadOnly, int Options = -1, bool ConvOracle = true);
    void AbrirRecordset(const QString& SentenciaSQL, ado::Recordset& LRCS,
                        ado::Connection* Conexionactiva = nullptr, int CursorType = ado::adOpenForwardOnly,
                        int LockType = ado::adLockReadOnly, int Options = -1, bool ConvOracle = true);
    void CierraRecordset(ado::Recordset* LrcsTemp);
    void CierraRecordset(ado::Recordset& LrcsTemp) { CierraRecordset(&LrcsTemp); }
    QString SS_TSinonimos(const QString& sql) const;
    // The one literal builder of the program: "'" (default) quotes the value, doubling the
    // quotes inside it; "@" writes a number with a decimal point (Null: 0); any other Tipo
    // writes the value bare. Null gives NULL.
    static QString SQLValue(const QVariant& Valor, const QString& Tipo = QStringLiteral("'"));
    static QString SQLValue2(const QVariant& Valor, const QString& Tipo = QStringLiteral("'"));

    // ---- schema ----
    void AddField(const QString& Tabla, const QString& Campo, const QString& Tipo, bool PermiteNulos,
                  const QVariant& ValorDefault = QVariant());
    static QString AddFieldStatement(const QString& Tabla, const QString& Campo, const QString& Tipo,
                                     bool PermiteNulos, const QVariant& ValorDefault = QVariant());
    bool ExisteTablaDB(const QString& Tabla);
    bool ExisteCampoDB(const QString& Tabla, const QString& Campo);
    bool VerCampoDB(const QString& Tabla, const QString& Campo, bool Agregar = true,
                    const QString& Tipo = QString(), bool PermiteNulos = false,
                    const QVariant& ValorDefault = QVariant());

    // ---- Oracle dialect: the statement as an Oracle connection needs it (unchanged on any
    // other connection). A row limit that cannot be cut gives error 5 in `error`. ----
    QString ORACLE_Dicc(const QString& sql, vb::VbError* error = nullptr) const;

    // ---- error dialog and log ----
    QString ArchivoErrores() const { return gLogErr; }
    void setArchivoErrores(const QVariant& value) { gLogErr = value.toString(); }
    // The error in a box (default 18: Abort, Retry, Ignore, critical) and one line in
    // "KQERR.LOG"; returns the answer, or 0 for an error numbered 0 (no box, no line).
    int TratamientoErrores(const vb::VbError& CodErr, std::optional<int> Botones = std::nullopt,
                           const QString& Rutina = QString());
    static QString TratamientoErroresMessage(const vb::VbError& CodErr);
    static QString TratamientoErroresTitle(const vb::VbError& CodErr, const QString& Rutina);

    // ---- lost connection ----
    // Makes sure the connection is open (reopens it from gConnString when it is not). A lost
    // connection is recovered, asked about, or ends the program.
    bool AsegurarConexion();
    // Closes and reopens the connection from gConnString with a 5-second time-out; the result
    // is also gOpenFlag.
    bool ReintentaConectar();

private:
    // The object's own utilities component.
    platform::UtilidadesSuite& OwnUtilities();
    // What a failed statement raised, for the error paths.
    vb::VbError LastRaisedError(const ado::Recordset* rs = nullptr) const;
    bool IsOracle() const;
    // The statement classes of EjecutaConsultaSQL: markers removed, views only for texts that
    // drop and create objects.
    QString PrepareActionText(const QString& sql) const;
    // Runs an action text as an Oracle script (statement by statement, translated); the text is
    // consumed. False when a statement failed (its error is in the collection).
    bool EjecutarScriptOracle(QString& sql, qint64* RecordsAffected);
    // Runs a prepared action text once (as an Oracle script on an Oracle connection); true when
    // it failed.
    bool ActionTextFailed(QString& texto, qint64* RecordsAffected, std::unique_ptr<ado::Recordset>* LRCS);
    // Puts an error that did not come from the server into the connection's error collection,
    // where the callers look for failures.
    void RecordError(const vb::VbError& error);
    // 0: not a lost connection (show the error); 1: repeat the step; 2: end the program.
    int TratarPerdidaConexion(const vb::VbError& error, int& contador, const QString& rutina);
    // The native-error-11 path of EjecutaConsultaSQL: true when the step should be repeated.
    bool RetryLostStatement(int& contador);
    // AbrirRecordset's work; without `mostrarErrores` a failure other than a lost connection
    // returns at once, showing nothing.
    bool OpenQuery(QString& SentenciaSQL, ado::Recordset& LRCS, ado::Connection* Conexionactiva,
                   int CursorType, int LockType, int Options, bool ConvOracle, bool mostrarErrores);
    // The lookups' error handling: repeat the failed step, go on with the next one, or leave.
    enum class LookupAction { Retry, Continue, Leave };
    LookupAction HandleLookupError(const vb::VbError& error, int& contador, bool datosTabla);
    // The lookup run shared by ExisteEnTabla and ExisteEnTablaST.
    bool RowExists(const QString& sql, ado::Connection& cnn, ado::Recordset* LRCS, bool SoloLectura,
                   bool traducir);
    // A name from outside that is not a plain name: recorded as the server would record an
    // unknown object, so that the caller's error path reports it.
    bool AcceptName(const QString& name);

    // The object as the lost-connection handling sees it.
    class ReconnectView final : public ReconnectTarget {
    public:
        explicit ReconnectView(DB_Dll& db) : db_(db) {}
        ado::Connection* ExistingConnection() override;
        ado::Connection& Connection() override;
        QString ConnString() const override;
        void SetOpenFlag(bool open) override;
        QString Servidor() const override;
        QString DBName() const override;

    private:
        DB_Dll& db_;
    };

    std::unique_ptr<platform::UtilidadesSuite> utilities_;
    int abrirRecordsetRetries_ = 0;  // silent retries of AbrirRecordset after a lost connection
    ReconnectView reconnectView_{*this};
    ConnectionRecovery recovery_{reconnectView_};  // the counters and the question flag
};

// The shared instance, created on first use; the statistics database's connection; and the
// lookup window's own, used only while that window is told to use a connection of its own.
extern platform::OnFirstUse<DB_Dll> gDB;
extern platform::OnFirstUse<DB_Dll> gDBEstadisticas;
extern platform::OnFirstUse<DB_Dll> gDBConsulta;

// ---- SQL text builders and the server date ----

// One column of a statement being built: the name and the finished SQL literal.
struct CampoValor {
    QString Campo;
    QString Valor;
};

// The program-wide field list: one statement at a time; entry 0 stays empty.
extern std::vector<CampoValor> gCamposSQL;

// Adds one column to gCamposSQL (a fresh list with Inicio). The value becomes its SQL literal
// through SQLValue (apostrophes kept, doubled); "NULL" in any case (also quoted) gives Null.
void AgregarCampoValor(const QString& Campo, QString& Valor, const QString& Tipo, bool Inicio);
// Appends "INSERT INTO ..." or "UPDATE ... SET ..." (entries 1..n of the list) and an empty
// entry to the statement array. A condition without WHERE gets " WHERE " in front.
void ArmarInsertUpdate(std::vector<CampoValor>& Campos, QStringList& Sentencias, const QString& Tabla,
                       bool Actualizar, QString& Condicion, bool Mantener);
// Appends "(c1,c2) VALUES (v1,v2)" to the text; Borrar empties the list.
void ArmarCamposValores(QString& Sentencia, std::vector<CampoValor>& Campos, bool Borrar);
// A TOP query rewritten for an Oracle connection; any text unchanged on other connections.
QString AdaptarTopOracle(const QString& Sentencia);
// The database server's date and time; without an answer, the configured operation date
// (FECHAOPERHASTA, when gUtilizarFechaDia) or the workstation's clock.
QDateTime FechaServidor();

}  // namespace db
