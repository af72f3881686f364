// The main window's filter fields on the offscreen platform: Enter, Up and Down through them,
// the masks, F5 and the bar's "Consultar" per field (customer and seller lookups through a
// scripted lookup window, the date picker), the multi-customer lookup, the file pickers with a
// scripted dialog, the two program buttons with a stand-in program that records its arguments,
// and the Excel button writing into the documents folder.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>

#include "balances/exportar_excel.h"
#include "balances/modelo_clientes.h"
#include "balances/seleccion.h"
#include "balances/widgets/rp_saldos_clientes.h"
#include "balances_test_db.h"
#include "codesearch/widgets/busqueda_codigo.h"
#include "codesearch/widgets/rt_busqueda_codigo.h"
#include "commandbar/tbar_rep.h"
#include "forms/busqueda_formularios.h"
#include "forms/control_types.h"
#include "lookup/lib_cls_cons3.h"
#include "platform/runtime/vb_runtime.h"
#include "platform/suite/impresion.h"
#include "platform/suite/utilidades_suite.h"
#include "support/dialogo_fecha.h"
#include "support/test_support.h"

using namespace balances;
using namespace codesearch;
using namespace core;
using namespace lookup;
using namespace platform;

using namespace balances;

namespace {

// The lookup window answering from a script and keeping what it was asked.
class VentanasGrabadas : public VentanasConsulta {
public:
    RespuestaConsulta MostrarLista(const PedidoConsulta& pedido) override
    {
        pedidos.push_back(pedido);
        if (mientrasAbre) mientrasAbre();
        return respuesta;
    }
    std::vector<PedidoConsulta> pedidos;
    RespuestaConsulta respuesta;
    std::function<void()> mientrasAbre;  // what reaches the window while the lookup opens
};

class DialogoGuionado : public DialogoArchivos {
public:
    void ShowOpen() override
    {
        vistos << Filter + QLatin1Char('#') + DialogTitle;
        FileName = elegido;
        Cancelado = elegido.isEmpty();
    }
    QString elegido;
    QStringList vistos;
};

class FiltrosTest : public balances_test::DemoDbTest {
protected:
    void SetUp() override
    {
        DemoDbTest::SetUp();
        gUnidadNegocio = QStringLiteral("   1");
        ventanas_ = std::make_shared<VentanasGrabadas>();
        SetVentanasConsulta(ventanas_);
        dialogo_ = std::make_shared<DialogoGuionado>();
        RP_SaldosClientes::SetFabricaDialogoArchivos([this] { return dialogo_; });
        v_ = std::make_unique<RP_SaldosClientes>();
        ASSERT_TRUE(v_->Form_Load());
        v_->show();
        v_->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(v_.get()));
    }
    void TearDown() override
    {
        v_->Form_Unload();
        v_.reset();
        RP_SaldosClientes::SetFabricaDialogoArchivos(nullptr);
        SetVentanasConsulta(nullptr);
        SetDatePicker(nullptr);
        DemoDbTest::TearDown();
    }
    QWidget* campo(const char* dataField)
    {
        for (int i = 0; i <= 22; ++i)
            if (QWidget* w = v_->txtfields(i))
                if (forms::DataField(w).compare(QLatin1String(dataField), Qt::CaseInsensitive) == 0) return w;
        ADD_FAILURE() << dataField;
        return nullptr;
    }
    QLineEdit* linea(const char* dataField) { return qobject_cast<QLineEdit*>(campo(dataField)); }
    void enfocar(QWidget* w)
    {
        // The field's tab shows first, so that the field can take the focus.
        for (QWidget* p = w->parentWidget(); p; p = p->parentWidget())
            if (auto* tabs = qobject_cast<QTabWidget*>(p->parentWidget() ? p->parentWidget()->parentWidget()
                                                                         : nullptr))
                tabs->setCurrentWidget(p);
        w->setFocus();
        QApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), w) << forms::DataField(w).toStdString();
    }

    std::shared_ptr<VentanasGrabadas> ventanas_;
    std::shared_ptr<DialogoGuionado> dialogo_;
    std::unique_ptr<RP_SaldosClientes> v_;
};

