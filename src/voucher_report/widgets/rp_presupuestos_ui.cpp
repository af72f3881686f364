// The controls of Rp_Presupuestos at the places of the window's design (twips there, 15 to a
// pixel here), with the system's captions.

#include <algorithm>
#include <cmath>

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "codesearch/widgets/busqueda_codigo.h"
#include "commandbar/tbar_rep.h"
#include "forms/aplicar_skin.h"
#include "forms/cargar_barra_estado.h"
#include "forms/control_types.h"
#include "platform/runtime/vb_runtime.h"
#include "platform/widgets/widget_builder.h"
#include "voucher_report/campos_filtro.h"
#include "voucher_report/modos_reporte.h"
#include "voucher_report/widgets/rp_presupuestos.h"

namespace voucher_report {

namespace {

// The least height of a filter box in pixels; AjustarAnchos raises it when the font needs more
// room to show a date.
constexpr int kAltoCampo = 18;

// A grid owned by the frame, with tight margins and one pixel between rows, for the date rows of
// FrmFechas.
QGridLayout* Rejilla(QGroupBox* marco)
{
    auto* l = new QGridLayout(marco);
    l->setContentsMargins(4, 1, 4, 1);
    l->setHorizontalSpacing(4);
    l->setVerticalSpacing(1);
    return l;
}

QPushButton* BotonMarca(QWidget* parent, const char* nombre, const char* caption, const char* tip)
{
    auto* b = platform::Build<QPushButton>(
        parent, {.name = QLatin1String(nombre), .text = QLatin1String(caption), .tip = QLatin1String(tip)});
    // Fixed at 22 by 20 pixels so the two sign buttons stack beside their list without widening
    // the frame.
    b->setFixedSize(22, 20);
    // The form's flat buttons are padded for captions; these hold one sign.
    b->setStyleSheet(QStringLiteral("padding: 0px;"));
    return b;
}

// A frame with a check-box list on the left and its "+" and "-" buttons on the right.
template <class Lista>
void ListaConBotones(QGroupBox* marco, Lista* lista, QPushButton* mas, QPushButton* menos)
{
    // Serves the QListWidget lists and the QTreeWidget of the deposits alike; the frame owns the
    // layout.
    auto* h = new QHBoxLayout(marco);
    h->setContentsMargins(4, 2, 4, 4);
    h->setSpacing(3);
    // Stretch 1 gives the list all the width the buttons leave, and the stretch under the buttons
    // keeps them at the top.
    h->addWidget(lista, 1);
    auto* v = new QVBoxLayout;
    v->setSpacing(2);
    v->addWidget(mas);
    v->addWidget(menos);
    v->addStretch(1);
    h->addLayout(v);
}

}  // namespace

QLineEdit* Rp_Presupuestos::NuevoCampo(QWidget* parent, const char* dataField)
{
    // The field's row of the filter table, found by data field; the result is used with no check,
    // so every name passed here must be in the table.
    const voucher_report::CampoFiltro* c = voucher_report::CampoPorNombre(QLatin1String(dataField));
    auto* t = new QLineEdit(parent);
    // Every field has the object name txtfields, like a VB control array. The array index, data
    // field, tag and length taken from the table tell the fields apart.
    t->setObjectName(QStringLiteral("txtfields"));
    forms::SetArrayIndex(t, c->indice);
    forms::SetDataField(t, QLatin1String(c->dataField));
    forms::SetTag(t, QLatin1String(c->tag));
    forms::SetMaxLength(t, c->largo);
    t->setFixedHeight(kAltoCampo);
    // Stored by its index in campos_ and in the control matrix; a repeated index would replace the
    // earlier box in campos_.
    campos_[c->indice] = t;
    matriz_.Agregar(c->indice, t);
    return t;
}

void Rp_Presupuestos::ConstruirControles()
{
    setObjectName(QStringLiteral("Rp_Presupuestos"));
    setWindowTitle(QStringLiteral("Reporte de Presupuestos"));
    // A fixed single border without a maximize button.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);

    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("Central"));
    setCentralWidget(central);

