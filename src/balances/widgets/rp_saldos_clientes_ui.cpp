// The controls of RP_SaldosClientes, with the captions, tabs and menu of the system.

#include <utility>

#include <QAction>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QTreeView>
#include <QVBoxLayout>

#include "balances/modelo_clientes.h"
#include "balances/widgets/cuadro_progreso.h"
#include "balances/widgets/rp_saldos_clientes.h"
#include "commandbar/tbar_rep.h"
#include "forms/aplicar_skin.h"
#include "forms/cargar_barra_estado.h"
#include "forms/control_types.h"
#include "platform/runtime/vb_runtime.h"
#include "platform/widgets/widget_builder.h"

namespace balances {

namespace {

// The frame that explains the placeholders of a message.
QGroupBox* Variables(const QString& nombre, QWidget* parent)
{
    // Builds a group box with three placeholder rows and a closing note. It is used twice, for
    // frmDetalleVariable on the configuration tab and for Frame3 on the notifications tab; only
    // the object name differs.
    auto* g = new QGroupBox(QStringLiteral("Variables para el Mensaje"), parent);
    g->setObjectName(nombre);
    auto* l = new QGridLayout(g);
    // Each row is {placeholder, explanation}. The loop below puts them in grid rows 0 to 2, the
    // placeholder in column 0 and its explanation in column 1.
    const char16_t* filas[][2] = {
        {u"<NOMBRE>:", u"Nombre Cliente."},
        {u"<DETALLE>:",
         u"Muestra el Saldo total, la cantidad de dias de atraso y la feha del comprobante mas antigui"},
        {u"<FORMADEPAGO>:",
         u"Toma lo informado en la configuracion de la unidad de negocio, segun la unidad de "
         u"negocio asignada al cliente. "},
    };
    int r = 0;
    for (const auto& f : filas) {
        auto* k = platform::Build<QLabel>(g, {.text = QString::fromUtf16(f[0])});
        // Plain text keeps keys such as "<NOMBRE>:" showing literally, since a label left to
        // detect rich text could take the angle brackets for markup.
        k->setTextFormat(Qt::PlainText);
        l->addWidget(k, r, 0, Qt::AlignTop);
        auto* v = platform::Build<QLabel>(g, {.text = QString::fromUtf16(f[1])});
        v->setWordWrap(true);
        // r is incremented after use, so when the loop ends r is 3, the row the note goes into.
        l->addWidget(v, r++, 1, Qt::AlignTop);
    }
    auto* nota = platform::Build<QLabel>(
        g, {.text = QStringLiteral(
                "Se asigna el mensaje segun dias de vencido configurado, puede poner un mensaje "
                "para 30 dias, otro 60 etc... de menor a mayor, Si no informa dias, dejara el "
                "mensaje como predeterminado.")});
    nota->setWordWrap(true);
    // The note spans both columns of row 3. Stretching that row keeps the placeholder rows packed
    // at the top, and stretching column 1 gives the wrapped explanations the spare width.
    l->addWidget(nota, r, 0, 1, 2, Qt::AlignTop);
    l->setRowStretch(r, 1);
    l->setColumnStretch(1, 1);
    return g;
}

}  // namespace

// Creates one member of the txtfields control array: a multi-line box when multilinea is set,
// otherwise a line capped at maxLength. It records the array index, data field and optional tag on
// the widget, stores it in campos_ and returns it for the caller to lay out. Every member has the
// object name "txtfields", so only the index tells them apart.
QWidget* RP_SaldosClientes::NuevoCampo(int index, const QString& dataField, const QString& tag, int maxLength,
                                       bool multilinea)
{
    QWidget* w = nullptr;
    if (multilinea) {
        auto* t = new QPlainTextEdit(this);
        // Tab moves on to the next control instead of inserting a tab character, so keyboard
        // travel through the fields also passes the message boxes.
        t->setTabChangesFocus(true);
        w = t;
    } else {
        auto* t = new QLineEdit(this);
        forms::SetMaxLength(t, maxLength);
        w = t;
    }
    w->setObjectName(QStringLiteral("txtfields"));
    forms::SetArrayIndex(w, index);
    forms::SetDataField(w, dataField);
    // Fields without a tag (the minimum balance and the subject and message boxes) are left
    // untagged. CampoEnfocado then disables the toolbar lookup for them.
    if (!tag.isEmpty()) forms::SetTag(w, tag);
    // Its focus and keys reach the form's event filter, which sees every event of the program.
    campos_[index] = w;
    return w;
}

// Builds the whole window in this order: menu, toolbar, the three tabs, status bar, size, and
// finally the field widths. The tabs must exist before AjustarAnchos, which finds fields by index.
void RP_SaldosClientes::ConstruirControles()
{
    setObjectName(QStringLiteral("RP_SaldosClientes"));
    setWindowTitle(QString::fromUtf8("Notificación de Saldos De Clientes"));

    MnuOP = menuBar()->addMenu(QStringLiteral("&Operaciones"));
    MnuOP->setObjectName(QStringLiteral("MnuOP"));
    MnuProg = MnuOP->addAction(QStringLiteral("Tarea Programada"));
    MnuProg->setObjectName(QStringLiteral("MnuProg"));
    MnuSep = MnuOP->addSeparator();
    MnuSep->setObjectName(QStringLiteral("MnuSep"));
    MnuSalir = MnuOP->addAction(QStringLiteral("Salir"));
    MnuSalir->setObjectName(QStringLiteral("MnuSalir"));

    auto* central = new QWidget(this);
    auto* v = new QVBoxLayout(central);
    v->setContentsMargins(4, 0, 4, 0);
    v->setSpacing(2);

    TBarRep1 = new commandbar::TBarRep(central);
    TBarRep1->setObjectName(QStringLiteral("TBarRep1"));
    TBarRep1->InitProperties();
    // The bar's design values on this form.
    TBarRep1->setEstilo(5);
    TBarRep1->setTheme(5);
    TBarRep1->setIconPx(42);
    TBarRep1->setTamanoIcono(42);
    // 630 is the same 42 px expressed in twips at 96 DPI (42 × 15).
    TBarRep1->setIconSize(630);
    // These greys have equal channels, so they read the same whether the bar takes colours as RGB
    // or as BGR.
    TBarRep1->setNormalBackColor(0x7A7A7A);
    TBarRep1->setActiveBackColor(0x585858);
    TBarRep1->setActiveBarColor(0xD4D4D4);
    TBarRep1->setImpresoraCheckable(false);
    TBarRep1->setCompartirCheckable(false);
    // 855 twips is 57 px at 96 DPI (855 / 15).
    TBarRep1->setFixedHeight(vb::TwipsToPixels(855));
    // The pictures of the program folder's image folder.
    TBarRep1->RefreshIcons();
    v->addWidget(TBarRep1);

    SSTab1 = new QTabWidget(central);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    // Tab order matters: Seleccion is page 0, Configuracion is page 1 and Notificaciones is page
    // 2.
    SSTab1->addTab(ConstruirSeleccion(), QStringLiteral("Seleccion de Clientes"));
    SSTab1->addTab(ConstruirConfiguracion(), QStringLiteral("Configuracion mensaje"));
    SSTab1->addTab(ConstruirNotificaciones(), QStringLiteral("Notificaciones Varias"));
    v->addWidget(SSTab1, 1);
    setCentralWidget(central);

    sbStatusBar = new QStatusBar(this);
    sbStatusBar->setObjectName(QStringLiteral("sbStatusBar"));
    setStatusBar(sbStatusBar);
    forms::CrearPanelesBarraEstado(sbStatusBar, forms::PanelesVentanaPrincipal());

    // 15945 × 8625 twips is about 1063 × 575 px at 96 DPI. The menu bar's height and 24 px are
    // added to the height so the tabs keep their designed space below the menu.
    resize(vb::TwipsToPixels(15945), vb::TwipsToPixels(8625) + menuBar()->sizeHint().height() + 24);
    // Has to come after the tabs are built, since it reaches fields through txtfields and silently
    // skips any index that yields no line.
    AjustarAnchos();
}

void RP_SaldosClientes::AjustarAnchos()
{
    // The range fields and the minimum balance are wide enough for the longest text each takes,
    // in the font and skin they have now.
    const std::pair<int, QString> valores[] = {
        {0, QString(15, u'0')},
        {1, QString(15, u'0')},  // account codes
        {3, QStringLiteral("00/00/0000")},
        {2, QStringLiteral("00/00/0000")},
        {8, QStringLiteral("0000")},
        {9, QStringLiteral("0000")},  // seller codes
        {4, QStringLiteral("000.000.000,00")},
    };
    // The minimum width is the sample text measured in that field's current font. Each sample
    // matches the field's length cap: 15 zeros for client codes (cap 15), "00/00/0000" for dates
    // (cap 10), "0000" for sellers (cap 4). The qobject_cast skips a missing or multi-line field.
    for (const auto& [indice, valor] : valores)
        if (auto* t = qobject_cast<QLineEdit*>(txtfields(indice)))
            t->setMinimumWidth(forms::TamanoParaTexto(t, valor).width());
}

// Builds the selection tab. From top to bottom it holds the three range boxes with the options and
// buttons, then a progress box, the customer list, and a footer with action buttons and totals.
QWidget* RP_SaldosClientes::ConstruirSeleccion()
{
    auto* tab = new QWidget(this);
    auto* v = new QVBoxLayout(tab);

    auto* filtros = new QHBoxLayout;
    // n is the Frame1 slot, and i1/i2 are the txtfields indices of the Desde and Hasta fields. The
    // lambda captures tab and filtros by reference, so it only works inside this function.
    auto rango = [&](int n, const QString& caption, int i1, const QString& f1, int i2, const QString& f2,
                     const QString& tag, int largo) {
        auto* g = Frame1[n] = new QGroupBox(caption, tab);
        g->setObjectName(QStringLiteral("Frame1_%1").arg(n));
        auto* l = new QGridLayout(g);
        l->addWidget(platform::Build<QLabel>(g, {.text = QStringLiteral("Desde")}), 0, 0);
        l->addWidget(NuevoCampo(i1, f1, tag, largo, false), 0, 1);
        l->addWidget(platform::Build<QLabel>(g, {.text = QStringLiteral("Hasta")}), 1, 0);
        l->addWidget(NuevoCampo(i2, f2, tag, largo, false), 1, 1);
        filtros->addWidget(g);
    };
    rango(0, QStringLiteral("Cliente"), 0, QStringLiteral("CLIENTE_DESDE"), 1,
          QStringLiteral("CLIENTE_Hasta"), QStringLiteral("VT_CLIENTES"), 15);
    // Here Desde is index 3 and Hasta is index 2, the reverse of the client (0, 1) and seller (8,
    // 9) pairs. Any code that reads the date range by index must follow this.
    rango(1, QStringLiteral("Fecha"), 3, QStringLiteral("FECHA_DESDE"), 2, QStringLiteral("FECHA_Hasta"),
          QStringLiteral("FECHA"), 10);
    rango(2, QStringLiteral("Vendedor"), 8, QStringLiteral("VENDEDOR_DESDE"), 9,
          QStringLiteral("VENDEDOR_Hasta"), QStringLiteral("V_TA_VENDEDORES"), 4);

    auto* opciones = new QGridLayout;
    ChkCldeBja = platform::Build<QCheckBox>(tab, {.name = QStringLiteral("ChkCldeBja"),
                                                  .text = QStringLiteral("Incluir Clientes dados de Baja")});
    ChkNoMostrarAnuladas =
        platform::Build<QCheckBox>(tab, {.name = QStringLiteral("ChkNoMostrarAnuladas"),
                                         .text = QStringLiteral("No mostrar comprobantes anulados"),
                                         .checked = true});
    ChkRemitosPendientes =
        platform::Build<QCheckBox>(tab, {.name = QStringLiteral("ChkRemitosPendientes"),
                                         .text = QStringLiteral("Incluir Remitos Pendientes de Facturar")});
    ChkImputacion = platform::Build<QCheckBox>(tab, {.name = QStringLiteral("ChkImputacion"),
                                                     .text = QString::fromUtf8("Ver imputación de Cobranzas"),
                                                     .checked = true});
    ChkDetalle = platform::Build<QCheckBox>(tab, {.name = QStringLiteral("ChkDetalle"),
                                                  .text = QStringLiteral("Ver Detalle del Comprobante"),
                                                  .checked = true});
    opciones->addWidget(ChkCldeBja, 0, 0);
    opciones->addWidget(ChkNoMostrarAnuladas, 1, 0);
    opciones->addWidget(ChkRemitosPendientes, 2, 0);
    opciones->addWidget(ChkImputacion, 0, 1);
    opciones->addWidget(ChkDetalle, 1, 1);
    auto* minimo = new QHBoxLayout;
    minimo->addWidget(
        platform::Build<QLabel>(tab, {.text = QStringLiteral("Excluir Clientes con un Saldo Menor a")}));
    // Index 4 gets no tag, so it never opens a lookup, and it gets a length of 0. Its width comes
    // from the "000.000.000,00" sample in AjustarAnchos.
    minimo->addWidget(NuevoCampo(4, QStringLiteral("SaldoMayorA"), QString(), 0, false));
    opciones->addLayout(minimo, 2, 1);
    filtros->addLayout(opciones);

    auto* botones = new QGridLayout;
    CmdCargar = platform::Build<QPushButton>(
        tab, {.name = QStringLiteral("CmdCargar"), .text = QStringLiteral("Cargar >>>")});
    // CmdCancel[0] and CmdCancel[1] (on the notifications tab) share the object name "CmdCancel",
    // as in a control array. Only the array slot tells them apart; the same holds for picProgress.
    CmdCancel[0] = platform::Build<QPushButton>(
        tab, {.name = QStringLiteral("CmdCancel"), .text = QStringLiteral("Cancelar")});
    CmdSeleccionar = platform::Build<QPushButton>(
        tab, {.name = QStringLiteral("CmdSeleccionar"), .text = QStringLiteral("SeleccionarTodos")});
    CmdDeSeleccionar = platform::Build<QPushButton>(
        tab, {.name = QStringLiteral("CmdDeSeleccionar"), .text = QStringLiteral("Deseleccionar Todos")});
    botones->addWidget(CmdCargar, 0, 0);
    botones->addWidget(CmdCancel[0], 0, 1);
    botones->addWidget(CmdSeleccionar, 1, 0);
    botones->addWidget(CmdDeSeleccionar, 1, 1);
    filtros->addLayout(botones);
    filtros->addStretch(1);
    v->addLayout(filtros);

    picProgress[0] = new CuadroProgreso(tab);
    v->addWidget(picProgress[0]);

    // Data flows from ModeloClientes through the OrdenClientes proxy to ListView1. Indices taken
    // from the view are proxy indices, so map them through orden before touching modelo rows.
    // CmdExcel_Click exports the proxy, so rows come out in the order shown.
    modelo = new balances::ModeloClientes(this);
    // ImageList1 holds a single standard file icon, which is handed to the model as the row icon.
    ImageList1 = {style()->standardIcon(QStyle::SP_FileIcon)};
    modelo->setIconoFila(ImageList1.first());
    orden = new balances::OrdenClientes(this);
    orden->setSourceModel(modelo);
    // With dynamic sorting and filtering, the proxy re-sorts and re-filters as soon as modelo
    // changes, without an explicit call.
    orden->setDynamicSortFilter(true);
    ListView1 = new QTreeView(tab);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setModel(orden);
    ListView1->setRootIsDecorated(false);
    ListView1->setUniformRowHeights(true);
    ListView1->setAlternatingRowColors(true);
    // A click on the selected row's code starts a label edit, as in the suite's lists; the form's
    // label-edit handlers cancel it.
    ListView1->setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
    // Whole-row selection lets currentIndex on any column reach the account column via
    // siblingAtColumn in TextoFilaSeleccionada.
    ListView1->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListView1->header()->setSectionsClickable(true);
    ListView1->header()->setSortIndicatorShown(false);
    v->addWidget(ListView1, 1);

    frmmarca = new QWidget(tab);
    frmmarca->setObjectName(QStringLiteral("frmmarca"));
    auto* pie = new QHBoxLayout(frmmarca);
    pie->setContentsMargins(0, 0, 0, 0);
    CmdVerCuenta = platform::Build<QPushButton>(
        frmmarca,
        {.name = QStringLiteral("CmdVerCuenta"), .text = QStringLiteral("Ver detalle de la cuenta")});
    cmdAccesoCobranzas = platform::Build<QPushButton>(
        frmmarca,
        {.name = QStringLiteral("cmdAccesoCobranzas"), .text = QStringLiteral("Acceso a Cobranzas")});
    CmdExcel = platform::Build<QPushButton>(
        frmmarca, {.name = QStringLiteral("CmdExcel"), .text = QStringLiteral("Exportar a Excel")});
    pie->addWidget(CmdVerCuenta);
    pie->addWidget(cmdAccesoCobranzas);
    pie->addWidget(CmdExcel);
    pie->addStretch(1);
    // The totals box sits at the right of the footer, after the stretch, so the three buttons stay
    // on the left.
    auto* totales = Frame2 = new QGroupBox(frmmarca);
    totales->setObjectName(QStringLiteral("Frame2"));
    auto* t = new QHBoxLayout(totales);
    lblCantidadClientes = new QLabel(totales);
    lblCantidadCptes = new QLabel(totales);
    lblTotalPendiente = new QLabel(totales);
    lblCantidadClientes->setObjectName(QStringLiteral("lblCantidadClientes"));
    lblCantidadCptes->setObjectName(QStringLiteral("lblCantidadCptes"));
    lblTotalPendiente->setObjectName(QStringLiteral("lblTotalPendiente"));
    for (QLabel* l : {lblCantidadClientes, lblCantidadCptes, lblTotalPendiente}) {
        // All three labels are sized for "-000.000.000,00" plus 8 px, the widest signed amount,
        // and right-aligned so the digits line up.
        l->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("-000.000.000,00")) + 8);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    t->addWidget(platform::Build<QLabel>(totales, {.text = QStringLiteral("Cantidad Clientes:")}));
    t->addWidget(lblCantidadClientes);
    t->addWidget(platform::Build<QLabel>(totales, {.text = QStringLiteral("Cantidad Cptes:")}));
    t->addWidget(lblCantidadCptes);
    t->addWidget(platform::Build<QLabel>(totales, {.text = QStringLiteral("Total pendientes:")}));
    t->addWidget(lblTotalPendiente);
    pie->addWidget(totales);
    v->addWidget(frmmarca);
    return tab;
}

