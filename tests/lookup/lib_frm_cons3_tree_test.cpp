// The tree lookup window on the offscreen platform: the family tree of the demo company and the
// tree by code prefixes, find as you type, the new search with F5, checks spreading down the
// levels, and the accept confirming the codes, alone and through the lookup driver.

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include "lookup/widgets/lib_frm_cons3_tree.h"
#include "lookup_test_db.h"

using namespace db;
using namespace lookup;

namespace {

using lookup_test::DemoLookupTest;

// Builds the tree lookup window from a query and a returned field, either directly or through the
// driver, and checks several behaviours: the node shape, the node picked by typing, the query
// rewritten by F5, how checks spread, and the codes handed back. Abrir sets sql, CampoDevuelto and
// CheckBoxes before Form_Load runs the query, then shows the window and waits until it is active
// so key and mouse events reach it. Forma flattens the nodes into "key<parent" strings so a whole
// shape is compared at once. Arbol fills a scratch TMP_ARBOL whose descriptions are "NODO " plus
// the code.
class TreeWindowTest : public DemoLookupTest {
protected:
    // The fields must be set before Form_Load, which reads them; a window that never becomes
    // active fails the test here but is still returned.
    std::unique_ptr<Lib_FrmCons3Tree> Abrir(const QString& sql, const QString& campo, bool checks = false)
    {
        auto v = std::make_unique<Lib_FrmCons3Tree>();
        v->sql = sql;
        v->CampoDevuelto = campo;
        v->CheckBoxes = checks;
        v->Form_Load();
        v->show();
        v->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(v.get()));
        return v;
    }
    // Each node as "key<parent key", in the order added.
    static QStringList Forma(const Lib_FrmCons3Tree& v)
    {
        QStringList out;
        for (QTreeWidgetItem* n : v.Nodos())
            out << Lib_FrmCons3Tree::Clave(n) + QLatin1Char('<') + Lib_FrmCons3Tree::Clave(n->parent());
        return out;
    }
    void Arbol(const QStringList& codigos)
    {
        // Values go through SQLValue, so each code and description is quoted as an SQL literal.
        exec(QStringLiteral("CREATE TABLE TMP_ARBOL (CODIGO TEXT, DESCRIPCION TEXT)"));
        for (const QString& c : codigos)
            exec(QStringLiteral("INSERT INTO TMP_ARBOL VALUES (") + DB_Dll::SQLValue(c) +
                 QStringLiteral(", ") + DB_Dll::SQLValue(QString(QStringLiteral("NODO ") + c)) +
                 QStringLiteral(")"));
    }
    static QString Actual(const Lib_FrmCons3Tree& v)
    {
        return Lib_FrmCons3Tree::Clave(v.TreeV->currentItem());
    }
};

// Keys are "A" plus the code, so the family 0101 is node A0101 under A01.
TEST_F(TreeWindowTest, FamiliesHangFromTheirRelative)
{
    auto v = Abrir(QStringLiteral("SELECT IdFamilia, Descripcion FROM V_TA_FAMILIAS"),
                   QStringLiteral("IDFAMILIA"));
    EXPECT_EQ(Forma(*v),
              QStringList({"A<", "A01<A", "A0101<A01", "A010101<A0101", "A0102<A01", "A02<A", "A0201<A02"}));
    EXPECT_EQ(v->Nodo(QStringLiteral("A0101"))->text(0), QStringLiteral("0101 - CONSERVAS"));
    // The root is the "Consulta..." node and starts expanded, while the families below it start
    // collapsed.
    EXPECT_EQ(v->Nodos()[0]->text(0), QStringLiteral("Consulta..."));
    EXPECT_TRUE(v->Nodos()[0]->isExpanded());
    EXPECT_FALSE(v->Nodo(QStringLiteral("A01"))->isExpanded());
    // Form_Load replaces a family query with its own TOP 100 PERCENT form carrying a subselect.
    EXPECT_TRUE(v->sql.startsWith(
        QLatin1String("SELECT     TOP 100 PERCENT IdFamilia, Descripcion, (SELECT     TOP 1")));
    // No message box is raised for a well formed family tree.
    EXPECT_TRUE(boxes_->asked().empty());
}

