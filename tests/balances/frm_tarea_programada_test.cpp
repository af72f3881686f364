// The scheduled-task form on the offscreen platform, over the demo company: the first opening,
// the notice from the registration keys, the checks and their messages, typing into its boxes and
// moving through them, the focus colours, the exception lookups, the accept against a crontab
// stand-in, and a screenshot of both tabs.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include "balances/seleccion.h"
#include "balances/widgets/frm_tarea_programada.h"
#include "balances/widgets/rp_saldos_clientes.h"
#include "balances_test_db.h"
#include "codesearch/widgets/rt_busqueda_codigo.h"
#include "core/cargar_configuracion.h"
#include "core/config_store.h"
#include "forms/aplicar_skin.h"
#include "forms/busqueda_formularios.h"
#include "forms/config_form.h"
#include "forms/control_types.h"
#include "forms/frm_msg_box.h"
#include "lookup/lib_cls_cons3.h"
#include "platform/runtime/app_info.h"
#include "platform/runtime/settings.h"
#include "platform/runtime/vb_runtime.h"
#include "support/test_support.h"
#include "support/textos_enteros.h"

using namespace balances;
using namespace core;
using namespace db;
using namespace lookup;

namespace {

// A VB colour (red in the lowest byte) as Qt has it.
QColor ColorVb(qint32 color)
{
    return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

// The lookup window: records what it was asked and answers as told.
struct VentanasGrabadas : VentanasConsulta {
    RespuestaConsulta MostrarLista(const PedidoConsulta& pedido) override
    {
        pedidos.push_back(pedido);
        return respuesta;
    }
    std::vector<PedidoConsulta> pedidos;
    RespuestaConsulta respuesta;
};

class FrmTareaTest : public balances_test::DemoDbTest {
protected:
    void SetUp() override
    {
        DemoDbTest::SetUp();
        platform::SetSettingOverride(QStringLiteral("Tarea/ArchivoSecreto"),
                                     tmp_.filePath(QStringLiteral("tarea.secret")));
        platform::SetSettingOverride(QStringLiteral("Tarea/Crontab"),
                                     tmp_.filePath(QStringLiteral("crontab")));
        platform::SetSettingOverride(QStringLiteral("Tarea/ArchivoBloqueo"),
                                     tmp_.filePath(QStringLiteral("pid")));
    }
    void TearDown() override
    {
        SetVentanasConsulta(nullptr);
        platform::ClearSettingOverrides();
        DemoDbTest::TearDown();
    }
    // The form loaded, its notices recorded instead of shown.
    std::unique_ptr<FrmTareaProgramada> abrir()
    {
        auto f = std::make_unique<FrmTareaProgramada>();
        f->MostrarAviso = [this](const QString& m, const QString& t, int s) {
            avisos_ << m;
            EXPECT_EQ(t, QStringLiteral("ATENCION"));
            EXPECT_EQ(s, 10);
        };
        f->Form_Load();
        return f;
    }
    void crontab(const QByteArray& cuerpo)
    {
        QFile s(tmp_.filePath(QStringLiteral("crontab")));
        ASSERT_TRUE(s.open(QIODevice::WriteOnly));
        s.write("#!/bin/sh\ndir='" + tmp_.path().toUtf8() + "'\n" + cuerpo);
        s.close();
        s.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    testing_support::ProgramFolderScope carpeta_;
    QTemporaryDir tmp_;
    QStringList avisos_;
};

TEST_F(FrmTareaTest, FirstOpeningShowsTheDefaults)
{
    auto f = abrir();
    EXPECT_EQ(f->windowTitle(), QStringLiteral("PROGRAMADOR DE TAREAS"));
    EXPECT_EQ(f->SSTab1->tabText(0), QStringLiteral("General"));
    EXPECT_EQ(f->SSTab1->tabText(1), QStringLiteral("Excepciones"));
    EXPECT_TRUE(f->OptDiario->isChecked());
    EXPECT_FALSE(f->pageDaily->isHidden());
    EXPECT_TRUE(f->pageWeekly->isHidden());
    EXPECT_TRUE(f->pageMonthly->isHidden());
    EXPECT_EQ(f->TxtCadaDia->text(), QStringLiteral("1"));
    EXPECT_EQ(f->TxtSemanaRepetir->text(), QStringLiteral("1"));
    EXPECT_TRUE(f->ChkDias[0]->isChecked());
    EXPECT_TRUE(f->OptMensualDia->isChecked());
    EXPECT_EQ(f->CmbDiaMensual->count(), 31);
    EXPECT_EQ(f->CmbMensualNombreDia->itemText(6), QStringLiteral("Domingo"));
    EXPECT_EQ(f->Campo(QStringLiteral("Nombre"))->text(), platform::ExeName());
    EXPECT_EQ(f->Campo(QStringLiteral("Proceso"))->text(),
              f->RutaPrograma + platform::ExeName() + QStringLiteral(".exe "));
    EXPECT_EQ(f->Campo(QStringLiteral("Parametros"))->text(),
              QStringLiteral("@server=") + gDB->gServidor +
                  QStringLiteral("; @dbname=DEMO; @usuario=DEMO; "
                                 "@ParametroAdicional=1; zelt@"));
    const QDateTime ahora = FechaServidor();
    EXPECT_TRUE(f->Campo(QStringLiteral("FECHA_INICIAL"))
                    ->text()
                    .startsWith(ahora.toString(QStringLiteral("dd/MM/yyyy"))));
    EXPECT_EQ(f->Campo(QStringLiteral("hora"))->text().size(), 5);
    EXPECT_EQ(f->LabelAviso->text(),
              QStringLiteral("  No hay registro de tarea programada para este proceso"));

    f->OptSemanal->click();
    EXPECT_TRUE(f->pageDaily->isHidden());
    EXPECT_FALSE(f->pageWeekly->isHidden());
    f->OptMensual->click();
    EXPECT_FALSE(f->pageMonthly->isHidden());
}

TEST_F(FrmTareaTest, NoticeAndExceptionsFromTheStoredKeys)
{
    GrabaCfg(QStringLiteral("TP_NS_NombrePC"), QStringLiteral("PC1\u00A6ana"));
    GrabaCfg(QStringLiteral("TP_NS_NombreUsuario"), QStringLiteral("ADMIN"));
    GrabaCfg(QStringLiteral("TP_NS_FechaHoraABM"), QStringLiteral("10/03/2024 14:05:09"));
    GrabaCfg(QStringLiteral("TP_NS_ExcMailCliente"), QString(), QStringLiteral("C1,C2"));
    GrabaCfg(QStringLiteral("TP_NS_SaldoMenor"), QString(), QStringLiteral("100"));
    for (const auto& [valor, tildado] :
         {std::pair{"SI", true}, std::pair{"si", false}, std::pair{"X", false}}) {
        GrabaCfg(QStringLiteral("TP_NS_ChkDeudaVencida"), QString::fromLatin1(valor));
        auto f = abrir();
        EXPECT_EQ(f->chkDeudaVencida->isChecked(), tildado) << valor;
        EXPECT_EQ(f->LabelAviso->text(),
                  QStringLiteral("  Tarea registrada en el equipo con nombre: PC1\u00A6ana, por el "
                                 "usuario: ADMIN, en la fecha: 10/03/2024 14:05:09"));
        EXPECT_EQ(f->Campo(QStringLiteral("TxtExcepcionFactura"))->text(), QStringLiteral("C1,C2"));
        EXPECT_EQ(f->Campo(QStringLiteral("TxtExcepcionEmail"))->text(), QString());
        EXPECT_EQ(f->Campo(QStringLiteral("SaldoMenorA"))->text(), QStringLiteral("100"));
    }
}

TEST_F(FrmTareaTest, ChecksShowEveryMessageAndKeepTheFormOpen)
{
    auto f = abrir();
    f->show();
    f->Campo(QStringLiteral("Nombre"))->setText(QStringLiteral("mala tarea"));
    f->Campo(QStringLiteral("hora"))->setText(QStringLiteral("25:99"));
    f->OptSemanal->click();
    f->ChkDias[0]->setChecked(false);
    f->CmdAceptar->click();
    EXPECT_EQ(avisos_,
              QStringList(
                  {QStringLiteral("Hora incorrecta, debe ser hh:mm"),
                   QStringLiteral("Debe marcar al menos un dia de la semana"),
                   QStringLiteral("El nombre de la tarea solo puede tener letras, numeros, \"_\" y \"-\"")}));
    EXPECT_TRUE(f->ErrorEnDatos);
    EXPECT_TRUE(f->isVisible());
    // Nothing was written.
    EXPECT_FALSE(QFile::exists(platform::ProgramFolder() + QStringLiteral("/tarea.xml")));

    avisos_.clear();
    f->Campo(QStringLiteral("FECHA_INICIAL"))->setText(QString());
    f->Campo(QStringLiteral("hora"))->setText(QString());
    f->OptMensual->click();
    f->CmbDiaMensual->setCurrentIndex(-1);
    f->Campo(QStringLiteral("Nombre"))->setText(QStringLiteral("ok"));
    EXPECT_FALSE(f->DatosValidos());
    EXPECT_EQ(avisos_, QStringList({QStringLiteral("Debe informar la fecha inicial"),
                                    QStringLiteral("Debe informar la Hora"),
                                    QStringLiteral("fecha inicial incorrecta"),
                                    QStringLiteral("Debe informar el dia del mes")}));
}

TEST_F(FrmTareaTest, TypingTakesLettersInTheTextsAndWholeDays)
{
    auto f = abrir();
    f->show();
    QLineEdit* nombre = f->Campo(QStringLiteral("Nombre"));
    nombre->clear();
    nombre->setFocus();
    QTest::keyClicks(nombre, QStringLiteral("Cartas_Lunes-1 x"));
    EXPECT_EQ(nombre->text(), QStringLiteral("Cartas_Lunes-1x"));
    QLineEdit* parametros = f->Campo(QStringLiteral("Parametros"));
    parametros->clear();
    parametros->setFocus();
    QTest::keyClicks(parametros, QStringLiteral("@dbname=ABC;"));
    EXPECT_EQ(parametros->text(), QStringLiteral("@dbname=ABC;"));
    QLineEdit* dias = f->Campo(QStringLiteral("DiasMenorA"));
    dias->setFocus();
    QTest::keyClicks(dias, QStringLiteral("3a0/"));
    EXPECT_EQ(dias->text(), QStringLiteral("30"));
    QTest::keyClicks(f->TxtCadaDia, QStringLiteral("x2"));
    EXPECT_EQ(f->TxtCadaDia->text(), QStringLiteral("12"));
}

TEST_F(FrmTareaTest, F5InAnExceptionBoxPicksSeveralCodes)
{
    auto f = abrir();
    f->show();
    f->SSTab1->setCurrentIndex(1);
    QLineEdit* clientes = f->Campo(QStringLiteral("TxtExcepcionFactura"));
    clientes->setFocus();
    QApplication::processEvents();
    ASSERT_EQ(f->TxtActual, clientes);
    // The lookup window answers with two codes.
    auto ventanas = std::make_shared<VentanasGrabadas>();
    ventanas->respuesta.Valores = QStringList{QStringLiteral("C1"), QStringLiteral("C2")};
    SetVentanasConsulta(ventanas);
    QTest::keyClick(clientes, Qt::Key_F5);
    ASSERT_EQ(ventanas->pedidos.size(), 1u);
    EXPECT_TRUE(ventanas->pedidos[0].CheckBoxes);
    EXPECT_TRUE(ventanas->pedidos[0].sql.contains(QStringLiteral("ma_cuentas"), Qt::CaseInsensitive));
    EXPECT_EQ(clientes->text(), QStringLiteral("C1,C2"));
    EXPECT_EQ(balances::gSeleccion, QStringList({QString(), QStringLiteral("C1"), QStringLiteral("C2")}));
    // Keep the present codes: Yes.
    boxes_->push(vb::vbYes);
    QTest::keyClick(clientes, Qt::Key_F5);
    EXPECT_EQ(clientes->text(), QStringLiteral("C1,C2, C1,C2"));
    // The sellers' box returns IDVENDEDOR; a lookup without a pick, answered No, empties the box.
    QLineEdit* vendedores = f->Campo(QStringLiteral("TxtExcepcionEmail"));
    vendedores->setText(QStringLiteral("9"));
    vendedores->setFocus();
    QApplication::processEvents();
    ventanas->respuesta.Valores = QStringList();
    boxes_->push(vb::vbNo);
    f->CmdConsultar->click();
    ASSERT_EQ(ventanas->pedidos.size(), 3u);
    EXPECT_EQ(ventanas->pedidos[2].CampoDevuelto, QStringLiteral("IDVENDEDOR"));
    EXPECT_EQ(vendedores->text(), QString());

    // F5 in a box that is not a lookup does nothing.
    QLineEdit* saldo = f->Campo(QStringLiteral("SaldoMenorA"));
    saldo->setFocus();
    QApplication::processEvents();
    QTest::keyClick(saldo, Qt::Key_F5);
    EXPECT_EQ(saldo->text(), QString());
}

TEST_F(FrmTareaTest, AcceptRegistersOrShowsTheSchedulersMessage)
{
    crontab(
        "echo \"$@\" >> \"$dir/llamadas\"\n"
        "if [ -e \"$dir/FALLAR\" ]; then echo 'crontab: permission denied' >&2; exit 1; fi\n"
        "if [ \"$1\" = -l ]; then cat \"$dir/tabla\" 2>/dev/null; exit 0; fi\n"
        "cat > \"$dir/tabla\"\n");
    {
        QFile marca(tmp_.filePath(QStringLiteral("FALLAR")));
        ASSERT_TRUE(marca.open(QIODevice::WriteOnly));
    }
    auto f = abrir();
    f->show();
    f->Campo(QStringLiteral("hora"))->setText(QStringLiteral("07:15"));
    boxes_->push(vb::vbOK);
    f->CmdAceptar->click();
    ASSERT_EQ(boxes_->asked().size(), 1u);
    EXPECT_TRUE(boxes_->asked()[0].prompt.contains(QStringLiteral("crontab: permission denied")));
    EXPECT_TRUE(f->isVisible());
    EXPECT_TRUE(avisos_.isEmpty());
    EXPECT_EQ(f->LabelAviso->text(),
              QStringLiteral("  No hay registro de tarea programada para este proceso"));

    QFile::remove(tmp_.filePath(QStringLiteral("FALLAR")));
    f->CmdAceptar->click();
    EXPECT_FALSE(f->isVisible());
    ASSERT_EQ(avisos_.size(), 1);
    EXPECT_EQ(avisos_[0],
              QStringLiteral("PROCESO EJECUTADO, POR FAVOR VERIFIQUE DESDE EL PROGRAMADOR DE TAREAS (cron), "
                             "LA TAREA ") +
                  platform::ExeName());
    QFile tabla(tmp_.filePath(QStringLiteral("tabla")));
    ASSERT_TRUE(tabla.open(QIODevice::ReadOnly));
    EXPECT_TRUE(tabla.readAll().contains("\n15 7 * * * cd "));
    EXPECT_FALSE(vb::Trim(Cfg(QStringLiteral("TP_NS_NombrePC"))).isEmpty());

    // The scheduler's button shows the crontab's listing.
    boxes_->push(vb::vbOK);
    f->CmdTareas->click();
    ASSERT_EQ(boxes_->asked().size(), 2u);
    EXPECT_TRUE(boxes_->asked()[1].prompt.contains(QStringLiteral("15 7 * * * cd ")));

    // The saved controls come back at the next opening; the name, program and line are rebuilt.
    auto otra = abrir();
    EXPECT_EQ(otra->Campo(QStringLiteral("hora"))->text(), QStringLiteral("07:15"));
    EXPECT_TRUE(
        otra->LabelAviso->text().startsWith(QStringLiteral("  Tarea registrada en el equipo con nombre: ")));
    otra->show();
    QApplication::processEvents();
    EXPECT_FALSE(
        testing_support::SaveScreenshot(*otra, QStringLiteral("tarea_programada_tras_aceptar")).isEmpty());
}

// "&Aceptar" from the main window: the notice of the registration, closed by the user with its
// button, gives the form back at once, and the form hides then, not when the notice's ten seconds
// would have run out (it used to stay on the screen under the user's hands and hide seconds later).
TEST_F(FrmTareaTest, AcceptNoticeClosedByItsButtonEndsTheFormAtOnce)
{
    crontab(
        "if [ \"$1\" = -l ]; then cat \"$dir/tabla\" 2>/dev/null; exit 0; fi\n"
        "cat > \"$dir/tabla\"\n");
    RP_SaldosClientes v;
    ASSERT_TRUE(v.Form_Load());
    v.show();
    v.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&v));

    QPointer<FrmTareaProgramada> tarea;
    QString aviso;
    bool tareaVisibleTrasElAviso = false;
    QTimer usuario;
    usuario.setInterval(10);
    QObject::connect(&usuario, &QTimer::timeout, &v, [&] {
        if (!tarea) {
            auto* f = qobject_cast<FrmTareaProgramada*>(QApplication::activeModalWidget());
            if (!f || !f->isVisible()) return;
            tarea = f;
            // The click runs the registration and its notice; this turn of the timer ends first.
            QTimer::singleShot(0, f, [f] { QTest::mouseClick(f->CmdAceptar, Qt::LeftButton); });
            return;
        }
        if (!forms::gFrmMsgBox.exists() || !forms::gFrmMsgBox->isVisible() || !aviso.isEmpty()) return;
        aviso = forms::gFrmMsgBox->lblMensaje()->text();
        tareaVisibleTrasElAviso = tarea->isVisible();
        QTest::mouseClick(forms::gFrmMsgBox->CmdAceptar(), Qt::LeftButton);
    });
    usuario.start();
    // The notice's own ten seconds, counted from before the form opened.
    QTimer diezSegundos;
    diezSegundos.setSingleShot(true);
    diezSegundos.start(10000);
    v.CmdTarea_Click();
    usuario.stop();

    EXPECT_TRUE(aviso.startsWith(QStringLiteral("PROCESO EJECUTADO")));
    EXPECT_TRUE(tareaVisibleTrasElAviso);  // the form waits for its notice
    EXPECT_TRUE(diezSegundos.isActive()) << "the form stayed until the notice's time ran out";
    EXPECT_TRUE(QFile::exists(tmp_.filePath(QStringLiteral("tabla"))));
    v.Form_Unload();
}

// The form opens centred on the window that opens it, also once a place of its own was saved
// (the first opening used to land in the screen's top left corner).
TEST_F(FrmTareaTest, OpensCentredOnTheMainWindow)
{
    // Both well inside the test's screen (800 x 800), so that nothing keeps the form off centre.
    QWidget principal;
    principal.setGeometry(100, 150, 600, 520);
    principal.show();
    QApplication::processEvents();
    for (int vez = 0; vez < 2; ++vez) {
        SCOPED_TRACE(vez);
        FrmTareaProgramada f(&principal);
        f.Form_Load();
        f.resize(500, 450);
        f.show();
        QApplication::processEvents();
        const QPoint centro = f.frameGeometry().center();
        const QPoint esperado = principal.frameGeometry().center();
        EXPECT_LE((centro - esperado).manhattanLength(), 4)
            << centro.x() << "," << centro.y() << " vs " << esperado.x() << "," << esperado.y();
        // A place saved elsewhere does not move the next opening.
        f.move(5, 5);
        forms::GuardarConfigForm(&f, QString(), QString(), false);
        f.close();
    }
}

// Enter and Down go on to the next box, Up back to the one before; the typed character still goes
// through the box's mask, so Enter in the date box clears a date that cannot be read.
TEST_F(FrmTareaTest, EnterUpAndDownMoveThroughTheBoxes)
{
    auto f = abrir();
    f->show();
    QLineEdit* nombre = f->Campo(QStringLiteral("Nombre"));
    QLineEdit* parametros = f->Campo(QStringLiteral("Parametros"));
    QLineEdit* proceso = f->Campo(QStringLiteral("Proceso"));
    QLineEdit* fecha = f->Campo(QStringLiteral("FECHA_INICIAL"));
    QLineEdit* hora = f->Campo(QStringLiteral("hora"));
    nombre->setFocus();
    QApplication::processEvents();
    const struct {
        QLineEdit* desde;
        Qt::Key tecla;
        QLineEdit* hacia;
    } pasos[] = {{nombre, Qt::Key_Return, parametros},
                 {parametros, Qt::Key_Down, proceso},
                 {proceso, Qt::Key_Up, parametros},
                 {parametros, Qt::Key_Enter, proceso}};
    for (const auto& p : pasos) {
        SCOPED_TRACE(forms::DataField(p.desde).toStdString());
        ASSERT_EQ(QApplication::focusWidget(), p.desde);
        QTest::keyClick(p.desde, p.tecla);
        QApplication::processEvents();
        EXPECT_EQ(QApplication::focusWidget(), p.hacia);
    }
    fecha->setFocus();
    QApplication::processEvents();
    fecha->setText(QStringLiteral("31/02/2025"));
    QTest::keyClick(fecha, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(vb::Trim(fecha->text()).remove(QLatin1Char('/')), QString());
    EXPECT_NE(QApplication::focusWidget(), fecha);
    // Left and Right stay in the box.
    hora->setFocus();
    QApplication::processEvents();
    QTest::keyClick(hora, Qt::Key_Left);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), hora);
}