    TBarRep1 = new commandbar::TBarRep(central);
    TBarRep1->setObjectName(QStringLiteral("TBarRep1"));
    TBarRep1->InitProperties();
    TBarRep1->setEstilo(5);
    TBarRep1->setIconPx(42);
    TBarRep1->setTamanoIcono(42);
    // 630 is 42 times 15: the 42 pixels of the two calls above, expressed in the design's twips.
    TBarRep1->setIconSize(630);
    TBarRep1->setImpresoraCheckable(false);
    TBarRep1->setCompartirCheckable(false);
    // In pixels this is (-8, 0, 697, 57). The bar starts 8 pixels left of the window's edge and
    // covers the top 57 pixels; the frame and combo over its right end are raised in front of it
    // later.
    TBarRep1->setGeometry(vb::TwipsToPixels(-120, 0, 10455, 855));
    TBarRep1->RefreshIcons();

    // The three builders create every filter field before AjustarAnchos runs, because it looks
    // each field up by index and by name.
    ConstruirFiltros(central);
    ConstruirOpciones(central);
    ConstruirListas(central);
    AjustarAnchos();

    // Created after the frames, so as a later sibling it is drawn above them when it opens over
    // the fields; it stays hidden until the typing places it.
    BusquedaCodigo1 = new codesearch::BusquedaCodigo(central);
    BusquedaCodigo1->setObjectName(QStringLiteral("BusquedaCodigo1"));
    // In pixels this is 504, 120, 73 by 89.
    BusquedaCodigo1->setGeometry(vb::TwipsToPixels(7560, 1800, 1095, 1335));
    BusquedaCodigo1->hide();

    auto* barra = new QStatusBar(this);
    barra->setObjectName(QStringLiteral("sbStatusBar"));
    barra->setSizeGripEnabled(false);
    setStatusBar(barra);
    forms::CrearPanelesBarraEstado(barra, forms::PanelesVentanaPrincipal());
    // 255 twips are 17 pixels, the design's bar height that EscalarLugares starts from.
    barra->setFixedHeight(vb::TwipsToPixels(255));