TEST_F(FiltrosTest, EnterUpAndDownMoveOnThroughTheFilterFields)
{
    QWidget* desde = campo("CLIENTE_DESDE");
    enfocar(desde);
    QWidget* siguiente = desde->nextInFocusChain();
    while (siguiente->focusPolicy() == Qt::NoFocus || !siguiente->isVisible())
        siguiente = siguiente->nextInFocusChain();
    for (const Qt::Key k : {Qt::Key_Return, Qt::Key_Up, Qt::Key_Down}) {
        enfocar(desde);
        QTest::keyClick(QApplication::focusWidget(), k);
        QApplication::processEvents();  // the move is a queued Tab
        EXPECT_EQ(QApplication::focusWidget(), siguiente) << k;
    }
    // The walk from the first customer field reaches the seller fields and the minimum balance
    // with Enter alone.
    enfocar(desde);
    QStringList recorrido;
    for (int i = 0; i < 12; ++i) {
        QWidget* w = QApplication::focusWidget();
        if (forms::ArrayIndex(w) >= 0) recorrido << forms::DataField(w);
        QTest::keyClick(w, Qt::Key_Return);
        QApplication::processEvents();
    }
    EXPECT_TRUE(recorrido.contains(QStringLiteral("CLIENTE_Hasta"))) << recorrido.join(u',').toStdString();
    EXPECT_TRUE(recorrido.contains(QStringLiteral("VENDEDOR_DESDE"))) << recorrido.join(u',').toStdString();
    EXPECT_EQ(campo("CLIENTE_DESDE")->palette().color(QPalette::Base), QColor(Qt::white));

    // The free-notification subject moves on; its message takes a new line; a template subject
    // keeps the focus.
    QWidget* asuntoVarios = campo("ASUNTOVARIOS");
    enfocar(asuntoVarios);
    EXPECT_EQ(asuntoVarios->palette().color(QPalette::Base), QColor(0x00, 0xFF, 0xFF));
    QTest::keyClick(asuntoVarios, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_NE(QApplication::focusWidget(), asuntoVarios);
    auto* mensajeVarios = qobject_cast<QPlainTextEdit*>(campo("MENSAJEVARIOS"));
    ASSERT_NE(mensajeVarios, nullptr);
    enfocar(mensajeVarios);
    mensajeVarios->setPlainText(QStringLiteral("a"));
    mensajeVarios->moveCursor(QTextCursor::End);
    QTest::keyClick(mensajeVarios, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), mensajeVarios);
    EXPECT_EQ(mensajeVarios->toPlainText(), QStringLiteral("a\n"));
    QWidget* asunto = campo("ASUNTO");
    enfocar(asunto);
    QTest::keyClick(asunto, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), asunto);
}

TEST_F(FiltrosTest, MasksOfTheMinimumBalanceAndTheDates)
{
    QLineEdit* saldo = linea("SaldoMayorA");
    enfocar(saldo);
    saldo->clear();
    QTest::keyClicks(saldo, QStringLiteral("1a2.5,3"));
    EXPECT_EQ(saldo->text(), QStringLiteral("12,53"));  // the point becomes the comma; a second is refused
    QLineEdit* fecha = linea("FECHA_DESDE");
    enfocar(fecha);
    fecha->clear();
    QTest::keyClicks(fecha, QStringLiteral("05032024"));
    EXPECT_EQ(fecha->text(), QStringLiteral("05/03/2024"));
}

