// Article lookups on the offscreen platform: F12 reports the selected article as missing stock,
// a row click shows its equivalent articles in the grid over the list, and a double click or
// Enter in the grid picks one.

#include <QComboBox>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>

#include "lookup_test_db.h"
#include "platform/runtime/message_box.h"
#include "platform/runtime/vb_runtime.h"

using namespace db;
using namespace lookup;

namespace {

using lookup_test::Conductor;
using lookup_test::DemoLookupTest;

const QString kArticulos = QStringLiteral("SELECT IDARTICULO, DESCRIPCION FROM V_MA_ARTICULOS");

class SimilarArticlesTest : public DemoLookupTest {
protected:
    void SetUp() override
    {
        DemoLookupTest::SetUp();
        // The F12 test expects this user name in the Usuario column of the missing-stock row it
        // inserts.
        gDB->gUsuario = QStringLiteral("vendedor1");
    }
    // Builds the form the way each test needs it: it returns IDARTICULO, sorts by the list, loads
    // and shows. It then waits until the window is active so the simulated clicks and keys reach
    // it. EXPECT_TRUE is used because gtest's ASSERT macros only work in functions returning void.
    std::unique_ptr<Lib_FrmCons3> Abrir(const QString& sql)
    {
        auto v = std::make_unique<Lib_FrmCons3>();
        v->sql = sql;
        v->CampoDevuelto = QStringLiteral("IDARTICULO");
        v->OrdenarPorLwv = true;
        v->Form_Load();
        v->show();
        v->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(v.get()));
        return v;
    }
    // Linear search on the text of column 0. On a miss it records a failure and returns nullptr,
    // and Clic's ASSERT_TRUE then stops that helper.
    static QTreeWidgetItem* Fila(Lib_FrmCons3& v, const QString& codigo)
    {
        for (int r = 0; r < v.ListView1->topLevelItemCount(); ++r)
            if (v.ListView1->topLevelItem(r)->text(0) == codigo) return v.ListView1->topLevelItem(r);
        ADD_FAILURE() << "no row " << codigo.toStdString();
        return nullptr;
    }
    static void Clic(Lib_FrmCons3& v, const QString& codigo)
    {
        QTreeWidgetItem* item = Fila(v, codigo);
        ASSERT_TRUE(item);
        // Clicks are given in viewport coordinates, so the item's visual rectangle is used
        // directly.
        QTest::mouseClick(v.ListView1->viewport(), Qt::LeftButton, {},
                          v.ListView1->visualItemRect(item).center());
    }
    // The grid's rows as "c1|c2|...|c6", rows joined by ";".
    static QString Grid(const Lib_FrmCons3& v)
    {
        // Column 0 is skipped. A cell with no item adds an empty field, so every row keeps its
        // separators; for example, an empty row with six columns after column 0 gives "|||||".
        QStringList filas;
        for (int r = 0; r < v.MSFlexGrid1->rowCount(); ++r) {
            QStringList celdas;
            for (int c = 1; c < v.MSFlexGrid1->columnCount(); ++c)
                celdas << (v.MSFlexGrid1->item(r, c) ? v.MSFlexGrid1->item(r, c)->text() : QString());
            filas << celdas.join(QLatin1Char('|'));
        }
        return filas.join(QLatin1Char(';'));
    }
    static void DobleClic(Lib_FrmCons3& v, int fila)
    {
        // Aims at column 1 of the given row. It sends a single click first and then the double
        // click, both at the centre of that cell.
        const QRect celda = v.MSFlexGrid1->visualRect(v.MSFlexGrid1->model()->index(fila, 1));
        QTest::mouseClick(v.MSFlexGrid1->viewport(), Qt::LeftButton, {}, celda.center());
        QTest::mouseDClick(v.MSFlexGrid1->viewport(), Qt::LeftButton, {}, celda.center());
    }
};

