// The log-in dialog: layout, cue texts, keys, registered connections, registration, shortcut.

#include "core/widgets/frm_acceso.h"

#include <QComboBox>
#include <QEventLoop>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/acceso_directo.h"
#include "core/command_line.h"
#include "core/enlace_formularios.h"
#include "core/error_reporter.h"
#include "core/lbm_common.h"
#include "core/menu_exes.h"
#include "db/db_dll.h"
#include "platform/ado/ado.h"
#include "platform/runtime/app_info.h"
#include "platform/runtime/message_box.h"
#include "platform/runtime/settings.h"
#include "platform/runtime/vb_runtime.h"
#include "platform/suite/utilidades_suite.h"
#include "platform/widgets/center_on_screen.h"
#include "platform/widgets/text_box.h"
#include "platform/widgets/widget_builder.h"

namespace core {

namespace {

// A function-local static, so the stored function exists on first use whatever the start order of
// other statics. SetMostrarDialogoAcceso replaces it and MostrarAcceso reads it; while it is
// empty, MostrarAcceso takes its default path.
MostrarDialogoAcceso& Mostrador()
{
    static MostrarDialogoAcceso mostrar;
    return mostrar;
}

// The common error report for a registered-connections file that cannot be read; the answer.
int ReportarArchivoIlegible(const QString& ruta, const QString& rutina)
{
    // Builds a permission-denied runtime error that names the executable and the file, and returns
    // MostrarError's answer unchanged. Callers compare that answer with vb::vbRetry to decide
    // whether to read the file again.
    return MostrarError(vb::RuntimeError(vb::kErrPermissionDenied, platform::ExeName(), ruta), -1, rutina);
}

}  // namespace

// Builds the header band, the input grid on the left, the registered-connection list on the right
// and the button row. It then wires the controls and runs the load steps: centring, filling the
// list from the connections file, the cue texts and the skin. The dialog has no frame, so the
// header band is the only title area shown.
frmAcceso::frmAcceso(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmAcceso"));
    setWindowTitle(QStringLiteral("Control de Acceso"));
    setModal(true);

    auto* raiz = new QVBoxLayout(this);
    // Header band: title, brand and the maker's address.
    auto* cabecera = new QFrame(this);
    cabecera->setObjectName(QStringLiteral("Cabecera"));
    cabecera->setStyleSheet(QStringLiteral("#Cabecera { background: #1f3f6f; } QLabel { color: white; }"));
    auto* filaCabecera = new QHBoxLayout(cabecera);
    // Label1[2] is the title; its font is the default one made four points larger and bold.
    Label1[2] = platform::Build<QLabel>(
        cabecera, {.name = QStringLiteral("Label1_2"), .text = QStringLiteral("Control de Acceso")});
    QFont grande = Label1[2]->font();
    grande.setPointSize(grande.pointSize() + 4);
    grande.setBold(true);
    Label1[2]->setFont(grande);
    Label7 = platform::Build<QLabel>(cabecera,
                                     {.name = QStringLiteral("Label7"), .text = QStringLiteral("ZELT NET")});
    Label8 =
        platform::Build<QLabel>(cabecera, {.name = QStringLiteral("Label8"), .text = DireccionFabricante()});
    Label8->setCursor(Qt::PointingHandCursor);
    // Routed through this dialog's eventFilter, which turns a mouse release on the label into
    // opening its text.
    Label8->installEventFilter(this);
    filaCabecera->addWidget(Label1[2]);
    filaCabecera->addStretch();
    filaCabecera->addWidget(Label7);
    filaCabecera->addWidget(Label8);
    raiz->addWidget(cabecera);

    auto* cuerpo = new QHBoxLayout;
    // Left: the input fields.
    framAcceso = new QFrame(this);
    framAcceso->setObjectName(QStringLiteral("framAcceso"));
    auto* rejilla = new QGridLayout(framAcceso);
    Label1[0] = platform::Build<QLabel>(
        framAcceso, {.name = QStringLiteral("Label1_0"), .text = QStringLiteral("AUTENTICACION")});
    rejilla->addWidget(Label1[0], 0, 0, 1, 4);
    Label2 = platform::Build<QLabel>(framAcceso,
                                     {.name = QStringLiteral("Label2"), .text = QStringLiteral("Usuario")});
    TxtUserId = platform::Build<QLineEdit>(
        framAcceso,
        {.name = QStringLiteral("TxtUserId"), .tip = QStringLiteral("Ingrese el nombre de usuario")});
    // The user box starts with a single space. The MensajeInicial(TxtUserId) call at the end of
    // the constructor clears it, because its trimmed text is empty, and the placeholder then
    // shows.
    TxtUserId->setText(QStringLiteral(" "));
    Label3 = platform::Build<QLabel>(
        framAcceso, {.name = QStringLiteral("Label3"), .text = QStringLiteral("Contraseña")});
    TxtUserPassword = platform::Build<QLineEdit>(
        framAcceso,
        {.name = QStringLiteral("TxtUserPassword"), .tip = QStringLiteral("Ingrese la contraseña")});
    TxtUserPassword->setEchoMode(QLineEdit::Password);
    TxtUserPassword->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));
    Label4 = platform::Build<QLabel>(
        framAcceso, {.name = QStringLiteral("Label4"), .text = QStringLiteral("Base de datos")});
    TxtDbName = platform::Build<QLineEdit>(framAcceso,
                                           {.name = QStringLiteral("TxtDbName"),
                                            .tip = QStringLiteral("ingrese el nombre de la base de datos")});
    Label5 = platform::Build<QLabel>(framAcceso,
                                     {.name = QStringLiteral("Label5"), .text = QStringLiteral("Servidor")});
    TxtServidor = platform::Build<QLineEdit>(
        framAcceso, {.name = QStringLiteral("TxtServidor"),
                     .tip = QStringLiteral("ingrese el nombre del servidor e instancia")});
    Label6 = platform::Build<QLabel>(
        framAcceso, {.name = QStringLiteral("Label6"), .text = QStringLiteral("Plataforma")});
    CboPlataformaDB = new QComboBox(framAcceso);
    CboPlataformaDB->setObjectName(QStringLiteral("CboPlataformaDB"));
    CboPlataformaDB->addItems({QStringLiteral("SQL Server"), QStringLiteral("ORACLE")});
    TxtPuerto = platform::Build<QLineEdit>(
        framAcceso, {.name = QStringLiteral("TxtPuerto"), .tip = QStringLiteral("Ingrese el Puerto ")});
    // The port box starts at 1433, the same value CmdRegistrar_Click stores when the typed port
    // converts to zero.
    TxtPuerto->setText(QStringLiteral("1433"));
    rejilla->addWidget(Label2, 1, 0);
    rejilla->addWidget(TxtUserId, 1, 1, 1, 3);
    rejilla->addWidget(Label3, 2, 0);
    rejilla->addWidget(TxtUserPassword, 2, 1, 1, 3);
    rejilla->addWidget(Label4, 3, 0);
    rejilla->addWidget(TxtDbName, 3, 1, 1, 3);
    rejilla->addWidget(Label5, 4, 0);
    rejilla->addWidget(TxtServidor, 4, 1, 1, 3);
    rejilla->addWidget(Label6, 5, 0);
    rejilla->addWidget(CboPlataformaDB, 5, 1);
    rejilla->addWidget(TxtPuerto, 5, 2);
    // The input frame takes three parts of the width and the list column, added below, takes two.
    cuerpo->addWidget(framAcceso, 3);

    // Right: the registered connections.
    auto* derecha = new QVBoxLayout;
    Label1[1] = platform::Build<QLabel>(
        this, {.name = QStringLiteral("Label1_1"), .text = QStringLiteral("Conexiones registradas")});
    lstBases = new QListWidget(this);
    lstBases->setObjectName(QStringLiteral("lstBases"));
    CmdRegistrar = platform::Build<QPushButton>(
        this, {.name = QStringLiteral("CmdRegistrar"), .text = QStringLiteral("Registrar")});
    CmdLineaComando = platform::Build<QPushButton>(
        this, {.name = QStringLiteral("CmdLineaComando"), .text = QStringLiteral("Crear Acceso Directo")});
    derecha->addWidget(Label1[1]);
    derecha->addWidget(lstBases);
    derecha->addWidget(CmdRegistrar);
    derecha->addWidget(CmdLineaComando);
    cuerpo->addLayout(derecha, 2);
    raiz->addLayout(cuerpo);

    auto* botones = new QHBoxLayout;
    bcAceptar = platform::Build<QPushButton>(
        this, {.name = QStringLiteral("bcAceptar"), .text = QStringLiteral("Conectar")});
    bcCancelar = platform::Build<QPushButton>(
        this, {.name = QStringLiteral("bcCancelar"), .text = QStringLiteral("Cancelar")});
    // No button is the default: Enter moves between the boxes and presses only a focused button.
    for (QPushButton* b : {CmdRegistrar, CmdLineaComando, bcAceptar, bcCancelar}) {
        b->setDefault(false);
        b->setAutoDefault(false);
    }
    botones->addStretch();
    botones->addWidget(bcAceptar);
    botones->addWidget(bcCancelar);
    raiz->addLayout(botones);

    // Each Label1 entry carries its own array index as the vbIndex property.
    for (std::size_t i = 0; i < Label1.size(); ++i) Label1[i]->setProperty("vbIndex", int(i));
    setTabOrder(TxtUserId, TxtUserPassword);
    setTabOrder(TxtUserPassword, TxtDbName);
    setTabOrder(TxtDbName, TxtServidor);
    // Only these four boxes are filtered: Enter moves focus between them, and TxtUserId also gets
    // its cue pass on focus. TxtPuerto and the combo box keep Qt's own key handling.
    for (QLineEdit* box : {TxtUserId, TxtUserPassword, TxtDbName, TxtServidor}) box->installEventFilter(this);

    connect(CmdRegistrar, &QPushButton::clicked, this, &frmAcceso::CmdRegistrar_Click);
    connect(CmdLineaComando, &QPushButton::clicked, this, &frmAcceso::CmdLineaComando_Click);
    connect(bcAceptar, &QPushButton::clicked, this, &frmAcceso::bcAceptar_Click);
    connect(bcCancelar, &QPushButton::clicked, this, &frmAcceso::bcCancelar_Click);
    // A click and a row change both copy the registration into the boxes, so moving through the
    // list with the keys loads it too. A double-click loads it and then connects at once.
    connect(lstBases, &QListWidget::itemClicked, this, [this] { AsignarDatosBase(); });
    connect(lstBases, &QListWidget::currentRowChanged, this, [this] { AsignarDatosBase(); });
    connect(lstBases, &QListWidget::itemDoubleClicked, this, [this] {
        AsignarDatosBase();
        bcAceptar_Click();
    });
    // Any edit of these boxes reruns MensajeInicial. When it clears a box, textChanged fires again
    // with an empty text, and that second pass does nothing.
    connect(TxtDbName, &QLineEdit::textChanged, this, [this] { MensajeInicial(TxtDbName); });
    connect(TxtServidor, &QLineEdit::textChanged, this, [this] { MensajeInicial(TxtServidor); });
    connect(TxtUserPassword, &QLineEdit::textChanged, this, [this] { MensajeInicial(TxtUserPassword); });

    // Load: centred, the list, the cue texts.
    adjustSize();
    platform::CenterOnScreen(*this);
    // The connections are already wired here, so setCurrentRow(0) inside llenarlist copies the
    // first registration into the boxes. The cue passes that follow only clear what is left blank.
    llenarlist();
    MensajeInicial(TxtUserId);
    MensajeInicial(TxtUserPassword);
    MensajeInicial(TxtDbName);
    MensajeInicial(TxtDbName);
    MensajeInicial(TxtServidor);
    CurrentEnlaceFormularios().aplicarSkin(this, true);
}

