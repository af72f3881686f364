/*
 * Dialog that edits the scheduled task of the balance letters and its notification exceptions.
 * Form_Load fills the boxes from the period lists, the saved form configuration, the program
 * paths, the server clock and the stored exceptions. Datos and Excepciones read the boxes back
 * into the structures that the task code checks (DatosValidos) and registers (RegistrarTarea) when
 * Aceptar is pressed. The text boxes live in the control array txtfields_ and are found again by
 * their data field through Campo. An application-wide event filter routes their focus and key
 * events, and F5 on an exception box, to the VB-named handlers.
 */
#include "balances/widgets/frm_tarea_programada.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QVBoxLayout>

#include "balances/seleccion.h"
#include "core/cargar_configuracion.h"
#include "core/command_line.h"
#include "db/db_dll.h"
#include "forms/busqueda_formularios.h"
#include "forms/config_form.h"
#include "forms/control_types.h"
#include "forms/msg_box_temporal.h"
#include "lookup/lib_cls_cons3.h"
#include "platform/runtime/message_box.h"
#include "platform/runtime/vb_runtime.h"
#include "platform/widgets/widget_builder.h"

namespace balances {

namespace {

const QString kAtencion = QStringLiteral("ATENCION");

// Same byte order as the VB colour values elsewhere: the low byte is red, the next green, the
// third blue.
QColor ColorVb(qint32 color)
{
    return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

// VB's key code of a key press: the function keys 112 to 123, the others as the text boxes
// know them.
int CodigoTecla(const QKeyEvent* k)
{
    // F1 maps to 112, F5 to 116 and F12 to 123; other keys get the code the text boxes use.
    if (k->key() >= Qt::Key_F1 && k->key() <= Qt::Key_F12) return 112 + (k->key() - Qt::Key_F1);
    return forms::KeyCodeFromQt(k->key());
}

}  // namespace

FrmTareaProgramada::FrmTareaProgramada(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmTareaProgramada"));
    setWindowTitle(QStringLiteral("PROGRAMADOR DE TAREAS"));
    // MostrarAviso is a member function object, so the notice can be replaced. By default it hands
    // the message, title and seconds to forms::MensajeTemporal.
    MostrarAviso = [](const QString& mensaje, const QString& titulo, int segundos) {
        forms::MensajeTemporal(mensaje, titulo, qint16(segundos));
    };
    ArmarVentana();
    // The form sees the keys before its controls, and the focus and keys of its boxes.
    qApp->installEventFilter(this);
}

FrmTareaProgramada::~FrmTareaProgramada()
{
    // Removes the application-wide filter installed in the constructor.
    qApp->removeEventFilter(this);
}

// Creates one box of the control array at `index` and records its data field, tag and length
// limit. Campo later finds the box by that data field. eventFilter accepts a line edit only when
// txtfields_ at its array index is that same box.
QLineEdit* FrmTareaProgramada::NuevoCampo(int index, const QString& dataField, const QString& tag,
                                          int maxLength, QWidget* parent)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(QStringLiteral("txtfields"));
    forms::SetArrayIndex(box, index);
    forms::SetDataField(box, dataField);
    forms::SetTag(box, tag);
    forms::SetMaxLength(box, maxLength);
    txtfields_.Agregar(index, box);
    return box;
}

// The "General" tab: the task's name, program, command line, start and time, the repetition, and
// the notes on registering it.
QWidget* FrmTareaProgramada::ArmarGeneral()
{
    auto* general = new QWidget(SSTab1);
    auto* g = new QGridLayout(general);
    // The name, the program and its command line are free text; their limits only keep the
    // typing mask from taking them for numbers.
    auto* nombre = NuevoCampo(0, QStringLiteral("Nombre"), QString(), 200, general);
    auto* parametros = NuevoCampo(1, QStringLiteral("Parametros"), QString(), 1000, general);
    auto* proceso = NuevoCampo(2, QStringLiteral("Proceso"), QString(), 1000, general);
    auto* hora = NuevoCampo(3, QStringLiteral("hora"), QStringLiteral("FMTHORA"), 5, general);
    auto* fecha = NuevoCampo(4, QStringLiteral("FECHA_INICIAL"), QStringLiteral("FECHA"), 10, general);
    // Typing in the name is limited to letters, digits, underscores and hyphens, and an empty name
    // also passes. Whether the name is accepted is still decided by ValidarTarea in DatosValidos.
    nombre->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[A-Za-z0-9_-]*")), nombre));
    int fila = 0;
    g->addWidget(platform::Build<QLabel>(
                     general, {.text = QStringLiteral("Nombre de la Tarea programada"), .wordWrap = true}),
                 fila, 0);
    // Each row puts its label in column 0 and its box across columns 1 to 3. The date row shares
    // its columns: date in 1, time label in 2, time in 3.
    g->addWidget(nombre, fila++, 1, 1, 3);
    g->addWidget(
        platform::Build<QLabel>(general, {.text = QStringLiteral("Proceso a ejecutar"), .wordWrap = true}),
        fila, 0);
    g->addWidget(proceso, fila++, 1, 1, 3);
    g->addWidget(platform::Build<QLabel>(general, {.text = QStringLiteral("Parametros"), .wordWrap = true}),
                 fila, 0);
    g->addWidget(parametros, fila++, 1, 1, 3);
    g->addWidget(
        platform::Build<QLabel>(general, {.text = QStringLiteral("Fecha Inicial"), .wordWrap = true}), fila,
        0);
    g->addWidget(fecha, fila, 1);
    g->addWidget(platform::Build<QLabel>(general, {.text = QStringLiteral("Hora"), .wordWrap = true}), fila,
                 2);
    g->addWidget(hora, fila++, 3);

    // Must run before the next line, because ArmarIntervalo is what creates
    // frameRecurrencePatterm.
    ArmarIntervalo(general);
    g->addWidget(frameRecurrencePatterm, fila++, 0, 1, 4);

    // Despite the caption, CmdTareas_Click lists the user's crontab.
    CmdTareas = new QPushButton(QStringLiteral("&Abrir el programador de tareas de windows"), general);
    CmdTareas->setObjectName(QStringLiteral("CmdTareas"));
    g->addWidget(CmdTareas, fila++, 0, 1, 2);
    g->addWidget(platform::Build<QLabel>(
                     general, {.text = QStringLiteral(
                                   "Al pulsar Aceptar, el sistema intentará crear una tarea programada segun "
                                   "los datos especificados"),
                               .wordWrap = true}),
                 fila++, 0, 1, 4);
    g->addWidget(platform::Build<QLabel>(
                     general, {.text = QStringLiteral(
                                   "Recuerde que debe tener permisos de administrador sobre este equipo. En "
                                   "algunos casos, puede que el antivirus detecte una actividad sospechosa o "
                                   "bloquee la creacion automatica de la tarea."),
                               .wordWrap = true}),
                 fila++, 0, 1, 4);
    g->addWidget(
        platform::Build<QLabel>(
            general, {.text = QStringLiteral(
                          "En este caso, tiene dos opciones, desactive temporalmente el antivirus, o "
                          "cree la tarea manualmente desde el programador de tareas, segun los "
                          "parametros indicados aqui."),
                      .wordWrap = true}),
        fila++, 0, 1, 4);
    // The stretch below the last row keeps the rows at the top when the window grows.
    g->setRowStretch(fila, 1);
    return general;
}

// The repetition: daily, weekly or monthly, each with its own page of settings.
void FrmTareaProgramada::ArmarIntervalo(QWidget* general)
{
    frameRecurrencePatterm = new QGroupBox(QStringLiteral("Intervalo de repeticion"), general);
    frameRecurrencePatterm->setObjectName(QStringLiteral("frameRecurrencePatterm"));
    auto* marco = new QHBoxLayout(frameRecurrencePatterm);
    auto* opciones = new QVBoxLayout;
    OptDiario = new QRadioButton(QStringLiteral("Diario"), frameRecurrencePatterm);
    OptDiario->setObjectName(QStringLiteral("OptDiario"));
    OptSemanal = new QRadioButton(QStringLiteral("Semanal"), frameRecurrencePatterm);
    OptSemanal->setObjectName(QStringLiteral("OptSemanal"));
    OptMensual = new QRadioButton(QStringLiteral("Mensual"), frameRecurrencePatterm);
    OptMensual->setObjectName(QStringLiteral("OptMensual"));
    // The group keeps at most one of the three period options checked. The options on the pages
    // have parents of their own and are not in it.
    auto* grupoPeriodo = new QButtonGroup(this);
    for (QRadioButton* o : {OptDiario, OptSemanal, OptMensual}) {
        opciones->addWidget(o);
        grupoPeriodo->addButton(o);
    }
    opciones->addStretch();
    marco->addLayout(opciones);
    auto* linea = new QFrame(frameRecurrencePatterm);
    linea->setFrameShape(QFrame::VLine);
    marco->addWidget(linea);

    pageDaily = new QFrame(frameRecurrencePatterm);
    pageDaily->setObjectName(QStringLiteral("pageDaily"));
    auto* diaria = new QHBoxLayout(pageDaily);
    OptCadaDia = new QRadioButton(QStringLiteral("Cada"), pageDaily);
    OptCadaDia->setObjectName(QStringLiteral("OptCadaDia"));
    OptCadaDia->setChecked(true);
    TxtCadaDia = new QLineEdit(QStringLiteral("1"), pageDaily);
    TxtCadaDia->setObjectName(QStringLiteral("TxtCadaDia"));
    TxtCadaDia->setMaximumWidth(60);
    diaria->addWidget(OptCadaDia);
    diaria->addWidget(TxtCadaDia);
    diaria->addWidget(new QLabel(QStringLiteral("dia(s)"), pageDaily));
    diaria->addStretch();

    pageWeekly = new QFrame(frameRecurrencePatterm);
    pageWeekly->setObjectName(QStringLiteral("pageWeekly"));
    auto* semanal = new QGridLayout(pageWeekly);
    TxtSemanaRepetir = new QLineEdit(QStringLiteral("1"), pageWeekly);
    TxtSemanaRepetir->setObjectName(QStringLiteral("TxtSemanaRepetir"));
    TxtSemanaRepetir->setMaximumWidth(60);
    semanal->addWidget(new QLabel(QStringLiteral("Repetir cada"), pageWeekly), 0, 0);
    semanal->addWidget(TxtSemanaRepetir, 0, 1);
    semanal->addWidget(new QLabel(QStringLiteral("semana(s)  los:"), pageWeekly), 0, 2, 1, 2);
    // Seven boxes in NombresDias order, Monday first, four to a row. Index 5, the sixth day, goes
    // to row 1 + 5/4 = 2 and column 5 % 4 = 1.
    for (int i = 0; i < 7; ++i) {
        ChkDias[i] = new QCheckBox(balances::NombresDias()[i], pageWeekly);
        ChkDias[i]->setObjectName(QStringLiteral("ChkDias"));
        forms::SetArrayIndex(ChkDias[i], i);
        semanal->addWidget(ChkDias[i], 1 + i / 4, i % 4);
    }
    // Monday starts checked, as in DatosTarea's default `dias`.
    ChkDias[0]->setChecked(true);

    // Intervals are whole numbers.
    for (QLineEdit* e : {TxtCadaDia, TxtSemanaRepetir})
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,3}")), e));

