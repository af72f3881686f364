// The log-in dialog on the offscreen platform: keys, cue texts, the platform list, the
// registered connections and the port box, Registrar, the desktop shortcut.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "core/acceso_directo.h"
#include "core/command_line.h"
#include "core/enlace_formularios.h"
#include "core/lbm_common.h"
#include "core/menu_exes.h"
#include "core/widgets/frm_acceso.h"
#include "core_test_db.h"
#include "db/db_dll.h"
#include "platform/runtime/app_info.h"
#include "platform/suite/utilidades_suite.h"
#include "support/test_support.h"

using namespace core;
using namespace db;
using namespace platform;

namespace {

// Fixture for the dialog tests: SetUp clears the session and the loaded registrations, scripts
// message boxes so no box waits for an answer, records process starts in place of running them,
// and points the desktop at a folder under the program folder scope. TearDown undoes each of these
// hooks and releases gDB, whose fields the Registrar test sets.
class FrmAccesoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetSessionForTests();
        // Cleared so a registration list loaded by an earlier test does not leak into this
        // dialog's load.
        core::LBM_Common::gArchivoBases.clear();
        boxes_ = testing_support::ScriptBoxes();
        // Each start is recorded as the program path followed by its arguments joined by spaces,
        // e.g. ".../ODBC.exe Server=sqlite:/tmp/x/;DB=ventas;", and reports 1 as its result.
        SetIniciadorProcesos([this](const QString& p, const QStringList& a) {
            iniciados_ << p + QLatin1Char(' ') + a.join(QLatin1Char(' '));
            return qint64(1);
        });
        // The shortcut test reads the file this folder receives,
        // carpeta_/Escritorio/<AppTitle>.desktop.
        SetCarpetaEscritorio(carpeta_.file(QStringLiteral("Escritorio")));
    }
    void TearDown() override
    {
        // Empty hooks put back the default behaviour, so a later test does not call into lambdas
        // that capture this fixture.
        SetIniciadorProcesos({});
        SetMostrarDialogoAcceso({});
        SetCarpetaEscritorio(QString());
        core::LBM_Common::gArchivoBases.clear();
        ResetSessionForTests();
        gDB.Release();
    }
    // Writes BASES.TXT in the program folder; an empty content gives the dialog an empty
    // registration list.
    void escribirBases(const QByteArray& contenido)
    {
        testing_support::WriteFile(carpeta_.file(QStringLiteral("BASES.TXT")), contenido);
    }
    // Reads whatever boxes_ holds now; tests that replace boxes_ mid-way read only the boxes asked
    // since.
    QStringList prompts() const { return core_test::Prompts(*boxes_); }

    testing_support::ProgramFolderScope carpeta_;
    std::shared_ptr<platform::ScriptedAnswerer> boxes_;
    QStringList iniciados_;
};

