#include "balances/widgets/rp_saldos_clientes.h"

#include <algorithm>
#include <stdexcept>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QStatusBar>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTimer>
#include <QTreeView>

#include "balances/corrida_envio.h"
#include "balances/modelo_clientes.h"
#include "balances/modo_envio.h"
#include "balances/tarea_programada.h"
#include "balances/widgets/cuadro_progreso.h"
#include "codesearch/widgets/busqueda_codigo.h"
#include "codesearch/widgets/rt_busqueda_codigo.h"
#include "commandbar/tbar_rep.h"
#include "core/cargar_configuracion.h"
#include "core/command_line.h"
#include "core/validar_usuario.h"
#include "db/db_dll.h"
#include "forms/aplicar_skin.h"
#include "forms/cargar_barra_estado.h"
#include "forms/control_types.h"
#include "forms/dll_texto.h"
#include "platform/runtime/end_on_signals.h"
#include "platform/runtime/vb_runtime.h"
#include "platform/suite/utilidades_suite.h"

namespace balances {

namespace {

constexpr qint32 kAzul = 0xFF0000;  // VB's &HFF0000
// How often a window whose lock a run of the task holds tries again to take it.
constexpr int kReintentoBloqueoMs = 1000;

QString TextoDe(const QWidget* w)
{
    if (auto* l = qobject_cast<const QLineEdit*>(w)) return l->text();
    if (auto* t = qobject_cast<const QPlainTextEdit*>(w)) return t->toPlainText();
    return QString();
}

void PonerTexto(QWidget* w, const QString& texto)
{
    if (auto* l = qobject_cast<QLineEdit*>(w)) forms::SetTextLikeVb(l, texto);
    if (auto* t = qobject_cast<QPlainTextEdit*>(w)) t->setPlainText(texto);
}

// The VB key code of a Qt key (0 for keys this form does not look at).
int CodigoVb(const QKeyEvent* e)
{
    const int k = e->key();
    if (k >= Qt::Key_F1 && k <= Qt::Key_F12) return 112 + (k - Qt::Key_F1);
    switch (k) {
        case Qt::Key_Escape:
            return 27;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return 13;
        case Qt::Key_Up:
            return 38;
        case Qt::Key_Down:
            return 40;
        default:
            return 0;
    }
}

// Runs one step of a handler under its error trap: Retry runs it again, Ignore goes on with the
// next step, any other answer leaves the handler (false).
bool Paso(const QString& rutina, const std::function<void()>& paso)
{
    for (;;) {
        try {
            paso();
            return true;
        } catch (const std::exception& e) {
            vb::VbError err;
            err.Number = 5;
            err.Description = QString::fromUtf8(e.what());
            err.Source = QStringLiteral("RP_SaldosClientes");
            const int respuesta = platform::gUtilidades->DialogoError(err, -1, rutina);
            if (respuesta == 4) continue;
            return respuesta == 5;
        }
    }
}

// The list's cells as a list view draws them, and its label edit.
// A cell shows its text on one line, as a list view's row is one line high: the last mail's
// column holds the whole message, line breaks and all, which would otherwise make its row (and,
// with rows of one height, every row) as tall as the message. Each line break shows as a blank;
// the model keeps the text as it is, for the export and the tool tip.
// A click on the selected row's code starts the label edit: the form's handlers are asked before
// the editor opens and before the new text is stored, and either may cancel.
class DelegadoLista : public QStyledItemDelegate {
public:
    using Antes = std::function<void(bool& cancel)>;
    using Despues = std::function<void(bool& cancel, const QString& texto)>;
    DelegadoLista(Antes antes, Despues despues, QObject* parent)
        : QStyledItemDelegate(parent), antes_(std::move(antes)), despues_(std::move(despues))
    {
    }