    pageMonthly = new QFrame(frameRecurrencePatterm);
    pageMonthly->setObjectName(QStringLiteral("pageMonthly"));
    auto* mensual = new QGridLayout(pageMonthly);
    OptMensualDia = new QRadioButton(QStringLiteral("Dia"), pageMonthly);
    OptMensualDia->setObjectName(QStringLiteral("OptMensualDia"));
    OptMensualDia->setChecked(true);
    CmbDiaMensual = new QComboBox(pageMonthly);
    CmbDiaMensual->setObjectName(QStringLiteral("CmbDiaMensual"));
    OptMensualDiaEspecifio = new QRadioButton(QStringLiteral("Los"), pageMonthly);
    OptMensualDiaEspecifio->setObjectName(QStringLiteral("OptMensualDiaEspecifio"));
    CmbMensualNombreDia = new QComboBox(pageMonthly);
    CmbMensualNombreDia->setObjectName(QStringLiteral("CmbMensualNombreDia"));
    mensual->addWidget(OptMensualDia, 0, 0);
    mensual->addWidget(CmbDiaMensual, 0, 1);
    mensual->addWidget(OptMensualDiaEspecifio, 1, 0);
    mensual->addWidget(CmbMensualNombreDia, 1, 1);
    mensual->setColumnStretch(2, 1);