TEST_F(TreeWindowTest, RowsHangFromTheLongestCodePrefix)
{
    Arbol({QStringLiteral("01"), QStringLiteral("0101"), QStringLiteral("010101"), QStringLiteral("02")});
    auto v = Abrir(QStringLiteral("SELECT CODIGO, DESCRIPCION FROM TMP_ARBOL ORDER BY CODIGO"),
                   QStringLiteral("CODIGO"));
    // Each code hangs under the longest code already added that prefixes it, so 010101 goes under
    // 0101, not under 01.
    EXPECT_EQ(Forma(*v), QStringList({"A<", "A01<A", "A0101<A01", "A010101<A0101", "A02<A"}));

    exec(QStringLiteral("INSERT INTO TMP_ARBOL VALUES ('010', 'NODO 010')"));
    v->Form_Load();
    // Reloading rebuilds the tree from scratch; with 010 present, 0101 now hangs under A010
    // instead of A01.
    EXPECT_EQ(Forma(*v), QStringList({"A<", "A01<A", "A010<A01", "A0101<A010", "A010101<A0101", "A02<A"}));

    // A repeated code cannot be added: its box, and Ignore goes on with the next row.
    exec(QStringLiteral(
        "INSERT INTO TMP_ARBOL VALUES ('03', 'NODO 03'), ('03', 'OTRO 03'), ('0301', 'NODO 0301')"));
    // Queues the answer to the box that the second 03 raises.
    boxes_->push(5);
    v->Form_Load();
    ASSERT_EQ(boxes_->asked().size(), 1u);
    EXPECT_TRUE(boxes_->asked()[0].title.contains(QLatin1String("ArmarTreeVAutomatico")));
    // The first six nodes are the earlier ones; the repeated 03 is dropped and 0301 hangs under
    // the first one.
    EXPECT_EQ(Forma(*v).mid(6), QStringList({"A03<A", "A0301<A03"}));

    // A query without rows leaves the root alone.
    v->sql = QStringLiteral("SELECT CODIGO, DESCRIPCION FROM TMP_ARBOL WHERE 1 = 0");
    v->Form_Load();
    EXPECT_EQ(Forma(*v), QStringList({"A<"}));
}

TEST_F(TreeWindowTest, TypingSelectsTheFirstNodeByCodeOrDescription)
{
    auto v = Abrir(QStringLiteral("SELECT IdFamilia, Descripcion FROM V_TA_FAMILIAS"),
                   QStringLiteral("IDFAMILIA"));
    QLineEdit* caja = v->CmbSearch[0]->lineEdit();
    // Matching ignores case: "lav" finds the description of family 0201.
    QTest::keyClicks(caja, QStringLiteral("lav"));
    EXPECT_EQ(Actual(*v), QStringLiteral("A0201"));
    caja->clear();
    QTest::keyClicks(caja, QStringLiteral("0101"));
    EXPECT_EQ(Actual(*v), QStringLiteral("A0101"));
    caja->clear();
    QTest::keyClicks(caja, QStringLiteral("cOn"));  // the root's "Consulta..." comes first
    EXPECT_EQ(Actual(*v), QStringLiteral("A"));
    // Down arrow in the search box moves the focus into the tree.
    QTest::keyClick(caja, Qt::Key_Down);
    EXPECT_TRUE(v->TreeV->hasFocus());
}