    QString displayText(const QVariant& value, const QLocale& locale) const override
    {
        if (value.userType() != QMetaType::QString) return QStyledItemDelegate::displayText(value, locale);
        QString texto = value.toString();
        texto.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
        for (const QChar salto :
             {QChar(u'\r'), QChar(u'\n'), QChar(QChar::LineSeparator), QChar(QChar::ParagraphSeparator)})
            texto.replace(salto, QLatin1Char(' '));
        return QStyledItemDelegate::displayText(texto, locale);
    }

    // Every cell is as high as the row's first one (its check box and icon beside one line of
    // text): the view takes a row's height from the columns in sight when it lays the rows out,
    // and a load while the last columns were in sight made every row lower than its icon.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QSize hint = QStyledItemDelegate::sizeHint(option, index);
        if (index.column() != 0)
            hint.setHeight(std::max(
                hint.height(), QStyledItemDelegate::sizeHint(option, index.siblingAtColumn(0)).height()));
        return hint;
    }

    // Space ticks or unticks the current row's check box whichever of its cells is current (the
    // one clicked): the box is on the row's first cell.
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override
    {
        const bool tecla = event->type() == QEvent::KeyPress;
        return QStyledItemDelegate::editorEvent(event, model, option,
                                                tecla ? index.siblingAtColumn(0) : index);
    }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override
    {
        bool cancel = false;
        antes_(cancel);
        return cancel ? nullptr : QStyledItemDelegate::createEditor(parent, option, index);
    }

    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        bool cancel = false;
        const auto* linea = qobject_cast<QLineEdit*>(editor);
        despues_(cancel, linea ? linea->text() : QString());
        if (!cancel) QStyledItemDelegate::setModelData(editor, model, index);
    }

private:
    Antes antes_;
    Despues despues_;
};

}  // namespace

RP_SaldosClientes::RP_SaldosClientes(QWidget* parent) : QMainWindow(parent)
{
    ConstruirControles();
    forms::SetArrayIndex(CmdCancel[0], 0);
    forms::SetArrayIndex(CmdCancel[1], 1);
    connect(TBarRep1, &commandbar::TBarRep::ItemClick, this, [this](const QString& tag) {
        QString t = tag;
        TBarRep1_ItemClick(t);
    });
    connect(CmdCargar, &QPushButton::clicked, this, [this] { CmdCargar_Click(); });
    connect(CmdCancel[0], &QPushButton::clicked, this, [this] { CmdCancel_Click(0); });
    connect(CmdCancel[1], &QPushButton::clicked, this, [this] { CmdCancel_Click(1); });
    connect(CmdMensaje, &QPushButton::clicked, this, [this] { CmdMensaje_Click(); });
    connect(CmdSeleccionar, &QPushButton::clicked, this, [this] { CmdSeleccionar_Click(); });
    connect(CmdDeSeleccionar, &QPushButton::clicked, this, [this] { CmdDeSeleccionar_Click(); });
    ListView1->setItemDelegate(new DelegadoLista(
        [this](bool& cancel) { ListView1_BeforeLabelEdit(cancel); },
        [this](bool& cancel, const QString& texto) { ListView1_AfterLabelEdit(cancel, texto); }, ListView1));
    connect(ListView1->header(), &QHeaderView::sectionClicked, this,
            [this](int c) { ListView1_ColumnClick(c); });
    connect(SSTab1, &QTabWidget::currentChanged, this, [this](int) {
        SSTab1_Click(tabAnterior_);
        tabAnterior_ = SSTab1->currentIndex();
    });
    connect(SSTab2, &QTabWidget::currentChanged, this, [this](int) {
        SSTab2_Click(tab2Anterior_);
        tab2Anterior_ = SSTab2->currentIndex();
    });
    connect(MnuProg, &QAction::triggered, this, [this] { MnuProg_Click(); });
    connect(MnuSalir, &QAction::triggered, this, [this] { MnuSalir_Click(); });
    // The form sees the keys before its controls.
    qApp->installEventFilter(this);
    Encolumnar();
    PrepararFiltros();
}

RP_SaldosClientes::~RP_SaldosClientes()
{
    qApp->removeEventFilter(this);
}