TEST_F(FiltrosTest, F5InACustomerFieldPicksThroughTheLookup)
{
    QLineEdit* desde = linea("CLIENTE_DESDE");
    desde->setText(QStringLiteral("C1  "));
    enfocar(desde);
    EXPECT_TRUE(v_->TBarRep1->ConsultaEnabled().toBool());
    QApplication::processEvents();
    EXPECT_EQ(desde->selectedText(), QStringLiteral("C1"));  // the trimmed text selected
    desde->setText(QStringLiteral("X"));
    ventanas_->respuesta.ValorDevuelto = QStringLiteral("C00012");
    QTest::keyClick(desde, Qt::Key_F5);
    ASSERT_EQ(ventanas_->pedidos.size(), 1u);
    EXPECT_EQ(ventanas_->pedidos[0].CampoDevuelto, QStringLiteral("CODIGO"));
    EXPECT_TRUE(ventanas_->pedidos[0].sql.contains(QStringLiteral("VT_CLIENTES"), Qt::CaseInsensitive));
    EXPECT_EQ(desde->text(), QStringLiteral("C00012"));

    // A cancelled lookup leaves the field as it was.
    ventanas_->respuesta = RespuestaConsulta();
    QTest::keyClick(desde, Qt::Key_F5);
    EXPECT_EQ(desde->text(), QStringLiteral("C00012"));

    // The seller fields return IDVENDEDOR from their own statement, through the bar's item too.
    QLineEdit* vendedor = linea("VENDEDOR_Hasta");
    enfocar(vendedor);
    ventanas_->respuesta.ValorDevuelto = QStringLiteral("   2");
    QString item = QStringLiteral("Consultar");
    v_->TBarRep1_ItemClick(item);
    ASSERT_EQ(ventanas_->pedidos.size(), 3u);
    EXPECT_EQ(ventanas_->pedidos[2].sql,
              QStringLiteral("SELECT IDVENDEDOR,NOMBRE FROM V_TA_VENDEDORES ORDER BY IDVENDEDOR"));
    EXPECT_EQ(ventanas_->pedidos[2].CampoDevuelto, QStringLiteral("IDVENDEDOR"));
    EXPECT_EQ(vendedor->text(), QStringLiteral("   2"));

    // A field without a tag: the item is disabled and F5 opens nothing.
    QLineEdit* saldo = linea("SaldoMayorA");
    enfocar(saldo);
    EXPECT_FALSE(v_->TBarRep1->ConsultaEnabled().toBool());
    QTest::keyClick(saldo, Qt::Key_F5);
    EXPECT_EQ(ventanas_->pedidos.size(), 3u);
}

// The window as the program builds it, with the code search box over its fields.
class BusquedaTest : public FiltrosTest {
protected:
    // Keys as a user types them: each to the control that has the focus (the first key in a
    // field opens the box over it, the others go into the box's own field).
    static void Teclear(const std::string& teclas)
    {
        for (const char c : teclas) QTest::keyClick(QApplication::focusWidget(), c);
    }
    void SetUp() override
    {
        codesearch::InstalarBusquedaCodigo();
        FiltrosTest::SetUp();
    }
    void TearDown() override
    {
        FiltrosTest::TearDown();
        forms::SetBusquedaFormularios(nullptr);
    }
};

TEST_F(BusquedaTest, TheSearchBoxPickAndF5OverIt)
{
    BusquedaCodigo* caja = v_->BusquedaCodigo1();
    ASSERT_NE(caja, nullptr);
    QLineEdit* desde = linea("CLIENTE_DESDE");
    enfocar(desde);
    desde->clear();
    QTest::keyClicks(desde, QStringLiteral("a"));
    QApplication::processEvents();
    ASSERT_TRUE(caja->isVisible());
    // A pick writes the code and moves on.
    caja->Codigo = QStringLiteral("  C00007 ");
    Q_EMIT caja->CodigoSeleccionado();
    QApplication::processEvents();
    EXPECT_EQ(desde->text(), QStringLiteral("C00007"));
    EXPECT_FALSE(caja->isVisible());
    EXPECT_NE(QApplication::focusWidget(), desde);

    // F5 while the box shows: what was typed in it goes into the field, then the lookup runs.
    enfocar(desde);
    desde->clear();
    QTest::keyClicks(desde, QStringLiteral("b"));
    QApplication::processEvents();
    ASSERT_TRUE(caja->isVisible());
    caja->TextoIngresado = QStringLiteral("ROSA");
    ventanas_->respuesta = RespuestaConsulta();  // cancelled: the field keeps the typed text
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F5);
    QApplication::processEvents();
    EXPECT_EQ(ventanas_->pedidos.size(), 1u);
    EXPECT_EQ(desde->text(), QStringLiteral("ROSA"));
    EXPECT_FALSE(caja->isVisible());
}