TEST_F(TreeWindowTest, F5NarrowsTheQueryByDescriptionAndConditionsAccumulate)
{
    Arbol({QStringLiteral("01"), QStringLiteral("0101"), QStringLiteral("02")});
    exec(QStringLiteral("UPDATE TMP_ARBOL SET DESCRIPCION = 'O''BRIEN' WHERE CODIGO = '02'"));
    auto v = Abrir(QStringLiteral("SELECT CODIGO, DESCRIPCION FROM TMP_ARBOL"), QStringLiteral("CODIGO"));
    QLineEdit* caja = v->CmbSearch[0]->lineEdit();
    QTest::keyClicks(caja, QStringLiteral("NODO"));
    // F5 appends a Descripcion like condition to sql, empties the box and reloads; 02, now
    // O'BRIEN, falls out.
    QTest::keyClick(caja, Qt::Key_F5);
    EXPECT_EQ(v->sql,
              QStringLiteral("SELECT CODIGO, DESCRIPCION FROM TMP_ARBOL where Descripcion like '%NODO%' "));
    EXPECT_EQ(v->CmbSearch[0]->currentText(), QString());
    EXPECT_EQ(Forma(*v), QStringList({"A<", "A01<A", "A0101<A01"}));
    QTest::keyClicks(caja, QStringLiteral("1"));
    // A second F5 joins its condition with " and " to the one already there.
    QTest::keyClick(caja, Qt::Key_F5);
    EXPECT_EQ(v->sql,
              QStringLiteral("SELECT CODIGO, DESCRIPCION FROM TMP_ARBOL where Descripcion like '%NODO%'  and "
                             "Descripcion like '%1%' "));
    // An apostrophe stays inside the value.
    v->sql = QStringLiteral("SELECT CODIGO, DESCRIPCION FROM TMP_ARBOL ORDER BY CODIGO");
    v->Form_Load();
    QTest::keyClicks(caja, QStringLiteral("o'b"));
    QTest::keyClick(caja, Qt::Key_F5);
    // With ORDER BY present the condition goes before it, and the apostrophe is doubled inside the
    // literal.
    EXPECT_EQ(
        v->sql,
        QStringLiteral(
            "SELECT CODIGO, DESCRIPCION FROM TMP_ARBOL  where Descripcion like '%o''b%' ORDER BY CODIGO"));
    EXPECT_EQ(Forma(*v), QStringList({"A<", "A02<A"}));
    EXPECT_TRUE(boxes_->asked().empty());

    // A family tree shows the whole tree again.
    auto f = Abrir(QStringLiteral("SELECT IdFamilia, Descripcion FROM V_TA_FAMILIAS"),
                   QStringLiteral("IDFAMILIA"));
    QTest::keyClicks(f->CmbSearch[0]->lineEdit(), QStringLiteral("LAV"));
    QTest::keyClick(f->CmbSearch[0]->lineEdit(), Qt::Key_F5);
    // A family query keeps all seven nodes after F5, so the filter does not narrow that tree.
    EXPECT_EQ(f->Nodos().size(), 7u);
}

TEST_F(TreeWindowTest, ChecksSpreadSixLevelsDownAndNotUp)
{
    QStringList codigos;
    QString c;
    // Codes 1, 12, 123 and so on up to 12345678, so each node has exactly one child.
    for (int n = 1; n <= 8; ++n) codigos << (c += QString::number(n));
    Arbol(codigos);
    auto v = Abrir(QStringLiteral("SELECT CODIGO, DESCRIPCION FROM TMP_ARBOL ORDER BY CODIGO"),
                   QStringLiteral("CODIGO"), true);
    auto marca = [&](const char* clave) {
        return v->Nodo(QString::fromLatin1(clave))->checkState(0) == Qt::Checked;
    };
    // Checking A12 reaches down six levels to A12345678 but leaves its parent A1 unchecked.
    v->Nodo(QStringLiteral("A12"))->setCheckState(0, Qt::Checked);
    EXPECT_FALSE(marca("A1"));
    EXPECT_TRUE(marca("A12345678"));  // six levels below A12
    // Unchecking spreads down the same six levels.
    v->Nodo(QStringLiteral("A12"))->setCheckState(0, Qt::Unchecked);
    EXPECT_FALSE(marca("A12345678"));
    v->Nodo(QStringLiteral("A1"))->setCheckState(0, Qt::Checked);
    EXPECT_TRUE(marca("A1234567"));
    EXPECT_FALSE(marca("A12345678"));  // the seventh level keeps its state
    // Aceptar returns the checked codes without the "A", in tree order, so 1 through 1234567.
    v->Aceptar();
    EXPECT_EQ(*v->Valores, codigos.mid(0, 7));
}