QWidget* RP_SaldosClientes::txtfields(int index) const
{
    const auto it = campos_.find(index);
    return it == campos_.end() ? nullptr : it->second;
}

QString RP_SaldosClientes::Campo(const QString& dataField) const
{
    for (const auto& [i, w] : campos_)
        if (forms::DataField(w).compare(dataField, Qt::CaseInsensitive) == 0) return TextoDe(w);
    return QString();
}

void RP_SaldosClientes::setCampo(const QString& dataField, const QString& text)
{
    for (const auto& [i, w] : campos_)
        if (forms::DataField(w).compare(dataField, Qt::CaseInsensitive) == 0) PonerTexto(w, text);
}

bool RP_SaldosClientes::Form_Load()
{
    const QString rutina = QStringLiteral("Form_Load");
    // The start-up (IniciarAplicacion) has run before the window was made.
    const std::function<void()> pasos[] = {
        [this] {
            forms::AplicarSkin(this, true);
            AjustarAnchos();
            forms::AsignarIcono(this);
            forms::CargarBarraEstado(statusBar(), QString());
        },
        [this] { Desatendido = vb::Trim(core::gParametroAdicional) == QLatin1String("1"); },
        [this] { platform::gUtilidades->PrepararForm(this, 0); },
        [this] { Encolumnar(); },
        [this] {
            FechaDesdeInicial.clear();
            FechaHastaInicial = db::FechaServidor().toString(QStringLiteral("dd/MM/yyyy"));
            setCampo(QStringLiteral("Fecha_Desde"), FechaDesdeInicial);
            setCampo(QStringLiteral("Fecha_Hasta"), FechaHastaInicial);
        },
        [this] { platform::gUtilidades->CargarEstadoForm(this, db::gDB->gDBName); },
        [this] { CargarPlantillas(); },
        [this] { SSTab1->setCurrentIndex(0); },
    };
    for (const auto& paso : pasos)
        if (!Paso(rutina, paso)) return true;
    if (Desatendido) {
        EjecutarDesatendido();
        return false;
    }
    // The scheduled run stops this copy (and only this one) through its lock. While a run of the
    // task holds it, the window takes it once that run has ended, so the next run finds it.
    if (!balances::RegistrarCopiaEnEjecucion()) {
        auto* reintento = new QTimer(this);
        connect(reintento, &QTimer::timeout, this, [reintento] {
            if (balances::RegistrarCopiaEnEjecucion()) reintento->deleteLater();
        });
        reintento->start(kReintentoBloqueoMs);
    }
    if (!Paso(rutina, [this] {
            lblCantidadClientes->clear();
            lblCantidadCptes->clear();
            lblTotalPendiente->clear();
        }))
        return true;
    Paso(rutina, [this] { TBarRep1->setTopOffset(-30); });
    return true;
}

void RP_SaldosClientes::EjecutarDesatendido()
{
    // The run is the balances library's, with no window: this one stays hidden and unused, and
    // the run ends the session itself.
    EnviosFallidos += balances::EjecutarCorridaDesatendida();
    descargado_ = true;
    QCoreApplication::exit(0);
}

void RP_SaldosClientes::Form_Unload()
{
    if (descargado_) return;
    descargado_ = true;
    platform::gUtilidades->GuardarEstadoForm(this, db::gDB->gDBName);
    GrabarConfig();
    hide();
    core::FinalizarAplicacion();
    QCoreApplication::exit(0);
}

void RP_SaldosClientes::closeEvent(QCloseEvent* event)
{
    Form_Unload();
    event->accept();
}

void RP_SaldosClientes::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    Form_Resize();
}

void RP_SaldosClientes::Form_Resize()
{
    // The tab fills the window below the bar, and the list the tab above the frame of buttons
    // and totals: the layouts keep both sizes, so here they only follow the new size at once.
    if (QLayout* l = centralWidget() ? centralWidget()->layout() : nullptr) l->activate();
}

