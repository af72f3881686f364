/*
 * Loads the rows of one query into a one-column tree under a root keyed "A", keying each node "A"
 * plus the row's first column. Each node is kept both in nodos_, in the order it was added, and in
 * claves_ under its key in capitals. A statement naming v_ta_familias switches to the family
 * query, where each family hangs under its relative. Any other query hangs each row under the node
 * whose key is the longest start of its own. Aceptar turns the checked or current nodes into
 * Valores or ValorDevuelto by looking their codes up in a table chosen by CampoDevuelto.
 */
#include "lookup/widgets/lib_frm_cons3_tree.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTreeWidget>

#include "core/error_reporter.h"
#include "db/db_dll.h"
#include "lookup/widgets/lib_frm_cons3.h"
#include "platform/ado/ado.h"
#include "platform/runtime/message_box.h"
#include "platform/runtime/vb_runtime.h"
#include "platform/suite/utilidades_suite.h"

namespace lookup {

namespace {

bool Igual(const QString& a, const QString& b)
{
    // Case-insensitive equality, used to match CampoDevuelto against the column names.
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The node's key is kept under this role, apart from its "code - description" text, so Clave reads
// it back without parsing the text.
constexpr int kRolClave = Qt::UserRole + 1;
// A check spreads this many levels below the node checked.
constexpr int kNivelesMarca = 6;

// What the user answered to an error box: repeat the step, go on with the next, or leave.
enum class Accion { Repetir, Seguir, Salir };
// 4 repeats the step and 5 goes on with the next; every other answer leaves the builder.
Accion Responder(int respuesta)
{
    if (respuesta == 4) return Accion::Repetir;
    if (respuesta == 5) return Accion::Seguir;
    return Accion::Salir;
}

// For each family, the relative is the largest id that is both smaller and shorter once trimmed.
// Because rows come ordered by IdFamilia, a relative is always read before the families that name
// it.
const QString kConsultaFamilias = QStringLiteral(
    "SELECT     TOP 100 PERCENT IdFamilia, Descripcion, (SELECT     TOP 1 idfamilia FROM "
    "@Admin_v_ta_familias a  "
    " Where a.IdFamilia < b.IdFamilia And (Len(LTrim(RTrim(a.IdFamilia))) < Len(LTrim(RTrim(b.IdFamilia)))) "
    " ORDER BY idfamilia DESC) AS [relative] FROM dbo.V_TA_FAMILIAS b Where IdFamilia<>'' ORDER BY "
    "IdFamilia");

}  // namespace

Lib_FrmCons3Tree::Lib_FrmCons3Tree(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Consulta..."));
    setObjectName(QStringLiteral("Lib_FrmCons3Tree"));
    resize(vb::TwipsToPixels(7260), vb::TwipsToPixels(6255));

    picFields = new QWidget(this);
    picFields->setGeometry(0, 0, vb::TwipsToPixels(7200), vb::TwipsToPixels(5400));
    lblFieldName = new QLabel(picFields);
    lblFieldName->hide();
    auto* caja = new QComboBox(picFields);
    caja->setEditable(true);
    caja->setInsertPolicy(QComboBox::NoInsert);
    caja->setToolTip(QStringLiteral("F5 realiza nueva busqueda"));
    caja->setGeometry(0, 0, vb::TwipsToPixels(7200), vb::TwipsToPixels(315));
    caja->installEventFilter(this);
    // An editable combo's keys reach its line edit, so the filter watches both for F5 and the
    // arrows.
    caja->lineEdit()->installEventFilter(this);
    CmbSearch.push_back(caja);
    // Every change to the text searches again from the first node.
    connect(caja, &QComboBox::editTextChanged, this, [this] { BuscarNodo(); });
    connect(caja, QOverload<int>::of(&QComboBox::activated), this, [this] { BuscarNodo(); });

    TreeV = new QTreeWidget(picFields);
    TreeV->setObjectName(QStringLiteral("TreeV"));
    TreeV->setGeometry(0, vb::TwipsToPixels(360), vb::TwipsToPixels(7200), vb::TwipsToPixels(5000));
    TreeV->setHeaderHidden(true);
    TreeV->setColumnCount(1);
    TreeV->setRootIsDecorated(true);
    TreeV->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TreeV->setSelectionMode(QAbstractItemView::SingleSelection);
    // A double click accepts instead of opening the node.
    TreeV->setExpandsOnDoubleClick(false);
    connect(TreeV, &QTreeWidget::itemDoubleClicked, this, [this] { Aceptar(); });
    // itemChanged also fires when a check changes. The builders block signals while setting
    // checks, so only the user's checks, and the child checks that Marcado itself sets, arrive
    // here.
    connect(TreeV, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* nodo, int) { Marcado(nodo); });