TEST_F(SimilarArticlesTest, RowClickShowsOrHidesTheGridOfEquivalents)
{
    auto v = Abrir(kArticulos);
    EXPECT_FALSE(v->MSFlexGrid1->isVisible());
    Clic(*v, QStringLiteral("TORN38"));
    ASSERT_TRUE(v->MSFlexGrid1->isVisible());
    // The expected four rows are the header, the two equivalents of TORN38 and the hint row at the
    // end.
    QStringList filas = Grid(*v).split(QLatin1Char(';'));
    ASSERT_EQ(filas.size(), 4);
    EXPECT_EQ(filas[0],
              QString::fromUtf8("IdArticulo|Descripción ARTICULOS SIMILARES|Stock|Abreviada|Marca|Cod.Prov"));
    // The two equivalents are sorted before comparing, so the test does not depend on the order
    // the query returns them in.
    QStringList articulos = filas.mid(1, 2);
    articulos.sort();
    // The stock 12.5 is built with vb::CStr, so the expected text uses whatever decimal separator
    // that conversion produces.
    EXPECT_EQ(articulos,
              QStringList({QStringLiteral("TORN38G|TORNILLO 3/8 GALVANIZADO|") + vb::CStr(12.5) +
                               QStringLiteral("|TORN 3/8 G|FIXA|PRV-101"),
                           QStringLiteral("TORN38Z|TORNILLO 3/8 ZINCADO|0|TORN 3/8 Z|ACME|PRV-102")}));
    EXPECT_EQ(filas[3], QStringLiteral("|* DOBLE CLIC PARA ELEGIR *||||"));
    // Only the hint text in column 2 of the last row is checked for red.
    EXPECT_EQ(v->MSFlexGrid1->item(3, 2)->foreground().color(), QColor(255, 0, 0));
    EXPECT_EQ(v->MSFlexGrid1->currentColumn(), 2);
    // Column 3 holds the stock, and it is expected left-aligned even though it is numeric.
    EXPECT_EQ(v->MSFlexGrid1->item(1, 3)->textAlignment(), int(Qt::AlignLeft | Qt::AlignVCenter));
    // The width is given in twips and compared after the runtime's conversion to pixels.
    EXPECT_EQ(v->MSFlexGrid1->columnWidth(2), vb::TwipsToPixels(5000));

    // Clicking a row without equivalents hides the grid again after TORN38 showed it.
    Clic(*v, QStringLiteral("ARAND38"));  // no equivalents
    EXPECT_FALSE(v->MSFlexGrid1->isVisible());

    Clic(*v, QStringLiteral("CLAVO2"));  // equivalent only to itself: header and one empty row
    EXPECT_TRUE(v->MSFlexGrid1->isVisible());
    EXPECT_EQ(v->MSFlexGrid1->rowCount(), 2);
    // Section 1 is the single data row: six empty cells.
    EXPECT_EQ(Grid(*v).section(QLatin1Char(';'), 1), QStringLiteral("|||||"));
}

TEST_F(SimilarArticlesTest, DoubleClickOrEnterInTheGridPicksTheArticle)
{
    auto v = Abrir(kArticulos);
    Clic(*v, QStringLiteral("TORN38"));
    ASSERT_EQ(v->MSFlexGrid1->rowCount(), 4);
    // Double-clicking the hint row picks nothing: the window stays open and no value is returned.
    DobleClic(*v, 3);  // the hint row
    EXPECT_TRUE(v->isVisible());
    EXPECT_EQ(v->ValorDevuelto.toString(), QString());
    // Row 1 holds one of the two equivalents; which one depends on the query's order, hence the
    // check on its prefix only.
    DobleClic(*v, 1);
    EXPECT_FALSE(v->isVisible());
    EXPECT_EQ(v->ValorDevuelto.toString(), v->MSFlexGrid1->item(1, 1)->text());
    EXPECT_TRUE(v->ValorDevuelto.toString().startsWith(QLatin1String("TORN38")));

    // Enter through the driver: the code comes back, the values stay empty.
    Conductor c;
    // The action is armed before ConsultaSearch, which is the call that opens the window the
    // action works on.
    c.accion = [&](Lib_FrmCons3& w) {
        Clic(w, QStringLiteral("TORN38"));
        // The grid is searched for TORN38Z because its row number is not fixed. If it is not
        // found, the current cell stays where the click left it.
        for (int r = 1; r < w.MSFlexGrid1->rowCount(); ++r)
            if (w.MSFlexGrid1->item(r, 1) && w.MSFlexGrid1->item(r, 1)->text() == QLatin1String("TORN38Z"))
                w.MSFlexGrid1->setCurrentCell(r, 1);
        QTest::keyClick(w.MSFlexGrid1, Qt::Key_Return);
    };
    c.Esperar();
    gConsultas->CampoDevuelto = QStringLiteral("IDARTICULO");
    gConsultas->ConsultaSearch(kArticulos);
    EXPECT_TRUE(c.vista);
    EXPECT_EQ(gConsultas->ValorDevuelto.toString(), QStringLiteral("TORN38Z"));
    // After Enter, Valores holds a value, but it is an empty one.
    ASSERT_TRUE(gConsultas->Valores.has_value());
    EXPECT_TRUE(gConsultas->Valores->isEmpty());
}