// Builds the configuration tab. It holds the custom report row, the three threshold message
// sub-tabs plus the attachment texts, the placeholder frame, and the only-message checkbox.
QWidget* RP_SaldosClientes::ConstruirConfiguracion()
{
    auto* tab = new QWidget(this);
    auto* v = new QVBoxLayout(tab);
    auto* reporte = new QGridLayout;
    reporte->addWidget(
        platform::Build<QLabel>(
            tab,
            {.text = QStringLiteral("Para imprimir un informe personalizado, seleccione o cree uno nuevo")}),
        0, 0, 1, 2);
    TxtReporte = new QLineEdit(tab);
    TxtReporte->setObjectName(QStringLiteral("TxtReporte"));
    CmdBusca = platform::Build<QPushButton>(
        tab, {.name = QStringLiteral("CmdBusca"), .text = QStringLiteral("Examinar")});
    reporte->addWidget(TxtReporte, 1, 0);
    reporte->addWidget(CmdBusca, 1, 1);
    reporte->addWidget(
        platform::Build<QLabel>(
            tab, {.text = QStringLiteral("Nombre y ubicacion del Reporte original : RP_CARTACTACTE")}),
        2, 0);
    CmdTarea = platform::Build<QPushButton>(
        tab, {.name = QStringLiteral("CmdTarea"), .text = QStringLiteral("&Tarea Programada")});
    CmdTarea->setToolTip(QStringLiteral("Generar una tarea programada"));
    reporte->addWidget(CmdTarea, 1, 2);
    reporte->setColumnStretch(0, 1);
    v->addLayout(reporte);

    auto* medio = new QHBoxLayout;
    SSTab2 = new QTabWidget(tab);
    SSTab2->setObjectName(QStringLiteral("SSTab2"));
    // Each pair is {subject index, message index} for one sub-tab: 18/14, 20/19 and 22/21. The
    // pairs go with the data fields ASUNTO/MENSAJE, ASUNTO1/MENSAJE1 and ASUNTO2/MENSAJE2.
    const int indices[3][2] = {{18, 14}, {20, 19}, {22, 21}};
    const char* asuntos[3] = {"ASUNTO", "ASUNTO1", "ASUNTO2"};
    const char* mensajes[3] = {"MENSAJE", "MENSAJE1", "MENSAJE2"};
    const char* titulos[3] = {"Mensaje 1 ", "Mensaje 2", "Mensaje 3"};
    // The default thresholds 30, 60 and 90 ascend, matching the note in Variables that messages go
    // from fewer to more overdue days.
    const char* dias[3] = {"30", "60", "90"};
    // Holds the addresses of the three members so the loop can assign each one. They are named
    // txtDiasHasta, txtDiasHasta2 and txtDiasHasta3 (n + 1 for n ≥ 1).
    QLineEdit** umbrales[3] = {&txtDiasHasta, &txtDiasHasta2, &txtDiasHasta3};
    for (int n = 0; n < 3; ++n) {
        auto* p = new QWidget(SSTab2);
        auto* g = new QGridLayout(p);
        *umbrales[n] = new QLineEdit(QString::fromLatin1(dias[n]), p);
        (*umbrales[n])
            ->setObjectName(n == 0 ? QStringLiteral("txtDiasHasta")
                                   : QStringLiteral("txtDiasHasta%1").arg(n + 1));
        (*umbrales[n])->setMaximumWidth(80);
        g->addWidget(platform::Build<QLabel>(p, {.text = QStringLiteral("Dias hasta")}), 0, 0);
        g->addWidget(*umbrales[n], 0, 1, Qt::AlignLeft);
        g->addWidget(platform::Build<QLabel>(p, {.text = QStringLiteral("Asunto")}), 1, 0);
        // NuevoCampo parents the field to the form, and addWidget then reparents it into the
        // sub-tab page p. Subjects are single lines capped at 254 characters; messages are
        // multi-line.
        g->addWidget(NuevoCampo(indices[n][0], QString::fromLatin1(asuntos[n]), QString(), 254, false), 1, 1);
        g->addWidget(platform::Build<QLabel>(p, {.text = QStringLiteral("Mensaje")}), 2, 0, Qt::AlignTop);
        g->addWidget(NuevoCampo(indices[n][1], QString::fromLatin1(mensajes[n]), QString(), 0, true), 2, 1);
        g->setRowStretch(2, 1);
        SSTab2->addTab(p, QString::fromLatin1(titulos[n]));
    }
    auto* adjunto = new QWidget(SSTab2);
    auto* ga = new QVBoxLayout(adjunto);
    ga->addWidget(platform::Build<QLabel>(adjunto, {.text = QStringLiteral("DATOS DEL DOCUMENTO ADJUNTO ")}));
    ga->addWidget(platform::Build<QLabel>(adjunto, {.text = QStringLiteral("Texto Encabezado")}));
    // Indices 5 and 6 carry the data fields ENCABEZADO and PIEDEPAGINA. EsCampoMensaje matches
    // these case-insensitively, so the key handlers leave them to ordinary editing.
    ga->addWidget(NuevoCampo(5, QStringLiteral("ENCABEZADO"), QString(), 0, true));
    ga->addWidget(platform::Build<QLabel>(adjunto, {.text = QString::fromUtf8("Texto Pie de Página")}));
    ga->addWidget(NuevoCampo(6, QStringLiteral("PIEDEPAGINA"), QString(), 0, true));
    SSTab2->addTab(adjunto, QStringLiteral("&Mensaje doc Adjunto"));
    medio->addWidget(SSTab2, 3);
    // The same placeholder frame as on the notifications tab, built by the same helper under
    // another object name.
    frmDetalleVariable = Variables(QStringLiteral("frmDetalleVariable"), tab);
    medio->addWidget(frmDetalleVariable, 2);
    v->addLayout(medio, 1);

    ChkSoloMensaje = platform::Build<QCheckBox>(
        tab, {.name = QStringLiteral("ChkSoloMensaje"),
              .text = QStringLiteral("ENVIAR SOLO MENSAJE DE TEXTO, NO INCLUIR DOCUMENTO ADJUNTO")});
    v->addWidget(ChkSoloMensaje);
    return tab;
}