    Frame1 = new QFrame(this);
    Frame1->setGeometry(vb::TwipsToPixels(120), vb::TwipsToPixels(5400), vb::TwipsToPixels(7200),
                        vb::TwipsToPixels(735));
    CmdAceptar = new QPushButton(QStringLiteral("&Aceptar"), Frame1);
    CmdAceptar->setGeometry(vb::TwipsToPixels(323), vb::TwipsToPixels(120), vb::TwipsToPixels(1695),
                            vb::TwipsToPixels(495));
    // As the default button, Enter anywhere in the dialog accepts.
    CmdAceptar->setDefault(true);
    cmdCancelar = new QPushButton(QStringLiteral("&Cancelar"), Frame1);
    cmdCancelar->setGeometry(vb::TwipsToPixels(2760), vb::TwipsToPixels(120), vb::TwipsToPixels(1695),
                             vb::TwipsToPixels(495));
    cmdCancelar->setAutoDefault(false);
    CmdNueva = new QPushButton(QStringLiteral("&Nueva Busqueda"), Frame1);
    CmdNueva->setGeometry(vb::TwipsToPixels(5160), vb::TwipsToPixels(120), vb::TwipsToPixels(1695),
                          vb::TwipsToPixels(495));
    CmdNueva->setAutoDefault(false);
    connect(CmdAceptar, &QPushButton::clicked, this, [this] { Aceptar(); });
    connect(cmdCancelar, &QPushButton::clicked, this, [this] { Cancelar(); });
    connect(CmdNueva, &QPushButton::clicked, this, [this] { CmdNueva_Click(); });
    CrearMenuEmergente(this);
}

Lib_FrmCons3Tree::~Lib_FrmCons3Tree() = default;

QString Lib_FrmCons3Tree::Clave(const QTreeWidgetItem* nodo)
{
    // A null node gives an empty key, so a later mid(1) yields an empty code.
    return nodo ? nodo->data(0, kRolClave).toString() : QString();
}

QTreeWidgetItem* Lib_FrmCons3Tree::Nodo(const QString& clave) const
{
    // The key is looked up in capitals, so the lookup ignores case. An unknown key gives null.
    return claves_.value(clave.toUpper(), nullptr);
}

// ---------------------------------------------------------------- load and builders

void Lib_FrmCons3Tree::Form_Load()
{
    // The caller's statement is saved before the family builder overwrites sql.
    SqlActual = sql;
    Valores = QStringList();
    IniciarArbol();
    if (sql.contains(QLatin1String("v_ta_familias"), Qt::CaseInsensitive))
        ArmarTreeVFamilias();
    else
        ArmarTreeVAutomatico();
}

void Lib_FrmCons3Tree::IniciarArbol()
{
    // Signals are blocked so clearing the tree and setting the root's check do not reach Marcado.
    // The earlier blocking state is then restored rather than forced off.
    const bool bloqueado = TreeV->blockSignals(true);
    TreeV->clear();
    nodos_.clear();
    claves_.clear();
    auto* raiz = new QTreeWidgetItem(TreeV, {QStringLiteral("Consulta...")});
    // "A" begins every key, so the prefix search in ArmarTreeVAutomatico always ends at the root
    // at worst.
    raiz->setData(0, kRolClave, QStringLiteral("A"));
    if (CheckBoxes) raiz->setCheckState(0, Qt::Unchecked);
    nodos_.push_back(raiz);
    claves_.insert(QStringLiteral("A"), raiz);
    raiz->setExpanded(true);
    TreeV->blockSignals(bloqueado);
}

bool Lib_FrmCons3Tree::AgregarNodo(QTreeWidgetItem* padre, const QString& clave, const QString& texto,
                                   const QString& rutina, bool& seguir)
{
    seguir = true;
    for (;;) {
        // A missing parent or a key already present (compared in capitals) becomes a runtime error
        // shown in the box. Repetir checks again, Seguir skips the row, and Salir also clears
        // seguir so the builder stops.
        vb::VbError error;
        if (!padre)
            error = vb::RuntimeError(vb::kErrElementNotFound);
        else if (claves_.contains(clave.toUpper()))
            error = vb::RuntimeError(vb::kErrKeyNotUnique);
        if (!error.isError()) break;
        switch (Responder(core::MostrarError(error, -1, rutina))) {
            case Accion::Repetir:
                continue;
            case Accion::Seguir:
                return false;
            case Accion::Salir:
                seguir = false;
                return false;
        }
    }
    // The node gets its check box with signals blocked, so Marcado is not called while building.
    const bool bloqueado = TreeV->blockSignals(true);
    auto* nodo = new QTreeWidgetItem(padre, {texto});
    nodo->setData(0, kRolClave, clave);
    if (CheckBoxes) nodo->setCheckState(0, Qt::Unchecked);
    TreeV->blockSignals(bloqueado);
    nodos_.push_back(nodo);
    // The key is indexed in capitals, while the role keeps the case it was given.
    claves_.insert(clave.toUpper(), nodo);
    return true;
}

std::optional<std::vector<QStringList>> Lib_FrmCons3Tree::LeerFilas(const QString& rutina)
{
    // Every row is read and the recordset is closed before any node is built.
    ado::Recordset rs;
    db::gDB->AbrirRecordset(sql, rs);
    if (rs.State() != ado::adStateOpen) {
        // The database object has shown its own box; the builder reports that it stopped.
        vb::VbError error =
            rs.LastError.isError() ? rs.LastError : ado::RecordsetError(ado::kErrObjectClosed);
        core::MostrarError(error, vb::vbOKOnly | vb::vbCritical, rutina);
        return std::nullopt;
    }
    std::vector<QStringList> filas;
    const int columnas = rs.FieldCount();
    for (; !rs.Eof(); rs.MoveNext()) {
        QStringList fila;
        for (int c = 0; c < columnas; ++c) fila << platform::TextoCampo(rs.Fields(c).Value());
        while (fila.size() < 3) fila << QString();
        filas.push_back(fila);
    }
    db::gDB->CierraRecordset(rs);
    return filas;
}

void Lib_FrmCons3Tree::ArmarTreeVAutomatico()
{
    const QString rutina = QStringLiteral("ArmarTreeVAutomatico");
    IniciarArbol();
    const auto filas = LeerFilas(rutina);
    if (!filas) return;
    for (const QStringList& fila : *filas) {
        const QString clave = QStringLiteral("A") + fila[0];
        const QString mayusculas = clave.toUpper();
        // The deepest node whose key begins the new key; the root "A" always does.
        QTreeWidgetItem* padre = nullptr;
        // Prefixes are tried from longest to shortest, starting one character short so a node
        // never hangs from itself. For code "0102", "A010", "A01", "A0" and then "A" are tried,
        // stopping at the first that exists. A parent read after its child is not found yet, so
        // the child takes a shorter prefix.
        for (qsizetype largo = mayusculas.size() - 1; largo >= 1 && !padre; --largo)
            padre = claves_.value(mayusculas.left(largo), nullptr);
        bool seguir = true;
        // BuscarNodo relies on this "code - description" text to split a node at its first dash.
        AgregarNodo(padre, clave, fila[0] + QStringLiteral(" - ") + fila[1], rutina, seguir);
        if (!seguir) return;
    }
}

void Lib_FrmCons3Tree::ArmarTreeVFamilias()
{
    const QString rutina = QStringLiteral("ArmarTreeVFamilias");
    IniciarArbol();
    // The fixed family query replaces whatever the caller's statement selected; that statement
    // only chose this builder.
    sql = kConsultaFamilias;
    const auto filas = LeerFilas(rutina);
    if (!filas) return;
    for (const QStringList& fila : *filas) {
        const QString clave = QStringLiteral("A") + fila[0];
        // A family without a relative (Null reads as empty) hangs from the root.
        QTreeWidgetItem* padre = Nodo(QStringLiteral("A") + fila[2]);
        bool seguir = true;
        AgregarNodo(padre, clave, fila[0] + QStringLiteral(" - ") + fila[1], rutina, seguir);
        if (!seguir) return;
    }
}

// ---------------------------------------------------------------- search

void Lib_FrmCons3Tree::BuscarNodo()
{
    // Nodes are checked in the order they were added and the first match wins. Empty text matches
    // every node, so it selects the root.
    const QString buscado = CmbSearch[0]->currentText();
    for (QTreeWidgetItem* nodo : nodos_) {
        const QString texto = nodo->text(0);
        const int guion = texto.indexOf(QLatin1Char('-'));
        // Text without a dash, such as the root's, has no code, and all of it counts as the
        // description.
        const QString codigo = guion < 0 ? QString() : vb::Trim(texto.left(guion));
        const QString descripcion = guion < 0 ? vb::Trim(texto) : vb::Trim(texto.mid(guion + 1));
        if (codigo.startsWith(buscado, Qt::CaseInsensitive) ||
            descripcion.startsWith(buscado, Qt::CaseInsensitive)) {
            TreeV->setCurrentItem(nodo);
            TreeV->scrollToItem(nodo);
            return;
        }
    }
}

void Lib_FrmCons3Tree::NuevaBusqueda()
{
    // The ORDER BY tail is split off so the condition goes before it. "SELECT … WHERE x=1 ORDER BY
    // c" becomes "SELECT … WHERE x=1  and Descripcion like … ORDER BY c".
    SqlOrden.clear();
    // If "order" occurs without "order by", SqlActual keeps the statement Form_Load last saved.
    if (sql.contains(QLatin1String("order"), Qt::CaseInsensitive)) {
        const int orden = sql.indexOf(QLatin1String("order by"), 0, Qt::CaseInsensitive);
        if (orden >= 0) {
            SqlOrden = sql.mid(orden);
            SqlActual = sql.left(orden);
        }
    }
    // The typed text is a value of the statement, never a part of it.
    const QString condicion =
        QStringLiteral("Descripcion like ") +
        db::DB_Dll::SQLValue(QString(QLatin1Char('%') + CmbSearch[0]->currentText() + QLatin1Char('%'))) +
        QLatin1Char(' ');
    // "where" anywhere in the text, including a subquery or a name, chooses " and ".
    const bool hayWhere = sql.contains(QLatin1String("where"), Qt::CaseInsensitive);
    sql = SqlActual + (hayWhere ? QStringLiteral(" and ") : QStringLiteral(" where ")) + condicion + SqlOrden;
    // Clearing the box fires editTextChanged, so BuscarNodo runs once on the old tree before it is
    // rebuilt.
    CmbSearch[0]->setEditText(QString());
    SqlActual = sql;
    Form_Load();
}

// Rebuilds the tree from the current sql unchanged; unlike F5, no filter is added.
void Lib_FrmCons3Tree::CmdNueva_Click()
{
    if (sql.contains(QLatin1String("v_ta_familias"), Qt::CaseInsensitive))
        ArmarTreeVFamilias();
    else
        ArmarTreeVAutomatico();
}

bool Lib_FrmCons3Tree::eventFilter(QObject* watched, QEvent* event)
{
    // Only the single search box and its line edit are handled here. Keys other than F5 and the
    // arrows go on to the box.
    if (!CmbSearch.empty() && (watched == CmbSearch[0] || watched == CmbSearch[0]->lineEdit()) &&
        event->type() == QEvent::KeyPress) {
        switch (static_cast<QKeyEvent*>(event)->key()) {
            case Qt::Key_F5:
                NuevaBusqueda();
                return true;
            case Qt::Key_Down:
            case Qt::Key_Up:
            case Qt::Key_PageDown:
            case Qt::Key_PageUp:
                TreeV->setFocus();
                return true;
            default:
                break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// ---------------------------------------------------------------- checks, accept, cancel

void Lib_FrmCons3Tree::Marcado(QTreeWidgetItem* nodo)
{
    // propagando_ stops the itemChanged calls caused by the child checks set below from spreading
    // again. Only the outer call spreads the state, and partial states are copied as they are.
    // Parents are never updated.
    if (propagando_ || !CheckBoxes || !nodo) return;
    propagando_ = true;
    const Qt::CheckState estado = nodo->checkState(0);
    // Each level takes its parent's state, down to the sixth level below the node.
    std::vector<QTreeWidgetItem*> nivel{nodo};
    // Breadth first: from a node at depth d, nodes down to depth d+6 take its state, and deeper
    // ones keep theirs.
    for (int n = 1; n <= kNivelesMarca && !nivel.empty(); ++n) {
        std::vector<QTreeWidgetItem*> siguiente;
        for (QTreeWidgetItem* padre : nivel)
            for (int i = 0; i < padre->childCount(); ++i) {
                padre->child(i)->setCheckState(0, estado);
                siguiente.push_back(padre->child(i));
            }
        nivel = std::move(siguiente);
    }
    propagando_ = false;
}

void Lib_FrmCons3Tree::Aceptar()
{
    const QString campo = vb::Trim(CampoDevuelto);
    if (CheckBoxes) {
        // Valores is created here if Cancelar reset it earlier.
        if (!Valores) Valores = QStringList();
        for (QTreeWidgetItem* nodo : nodos_) {
            if (nodo->checkState(0) != Qt::Checked) continue;
            // Removing the leading "A" gives the row's code; a checked root gives an empty code.
            const QString codigo = Clave(nodo).mid(1);
            // Family and code picks are added without a database check. IDPOSICION picks are added
            // only when found in MA_POSICIONES, and any other field adds nothing.
            if (Igual(campo, QStringLiteral("IDFAMILIA")) || Igual(campo, QStringLiteral("CODIGO"))) {
                Valores->append(vb::Trim(codigo));
            } else if (Igual(campo, QStringLiteral("IDPOSICION"))) {
                ado::Recordset rs;
                if (db::gDB->ExisteEnTabla(QStringLiteral("MA_POSICIONES"), codigo,
                                           QStringLiteral("IDPOSICION"), &rs))
                    Valores->append(platform::TextoCampo(rs.Value(QStringLiteral("IDPOSICION"))));
                db::gDB->CierraRecordset(rs);
            }
        }
    } else {
        const QString codigo = Clave(TreeV->currentItem()).mid(1);
        // Looks the code up in the given table by the returned column. If found, ValorDevuelto
        // takes the stored value; the recordset is closed either way.
        auto confirmar = [&](const QString& tabla) {
            ado::Recordset rs;
            const bool hay = db::gDB->ExisteEnTabla(tabla, codigo, campo, &rs);
            if (hay) ValorDevuelto = platform::TextoCampo(rs.Value(campo));
            db::gDB->CierraRecordset(rs);
            return hay;
        };
        if (Igual(campo, QStringLiteral("IDFAMILIA"))) {
            if (!confirmar(QStringLiteral("@admin_V_TA_FAMILIAS"))) ValorDevuelto = QString();
        } else if (Igual(campo, QStringLiteral("IDPOSICION"))) {
            if (!confirmar(QStringLiteral("MA_POSICIONES"))) ValorDevuelto = QString();
        } else if (Igual(campo, QStringLiteral("CODIGO"))) {
            // TA_CCOSTO is tried first and MA_CUENTAS only when it misses. Any field other than
            // these three leaves ValorDevuelto as it was.
            if (!confirmar(QStringLiteral("TA_CCOSTO")) && !confirmar(QStringLiteral("MA_CUENTAS")))
                ValorDevuelto = QString();
        }
    }
    hide();
    // Ends the exec in MostrarArbol with Accepted.
    done(QDialog::Accepted);
}

void Lib_FrmCons3Tree::Cancelar()
{
    // All three results are cleared, so after a cancel the caller reads an empty value.
    ValorDevuelto = QString();
    Valores.reset();
    CmpsDevueltos.reset();
    hide();
    done(QDialog::Rejected);
}

void Lib_FrmCons3Tree::reject()
{
    // Esc takes the same path as the cancel button.
    Cancelar();
}

void Lib_FrmCons3Tree::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The window opens with the focus in the search box: typing finds a node at once.
    if (!event->spontaneous()) CmbSearch[0]->setFocus();
}

void Lib_FrmCons3Tree::closeEvent(QCloseEvent* event)
{
    // The close is ignored; Cancelar hides the dialog and ends it with Rejected instead.
    event->ignore();
    Cancelar();
}

void Lib_FrmCons3Tree::Form_Unload()
{
    // Clears the tree with signals blocked and empties both indexes so none of them keeps pointers
    // to deleted nodes.
    const bool bloqueado = TreeV->blockSignals(true);
    TreeV->clear();
    TreeV->blockSignals(bloqueado);
    nodos_.clear();
    claves_.clear();
}

// ---------------------------------------------------------------- the driver's window

QVariant VentanasConsultaQt::MostrarArbol(const QString& sql, const QString& campoDevuelto)
{
    // The window lives on the stack, so each call starts with a new tree. It is built before exec
    // and unloaded after the value is read. Only ValorDevuelto is returned, never Valores.
    Lib_FrmCons3Tree ventana(QApplication::activeWindow());
    ventana.sql = sql;
    ventana.CampoDevuelto = campoDevuelto;
    ventana.Form_Load();
    ventana.exec();
    const QVariant valor = ventana.ValorDevuelto;
    ventana.Form_Unload();
    return valor;
}

}  // namespace lookup