    // Each page takes the same stretch. MostrarPeriodo later leaves only one of them visible.
    for (QFrame* pagina : {pageDaily, pageWeekly, pageMonthly}) marco->addWidget(pagina, 1);
}

// The "Excepciones" tab: the customers and sellers left out, and the thresholds.
QWidget* FrmTareaProgramada::ArmarExcepciones()
{
    auto* excepciones = new QWidget(SSTab1);
    auto* e = new QGridLayout(excepciones);
    // Indices 7, 8, 15 and 16 follow the General tab's 0 to 4. The tags of the first two name the
    // table that consultar opens, and F5 is honoured only on a box with one of those tags.
    auto* clientes =
        NuevoCampo(7, QStringLiteral("TxtExcepcionFactura"), QStringLiteral("ma_cuentas"), 255, excepciones);
    auto* vendedores = NuevoCampo(8, QStringLiteral("TxtExcepcionEmail"), QStringLiteral("v_ta_vendedores"),
                                  255, excepciones);
    // The days threshold is a whole number of days, not a date.
    auto* dias = NuevoCampo(15, QStringLiteral("DiasMenorA"), QString(), 0, excepciones);
    // A whole number of days, at most five digits.
    dias->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,5}")), dias));
    // The balance threshold has no validator, so the typed text is stored as it stands.
    auto* saldo = NuevoCampo(16, QStringLiteral("SaldoMenorA"), QString(), 0, excepciones);
    int fila = 0;
    auto* porCliente = new QGroupBox(QStringLiteral("EXCEPCIONES POR CLIENTE"), excepciones);
    auto* pc = new QVBoxLayout(porCliente);
    pc->addWidget(platform::Build<QLabel>(
        porCliente, {.text = QStringLiteral("A LOS SIGUIENTES CLIENTES NO SE LES ENVIA LA NOTIFICACION"),
                     .wordWrap = true}));
    pc->addWidget(platform::Build<QLabel>(
        porCliente, {.text = QStringLiteral("Escribir los codigos separados por comas"), .wordWrap = true}));
    clientes->setParent(porCliente);
    pc->addWidget(clientes);
    e->addWidget(porCliente, fila++, 0, 1, 2);
    auto* porVendedor = new QGroupBox(QStringLiteral("EXCEPCIONES POR VENDEDOR"), excepciones);
    auto* pv = new QVBoxLayout(porVendedor);
    pv->addWidget(platform::Build<QLabel>(
        porVendedor, {.text = QStringLiteral(
                          "A LOS SIGUIENTES CLIENTES DE ESTOS VENDEDORES NO SE LES ENVIA LA NOTIFICACION"),
                      .wordWrap = true}));
    pv->addWidget(platform::Build<QLabel>(
        porVendedor, {.text = QStringLiteral("Escribir los codigos separados por comas"), .wordWrap = true}));
    vendedores->setParent(porVendedor);
    pv->addWidget(vendedores);
    e->addWidget(porVendedor, fila++, 0, 1, 2);
    e->addWidget(new QLabel(QStringLiteral("  Dias menor a: "), excepciones), fila, 0);
    e->addWidget(dias, fila++, 1);
    e->addWidget(new QLabel(QStringLiteral("  Saldo menor a:"), excepciones), fila, 0);
    e->addWidget(saldo, fila++, 1);
    chkDeudaVencida =
        new QCheckBox(QStringLiteral("Si la deuda no esta vencida, no enviar notificacion"), excepciones);
    chkDeudaVencida->setObjectName(QStringLiteral("chkDeudaVencida"));
    e->addWidget(chkDeudaVencida, fila++, 0, 1, 2);
    e->setRowStretch(fila, 1);
    return excepciones;
}