// Builds the free-notification tab. It holds a subject, a message, an attachment path with its
// file picker, the send and cancel buttons, a progress box and the placeholder frame.
QWidget* RP_SaldosClientes::ConstruirNotificaciones()
{
    auto* tab = new QWidget(this);
    auto* h = new QHBoxLayout(tab);
    auto* g = new QGridLayout;
    g->addWidget(platform::Build<QLabel>(tab, {.text = QStringLiteral("Asunto")}), 0, 0);
    // The subject spans columns 1 and 2, so it lines up with the attachment path and its Examinar
    // button below.
    g->addWidget(NuevoCampo(13, QStringLiteral("ASUNTOVARIOS"), QString(), 254, false), 0, 1, 1, 2);
    g->addWidget(platform::Build<QLabel>(tab, {.text = QStringLiteral("Mensaje")}), 1, 0, Qt::AlignTop);
    // MENSAJEVARIOS is one of the data fields EsCampoMensaje lists, so Enter here does not jump to
    // the next field.
    g->addWidget(NuevoCampo(10, QStringLiteral("MENSAJEVARIOS"), QString(), 0, true), 1, 1, 1, 2);
    g->addWidget(platform::Build<QLabel>(tab, {.text = QStringLiteral("Documento a adjuntar")}), 2, 0);
    TxtDoc = new QLineEdit(tab);
    TxtDoc->setObjectName(QStringLiteral("TxtDoc"));
    CmdBusca2 = platform::Build<QPushButton>(
        tab, {.name = QStringLiteral("CmdBusca2"), .text = QStringLiteral("Examinar")});
    g->addWidget(TxtDoc, 2, 1);
    g->addWidget(CmdBusca2, 2, 2);
    auto* b = new QHBoxLayout;
    CmdMensaje = platform::Build<QPushButton>(
        tab, {.name = QStringLiteral("CmdMensaje"), .text = QStringLiteral("Enviar Mensaje")});
    CmdCancel[1] = platform::Build<QPushButton>(
        tab, {.name = QStringLiteral("CmdCancel"), .text = QStringLiteral("Cancelar")});
    b->addWidget(CmdMensaje);
    b->addWidget(CmdCancel[1]);
    b->addStretch(1);
    g->addLayout(b, 3, 1, 1, 2);
    // The second progress box spans all three columns of row 4, under the send buttons.
    picProgress[1] = new CuadroProgreso(tab);
    g->addWidget(picProgress[1], 4, 0, 1, 3);
    // Only the message row stretches, so spare height goes to the message box.
    g->setRowStretch(1, 1);
    h->addLayout(g, 3);
    Frame3 = Variables(QStringLiteral("Frame3"), tab);
    h->addWidget(Frame3, 2);
    return tab;
}

}  // namespace balances
