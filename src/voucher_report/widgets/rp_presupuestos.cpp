/*
 * Runs the voucher report window. The constructor builds the controls, wires the command bar,
 * option groups and mark buttons, and installs the window as an application-wide event filter so
 * that key presses reach Form_KeyDown before the controls. Form_Load reads the command-bar style,
 * takes the mode from the additional parameter, and hides the base layout before AplicarModo shows
 * what that mode allows; it then loads the deposits, business units and states. OptTipo_Click
 * shows or clears the frames that fit the chosen report kind, and command-bar tags either print,
 * close or consult. Form_Unload runs once, guarded by descargado_, and ends the application.
 */
#include "voucher_report/widgets/rp_presupuestos.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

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
#include "platform/runtime/message_box.h"
#include "platform/runtime/vb_runtime.h"
#include "platform/suite/info_equipo.h"
#include "platform/suite/lector_ini.h"
#include "platform/suite/utilidades_suite.h"
#include "voucher_report/campos_filtro.h"
#include "voucher_report/destino_impresion.h"
#include "voucher_report/listas_reporte.h"
#include "voucher_report/modos_reporte.h"

namespace voucher_report {

namespace {

// The key codes the window passes to its command bar (Esc and the function keys).
int CodigoVentana(const QKeyEvent* e)
{
    const int k = e->key();
    // F1 to F12 map to 112 to 123 and Esc to 27; F5, for example, gives 112 + 4 = 116. Any other
    // key gives 0, which Form_KeyDown ignores.
    if (k >= Qt::Key_F1 && k <= Qt::Key_F12) return 112 + (k - Qt::Key_F1);
    return k == Qt::Key_Escape ? 27 : 0;
}

void Marcar(QListWidgetItem* item, bool marcar)
{
    item->setCheckState(marcar ? Qt::Checked : Qt::Unchecked);
}

QListWidgetItem* ItemMarcable(QListWidget* lista, const QString& texto)
{
    // The list takes ownership of the item, and each item starts unchecked.
    auto* item = new QListWidgetItem(texto, lista);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
    return item;
}

}  // namespace

Rp_Presupuestos::Rp_Presupuestos(QWidget* parent) : QMainWindow(parent)
{
    // The controls must exist before Conectar, which looks up the option group by name.
    ConstruirControles();
    Conectar();
    // The window sees the keys before its controls.
    qApp->installEventFilter(this);
}

Rp_Presupuestos::~Rp_Presupuestos()
{
    qApp->removeEventFilter(this);
    // The window's own destruction moves the focus: nothing of this class may answer it then.
    disconnect(qApp, nullptr, this, nullptr);
}

void Rp_Presupuestos::Conectar()
{
    connect(TBarRep1, &commandbar::TBarRep::ItemClick, this,
            [this](const QString& tag) { TBarRep1_ItemClick(tag); });
    auto* tipos = findChild<QButtonGroup*>(QStringLiteral("GrupoOptTipo"));
    // idToggled fires for the option left as well as the one chosen; only the chosen one runs
    // OptTipo_Click, so each change runs it once.
    connect(tipos, &QButtonGroup::idToggled, this, [this](int id, bool elegido) {
        if (elegido) OptTipo_Click(id);
    });
    connect(cmdTodo, &QPushButton::clicked, this, &Rp_Presupuestos::cmdTodo_Click);
    connect(cmdNada, &QPushButton::clicked, this, &Rp_Presupuestos::cmdNada_Click);
    connect(CmdMadDep, &QPushButton::clicked, this, &Rp_Presupuestos::CmdMadDep_Click);
    connect(CmdMenosDep, &QPushButton::clicked, this, &Rp_Presupuestos::CmdMenosDep_Click);
    // The states' pair marks all and none, as the other two pairs do.
    connect(Command2, &QPushButton::clicked, this, [this] {
        for (int i = 0; i < lstStatus->count(); ++i) Marcar(lstStatus->item(i), true);
    });
    connect(Command1, &QPushButton::clicked, this, [this] {
        for (int i = 0; i < lstStatus->count(); ++i) Marcar(lstStatus->item(i), false);
    });
    connect(BusquedaCodigo1, &codesearch::BusquedaCodigo::CodigoSeleccionado, this,
            [this] { BusquedaCodigo1_CodigoSeleccionado(); });
    connect(BusquedaCodigo1, &codesearch::BusquedaCodigo::LostFocus, this,
            [this] { BusquedaCodigo1_LostFocus(); });
}

QLineEdit* Rp_Presupuestos::txtfields(int index) const
{
    // A lookup with find, so an index with no field gives null and never inserts an entry.
    const auto it = campos_.find(index);
    return it == campos_.end() ? nullptr : it->second;
}

QLineEdit* Rp_Presupuestos::CampoPorNombre(const QString& dataField) const
{
    // Two lookups: the data-field name gives the filter field's index, and the index gives the
    // line edit. Either miss gives null, so Campo reads empty and setCampo does nothing.
    const voucher_report::CampoFiltro* c = voucher_report::CampoPorNombre(dataField);
    return c ? txtfields(c->indice) : nullptr;
}

QString Rp_Presupuestos::Campo(const QString& dataField) const
{
    const QLineEdit* t = CampoPorNombre(dataField);
    return t ? t->text() : QString();
}

void Rp_Presupuestos::setCampo(const QString& dataField, const QString& text)
{
    if (QLineEdit* t = CampoPorNombre(dataField)) forms::SetTextLikeVb(t, text);
}

void Rp_Presupuestos::Form_Load()
{
    forms::CargarBarraEstado(statusBar(), QString());
    // The command bar's colours: the workstation's style in the suite's INI file, plus one.
    const QString seccion = platform::gInfoEquipo->Identidad().toUpper() + QLatin1Char('_') +
                            db::gDB->gDBName.toUpper() + QStringLiteral("Styles");
    // A missing key reads as "4", so the default style is 5; the value is applied, rounded, only
    // if it fits in 16 bits.
    const double estilo = vb::Val(platform::gLectorIni->Leer(QStringLiteral("qv215tz.ini"), seccion,
                                                             QStringLiteral("Styles"), QStringLiteral("4"))) +
                          1;
    if (estilo >= -32768 && estilo <= 32767) TBarRep1->setEstilo(int(vb::Round(estilo)));
    forms::AplicarSkin(this, true);
    // Frames with their caption on the border, as the suite draws them, so that a frame of one
    // row of fields holds it.
    setStyleSheet(styleSheet() + QStringLiteral("QGroupBox { border: 1px solid #a0a0a0; border-radius: 2px; "
                                                "margin-top: 7px; padding-top: 5px; }\n"
                                                "QGroupBox::title { subcontrol-origin: margin; left: 6px; "
                                                "padding: 0px 2px; }\n"));
    AjustarAnchos();
    BusquedaCodigo1->hide();
    platform::gUtilidades->PrepararForm(this, 0);
    forms::AsignarIcono(this);
    // The mode text is trimmed, and AplicarModo reads it right after.
    TcoReporte = vb::Trim(core::gParametroAdicional);
    TBarRep1->setConsultaEnabled(false);
    // The base design hides first and AplicarModo then shows the mode's own controls, so this
    // order decides what stays visible.
    AplicarDisenoBase();
    AplicarModo();
    TablaReporte = QLatin1String(kTablaReporte);
    CargarDepositos();
    CargarUnidadesNegocio();
    CargarStatus();
    // With a single business unit, that unit is checked and its frame hidden, leaving nothing to
    // pick.
    if (LstUNeg->count() == 1) {
        MarcarUnidadesNegocio(true);
        frmUnidadesNegocio->hide();
    }
    // When a single unit is found, the destination field is filled with it and its frame hidden.
    if (const std::optional<QString> unidad = UnidadNegocioUnica()) {
        setCampo(QStringLiteral("unidadnegocio_destino"), *unidad);
        frmUnegocioDestino->hide();
    }
    // With the mode's controls in place, the places grow to the font if it needs more room.
    EscalarLugares();
    TBarRep1->setTopOffset(-20.0f);
}

void Rp_Presupuestos::MostrarCampos(const char* desde, const char* hasta, bool mostrar)
{
    // Both names must map to existing fields, because the result of CampoPorNombre is dereferenced
    // without a check.
    for (const char* n : {desde, hasta}) CampoPorNombre(QLatin1String(n))->setVisible(mostrar);
}

void Rp_Presupuestos::AplicarDisenoBase()
{
    CmbMoneda->hide();
    // Kind indices 0, 1, 2 and 6 are not hidden here; the others appear only where AplicarModo
    // shows them.
    for (int i : {3, 4, 5, 7, 8, 9, 10, 11, 12, 13}) OptTipo[size_t(i)]->hide();
    MostrarCampos("Suc_Desde", "Suc_Hasta", false);
    for (QCheckBox* c : ChkEstado)
        if (forms::DataField(c).compare(QLatin1String("Preparada"), Qt::CaseInsensitive) == 0) c->hide();
    for (QWidget* w : std::initializer_list<QWidget*>{chkEnComodato, chkDevComodato, chkSinValor, FrmEstados,
                                                      lstStatus, OptOrden[4], OptOrden[2], chkKg})
        w->hide();
}

void Rp_Presupuestos::AplicarModo()
{
    const Modo modo = ModoDeTexto(TcoReporte);
    const CaptionsModo captions = CaptionsDeModo(modo);
    setWindowTitle(captions.ventana);
    FrmTipo->setTitle(captions.comprobante);
    ChkEstado[1]->setText(captions.estado1);
    auto mostrar = [this](std::initializer_list<int> tipos) {
        for (int i : tipos) OptTipo[size_t(i)]->show();
    };
    switch (modo) {
        case Modo::OT:
            chkSinValor->show();
            ModGlobal::CargarMonedas(*CmbMoneda);
            mostrar({kMantenimientos, kAnalisisOrdenes, kDetalleTareas});
            frmFiltroTecnico->show();
            lstStatus->show();
            OptOrden[3]->show();
            MostrarCampos("Suc_Desde", "Suc_Hasta", true);
            FrmEstados->show();
            // The states frame is shown, then set to the analysis kind's state, so it ends visible
            // only when that kind is already chosen.
            FrmEstados->setVisible(OptTipo[kAnalisisOrdenes]->isChecked());
            break;
        case Modo::RM:
            mostrar({kControlHuecos, kSeguimiento, kSeguimientoResumido, kConsolidadoArticulos,
                     kConsolidadoCuentaArticulo});
            for (QWidget* w : std::initializer_list<QWidget*>{lvwDepositos, chkEnComodato, chkDevComodato,
                                                              OptOrden[4], OptOrden[2], chkKg})
                w->show();
            // In RM the branch fields show at load only if the summary or detailed kind is already
            // chosen; OptTipo_Click updates them afterwards.
            if (OptTipo[kResumido]->isChecked() || OptTipo[kDetallado]->isChecked())
                MostrarCampos("Suc_Desde", "Suc_Hasta", true);
            break;
        case Modo::NP:
            mostrar({kConsolidadoArticulos, kSeguimiento, kSeguimientoResumido, kAgrupadoVendedor});
            lvwDepositos->show();
            for (QCheckBox* c : ChkEstado)
                if (forms::DataField(c).compare(QLatin1String("Preparada"), Qt::CaseInsensitive) == 0)
                    c->show();
            chkSinValor->hide();
            // The box is unchecked as well as hidden, so in NP it always reads false.
            chkSinValor->setChecked(false);
            break;
        case Modo::OPG:
            OptTipo[kDetallado]->setEnabled(false);
            OptTipo[kDetallado]->hide();
            break;
        case Modo::PR:
        case Modo::PRC:
            ModGlobal::CargarMonedas(*CmbMoneda);
            mostrar(
                {kSeguimiento, kSeguimientoResumido, kConsolidadoArticulos, kSaldosMotivo, kSaldosVendedor});
            lvwDepositos->show();
            MostrarCampos("Suc_Desde", "Suc_Hasta", true);
            break;
        // Any other mode keeps the base layout unchanged.
        case Modo::Otro:
            break;
    }
}

void Rp_Presupuestos::OptTipo_Click(int Index)
{
    auto elegido = [this](int i) { return OptTipo[size_t(i)]->isChecked(); };
    const Modo modo = ModoDeTexto(TcoReporte);
    // Runs first, so the gap kind's fields are emptied before the other frames are set.
    if (elegido(kControlHuecos)) VaciaPorGrupo();
    // The currency combo belongs to the quotes' summary, and only with several currencies.
    CmbMoneda->setVisible((modo == Modo::PR || modo == Modo::PRC) && elegido(kResumido) &&
                          core::gUsaMultiplesMonedas);
    if (elegido(kResumido)) {
        // The summary kind offers grouping, weight and the two extra sort options.
        for (QWidget* w : std::initializer_list<QWidget*>{ChkAgrupar, OptOrden[4], OptOrden[2], chkKg})
            w->show();
    } else {
        chkKg->hide();
        ChkAgrupar->hide();
        if (OptOrden[4]->isChecked()) {
            // An option group always keeps one chosen; "Localidad" is let go on its own.
            QButtonGroup* g = OptOrden[4]->group();
            // For example, with "Localidad" chosen and the kind switched to detailed, the group
            // stops being exclusive for a moment so the option can be unchecked, leaving no sort
            // option chosen.
            g->setExclusive(false);
            OptOrden[4]->setChecked(false);
            g->setExclusive(true);
        }
        OptOrden[4]->hide();
    }
    if (modo == Modo::RM) {
        // In RM, the branch fields show for the detailed, summary and consolidated-by-article
        // kinds. Otherwise they are hidden and emptied, since the selection stage reads them
        // whether or not they are visible.
        const bool sucursales = elegido(kDetallado) || elegido(kResumido) || elegido(kConsolidadoArticulos);
        MostrarCampos("Suc_Desde", "Suc_Hasta", sucursales);
        if (!sucursales) {
            setCampo(QStringLiteral("Suc_Desde"), QString());
            setCampo(QStringLiteral("Suc_Hasta"), QString());
        }
    }
    const bool zona = elegido(kResumido) || elegido(kDetallado);
    FrmZona->setVisible(zona);
    // A hidden zone is emptied for the same reason: the stage still reads the box.
    if (!zona) setCampo(QStringLiteral("zona"), QString());
    // The deposit list is disabled by default and enabled only for the consolidated-by-article
    // kind.
    lvwDepositos->setEnabled(false);
    if (elegido(kConsolidadoArticulos)) {
        lvwDepositos->setEnabled(true);
        FrmDepositos->show();
        FrmArticulo->show();
    } else {
        FrmDepositos->hide();
        FrmArticulo->hide();
    }
    // This tests the clicked Index, not the checked options. A saldos kind unchecks and locks
    // every state box; any other click unlocks the boxes but keeps their marks.
    const bool saldos = Index == kSaldosMotivo || Index == kSaldosVendedor;
    for (QCheckBox* c : ChkEstado) {
        if (saldos) c->setChecked(false);
        c->setEnabled(!saldos);
    }
    FrmEstados->setVisible(elegido(kAnalisisOrdenes));
    // The article frame is shown again here for the summary kind, after the consolidated branch
    // above may have hidden it.
    if (elegido(kResumido)) {
        frmRubros->show();
        FrmArticulo->show();
    } else {
        frmRubros->hide();
    }
}

void Rp_Presupuestos::VaciaPorGrupo()
{
    // Returns without change unless the gap kind is chosen.
    if (!OptTipo[kControlHuecos]->isChecked()) return;
    for (const QString& campo : CamposVaciadosPorHuecos()) setCampo(campo, QString());
}

void Rp_Presupuestos::TBarRep1_ItemClick(const QString& BTag)
{
    const QString item = BTag.toUpper();
    // PrepararDestinoImpresion is tried first on the upper-cased tag, so a tag it accepts never
    // reaches the close or consult branches.
    if (PrepararDestinoImpresion(item)) {
        ImprimirSeleccion();
    } else if (item == QLatin1String("CERRAR")) {
        Form_Unload();
    } else if (item == QLatin1String("CONSULTAR")) {
        ConsultarCampo();
    }
}

QString Rp_Presupuestos::FormulaEstados() const
{
    std::vector<bool> marcados;
    QStringList estados;
    // Checked flags and data fields are collected in the same order, so index i of both lists
    // refers to the same box.
    for (const QCheckBox* c : ChkEstado) {
        marcados.push_back(c->isChecked());
        estados << forms::DataField(c);
    }
    return voucher_report::FormulaEstados(marcados, estados);
}

void Rp_Presupuestos::CargarStatus()
{
    for (const QString& texto : LeerEstados()) ItemMarcable(lstStatus, texto);
}

void Rp_Presupuestos::CargarUnidadesNegocio()
{
    for (const QString& texto : LeerUnidadesNegocio()) ItemMarcable(LstUNeg, texto);
}

void Rp_Presupuestos::CargarDepositos()
{
    lvwDepositos->clear();
    lvwDepositos->setColumnCount(1);
    lvwDepositos->setHeaderLabels({QStringLiteral("Depositos")});
    // The column is the list's width minus 300 twips in pixels, but never narrower than 20 pixels.
    lvwDepositos->setColumnWidth(0, std::max(lvwDepositos->width() - vb::TwipsToPixels(300), 20));
    for (const QString& deposito : LeerDepositos()) {
        auto* item = new QTreeWidgetItem(lvwDepositos, {deposito});
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(0, Qt::Unchecked);
    }
}

void ModGlobal::CargarMonedas(QComboBox& Combo)
{
    Combo.setVisible(core::gUsaMultiplesMonedas);
    Combo.clear();
    // Currencies are loaded only when several are in use, and the first one is selected if there
    // is any.
    if (core::gUsaMultiplesMonedas) {
        Combo.addItems(LeerMonedas());
        if (Combo.count() > 0) Combo.setCurrentIndex(0);
    }
    Combo.setVisible(core::gUsaMultiplesMonedas);
}

void Rp_Presupuestos::MarcarUnidadesNegocio(bool Marcar)
{
    // The current row is saved and restored, so marking every unit keeps the user's place in the
    // list.
    const int actual = LstUNeg->currentRow();
    for (int i = 0; i < LstUNeg->count(); ++i) voucher_report::Marcar(LstUNeg->item(i), Marcar);
    LstUNeg->setCurrentRow(actual);
}

void Rp_Presupuestos::MarcarDepositos(bool Marcar)
{
    for (int i = 0; i < lvwDepositos->topLevelItemCount(); ++i)
        lvwDepositos->topLevelItem(i)->setCheckState(0, Marcar ? Qt::Checked : Qt::Unchecked);
}

void Rp_Presupuestos::cmdTodo_Click()
{
    MarcarUnidadesNegocio(true);
}

void Rp_Presupuestos::cmdNada_Click()
{
    MarcarUnidadesNegocio(false);
}

void Rp_Presupuestos::CmdMadDep_Click()
{
    MarcarDepositos(true);
}

void Rp_Presupuestos::CmdMenosDep_Click()
{
    MarcarDepositos(false);
}

void Rp_Presupuestos::CmbMoneda_KeyPress(qint16& KeyAscii)
{
    // Zeroing the character discards every typed key, so the currency can be changed only by
    // choosing from the list.
    KeyAscii = 0;
}

bool Rp_Presupuestos::Form_KeyDown(int KeyCode, int)
{
    // Code 0 is a key the window does not handle; returning false lets it pass to the control.
    if (KeyCode == 0) return false;
    // While the code search box shows, the keys are its own; F5 looks up what was typed in it.
    if (BusquedaCodigo1->isVisible()) {
        // For example, F5 (116) with the search box open copies the box's typed text into the
        // field CampoActual names and then goes to the command bar; any other key stays with the
        // box.
        if (KeyCode != 116) return false;
        if (QLineEdit* campo = txtfields(CampoActual)) campo->setText(BusquedaCodigo1->TextoIngresado);
    }
    TBarRep1->KeyAnalisis(KeyCode);
    return true;
}

void Rp_Presupuestos::Form_Unload()
{
    // closeEvent and the CERRAR tag both reach here; the flag makes the unload run only once.
    if (descargado_) return;
    descargado_ = true;
    platform::gUtilidades->GuardarEstadoForm(this, QString());
    hide();
    core::FinalizarAplicacion();
    QCoreApplication::exit(0);
}

void Rp_Presupuestos::closeEvent(QCloseEvent* event)
{
    Form_Unload();
    event->accept();
}

bool Rp_Presupuestos::eventFilter(QObject* watched, QEvent* event)
{
    // After the unload the session is gone: nothing of the window may reach the database again.
    if (descargado_) return QMainWindow::eventFilter(watched, event);
    auto* w = qobject_cast<QWidget*>(watched);
    // Only key presses on widgets of this window are considered, and only while the window shows.
    if (event->type() == QEvent::KeyPress && w && w->window() == this && isVisible()) {
        // Qt hands one key press to each widget up the chain: the window looks at it once.
        if (w == QApplication::focusWidget() || (!QApplication::focusWidget() && w == this)) {
            auto* k = static_cast<QKeyEvent*>(event);
            const int codigo = CodigoVentana(k);
            if (codigo != 0) {
                // Marked before the window's handling: the lookup that F5 opens lets the key's
                // release through while it opens, and that release must place no search box.
                teclaTomada_ = k->key();
                // When Form_KeyDown handles the key the press is consumed; otherwise the mark is
                // cleared, so the key's release passes on.
                if (Form_KeyDown(codigo, forms::ShiftFromQt(k->modifiers()))) return true;
                teclaTomada_ = 0;
            }
        }
    }
    // The release of a key the window took is its own too: it places no search box.
    if (event->type() == QEvent::KeyRelease && teclaTomada_ != 0 &&
        static_cast<QKeyEvent*>(event)->key() == teclaTomada_ && w && w->window() == this) {
        // An auto-repeated release keeps the mark because the key is still held; only the real
        // release clears it. Either way the release is consumed.
        if (!static_cast<QKeyEvent*>(event)->isAutoRepeat()) teclaTomada_ = 0;
        return true;
    }
    if (watched == CmbMoneda && event->type() == QEvent::KeyPress) {
        // A typed character goes through the combo's key handler; the keys that move in the list
        // type none.
        const auto* k = static_cast<QKeyEvent*>(event);
        if (!k->text().isEmpty() && k->text().at(0).isPrint()) {
            qint16 ascii = qint16(k->text().at(0).unicode());
            CmbMoneda_KeyPress(ascii);
            // The handler zeroes every character, so each printable key typed into the combo is
            // consumed here.
            if (ascii == 0) return true;
        }
    }
    auto* campo = qobject_cast<QLineEdit*>(watched);
    // Only line edits named txtfields, with an array index and on this window, get the field
    // handlers.
    if (campo && forms::ArrayIndex(campo) >= 0 && campo->objectName() == QLatin1String("txtfields") &&
        campo->window() == this) {
        const int indice = forms::ArrayIndex(campo);
        switch (event->type()) {
            case QEvent::FocusIn:
                txtfields_GotFocus(indice);
                break;
            case QEvent::FocusOut:
                txtfields_LostFocus(indice);
                break;
            case QEvent::KeyPress: {
                auto* k = static_cast<QKeyEvent*>(event);
                // The code search sees every key first. A true result from txtfields_KeyDown
                // consumes the press; otherwise EnmascararTecla passes the character through
                // txtfields_KeyPress.
                codesearch::Rt_BusquedaCodigo::TeclaPresionada(k);
                if (txtfields_KeyDown(indice, forms::KeyCodeFromQt(k->key()))) return true;
                return forms::EnmascararTecla(
                    campo, k, [this, indice](qint16& ascii) { txtfields_KeyPress(indice, ascii); });
            }
            case QEvent::KeyRelease: {
                auto* k = static_cast<QKeyEvent*>(event);
                // The key-up handler runs only on real releases, not on auto-repeat.
                if (!k->isAutoRepeat())
                    txtfields_KeyUp(indice, codesearch::Rt_BusquedaCodigo::CodigoTecla(k));
                break;
            }
            case QEvent::MouseButtonPress: {
                auto* m = static_cast<QMouseEvent*>(event);
                // VB's buttons: 1 left, 2 right, 4 middle.
                const int boton = m->button() == Qt::RightButton    ? 2
                                  : m->button() == Qt::MiddleButton ? 4
                                  : m->button() == Qt::LeftButton   ? 1
                                                                    : 0;
                const QPoint lugar = m->position().toPoint();
                // The position is converted to twips for the handler, and a true result consumes
                // the click.
                if (txtfields_MouseDown(indice, boton, forms::ShiftFromQt(m->modifiers()),
                                        vb::PixelsToTwips(lugar.x()), vb::PixelsToTwips(lugar.y())))
                    return true;
                break;
            }
            case QEvent::ContextMenu:
                // A context-menu request on a field is consumed, so the field's own menu never
                // opens.
                return true;
            default:
                break;
        }
    }
    // Every event not consumed above goes on to the base class.
    return QMainWindow::eventFilter(watched, event);
}

}  // namespace voucher_report