void FrmTareaProgramada::ArmarVentana()
{
    auto* raiz = new QVBoxLayout(this);
    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    raiz->addWidget(SSTab1);
    // Both builders parent their pages on SSTab1, so the tab widget must exist first.
    SSTab1->addTab(ArmarGeneral(), QStringLiteral("General"));
    SSTab1->addTab(ArmarExcepciones(), QStringLiteral("Excepciones"));

    LabelAviso = new QLabel(QStringLiteral("Tarea programada en:"), this);
    LabelAviso->setObjectName(QStringLiteral("LabelAviso"));
    LabelAviso->setWordWrap(true);
    raiz->addWidget(LabelAviso);
    auto* botones = new QHBoxLayout;
    CmdConsultar = new QPushButton(QStringLiteral("Consultar"), this);
    CmdConsultar->setObjectName(QStringLiteral("CmdConsultar"));
    cmdCancelar = new QPushButton(QStringLiteral("&Salir"), this);
    cmdCancelar->setObjectName(QStringLiteral("cmdCancelar"));
    CmdAceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
    CmdAceptar->setObjectName(QStringLiteral("CmdAceptar"));
    botones->addWidget(CmdConsultar);
    botones->addStretch();
    botones->addWidget(cmdCancelar);
    botones->addWidget(CmdAceptar);
    raiz->addLayout(botones);
    // With no button auto-default, Enter in a box does not press Aceptar; the box handlers deal
    // with it instead.
    for (QPushButton* b : {CmdConsultar, cmdCancelar, CmdAceptar, CmdTareas}) b->setAutoDefault(false);

    // The type-ahead code search of the form services over the boxes, where one is installed.
    forms::AdjuntarBusqueda(this, txtfields_);

    // Each button and period option calls its VB-named handler through a lambda.
    connect(CmdAceptar, &QPushButton::clicked, this, [this] { CmdAceptar_Click(); });
    connect(cmdCancelar, &QPushButton::clicked, this, [this] { cmdCancelar_Click(); });
    connect(CmdConsultar, &QPushButton::clicked, this, [this] { CmdConsultar_Click(); });
    connect(CmdTareas, &QPushButton::clicked, this, [this] { CmdTareas_Click(); });
    connect(OptDiario, &QRadioButton::clicked, this, [this] { OptDiario_Click(); });
    connect(OptSemanal, &QRadioButton::clicked, this, [this] { OptSemanal_Click(); });
    connect(OptMensual, &QRadioButton::clicked, this, [this] { OptMensual_Click(); });
    resize(760, 620);
}

