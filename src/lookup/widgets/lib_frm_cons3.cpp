/*
 * Runs a lookup statement in a modal dialog and hands back what the user picks. MostrarLista
 * copies a request into the window and calls Form_Load. Form_Load opens the recordset, has
 * Encolumnar build one column and one search box per field, has Leer copy every row into the list,
 * and then closes the recordset, so the list keeps only text. Typing in a box jumps to the first
 * matching row. Header clicks sort the list, and new searches or date ordering reload through
 * Form_Load with a changed statement. Aceptar or Cancelar fills ValorDevuelto and Valores, which
 * MostrarLista reads after exec returns.
 */
#include "lookup/widgets/lib_frm_cons3.h"

#include <algorithm>

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QFontMetrics>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QSignalBlocker>
#include <QTreeWidget>

#include "core/command_line.h"
#include "core/config_store.h"
#include "core/menu_exes.h"
#include "db/db_dll.h"
#include "lookup/consulta_sql.h"
#include "platform/ado/ado.h"
#include "platform/runtime/app_info.h"
#include "platform/runtime/message_box.h"
#include "platform/runtime/settings.h"
#include "platform/runtime/vb_runtime.h"
#include "platform/suite/utilidades_suite.h"

namespace lookup {

namespace {

// Only ADO currency, numeric and integer count. These columns get a fixed width of 12 characters
// in Encolumnar and go through CompletarTexto in Leer. Other numeric types, such as double, are
// handled as text.
bool EsNumerico(int tipo)
{
    return tipo == ado::adCurrency || tipo == ado::adNumeric || tipo == ado::adInteger;
}

// Used for field names, table names, column titles and configuration answers such as "SI".
bool Igual(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The list sorts by the text of a column, without regard to case.
class Fila : public QTreeWidgetItem {
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    // Numbers are compared as text as well, so "10" sorts before "9". Without an owning tree the
    // comparison falls back to column 0.
    bool operator<(const QTreeWidgetItem& other) const override
    {
        const int c = treeWidget() ? treeWidget()->sortColumn() : 0;
        return text(c).compare(other.text(c), Qt::CaseInsensitive) < 0;
    }
};

// With CheckBoxes off, marks are kept out of sight in this data role; Marcada and Marcar hide
// which of the two stores is in use.
constexpr int kRolMarca = Qt::UserRole + 1;  // the mark of a row without check box

// A colour number as the suite stores it (red in the low byte); nothing for a blank value.
std::optional<QColor> Color(const QVariant& v)
{
    // A blank, null or invalid value gives no colour, so the row keeps the list's default
    // foreground.
    if (!v.isValid() || v.isNull() || vb::Trim(v.toString()).isEmpty()) return std::nullopt;
    // Example: 33023 (0x80FF) gives red 255, green 128 and blue 0.
    const qint64 n = static_cast<qint64>(vb::Val(v.toString()));
    return QColor(static_cast<int>(n & 0xFF), static_cast<int>((n >> 8) & 0xFF),
                  static_cast<int>((n >> 16) & 0xFF));
}

}  // namespace

Lib_FrmCons3::Lib_FrmCons3(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Consulta..."));
    setObjectName(QStringLiteral("Lib_FrmCons3"));
    // Sizes are given in twips and converted to pixels, here and throughout the constructor.
    resize(vb::TwipsToPixels(7260), vb::TwipsToPixels(6255));

    Label1 = new QLabel(QStringLiteral("CONSULTA"), this);
    Label1->setGeometry(0, 0, vb::TwipsToPixels(7215), vb::TwipsToPixels(375));
    CmdNuevo = new QPushButton(QStringLiteral("N&uevo"), this);
    CmdNuevo->setGeometry(0, 0, vb::TwipsToPixels(1095), vb::TwipsToPixels(375));
    CmdTodos = new QPushButton(QStringLiteral("&Marcar"), this);
    CmdTodos->setGeometry(vb::TwipsToPixels(1080), 0, vb::TwipsToPixels(1095), vb::TwipsToPixels(375));
    CmdConfigurar = new QPushButton(QStringLiteral("Co&nfigurar"), this);
    CmdConfigurar->setGeometry(vb::TwipsToPixels(2160), 0, vb::TwipsToPixels(1095), vb::TwipsToPixels(375));
    // The label spans the same top strip as the three buttons; lowering it keeps the buttons drawn
    // and clickable above it.
    Label1->lower();

    picFields = new QWidget(this);
    picFields->setObjectName(QStringLiteral("picFields"));
    picFields->setGeometry(0, vb::TwipsToPixels(360), vb::TwipsToPixels(7200), vb::TwipsToPixels(4695));
    // Search box 0 is created now, so it exists before any column does.
    CajaBusqueda(0)->setGeometry(0, 0, vb::TwipsToPixels(1815), vb::TwipsToPixels(315));

    ListView1 = new QTreeWidget(picFields);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setGeometry(0, vb::TwipsToPixels(360), vb::TwipsToPixels(7335), vb::TwipsToPixels(4335));
    ListView1->setRootIsDecorated(false);
    ListView1->setUniformRowHeights(true);
    ListView1->setAllColumnsShowFocus(true);
    ListView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListView1->setSelectionMode(QAbstractItemView::SingleSelection);
    ListView1->header()->setSectionsClickable(true);
    ListView1->header()->setStretchLastSection(false);
    ListView1->installEventFilter(this);
    // Each header click goes to ColumnaClic, which also flips the sort direction.
    connect(ListView1->header(), &QHeaderView::sectionClicked, this, [this](int c) { ColumnaClic(c); });
    // A double-click accepts the row, the same as the Aceptar button.
    connect(ListView1, &QTreeWidget::itemDoubleClicked, this, [this] { Aceptar(); });

    // The window's sideways bar is the list's: it shows only when the columns are wider than the
    // list, and it moves the columns and their search boxes together. Moving the strip itself,
    // which is never wider than the window, would only push the columns out of sight.
    ListView1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    HScroll1 = new QScrollBar(Qt::Horizontal, this);
    HScroll1->setGeometry(0, vb::TwipsToPixels(5160), vb::TwipsToPixels(7215), vb::TwipsToPixels(255));
    HScroll1->hide();
    QScrollBar* desplazamiento = ListView1->horizontalScrollBar();
    // The two bars move each other. The blocker stops the echo back into the list, and because the
    // blocked bar emits nothing, HScroll1_Change is called by hand.
    connect(HScroll1, &QScrollBar::valueChanged, desplazamiento, &QScrollBar::setValue);
    connect(desplazamiento, &QScrollBar::valueChanged, this, [this](int v) {
        const QSignalBlocker bloqueo(HScroll1);
        HScroll1->setValue(v);
        HScroll1_Change();
    });
    // Queued: the list sets its steps after its range.
    connect(
        desplazamiento, &QScrollBar::rangeChanged, this, [this] { HScroll1_Rango(); }, Qt::QueuedConnection);

    Frame1 = new QFrame(this);
    Frame1->setGeometry(vb::TwipsToPixels(120), vb::TwipsToPixels(5400), vb::TwipsToPixels(7200),
                        vb::TwipsToPixels(735));
    CmdAceptar = new QPushButton(QStringLiteral("&Aceptar"), Frame1);
    CmdAceptar->setGeometry(vb::TwipsToPixels(323), vb::TwipsToPixels(120), vb::TwipsToPixels(1695),
                            vb::TwipsToPixels(495));
    // Enter accepts. The other buttons lose autoDefault, so focusing one of them does not take
    // Enter away from Aceptar.
    CmdAceptar->setDefault(true);
    cmdCancelar = new QPushButton(QStringLiteral("&Cancelar"), Frame1);
    cmdCancelar->setGeometry(vb::TwipsToPixels(2760), vb::TwipsToPixels(120), vb::TwipsToPixels(1695),
                             vb::TwipsToPixels(495));
    CmdNueva = new QPushButton(QStringLiteral("&Nueva Busqueda"), Frame1);
    CmdNueva->setGeometry(vb::TwipsToPixels(5160), vb::TwipsToPixels(120), vb::TwipsToPixels(1695),
                          vb::TwipsToPixels(495));
    for (QPushButton* b : {CmdNuevo, CmdTodos, CmdConfigurar, cmdCancelar, CmdNueva})
        b->setAutoDefault(false);

    connect(CmdAceptar, &QPushButton::clicked, this, [this] { Aceptar(); });
    connect(cmdCancelar, &QPushButton::clicked, this, [this] { Cancelar(); });
    connect(CmdNueva, &QPushButton::clicked, this, [this] { CmdNueva_Click(); });
    connect(CmdTodos, &QPushButton::clicked, this, [this] { CmdTodos_Click(); });
    connect(CmdConfigurar, &QPushButton::clicked, this, [this] { CmdConfigurar_Click(); });
    connect(CmdNuevo, &QPushButton::clicked, this, [this] { CmdNuevo_Click(); });

    lblFieldName = new QLabel(picFields);
    lblFieldName->setObjectName(QStringLiteral("lblFieldName"));
    lblFieldName->hide();
    // Only MNU_Llena gets a handler here; MNU_Cancelar is connected to nothing in this file.
    CrearMenuEmergente(this);
    connect(MNU_Llena, &QAction::triggered, this, [this] { MNU_Llena_Click(); });
    CrearGridSimilares();
}

Lib_FrmCons3::~Lib_FrmCons3() = default;

void MenuEmergenteConsulta::CrearMenuEmergente(QWidget* ventana)
{
    // Builds the popup menu: one fill entry, a separator and a cancel entry.
    MNU_Emergente = new QMenu(QStringLiteral("MNU_Emergente"), ventana);
    MNU_Emergente->setObjectName(QStringLiteral("MNU_Emergente"));
    MNU_Llena = MNU_Emergente->addAction(QStringLiteral("Llenar Con Posibles Valores"));
    MNU_Llena->setObjectName(QStringLiteral("MNU_Llena"));
    MNU_Separador = MNU_Emergente->addSeparator();
    MNU_Separador->setObjectName(QStringLiteral("MNU_Separador"));
    MNU_Cancelar = MNU_Emergente->addAction(QStringLiteral("Cancelar"));
    MNU_Cancelar->setObjectName(QStringLiteral("MNU_Cancelar"));
}

// Boxes are created lazily. Asking for index i creates every missing box up to i, and camposCaja_
// grows in step, so each box index always has a field slot. Each box and its line edit carry their
// index in the "vbIndex" property.
QComboBox* Lib_FrmCons3::CajaBusqueda(int i)
{
    while (static_cast<int>(CmbSearch.size()) <= i) {
        const int indice = static_cast<int>(CmbSearch.size());
        auto* caja = new QComboBox(picFields);
        caja->setEditable(true);
        // Typed text is never added to the box's list of items.
        caja->setInsertPolicy(QComboBox::NoInsert);
        caja->setToolTip(QStringLiteral("F5 realiza nueva busqueda"));
        caja->setProperty("vbIndex", indice);
        caja->lineEdit()->setProperty("vbIndex", indice);
        CmbSearch.push_back(caja);
        camposCaja_.emplace_back();
        caja->installEventFilter(this);
        caja->lineEdit()->installEventFilter(this);
        caja->setStyleSheet(QStringLiteral("QComboBox { background: white; }"));
        // Each edit or pick moves the list to the first row whose text in this column starts with
        // the box's text.
        connect(caja, &QComboBox::editTextChanged, this, [this, indice] { BuscarEnLista(indice); });
        connect(caja, QOverload<int>::of(&QComboBox::activated), this,
                [this, indice] { BuscarEnLista(indice); });
        // The tab order runs through the boxes from left to right in creation order.
        if (indice > 0) QWidget::setTabOrder(CmbSearch[indice - 1], caja);
    }
    return CmbSearch[i];
}

// ---------------------------------------------------------------- load

void Lib_FrmCons3::Form_Load()
{
    // Form_Load is also the reload path for new searches, date ordering and Nueva Busqueda, so
    // configuration is read again each time. The value Cfg leaves in auxiliar picks the thumbnails
    // folder suffix, "0" when blank.
    QString auxiliar;
    ConImagen = Igual(vb::Trim(core::Cfg(QStringLiteral("ConsultaArticuloConImagen"), auxiliar)),
                      QStringLiteral("SI"));
    SufijoMiniaturas = vb::Trim(auxiliar).isEmpty() ? QStringLiteral("0") : vb::Trim(auxiliar);
    // For programs listed as article programs, a per-user setting can switch images on, and the
    // suffix then becomes "2".
    if (ProgramaDeArticulos() && !ConImagen) {
        ConImagen = Igual(
            vb::Trim(core::Cfg(core::gUsuarioLogeado + QStringLiteral("_ConsultaArticuloConImagenAUX"))),
            QStringLiteral("SI"));
        SufijoMiniaturas = QStringLiteral("2");
    }
    // The match ignores case and can fall anywhere in the statement, including in a column name.
    EsConsultaArticulos = sql.contains(QLatin1String("articulos"), Qt::CaseInsensitive);
    // F12 reports missing stock in article lookups only; elsewhere the key reaches the control.
    teclaF12_->setEnabled(EsConsultaArticulos);
    Valores = QStringList();
    Cantidades = QVariantList();
    ListView1->clear();
    ItemActual = nullptr;
    QFont negrita = ListView1->font();
    negrita.setBold(true);
    negrita.setPointSize(10);
    ListView1->setFont(negrita);
    // With an empty statement the window is still prepared, but with no columns and no rows.
    if (vb::Trim(sql).isEmpty()) {
        platform::gUtilidades->PrepararForm(this, 0);
        return;
    }
    // A trailing blank is appended on every load; CmdNueva_Click removes one before it reloads.
    sql += QLatin1Char(' ');
    // TablaConsulta is what the Configurar and Nuevo buttons pass to the programs they launch.
    TablaConsulta = TablaDeConsulta(sql);
    // Only the first load sets SqlInicial, so Nueva Busqueda returns to the caller's statement.
    if (SqlInicial.isEmpty()) SqlInicial = sql;
    SqlActual = sql;

    // The window's own connection when it is told to use one (created on first use), else the
    // program's; the recordset is opened and closed through the same object.
    db::DB_Dll& db = UsarUDBC ? *db::gDBConsulta : *db::gDB;
    // The recordset lives only during this load and is closed once the rows have been copied into
    // the list.
    RsConsulta = std::make_unique<ado::Recordset>();
    db.AbrirRecordset(sql, *RsConsulta);
    Encolumnar();
    Leer(1, 0);
    // The sort state survives reloads: after a header click, every reload sorts again by the same
    // column and direction.
    if (OrdenarPorLwv) ordenado_ = true;
    if (ordenado_) {
        ListView1->sortItems(columnaOrden_, ordenAscendente_ ? Qt::AscendingOrder : Qt::DescendingOrder);
        ListView1->header()->setSortIndicatorShown(true);
        ListView1->header()->setSortIndicator(columnaOrden_,
                                              ordenAscendente_ ? Qt::AscendingOrder : Qt::DescendingOrder);
    }
    // Setting the text fires editTextChanged and so BuscarEnLista(0), which selects the first
    // match in the already sorted list.
    if (!vb::Trim(FiltroInicial).isEmpty()) CajaBusqueda(0)->setEditText(FiltroInicial);
    db.CierraRecordset(*RsConsulta);
    RsConsulta.reset();
    LeerAnchosColumnas();
    CalcularAncho();
    platform::gUtilidades->PrepararForm(this, 0);
}

void Lib_FrmCons3::Encolumnar()
{
    // Builds one column per field, leaving out RutaImagen in image mode. Width in characters comes
    // from DefinedSize, or 12 for numeric and the two id fields, or 20 when the size is unknown,
    // capped at 60. The width is measured as that many 'X's in the window font. Example: a
    // 100-character text gets 60 X's, a currency column 12.
    ado::Recordset& rs = *RsConsulta;
    ListView1->setColumnCount(0);
    ListView1->setHeaderLabels({});
    // A closed recordset leaves the list with no columns, and Leer then adds nothing.
    if (rs.State() != ado::adStateOpen) return;
    const bool articulos = sql.contains(QLatin1String("V_MA_ARTICULOS"), Qt::CaseInsensitive) ||
                           sql.contains(QLatin1String("STK_MA_ARTICULOS"), Qt::CaseInsensitive);
    const QFontMetrics medida(font());
    QStringList titulos;
    std::vector<int> anchos;
    tipos_.clear();
    for (int h = 0; h < rs.FieldCount(); ++h) {
        const ado::Field& campo = rs.Fields(h);
        if (ModoArticulosConImagen() && Igual(campo.Name, QStringLiteral("RutaImagen"))) continue;
        int x = campo.DefinedSize;
        if (EsNumerico(campo.Type) || Igual(campo.Name, QStringLiteral("idtropa")) ||
            Igual(campo.Name, QStringLiteral("idPlanillaMatanza")))
            x = 12;
        // The embedded engine does not know the size of a computed column or of an unbounded
        // text: such a column still gets room for a short text instead of none.
        if (x <= 0) x = 20;
        const int c = static_cast<int>(titulos.size());
        QComboBox* caja = CajaBusqueda(c);
        // camposCaja_ is indexed by column, not by field: a skipped RutaImagen shifts the later
        // fields one slot left. NuevaBusqueda reads it to know which field to search.
        camposCaja_[c] = campo.Name;
        caja->setVisible(true);
        // The cap comes before the "@10" widening below, so a column can reach 70 characters.
        x = std::min(x, 60);
        QString titulo = campo.Name;
        // In article lookups, the titles PRECIO1 to PRECIO8 are replaced by the names configured
        // in NOM_PCLASE1 to NOM_PCLASE8. IndiceColumna then matches the configured name, not the
        // field name.
        if (articulos) {
            for (int n = 1; n <= 8; ++n)
                if (Igual(campo.Name, QStringLiteral("PRECIO") + QString::number(n)))
                    titulo = core::Cfg(QStringLiteral("NOM_PCLASE") + QString::number(n));
        } else if (Igual(ValoresDefault, QStringLiteral("@10"))) {
            x += 10;
        }
        titulos << titulo;
        anchos.push_back(medida.horizontalAdvance(QString(x, QLatin1Char('X'))));
        tipos_.push_back(campo.Type);
    }
    ListView1->setColumnCount(static_cast<int>(titulos.size()));
    ListView1->setHeaderLabels(titulos);
    // A column is at least as wide as its title needs: a short code (four letters for a seller's)
    // would otherwise cut its title and leave the search box above it no room to type in.
    for (int c = 0; c < static_cast<int>(anchos.size()); ++c)
        ListView1->setColumnWidth(c, std::max(anchos[c], ListView1->header()->sectionSizeHint(c)));
}

void Lib_FrmCons3::Leer(qint32, qint16)
{
    // Copies every remaining row into items built off-screen and adds them in one call.
    ado::Recordset& rs = *RsConsulta;
    if (rs.State() != ado::adStateOpen || rs.Eof()) return;
    const QString rutaImagenes = vb::Trim(core::Cfg(QStringLiteral("RUTAIMAGENES")));
    const bool conImagen =
        ModoArticulosConImagen() && sql.contains(QLatin1String("articulos"), Qt::CaseInsensitive);
    const bool colorear = Igual(vb::Trim(MuestraStock), QStringLiteral("SI")) && EsConsultaArticulos;
    const int columnas = ListView1->columnCount();
    // Field index of each column (the thumbnail path of article lookups has none).
    std::vector<int> campos;
    for (int h = 0; h < rs.FieldCount(); ++h)
        if (!(ModoArticulosConImagen() && Igual(rs.Fields(h).Name, QStringLiteral("RutaImagen"))))
            campos.push_back(h);
    const int hastaColumna = std::min(columnas, static_cast<int>(campos.size()));
    const bool hayStock = rs.HasField(QStringLiteral("PUNTOPEDIDO")) && rs.HasField(QStringLiteral("Stock"));
    // The returned field is found by name, ignoring case. At -1 no row is pre-marked, because the
    // value read stays empty.
    const int campoDevuelto = [&] {
        for (int h = 0; h < rs.FieldCount(); ++h)
            if (Igual(rs.Fields(h).Name, CampoDevuelto)) return h;
        return -1;
    }();

    QList<QTreeWidgetItem*> filas;
    filas.reserve(static_cast<int>(rs.RecordCount()));
    for (; !rs.Eof(); rs.MoveNext()) {
        QString clave;
        if (conImagen) {
            const QString id = vb::Trim(platform::TextoCampo(rs.Value(QStringLiteral("IdArticulo"))));
            // In image mode, a row without an IdArticulo is left out of the list entirely.
            if (id.isEmpty()) continue;
            clave = (QStringLiteral("ART_") + id).toUpper();
            const QString archivo = platform::gUtilidades->AgregarBarra(platform::ProgramFolder()) +
                                    rutaImagenes + QStringLiteral("thumbs") + SufijoMiniaturas +
                                    QLatin1Char('/') + id + QStringLiteral(".bmp");
            // Each picture is loaded once per key and kept in ImageArticulos across reloads. A
            // file that is not found or cannot be read leaves no icon and is tried again for the
            // next row with that key.
            if (!existeEnImage(clave)) {
                // The file is looked up relative to the program folder, ignoring case, with
                // backslashes turned into slashes.
                const QString encontrado = platform::FindFileIgnoringCase(
                    platform::ProgramFolder(),
                    QString(archivo)
                        .mid(platform::gUtilidades->AgregarBarra(platform::ProgramFolder()).size())
                        .replace(QLatin1Char('\\'), QLatin1Char('/')));
                const QPixmap imagen(encontrado);
                if (!imagen.isNull()) ImageArticulos.insert(clave, QIcon(imagen));
            }
        }
        std::optional<QColor> color;
        if (EsConsultaArticulos && hayStock) {
            const double pp = vb::Val(platform::TextoCampo(rs.Value(QStringLiteral("PUNTOPEDIDO"))));
            const double s = vb::Val(platform::TextoCampo(rs.Value(QStringLiteral("Stock"))));
            QVariant nivel;
            // Examples with reorder point pp and stock s: pp=0, s=5 gives level 1; pp=10, s=15
            // gives level 2; pp=10, s=3 gives level 3. pp=10, s=10 and pp=0, s=0 both fall to
            // level 4.
            if (pp == 0 && s > 0)
                nivel = StkNivel1;
            else if (pp > 0 && s > pp)
                nivel = StkNivel2;
            else if (pp > 0 && s < pp)
                nivel = StkNivel3;
            else
                nivel = StkNivel4;
            color = Color(nivel);
        }
        auto* item = new Fila();
        if (conImagen && existeEnImage(clave)) item->setIcon(0, ImageArticulos.value(clave.toUpper()));
        for (int c = 0; c < hastaColumna; ++c) {
            const ado::Field& campo = rs.Fields(campos[c]);
            const QString valor = platform::TextoCampo(campo.Value());
            QString texto;
            // Numeric columns and idPlanillaMatanza go through CompletarTexto with 12. The first
            // column is trimmed, and every other column goes through AjustarCodigo.
            if (EsNumerico(campo.Type) || Igual(campo.Name, QStringLiteral("idPlanillaMatanza")))
                texto = platform::gUtilidades->CompletarTexto(valor, 12);
            else if (c == 0)
                texto = vb::Trim(valor);
            else
                texto = platform::gUtilidades->AjustarCodigo(valor, 0);
            item->setText(c, texto);
            // Columns after the first get the stock colour in bold; the first column gets the
            // colour alone, and only when there are at least two columns.
            if (colorear && color && c > 0) {
                item->setForeground(c, *color);
                QFont f = item->font(c);
                f.setBold(true);
                item->setFont(c, f);
            }
        }
        if (colorear && color && hastaColumna > 1) item->setForeground(0, *color);
        // The match is a case-insensitive substring test, so a returned value "12" is pre-marked
        // when ValoresDefault holds "123".
        if (CheckBoxes) {
            const QString devuelto = campoDevuelto >= 0
                                         ? vb::Trim(platform::TextoCampo(rs.Fields(campoDevuelto).Value()))
                                         : QString();
            const bool marcada = !ValoresDefault.isEmpty() && !devuelto.isEmpty() &&
                                 ValoresDefault.contains(devuelto, Qt::CaseInsensitive);
            item->setCheckState(0, marcada ? Qt::Checked : Qt::Unchecked);
        }
        filas.append(item);
        // After the loop, ItemActual points to the last row read.
        ItemActual = item;
    }
    ListView1->addTopLevelItems(filas);
}

bool Lib_FrmCons3::existeEnImage(const QString& Key) const
{
    // The pictures are kept under their keys in capitals: the comparison ignores case.
    return ImageArticulos.contains(Key.toUpper());
}

// The program list is a semicolon-separated setting, with "Articulos;ArticulosImagen" as the
// default. Entries are trimmed, empty ones are skipped, and each is compared with the executable
// name, ignoring case.
bool Lib_FrmCons3::ProgramaDeArticulos() const
{
    const QStringList programas = platform::Setting(QStringLiteral("Consultas/ProgramasArticulos"),
                                                    QStringLiteral("Articulos;ArticulosImagen"))
                                      .split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (const QString& p : programas)
        if (Igual(vb::Trim(p), platform::ExeName())) return true;
    return false;
}

// ---------------------------------------------------------------- search

long Lib_FrmCons3::Busqueda(long Clave, const QString& QueValor) const
{
    // Gives the 1-based position of the first row, in the current display order, whose trimmed
    // text in column Clave starts with the trimmed value, or 0 when none does. An empty value
    // matches row 1.
    const QString buscado = vb::Trim(QueValor);
    const int filas = ListView1->topLevelItemCount();
    for (int r = 0; r < filas; ++r) {
        if (vb::Trim(ListView1->topLevelItem(r)->text(static_cast<int>(Clave)))
                .startsWith(buscado, Qt::CaseInsensitive))
            return r + 1;
    }
    return 0;
}

int Lib_FrmCons3::IndiceColumna(const QString& Columna) const
{
    // Gives a 1-based column position by header title, ignoring case and outer blanks, or 0 when
    // no title matches.
    const QTreeWidgetItem* cabecera = ListView1->headerItem();
    for (int c = 0; c < ListView1->columnCount(); ++c)
        if (Igual(vb::Trim(cabecera->text(c)), vb::Trim(Columna))) return c + 1;
    return 0;
}

void Lib_FrmCons3::BuscarEnLista(int i)
{
    // A box beyond the current column count searches nothing.
    if (i >= ListView1->columnCount()) return;
    const long r = Busqueda(i, vb::Trim(CmbSearch[i]->currentText()));
    if (r == 0) return;
    QTreeWidgetItem* item = ListView1->topLevelItem(static_cast<int>(r - 1));
    ListView1->setCurrentItem(item);
    ListView1->scrollToItem(item);
}

// NuevaBusquedaServidor may rewrite the statement and its order. When it returns false, nothing
// changes. Otherwise the new statement becomes sql and SqlActual, and Form_Load runs the whole
// load again on it.
void Lib_FrmCons3::NuevaBusqueda(int i)
{
    QComboBox* caja = CmbSearch[i];
    BusquedaServidor b{sql, SqlActual, SqlOrden};
    QString texto = caja->currentText();
    if (!NuevaBusquedaServidor(b, camposCaja_[i], texto, CfgUsaConsultaLIKE)) return;
    if (!CfgUsaConsultaLIKE) caja->setEditText(texto);
    sql = b.sql;
    SqlOrden = b.SqlOrden;
    caja->setEditText(QString());
    SqlActual = sql;
    Form_Load();
}

void Lib_FrmCons3::ColumnaClic(int columna)
{
    // The direction flips on every click, even when the click is on a different column.
    ordenado_ = true;
    columnaOrden_ = columna;
    ordenAscendente_ = !ordenAscendente_;
    const Qt::SortOrder orden = ordenAscendente_ ? Qt::AscendingOrder : Qt::DescendingOrder;
    ListView1->sortItems(columna, orden);
    ListView1->header()->setSortIndicatorShown(true);
    ListView1->header()->setSortIndicator(columna, orden);
    const QString titulo = ListView1->headerItem()->text(columna);
    // Columns whose title contains "fecha" or "VENCIMIENTO" are also ordered by the server through
    // OrdenarPorFecha.
    if (titulo.contains(QLatin1String("fecha"), Qt::CaseInsensitive) ||
        titulo.contains(QLatin1String("VENCIMIENTO"), Qt::CaseInsensitive))
        OrdenarPorFecha(titulo);
}

void Lib_FrmCons3::OrdenarPorFecha(const QString& Cual)
{
    // The ordered statement serves one load only; sql is restored afterwards, so later reloads
    // start from the unordered statement. Without an ordered statement, this is a plain reload.
    const QString guardada = sql;
    if (const auto ordenada = SentenciaOrdenadaPorFecha(sql, Cual)) {
        // The server's order stands: the list stops sorting itself.
        ordenado_ = false;
        columnaOrden_ = 0;
        OrdenarPorLwv = false;
        ListView1->header()->setSortIndicatorShown(false);
        sql = *ordenada;
    }
    Form_Load();
    sql = guardada;
}

// ---------------------------------------------------------------- marks, accept, cancel

bool Lib_FrmCons3::Marcada(QTreeWidgetItem* item) const
{
    // Reads a row's mark from its check box or from the hidden role, depending on CheckBoxes.
    return CheckBoxes ? item->checkState(0) == Qt::Checked : item->data(0, kRolMarca).toBool();
}

void Lib_FrmCons3::Marcar(QTreeWidgetItem* item, bool marcada)
{
    if (CheckBoxes)
        item->setCheckState(0, marcada ? Qt::Checked : Qt::Unchecked);
    else
        item->setData(0, kRolMarca, marcada);
}

// Takes the 1-based position that IndiceColumna returns.
QString Lib_FrmCons3::Celda(QTreeWidgetItem* item, int columna) const
{
    // A name that matches no column gives an empty value, so that callers still find one
    // value per name, in order.
    return columna >= 1 ? item->text(columna - 1) : QString();
}

// With check boxes, the value of the returned column of every marked row is appended to Valores,
// and the first column's title stands in for a missing CampoDevuelto. Otherwise each name in
// CmpsDevueltos appends one value from the chosen row. ValorDevuelto takes the CampoDevuelto
// value, or else the last of those values, or is left empty.
void Lib_FrmCons3::Aceptar()
{
    if (!Valores) Valores = QStringList();
    if (CheckBoxes) {
        if (CampoDevuelto.isEmpty() && ListView1->columnCount() > 0)
            CampoDevuelto = ListView1->headerItem()->text(0);
        const int p = IndiceColumna(CampoDevuelto);
        for (int r = 0; r < ListView1->topLevelItemCount(); ++r) {
            QTreeWidgetItem* item = ListView1->topLevelItem(r);
            if (Marcada(item)) Valores->append(Celda(item, p));
        }
        hide();
        done(QDialog::Accepted);
        return;
    }
    QTreeWidgetItem* item = ListView1->currentItem();
    if (!item || !item->isSelected()) {
        if (!ListView1->selectedItems().isEmpty())
            item = ListView1->selectedItems().first();
        else
            item = nullptr;
    }
    // With no row chosen, the dialog closes as accepted and no result is touched.
    if (!item) {
        done(QDialog::Accepted);
        return;
    }
    QString tomado;
    bool hay = false;
    if (CmpsDevueltos) {
        for (const QString& nombre : *CmpsDevueltos) {
            tomado = Celda(item, IndiceColumna(nombre));
            Valores->append(tomado);
            hay = true;
        }
    }
    if (!vb::Trim(CampoDevuelto).isEmpty()) {
        tomado = Celda(item, IndiceColumna(CampoDevuelto));
        hay = true;
    }
    ValorDevuelto = hay ? tomado : QString();
    done(QDialog::Accepted);
}

// Clears every result, so the caller finds no value, no list and no returned-field names. reject
// goes through here, so Esc and closing the window behave the same.
void Lib_FrmCons3::Cancelar()
{
    ValorDevuelto = QString();
    CmpsDevueltos.reset();
    Valores.reset();
    done(QDialog::Rejected);
}

void Lib_FrmCons3::reject()
{
    Cancelar();
}

// ---------------------------------------------------------------- buttons

void Lib_FrmCons3::CmdNueva_Click()
{
    // Back to the caller's first statement, with the filters of any new search dropped.
    sql = SqlInicial;
    // The first load appended its blank already; the reload appends one more.
    if (sql.endsWith(QLatin1Char(' '))) sql.chop(1);
    Form_Load();
    CajaBusqueda(0)->setFocus();
}

void Lib_FrmCons3::CmdTodos_Click()
{
    for (int r = 0; r < ListView1->topLevelItemCount(); ++r) {
        QTreeWidgetItem* item = ListView1->topLevelItem(r);
        Marcar(item, !Marcada(item));
    }
}

void Lib_FrmCons3::CmdConfigurar_Click()
{
    // Launches the configured lookup configurator, passing "*" followed by the lookup's table.
    QString programa = QStringLiteral("SHELL:") + platform::Setting(QStringLiteral("Consultas/Configurador"),
                                                                    QStringLiteral("ConfiguradorConsultas"));
    QString extra = QStringLiteral("*") + TablaConsulta;
    qint32 resultado = 0;
    core::MenuExes(programa, extra, resultado);
}

void Lib_FrmCons3::MNU_Llena_Click()
{
    // Chosen, the item changes nothing in the lookup.
}

void Lib_FrmCons3::CmdNuevo_Click()
{
    // Maps the table to a maintenance program. Customers pass "1" and suppliers "0"; technicians,
    // sellers and articles pass nothing. Any other table opens the general tables program with the
    // table name.
    const QString tabla = vb::Trim(TablaConsulta);
    auto programa = [](const char* clave, const char* nombre) {
        return platform::Setting(QStringLiteral("Consultas/") + QLatin1String(clave), QLatin1String(nombre));
    };
    QString nombre = programa("TablasGenerales", "TablasGenerales");
    QString extra = TablaConsulta;
    if (Igual(tabla, QStringLiteral("VT_CLIENTES"))) {
        nombre = programa("ClientesProveedores", "ClientesProveedores");
        extra = QStringLiteral("1");
    } else if (Igual(tabla, QStringLiteral("VT_PROVEEDORES"))) {
        nombre = programa("ClientesProveedores", "ClientesProveedores");
        extra = QStringLiteral("0");
    } else if (Igual(tabla, QStringLiteral("V_TA_Tecnicos"))) {
        nombre = programa("Tecnicos", "Tecnicos");
        extra.clear();
    } else if (Igual(tabla, QStringLiteral("V_TA_VENDEDORES"))) {
        nombre = programa("Vendedores", "Vendedores");
        extra.clear();
    } else if (Igual(tabla, QStringLiteral("V_MA_ARTICULOS")) ||
               Igual(tabla, QStringLiteral("VT_MA_ARTICULOS"))) {
        nombre = programa("Articulos", "Articulos");
        extra.clear();
    }
    QString shell = QStringLiteral("SHELL:") + nombre;
    qint32 resultado = 0;
    core::MenuExes(shell, extra, resultado);
}

// ---------------------------------------------------------------- the driver's window

RespuestaConsulta VentanasConsultaQt::MostrarLista(const PedidoConsulta& pedido)
{
    // The window is modal, on the stack, and parented to the active window. Every request field
    // must be copied before Form_Load, and the results must be read after exec and before
    // Form_Unload.
    Lib_FrmCons3 ventana(QApplication::activeWindow());
    ventana.OrdenarPorLwv = pedido.OrdenarPorLwv;
    ventana.FiltroInicial = pedido.FiltroInicial;
    ventana.CampoBusqueda = pedido.CampoBusqueda;
    ventana.sql = pedido.sql;
    ventana.gConnString = pedido.gConnString;
    ventana.CampoDevuelto = pedido.CampoDevuelto;
    ventana.CheckBoxes = pedido.CheckBoxes;
    ventana.UsaCantidades = pedido.UsaCantidades;
    ventana.Valores.reset();
    ventana.Cantidades.reset();
    ventana.CmpsDevueltos = pedido.CmpsDevueltos;
    ventana.Form_Load();
    ventana.exec();
    RespuestaConsulta r;
    r.ValorDevuelto = ventana.ValorDevuelto;
    r.Valores = ventana.Valores;
    r.Cantidades = ventana.Cantidades;
    ventana.Form_Unload();
    return r;
}

void InstalarVentanasConsulta()
{
    // Makes this Qt window the one the lookup driver shows.
    SetVentanasConsulta(std::make_shared<VentanasConsultaQt>());
}

}  // namespace lookup