// Esc in the search box leaves it with an empty code: the field is emptied and the focus moves
// on. The form's own Esc ("Cerrar") is for when the box is hidden.
TEST_F(BusquedaTest, EscInTheSearchBoxEmptiesTheFieldAndMovesOn)
{
    BusquedaCodigo* caja = v_->BusquedaCodigo1();
    ASSERT_NE(caja, nullptr);
    QLineEdit* desde = linea("CLIENTE_DESDE");
    enfocar(desde);
    desde->clear();
    Teclear("ga");
    ASSERT_TRUE(caja->isVisible());
    ASSERT_TRUE(caja->isAncestorOf(QApplication::focusWidget()));
    EXPECT_EQ(caja->TxtBusqueda()->text(), QStringLiteral("ga"));
    testing_support::SaveScreenshot(*v_, QStringLiteral("main_search_box_typed"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_FALSE(caja->isVisible());
    EXPECT_TRUE(v_->isVisible());
    EXPECT_EQ(desde->text(), QString());
    EXPECT_NE(QApplication::focusWidget(), desde);
    // The field that takes the focus shows the focus colour (drawn, not only set).
    const QImage foco = QApplication::focusWidget()->grab().toImage();
    EXPECT_EQ(foco.pixelColor(foco.width() - 4, foco.height() / 2), QColor(0x00, 0xFF, 0xFF));
    EXPECT_TRUE(ventanas_->pedidos.empty());
    testing_support::SaveScreenshot(*v_, QStringLiteral("main_search_box_after_esc"));
}

// F5 opens the lookup and nothing more: its release places no search box over the field, so the
// picked code shows. A key typed afterwards still opens the box.
TEST_F(BusquedaTest, F5OpensTheLookupWithoutASearchBoxBehindIt)
{
    BusquedaCodigo* caja = v_->BusquedaCodigo1();
    QLineEdit* desde = linea("CLIENTE_DESDE");
    enfocar(desde);
    ventanas_->respuesta.ValorDevuelto = QStringLiteral("C00012");
    QTest::keyClick(desde, Qt::Key_F5);
    QApplication::processEvents();
    EXPECT_EQ(ventanas_->pedidos.size(), 1u);
    EXPECT_EQ(desde->text(), QStringLiteral("C00012"));
    EXPECT_FALSE(caja->isVisible());
    QTest::keyClick(desde, Qt::Key_Backspace);
    EXPECT_TRUE(caja->isVisible());
}

// In a program just started the lookup takes a moment to open, and F5 pressed and let go at once
// (as xdotool sends it) right after Esc closed the search box releases while it opens: that
// release is the form's too, and no empty box stays behind the lookup over the picked code.
TEST_F(BusquedaTest, F5ReleasedWhileTheLookupOpensLeavesNoBoxBehind)
{
    BusquedaCodigo* caja = v_->BusquedaCodigo1();
    QLineEdit* desde = linea("CLIENTE_DESDE");
    enfocar(desde);
    desde->clear();
    Teclear("a");
    ASSERT_TRUE(caja->isVisible());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !caja->isVisible() && QApplication::focusWidget() != desde; }));
    auto* siguiente = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_EQ(siguiente, linea("CLIENTE_Hasta"));
    ventanas_->respuesta.ValorDevuelto = QStringLiteral("C00012");
    ventanas_->mientrasAbre = [&] { QTest::keyRelease(siguiente, Qt::Key_F5); };
    QTest::keyPress(siguiente, Qt::Key_F5);
    ventanas_->mientrasAbre = nullptr;
    QApplication::processEvents();
    EXPECT_EQ(ventanas_->pedidos.size(), 1u);
    EXPECT_EQ(siguiente->text(), QStringLiteral("C00012"));
    EXPECT_FALSE(caja->isVisible());
    // The next key typed in the field still opens the box.
    QTest::keyClick(siguiente, Qt::Key_Backspace);
    EXPECT_TRUE(caja->isVisible());
}