    // 10305 by 7350 twips are 687 by 490 pixels for the whole window, status bar included;
    // tamanoDiseno_ keeps this size below.
    setFixedSize(vb::TwipsToPixels(10305), vb::TwipsToPixels(7350));
    // The tab order is set only after every field exists, because it chains them by index.
    OrdenDeTabulacion();
    // The design's places, which the load scales to the font the controls get.
    for (QWidget* control : central->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        lugares_.emplace_back(control, control->geometry());
    tamanoDiseno_ = size();
    // The bar's design height is kept apart so EscalarLugares can scale the rest of the window and
    // then add the bar's real height.
    altoBarraDiseno_ = barra->height();
}

void Rp_Presupuestos::ConstruirFiltros(QWidget* central)
{
    FrmFechas = platform::Build<QGroupBox>(central, {.name = QStringLiteral("FrmFechas"),
                                                     .text = QStringLiteral("Fechas"),
                                                     .place = vb::TwipsToPixels(0, 885, 4815, 1365)});
    auto* l = Rejilla(FrmFechas);
    // Each row holds its caption, the from-field's data field and the to-field's data field.
    const char* filas[][3] = {{"Fecha Comprobante:", "Fecha_desde", "Fecha_Hasta"},
                              {"Fecha Vencimiento", "Vto_desde", "Vto_Hasta"},
                              {"Fecha Inicio", "FhI_desde", "FhI_Hasta"},
                              {"Fecha Finalizacion", "FhF_desde", "FhF_Hasta"}};
    // The grid columns are caption, from-field, "Hasta:" and to-field. Only column 0 stretches, so
    // any extra width goes to the captions and the boxes keep their widths.
    for (int r = 0; r < 4; ++r) {
        l->addWidget(
            platform::Build<QLabel>(FrmFechas, {.text = QLatin1String(filas[r][0]), .plainText = true}), r,
            0);
        l->addWidget(NuevoCampo(FrmFechas, filas[r][1]), r, 1);
        l->addWidget(
            platform::Build<QLabel>(FrmFechas, {.text = QStringLiteral("Hasta:"), .plainText = true}), r, 2);
        l->addWidget(NuevoCampo(FrmFechas, filas[r][2]), r, 3);
    }
    l->setColumnStretch(0, 1);

    // One row of a frame: "Desde:", the from-fields, "Hasta:", the to-fields (a frame of one
    // field has no labels). A field of a width (in characters of its text) keeps the width of its
    // value when it holds one or two; wider ones share the row in proportion, 0 taking what is
    // left (AjustarAnchos gives each the width of its longest value).
    auto fila = [this](QGroupBox* marco, std::initializer_list<std::pair<const char*, int>> desde,
                       std::initializer_list<std::pair<const char*, int>> hasta) {
        auto* h = new QHBoxLayout(marco);
        h->setContentsMargins(4, 1, 4, 2);
        h->setSpacing(2);
        const bool rango = hasta.size() > 0;
        // lado 0 lays out the from-fields and lado 1 the to-fields; a frame without to-fields runs
        // lado 0 only.
        for (int lado = 0; lado < (rango ? 2 : 1); ++lado) {
            if (rango)
                h->addWidget(platform::Build<QLabel>(
                    marco, {.text = lado == 0 ? QStringLiteral("Desde:") : QStringLiteral("Hasta:"),
                            .plainText = true}));
            for (const auto& [campo, ancho] : lado == 0 ? desde : hasta) {
                QLineEdit* t = NuevoCampo(marco, campo);
                // Example from FrmTipo: Letra (1) goes in with no stretch and keeps its own width.
                // Sucursal (4) and Nro (8) stretch 4 to 8, so the number gets twice the branch's
                // share of what is left. A width of 0 stretches as 12.
                if (ancho > 0 && ancho <= 2) {
                    h->addWidget(t);
                } else {
                    // A low minimum lets the stretched boxes shrink below their default hint so
                    // they can share the row; AjustarAnchos raises it again for the voucher
                    // number's boxes.
                    t->setMinimumWidth(10);
                    h->addWidget(t, ancho > 0 ? ancho : 12);
                }
            }
        }
    };
    FrmCuenta = platform::Build<QGroupBox>(central, {.name = QStringLiteral("FrmCuenta"),
                                                     .text = QString::fromUtf8("Código de Cuenta"),
                                                     .place = vb::TwipsToPixels(0, 2280, 4815, 540)});
    fila(FrmCuenta, {{"Cliente_desde", 0}, {"Suc_Desde", 2}}, {{"Cliente_Hasta", 0}, {"Suc_Hasta", 2}});
    FrmTipo = platform::Build<QGroupBox>(central, {.name = QStringLiteral("FrmTipo"),
                                                   .text = QString::fromUtf8("Nº de Comprobante"),
                                                   .place = vb::TwipsToPixels(0, 2835, 4815, 555)});
    forms::SetArrayIndex(FrmTipo, 0);
    fila(FrmTipo, {{"Sucursal_desde", 4}, {"Nro_desde", 8}, {"Letra_Desde", 1}},
         {{"Sucursal_Hasta", 4}, {"Nro_Hasta", 8}, {"Letra_Hasta", 1}});
    FrmMotivo = platform::Build<QGroupBox>(central, {.name = QStringLiteral("FrmMotivo"),
                                                     .text = QStringLiteral("Motivo "),
                                                     .place = vb::TwipsToPixels(0, 3420, 4815, 540)});
    fila(FrmMotivo, {{"Motivo_desde", 0}}, {{"Motivo_Hasta", 0}});
    frmFiltroTecnico = platform::Build<QGroupBox>(central, {.name = QStringLiteral("frmFiltroTecnico"),
                                                            .text = QString::fromUtf8("Técnico "),
                                                            .place = vb::TwipsToPixels(0, 3960, 4815, 615)});
    fila(frmFiltroTecnico, {{"Tecnico_desde", 0}}, {{"Tecnico_hasta", 0}});
    // Built hidden, but its fields are still created, registered and put in the tab order, which
    // passes over them while they are hidden.
    frmFiltroTecnico->hide();
    // FrmZona (0 to 2655 twips) and FrmArticulo (2640 to 4815) share one row and together span the
    // width of the frames above.
    FrmZona = platform::Build<QGroupBox>(central, {.name = QStringLiteral("FrmZona"),
                                                   .text = QStringLiteral("Zona"),
                                                   .place = vb::TwipsToPixels(0, 4560, 2655, 615)});
    fila(FrmZona, {{"Zona", 0}}, {});
    FrmArticulo = platform::Build<QGroupBox>(central, {.name = QStringLiteral("FrmArticulo"),
                                                       .text = QStringLiteral("Articulo Buscado"),
                                                       .place = vb::TwipsToPixels(2640, 4560, 2175, 615)});
    fila(FrmArticulo, {{"Articulo", 0}}, {});
    FrmVendedores = platform::Build<QGroupBox>(central, {.name = QStringLiteral("FrmVendedores"),
                                                         .text = QStringLiteral(" Vendedor "),
                                                         .place = vb::TwipsToPixels(0, 5175, 4815, 615)});
    fila(FrmVendedores, {{"Vdor_desde", 0}}, {{"Vdor_hasta", 0}});
    frmRubros = platform::Build<QGroupBox>(central, {.name = QStringLiteral("frmRubros"),
                                                     .text = QStringLiteral(" Rubros"),
                                                     .place = vb::TwipsToPixels(0, 5775, 4815, 615)});
    fila(frmRubros, {{"Rubro_desde", 0}}, {{"Rubro_hasta", 0}});
}

void Rp_Presupuestos::ConstruirOpciones(QWidget* central)
{
    CmbMoneda = new QComboBox(central);
    CmbMoneda->setObjectName(QStringLiteral("CmbMoneda"));
    // In pixels this is 328, 32, 169 by 21, over the command bar's right end; this is why it is
    // raised at the end of ConstruirListas.
    CmbMoneda->setGeometry(vb::TwipsToPixels(4920, 480, 2535, 315));

    FrmTipoReporte = platform::Build<QGroupBox>(central, {.name = QStringLiteral("FrmTipoReporte"),
                                                          .text = QStringLiteral("Tipo de Reporte"),
                                                          .place = vb::TwipsToPixels(4920, 840, 2655, 3720)});
    auto* v = new QVBoxLayout(FrmTipoReporte);
    v->setContentsMargins(6, 2, 4, 2);
    v->setSpacing(0);
    // An exclusive group, so checking one kind unchecks the others; the ids are the same indices
    // that Valores and Estado report.
    auto* tipos = new QButtonGroup(this);
    tipos->setObjectName(QStringLiteral("GrupoOptTipo"));
    // kTiposReporte must not exceed OptTipo's 14 slots. Hidden kinds are still created and added
    // to the group.
    for (int i = 0; i < voucher_report::kTiposReporte; ++i) {
        const auto& t = voucher_report::TiposReporte()[size_t(i)];
        OptTipo[size_t(i)] = new QRadioButton(QString::fromUtf16(t.caption), FrmTipoReporte);
        OptTipo[size_t(i)]->setObjectName(QStringLiteral("OptTipo"));
        forms::SetArrayIndex(OptTipo[size_t(i)], i);
        OptTipo[size_t(i)]->setHidden(t.oculto);
        tipos->addButton(OptTipo[size_t(i)], i);
        v->addWidget(OptTipo[size_t(i)]);
    }
    // A kind is checked from the start, so the print finds one even before the user chooses.
    OptTipo[voucher_report::kResumido]->setChecked(true);
    chkSinValor = new QCheckBox(QStringLiteral("S/Valorizar"), FrmTipoReporte);
    chkSinValor->setObjectName(QStringLiteral("chkSinValor"));
    chkSinValor->hide();
    v->addWidget(chkSinValor);
    v->addStretch(1);

    FrmEstado = platform::Build<QGroupBox>(central, {.name = QStringLiteral("FrmEstado"),
                                                     .text = QStringLiteral("Estado"),
                                                     .place = vb::TwipsToPixels(4920, 4560, 2535, 1875)});
    auto* e = new QVBoxLayout(FrmEstado);
    e->setContentsMargins(6, 2, 4, 2);
    e->setSpacing(0);
    // kCasillasEstado must not exceed the four ChkEstado, and each box's data field holds its
    // state from the table.
    for (int i = 0; i < voucher_report::kCasillasEstado; ++i) {
        const auto& c = voucher_report::CasillasEstado()[size_t(i)];
        ChkEstado[size_t(i)] = new QCheckBox(QString::fromUtf16(c.caption), FrmEstado);
        ChkEstado[size_t(i)]->setObjectName(QStringLiteral("ChkEstado"));
        forms::SetArrayIndex(ChkEstado[size_t(i)], i);
        forms::SetDataField(ChkEstado[size_t(i)], QString::fromUtf16(c.estado));
        ChkEstado[size_t(i)]->setHidden(c.oculto);
        e->addWidget(ChkEstado[size_t(i)]);
    }
    chkEnComodato = new QCheckBox(QStringLiteral("En Comodato"), FrmEstado);
    chkEnComodato->setObjectName(QStringLiteral("chkEnComodato"));
    chkDevComodato = new QCheckBox(QString::fromUtf8("Devolución de Comodato"), FrmEstado);
    chkDevComodato->setObjectName(QStringLiteral("chkDevComodato"));
    e->addWidget(chkEnComodato);
    e->addWidget(chkDevComodato);
    e->addStretch(1);

    FrmOrden = platform::Build<QGroupBox>(central, {.name = QStringLiteral("FrmOrden"),
                                                    .text = QStringLiteral("Ordenar - Agrupar"),
                                                    .place = vb::TwipsToPixels(0, 6480, 10095, 615)});
    auto* o = new QHBoxLayout(FrmOrden);
    o->setContentsMargins(6, 1, 6, 2);
    o->setSpacing(14);
    auto* ordenes = new QButtonGroup(this);
    ordenes->setObjectName(QStringLiteral("GrupoOptOrden"));
    // kOpcionesOrden must not exceed OptOrden's five slots, and each option's tag comes from the
    // table.
    for (int i = 0; i < voucher_report::kOpcionesOrden; ++i) {
        const auto& op = voucher_report::OpcionesOrden()[size_t(i)];
        OptOrden[size_t(i)] = new QRadioButton(QString::fromUtf16(op.caption), FrmOrden);
        OptOrden[size_t(i)]->setObjectName(QStringLiteral("OptOrden"));
        forms::SetArrayIndex(OptOrden[size_t(i)], i);
        forms::SetTag(OptOrden[size_t(i)], QString::fromUtf16(op.tag));
        OptOrden[size_t(i)]->setHidden(op.oculto);
        ordenes->addButton(OptOrden[size_t(i)], i);
        o->addWidget(OptOrden[size_t(i)]);
    }
    // The first order is the default. Estado reads buttons 2 and 4 as the account and locality
    // orders, so the table's order of options matters.
    OptOrden[0]->setChecked(true);
    chkKg = new QCheckBox(QStringLiteral("Muestra Kg"), FrmOrden);
    chkKg->setObjectName(QStringLiteral("chkKg"));
    chkKg->hide();
    ChkAgrupar = new QCheckBox(QStringLiteral("Agrupar"), FrmOrden);
    ChkAgrupar->setObjectName(QStringLiteral("ChkAgrupar"));
    ChkAgrupar->setToolTip(QStringLiteral("Agrupa el Listado segun Orden seleccionado"));
    o->addWidget(chkKg);
    o->addWidget(ChkAgrupar);
    o->addStretch(1);
}

void Rp_Presupuestos::ConstruirListas(QWidget* central)
{
    // At 240 to 855 twips down it lies on the command bar (0 to 855), as CmbMoneda does; both are
    // raised below so the bar does not cover them.
    frmUnegocioDestino =
        platform::Build<QGroupBox>(central, {.name = QStringLiteral("frmUnegocioDestino"),
                                             .text = QStringLiteral("U. Negocio Destino"),
                                             .place = vb::TwipsToPixels(7560, 240, 2655, 615)});
    auto* d = new QHBoxLayout(frmUnegocioDestino);
    d->setContentsMargins(4, 1, 4, 2);
    d->addWidget(NuevoCampo(frmUnegocioDestino, "UnidadNegocio_destino"));

    frmUnidadesNegocio =
        platform::Build<QGroupBox>(central, {.name = QStringLiteral("frmUnidadesNegocio"),
                                             .text = QStringLiteral("Unid. Negocio origen"),
                                             .place = vb::TwipsToPixels(7560, 840, 2655, 1815)});
    LstUNeg = new QListWidget(frmUnidadesNegocio);
    LstUNeg->setObjectName(QStringLiteral("LstUNeg"));
    cmdTodo = BotonMarca(frmUnidadesNegocio, "cmdTodo", "+", "Seleccionar Todo");
    cmdNada = BotonMarca(frmUnidadesNegocio, "cmdNada", "-", "Deseleccionar Todo");
    ListaConBotones(frmUnidadesNegocio, LstUNeg, cmdTodo, cmdNada);

    FrmDepositos = platform::Build<QGroupBox>(central, {.name = QStringLiteral("FrmDepositos"),
                                                        .text = QStringLiteral("Depositos"),
                                                        .place = vb::TwipsToPixels(7560, 2640, 2655, 2175)});
    lvwDepositos = new QTreeWidget(FrmDepositos);
    lvwDepositos->setObjectName(QStringLiteral("lvwDepositos"));
    // With no root decoration the flat rows line up like a list; the tree is built hidden.
    lvwDepositos->setRootIsDecorated(false);
    lvwDepositos->hide();
    CmdMadDep = BotonMarca(FrmDepositos, "CmdMadDep", "+", "Seleccionar Todo");
    CmdMenosDep = BotonMarca(FrmDepositos, "CmdMenosDep", "-", "Deseleccionar Todo");
    ListaConBotones(FrmDepositos, lvwDepositos, CmdMadDep, CmdMenosDep);

    FrmEstados = platform::Build<QGroupBox>(central, {.name = QStringLiteral("FrmEstados"),
                                                      .text = QStringLiteral("Estados del Comprobante"),
                                                      .place = vb::TwipsToPixels(7560, 4800, 2655, 1695)});
    lstStatus = new QListWidget(FrmEstados);
    lstStatus->setObjectName(QStringLiteral("lstStatus"));
    Command2 = BotonMarca(FrmEstados, "Command2", "+", "Seleccionar Todo");
    Command1 = BotonMarca(FrmEstados, "Command1", "-", "Deseleccionar Todo");
    ListaConBotones(FrmEstados, lstStatus, Command2, Command1);

    // The frames over the command bar's empty right end stay in front of it.
    for (QWidget* w : {static_cast<QWidget*>(frmUnegocioDestino), static_cast<QWidget*>(CmbMoneda)})
        w->raise();
}

void Rp_Presupuestos::AjustarAnchos()
{
    // Each box shows its longest value whole in the font it has now: a date, the voucher's branch,
    // number and letter as the check pads them, the account's two-digit branch office. The dates
    // and the branch office keep that width; the voucher number's boxes take at least it. A box
    // is never lower than the design's nor than its font needs.
    struct Ancho {
        const char* campo;
        const char* valor;
        bool fijo;
    };
    // The longest value each box must show: "0000" and "00000000" for the padded branch and
    // number, "W" as a wide letter, and "00" for the account's branch office. When fijo is set the
    // width is fixed; otherwise it is a minimum that the row's stretch can exceed.
    static const Ancho anchos[] = {
        {"Sucursal_desde", "0000", false}, {"Sucursal_Hasta", "0000", false},
        {"Nro_desde", "00000000", false},  {"Nro_Hasta", "00000000", false},
        {"Letra_Desde", "W", false},       {"Letra_Hasta", "W", false},
        {"Suc_Desde", "00", true},         {"Suc_Hasta", "00", true},
    };
    // This covers every field of the table, visible or not. Its height is the larger of kAltoCampo
    // and the date text's height, and a field tagged fecha (in any case) gets exactly the date's
    // width.
    for (const voucher_report::CampoFiltro& c : voucher_report::CamposFiltro()) {
        QLineEdit* t = txtfields(c.indice);
        const QSize fecha = forms::TamanoParaTexto(t, QStringLiteral("00/00/0000"));
        t->setFixedHeight(std::max(kAltoCampo, fecha.height()));
        if (QLatin1String(c.tag).compare(QLatin1String("fecha"), Qt::CaseInsensitive) == 0)
            t->setFixedWidth(fecha.width());
    }
    for (const Ancho& a : anchos) {
        // Used with no check, so each name in the table above must be a field.
        QLineEdit* t = CampoPorNombre(QLatin1String(a.campo));
        const int ancho = forms::TamanoParaTexto(t, QLatin1String(a.valor)).width();
        if (a.fijo)
            t->setFixedWidth(ancho);
        else
            t->setMinimumWidth(ancho);
    }
}

void Rp_Presupuestos::EscalarLugares()
{
    // The frames stand at the design's places, which were drawn for the workstation's face: in a
    // wider one (the stand-in of a face this machine lacks) the places grow across by the least
    // measure that lets each frame hold its controls whole, and in a taller one (a larger size)
    // down by the same rule.
    // The lists, filled once at load, show their items whole: as wide as the widest, with room
    // for the scroll bar when they hold more than their height shows.
    for (QListWidget* lista : {LstUNeg, lstStatus}) {
        // The frame's layout runs now, so the list's height is final before it is compared with
        // its items.
        lista->parentWidget()->layout()->activate();
        const int marco = 2 * lista->frameWidth();
        int ancho = lista->sizeHintForColumn(0) + marco;
        // Example: 10 items of 16 pixels need 160 pixels. In a list 120 pixels high inside its
        // border, the scroll bar's width is added to the widest item's width.
        if (lista->count() * lista->sizeHintForRow(0) > lista->height() - marco)
            ancho += lista->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, lista);
        // Only a minimum, so the frame may still give the list more width.
        lista->setMinimumWidth(ancho);
    }
    // Both factors start at 1, so the places only grow and never shrink below the design.
    double ancho = 1;
    double alto = 1;
    for (const auto& [control, lugar] : lugares_) {
        auto* marco = qobject_cast<QGroupBox*>(control);
        // Only the frames decide the factors; the command bar, the combo and the search box just
        // follow them.
        if (!marco) continue;
        // Example: a frame drawn 160 pixels wide whose controls need 192 gives 1.2 across, and the
        // largest ratio over all frames wins.
        ancho = std::max(ancho, double(forms::AnchoConTodo(marco)) / lugar.width());
        alto = std::max(alto, double(marco->minimumSizeHint().height()) / lugar.height());
    }
    // Edges are scaled, so that frames that met in the design still meet.
    auto borde = [](int v, double escala, bool final) {
        // Left and top edges round down and right and bottom edges round up; the 1e-9 keeps a
        // product that misses a whole number only by rounding error on that number. Example at
        // 1.2: an edge at 321 becomes 385.2, so a frame ending there reaches 386 and the next one
        // starts at 385, overlapping by a pixel rather than leaving a gap.
        const double e = v * escala;
        return int(final ? std::ceil(e - 1e-9) : std::floor(e + 1e-9));
    };
    for (const auto& [control, lugar] : lugares_) {
        const int x = borde(lugar.left(), ancho, false);
        const int y = borde(lugar.top(), alto, false);
        // The width and height come from the scaled far edges minus the scaled near ones, not from
        // scaling the size, which keeps shared edges together.
        control->setGeometry(x, y, borde(lugar.left() + lugar.width(), ancho, true) - x,
                             borde(lugar.top() + lugar.height(), alto, true) - y);
    }
    // The status bar as high as its panels' text needs, at least the design's height.
    const int barra = borde(altoBarraDiseno_, alto, true);
    // The bar sizes itself to its panels when it lays them out: once with their skin, now.
    statusBar()->ensurePolished();
    QEvent relayout(QEvent::LayoutRequest);
    QCoreApplication::sendEvent(statusBar(), &relayout);
    // Example: the design's 17 pixels at 1.1 down become 18.7, rounded up to 19; the panels' own
    // need wins when it is larger.
    const int altoBarra = std::max(barra, statusBar()->minimumSizeHint().height());
    statusBar()->setFixedHeight(altoBarra);
    // Only the part above the bar is scaled, and the bar's real height is then added, so the bar
    // is not scaled twice. Example: 490 less 17 is 473; at 1.1 that is 520.3, rounded up to 521,
    // plus the bar.
    setFixedSize(borde(tamanoDiseno_.width(), ancho, true),
                 borde(tamanoDiseno_.height() - altoBarraDiseno_, alto, true) + altoBarra);
    // The panels are fitted once the bar and the window have their final widths.
    forms::AjustarPaneles(statusBar());
}

void Rp_Presupuestos::OrdenDeTabulacion()
{
    // Enter and Down move on in the fields' tab order; hidden fields are passed over.
    QWidget* anterior = nullptr;
    // Chains the fields in the filter table's order, not the order they were built in; every field
    // of the table must already exist.
    for (const voucher_report::CampoFiltro& c : voucher_report::CamposFiltro()) {
        QWidget* w = txtfields(c.indice);
        if (anterior) setTabOrder(anterior, w);
        anterior = w;
    }
}

}  // namespace voucher_report
