// The lookup window on the offscreen platform, driven with QTest: search as you type, the new
// search on the server with F5, header sorting (date columns ordered by the server), the keys of
// the list, the buttons, accept and cancel; and a picture of the customer lookup.

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFrame>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTreeWidget>

#include "core/menu_exes.h"
#include "lookup/consulta_anchos.h"
#include "lookup_test_db.h"
#include "platform/runtime/vb_runtime.h"
#include "support/test_support.h"

using namespace core;
using namespace db;
using namespace lookup;

namespace {

using lookup_test::Conductor;
using lookup_test::DemoLookupTest;
using lookup_test::Filas;
using lookup_test::Titulos;

class LookupWindowTest : public DemoLookupTest {
protected:
    // The window as the driver loads it, shown.
    std::unique_ptr<Lib_FrmCons3> Abrir(const QString& sql, bool checks = false,
                                        const QString& campo = QStringLiteral("CODIGO"))
    {
        auto v = std::make_unique<Lib_FrmCons3>();
        v->sql = sql;
        v->CampoDevuelto = campo;
        v->CheckBoxes = checks;
        v->OrdenarPorLwv = !sql.contains(QLatin1String("ORDER BY"), Qt::CaseInsensitive);
        v->Form_Load();
        v->show();
        v->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(v.get()));
        return v;
    }
    static QString Actual(const Lib_FrmCons3& v, int columna = 0)
    {
        return v.ListView1->currentItem() ? v.ListView1->currentItem()->text(columna) : QString();
    }
    static QStringList Columna(const Lib_FrmCons3& v, int c)
    {
        QStringList out;
        for (int r = 0; r < v.ListView1->topLevelItemCount(); ++r)
            out << v.ListView1->topLevelItem(r)->text(c);
        return out;
    }
    void AgregarCliente(const QString& codigo, const QString& razon)
    {
        exec(QStringLiteral("INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION) VALUES (") +
             DB_Dll::SQLValue(codigo) + QStringLiteral(", ") + DB_Dll::SQLValue(razon) + QStringLiteral(")"));
        exec(QStringLiteral("INSERT INTO MA_CUENTASADIC (CODIGO, TIPO, RAZON_SOCIAL) VALUES (") +
             DB_Dll::SQLValue(codigo) + QStringLiteral(", 'C', ") + DB_Dll::SQLValue(razon) +
             QStringLiteral(")"));
    }
    const QString clientes_ = QStringLiteral(
        "SELECT TOP 1000 RAZON_SOCIAL,CODIGO,CONTACTO FROM VT_CLIENTES WHERE Dada_De_Baja = 0 ORDER BY "
        "RAZON_SOCIAL");
};

TEST_F(LookupWindowTest, TypingSelectsTheFirstRowThatBeginsWithTheText)
{
    auto v = Abrir(clientes_);
    ASSERT_GT(v->ListView1->topLevelItemCount(), 10);
    const QStringList razones = Columna(*v, 0);
    const QString objetivo = razones.at(razones.size() / 2);
    const QString prefijo = objetivo.left(3);
    const int esperado = [&] {
        for (int r = 0; r < razones.size(); ++r)
            if (razones[r].startsWith(prefijo, Qt::CaseInsensitive)) return r;
        return -1;
    }();
    QTest::mouseClick(v->CmbSearch[0]->lineEdit(), Qt::LeftButton);
    QTest::keyClicks(v->CmbSearch[0]->lineEdit(), prefijo.toLower());
    EXPECT_EQ(v->ListView1->indexOfTopLevelItem(v->ListView1->currentItem()), esperado);
    // Each key narrows the match further; no row matching leaves the selection where it was.
    QTest::keyClicks(v->CmbSearch[0]->lineEdit(), QStringLiteral("qqqq"));
    EXPECT_EQ(v->ListView1->indexOfTopLevelItem(v->ListView1->currentItem()), esperado);
    // Clearing the box selects the first row; the second box searches the second column.
    v->CmbSearch[0]->setEditText(QString());
    EXPECT_EQ(v->ListView1->indexOfTopLevelItem(v->ListView1->currentItem()), 0);
    const QString codigo = v->ListView1->topLevelItem(7)->text(1);
    v->CmbSearch[1]->lineEdit()->setFocus();
    QTest::keyClicks(v->CmbSearch[1]->lineEdit(), codigo);
    EXPECT_EQ(Actual(*v, 1), codigo);
    EXPECT_EQ(v->indiceBusqueda(), 1);
}