// A date typed over the one in the field replaces it: on entry the text is selected, the first
// digit takes the first place and the others follow in the search box's date field; Enter hands
// the date back and moves on. Ctrl+A selects the whole date and opens no box.
TEST_F(BusquedaTest, ADateTypedOverTheOldOneReplacesIt)
{
    BusquedaCodigo* caja = v_->BusquedaCodigo1();
    QLineEdit* fecha = linea("FECHA_DESDE");
    fecha->setText(QStringLiteral("32/13/202"));
    enfocar(fecha);
    QApplication::processEvents();  // the selection follows the line's own focus handling
    ASSERT_EQ(fecha->selectedText(), QStringLiteral("32/13/202"));
    Teclear("10122026");
    EXPECT_TRUE(caja->isVisible());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(fecha->text(), QStringLiteral("10/12/2026"));
    EXPECT_FALSE(caja->isVisible());
    EXPECT_NE(QApplication::focusWidget(), fecha);

    enfocar(fecha);
    QApplication::processEvents();
    fecha->setCursorPosition(4);
    QTest::keyClick(fecha, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(fecha->selectedText(), QStringLiteral("10/12/2026"));
    EXPECT_FALSE(caja->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), fecha);
}

// A date typed over the date in a field becomes that date, however the date got there: the one
// the window wrote at start (today's, in the end date), one picked with F5, one the search box's
// calendar handed back. Each is a whole date, which the box's calendar writes back in its own
// form when it opens over the field: the caret stays where the typing goes on.
TEST_F(BusquedaTest, ADateTypedOverADateTheWindowWroteReplacesIt)
{
    BusquedaCodigo* caja = v_->BusquedaCodigo1();
    QLineEdit* hasta = linea("FECHA_Hasta");
    const auto teclearSobre = [&](const char* digitos, const QString& esperada) {
        enfocar(hasta);
        QApplication::processEvents();
        ASSERT_TRUE(vb::IsDate(hasta->text())) << hasta->text().toStdString();
        ASSERT_EQ(hasta->selectedText(), hasta->text());
        Teclear(digitos);
        ASSERT_TRUE(caja->isVisible());
        EXPECT_EQ(caja->TxtBusqueda()->text(), esperada);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_EQ(hasta->text(), esperada);
        EXPECT_FALSE(caja->isVisible());
    };
    {
        SCOPED_TRACE("the window's date");
        teclearSobre("10122026", QStringLiteral("10/12/2026"));
    }
    {
        SCOPED_TRACE("a date picked with F5");
        SetDatePicker([]() -> QString { return QStringLiteral("05/03/2024"); });
        enfocar(hasta);
        QTest::keyClick(hasta, Qt::Key_F5);
        ASSERT_EQ(hasta->text(), QStringLiteral("05/03/2024"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() != hasta; }));
        teclearSobre("01112026", QStringLiteral("01/11/2026"));
    }
    {
        SCOPED_TRACE("a date picked in the search box");
        enfocar(hasta);
        QApplication::processEvents();
        Teclear("2");
        ASSERT_TRUE(caja->CalendarioVisible());
        QToolButton* dia15 = caja->OptDia(caja->IndCaption(QStringLiteral("15")));
        QTest::mouseDClick(dia15, Qt::LeftButton);
        QApplication::processEvents();
        ASSERT_EQ(hasta->text(), QStringLiteral("15/11/2026"));
        teclearSobre("24122026", QStringLiteral("24/12/2026"));
    }
}

// Ctrl+A selects the field's date and opens no box, also when Ctrl is let go before the A, as a
// quick hand and xdotool do; the date typed then replaces the selected one.
TEST_F(BusquedaTest, CtrlASelectsTheDateWhicheverKeyIsLetGoFirst)
{
    BusquedaCodigo* caja = v_->BusquedaCodigo1();
    QLineEdit* hasta = linea("FECHA_Hasta");
    hasta->setText(QStringLiteral("13/12/2026"));
    enfocar(hasta);
    QApplication::processEvents();
    hasta->setCursorPosition(4);
    QTest::keyPress(hasta, Qt::Key_Control);
    QTest::keyPress(hasta, Qt::Key_A, Qt::ControlModifier);
    QTest::keyRelease(hasta, Qt::Key_Control, Qt::ControlModifier);
    QTest::keyRelease(hasta, Qt::Key_A);
    QApplication::processEvents();
    EXPECT_EQ(hasta->selectedText(), QStringLiteral("13/12/2026"));
    EXPECT_FALSE(caja->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), hasta);
    Teclear("01012027");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(hasta->text(), QStringLiteral("01/01/2027"));
}