TEST_F(TreeWindowTest, CheckedFamiliesAndPositionsComeBackConfirmed)
{
    auto v = Abrir(QStringLiteral("SELECT IdFamilia, Descripcion FROM V_TA_FAMILIAS"),
                   QStringLiteral("idfamilia"), true);
    QTest::mouseClick(v->TreeV->viewport(), Qt::LeftButton);
    v->Nodo(QStringLiteral("A01"))->setCheckState(0, Qt::Checked);
    v->Nodo(QStringLiteral("A0201"))->setCheckState(0, Qt::Checked);
    // Return accepts the checks and hides the window.
    QTest::keyClick(v->TreeV, Qt::Key_Return);
    EXPECT_FALSE(v->isVisible());
    // A01 brings its whole subtree, and A0201 is checked on its own.
    EXPECT_EQ(*v->Valores, QStringList({"01", "0101", "010101", "0102", "0201"}));

    auto p =
        Abrir(QStringLiteral(
                  "SELECT IDPOSICION, DESCRIPCION FROM MA_POSICIONES UNION ALL SELECT 'P09', 'NO EXISTE'"),
              QStringLiteral("IDPOSICION"), true);
    // Checking the root checks every row, yet the root itself and P09, which is absent from
    // MA_POSICIONES, are left out.
    p->Nodo(QStringLiteral("A"))->setCheckState(0, Qt::Checked);
    p->Aceptar();
    EXPECT_EQ(*p->Valores, QStringList({"P01", "P0101"}));

    auto x = Abrir(QStringLiteral("SELECT IDPOSICION, DESCRIPCION FROM MA_POSICIONES"),
                   QStringLiteral("OTRA"), true);
    x->Nodo(QStringLiteral("AP01"))->setCheckState(0, Qt::Checked);
    x->Aceptar();
    EXPECT_TRUE(x->Valores->isEmpty());
}

// The tree window on screen, once the driver shows it.
Lib_FrmCons3Tree* ArbolAbierto()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* v = qobject_cast<Lib_FrmCons3Tree*>(w); v && v->isVisible()) return v;
    return nullptr;
}

// One driver run: the field to return, the lookup passed to the driver, the node to accept, and
// the value expected back.
struct CasoArbol {
    const char* campo;
    QString sql;
    const char* clave;  // the node selected ("" cancels)
    // Empty when the run is cancelled, when the root is chosen, or when the code is not confirmed.
    QString valor;
};

TEST_F(TreeWindowTest, TheDriverShowsTheTreeAndGetsTheConfirmedCode)
{
    const std::vector<CasoArbol> casos = {
        {"IDFAMILIA", QStringLiteral("V_TA_FAMILIAS"), "A0101", QStringLiteral("0101")},
        {"IDFAMILIA", QStringLiteral("SELECT IdFamilia, Descripcion FROM V_TA_FAMILIAS"), "A", QString()},
        {"IDPOSICION", QStringLiteral("SELECT IDPOSICION, DESCRIPCION FROM MA_POSICIONES"), "AP0101",
         QStringLiteral("P0101")},
        {"CODIGO", QStringLiteral("SELECT CODIGO, DESCRIPCION FROM TA_CCOSTO"), "A200",
         QStringLiteral("200")},
        {"CODIGO", QStringLiteral("SELECT CODIGO, DESCRIPCION FROM MA_CUENTAS WHERE CODIGO = '1101'"),
         "A1101", QStringLiteral("1101")},
        {"CODIGO", QStringLiteral("SELECT 'ZZ9', 'NINGUNA'"), "AZZ9", QString()},
        {"CODIGO", QStringLiteral("SELECT CODIGO, DESCRIPCION FROM TA_CCOSTO"), "", QString()},
    };
    for (const CasoArbol& c : casos) {
        SCOPED_TRACE(std::string(c.campo) + " " + c.clave);
        bool visto = false;
        // Each zero timer fires inside the driver's modal loop and looks for the window again, up
        // to the given number of tries.
        std::function<void(int)> esperar = [&](int intentos) {
            QTimer::singleShot(0, [&, intentos] {
                Lib_FrmCons3Tree* v = ArbolAbierto();
                if (!v) {
                    if (intentos > 0) esperar(intentos - 1);
                    return;
                }
                visto = true;
                if (*c.clave == 0) {
                    QTest::mouseClick(v->cmdCancelar, Qt::LeftButton);
                    return;
                }
                v->TreeV->setCurrentItem(v->Nodo(QString::fromLatin1(c.clave)));
                QTest::keyClick(v->TreeV, Qt::Key_Return);
            });
        };
        // The wait is armed before ConsultaSearch because that call blocks in the window's modal
        // loop until the window closes.
        esperar(200);
        gConsultas->CampoDevuelto = QString::fromLatin1(c.campo);
        gConsultas->ConsultaSearch(c.sql, nullptr, QString(), nullptr, QString(), QString(), true);
        EXPECT_TRUE(visto);
        EXPECT_EQ(gConsultas->ValorDevuelto.toString(), c.valor);
    }
}