// Maps a box's object name to its cue. TxtUserPassword and any other name get an empty cue, so the
// password box shows no placeholder.
QString frmAcceso::Cue(const QString& boxName)
{
    if (boxName == QLatin1String("TxtUserId")) return QStringLiteral("Ingrese el usuario");
    if (boxName == QLatin1String("TxtDbName")) return QStringLiteral("ingrese el nombre de la base de datos");
    if (boxName == QLatin1String("TxtServidor"))
        return QStringLiteral("ingrese el nombre del servidor e instancia");
    return QString();
}

QString frmAcceso::DireccionFabricante()
{
    return platform::Setting(QStringLiteral("Acceso/DireccionFabricante"));
}

// Examples: a box holding "   " is cleared; TxtDbName holding exactly "ingrese el nombre de la
// base de datos" is cleared too. An empty box is left alone, which also ends the textChanged round
// that clear() starts.
void frmAcceso::MensajeInicial(QLineEdit* ObjTxt)
{
    // The cue is a placeholder: a box left untouched gives "" to Conectar, not the cue.
    const QString cue = Cue(ObjTxt->objectName());
    ObjTxt->setPlaceholderText(cue);
    const QString texto = ObjTxt->text();
    if ((vb::Trim(texto).isEmpty() || (!cue.isEmpty() && texto == cue)) && !texto.isEmpty()) ObjTxt->clear();
}

