// The database object: its instances and the opening of the connection.

#include "db/db_dll.h"

#include "platform/runtime/app_info.h"
#include "platform/runtime/message_box.h"
#include "platform/runtime/vb_runtime.h"
#include "platform/suite/impresion.h"
#include "platform/suite/utilidades_suite.h"

namespace db {

platform::OnFirstUse<DB_Dll> gDB;
platform::OnFirstUse<DB_Dll> gDBEstadisticas;
platform::OnFirstUse<DB_Dll> gDBConsulta;

namespace {

const QString kOracleProvider = QStringLiteral("OraOLEDB.Oracle.1");
const QChar kCR = QLatin1Char('\r');
const QString kCRLF = QStringLiteral("\r\n");

}  // namespace

// The connection is made with the object, so gCnn is non-null from the start and callers can read
// its state and error collection before any opening.
DB_Dll::DB_Dll() : gCnn(std::make_unique<ado::Connection>()) {}

DB_Dll::~DB_Dll() = default;

ado::Connection& DB_Dll::Cnn()
{
    // Every opening path goes through Cnn(), so a connection a caller released is replaced by a
    // new closed one rather than dereferenced as null.
    if (!gCnn) gCnn = std::make_unique<ado::Connection>();
    return *gCnn;
}

platform::UtilidadesSuite& DB_Dll::OwnUtilities()
{
    if (!utilities_) utilities_ = std::make_unique<platform::UtilidadesSuite>();
    return *utilities_;
}

bool DB_Dll::IsOracle() const
{
    // A released connection counts as not Oracle. Otherwise the whole connection text is searched
    // without regard to case, so "Provider=OraOLEDB.Oracle.1;..." matches.
    return gCnn && gCnn->ConnectionString.contains(QLatin1String("ORACLE"), Qt::CaseInsensitive);
}

QString DB_Dll::ServerConnectionText(const QString& provider, const QString& server, const QString& database,
                                     const QString& user, const QString& password)
{
    // Provider "SQLOLEDB", server "SRV", database "DB", user "u" and password "p" give
    // "PROVIDER=SQLOLEDB;Server=SRV;Database =DB;UId=u;Pwd=p;". The closing ";" lets
    // BuildConnectionText append further clauses directly.
    return QStringLiteral("PROVIDER=") + provider + QStringLiteral(";Server=") + server +
           QStringLiteral(";Database =") + database + QStringLiteral(";UId=") + user +
           QStringLiteral(";Pwd=") + password + QStringLiteral(";");
}

QString DB_Dll::OracleConnectionText(const QString& dataSource, const QString& user, const QString& password)
{
    return QStringLiteral("Provider=") + kOracleProvider + QStringLiteral(";Data Source=") + dataSource +
           QStringLiteral(";User Id=") + user + QStringLiteral(";Password=") + password + QStringLiteral(";");
}

QString DB_Dll::BuildConnectionText() const
{
    // A "#" anywhere in gServidor selects Oracle. gDBName then becomes the data source, gServidor
    // is not written, and neither the time-out nor gExtended is added.
    if (gServidor.contains(QLatin1Char('#'))) return OracleConnectionText(gDBName, gUsuario, gUserPassWord);
    QString texto = ServerConnectionText(pSQLOLEDB(), gServidor, gDBName, gUsuario, gUserPassWord);
    // The search covers only the text built from the fields, so gExtended, which is appended
    // afterwards, does not stop "Connect Timeout=5;" from being added.
    if (!texto.contains(QLatin1String("Connect Timeout="), Qt::CaseInsensitive))
        texto += QStringLiteral("Connect Timeout=5;");
    return texto + gExtended;
}

namespace {

// frmAcceso asked for the connection's values; false when the user cancelled.
bool AskLoginDialog(DB_Dll& db)
{
    DatosAcceso entrada;
    entrada.TxtDbName = db.gDBName;
    entrada.TxtServidor = db.gServidor;
    entrada.TxtUserId = CurrentDbHooks().usuarioLogeado();
    entrada.TxtUserPassword = CurrentDbHooks().passwordUsuario();
    entrada.CboPlataformaDB = 0;
    const DatosAcceso salida = PedirDatosAcceso(entrada);
    // On cancel gOpenFlag goes false and the callers leave without opening the connection.
    if (!salida.Aceptar) {
        db.gOpenFlag = false;
        return false;
    }
    db.gOpenFlag = true;
    db.gDBName = salida.TxtDbName;
    db.gServidor = salida.TxtServidor;
    // The suite's database login is named after the database; the start-up's credential
    // setting decides the login and password.
    const auto [login, clave] = CurrentDbHooks().credencialesBase(salida.TxtDbName);
    db.gUsuario = login;
    db.gUserPassWord = clave;
    // A platform index above 0 chooses Oracle, and a single "#" prefix marks the server for
    // BuildConnectionText: "ORA1" becomes "#ORA1", while "#ORA1" stays as it is.
    if (salida.CboPlataformaDB > 0) {
        db.gProveedor = kOracleProvider;
        if (!db.gServidor.contains(QLatin1Char('#'))) db.gServidor = QStringLiteral("#") + db.gServidor;
    } else {
        db.gProveedor = DB_Dll::pSQLOLEDB();
    }
    return true;
}

// This is the Yes/No question text of OpenServerADODB. It takes the fields of the first provider
// error, separated by CR, then the checks to make, broken by CRLF.
QString ConnectionErrorText(const ado::Error& e, const QString& servidor, const QString& usuario)
{
    return QStringLiteral(" Estado de Sql: ") + e.SQLState + kCR + QStringLiteral("Numero de Error: ") +
           QString::number(e.Number) + kCR + QStringLiteral("Descripcion: ") + e.Description + kCR +
           QStringLiteral("Codigo Nativo: ") + QString::number(e.NativeError) + kCR + kCRLF +
           QStringLiteral("Nombre de Proceso: ") + platform::ExeName() + kCR + kCRLF + kCRLF +
           QStringLiteral("1. Verifique el Usuario, contraseña y base de datos") + kCRLF +
           QStringLiteral(
               "2. Verifique el nombre del servidor, quizas necesite agregarle el nombre de la "
               "instancia, por ejemplo : ") +
           servidor + QStringLiteral("\\VIDIRUR") + kCRLF +
           QStringLiteral("3. Verifique si el inicio de sesion para el usuario ") + usuario +
           QStringLiteral(" existe") + kCRLF + kCRLF + kCRLF +
           QStringLiteral(" - Desea Intentarlo Nuevamente??? ");
}

}  // namespace

void DB_Dll::OpenServerADODB(bool PideParametrosSQL, qint32 lCursor, const QString& ConnString,
                             bool ValidaAdmin, bool MuestraError)
{
    bool reintentado = false;  // the one retry after "already open" (3705) of this call
    // gOpenFlag is set true here, and each failure path below sets it false or takes it from the
    // connection state.
    gOpenFlag = true;
    if (gProveedor.isEmpty()) gProveedor = pSQLOLEDB();
    // A ConnString that is blank after trimming means the text is built from the stored fields.
    if (vb::Trim(ConnString).isEmpty())
        gConnString = BuildConnectionText();
    else
        gConnString = ConnString;
    if (PideParametrosSQL) {
        if (!AskLoginDialog(*this)) return;
        gConnString = BuildConnectionText();
    }

    ado::Connection& cnn = Cnn();
    for (;;) {
        // Time-out and cursor location are set again on every pass, since the retry paths reopen
        // the same connection object.
        cnn.ConnectionTimeout = 3;
        cnn.CursorLocation = lCursor;
        if (cnn.Open(gConnString, QString(), QString(), -1)) break;
        const vb::VbError error = cnn.LastError;
        const bool yaAbierta = error.Number == ado::kErrObjectOpen;
        // "Already open" is the object's own error: the provider's collection still holds what
        // an earlier statement left, which is no reason to ask about the connection.
        if (yaAbierta && !reintentado) {
            // Only one close-and-reopen is made per call; a second "already open" falls through to
            // the ordinary error handling.
            reintentado = true;
            cnn.Close();
            continue;
        }
        // A silent caller gets only gOpenFlag false, with no box shown.
        if (!MuestraError) {
            gOpenFlag = false;
            return;
        }
        if (cnn.Errors.Count() > 0) {
            const int respuesta = platform::MsgBox(ConnectionErrorText(cnn.Errors[0], gServidor, gUsuario),
                                                   vb::vbYesNo + vb::vbCritical,
                                                   QStringLiteral(" Error de Conexion a Base de Datos"));
            // Yes clears the old entries and asks for the login again, then loops with the new
            // text. Cancelling that dialog leaves gOpenFlag false, as AskLoginDialog sets it.
            if (respuesta == vb::vbYes) {
                cnn.Errors.Clear();
                if (!AskLoginDialog(*this)) return;
                gConnString = BuildConnectionText();
                continue;
            }
            gOpenFlag = false;
            return;
        }
        platform::MsgBox(error.Description, vb::vbOKOnly);
        // Callers decide from gOpenFlag whether the connection can be used.
        gOpenFlag = cnn.State() == ado::adStateOpen;
        return;
    }

    // Without admin validation the user is simply counted as administrator.
    if (!ValidaAdmin) {
        gEsAdmin = true;
        return;
    }
    if (!vb::Trim(gDBName).isEmpty()) {
        // DefaultDatabase is set first so that ExisteTablaDB and DatosTabla look in gDBName. If
        // the table is missing, gEsAdmin keeps its earlier value.
        cnn.DefaultDatabase = gDBName;
        // The users' table of the database this object opened (the statistics object asks its
        // own database, not the session's, which may not be open).
        if (ExisteTablaDB(QStringLiteral("TA_USUARIOS"))) {
            if (!MuestraError) {
                gEsAdmin = true;
            } else {
                const QString usuario = CurrentDbHooks().usuarioLogeado();
                const QVariant valor =
                    DatosTabla(QStringLiteral("ta_usuarios"), usuario, QStringLiteral("Administrador"),
                               QStringLiteral("nombre"), 8, QString(), true, false);
                // Only a value of 1 in "Administrador" gives admin rights: "1" does, while "0" or
                // an empty value (Val gives 0) do not.
                gEsAdmin = vb::Val(valor.toString()) == 1;
            }
        }
    }
}

void DB_Dll::OpenLocalADODB(const QString& ConnString, const QString& CadenaID, const QString& CadenaPWD)
{
    // The dialog is created once through the hooks. gDBName takes the dialog's file name even on
    // cancel, and cancel returns false.
    auto pedirArchivo = [this]() -> bool {
        if (!CmdDlg) CmdDlg = CurrentDbHooks().dialogoArchivos();
        CmdDlg->DialogTitle = QStringLiteral("Buscar Base de Datos");
        CmdDlg->Filter = QStringLiteral("Base de Datos de Microsoft Access |*.MDB");
        CmdDlg->ShowOpen();
        gDBName = CmdDlg->FileName;
        return !CmdDlg->Cancelado;
    };
    // The file is asked for only when gDBName is blank; cancelling leaves without opening.
    if (vb::Trim(gDBName).isEmpty() && !pedirArchivo()) return;

    QString clave;  // the password clause added after a password error
    // The suite asked again without end; a few tries are enough for a typing mistake.
    constexpr int kIntentosClave = 3;
    int intentosClave = 0;
    for (;;) {
        // The text is rebuilt on each pass so that a file newly chosen by pedirArchivo is used. A
        // given ConnString is kept as it stands.
        QString texto = ConnString;
        if (texto.isEmpty()) {
            // The "sqlite:" prefix is added unless it is already there in any case, so "c:/x.mdb"
            // becomes "sqlite:c:/x.mdb".
            const QString origen = gDBName.startsWith(QLatin1String("sqlite:"), Qt::CaseInsensitive)
                                       ? gDBName
                                       : QStringLiteral("sqlite:") + gDBName;
            texto = QStringLiteral("PROVIDER=") + gProveedor + QStringLiteral(";") +
                    QStringLiteral("Data Source =") + origen + QStringLiteral(";") + CadenaID +
                    QStringLiteral("=") + gUsuario + QStringLiteral(";") + CadenaPWD + QStringLiteral("=") +
                    gUserPassWord + QStringLiteral(";") + gExtended;
        }
        texto += clave;
        ado::Connection& cnn = Cnn();
        if (cnn.Open(texto, QString(), QString(), -1)) {
            // gConnString is replaced only by a text that opened, including any password clause.
            gConnString = texto;
            return;
        }
        const vb::VbError error = cnn.LastError;
        if (cnn.Errors.Count() > 0) {
            const QString estado = cnn.Errors[0].SQLState;
            // These three states send the user back to choose the file, and a cancel there ends
            // the call.
            if (estado == QLatin1String("3024") || estado == QLatin1String("3051") ||
                estado == QLatin1String("3044")) {
                if (!pedirArchivo()) return;
                continue;
            }
            // Password errors get up to three tries; a fourth 3031 falls through to the message
            // box below.
            if (estado == QLatin1String("3031") && intentosClave < kIntentosClave) {
                ++intentosClave;
                bool ignorar = false;
                // When gIgnoraPassWord converts to true, the stored password is supplied without
                // asking the user.
                vb::TryCBool(gIgnoraPassWord, ignorar);
                if (ignorar) {
                    clave =
                        QStringLiteral("Jet OLEDB:Database Password=") + gUserPassWord + QStringLiteral(";");
                } else {
                    const QString tecleada = CurrentDbHooks().inputBox(QStringLiteral("ingrese el password:"),
                                                                       QStringLiteral("Password Access"));
                    clave = QStringLiteral(" Jet OLEDB:Database Password=") + tecleada + QStringLiteral(";");
                }
                continue;
            }
        }
        // Any other failure shows its number and description and leaves, with gConnString
        // unchanged.
        platform::MsgBox(QString::number(error.Number) + QStringLiteral("  ") + error.Description,
                         vb::vbCritical);
        return;
    }
}

}  // namespace db