// Linear search of the control array by data field, ignoring case. The first match wins, and
// nullptr comes back when none matches. Every caller in this form passes a data field given in
// NuevoCampo.
QLineEdit* FrmTareaProgramada::Campo(const QString& dataField) const
{
    for (int i = txtfields_.LBound(); i <= txtfields_.UBound(); ++i)
        if (QLineEdit* b = txtfields_(i);
            b && forms::DataField(b).compare(dataField, Qt::CaseInsensitive) == 0)
            return b;
    return nullptr;
}

// Sets the options and the page visibility together, so the page shown always matches what Periodo
// reads: 1 daily, 2 weekly, 3 monthly. Any other value hides all three pages.
void FrmTareaProgramada::MostrarPeriodo(int periodo)
{
    OptDiario->setChecked(periodo == 1);
    OptSemanal->setChecked(periodo == 2);
    OptMensual->setChecked(periodo == 3);
    pageDaily->setVisible(periodo == 1);
    pageWeekly->setVisible(periodo == 2);
    pageMonthly->setVisible(periodo == 3);
}

void FrmTareaProgramada::OptDiario_Click()
{
    MostrarPeriodo(1);
}

void FrmTareaProgramada::OptSemanal_Click()
{
    MostrarPeriodo(2);
}

void FrmTareaProgramada::OptMensual_Click()
{
    MostrarPeriodo(3);
}

// Daily is the answer whenever neither weekly nor monthly is checked, including when no option is
// checked at all.
int FrmTareaProgramada::Periodo() const
{
    if (OptSemanal->isChecked()) return 2;
    if (OptMensual->isChecked()) return 3;
    return 1;
}

// Starts on the daily page and puts the server time in the start date box in VB's "General Date"
// form. It then fills the day list 1 to 31 and the week day names. Both lists are left with no
// selection, which Datos reads as an empty value ("none chosen").
void FrmTareaProgramada::CargarPeriodos()
{
    MostrarPeriodo(1);
    forms::SetTextLikeVb(Campo(QStringLiteral("FECHA_INICIAL")),
                         vb::Format(db::FechaServidor(), QStringLiteral("General Date")));
    CmbDiaMensual->clear();
    for (int d = 1; d <= 31; ++d) CmbDiaMensual->addItem(QString::number(d));
    CmbMensualNombreDia->clear();
    CmbMensualNombreDia->addItems(balances::NombresDias());
    CmbDiaMensual->setCurrentIndex(-1);
    CmbMensualNombreDia->setCurrentIndex(-1);
}