bool frmAcceso::eventFilter(QObject* watched, QEvent* event)
{
    // A release on the address label is consumed even when the label is empty, so the click never
    // reaches the label itself.
    if (watched == Label8 && event->type() == QEvent::MouseButtonRelease) {
        if (!Label8->text().isEmpty()) AbrirDocumento(Label8->text(), true);
        return true;
    }
    // Focus entering the user box clears a blank or cue text there; the focus event still goes on
    // to the box.
    if (watched == TxtUserId && event->type() == QEvent::FocusIn) MensajeInicial(TxtUserId);
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Both the main Return key and the keypad Enter key are handled.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Enter moves on to the next box, and from the server box to Conectar, pressing nothing.
            if (watched == TxtUserId)
                TxtUserPassword->setFocus();
            else if (watched == TxtUserPassword)
                TxtDbName->setFocus();
            else if (watched == TxtDbName)
                TxtServidor->setFocus();
            else if (watched == TxtServidor)
                bcAceptar->setFocus();
            else
                return QDialog::eventFilter(watched, event);
            // Consuming the key means the box never receives it, so QLineEdit's own Enter handling
            // does not run.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmAcceso::llenarlist()
{
    // The path is kept in rutaBases_. When the file is absent, the list stays empty and no message
    // is shown.
    rutaBases_ = ArchivoConexiones();
    lstBases->clear();
    if (!QFileInfo::exists(rutaBases_)) return;
    bool leido = true;
    // The reader sets leido to false when the file cannot be read.
    std::vector<ConexionRegistrada> registros = LeerConexionesRegistradas(rutaBases_, &leido);
    // Retry reads the file again; any other answer leaves the list as it is.
    while (!leido) {
        if (ReportarArchivoIlegible(rutaBases_, QStringLiteral("FormLoad")) != vb::vbRetry) return;
        registros = LeerConexionesRegistradas(rutaBases_, &leido);
    }
    for (const ConexionRegistrada& r : registros) {
        // Registrations with a blank name are skipped, so list rows can be fewer than the file's
        // records.
        if (!vb::Trim(r.Nombre).isEmpty()) lstBases->addItem(r.Nombre);
    }
    // Selecting row 0 emits currentRowChanged, which runs AsignarDatosBase and fills the boxes
    // from the first registration.
    if (lstBases->count() > 0) lstBases->setCurrentRow(0);
}

// Reads the connections file afresh on each call. The first registration whose trimmed name equals
// the trimmed Nombre fills servidor_, base_, usuario_ and password_, the password passed through
// RevertirClave. With no match, no file or an unreadable file, the four fields keep their earlier
// values; that is why callers clear servidor_ first and test it afterwards.
void frmAcceso::DatosBase(const QString& Nombre)
{
    const QString ruta = ArchivoConexiones();
    if (!QFileInfo::exists(ruta)) return;
    bool leido = true;
    const std::vector<ConexionRegistrada> registros = LeerConexionesRegistradas(ruta, &leido);
    if (!leido) {
        // The lookup ends whatever the answer.
        ReportarArchivoIlegible(ruta, QStringLiteral("DatosBase"));
        return;
    }
    for (const ConexionRegistrada& r : registros) {
        if (vb::Trim(r.Nombre) == vb::Trim(Nombre)) {
            servidor_ = r.Servidor;
            base_ = r.Base;
            usuario_ = r.Usuario;
            password_ = platform::gUtilidades->RevertirClave(r.Password);
            return;
        }
    }
}

// Example: a stored server "srv01:1500" sets puerto_ to "1500" and servidor_ to "SRV01". A server
// with no colon is left as stored and puerto_ keeps its earlier value. The user and password boxes
// are always emptied, so a registration never puts credentials on screen.
void frmAcceso::AsignarDatosBase()
{
    const QListWidgetItem* item = lstBases->currentItem();
    if (!item) return;
    DatosBase(vb::Trim(item->text()));
    // A port follows the server after ":"; the embedded engine's server is a path, kept whole.
    const int dosPuntos = EsServidorIncrustado(servidor_) ? -1 : int(servidor_.indexOf(QLatin1Char(':')));
    if (dosPuntos >= 0) {
        puerto_ = servidor_.mid(dosPuntos + 1);
        servidor_ = vb::Trim(servidor_.left(dosPuntos)).toUpper();
    }
    platform::SetTextLikeVb(TxtServidor, servidor_);
    platform::SetTextLikeVb(TxtUserId, QString());
    platform::SetTextLikeVb(TxtUserPassword, QString());
    platform::SetTextLikeVb(TxtDbName, base_);
    // When puerto_ has never been set, the empty QVariant gives an empty port box.
    platform::SetTextLikeVb(TxtPuerto, puerto_.toString());
}

// Example: database " ventas", server "srv01:1433 " gives "VENTAS / SRV01". For an embedded engine
// the server is a path, and the whole path stays in the name.
QString frmAcceso::NombreRegistro() const
{
    QString servidor = vb::Trim(TxtServidor->text()).toUpper();
    const int dosPuntos = EsServidorIncrustado(servidor) ? -1 : int(servidor.indexOf(QLatin1Char(':')));
    if (dosPuntos >= 0) servidor = servidor.left(dosPuntos);
    return vb::Trim(TxtDbName->text()).toUpper() + QStringLiteral(" / ") + servidor;
}

// A registration matching the typed database and server supplies the stored server, database and
// credentials; otherwise the typed texts do. gUsuarioLogeado and gPasswordUsuario always take the
// box texts. RegistrarBases runs while the dialog is still shown, so its messages appear above it.
// hide() ends a running exec() once control returns to its loop, so the result set just after is
// the one exec() returns.
void frmAcceso::bcAceptar_Click()
{
    const QString nombre = NombreRegistro();
    servidor_.clear();
    DatosBase(nombre);
    gUsuarioLogeado = TxtUserId->text();
    gPasswordUsuario = TxtUserPassword->text();
    if (servidor_.isEmpty()) {
        servidor_ = TxtServidor->text();
        base_ = TxtDbName->text();
        usuario_ = TxtUserId->text();
        password_ = TxtUserPassword->text();
    }
    Aceptar = true;
    RegistrarBases();
    hide();
    setResult(QDialog::Accepted);
}

void frmAcceso::bcCancelar_Click()
{
    // Aceptar is set before hiding, so whoever resumes after exec() reads the final value.
    Aceptar = false;
    hide();
    setResult(QDialog::Rejected);
}

void frmAcceso::reject()
{
    // Esc, and any close request that QDialog routes through reject, goes through the Cancelar
    // button's click. Every way out therefore sets Aceptar and the result the same way.
    bcCancelar->click();
}

void frmAcceso::RegistrarBases()
{
    // Registration happens on its own only for the first connection on a machine with no
    // connections file; after that, only the button registers.
    if (!QFileInfo::exists(ArchivoConexiones())) CmdRegistrar_Click();
}

bool frmAcceso::ExisteBaseDeDatos(const QString& Servidor, const QString& Dbname, const QString& Usuario,
                                  const QString& PassWord, const QString& Proveedor)
{
    // A connection of its own: the test never touches the program's open connection.
    const QString texto = db::DB_Dll::ServerConnectionText(Proveedor, Servidor, Dbname, Usuario, PassWord);
    // The five-second timeout limits how long a wrong server can block the dialog. Any failure to
    // open gives false, and an open connection is closed at once, so the test leaves nothing open.
    ado::Connection prueba;
    prueba.ConnectionTimeout = 5;
    if (!prueba.Open(texto, QString(), QString(), -1)) return false;
    prueba.Close();
    return true;
}

// A registration that already has this name stops with a message. Otherwise the boxes are trimmed
// in place and the connection is tried twice: first with the suite's login for the upper-case
// database, then with the typed user and password. The registration is added only when one of the
// tries opens; nombre was taken before the trims, but NombreRegistro trims its parts itself, so it
// matches.
void frmAcceso::CmdRegistrar_Click()
{
    const QString nombre = NombreRegistro();
    servidor_.clear();
    DatosBase(nombre);
    if (!vb::Trim(servidor_).isEmpty()) {
        platform::MsgBox(QStringLiteral("La conexion que intenta registrar ya existe "), vb::vbInformation,
                         QStringLiteral("Atencion"));
        return;
    }
    const vb::Currency puerto = platform::gUtilidades->TextoANumero(TxtPuerto->text());
    // Example: "1500" stores 1500.0; "0", or any text TextoANumero turns into zero, stores 1433.
    puerto_ = puerto.toDouble() == 0 ? QVariant(1433) : QVariant(puerto.toDouble());
    platform::SetTextLikeVb(TxtServidor, vb::Trim(TxtServidor->text()));
    platform::SetTextLikeVb(TxtUserId, vb::Trim(TxtUserId->text()));
    platform::SetTextLikeVb(TxtUserPassword, vb::Trim(TxtUserPassword->text()));
    platform::SetTextLikeVb(TxtDbName, vb::Trim(TxtDbName->text()));
    const QString servidor = TxtServidor->text();
    const QString base = TxtDbName->text();

    // First the suite's login named like the database, then the typed login.
    const QString baseMayus = base.toUpper();
    // The suite's stored login and password for the upper-case database name, tried before the
    // typed ones.
    const auto [login, clave] = db::CurrentDbHooks().credencialesBase(baseMayus);
    bool conecta = ExisteBaseDeDatos(servidor, baseMayus, login, clave, db::DB_Dll::pSQLOLEDB());
    if (!conecta)
        conecta = ExisteBaseDeDatos(servidor, base, TxtUserId->text(), TxtUserPassword->text(),
                                    db::DB_Dll::pSQLOLEDB());
    if (!conecta) {
        platform::MsgBox(QStringLiteral("NO SE PUDO CONECTAR AL SERVIDOR ") + servidor +
                             QStringLiteral(" VERIFIQUE EL NOMBRE DE USUARIO Y PASSWORD INGRESADO"),
                         vb::vbInformation, QStringLiteral("AVISO AL OPERADOR"));
        return;
    }
    QString error;
    if (!LBM_Common::AgregarConexion(nombre, base, base, base, servidor, QString(), false, &error)) {
        // A failure to add only shows this box; the data-source step and the list refresh below
        // still run.
        platform::MsgBox(QStringLiteral("SQL Server start failed.  ") + QLatin1Char('\r') +
                             QStringLiteral("SQL-DMO error:  ") + QStringLiteral(" 75") +
                             QStringLiteral(" ") +
                             vb::RuntimeError(vb::kErrPathFileAccess, {}, error).Description,
                         vb::vbOKOnly);
    }
    // The suite's data-source registration program, when the site installed one.
    const QString odbc = platform::ProgramFile(QStringLiteral("ODBC.exe"));
    const QFileInfo info(odbc);
    // Runs only when the file exists and is executable. It gets a single argument such as
    // "Server=SRV01;DB=ventas;".
    if (info.isFile() && info.isExecutable()) {
        IniciarPrograma(odbc, QStringList{QStringLiteral("Server=") + servidor + QStringLiteral(";DB=") +
                                          base + QStringLiteral(";")});
    }
    // The refresh selects row 0, which loads the first registration into the boxes and empties the
    // user and password boxes.
    llenarlist();
}

void frmAcceso::CmdLineaComando_Click()
{
    // The shortcut is named after the application title, or after the executable when the title is
    // blank. It points at the executable in the program folder.
    QString titulo = vb::Trim(platform::AppTitle());
    if (titulo.isEmpty()) titulo = platform::ExeName();
    const QString destino =
        platform::gUtilidades->AgregarBarra(platform::ProgramFolder()) + platform::ExeName();
    QString error;
    const ResultadoAccesoDirecto r = CrearAccesoDirecto(
        CarpetaEscritorio(), titulo, destino,
        ArgumentosAccesoDirecto(TxtServidor->text(), TxtDbName->text(), TxtUserId->text()), &error);
    switch (r) {
        case ResultadoAccesoDirecto::Existe:
            platform::MsgBox(QStringLiteral("El acceso directo ya existe."), vb::vbInformation,
                             QStringLiteral("Acceso Directo"));
            break;
        case ResultadoAccesoDirecto::Creado:
            platform::MsgBox(QStringLiteral("Acceso directo creado correctamente en el escritorio."),
                             vb::vbInformation, QStringLiteral("Acceso Directo"));
            break;
        case ResultadoAccesoDirecto::Error:
            platform::MsgBox(QStringLiteral("Se ha producido un error: ") + error, vb::vbCritical,
                             QStringLiteral("Error"));
            break;
    }
}

bool frmAcceso::EjecutarCmdRegDB(const QString& Archivo, QString* ErrDevuelto)
{
    if (ErrDevuelto) ErrDevuelto->clear();
    // QProcess::splitCommand follows its own quoting rules; the first part is the program and the
    // rest are its arguments.
    QStringList partes = QProcess::splitCommand(Archivo);
    if (partes.isEmpty()) {
        if (ErrDevuelto) *ErrDevuelto = QStringLiteral("Error al ejecutar el comando");
        return false;
    }
    QProcess proceso;
    QEventLoop espera;
    connect(&proceso, &QProcess::finished, &espera, &QEventLoop::quit);
    connect(&proceso, &QProcess::errorOccurred, &espera, &QEventLoop::quit);
    const QString programa = partes.takeFirst();
    proceso.start(programa, partes);
    // A command that has not started within five seconds gives false with the same message as an
    // empty command.
    if (!proceso.waitForStarted(5000)) {
        if (ErrDevuelto) *ErrDevuelto = QStringLiteral("Error al ejecutar el comando");
        return false;
    }
    // A process that has already stopped would never quit the loop, so exec() runs only while it
    // is still alive. The result is true whatever exit code the process returns.
    if (proceso.state() != QProcess::NotRunning) espera.exec();
    return true;
}

void SetMostrarDialogoAcceso(MostrarDialogoAcceso mostrar)
{
    // Passing an empty function brings back the default behaviour of MostrarAcceso.
    Mostrador() = std::move(mostrar);
}

void MostrarAcceso(frmAcceso& dialogo)
{
    // An installed function takes precedence over both the unattended check and exec(). Aceptar is
    // then whatever that function leaves.
    if (Mostrador()) {
        Mostrador()(dialogo);
        return;
    }
    // The unattended run never waits for a user.
    if (vb::Trim(gParametroAdicional) == QLatin1String("1")) {
        dialogo.Aceptar = false;
        return;
    }
    dialogo.exec();
}

namespace {

// The database object's and the start-up's view of the dialog.
class DialogoAccesoModal : public db::LoginDialog {
public:
    // The constructor has already put the first registration into the boxes; the entrada values
    // written next replace them, and each write reruns the cue pass. The result reads the boxes
    // after the dialog closes, whichever button closed it, and Aceptar tells which one. The port
    // box is neither given nor returned.
    db::DatosAcceso Mostrar(const db::DatosAcceso& entrada) override
    {
        frmAcceso dialogo;
        platform::SetTextLikeVb(dialogo.TxtDbName, entrada.TxtDbName);
        platform::SetTextLikeVb(dialogo.TxtServidor, entrada.TxtServidor);
        platform::SetTextLikeVb(dialogo.TxtUserId, entrada.TxtUserId);
        platform::SetTextLikeVb(dialogo.TxtUserPassword, entrada.TxtUserPassword);
        dialogo.CboPlataformaDB->setCurrentIndex(entrada.CboPlataformaDB);
        MostrarAcceso(dialogo);
        db::DatosAcceso salida;
        salida.TxtDbName = dialogo.TxtDbName->text();
        salida.TxtServidor = dialogo.TxtServidor->text();
        salida.TxtUserId = dialogo.TxtUserId->text();
        salida.TxtUserPassword = dialogo.TxtUserPassword->text();
        salida.CboPlataformaDB = dialogo.CboPlataformaDB->currentIndex();
        salida.Aceptar = dialogo.Aceptar;
        return salida;
    }
};

}  // namespace

void InstalarDialogoAcceso()
{
    // A new dialog object is built on each Mostrar call, so nothing is kept between prompts.
    db::SetLoginDialog(std::make_shared<DialogoAccesoModal>());
}

}  // namespace core