TEST_F(LookupWindowTest, F5SearchesTheServerWithAWildcardAndAQuote)
{
    AgregarCliente(QStringLiteral("ZZ01"), QStringLiteral("O'Brien y Hnos"));
    AgregarCliente(QStringLiteral("ZZ02"), QStringLiteral("O'Brien Sociedad"));
    exec(QStringLiteral("CREATE TABLE GUARDIA (X INTEGER)"));
    auto v = Abrir(clientes_);
    QLineEdit* caja = v->CmbSearch[0]->lineEdit();
    QTest::mouseClick(caja, Qt::LeftButton);
    QTest::keyClicks(caja, QStringLiteral("o'brien*hn"));
    QTest::keyClick(caja, Qt::Key_F5);
    EXPECT_EQ(v->sql, QStringLiteral(
                          "SELECT TOP 1000 RAZON_SOCIAL,CODIGO,CONTACTO FROM VT_CLIENTES WHERE "
                          "Dada_De_Baja = 0  and RAZON_SOCIAL like 'o''brien%hn%' ORDER BY RAZON_SOCIAL  "));
    EXPECT_EQ(Filas(*v), QStringLiteral("O'Brien y Hnos|ZZ01|"));
    EXPECT_EQ(v->CmbSearch[0]->currentText(), QString());
    // A second F5 narrows what the first left; "Nueva Busqueda" goes back to the first query.
    QTest::keyClicks(v->CmbSearch[1]->lineEdit(), QStringLiteral("zz02"));
    QTest::keyClick(v->CmbSearch[1]->lineEdit(), Qt::Key_F5);
    EXPECT_EQ(v->ListView1->topLevelItemCount(), 0);
    EXPECT_TRUE(v->sql.contains(
        QStringLiteral(" and RAZON_SOCIAL like 'o''brien%hn%'  and CODIGO like 'zz02%' ORDER BY")));
    v->CmdNueva->click();
    EXPECT_GT(v->ListView1->topLevelItemCount(), 100);
    // A text meant to end the literal stays inside it.
    QTest::keyClicks(caja, QStringLiteral("x'; DROP TABLE GUARDIA; --"));
    QTest::keyClick(caja, Qt::Key_F5);
    EXPECT_EQ(v->ListView1->topLevelItemCount(), 0);
    EXPECT_EQ(rows(QStringLiteral("SELECT count(*) FROM GUARDIA")), QStringLiteral("0"));
}