void RP_SaldosClientes::CargarPlantillas()
{
    const balances::OpcionesMensaje o = balances::CargarOpcionesMensaje();
    forms::SetTextLikeVb(TxtReporte, o.reporte);
    static const char* const kAsuntos[] = {"ASUNTO", "ASUNTO1", "ASUNTO2"};
    static const char* const kMensajes[] = {"MENSAJE", "MENSAJE1", "MENSAJE2"};
    QLineEdit* umbrales[] = {txtDiasHasta, txtDiasHasta2, txtDiasHasta3};
    for (int n = 0; n < 3; ++n) {
        setCampo(QString::fromLatin1(kAsuntos[n]), o.asunto[n]);
        setCampo(QString::fromLatin1(kMensajes[n]), o.mensaje[n]);
        forms::SetTextLikeVb(umbrales[n], o.diasHasta[n]);
    }
    setCampo(QStringLiteral("ENCABEZADO"), o.encabezado);
    setCampo(QStringLiteral("PIEDEPAGINA"), o.pieDePagina);
    setCampo(QStringLiteral("ASUNTOVARIOS"), o.asuntoVarios);
    setCampo(QStringLiteral("MENSAJEVARIOS"), o.mensajeVarios);
    forms::SetTextLikeVb(TxtDoc, o.documento);
    ChkSoloMensaje->setChecked(o.soloMensaje);
}

balances::OpcionesMensaje RP_SaldosClientes::OpcionesEnPantalla() const
{
    balances::OpcionesMensaje o;
    o.reporte = TxtReporte->text();
    static const char* const kAsuntos[] = {"ASUNTO", "ASUNTO1", "ASUNTO2"};
    static const char* const kMensajes[] = {"MENSAJE", "MENSAJE1", "MENSAJE2"};
    const QLineEdit* umbrales[] = {txtDiasHasta, txtDiasHasta2, txtDiasHasta3};
    for (int n = 0; n < 3; ++n) {
        o.asunto[n] = Campo(QString::fromLatin1(kAsuntos[n]));
        o.mensaje[n] = Campo(QString::fromLatin1(kMensajes[n]));
        o.diasHasta[n] = umbrales[n]->text();
    }
    o.encabezado = Campo(QStringLiteral("ENCABEZADO"));
    o.pieDePagina = Campo(QStringLiteral("PIEDEPAGINA"));
    o.asuntoVarios = Campo(QStringLiteral("ASUNTOVARIOS"));
    o.mensajeVarios = Campo(QStringLiteral("MENSAJEVARIOS"));
    o.documento = TxtDoc->text();
    o.soloMensaje = ChkSoloMensaje->isChecked();
    return o;
}

void RP_SaldosClientes::GrabarConfig()
{
    balances::GrabarOpcionesMensaje(OpcionesEnPantalla());
}

void RP_SaldosClientes::Encolumnar()
{
    const auto& e = balances::Encabezados();
    const QFontMetrics fm = ListView1->header()->fontMetrics();
    for (int c = 0; c < balances::kColumnas; ++c) {
        const int twips = e[size_t(c)].anchoTwips;
        // The list's default column width is an inch; a header never shows cut.
        const int ancho = (twips > 0 ? twips : 1440) / vb::kTwipsPerPixel;  // whole pixels, cut
        ListView1->setColumnWidth(
            c, std::max(ancho, fm.horizontalAdvance(QString::fromUtf16(e[size_t(c)].titulo)) + 16));
    }
}

void RP_SaldosClientes::AjustarColumnas()
{
    // A column narrower than its texts (the code beside its check box and icon, the dates, the
    // amounts) is widened to them; the wide mail and last-message columns keep their widths.
    for (int c = 0; c < balances::kColumnas; ++c) {
        if (c == balances::kColMail || c == balances::kColUltimoEnvio) continue;
        ListView1->setColumnWidth(c,
                                  std::max(ListView1->columnWidth(c),
                                           static_cast<QAbstractItemView*>(ListView1)->sizeHintForColumn(c)));
    }
}