// The order of the steps matters. CargarPeriodos runs before the saved configuration is loaded.
// The name, process and parameters are written after it, so they always show this program's
// values. Start date and time are filled only when still empty. The stored exceptions come last.
void FrmTareaProgramada::Form_Load()
{
    // Each step on its own: one that fails does not keep the others from running.
    auto paso = [](const std::function<void()>& f) {
        try {
            f();
        } catch (...) {
        }
    };
    paso([this] { CargarPeriodos(); });
    paso([this] {
        forms::CargarConfigForm(this, QString(), QString());
        // The saved size stays, not the place: the form opens centred on the window that opens it.
        setAttribute(Qt::WA_Moved, false);
    });
    paso([this] {
        // The next step builds the Proceso box from these members, so this step must come before
        // it.
        RutaPrograma = balances::RutaProgramaTarea();
        LineaComando = balances::LineaComandoTarea(db::gDB->gServidor, db::gDB->gDBName);
        NombreExe = balances::NombreExeTarea();
    });
    paso([this] {
        forms::SetTextLikeVb(Campo(QStringLiteral("Nombre")), balances::ProgramaTarea());
        forms::SetTextLikeVb(Campo(QStringLiteral("Proceso")), RutaPrograma + NombreExe);
        forms::SetTextLikeVb(Campo(QStringLiteral("Parametros")), LineaComando);
    });
    paso([this] {
        const QDateTime ahora = db::FechaServidor();
        // Only an empty box takes the server date ("dd/MM/yyyy") or time ("HH:mm"), so a value
        // already there is kept.
        if (vb::Trim(Campo(QStringLiteral("FECHA_INICIAL"))->text()).isEmpty())
            forms::SetTextLikeVb(Campo(QStringLiteral("FECHA_INICIAL")),
                                 ahora.toString(QStringLiteral("dd/MM/yyyy")));
        if (vb::Trim(Campo(QStringLiteral("hora"))->text()).isEmpty())
            forms::SetTextLikeVb(Campo(QStringLiteral("hora")), ahora.toString(QStringLiteral("HH:mm")));
    });
    paso([this] { LabelAviso->setText(balances::AvisoRegistroTarea()); });
    paso([this] {
        // The exceptions stored in the configuration table fill the Excepciones tab.
        const balances::ExcepcionesTarea e = balances::CargarExcepcionesTarea();
        forms::SetTextLikeVb(Campo(QStringLiteral("TxtExcepcionFactura")), e.clientes);
        forms::SetTextLikeVb(Campo(QStringLiteral("TxtExcepcionEmail")), e.vendedores);
        forms::SetTextLikeVb(Campo(QStringLiteral("DiasMenorA")), e.diasMenor);
        forms::SetTextLikeVb(Campo(QStringLiteral("SaldoMenorA")), e.saldoMenor);
        chkDeudaVencida->setChecked(e.soloVencida);
    });
    // The restored period shows its page.
    MostrarPeriodo(Periodo());
}

// Reads the form as typed, with no trimming or conversion. A list with no selection gives an empty
// string, the "none chosen" of DatosTarea.
balances::DatosTarea FrmTareaProgramada::Datos() const
{
    balances::DatosTarea d;
    d.nombre = Campo(QStringLiteral("Nombre"))->text();
    d.parametros = Campo(QStringLiteral("Parametros"))->text();
    d.proceso = Campo(QStringLiteral("Proceso"))->text();
    d.hora = Campo(QStringLiteral("hora"))->text();
    d.fechaInicial = Campo(QStringLiteral("FECHA_INICIAL"))->text();
    d.periodo = Periodo();
    d.cadaDia = TxtCadaDia->text();
    d.semanaRepetir = TxtSemanaRepetir->text();
    for (int i = 0; i < 7; ++i) d.dias[std::size_t(i)] = ChkDias[i]->isChecked();
    d.mensualDia = OptMensualDia->isChecked();
    d.diaMensual = CmbDiaMensual->currentIndex() >= 0 ? CmbDiaMensual->currentText() : QString();
    d.nombreDiaMensual =
        CmbMensualNombreDia->currentIndex() >= 0 ? CmbMensualNombreDia->currentText() : QString();
    return d;
}

balances::ExcepcionesTarea FrmTareaProgramada::Excepciones() const
{
    balances::ExcepcionesTarea e;
    e.clientes = Campo(QStringLiteral("TxtExcepcionFactura"))->text();
    e.vendedores = Campo(QStringLiteral("TxtExcepcionEmail"))->text();
    e.diasMenor = Campo(QStringLiteral("DiasMenorA"))->text();
    e.saldoMenor = Campo(QStringLiteral("SaldoMenorA"))->text();
    e.soloVencida = chkDeudaVencida->isChecked();
    return e;
}