// A date keeps its ten places. Selected on entry, BackSpace blanks the first place and opens the
// search box over the field with the same text (a blank place is not trimmed away); a second
// BackSpace at the start blanks the same place, so no digit or slash moves. Enter hands the date
// back in its ten places and the focus moves on.
TEST_F(BusquedaTest, BackSpaceBlanksAPlaceAndMovesNothingElse)
{
    BusquedaCodigo* caja = v_->BusquedaCodigo1();
    QLineEdit* hasta = linea("FECHA_Hasta");
    const struct {
        const char* fecha;
        const char* blanqueada;
        const char* devuelta;
    } casos[] = {
        {"13/12/2026", " 3/12/2026", "03/12/2026"},
        {"05/12/2026", " 5/12/2026", "05/12/2026"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.fecha);
        hasta->setText(QString::fromLatin1(c.fecha));
        enfocar(hasta);
        QApplication::processEvents();
        ASSERT_EQ(hasta->selectedText(), hasta->text());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
        ASSERT_TRUE(caja->isVisible());
        EXPECT_EQ(hasta->text(), QString::fromLatin1(c.blanqueada));
        EXPECT_EQ(caja->TxtBusqueda()->text(), QString::fromLatin1(c.blanqueada));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
        EXPECT_EQ(caja->TxtBusqueda()->text(), QString::fromLatin1(c.blanqueada));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_EQ(hasta->text(), QString::fromLatin1(c.devuelta));
        EXPECT_FALSE(caja->isVisible());
        EXPECT_NE(QApplication::focusWidget(), hasta);
    }

    // In the box, BackSpace at the end blanks the places before the caret one by one; passing a
    // slash it blanks the digit before it, and the slash stays.
    hasta->setText(QStringLiteral("13/12/2026"));
    enfocar(hasta);
    QApplication::processEvents();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
    ASSERT_TRUE(caja->isVisible());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
    for (int i = 0; i < 5; ++i) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
    EXPECT_EQ(caja->TxtBusqueda()->text(), QStringLiteral(" 3/1 /    "));
    EXPECT_EQ(caja->TxtBusqueda()->cursorPosition(), 4);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QApplication::processEvents();
}

// Enter in a date field keeps a real date and empties anything else, whether the text was left
// in the field or typed in the search box and handed back from it; the focus moves on.
TEST_F(BusquedaTest, EnterKeepsARealDateAndEmptiesAnythingElse)
{
    BusquedaCodigo* caja = v_->BusquedaCodigo1();
    QLineEdit* hasta = linea("FECHA_Hasta");
    const struct {
        const char* texto;
        const char* tras;
    } enElCampo[] = {
        {"/2 /026", ""},
        {"31/02/2026", ""},
        {"13/12/2026", "13/12/2026"},
        {"3/12/2026", "03/12/2026"},  // a real date, written out in its places
    };
    for (const auto& c : enElCampo) {
        SCOPED_TRACE(c.texto);
        hasta->setText(QString::fromLatin1(c.texto));
        enfocar(hasta);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_EQ(hasta->text(), QString::fromLatin1(c.tras));
        EXPECT_FALSE(caja->isVisible());
        EXPECT_NE(QApplication::focusWidget(), hasta);
    }
    const struct {
        const char* digitos;
        const char* tras;
    } desdeLaCaja[] = {
        {"31022026", ""},
        {"29022026", ""},
        {"28022026", "28/02/2026"},
    };
    for (const auto& c : desdeLaCaja) {
        SCOPED_TRACE(c.digitos);
        hasta->setText(QStringLiteral("13/12/2026"));
        enfocar(hasta);
        QApplication::processEvents();
        Teclear(c.digitos);
        ASSERT_TRUE(caja->isVisible());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_EQ(hasta->text(), QString::fromLatin1(c.tras));
        EXPECT_FALSE(caja->isVisible());
        EXPECT_NE(QApplication::focusWidget(), hasta);
    }
}