void RP_SaldosClientes::CmdCargar_Click()
{
    CargarClientes();
}

void RP_SaldosClientes::CmdCancel_Click(int)
{
    Cancelar = true;
}

void RP_SaldosClientes::CargarClientes()
{
    // The load yields to the event loop; a second press of "Cargar" meanwhile is not a second
    // load into the same list.
    if (cargando_) return;
    cargando_ = true;
    Cancelar = false;
    picProgress[0]->Cls();
    balances::FiltroClientes f;
    f.clienteDesde = Campo(QStringLiteral("CLIENTE_DESDE"));
    f.clienteHasta = Campo(QStringLiteral("CLIENTE_HASTA"));
    f.vendedorDesde = Campo(QStringLiteral("VENDEDOR_DESDE"));
    f.vendedorHasta = Campo(QStringLiteral("VENDEDOR_HASTA"));
    f.incluirBajas = ChkCldeBja->isChecked();
    f.saldoMinimo = TextoDe(txtfields(4));
    modelo->Limpiar();
    Encolumnar();
    balances::OpcionesCarga o;
    o.desatendido = Desatendido;
    o.unidadUsuario = core::gUnidadNegocio;
    o.fechaServidor = db::FechaServidor();
    const balances::ResultadoCarga r = balances::CargarFilasClientes(
        f, o,
        [this](qint64 n, qint64 total) {
            DibujarProgreso(picProgress[0], total > 0 ? double(n) * 100.0 / double(total) : 0.0, kAzul,
                            QString());
            QCoreApplication::processEvents();
            return !Cancelar && !platform::EndRequested();
        },
        [this](balances::FilaCliente&& fila) { modelo->Agregar(std::move(fila)); });
    if (r != balances::ResultadoCarga::SinFilas) {
        MostrarTotales();
        AjustarColumnas();
    }
    cargando_ = false;
}

void RP_SaldosClientes::MostrarTotales()
{
    const balances::TotalesLista t = modelo->Totales();
    lblCantidadClientes->setText(QString::number(t.clientes));
    lblCantidadCptes->setText(QString::number(t.comprobantes));
    lblTotalPendiente->setText(balances::TextoTotal(t.saldo));
}

void RP_SaldosClientes::Marcar(bool& Marca)
{
    modelo->Marcar(Marca);
}

void RP_SaldosClientes::CmdSeleccionar_Click()
{
    bool marca = true;
    Marcar(marca);
}

void RP_SaldosClientes::CmdDeSeleccionar_Click()
{
    bool marca = false;
    Marcar(marca);
}

void RP_SaldosClientes::ListView1_BeforeLabelEdit(bool& Cancel)
{
    Cancel = true;
}

void RP_SaldosClientes::ListView1_AfterLabelEdit(bool& Cancel, const QString&)
{
    Cancel = true;
}

void RP_SaldosClientes::ListView1_ColumnClick(int column)
{
    ordenActual_ = ordenado_ && ordenActual_ == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    ordenado_ = true;
    orden->sort(column, ordenActual_);
}

void RP_SaldosClientes::SSTab1_Click(int)
{
    if (SSTab1->currentIndex() == 1) SSTab2->setCurrentIndex(0);
}

void RP_SaldosClientes::SSTab2_Click(int)
{
    frmDetalleVariable->setVisible(SSTab2->currentIndex() != 3);
}

void RP_SaldosClientes::MnuProg_Click()
{
    // The scheduled-task form comes with its own window; "&Tarea Programada" does the same.
    CmdTarea->click();
}

void RP_SaldosClientes::MnuSalir_Click()
{
    QString tag = QStringLiteral("CERRAR");
    TBarRep1_ItemClick(tag);
}

void RP_SaldosClientes::txtfields_GotFocus(int index)
{
    IndiceActivo = qint16(index);
    CampoEnfocado(index);
}