TEST_F(SimilarArticlesTest, F12ReportsTheSelectedArticleAsMissingStock)
{
    auto v = Abrir(kArticulos);
    Clic(*v, QStringLiteral("TORN38"));
    // boxes_ answers the next message box with the pushed value and records what was asked.
    boxes_->push(vb::vbNo);
    QTest::keyClick(v->ListView1, Qt::Key_F12);
    ASSERT_EQ(boxes_->asked().size(), 1u);
    EXPECT_EQ(
        boxes_->asked()[0].prompt,
        QStringLiteral("Desea informar el articulo TORN38 TORNILLO 3/8 X 2\r\ncomo un faltante de stock?"));
    EXPECT_EQ(boxes_->asked()[0].title, QString::fromUtf8("Atención!"));
    EXPECT_EQ(boxes_->asked()[0].style, vb::vbQuestion | vb::vbYesNo);
    // Answering No writes nothing to the missing-stock table.
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM V_MV_FALTANTES")), QStringLiteral("0"));

    boxes_->push(vb::vbYes);
    // One second is taken off the start time because the stored time keeps only whole seconds.
    const QDateTime antes = QDateTime::currentDateTime().addSecs(-1);
    // F12 sent to the search combo's line edit has the same effect as on the list.
    QTest::keyClick(v->CmbSearch[0]->lineEdit(), Qt::Key_F12);  // from any control of the window
    EXPECT_EQ(boxes_->asked().size(), 2u);
    EXPECT_EQ(rows(QStringLiteral("SELECT IdArticulo, Descripcion, Usuario FROM V_MV_FALTANTES")),
              QStringLiteral("                   TORN38|TORNILLO 3/8 X 2|vendedor1"));
    // Only the first 19 characters are kept, and a 'T' separator becomes a space, so both ISO and
    // space-separated timestamps parse with the same format.
    const QString fecha = rows(QStringLiteral("SELECT FechaHora FROM V_MV_FALTANTES"))
                              .left(19)
                              .replace(QLatin1Char('T'), QLatin1Char(' '));
    const QDateTime cuando = QDateTime::fromString(fecha, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    EXPECT_TRUE(cuando.isValid())
        << rows(QStringLiteral("SELECT FechaHora FROM V_MV_FALTANTES")).toStdString();
    EXPECT_GE(cuando, antes);
    // Reporting a missing article leaves the lookup open.
    EXPECT_TRUE(v->isVisible());

    // An apostrophe in the description stays a value.
    exec(QStringLiteral(
        "UPDATE MA_ARTICULOS SET DESCRIPCION = 'CLAVO 2'' X100' WHERE trim(IDARTICULO) = 'CLAVO2'"));
    // Form_Load reloads the list so the click sees the new description.
    v->Form_Load();
    Clic(*v, QStringLiteral("CLAVO2"));
    boxes_->push(vb::vbYes);
    QTest::keyClick(v->ListView1, Qt::Key_F12);
    // The doubled quote in the UPDATE stores a single apostrophe, and the report stores it
    // unchanged.
    EXPECT_EQ(
        rows(QStringLiteral("SELECT Descripcion FROM V_MV_FALTANTES WHERE trim(IdArticulo) = 'CLAVO2'")),
        QStringLiteral("CLAVO 2' X100"));
}

TEST_F(SimilarArticlesTest, OtherLookupsLeaveF12AndRowClicksAlone)
{
    // A lookup over clients rather than articles.
    auto v = Abrir(QStringLiteral("SELECT RAZON_SOCIAL, CODIGO FROM VT_CLIENTES"));
    QTest::mouseClick(v->ListView1->viewport(), Qt::LeftButton, {},
                      v->ListView1->visualItemRect(v->ListView1->topLevelItem(0)).center());
    QTest::keyClick(v->ListView1, Qt::Key_F12);
    EXPECT_TRUE(boxes_->asked().empty());
    EXPECT_FALSE(v->MSFlexGrid1->isVisible());

    // An article lookup without an article column: F12 asks about an empty code.
    auto a = Abrir(QStringLiteral("SELECT DESCRIPCION FROM V_MA_ARTICULOS"));
    QTest::mouseClick(a->ListView1->viewport(), Qt::LeftButton, {},
                      a->ListView1->visualItemRect(a->ListView1->topLevelItem(0)).center());
    EXPECT_FALSE(a->MSFlexGrid1->isVisible());
    boxes_->push(vb::vbNo);
    // Because there is no IDARTICULO column, the code in the prompt is empty, which leaves two
    // spaces after "articulo".
    QTest::keyClick(a->ListView1, Qt::Key_F12);
    ASSERT_EQ(boxes_->asked().size(), 1u);
    EXPECT_TRUE(boxes_->asked()[0].prompt.startsWith(QLatin1String("Desea informar el articulo  ")));
}

}  // namespace