TEST_F(FiltrosTest, TheDatePickerFillsADateField)
{
    // The calendar's answer, as the date-choice call gives it.
    SetDatePicker([]() -> QString { return QDate(2024, 3, 5).toString(QStringLiteral("dd/MM/yyyy")); });
    QLineEdit* hasta = linea("FECHA_Hasta");
    enfocar(hasta);
    QTest::keyClick(hasta, Qt::Key_F5);
    EXPECT_EQ(hasta->text(), QStringLiteral("05/03/2024"));
    // The focus goes on from the picked date.
    QApplication::processEvents();
    EXPECT_NE(QApplication::focusWidget(), hasta);
    // Also when the date comes from a window of its own, which the form gets the focus back from
    // only later.
    enfocar(hasta);
    SetDatePicker([] { return testing_support::FechaDeOtraVentana(QDate(2024, 4, 6)); });
    QTest::keyClick(hasta, Qt::Key_F5);
    EXPECT_EQ(hasta->text(), QStringLiteral("06/04/2024"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return v_->focusWidget() && v_->focusWidget() != hasta; }));
    v_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(v_.get()));
    enfocar(hasta);
    // Cancelled: the call's empty answer is written, as the field receives the text returned.
    SetDatePicker([]() -> QString { return QString(); });
    v_->CmdConsultar();
    EXPECT_EQ(hasta->text(), QString());
    EXPECT_TRUE(ventanas_->pedidos.empty());
}

TEST_F(FiltrosTest, SeveralCustomersAtOnce)
{
    QLineEdit* desde = linea("CLIENTE_DESDE");
    struct Caso {
        const char* antes;
        QStringList picked;
        int respuesta;  // to "¿Desea mantener los contactos?"
        const char* despues;
    };
    const Caso casos[] = {
        {"C1", {QStringLiteral("C2"), QStringLiteral("C3")}, vb::vbYes, "C1, C2,C3"},
        {"C1", {QStringLiteral("C2"), QStringLiteral("C3")}, vb::vbNo, "C2,C3"},
        {"C1", {}, vb::vbYes, "C1, "},
        {"C1", {}, vb::vbNo, ""},
        {"", {QStringLiteral("C4")}, 0, "C4"},
    };
    for (const Caso& c : casos) {
        desde->setText(QString::fromLatin1(c.antes));
        boxes_->clear();
        if (c.respuesta) boxes_->push(c.respuesta);
        ventanas_->respuesta = RespuestaConsulta();
        ventanas_->respuesta.Valores = c.picked;
        gSeleccion.clear();
        v_->ConsultarClientes(0);
        EXPECT_EQ(desde->text(), QString::fromLatin1(c.despues)) << c.despues;
        EXPECT_EQ(boxes_->asked().size(), c.respuesta ? 1u : 0u);
        if (!boxes_->asked().empty()) {
            EXPECT_EQ(boxes_->asked()[0].prompt, QString::fromUtf8("¿Desea mantener los contactos?"));
            EXPECT_EQ(boxes_->asked()[0].title, QStringLiteral("Aviso al operador"));
        }
        EXPECT_TRUE(ventanas_->pedidos.back().CheckBoxes);
        EXPECT_EQ(ventanas_->pedidos.back().CampoDevuelto, QStringLiteral("Codigo"));
        if (!c.picked.isEmpty()) {
            EXPECT_EQ(gSeleccion, c.picked);
        }
    }
}

TEST_F(FiltrosTest, FilePickers)
{
    dialogo_->elegido = QStringLiteral("/home/u/informes/Carta Especial.rpt");
    v_->CmdBusca->click();
    EXPECT_EQ(v_->TxtReporte->text(), QStringLiteral("Carta Especial.rpt"));
    dialogo_->elegido = QStringLiteral("/home/u/docs/lista precios.pdf");
    v_->CmdBusca2->click();
    EXPECT_EQ(v_->TxtDoc->text(), QStringLiteral("/home/u/docs/lista precios.pdf"));
    EXPECT_EQ(dialogo_->vistos, (QStringList{QStringLiteral("Todos los archivos|*.rpt#Buscar Archivos"),
                                             QStringLiteral("Todos los archivos|*.*#Buscar Archivos")}));
    // Cancelled: the dialog's empty name.
    dialogo_->elegido.clear();
    v_->CmdBusca2->click();
    EXPECT_EQ(v_->TxtDoc->text(), QString());
}