void RP_SaldosClientes::txtfields_LostFocus(int index)
{
    QWidget* w = txtfields(index);
    if (!w) return;
    // White again: the field's focus colour comes off.
    forms::SetColoresLikeVb(w, Qt::white, w->palette().color(QPalette::Text));
    balances::GrabarCampoPlantilla(forms::DataField(w), TextoDe(w));
}

bool RP_SaldosClientes::Form_KeyDown(int KeyCode, int)
{
    if (KeyCode == 0) return false;
    // While the code search box shows, its keys are its own, but F5 looks up what was typed in it.
    if (codesearch::BusquedaCodigo* caja = BusquedaCodigo1(); caja && caja->isVisible()) {
        if (KeyCode != 116) return false;
        if (QWidget* campo = txtfields(IndiceActivo)) PonerTexto(campo, caja->TextoIngresado);
    }
    TBarRep1->KeyAnalisis(KeyCode);
    return true;
}

bool RP_SaldosClientes::eventFilter(QObject* watched, QEvent* event)
{
    auto* w = qobject_cast<QWidget*>(watched);
    if (!w || w->window() != this) return QMainWindow::eventFilter(watched, event);
    if (event->type() == QEvent::KeyPress && isVisible()) {
        auto* k = static_cast<QKeyEvent*>(event);
        // Qt hands one key press to each widget up the chain: the form looks at it once.
        if (w == QApplication::focusWidget() || (!QApplication::focusWidget() && w == this)) {
            const int codigo = CodigoVb(k);
            if (codigo == 27 || (codigo >= 112 && codigo <= 123)) {
                // Marked before the form's handling: the lookup that F5 opens lets the key's
                // release through while it opens, and that release must place no search box.
                teclaTomada_ = k->key();
                if (Form_KeyDown(codigo, forms::ShiftFromQt(k->modifiers()))) return true;
                teclaTomada_ = 0;
            }
        }
    }
    // The release of a key the form took is the form's too: it places no search box (F5 has
    // opened the lookup over the field).
    if (event->type() == QEvent::KeyRelease && teclaTomada_ != 0 &&
        static_cast<QKeyEvent*>(event)->key() == teclaTomada_) {
        if (!static_cast<QKeyEvent*>(event)->isAutoRepeat()) teclaTomada_ = 0;
        return true;
    }
    const int indice = w->objectName() == QLatin1String("txtfields") ? forms::ArrayIndex(w) : -1;
    if (indice < 0 || txtfields(indice) != w) return QMainWindow::eventFilter(watched, event);
    switch (event->type()) {
        case QEvent::FocusIn:
            txtfields_GotFocus(indice);
            break;
        case QEvent::FocusOut:
            txtfields_LostFocus(indice);
            break;
        case QEvent::KeyPress: {
            auto* k = static_cast<QKeyEvent*>(event);
            codesearch::Rt_BusquedaCodigo::TeclaPresionada(k);
            const int shift = forms::ShiftFromQt(k->modifiers());
            const bool movida = txtfields_KeyDown(indice, forms::KeyCodeFromQt(k->key()), shift);
            // The typed character through the field's mask, Enter too (a date field keeps a real
            // date and is emptied otherwise) while the focus moves on; the message boxes take
            // every character.
            if (auto* linea = qobject_cast<QLineEdit*>(w)) {
                const bool tomada = forms::EnmascararTecla(
                    linea, k, [this, indice](qint16& ascii) { txtfields_KeyPress(indice, ascii); });
                return movida || tomada;
            }
            if (movida) return true;
            break;
        }
        case QEvent::KeyRelease: {
            auto* k = static_cast<QKeyEvent*>(event);
            if (!k->isAutoRepeat())
                txtfields_KeyUp(indice, codesearch::Rt_BusquedaCodigo::CodigoTecla(k),
                                forms::ShiftFromQt(k->modifiers()));
            break;
        }
        default:
            break;
    }
    return QMainWindow::eventFilter(watched, event);
}

}  // namespace balances