// Through the driver the tree window opens with the focus in its search box, so typing finds a
// node at once; its design menu is there, with nothing that opens it.
TEST_F(TreeWindowTest, OpensWithTheFocusInTheSearchBox)
{
    Arbol({QStringLiteral("01"), QStringLiteral("0101"), QStringLiteral("02")});
    bool enLaCaja = false;
    bool menuVisible = true;
    QString actual;
    QStringList menu;
    lookup_test::Conductor<Lib_FrmCons3Tree> c;
    c.accion = [&](Lib_FrmCons3Tree& v) {
        // The checks run only if the window becomes active with a focused widget; otherwise the
        // defaults make the expectations below fail.
        if (QTest::qWaitForWindowActive(&v) && QApplication::focusWidget()) {
            enLaCaja = QApplication::focusWidget() == v.CmbSearch[0] ||
                       QApplication::focusWidget() == v.CmbSearch[0]->lineEdit();
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("02"));
            actual = Actual(v);
            menu = lookup_test::ItemsDeMenu(v);
            menuVisible = v.MNU_Emergente->isVisible();
        }
        // Cancel always runs, so the modal loop ends and ConsultaSearch returns.
        v.cmdCancelar->click();
    };
    c.Esperar();
    gConsultas->CampoDevuelto = QStringLiteral("CODIGO");
    gConsultas->ConsultaSearch(QStringLiteral("SELECT CODIGO, DESCRIPCION FROM TMP_ARBOL"), nullptr,
                               QString(), nullptr, QString(), QString(), true);
    ASSERT_TRUE(c.vista);
    EXPECT_TRUE(enLaCaja);
    EXPECT_EQ(actual, QStringLiteral("A02"));
    EXPECT_EQ(menu, (QStringList{"MNU_Llena:Llenar Con Posibles Valores", "MNU_Separador:-",
                                 "MNU_Cancelar:Cancelar"}));
    // The design menu has its items but stays hidden.
    EXPECT_FALSE(menuVisible);
}

}  // namespace

namespace {

TEST_F(TreeWindowTest, ACodeOfBothCostCentresAndAccountsComesFromTheCostCentre)
{
    // The cost centre code is stored with a leading space, so it differs from the account code
    // 1101 only by that space.
    exec(QStringLiteral("INSERT INTO TA_CCOSTO (CODIGO, DESCRIPCION) VALUES (' 1101', 'CAJA CENTRAL')"));
    auto v = Abrir(QStringLiteral("SELECT CODIGO, DESCRIPCION FROM MA_CUENTAS WHERE CODIGO = '1101'"),
                   QStringLiteral("Codigo"));
    v->TreeV->setCurrentItem(v->Nodo(QStringLiteral("A1101")));
    QTest::mouseClick(v->CmdAceptar, Qt::LeftButton);
    EXPECT_FALSE(v->isVisible());
    // The accepted value keeps the leading space, so it comes from TA_CCOSTO rather than from the
    // MA_CUENTAS row that was queried.
    EXPECT_EQ(v->ValorDevuelto.toString(), QStringLiteral(" 1101"));
}

}  // namespace