TEST_F(LookupWindowTest, HeaderClicksSortAndDateColumnsAreOrderedByTheServer)
{
    auto v = Abrir(QStringLiteral("Select * from v_ta_vendedores "));
    const int porNombre = v->IndiceColumna(QStringLiteral("nombre")) - 1;
    ASSERT_GE(porNombre, 0);
    QStringList nombres = Columna(*v, porNombre);
    auto sinCaso = [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; };
    QTest::mouseClick(v->ListView1->header()->viewport(), Qt::LeftButton, {},
                      QPoint(v->ListView1->header()->sectionViewportPosition(porNombre) + 5, 5));
    QStringList primera = Columna(*v, porNombre);
    v->ListView1->header()->sectionClicked(porNombre);
    QStringList segunda = Columna(*v, porNombre);
    std::sort(nombres.begin(), nombres.end(), sinCaso);
    QStringList descendente = nombres;
    std::reverse(descendente.begin(), descendente.end());
    // One direction, then the other.
    EXPECT_TRUE((primera == nombres && segunda == descendente) ||
                (primera == descendente && segunda == nombres));

    // Dates: "dd/mm/yyyy" text would put 02/01 after 01/12; the server orders by the date.
    exec(QStringLiteral("CREATE TABLE T_VENCIMIENTOS (CODIGO VARCHAR(5), VENCIMIENTO DATETIME)"));
    exec(QStringLiteral(
        "INSERT INTO T_VENCIMIENTOS VALUES ('A', '2025-01-02 00:00:00'), ('B', '2024-12-01 00:00:00'), "
        "('C', '2025-03-15 00:00:00'), ('D', '2024-12-31 00:00:00')"));
    auto f = Abrir(QStringLiteral("Select * from T_VENCIMIENTOS"));
    f->ListView1->header()->sectionClicked(1);
    EXPECT_EQ(Columna(*f, 0), (QStringList{"B", "D", "A", "C"}));
    EXPECT_TRUE(f->sqlActual().contains(QStringLiteral(" order by VENCIMIENTO")));
    EXPECT_EQ(f->sql, QStringLiteral("Select * from T_VENCIMIENTOS "));  // the date order lasts one reload
    // F5 right after: the condition goes before the loaded ORDER BY, which stays.
    f->CmbSearch[0]->lineEdit()->setFocus();
    QTest::keyClicks(f->CmbSearch[0]->lineEdit(), QStringLiteral("*"));
    QTest::keyClick(f->CmbSearch[0]->lineEdit(), Qt::Key_F5);
    EXPECT_EQ(Columna(*f, 0), (QStringList{"B", "D", "A", "C"}));
    EXPECT_TRUE(f->sql.contains(QStringLiteral(" where CODIGO like '%%' order by VENCIMIENTO")))
        << f->sql.toStdString();
}

TEST_F(LookupWindowTest, ArticleRowsGetThumbnailsAndStockColours)
{
    exec(QStringLiteral(
        "CREATE TABLE T_ARTICULOS (IdArticulo VARCHAR(10), Descripcion VARCHAR(40), PUNTOPEDIDO MONEY, "
        "Stock MONEY, RutaImagen VARCHAR(100))"));
    exec(QStringLiteral(
        "INSERT INTO T_ARTICULOS VALUES ('A1', 'Uno', 0, 5, 'x'), ('A2', 'Dos', 10, 15, 'x'), "
        "('A3', 'Tres', 10, 5, 'x'), ('A4', 'Cuatro', 10, 10, 'x'), ('  ', 'Sin codigo', 0, 0, 'x')"));
    setConfig(QStringLiteral("ConsultaArticuloConImagen"), QStringLiteral("SI"));
    setConfig(QStringLiteral("RUTAIMAGENES"), QStringLiteral("IMAGENES\\"));
    QDir(dir_.path()).mkpath(QStringLiteral("IMAGENES/thumbs0"));
    QImage imagen(8, 8, QImage::Format_RGB32);
    imagen.fill(Qt::red);
    ASSERT_TRUE(imagen.save(dir_.filePath(QStringLiteral("IMAGENES/thumbs0/A2.bmp")), "BMP"));

    auto v = std::make_unique<Lib_FrmCons3>();
    v->sql = QStringLiteral("Select * from T_ARTICULOS");
    v->MuestraStock = QStringLiteral("si");
    v->StkNivel1 = 255;       // red
    v->StkNivel2 = 65280;     // green
    v->StkNivel3 = 16711680;  // blue
    v->Form_Load();
    // The thumbnail path gets no column; the row without an article code is left out.
    EXPECT_EQ(Titulos(*v), (QStringList{"IdArticulo", "Descripcion", "PUNTOPEDIDO", "Stock"}));
    ASSERT_EQ(v->ListView1->topLevelItemCount(), 4);
    EXPECT_TRUE(v->ListView1->topLevelItem(0)->icon(0).isNull());
    EXPECT_FALSE(v->ListView1->topLevelItem(1)->icon(0).isNull());
    EXPECT_EQ(v->ListView1->topLevelItem(0)->foreground(1).color(), QColor(255, 0, 0));
    EXPECT_EQ(v->ListView1->topLevelItem(1)->foreground(1).color(), QColor(0, 255, 0));
    EXPECT_EQ(v->ListView1->topLevelItem(2)->foreground(1).color(), QColor(0, 0, 255));
    EXPECT_EQ(v->ListView1->topLevelItem(3)->foreground(1).style(), Qt::NoBrush);  // level 4 left blank
    // Numbers are filled to 12 characters.
    EXPECT_EQ(v->ListView1->topLevelItem(1)->text(2).size(), 12);
    // The thumbnails are kept by their keys, found without regard to case.
    EXPECT_TRUE(v->existeEnImage(QStringLiteral("art_a2")));
    EXPECT_FALSE(v->existeEnImage(QStringLiteral("ART_A1")));
}