// The start date selects nothing on entry. Clicked at its end, the first digit typed fills the
// tenth place and sends the caret to the start; the search box opens over the field with the
// date as it is and the others fill the places from the first on, passing over the slashes. The
// text keeps its ten places and never grows; what is no date comes back as typed.
TEST_F(FrmTareaTest, ADateTypedAfterAClickAtTheEndKeepsItsPlaces)
{
    // The form as the program builds it, with the code search box over its boxes.
    codesearch::InstalarBusquedaCodigo();
    auto f = abrir();
    forms::SetBusquedaFormularios(nullptr);
    f->show();
    f->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.get()));
    QLineEdit* fecha = f->Campo(QStringLiteral("FECHA_INICIAL"));
    fecha->setText(QStringLiteral("13/12/2026"));
    QTest::mouseClick(fecha, Qt::LeftButton, {}, QPoint(fecha->width() - 4, fecha->height() / 2));
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), fecha);
    ASSERT_FALSE(fecha->hasSelectedText());
    ASSERT_EQ(fecha->cursorPosition(), 10);
    QTest::keyClick(fecha, '0');
    EXPECT_EQ(fecha->text(), QStringLiteral("13/12/2020"));
    auto* caja = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(caja, nullptr);
    ASSERT_NE(caja, fecha);  // the search box's field
    EXPECT_EQ(caja->text(), QStringLiteral("13/12/2020"));
    const struct {
        char digito;
        const char* texto;
    } pasos[] = {{'1', "13/12/2020"}, {'1', "11/12/2020"}, {'2', "11/22/2020"}, {'2', "11/22/2020"},
                 {'0', "11/22/0020"}, {'2', "11/22/0220"}, {'6', "11/22/0260"}};
    for (const auto& p : pasos) {
        QTest::keyClick(QApplication::focusWidget(), p.digito);
        EXPECT_EQ(caja->text(), QString::fromLatin1(p.texto)) << p.digito;
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(fecha->text(), QStringLiteral("11/22/0260"));
    EXPECT_NE(QApplication::focusWidget(), fecha);

    // Clicked at its start, BackSpace blanks the first place; the box takes the blank place with
    // the rest where it was, and the digit typed there fills it.
    fecha->setText(QStringLiteral("13/12/2026"));
    QTest::mouseClick(fecha, Qt::LeftButton, {}, QPoint(1, fecha->height() / 2));
    QApplication::processEvents();
    ASSERT_EQ(fecha->cursorPosition(), 0);
    QTest::keyClick(fecha, Qt::Key_Backspace);
    EXPECT_EQ(fecha->text(), QStringLiteral(" 3/12/2026"));
    ASSERT_EQ(QApplication::focusWidget(), caja);
    EXPECT_EQ(caja->text(), QStringLiteral(" 3/12/2026"));
    QTest::keyClick(caja, '0');
    EXPECT_EQ(caja->text(), QStringLiteral("03/12/2026"));
    QTest::keyClick(caja, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(fecha->text(), QStringLiteral("03/12/2026"));
}

// The form sees the keys before its controls: F5 on another control still opens the lookup of
// the exception box that last had the focus; before any box had it, F5 does nothing.
TEST_F(FrmTareaTest, F5FromAnyControlLooksUpTheLastExceptionBox)
{
    auto ventanas = std::make_shared<VentanasGrabadas>();
    ventanas->respuesta.Valores = QStringList{QStringLiteral("V7")};
    SetVentanasConsulta(ventanas);
    auto f = abrir();
    f->show();
    f->SSTab1->setCurrentIndex(1);
    QApplication::processEvents();
    f->chkDeudaVencida->setFocus();
    QApplication::processEvents();
    ASSERT_EQ(f->TxtActual, nullptr);
    QTest::keyClick(f->chkDeudaVencida, Qt::Key_F5);
    EXPECT_TRUE(ventanas->pedidos.empty());

    QLineEdit* vendedores = f->Campo(QStringLiteral("TxtExcepcionEmail"));
    vendedores->setFocus();
    QApplication::processEvents();
    f->chkDeudaVencida->setFocus();
    QApplication::processEvents();
    QTest::keyClick(f->chkDeudaVencida, Qt::Key_F5, Qt::ControlModifier);
    ASSERT_EQ(ventanas->pedidos.size(), 1u);
    EXPECT_EQ(ventanas->pedidos[0].CampoDevuelto, QStringLiteral("IDVENDEDOR"));
    EXPECT_EQ(vendedores->text(), QStringLiteral("V7"));
}

// The box with the focus is drawn in the configured field colours, white again once it loses
// it: also under the flat look, whose style sheet draws every box white.
TEST_F(FrmTareaTest, FocusedBoxIsDrawnInTheFieldColours)
{
    const qint32 fondo = gColorFondo, letra = gColorLetra;
    gColorFondo = 0x00FFFF;  // yellow (VB colours are BGR)
    gColorLetra = 0x0000FF;  // red
    auto color = [](QLineEdit* box) {
        const QImage imagen = box->grab().toImage();
        return imagen.pixelColor(imagen.width() - 4, imagen.height() / 2);
    };
    for (const bool plano : {true, false}) {
        SCOPED_TRACE(plano ? "flat look on the form" : "skin of the main window");
        QWidget principal;
        principal.setObjectName(QStringLiteral("RP_SaldosClientes"));
        forms::AplicarSkin(&principal, true);
        principal.show();
        FrmTareaProgramada f(&principal);
        f.Form_Load();
        if (plano) forms::AplicarSkin(&f, true);
        f.show();
        QLineEdit* hora = f.Campo(QStringLiteral("hora"));
        hora->setFocus();
        QApplication::processEvents();
        EXPECT_EQ(f.TxtActual, hora);
        EXPECT_EQ(color(hora), QColor(255, 255, 0));
        EXPECT_EQ(hora->palette().color(QPalette::Text), QColor(255, 0, 0));
        f.Campo(QStringLiteral("FECHA_INICIAL"))->setFocus();
        QApplication::processEvents();
        EXPECT_EQ(color(hora), QColor(Qt::white));
        EXPECT_EQ(color(f.Campo(QStringLiteral("FECHA_INICIAL"))), QColor(255, 255, 0));
        if (plano) {
            EXPECT_FALSE(
                testing_support::SaveScreenshot(f, QStringLiteral("tarea_programada_foco")).isEmpty());
        }
    }
    gColorFondo = fondo;
    gColorLetra = letra;
}

// Opened from the main window's button, the form takes the keys of its own boxes: F5 in an
// exception box opens its lookup (the main window's lookup of its filter fields does not run),
// and the box is drawn in the field colours under the main window's skin.
TEST_F(FrmTareaTest, OpenedFromTheMainWindowItTakesItsOwnKeys)
{
    gUnidadNegocio = QStringLiteral("   1");
    auto ventanas = std::make_shared<VentanasGrabadas>();
    ventanas->respuesta.Valores = QStringList{QStringLiteral("C9")};
    SetVentanasConsulta(ventanas);
    RP_SaldosClientes v;
    ASSERT_TRUE(v.Form_Load());
    v.show();
    v.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&v));
    QString texto;
    QColor fondo;
    bool abierta = false;
    // Once the form shows modally over the main window.
    QTimer espera;
    espera.setInterval(10);
    QObject::connect(&espera, &QTimer::timeout, &v, [&] {
        auto* f = qobject_cast<FrmTareaProgramada*>(QApplication::activeModalWidget());
        if (!f || !f->isVisible()) return;
        espera.stop();
        abierta = true;
        f->SSTab1->setCurrentIndex(1);
        QLineEdit* clientes = f->Campo(QStringLiteral("TxtExcepcionFactura"));
        clientes->setFocus();
        QApplication::processEvents();
        QTest::keyClick(clientes, Qt::Key_F5);
        texto = clientes->text();
        const QImage imagen = clientes->grab().toImage();
        fondo = imagen.pixelColor(imagen.width() - 4, imagen.height() / 2);
        f->cmdCancelar->click();
    });
    espera.start();
    v.CmdTarea_Click();
    ASSERT_TRUE(abierta);
    ASSERT_EQ(ventanas->pedidos.size(), 1u);
    EXPECT_TRUE(ventanas->pedidos[0].sql.contains(QStringLiteral("ma_cuentas"), Qt::CaseInsensitive));
    EXPECT_EQ(texto, QStringLiteral("C9"));
    EXPECT_EQ(fondo, ColorVb(gColorFondo));
    v.Form_Unload();
}

TEST_F(FrmTareaTest, Screenshot)
{
    auto f = abrir();
    f->OptSemanal->click();
    f->show();
    QApplication::processEvents();
    // Every caption and value shows whole, on the form's two tabs and each repetition's page.
    for (QRadioButton* periodo : {f->OptDiario, f->OptMensual, f->OptSemanal}) {
        periodo->click();
        for (int tab : {1, 0}) {
            f->SSTab1->setCurrentIndex(tab);
            QApplication::processEvents();
            EXPECT_EQ(testing_support::TextosCortados(*f), QStringList())
                << periodo->text().toStdString() << tab;
        }
    }
    EXPECT_FALSE(testing_support::SaveScreenshot(*f, QStringLiteral("tarea_programada_general")).isEmpty());
    f->SSTab1->setCurrentIndex(1);
    QApplication::processEvents();
    EXPECT_FALSE(
        testing_support::SaveScreenshot(*f, QStringLiteral("tarea_programada_excepciones")).isEmpty());
}

}  // namespace