TEST_F(FiltrosTest, ProgramButtonsPassTheCustomerCodeWhole)
{
    testing_support::ProgramFolderScope carpeta;
    const QString salida = carpeta.file(QStringLiteral("argumentos.txt"));
    for (const char* programa : {"Cobranzas", "VerCuentaCorriente"}) {
        QFile f(carpeta.file(QString::fromLatin1(programa)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("#!/bin/sh\n{ echo \"%1 $#\"; printf '%s\\n' \"$@\"; } > \"%2.tmp\" && mv "
                               "\"%2.tmp\" \"%2\"\n")
                    .arg(QString::fromLatin1(programa), salida)
                    .toUtf8());
        f.close();
        f.setPermissions(f.permissions() | QFile::ExeOwner);
    }
    FilaCliente fila;
    fila.columnas[kColCuenta] = QStringLiteral("AB 12");
    fila.columnas[kColRazonSocial] = QStringLiteral("Con blanco");
    v_->modelo->Agregar(fila);
    const QModelIndex i =
        v_->orden->mapFromSource(v_->modelo->index(v_->modelo->BuscarClave(QStringLiteral("DAB 12")), 0));
    v_->ListView1->setCurrentIndex(i);

    auto leer = [&salida]() -> QStringList {
        QString texto;
        EXPECT_TRUE(QTest::qWaitFor([&] { return QFile::exists(salida); }, 10000));
        QFile f(salida);
        if (f.open(QIODevice::ReadOnly)) texto = QString::fromUtf8(f.readAll());
        QFile::remove(salida);
        return texto.split(u'\n', Qt::SkipEmptyParts);
    };
    v_->CmdVerCuenta->click();
    QStringList a = leer();
    ASSERT_EQ(a.size(), 2) << a.join(u'|').toStdString();
    EXPECT_EQ(a[0], QStringLiteral("VerCuentaCorriente 1"));
    EXPECT_TRUE(a[1].contains(QStringLiteral("@ParametroAdicional=AB 12;"))) << a[1].toStdString();

    v_->cmdAccesoCobranzas->click();
    a = leer();
    ASSERT_EQ(a.size(), 2) << a.join(u'|').toStdString();
    EXPECT_EQ(a[0], QStringLiteral("Cobranzas 1"));
    EXPECT_TRUE(a[1].contains(QStringLiteral("@ParametroAdicional=;@Cliente=AB 12|;;")))
        << a[1].toStdString();

    // No row selected: the collections program starts with an empty code.
    v_->ListView1->setCurrentIndex(QModelIndex());
    v_->cmdAccesoCobranzas->click();
    a = leer();
    ASSERT_EQ(a.size(), 2);
    EXPECT_TRUE(a[1].contains(QStringLiteral("@ParametroAdicional=;@Cliente=|;;"))) << a[1].toStdString();
}

TEST_F(FiltrosTest, ExcelButtonWritesTheListIntoTheDocumentsFolder)
{
    QTemporaryDir config, documentos;
    QFile dirs(config.filePath(QStringLiteral("user-dirs.dirs")));
    ASSERT_TRUE(dirs.open(QIODevice::WriteOnly));
    dirs.write("XDG_DOCUMENTS_DIR=\"" + QFile::encodeName(documentos.path()) + "\"\n");
    dirs.close();
    const QByteArray previo = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    ASSERT_EQ(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation), documentos.path());
    QStringList abiertos;
    SetAbridorLibro([&abiertos](const QString& a) {
        abiertos << a;
        return true;
    });
    v_->CmdCargar->click();
    ASSERT_GT(v_->modelo->rowCount(), 10);
    v_->CmdExcel->click();
    SetAbridorLibro(nullptr);
    if (previo.isNull())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", previo);
    const QStringList libros = QDir(documentos.path()).entryList(QDir::Files | QDir::Hidden);
    ASSERT_EQ(libros.size(), 1);
    EXPECT_TRUE(libros[0].startsWith(QStringLiteral("Lista_Clientes_")));
    EXPECT_TRUE(libros[0].endsWith(QStringLiteral(".xlsx")));
    EXPECT_TRUE(abiertos.isEmpty());  // no desktop to open it on the offscreen platform
}

}  // namespace