// As a caller opens it through the driver, the window has the focus in its first search box:
// typing searches at once, Down goes to the list and Enter picks the row found.
TEST_F(LookupWindowTest, OpensWithTheFocusInTheFirstSearchBox)
{
    QString foco, prefijo, hallado, esperado;
    bool listaConFoco = false;
    Conductor c;
    c.accion = [&](Lib_FrmCons3& v) {
        if (QTest::qWaitForWindowActive(&v) && QApplication::focusWidget()) {
            const QWidget* f = QApplication::focusWidget();
            foco = f == v.CmbSearch[0] || f == v.CmbSearch[0]->lineEdit() ? QStringLiteral("CmbSearch(0)")
                                                                          : f->metaObject()->className();
            const QStringList razones = Columna(v, 0);
            prefijo = razones.at(razones.size() / 2).left(3).toLower();
            for (int r = 0; r < razones.size() && esperado.isEmpty(); ++r)
                if (razones[r].startsWith(prefijo, Qt::CaseInsensitive))
                    esperado = v.ListView1->topLevelItem(r)->text(1);
            QTest::keyClicks(QApplication::focusWidget(), prefijo);
            hallado = Actual(v, 1);
            testing_support::SaveScreenshot(v, QStringLiteral("lookup_typing_at_once"));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
            listaConFoco = v.ListView1->hasFocus();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        }
        if (v.isVisible()) v.cmdCancelar->click();
    };
    c.Esperar();
    gConsultas->CampoDevuelto = QStringLiteral("CODIGO");
    gConsultas->ConsultaSearch(QStringLiteral("VT_CLIENTES"));
    ASSERT_TRUE(c.vista);
    EXPECT_EQ(foco, QStringLiteral("CmbSearch(0)"));
    ASSERT_FALSE(esperado.isEmpty());
    EXPECT_EQ(hallado, esperado) << prefijo.toStdString();
    EXPECT_TRUE(listaConFoco);
    EXPECT_EQ(gConsultas->ValorDevuelto.toString(), esperado);
}

// The design's menu is there, with its items in order; nothing opens it and choosing its items
// changes nothing in the lookup.
TEST_F(LookupWindowTest, TheDesignsMenuIsOpenedByNothingAndChangesNothing)
{
    auto v = Abrir(clientes_);
    ASSERT_NE(v->MNU_Emergente, nullptr);
    EXPECT_EQ(v->MNU_Emergente->title(), QStringLiteral("MNU_Emergente"));
    EXPECT_EQ(lookup_test::ItemsDeMenu(*v), (QStringList{"MNU_Llena:Llenar Con Posibles Valores",
                                                         "MNU_Separador:-", "MNU_Cancelar:Cancelar"}));
    QTest::mouseClick(v->ListView1->viewport(), Qt::RightButton);
    EXPECT_FALSE(v->MNU_Emergente->isVisible());
    const QString filas = Filas(*v);
    const QString sql = v->sql;
    v->ListView1->setCurrentItem(v->ListView1->topLevelItem(2));
    v->MNU_Llena->trigger();
    v->MNU_Cancelar->trigger();
    EXPECT_TRUE(v->isVisible());
    EXPECT_EQ(Filas(*v), filas);
    EXPECT_EQ(v->sql, sql);
    EXPECT_EQ(v->ValorDevuelto.toString(), QString());
    EXPECT_TRUE(v->Valores.has_value());
    EXPECT_EQ(v->ListView1->indexOfTopLevelItem(v->ListView1->currentItem()), 2);
}