// Each message from ValidarTarea is shown in its own ten-second notice, in order, so three failed
// checks give three notices. ErrorEnDatos records whether any was shown.
bool FrmTareaProgramada::DatosValidos()
{
    ErrorEnDatos = false;
    for (const QString& m : balances::ValidarTarea(Datos())) {
        MostrarAviso(m, kAtencion, 10);
        ErrorEnDatos = true;
    }
    return !ErrorEnDatos;
}

void FrmTareaProgramada::CmdAceptar_Click()
{
    // The form configuration is saved only after the checks pass, but before registering, so it is
    // kept even when RegistrarTarea fails.
    if (!DatosValidos()) return;
    forms::GuardarConfigForm(this, QString(), QString(), false);
    const balances::DatosTarea d = Datos();
    // The server clock, not the local one, is handed to the registration that writes the task
    // files.
    const balances::ResultadoRegistro r = balances::RegistrarTarea(d, Excepciones(), db::FechaServidor());
    if (!r.ok) {
        // The task was not registered: say why and leave the form open to try again.
        platform::MsgBox(r.error, vb::vbOKOnly);
        // The notice is refreshed even on failure, because a failed registration can still have
        // kept the exceptions.
        LabelAviso->setText(balances::AvisoRegistroTarea());
        return;
    }
    // The task lives in the user's crontab here: the notice names that scheduler.
    MostrarAviso(
        QStringLiteral(
            "PROCESO EJECUTADO, POR FAVOR VERIFIQUE DESDE EL PROGRAMADOR DE TAREAS (cron), LA TAREA ") +
            d.nombre,
        kAtencion, 10);
    // Hidden first, then closed with Accepted so the caller can tell a registration from Salir.
    hide();
    done(QDialog::Accepted);
}

void FrmTareaProgramada::cmdCancelar_Click()
{
    hide();
    done(QDialog::Rejected);
}

void FrmTareaProgramada::CmdConsultar_Click()
{
    consultar();
}

void FrmTareaProgramada::CmdTareas_Click()
{
    // This system's task scheduler is the user's crontab: show its listing.
    QString error;
    // When the listing cannot be read, the box shows the error text instead of the table.
    const QString tabla = balances::ListarCrontab(&error);
    platform::MsgBox(error.isEmpty() ? tabla : error, vb::vbInformation, QStringLiteral("crontab"));
}

// Starts the file with no arguments. While it runs, it waits in 100 ms steps and lets the event
// loop run, so the form keeps repainting. It returns true once the file ends, whatever its exit
// code. When the file cannot start, the message says whether it exists at all.
bool FrmTareaProgramada::EjecutarCmd(QString& Archivo, QString& ErrDevuelto)
{
    QProcess p;
    p.start(Archivo, QStringList());
    if (!p.waitForStarted()) {
        ErrDevuelto = QFileInfo::exists(Archivo) ? QStringLiteral("Error desconocido")
                                                 : QStringLiteral("Archivo no encontrado");
        return false;
    }
    while (!p.waitForFinished(100)) vb::DoEvents();
    return true;
}

// Works on the last box that had the focus (TxtActual, set in txtfields_GotFocus). Only the two
// exception boxes, recognised by their tags, open the lookup. If the box holds text, the answer to
// "keep?" decides between appending and replacing: "C1", kept, then choosing C2 and C3 gives "C1,
// C2,C3".
void FrmTareaProgramada::consultar()
{
    QLineEdit* box = TxtActual;
    if (!box) return;
    const QString tabla = forms::Tag(box);
    // Only the two lookup tables of the exception boxes.
    QString palabra;
    if (tabla == QLatin1String("ma_cuentas"))
        palabra = QStringLiteral(" las Cuentas");
    else if (tabla == QLatin1String("v_ta_vendedores"))
        palabra = QStringLiteral(" los Vendedores");
    else
        return;
    bool mantener = false;
    if (!box->text().isEmpty())
        mantener = platform::MsgBox(QStringLiteral("¿Desea mantener") + palabra + QStringLiteral("?"),
                                    vb::vbYesNo | vb::vbInformation,
                                    QStringLiteral("Aviso al operador")) == vb::vbYes;
    lookup::Lib_ClsCons3& c = lookup::gConsultas.get();
    // Multiple choice with checks. The code returned is IDVENDEDOR for sellers and Codigo for
    // customers.
    c.Checks = true;
    c.CampoDevuelto =
        tabla == QLatin1String("v_ta_vendedores") ? QStringLiteral("IDVENDEDOR") : QStringLiteral("Codigo");
    // The table name can only be one of the two tags accepted above.
    c.ConsultaSearch(QStringLiteral("Select * from ") + tabla + QStringLiteral(" "));
    QString unidos;
    if (c.Valores && !c.Valores->isEmpty()) {
        // gSeleccion gets an empty first element before the chosen codes, for example ("", "C2",
        // "C3").
        balances::gSeleccion = QStringList(QString()) + *c.Valores;
        unidos = c.Valores->join(QLatin1Char(','));
    }
    // When nothing is chosen and the text is not kept, the box is emptied.
    forms::SetTextLikeVb(box, mantener ? box->text() + QStringLiteral(", ") + unidos : unidos);
}

