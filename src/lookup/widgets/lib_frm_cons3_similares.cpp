// The lookup window's extras for articles: F12 reports the selected article as missing stock,
// and a row click shows the article's equivalent articles in a grid over the list, from which a
// double click or Enter picks one as the lookup's value.

#include <QDateTime>
#include <QHeaderView>
#include <QKeyEvent>
#include <QShortcut>
#include <QTableWidget>
#include <QTreeWidget>

#include "db/db_dll.h"
#include "lookup/widgets/lib_frm_cons3.h"
#include "platform/ado/ado.h"
#include "platform/runtime/message_box.h"
#include "platform/runtime/vb_runtime.h"
#include "platform/suite/utilidades_suite.h"

namespace lookup {

namespace {

// The suite's code width for articles.
constexpr int kAnchoArticulo = 25;
// Each entry of the column table in InicializaGridSimilares is one of these columns; column 0 gets
// a title cell but no data in the rows below it.
constexpr int kColumnasGrid = 7;
// This is appended to both sides of each code comparison in the similar-articles statement, so
// codes from different tables match without regard to case or accents, whatever collation each
// column has; the leading spaces keep it apart from the name before it.
const char* const kLatin = "  COLLATE Latin1_General_CI_AI";

// Closes the grid's pick on Enter, as a double click does.
class TeclasGrid : public QObject {
public:
    // The filter's parent is the grid, so the grid deletes it; elegir_ runs the same pick as a
    // double click.
    TeclasGrid(QObject* parent, std::function<void()> elegir) : QObject(parent), elegir_(std::move(elegir)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const int tecla = static_cast<QKeyEvent*>(event)->key();
            if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
                elegir_();
                // Returning true consumes the key, so the grid never also handles Enter itself.
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> elegir_;
};

// An article code in the two forms it may be stored in: as the list shows it and fitted to the
// suite's width. Quoted for the statement.
QString FormasCodigo(const QString& codigo)
{
    // Two quoted values joined by a comma: the code fitted to the suite's width first, then the
    // code as given. Callers put the result inside an IN ( ) list.
    return db::DB_Dll::SQLValue(platform::gUtilidades->AjustarCodigo(codigo, kAnchoArticulo)) +
           QLatin1Char(',') + db::DB_Dll::SQLValue(codigo);
}

}  // namespace

void Lib_FrmCons3::CrearGridSimilares()
{
    // The grid is created hidden, as a child of picFields. TieneSimilares places and shows it,
    // InicializaGridSimilares resets it, and CargaArticulosSimilares fills it.
    MSFlexGrid1 = new QTableWidget(picFields);
    MSFlexGrid1->setObjectName(QStringLiteral("MSFlexGrid1"));
    MSFlexGrid1->horizontalHeader()->hide();
    MSFlexGrid1->verticalHeader()->hide();
    // The grid is read-only with single selection, so currentRow in ElegirSimilar names exactly
    // one row.
    MSFlexGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    MSFlexGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    MSFlexGrid1->resize(vb::TwipsToPixels(7000), vb::TwipsToPixels(2000));
    MSFlexGrid1->hide();
    connect(MSFlexGrid1, &QTableWidget::cellDoubleClicked, this, [this] { ElegirSimilar(); });
    MSFlexGrid1->installEventFilter(new TeclasGrid(MSFlexGrid1, [this] { ElegirSimilar(); }));
    // In article lookups, each click on a list row repeats the equivalence check for the current
    // item, which shows and refills the grid or hides it.
    connect(ListView1, &QTreeWidget::itemClicked, this, [this] {
        if (EsConsultaArticulos) TieneSimilares();
    });
    // The window sees F12 before any of its controls.
    teclaF12_ = new QShortcut(QKeySequence(Qt::Key_F12), this);
    teclaF12_->setContext(Qt::WindowShortcut);
    // The shortcut starts disabled, so F12 does nothing until something enables it.
    teclaF12_->setEnabled(false);
    connect(teclaF12_, &QShortcut::activated, this, [this] { FaltanteDeStock(); });
}

QString Lib_FrmCons3::ValorDeFila(QTreeWidgetItem* item, const QString& columna) const
{
    // IndiceColumna counts from 1 and gives 0 for an unknown header. That is why the item's column
    // is p - 1, and why a missing column or row gives empty text.
    const int p = IndiceColumna(columna);
    if (!item || p == 0) return QString();
    return item->text(p - 1);
}

void Lib_FrmCons3::FaltanteDeStock()
{
    if (!EsConsultaArticulos) return;
    QTreeWidgetItem* item = ListView1->currentItem();
    const QString codigo = ValorDeFila(item, QStringLiteral("idarticulo"));
    const QString descripcion = ValorDeFila(item, QStringLiteral("Descripcion"));
    const int respuesta = platform::MsgBox(
        QStringLiteral("Desea informar el articulo ") + vb::Trim(codigo) + QLatin1Char(' ') +
            vb::Trim(descripcion) + QStringLiteral("\r\n") + QStringLiteral("como un faltante de stock?"),
        vb::vbQuestion | vb::vbYesNo, QStringLiteral("Atención!"));
    // Only an explicit Yes writes the row.
    if (respuesta != vb::vbYes) return;
    // The date goes as a literal both engines read the same way, whatever the workstation's
    // date format; the texts go as quoted values.
    db::gDB->EjecutaConsultaSQL(
        QStringLiteral("INSERT INTO V_MV_FALTANTES (FechaHora,IdArticulo,Descripcion,Usuario) values(") +
        platform::gUtilidades->FechaSQL(QDateTime::currentDateTime()) + QLatin1Char(',') +
        db::DB_Dll::SQLValue(platform::gUtilidades->AjustarCodigo(codigo, kAnchoArticulo)) +
        QLatin1Char(',') + db::DB_Dll::SQLValue(vb::Trim(descripcion)) + QLatin1Char(',') +
        db::DB_Dll::SQLValue(db::gDB->gUsuario) + QLatin1Char(')'));
}

QVariant Lib_FrmCons3::TieneSimilares()
{
    // Every path returns an empty QVariant; the method's effect is the grid's visibility and
    // contents.
    if (!EsConsultaArticulos) return QVariant();
    QTreeWidgetItem* item = ListView1->currentItem();
    const QString codigo = ValorDeFila(item, QStringLiteral("idarticulo"));
    // The pairs are looked for with the code in both forms, as the grid's statement does, so
    // that the grid is shown exactly when it has articles to list.
    const QString formas = FormasCodigo(codigo);
    ado::Recordset rs;
    db::gDB->AbrirRecordset(
        QStringLiteral("select idarticulo1 from b_articulos_equivalencias where idarticulo1 IN (") + formas +
            QStringLiteral(") OR  idArticulo2 IN (") + formas + QLatin1Char(')'),
        rs);
    // If the recordset is closed or no pair holds the code, the grid is hidden. Whatever rows it
    // held before stay in it.
    if (rs.State() != ado::adStateOpen || rs.Eof()) {
        MSFlexGrid1->hide();
    } else {
        const QRect fila = item ? ListView1->visualItemRect(item) : QRect();
        const int izquierda = ListView1->x() + vb::TwipsToPixels(600);
        const int ancho = std::max(vb::TwipsToPixels(1500), ListView1->width() - vb::TwipsToPixels(1800));
        // The grid's top is three row heights below the clicked row. For example, list y 50,
        // viewport y 25, row top 100 and row height 20 give 235. With a list height of 300, (50 +
        // 300) / 2 = 175 is below 235, so the grid moves up by its own height plus 400 twips.
        int arriba = ListView1->y() + ListView1->viewport()->y() + 3 * fila.height() + fila.top();
        if ((ListView1->y() + ListView1->height()) / 2 < arriba)
            arriba -= MSFlexGrid1->height() + vb::TwipsToPixels(400);
        // Clamping to 0 keeps the grid from starting above its parent's top edge.
        MSFlexGrid1->setGeometry(izquierda, std::max(0, arriba), ancho, MSFlexGrid1->height());
        MSFlexGrid1->show();
        MSFlexGrid1->raise();
        // The rows are loaded only after the grid has been placed and shown.
        CargaArticulosSimilares(codigo);
    }
    db::gDB->CierraRecordset(rs);
    return QVariant();
}

void Lib_FrmCons3::InicializaGridSimilares()
{
    // clear also removes the header items. The grid is reset to the header row plus one empty row,
    // which the first record fills.
    MSFlexGrid1->clear();
    MSFlexGrid1->setRowCount(2);
    MSFlexGrid1->setColumnCount(kColumnasGrid);
    struct Columna {
        const char* titulo;
        int ancho;
    };
    static const Columna columnas[kColumnasGrid] = {
        {"", 100},          {"IdArticulo", 1500}, {"Descripción ARTICULOS SIMILARES", 5000},
        {"Stock", 1500},    {"Abreviada", 2000},  {"Marca", 3500},
        {"Cod.Prov", 3000},
    };
    for (int c = 0; c < kColumnasGrid; ++c) {
        // Row 0 is the grid's fixed header row.
        auto* titulo = new QTableWidgetItem(QString::fromUtf8(columnas[c].titulo));
        // Header cells are enabled but not selectable.
        titulo->setFlags(Qt::ItemIsEnabled);
        QFont negrita = titulo->font();
        negrita.setBold(true);
        titulo->setFont(negrita);
        titulo->setBackground(MSFlexGrid1->palette().button());
        MSFlexGrid1->setItem(0, c, titulo);
        MSFlexGrid1->setColumnWidth(c, vb::TwipsToPixels(columnas[c].ancho));
    }
}

void Lib_FrmCons3::CargaArticulosSimilares(const QString& IdArticulo)
{
    // An empty code leaves the grid exactly as it was, without resetting it.
    if (IdArticulo.isEmpty()) return;
    InicializaGridSimilares();
    const QString formas = FormasCodigo(IdArticulo);
    const QString latin = QLatin1String(kLatin);
    // The suite's statement: every pair that holds the code gives a row for each of its two
    // articles, with stock and first price; the outer query drops the article itself.
    const QString sentencia =
        QStringLiteral(
            "SELECT IDARTICULO,DESCRIPCION,DescripAbrev,DescrTipo as Marca,isnull(CANTIDADUD,0) AS "
            "CANTIDADUD,CodigoArtProveedor,") +
        QStringLiteral("Precio1") + QStringLiteral(" AS PRECIO FROM(") +
        QStringLiteral(
            " SELECT TOP 50 m.IDARTICULO, m.DESCRIPCION, m.DescripAbrev, s.CantidadUD, "
            "DescrTipo,m.CodigoArtProveedor, dbo.VT_RubroTipoArtDesc.") +
        QStringLiteral("Precio1") + QStringLiteral(" FROM dbo.VT_RubroTipoArtDesc RIGHT OUTER JOIN") +
        QStringLiteral(" dbo.V_MA_ARTICULOS AS m ON dbo.VT_RubroTipoArtDesc.IDARTICULO") + latin +
        QStringLiteral(" = m.IDARTICULO") + latin + QStringLiteral("  RIGHT OUTER JOIN") +
        QStringLiteral(" dbo.b_articulos_equivalencias AS e ON ") + QStringLiteral(" e.IdArticulo1") + latin +
        QStringLiteral(" = m.IDARTICULO") + latin + QStringLiteral(" OR e.IdArticulo2") + latin +
        QStringLiteral(" = m.IDARTICULO") + latin + QStringLiteral(" OR") + QStringLiteral(" e.IdArticulo2") +
        latin + QStringLiteral(" = m.IDARTICULO") + latin + QStringLiteral(" OR e.IdArticulo1") + latin +
        QStringLiteral(" = m.IDARTICULO") + latin + QStringLiteral(" LEFT OUTER JOIN") +
        QStringLiteral(" dbo.Stk_Stock_UDKG AS s ON m.IDARTICULO") + latin +
        QStringLiteral(" = s.IDArticulo") + QStringLiteral(" COLLATE Latin1_General_CI_AI ") +
        QStringLiteral(" WHERE (e.IdArticulo1 IN (") + formas + QStringLiteral(") OR e.IdArticulo2 IN (") +
        formas + QStringLiteral(")) ") + QStringLiteral(" ") +
        QStringLiteral(" ) AS A WHERE IDARTICULO NOT IN (") + formas + QLatin1Char(')');
    ado::Recordset rs;
    db::gDB->AbrirRecordset(sentencia, rs);
    // If the statement does not open, the grid keeps only its header row and an empty row.
    if (rs.State() != ado::adStateOpen) return;
    bool hubo = false;
    for (; !rs.Eof(); rs.MoveNext()) {
        hubo = true;
        // Each record fills the last, empty row and then adds a new empty row. For example, two
        // records fill rows 1 and 2, and the count ends at 4.
        const int r = MSFlexGrid1->rowCount() - 1;
        auto poner = [&](int c, const QString& texto) {
            MSFlexGrid1->setItem(r, c, new QTableWidgetItem(texto));
        };
        poner(1, vb::Trim(platform::TextoCampo(rs.Value(QStringLiteral("IdArticulo")))));
        poner(2, platform::TextoCampo(rs.Value(QStringLiteral("Descripcion"))));
        const QVariant stock = rs.Value(QStringLiteral("CantidadUd"));
        bool numero = false;
        const double cantidad = stock.toDouble(&numero);
        // The stock is read as a number when the field converts to one; otherwise Val parses the
        // field's text.
        poner(3, vb::CStr(numero ? cantidad : vb::Val(platform::TextoCampo(stock))));
        MSFlexGrid1->item(r, 3)->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        poner(4, platform::TextoCampo(rs.Value(QStringLiteral("Descripabrev"))));
        poner(5, platform::TextoCampo(rs.Value(QStringLiteral("Marca"))));
        poner(6, platform::TextoCampo(rs.Value(QStringLiteral("CodigoArtProveedor"))));
        MSFlexGrid1->setRowCount(r + 2);
    }
    db::gDB->CierraRecordset(rs);
    // With no records there is no notice row, and the grid shows only the header and one blank
    // row.
    if (!hubo) return;
    // The notice goes into the trailing empty row, which is row 3 after two records. It is made
    // the current cell so Enter or a double click starts from there.
    const int ultima = MSFlexGrid1->rowCount() - 1;
    auto* aviso = new QTableWidgetItem(QStringLiteral("* DOBLE CLIC PARA ELEGIR *"));
    aviso->setForeground(QColor(255, 0, 0));
    MSFlexGrid1->setItem(ultima, 2, aviso);
    MSFlexGrid1->setCurrentCell(ultima, 2);
}

void Lib_FrmCons3::ElegirSimilar()
{
    // The notice row has no item in column 1 and row 0 is the header, so picking either one does
    // nothing.
    const QTableWidgetItem* celda = MSFlexGrid1->item(MSFlexGrid1->currentRow(), 1);
    const QString codigo = celda ? vb::Trim(celda->text()) : QString();
    if (MSFlexGrid1->currentRow() <= 0 || codigo.isEmpty()) return;
    // ValorDevuelto is the lookup's result, which the driver reads after the modal run ends.
    ValorDevuelto = codigo;
    hide();
    // done(Accepted) ends the modal run, so the driver sees an accepted lookup holding the similar
    // article's code.
    done(QDialog::Accepted);
}

}  // namespace lookup