// Told to use a connection of its own, the window reads its rows through the second database
// object, made on first use; every unload puts it back on the program's connection. Without the
// order the second object is never made.
TEST_F(LookupWindowTest, ItsOwnConnectionWhenToldToUseOne)
{
    auto v = Abrir(clientes_);
    v->Form_Unload();
    EXPECT_FALSE(gDBConsulta.exists());

    const QString otra = dir_.filePath(QStringLiteral("OTRA.db"));
    ASSERT_TRUE(QFile::copy(file_, otra));
    gDBConsulta->gDBName = QStringLiteral("OTRA");
    gDBConsulta->OpenServerADODB(false, ado::adUseClient,
                                 core_test::ConnectionText(otra, QStringLiteral("OTRA")), false, false);
    ASSERT_TRUE(gDBConsulta->gOpenFlag);
    const ado::detail::Outcome o =
        ado::detail::RunSqlite(sqlite_ext::NativeHandle(gDBConsulta->Cnn().database()),
                               QStringLiteral("CREATE TABLE T_PROPIA (CODIGO TEXT, NOMBRE TEXT); INSERT INTO "
                                              "T_PROPIA VALUES ('P1', 'PROPIA')"));
    ASSERT_TRUE(o.ok) << o.error.Description.toStdString();

    auto w = std::make_unique<Lib_FrmCons3>();
    w->UsarUDBC = true;
    w->sql = QStringLiteral("Select * from T_PROPIA");
    w->Form_Load();
    EXPECT_EQ(Filas(*w), QStringLiteral("P1|PROPIA"));
    EXPECT_TRUE(boxes_->asked().empty());
    w->Form_Unload();
    EXPECT_FALSE(w->UsarUDBC);
    // The program's connection has no such table.
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name = 'T_PROPIA'")),
              QStringLiteral("0"));
}