TEST_F(FrmAccesoTest, ControlsAndPlatformList)
{
    escribirBases(QByteArray());
    // The load ends by applying the workstation's skin, with the flag on.
    struct PielGrabada : EnlaceFormularios {
        void aplicarSkin(QWidget* form, bool flat) override { pieles.emplace_back(form, flat); }
        std::vector<std::pair<QWidget*, bool>> pieles;
    };
    const auto enlace = std::make_shared<PielGrabada>();
    // The hook is only needed while the constructor runs; it is cleared right after so later
    // dialogs do not reach the recorder, which the local shared pointer keeps alive for the
    // checks.
    SetEnlaceFormularios(enlace);
    frmAcceso d;
    SetEnlaceFormularios(nullptr);
    const auto& pieles = enlace->pieles;
    ASSERT_EQ(pieles.size(), 1u);
    EXPECT_EQ(pieles[0].first, &d);
    EXPECT_TRUE(pieles[0].second);
    EXPECT_TRUE(d.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(d.Label1[2]->text(), QStringLiteral("Control de Acceso"));
    EXPECT_EQ(d.Label1[0]->text(), QStringLiteral("AUTENTICACION"));
    EXPECT_EQ(d.Label1[1]->text(), QStringLiteral("Conexiones registradas"));
    EXPECT_EQ(d.Label7->text(), QStringLiteral("ZELT NET"));
    EXPECT_EQ(d.TxtUserPassword->echoMode(), QLineEdit::Password);
    EXPECT_EQ(d.TxtPuerto->text(), QStringLiteral("1433"));
    EXPECT_EQ(d.TxtPuerto->toolTip(), QStringLiteral("Ingrese el Puerto "));
    EXPECT_EQ(d.TxtUserId->toolTip(), QStringLiteral("Ingrese el nombre de usuario"));
    EXPECT_EQ(d.CmdRegistrar->text(), QStringLiteral("Registrar"));
    EXPECT_EQ(d.CmdLineaComando->text(), QStringLiteral("Crear Acceso Directo"));
    EXPECT_EQ(d.bcAceptar->text(), QStringLiteral("Conectar"));
    EXPECT_FALSE(d.bcAceptar->isDefault());
    // The list index is what PedirDatosAcceso hands back as CboPlataformaDB, so 1 stands for
    // ORACLE.
    ASSERT_EQ(d.CboPlataformaDB->count(), 2);
    EXPECT_EQ(d.CboPlataformaDB->itemText(0), QStringLiteral("SQL Server"));
    EXPECT_EQ(d.CboPlataformaDB->itemText(1), QStringLiteral("ORACLE"));

    // The database object's prompt takes the platform chosen in the list.
    InstalarDialogoAcceso();
    // The hook stands in for the modal display: it checks that the caller's database name reached
    // the box, picks ORACLE, types a server and presses Conectar.
    SetMostrarDialogoAcceso([](frmAcceso& dlg) {
        EXPECT_EQ(dlg.TxtDbName->text(), QStringLiteral("VENTAS"));
        dlg.CboPlataformaDB->setCurrentIndex(1);
        dlg.TxtServidor->setText(QStringLiteral("orasrv"));
        dlg.bcAceptar->click();
    });
    DatosAcceso entrada;
    entrada.TxtDbName = QStringLiteral("VENTAS");
    const DatosAcceso salida = PedirDatosAcceso(entrada);
    EXPECT_TRUE(salida.Aceptar);
    EXPECT_EQ(salida.CboPlataformaDB, 1);
    EXPECT_EQ(salida.TxtServidor, QStringLiteral("orasrv"));
    EXPECT_FALSE(AccesoCancelado());
    // Clears the login dialog so later tests start without the one installed above.
    SetLoginDialog(nullptr);
}

TEST_F(FrmAccesoTest, EnterChainMovesTheFocusAndEscCancels)
{
    escribirBases(QByteArray());
    frmAcceso d;
    d.show();
    d.activateWindow();
    // Under the offscreen platform a widget only takes focus in an active window, so the focus
    // checks below wait for activation first.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    d.TxtUserId->setFocus();
    // Return and Enter both move the focus along: user, password, database, server, then Conectar.
    QTest::keyClick(d.TxtUserId, Qt::Key_Return);
    EXPECT_TRUE(d.TxtUserPassword->hasFocus());
    QTest::keyClick(d.TxtUserPassword, Qt::Key_Enter);
    EXPECT_TRUE(d.TxtDbName->hasFocus());
    QTest::keyClick(d.TxtDbName, Qt::Key_Return);
    EXPECT_TRUE(d.TxtServidor->hasFocus());
    QTest::keyClick(d.TxtServidor, Qt::Key_Return);
    EXPECT_TRUE(d.bcAceptar->hasFocus());
    // Reaching Conectar through the chain only moves the focus.
    EXPECT_FALSE(d.Aceptar);  // Conectar has the focus, not pressed
    EXPECT_TRUE(d.isVisible());
    // No button is the default: Enter in the port box presses none of them.
    d.TxtPuerto->setFocus();
    QTest::keyClick(d.TxtPuerto, Qt::Key_Return);
    EXPECT_FALSE(d.Aceptar);
    EXPECT_TRUE(d.isVisible());
    EXPECT_TRUE(prompts().isEmpty());  // nor Registrar, which would have answered

    // Set beforehand so the check below proves Escape cleared it rather than leaving it at its
    // initial value.
    d.Aceptar = true;
    QTest::keyClick(&d, Qt::Key_Escape);
    EXPECT_FALSE(d.Aceptar);
    EXPECT_FALSE(d.isVisible());
}

TEST_F(FrmAccesoTest, EscEndsTheModalShow)
{
    escribirBases(QByteArray());
    frmAcceso d;
    // The timer fires once exec has started its event loop; Escape pressed in a child box still
    // closes the modal dialog.
    QTimer::singleShot(0, &d, [&d] { QTest::keyClick(d.TxtUserId, Qt::Key_Escape); });
    d.exec();
    EXPECT_FALSE(d.Aceptar);
}

TEST_F(FrmAccesoTest, UntouchedBoxesGiveEmptyTexts)
{
    escribirBases(QByteArray());
    frmAcceso d;
    EXPECT_EQ(d.TxtUserId->text(), QString());  // its initial blank is taken for a cue
    EXPECT_EQ(d.TxtUserId->placeholderText(), QStringLiteral("Ingrese el usuario"));
    EXPECT_EQ(d.TxtDbName->placeholderText(), QStringLiteral("ingrese el nombre de la base de datos"));
    EXPECT_EQ(d.TxtServidor->placeholderText(), QStringLiteral("ingrese el nombre del servidor e instancia"));
    // A box whose text equals its own cue reads back as empty.
    d.TxtServidor->setText(QStringLiteral("ingrese el nombre del servidor e instancia"));
    EXPECT_EQ(d.TxtServidor->text(), QString());
    // A non-empty value beforehand shows that Conectar overwrites it with the empty user.
    gUsuarioLogeado = QStringLiteral("antes");
    d.bcAceptar->click();
    EXPECT_TRUE(d.Aceptar);
    EXPECT_EQ(gUsuarioLogeado, QString());
    EXPECT_EQ(gPasswordUsuario, QString());
}

TEST_F(FrmAccesoTest, UnreadableRegistrationsFileIsReportedRetryReadsItAgain)
{
    // A folder in the file's place cannot be read.
    ASSERT_TRUE(QDir().mkpath(carpeta_.file(QStringLiteral("BASES.TXT"))));
    // Retry reads the file again and fails again; Abort then ends the load with an empty list, so
    // exactly two boxes are asked.
    boxes_ = testing_support::ScriptBoxes({vb::vbRetry, vb::vbAbort});
    frmAcceso d;
    EXPECT_EQ(d.lstBases->count(), 0);
    ASSERT_EQ(boxes_->asked().size(), 2u);  // the report, and again after Retry
    for (const auto& box : boxes_->asked()) EXPECT_TRUE(box.title.contains(QStringLiteral("FormLoad")));

    // A lookup reports once and ends, whatever the answer.
    boxes_ = testing_support::ScriptBoxes({vb::vbRetry});
    d.DatosBase(QStringLiteral("VENTAS / SRV1"));
    ASSERT_EQ(boxes_->asked().size(), 1u);
    EXPECT_TRUE(boxes_->asked()[0].title.contains(QStringLiteral("DatosBase")));
    EXPECT_EQ(d.servidorValor(), QString());
}

TEST_F(FrmAccesoTest, ChoosingARegistrationShowsServerAndPort)
{
    // Each line holds name, database, user, password and server (with an optional ":port"),
    // separated by commas; lines end in CRLF.
    escribirBases(
        QByteArray("VENTAS / SRV1,ventas,ventas,00,srv1:1450\r\nCOMPRAS / SRV2,compras,compras,00,srv2"));
    frmAcceso d;
    ASSERT_EQ(d.lstBases->count(), 2);
    EXPECT_EQ(d.lstBases->item(1)->text(), QStringLiteral("COMPRAS / SRV2"));
    // The first registration is selected at load.
    EXPECT_EQ(d.TxtServidor->text(), QStringLiteral("SRV1"));
    // From the stored "srv1:1450" the server box shows SRV1 and the port box 1450.
    EXPECT_EQ(d.TxtPuerto->text(), QStringLiteral("1450"));
    EXPECT_EQ(d.TxtDbName->text(), QStringLiteral("ventas"));

    d.TxtUserId->setText(QStringLiteral("JUAN"));
    d.TxtUserPassword->setText(QStringLiteral("x"));
    d.lstBases->setCurrentRow(1);
    EXPECT_EQ(d.TxtServidor->text(), QStringLiteral("srv2"));
    EXPECT_EQ(d.TxtDbName->text(), QStringLiteral("compras"));
    EXPECT_EQ(d.TxtPuerto->text(), QStringLiteral("1450"));  // no port: the last one read stays
    // Choosing another registration empties the user and password typed for the previous one.
    EXPECT_EQ(d.TxtUserId->text(), QString());
    EXPECT_EQ(d.TxtUserPassword->text(), QString());

    // A double click connects with the registration.
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    const QRect r = d.lstBases->visualItemRect(d.lstBases->item(0));
    // The first click selects row 0; the double click then connects with it, setting Aceptar and
    // hiding the dialog.
    QTest::mouseClick(d.lstBases->viewport(), Qt::LeftButton, {}, r.center());
    QTest::mouseDClick(d.lstBases->viewport(), Qt::LeftButton, {}, r.center());
    EXPECT_TRUE(d.Aceptar);
    EXPECT_EQ(d.TxtServidor->text(), QStringLiteral("SRV1"));
    // The stored server text, port included, is found by the registration's name.
    EXPECT_EQ(d.servidorValor(), QStringLiteral("srv1:1450"));  // found under its name
    EXPECT_FALSE(d.isVisible());
}

// The boxes the program fills show the start of their texts: a long server (the embedded
// engine's path) and database, from the caller's values and from a registration chosen in the list.
TEST_F(FrmAccesoTest, FilledBoxesShowTheStartOfALongText)
{
    // About 170 characters, longer than the box can show, so the check is on which end stays
    // visible.
    const QString servidor =
        QStringLiteral("sqlite:/srv/") + QString(150, QLatin1Char('d')) + QStringLiteral("/DEMO.db");
    const QString base = QStringLiteral("EMPRESA_") + QString(80, QLatin1Char('E'));
    // The registration uses the same database and server, so choosing it refills the boxes with
    // the same long texts.
    escribirBases("OTRA / X," + base.toUtf8() + ",x,00," + servidor.toUtf8() + "\r\n");
    InstalarDialogoAcceso();
    int vistos = 0;
    SetMostrarDialogoAcceso([&](frmAcceso& d) {
        d.show();
        // The dialog is shown and exposed before the checks on what the boxes display.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
        ++vistos;
        EXPECT_EQ(d.TxtServidor->text(), servidor);
        EXPECT_TRUE(testing_support::ShowsItsStart(*d.TxtServidor));
        EXPECT_TRUE(testing_support::ShowsItsStart(*d.TxtDbName));
        // A registration chosen in the list fills the boxes again.
        d.lstBases->setCurrentRow(-1);
        d.lstBases->setCurrentRow(0);
        EXPECT_EQ(d.TxtDbName->text(), base);
        EXPECT_TRUE(testing_support::ShowsItsStart(*d.TxtServidor));
        EXPECT_TRUE(testing_support::ShowsItsStart(*d.TxtDbName));
        d.bcCancelar->click();
    });
    DatosAcceso entrada;
    entrada.TxtServidor = servidor;
    entrada.TxtDbName = base;
    entrada.TxtUserId = QStringLiteral("ADMIN");
    PedirDatosAcceso(entrada);
    // The hook runs exactly once for one PedirDatosAcceso.
    EXPECT_EQ(vistos, 1);
    SetLoginDialog(nullptr);
}

TEST_F(FrmAccesoTest, RegistrarTestsOnItsOwnConnectionAndAppendsOnce)
{
    QTemporaryDir dir;
    const QString archivo = dir.filePath(QStringLiteral("VENTAS.db"));
    QString error;
    // A real database file, so the connection Registrar tests can open.
    ASSERT_TRUE(core_test::BuildDatabase(archivo, demo::SchemaFolder(), QString(), &error))
        << error.toStdString();
    // A stub whose start the fixture records; only its path and arguments are checked.
    testing_support::WriteFile(carpeta_.file(QStringLiteral("ODBC.exe")), "#!/bin/sh\n");
    QFile(carpeta_.file(QStringLiteral("ODBC.exe")))
        .setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // The program's own connection stays as it is.
    gDB->gServidor = QStringLiteral("OTRO");
    gDB->gDBName = QStringLiteral("OTRA");

    frmAcceso d;
    EXPECT_EQ(d.lstBases->count(), 0);
    const QString servidor = QStringLiteral("sqlite:") + dir.path() + QStringLiteral("/");
    // The leading blank is dropped: the stored server below has none.
    d.TxtServidor->setText(QStringLiteral(" ") + servidor);
    d.TxtDbName->setText(QStringLiteral("ventas"));
    d.TxtUserId->setText(QStringLiteral("JUAN"));
    // An empty port leaves the stored server without a ":port" part.
    d.TxtPuerto->setText(QString());
    // Conectar without "BASES.TXT" registers the typed connection first.
    d.bcAceptar->click();
    EXPECT_TRUE(d.Aceptar);
    EXPECT_TRUE(prompts().isEmpty()) << prompts().join(QLatin1Char('/')).toStdString();
    const std::vector<ConexionRegistrada> leidas =
        LeerConexionesRegistradas(carpeta_.file(QStringLiteral("BASES.TXT")));
    ASSERT_EQ(leidas.size(), 1u);
    // The embedded engine's server is a path: the name keeps it whole (no port to cut off).
    EXPECT_EQ(leidas[0].Nombre, QStringLiteral("VENTAS / ") + servidor.toUpper());
    EXPECT_EQ(leidas[0].Usuario, QStringLiteral("ventas"));
    // The stored password is reversed back through gUtilidades to read it.
    EXPECT_EQ(gUtilidades->RevertirClave(leidas[0].Password), QStringLiteral("ventas"));
    EXPECT_EQ(leidas[0].Servidor, servidor);
    EXPECT_EQ(iniciados_, QStringList{carpeta_.file(QStringLiteral("ODBC.exe")) + QStringLiteral(" Server=") +
                                      servidor + QStringLiteral(";DB=ventas;")});
    EXPECT_EQ(gDB->gServidor, QStringLiteral("OTRO"));
    EXPECT_EQ(gDB->gDBName, QStringLiteral("OTRA"));
    // The test connection did not open the program's own database object.
    EXPECT_FALSE(gDB->gOpenFlag);

    // The same name again: refused, nothing written.
    d.CmdRegistrar->click();
    EXPECT_EQ(prompts(), QStringList{QStringLiteral("La conexion que intenta registrar ya existe ")});
    EXPECT_EQ(LeerConexionesRegistradas(carpeta_.file(QStringLiteral("BASES.TXT"))).size(), 1u);

    // The next dialog lists it and shows its server whole when chosen.
    frmAcceso otro;
    ASSERT_EQ(otro.lstBases->count(), 1);
    EXPECT_EQ(otro.TxtServidor->text(), servidor);
    EXPECT_EQ(otro.TxtDbName->text(), QStringLiteral("ventas"));
}

TEST_F(FrmAccesoTest, RegistrarThatCannotConnectWritesNothing)
{
    frmAcceso d;
    // The server names a folder that does not exist, so the connection fails.
    d.TxtServidor->setText(QStringLiteral("sqlite:") + carpeta_.file(QStringLiteral("nada")) +
                           QStringLiteral("/"));
    d.TxtDbName->setText(QStringLiteral("NADA"));
    d.CmdRegistrar->click();
    ASSERT_EQ(boxes_->asked().size(), 1u);
    EXPECT_TRUE(
        boxes_->asked()[0].prompt.startsWith(QStringLiteral("NO SE PUDO CONECTAR AL SERVIDOR sqlite:")));
    EXPECT_TRUE(boxes_->asked()[0].prompt.endsWith(
        QStringLiteral(" VERIFIQUE EL NOMBRE DE USUARIO Y PASSWORD INGRESADO")));
    EXPECT_EQ(boxes_->asked()[0].title, QStringLiteral("AVISO AL OPERADOR"));
    // A failed connection leaves no registrations file behind.
    EXPECT_FALSE(QFile::exists(carpeta_.file(QStringLiteral("BASES.TXT"))));
}

TEST_F(FrmAccesoTest, ShortcutIsWrittenOnceWithEscapedArguments)
{
    escribirBases(QByteArray());
    frmAcceso d;
    d.TxtServidor->setText(QStringLiteral("srv1\\inst"));
    d.TxtDbName->setText(QStringLiteral("ven$tas"));
    d.TxtUserId->setText(QStringLiteral("JUAN 100%"));
    d.CmdLineaComando->click();
    // The second click finds the file the first one wrote and only reports it.
    d.CmdLineaComando->click();
    EXPECT_EQ(prompts(), (QStringList{QStringLiteral("Acceso directo creado correctamente en el escritorio."),
                                      QStringLiteral("El acceso directo ya existe.")}));
    const QString ruta =
        carpeta_.file(QStringLiteral("Escritorio/")) + platform::AppTitle() + QStringLiteral(".desktop");
    const QString texto = QString::fromUtf8(testing_support::ReadFile(ruta));
    // Keeps the value of the Exec line, up to its line break.
    const QString exec = texto.section(QStringLiteral("Exec="), 1).section(QLatin1Char('\n'), 0, 0);
    // Inside the quoted argument each backslash becomes four in the file (srv1\inst gives
    // srv1\\\\inst), $ gets two backslashes before it, and % is doubled to %%.
    EXPECT_EQ(
        exec,
        EscaparArgumentoExec(gUtilidades->AgregarBarra(platform::ProgramFolder()) + platform::ExeName()) +
            QStringLiteral(" \"") +
            QStringLiteral(" ; @server=srv1\\\\\\\\inst; @dbname=ven\\\\$tas; @usuario=JUAN 100%%; "
                           "@Password=; @ParametroAdicional=; zelt@ ; @UsuarioLogeado = ; @Caja=;") +
            QStringLiteral("\""));
    EXPECT_TRUE(texto.startsWith(QStringLiteral("[Desktop Entry]\n")));
}

TEST_F(FrmAccesoTest, UnattendedRunNeverWaitsForTheDialog)
{
    escribirBases(QByteArray());
    SetMostrarDialogoAcceso({});
    // A set additional parameter makes MostrarAcceso return at once without showing the dialog,
    // even with no display hook.
    gParametroAdicional = QStringLiteral("1");
    frmAcceso d;
    // Set beforehand so the check proves MostrarAcceso cleared it.
    d.Aceptar = true;
    MostrarAcceso(d);
    EXPECT_FALSE(d.Aceptar);
    EXPECT_FALSE(d.isVisible());
}

TEST(EscaparArgumentoExecTest, DesktopEntryRules)
{
    struct Caso {
        const char* entrada;
        const char* salida;
        bool valido;
    };
    const Caso casos[] = {
        {"/opt/saldos/saldos_clientes", "/opt/saldos/saldos_clientes", true},
        {"a b", "\"a b\"", true},
        {"$HOME", "\"\\\\$HOME\"", true},
        {"say \"hi\"", "\"say \\\\\"hi\\\\\"\"", true},
        {"back\\slash", "\"back\\\\\\\\slash\"", true},
        {"`cmd`", "\"\\\\`cmd\\\\`\"", true},
        {"50%", "50%%", true},
        {"", "\"\"", true},
        {"two\nlines", "", false},
        {"tab\there", "", false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.entrada);
        // Starts at the opposite of the expected value, so the check proves the function set the
        // flag.
        bool valido = !c.valido;
        EXPECT_EQ(EscaparArgumentoExec(QString::fromLatin1(c.entrada), &valido),
                  QString::fromLatin1(c.salida));
        EXPECT_EQ(valido, c.valido);
    }
}

TEST_F(FrmAccesoTest, ShortcutRefusesLineBreaks)
{
    escribirBases(QByteArray());
    frmAcceso d;
    d.TxtServidor->setText(QStringLiteral("srv"));
    // A line break in the database name would add a line of its own to the desktop file.
    d.TxtDbName->setText(QStringLiteral("a\nExec=rm"));
    d.CmdLineaComando->click();
    ASSERT_EQ(boxes_->asked().size(), 1u);
    EXPECT_TRUE(boxes_->asked()[0].prompt.startsWith(QStringLiteral("Se ha producido un error: ")));
    EXPECT_EQ(boxes_->asked()[0].title, QStringLiteral("Error"));
    // Nothing is written when an argument is refused.
    EXPECT_FALSE(QFile::exists(carpeta_.file(QStringLiteral("Escritorio/")) + platform::AppTitle() +
                               QStringLiteral(".desktop")));
}

}  // namespace