// Only F5 (116) on an exception box opens the lookup and consumes the key. Any other key returns
// false and goes on to the control.
bool FrmTareaProgramada::Form_KeyDown(int KeyCode, int Shift)
{
    Q_UNUSED(Shift);
    if (KeyCode != 116) return false;
    const QString tag = TxtActual ? forms::Tag(TxtActual) : QString();
    if (tag != QLatin1String("v_ta_vendedores") && tag != QLatin1String("ma_cuentas")) return false;
    consultar();
    return true;
}

void FrmTareaProgramada::txtfields_KeyDown(int Index, int KeyCode, int Shift)
{
    Q_UNUSED(Index);
    Q_UNUSED(Shift);
    // The key code reaches ClsKeyDown only when ClsValidar accepts it.
    if (forms::gTexto->ClsValidar(qint16(KeyCode))) forms::gTexto->ClsKeyDown(KeyCode);
}

void FrmTareaProgramada::txtfields_KeyPress(int Index, qint16& KeyAscii)
{
    // KeyAscii is passed by reference, so ClsDatosOk can change the character the box receives.
    if (QLineEdit* box = txtfields_(Index)) forms::gTexto->ClsDatosOk(box, KeyAscii);
}

void FrmTareaProgramada::txtfields_GotFocus(int Index)
{
    QLineEdit* box = txtfields_(Index);
    if (!box) return;
    // The focused box takes the configured background and text colours; txtfields_LostFocus puts
    // back white and black.
    forms::SetColoresLikeVb(box, ColorVb(core::gColorFondo), ColorVb(core::gColorLetra));
    // Remembered for consultar, which F5 and Consultar both use.
    TxtActual = box;
}

void FrmTareaProgramada::txtfields_LostFocus(int Index)
{
    forms::SetColoresLikeVb(txtfields_(Index), Qt::white, Qt::black);
}

bool FrmTareaProgramada::eventFilter(QObject* watched, QEvent* event)
{
    auto* w = qobject_cast<QWidget*>(watched);
    // The filter sees every event of the application, so events from widgets of other windows pass
    // on untouched.
    if (!w || w->window() != this) return QDialog::eventFilter(watched, event);
    auto* k = event->type() == QEvent::KeyPress ? static_cast<QKeyEvent*>(event) : nullptr;
    // Qt hands a key that a control leaves to each widget up the chain: the form sees it once,
    // before the control that has the focus.
    if (k && (w == QApplication::focusWidget() || (!QApplication::focusWidget() && w == this)) &&
        Form_KeyDown(CodigoTecla(k), forms::ShiftFromQt(k->modifiers())))
        return true;
    auto* box = qobject_cast<QLineEdit*>(w);
    const int indice = box ? forms::ArrayIndex(box) : -1;
    // Only boxes of the control array at their own index go on. Other line edits, such as the
    // interval boxes, pass through unchanged.
    if (indice < 0 || txtfields_(indice) != box) return QDialog::eventFilter(watched, event);
    switch (event->type()) {
        case QEvent::FocusIn:
            txtfields_GotFocus(indice);
            break;
        case QEvent::FocusOut:
            txtfields_LostFocus(indice);
            break;
        case QEvent::KeyPress: {
            // Enter, Up and Down move the focus; then the typed character through the box's mask.
            const int codigo = forms::KeyCodeFromQt(k->key());
            // A code of 0 means the key has no VB code; then only the mask step below runs.
            if (codigo != 0) txtfields_KeyDown(indice, codigo, forms::ShiftFromQt(k->modifiers()));
            // The result of the mask step decides whether the key is consumed before the box sees
            // it.
            return forms::EnmascararTecla(
                box, k, [this, indice](qint16& ascii) { txtfields_KeyPress(indice, ascii); });
        }
        default:
            break;
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace balances