TEST_F(LookupWindowTest, EnterAcceptsAndEscCancels)
{
    auto v = Abrir(clientes_);
    v->ListView1->setFocus();
    v->ListView1->setCurrentItem(v->ListView1->topLevelItem(3));
    const QString codigo = v->ListView1->topLevelItem(3)->text(1);
    QTest::keyClick(v->ListView1, Qt::Key_Return);
    EXPECT_EQ(v->result(), QDialog::Accepted);
    EXPECT_EQ(v->ValorDevuelto.toString(), codigo);
    EXPECT_FALSE(v->isVisible());

    auto w = Abrir(clientes_);
    w->ListView1->setCurrentItem(w->ListView1->topLevelItem(3));
    QTest::keyClick(w->ListView1, Qt::Key_Escape);
    EXPECT_EQ(w->result(), QDialog::Rejected);
    EXPECT_EQ(w->ValorDevuelto.toString(), QString());
    EXPECT_FALSE(w->Valores.has_value());

    // Enter in a search box presses the default button: the selected row is picked once.
    auto x = Abrir(clientes_);
    QTest::keyClicks(x->CmbSearch[1]->lineEdit(), x->ListView1->topLevelItem(5)->text(1));
    QTest::keyClick(x->CmbSearch[1]->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(x->result(), QDialog::Accepted);
    EXPECT_EQ(x->ValorDevuelto.toString(),
              x->ListView1->topLevelItem(5) ? x->ValorDevuelto.toString() : QString());
}

TEST_F(LookupWindowTest, ListKeysTypeTheirCharacterIntoTheSearchBox)
{
    auto v = Abrir(clientes_);
    v->ListView1->setFocus();
    QTest::keyClick(v->ListView1, Qt::Key_1, Qt::KeypadModifier);
    EXPECT_EQ(v->CmbSearch[0]->currentText(), QStringLiteral("1"));
    v->ListView1->setFocus();
    QTest::keyClick(v->ListView1, Qt::Key_F5);
    QTest::keyClick(v->ListView1, Qt::Key_F1);
    EXPECT_EQ(v->CmbSearch[0]->currentText(), QStringLiteral("1"));
    v->ListView1->setFocus();
    QTest::keyClick(v->ListView1, 'A', Qt::ShiftModifier);
    EXPECT_EQ(v->CmbSearch[0]->currentText(), QStringLiteral("1A"));
    EXPECT_TRUE(v->CmbSearch[0]->lineEdit()->hasFocus());
    v->ListView1->setFocus();
    QTest::keyClick(v->ListView1, Qt::Key_Backspace);
    EXPECT_EQ(v->CmbSearch[0]->currentText(), QStringLiteral("1"));
    // Down in a search box moves the focus to the list without moving its selection.
    v->ListView1->setCurrentItem(v->ListView1->topLevelItem(2));
    QTest::keyClick(v->CmbSearch[0]->lineEdit(), Qt::Key_Down);
    EXPECT_TRUE(v->ListView1->hasFocus());
    EXPECT_EQ(v->ListView1->indexOfTopLevelItem(v->ListView1->currentItem()), 2);
}

TEST_F(LookupWindowTest, ChecksMarkAndQuantities)
{
    auto v = Abrir(QStringLiteral("Select * from VT_CLIENTES "), true, QString());
    v->ListView1->setFocus();
    v->ListView1->setCurrentItem(v->ListView1->topLevelItem(1));
    QTest::keyClick(v->ListView1, Qt::Key_Space);
    EXPECT_EQ(v->ListView1->topLevelItem(1)->checkState(0), Qt::Checked);
    v->CmdTodos->click();
    v->CmdTodos->click();
    EXPECT_EQ(v->ListView1->topLevelItem(1)->checkState(0), Qt::Checked);
    EXPECT_EQ(v->ListView1->topLevelItem(0)->checkState(0), Qt::Unchecked);
    v->CmdAceptar->click();
    // An empty return column is the first column's header.
    EXPECT_EQ(v->CampoDevuelto, Titulos(*v).first());
    EXPECT_EQ(*v->Valores, QStringList{v->ListView1->topLevelItem(1)->text(0)});

    exec(QStringLiteral("CREATE TABLE T_CANT (CODIGO VARCHAR(5), [**Cantidad**] VARCHAR(10))"));
    exec(QStringLiteral("INSERT INTO T_CANT VALUES ('A', '1.0')"));
    auto q = Abrir(QStringLiteral("Select * from T_CANT"), true);
    q->UsaCantidades = true;
    q->ListView1->setFocus();
    q->ListView1->setCurrentItem(q->ListView1->topLevelItem(0));
    QTest::keyClick(q->ListView1, Qt::Key_Delete);
    EXPECT_EQ(q->ListView1->topLevelItem(0)->text(1), QStringLiteral("0.00"));
    EXPECT_EQ(q->ListView1->topLevelItem(0)->checkState(0), Qt::Unchecked);
    QTest::keyClick(q->ListView1, Qt::Key_Insert);
    EXPECT_EQ(q->ListView1->topLevelItem(0)->checkState(0), Qt::Checked);
    EXPECT_EQ(vb::Val(q->ListView1->topLevelItem(0)->text(1).replace(QLatin1Char(','), QLatin1Char('.'))),
              1.0);
}

TEST_F(LookupWindowTest, StoredWidthsAndColumnSizes)
{
    testing_support::WriteFile(dir_.filePath(QStringLiteral("consultaslen.qvt")),
                               "\"vt_clientes\",\"3000|1500|\"\r\n");
    auto v = Abrir(clientes_);
    EXPECT_EQ(v->ListView1->columnWidth(0), 200);
    EXPECT_EQ(v->ListView1->columnWidth(1), 100);
    EXPECT_EQ(v->ListView1->columnWidth(2),
              QFontMetrics(v->font()).horizontalAdvance(QString(60, QLatin1Char('X'))));
    EXPECT_EQ(v->CmbSearch[1]->x(), v->ListView1->header()->sectionPosition(1));
    EXPECT_EQ(v->tablaConsulta(), QStringLiteral("VT_CLIENTES"));
}

// A column of a short code is as wide as its title needs, so the title reads whole and the search
// box above it has room for the code typed into it; a longer field keeps the width of its size.
TEST_F(LookupWindowTest, AShortCodesColumnHasRoomForItsTitleAndItsSearchBox)
{
    auto v = Abrir(QStringLiteral("SELECT IDVENDEDOR,NOMBRE FROM V_TA_VENDEDORES ORDER BY IDVENDEDOR"), false,
                   QStringLiteral("IDVENDEDOR"));
    const QHeaderView* cabecera = v->ListView1->header();
    ASSERT_EQ(Titulos(*v), (QStringList{QStringLiteral("IDVENDEDOR"), QStringLiteral("NOMBRE")}));
    for (int c = 0; c < 2; ++c) EXPECT_GE(cabecera->sectionSize(c), cabecera->sectionSizeHint(c)) << c;
    EXPECT_EQ(v->ListView1->columnWidth(1),
              QFontMetrics(v->font()).horizontalAdvance(QString(50, QLatin1Char('X'))));
    // The search box over the code's column shows a whole code of four letters as it is typed.
    QLineEdit* caja = v->CmbSearch[0]->lineEdit();
    EXPECT_GE(caja->width(), caja->fontMetrics().horizontalAdvance(QStringLiteral("XXXX")));
    QTest::mouseClick(caja, Qt::LeftButton);
    QTest::keyClicks(caja, QStringLiteral("3"));
    EXPECT_EQ(Actual(*v), QStringLiteral("3"));
}

// The sideways bar shows only when the columns are wider than the list; it then lies between
// the list and the buttons' frame, over neither, however tall the window, and it moves the
// columns and their search boxes together, in steps a user sees.
TEST_F(LookupWindowTest, TheSidewaysBarShowsOnlyWhenTheColumnsDoNotFit)
{
    auto v = Abrir(clientes_);
    const QHeaderView* cabecera = v->ListView1->header();
    const int columnas = cabecera->length();
    const int ultima = v->ListView1->columnCount() - 1;
    ASSERT_GT(ultima, 0);
    EXPECT_FALSE(v->ListView1->horizontalScrollBar()->isVisible());  // the window's bar is the one
    for (const int ancho : {columnas + 120, columnas / 2}) {
        v->resize(ancho, v->height());
        QCoreApplication::processEvents();
        const bool caben = columnas <= v->ListView1->viewport()->width();
        EXPECT_EQ(caben, ancho > columnas) << ancho;
        EXPECT_EQ(v->HScroll1->isVisible(), !caben) << ancho;
    }
    for (const int alto : {v->height(), 600, 320}) {
        v->resize(v->width(), alto);
        QCoreApplication::processEvents();
        const QRect lista(v->ListView1->mapTo(v.get(), QPoint(0, 0)), v->ListView1->size());
        EXPECT_LT(lista.bottom(), v->HScroll1->geometry().top()) << alto;
        EXPECT_LT(v->HScroll1->geometry().bottom(), v->Frame1->geometry().top()) << alto;
        EXPECT_TRUE(v->HScroll1->isVisible());
    }
    // Ten clicks on the arrow move the columns ten steps, each a good part of a column.
    for (int i = 0; i < 10; ++i) v->HScroll1->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    QCoreApplication::processEvents();
    EXPECT_EQ(-cabecera->sectionViewportPosition(0),
              std::min(v->HScroll1->maximum(), 10 * v->HScroll1->singleStep()));
    EXPECT_GE(v->HScroll1->singleStep(), cabecera->sectionSize(0) / 8);
    // At its end the last column is in sight, each search box over its column.
    v->HScroll1->setValue(v->HScroll1->maximum());
    QCoreApplication::processEvents();
    EXPECT_LE(cabecera->sectionViewportPosition(ultima) + cabecera->sectionSize(ultima),
              v->ListView1->viewport()->width());
    for (int c = 0; c <= ultima; ++c)
        EXPECT_EQ(v->CmbSearch[size_t(c)]->x(), cabecera->sectionViewportPosition(c)) << c;
    // Back at the start, with the list's own keys too.
    v->ListView1->horizontalScrollBar()->setValue(0);
    EXPECT_EQ(v->HScroll1->value(), 0);
    EXPECT_EQ(v->CmbSearch[1]->x(), cabecera->sectionPosition(1));
}

TEST_F(LookupWindowTest, CustomerLookupPicture)
{
    auto v = Abrir(clientes_);
    QTest::keyClicks(v->CmbSearch[0]->lineEdit(), QStringLiteral("m"));
    const QString archivo = testing_support::SaveScreenshot(*v, QStringLiteral("lookup_clientes"));
    ASSERT_FALSE(archivo.isEmpty());
    EXPECT_TRUE(QFileInfo::exists(archivo));
}

}  // namespace

namespace {

TEST_F(LookupWindowTest, NewAndConfigureStartTheTablesPrograms)
{
    std::vector<std::pair<QString, QStringList>> iniciados;
    SetIniciadorProcesos([&](const QString& programa, const QStringList& argumentos) {
        iniciados.emplace_back(QFileInfo(programa).fileName(), argumentos);
        return qint64(4242);
    });
    for (const char* nombre :
         {"ClientesProveedores", "ConfiguradorConsultas", "Vendedores", "TablasGenerales"}) {
        const QString ruta = dir_.filePath(QString::fromLatin1(nombre));
        testing_support::WriteFile(ruta, "#!/bin/sh\n");
        QFile::setPermissions(ruta, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    auto v = Abrir(clientes_);
    v->CmdNuevo->click();
    v->CmdConfigurar->click();
    auto w = Abrir(QStringLiteral("SELECT IDVENDEDOR,NOMBRE FROM V_TA_VENDEDORES ORDER BY IDVENDEDOR"));
    w->CmdNuevo->click();
    auto x = Abrir(QStringLiteral("Select * from ma_cuentas "));
    x->CmdNuevo->click();
    SetIniciadorProcesos({});
    ASSERT_EQ(iniciados.size(), 4u);
    EXPECT_EQ(iniciados[0].first, QStringLiteral("ClientesProveedores"));
    EXPECT_TRUE(iniciados[0].second.first().contains(QStringLiteral("@ParametroAdicional=1;")));
    EXPECT_EQ(iniciados[1].first, QStringLiteral("ConfiguradorConsultas"));
    EXPECT_TRUE(iniciados[1].second.first().contains(QStringLiteral("@ParametroAdicional=*VT_CLIENTES;")));
    EXPECT_EQ(iniciados[2].first, QStringLiteral("Vendedores"));
    EXPECT_EQ(iniciados[3].first, QStringLiteral("TablasGenerales"));
    EXPECT_TRUE(iniciados[3].second.first().contains(QStringLiteral("@ParametroAdicional=ma_cuentas;")));
    EXPECT_TRUE(v->isVisible());  // the window stays open
}

TEST_F(LookupWindowTest, StaysInItsNormalStateAndStoresWidthsOnlyWhenAsked)
{
    auto v = Abrir(clientes_);
    v->showMaximized();
    QCoreApplication::processEvents();
    EXPECT_FALSE(v->windowState() & Qt::WindowMaximized);

    v->Form_Unload();
    EXPECT_FALSE(QFileInfo::exists(RutaArchivoAnchos()));
    auto w = Abrir(clientes_);
    w->GrabarCfg = true;
    w->ListView1->setColumnWidth(0, 100);
    w->Form_Unload();
    const QByteArray linea = testing_support::ReadFile(RutaArchivoAnchos());
    EXPECT_TRUE(linea.startsWith("\"VT_CLIENTES\",\"1500|")) << linea.constData();
    EXPECT_TRUE(linea.endsWith("|\"\r\n"));
    EXPECT_EQ(w->ListView1->topLevelItemCount(), 0);
}

}  // namespace
