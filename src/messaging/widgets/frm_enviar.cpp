// The message form's window: its controls, the load and the unload.

#include "messaging/widgets/frm_enviar.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QFont>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextBrowser>
#include <QUrl>

#include "commandbar/util_net.h"
#include "core/cargar_configuracion.h"
#include "core/config_store.h"
#include "core/file_helpers.h"
#include "db/db_dll.h"
#include "forms/control_types.h"
#include "lookup/lib_cls_cons3.h"
#include "messaging/e_mail_aux.h"
#include "messaging/envio_globals.h"
#include "messaging/widgets/frm_enviar_controles.h"
#include "platform/report/exportar_reporte.h"
#include "platform/runtime/app_info.h"
#include "platform/runtime/vb_runtime.h"
#include "platform/suite/utilidades_suite.h"
#include "platform/widgets/widget_builder.h"

namespace messaging {

// The form's global instance; the destructor below handles what is left of it at process exit.
platform::OnFirstUse<FrmEnviar> gFrmEnviar;

namespace {

// Window sizes in twips. The body frame sits at 1200 + 120 + 2740 = 4060 in the window and the
// body 240 below it, at 4300. With the preview at 5500, the short height of 1260 ends near 5560,
// where the preview begins, while 5460 fills the frame.
constexpr int kAnchoForm = 12000;  // twips
constexpr int kAltoForm = 10635;
constexpr int kTopMensaje = 240;  // top of the body inside its frame
constexpr int kAltoMensajeConVista = 1260;
constexpr int kAltoMensajeSinVista = 5460;

// Sets the Base role, which text-entry widgets paint as their background.
void Fondo(QWidget* w, const QColor& color)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Base, color);
    w->setPalette(p);
}

// A picture that selects a sending method when clicked.
QLabel* Imagen(QWidget* padre, const char* nombre, const QString& texto, const QColor& color,
               const QString& tip, int left, int top)
{
    // A 420-twip square with a border radius of 210, half its side, so the picture shows as a
    // round badge.
    auto* l = platform::Build<QLabel>(
        padre, {.name = nombre, .text = texto, .tip = tip, .place = vb::TwipsToPixels(left, top, 420, 420)});
    l->setAlignment(Qt::AlignCenter);
    l->setCursor(Qt::PointingHandCursor);
    l->setStyleSheet(
        QStringLiteral("QLabel { background: %1; color: white; font-weight: bold; border-radius: %2px; }")
            .arg(color.name())
            .arg(vb::TwipsToPixels(210)));
    return l;
}

}  // namespace

namespace {

// Holds the lookup put in place by SetConsulta. It is empty until then and is shared by every form
// instance.
FrmEnviar::Consulta& ConsultaInstalada()
{
    static FrmEnviar::Consulta consulta;
    return consulta;
}

// The program's lookup driver: ticked rows give their addresses; a single-row lookup gives the
// named columns of the picked row. A cancelled lookup picked nothing.
std::optional<QStringList> ConsultaPorDriver(const QString& sql, const QStringList& campos, bool checks)
{
    // The driver's fields are set before each search: CampoDevuelto takes the first field, or an
    // empty string when none are given. Names are passed only for a single-row lookup, and the
    // driver fills them.
    lookup::Lib_ClsCons3& driver = lookup::gConsultas.get();
    driver.Checks = checks;
    driver.CampoDevuelto = campos.value(0);
    QStringList nombres = checks ? QStringList() : campos;
    driver.ConsultaSearch(sql, checks ? nullptr : &nombres);
    // This function never returns an absent result: a lookup without values gives an empty list,
    // which callers read as nothing picked.
    if (!driver.Valores) return QStringList();
    QStringList valores = *driver.Valores;
    // A row picked without ticking any comes back as the returned value alone.
    if (checks && valores.isEmpty() && !driver.ValorDevuelto.toString().isEmpty())
        valores << driver.ValorDevuelto.toString();
    return valores;
}

}  // namespace

FrmEnviar::Consulta ConsultaDeMensajeria()
{
    // A lookup put in place by SetConsulta takes precedence; an empty one falls back to the
    // driver.
    if (ConsultaInstalada()) return ConsultaInstalada();
    return ConsultaPorDriver;
}

FrmEnviar::FrmEnviar() = default;

FrmEnviar::~FrmEnviar()
{
    // The global instance goes at the end of the process, after the application object: a
    // window left loaded then can no longer be deleted safely and goes with the process.
    if (QCoreApplication::instance()) delete ventana_.data();
    // The controls record is freed after its window.
    delete c_;
}

// The lookup is stored in a static, not in the form, so it outlives Unload and applies to every
// later search.
void FrmEnviar::SetConsulta(Consulta consulta)
{
    ConsultaInstalada() = std::move(consulta);
}

// The window is built and loaded only while c_ is null. So the first accessor call builds the
// form, and the first call after Unload, which nulls c_, builds a fresh one.
FrmEnviarControles& FrmEnviar::Cargar()
{
    if (!c_) {
        ConstruirVentana();
        Form_Load();
    }
    return *c_;
}

namespace {

// The e-mail method: sender, recipients and subject, the sending method, the contact panel, the
// server, the attachment, the body, the state, and the letter's preview over the body.
void ArmarMetodoEmail(FrmEnviarControles& c, QDialog* v)
{
    // The area covers the window below the 1200-twip command bar. Its children use area
    // coordinates, so y0 = 120 turns the window's 1320 into the area's first row.
    c.areaEmail = platform::Build<QWidget>(
        v, {.name = "areaEmail", .place = vb::TwipsToPixels(0, 1200, kAnchoForm, kAltoForm - 1200)});
    QWidget* a = c.areaEmail;
    const int y0 = 1320 - 1200;  // the area starts below the bar
    c.lblFrom = platform::Build<QLabel>(a, {.name = "lblFrom",
                                            .text = QStringLiteral(" De:"),
                                            .place = vb::TwipsToPixels(120, y0 + 30, 700, 285)});
    c.lblTo = platform::Build<QLabel>(a, {.name = "lblTo",
                                          .text = QStringLiteral("Para:"),
                                          .place = vb::TwipsToPixels(120, y0 + 410, 700, 285)});
    // Each box gets a vbIndex from 0 to 2 and a DataField, which ClsID searches by name; the limit
    // is in characters.
    const struct {
        const char* campo;
        int top, width, limite;
    } lineas[] = {{"De", y0, 5400, 150}, {"Para", y0 + 380, 3900, 150}, {"Asunto", y0 + 760, 5400, 250}};
    for (int i = 0; i < 3; ++i) {
        auto* t = platform::Build<QLineEdit>(
            a, {.name = "txtfields", .place = vb::TwipsToPixels(840, lineas[i].top, lineas[i].width, 330)});
        t->setProperty("vbIndex", i);
        t->setProperty("DataField", QLatin1String(lineas[i].campo));
        // The limits stop typing only: an address list or subject the program sets stays whole.
        forms::SetTypingLimit(t, lineas[i].limite);
        // Slots 0 to 2 are filled here, slot 3 holds the body and slot 4 the image path in the
        // WhatsApp builder. All five must exist before ClsID runs, because it dereferences each
        // without a check.
        c.txtfields[std::size_t(i)] = t;
    }
    static_cast<QLineEdit*>(c.txtfields[2])->setPlaceholderText(QStringLiteral("Asunto"));
    Fondo(c.txtfields[0], QColor(0xE0, 0xE0, 0xE0));
    c.CmdConsultar = platform::Build<QPushButton>(a, {.name = "CmdConsultar",
                                                      .text = QStringLiteral("[F5] Consultar"),
                                                      .place = vb::TwipsToPixels(4800, y0 + 360, 1440, 370)});

    c.Frame1 = platform::Build<QGroupBox>(a, {.name = "Frame1",
                                              .text = QStringLiteral("M\u00E9todo de env\u00EDo"),
                                              .place = vb::TwipsToPixels(6360, y0 - 60, 5500, 900)});
    // The method pictures are labels, so their clicks reach the form only through the event filter
    // installed in ConstruirVentana.
    c.Image2 = Imagen(c.Frame1, "Image2", QStringLiteral("@"), QColor(0x1E, 0x6F, 0xD9),
                      QStringLiteral("Email"), 150, 330);
    // Both radio buttons carry the same name and differ only by vbIndex. Sharing Frame1 as parent
    // makes them exclusive of each other.
    c.optMetodoEnvio[0] = platform::Build<QRadioButton>(
        c.Frame1, {.name = "optMetodoEnvio", .place = vb::TwipsToPixels(660, 390, 1800, 300)});
    c.optMetodoEnvio[0]->setText(QStringLiteral("Email"));
    c.optMetodoEnvio[0]->setProperty("vbIndex", 0);
    c.Image1 = Imagen(c.Frame1, "Image1", QStringLiteral("W"), QColor(0x25, 0xD3, 0x66),
                      QStringLiteral("Whatsapp"), 2700, 330);
    c.optMetodoEnvio[1] = platform::Build<QRadioButton>(
        c.Frame1, {.name = "optMetodoEnvio", .place = vb::TwipsToPixels(3210, 390, 1800, 300)});
    c.optMetodoEnvio[1]->setText(QStringLiteral("Whatsapp"));
    c.optMetodoEnvio[1]->setProperty("vbIndex", 1);
    // Email starts selected, matching the Email item that Form_Load checks on the command bar.
    c.optMetodoEnvio[0]->setChecked(true);

    c.Frame5 = platform::Build<QGroupBox>(a, {.name = "Frame5",
                                              .text = QStringLiteral("Datos de email"),
                                              .place = vb::TwipsToPixels(6360, y0 + 900, 5500, 1260)});
    c.Label1 = platform::Build<QLabel>(c.Frame5, {.name = "Label1",
                                                  .text = QStringLiteral("Contacto"),
                                                  .place = vb::TwipsToPixels(120, 300, 900, 285)});
    c.TxtNombre = platform::Build<QLineEdit>(
        c.Frame5, {.name = "TxtNombre", .place = vb::TwipsToPixels(1080, 270, 4260, 330)});
    c.TxtNombre->setToolTip(QStringLiteral("Nombre del contacto"));
    c.TxtCargo = platform::Build<QLineEdit>(
        c.Frame5, {.name = "TxtCargo", .place = vb::TwipsToPixels(1080, 690, 2060, 330)});
    c.TxtCargo->setToolTip(QStringLiteral("Cargo"));
    c.TxtTelefono = platform::Build<QLineEdit>(
        c.Frame5, {.name = "TxtTelefono", .place = vb::TwipsToPixels(3240, 690, 2100, 330)});
    c.TxtTelefono->setToolTip(QStringLiteral("Telefono"));

    c.ChkAutomatico = platform::Build<QCheckBox>(
        a, {.name = "ChkAutomatico", .place = vb::TwipsToPixels(120, y0 + 1180, 2800, 300)});
    c.ChkAutomatico->setText(QStringLiteral("ENVIO AUTOMATICO"));
    c.ChkAutomatico->setToolTip(QStringLiteral("No pide confirmacion"));
    // Shown only when the "eMail_Outlook" setting says yes; Form_Load decides this.
    c.lblinfo2 = platform::Build<QLabel>(a, {.name = "lblinfo2",
                                             .text = QStringLiteral("USA OUTLOOK "),
                                             .place = vb::TwipsToPixels(3000, y0 + 1180, 1800, 300)});
    c.lblinfo2->setStyleSheet(QStringLiteral("QLabel { color: #C00000; font-weight: bold; }"));
    c.lblSmtp = platform::Build<QLabel>(a, {.name = "lblSmtp",
                                            .text = QStringLiteral("SMTP"),
                                            .place = vb::TwipsToPixels(120, y0 + 1590, 700, 285)});
    c.txtServer = platform::Build<QLineEdit>(
        a, {.name = "txtServer", .place = vb::TwipsToPixels(840, y0 + 1560, 5400, 330)});
    Fondo(c.txtServer, QColor(0xFF, 0xFF, 0xC0));

    c.txtAttach = platform::Build<QLineEdit>(
        a, {.name = "txtAttach", .place = vb::TwipsToPixels(840, y0 + 2280, 8300, 330)});
    c.txtAttach->setProperty("DataField", QStringLiteral("Adjunto"));
    Fondo(c.txtAttach, QColor(0xC0, 0xFF, 0xC0));
    c.cmdBrowse = platform::Build<QPushButton>(a, {.name = "cmdBrowse",
                                                   .text = QStringLiteral("Agregar"),
                                                   .tip = QStringLiteral("Buscar"),
                                                   .place = vb::TwipsToPixels(9240, y0 + 2260, 1260, 370)});
    c.CmdAbrir = platform::Build<QPushButton>(a, {.name = "CmdAbrir",
                                                  .text = QStringLiteral("Abrir"),
                                                  .place = vb::TwipsToPixels(10600, y0 + 2260, 1260, 370)});

    c.Frame3 = platform::Build<QGroupBox>(a, {.name = "Frame3",
                                              .text = QStringLiteral("Mensaje"),
                                              .place = vb::TwipsToPixels(120, y0 + 2740, 11740, 5760)});
    // The body is a plain-text edit but shares the name "txtfields" and takes index 3, so it fits
    // the same array. Texto and setTexto tell it apart from the line edits by type.
    c.txtMensaje = platform::Build<QPlainTextEdit>(
        c.Frame3,
        {.name = "txtfields", .place = vb::TwipsToPixels(120, kTopMensaje, 11500, kAltoMensajeSinVista)});
    c.txtMensaje->setProperty("vbIndex", 3);
    c.txtMensaje->setProperty("DataField", QStringLiteral("Mensaje"));
    c.txtMensaje->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    c.txtMensaje->setFont(QFont(QStringLiteral("Arial"), 10));
    c.txtfields[3] = c.txtMensaje;

    c.Frame4 = platform::Build<QGroupBox>(a, {.name = "Frame4",
                                              .text = QStringLiteral("Estado"),
                                              .place = vb::TwipsToPixels(120, y0 + 8460, 6900, 800)});
    c.lstStatus = platform::Build<QListWidget>(
        c.Frame4, {.name = "lstStatus", .place = vb::TwipsToPixels(120, 260, 5700, 460)});
    c.lblProgress = platform::Build<QLabel>(c.Frame4, {.name = "lblProgress",
                                                       .text = QStringLiteral("%"),
                                                       .place = vb::TwipsToPixels(5900, 300, 900, 285)});
    c.cmdSend = platform::Build<QPushButton>(a, {.name = "cmdSend",
                                                 .text = QStringLiteral("[F2] Enviar Email"),
                                                 .place = vb::TwipsToPixels(7200, y0 + 8640, 2250, 600)});
    c.cmdExit = platform::Build<QPushButton>(a, {.name = "cmdExit",
                                                 .text = QStringLiteral("[ESC] Salir"),
                                                 .place = vb::TwipsToPixels(9600, y0 + 8640, 2250, 600)});

    // The preview of the HTML letter lies over the lower part of the body's frame.
    c.WebBrowser1 = platform::Build<QTextBrowser>(
        v, {.name = "WebBrowser1", .place = vb::TwipsToPixels(10, 5500, kAnchoForm - 260, 4150)});
    // Clicking a link in the preview does not navigate away from the letter.
    c.WebBrowser1->setOpenLinks(false);
    c.WebBrowser1->setVisible(false);
}

// The WhatsApp method: the recipient, the message, the picture to paste or pick, and the notice
// shown while a file goes up.
void ArmarMetodoWhatsapp(FrmEnviarControles& c, QDialog* v)
{
    // The frame takes the same top, 1320, as the e-mail area's first row, so the two methods
    // occupy one place. It starts hidden.
    c.frameWhatsapp = platform::Build<QGroupBox>(v, {.name = "frameWhatsapp",
                                                     .text = QStringLiteral("Datos de Whatsapp"),
                                                     .place = vb::TwipsToPixels(120, 1320, 11740, 9100)});
    QGroupBox* w = c.frameWhatsapp;
    platform::Build<QLabel>(
        w, {.text = QStringLiteral("Para:"), .place = vb::TwipsToPixels(120, 330, 700, 285)});
    c.txtParaWhatsapp = platform::Build<QLineEdit>(
        w, {.name = "txtParaWhatsapp", .place = vb::TwipsToPixels(840, 300, 3600, 330)});
    c.LblMailWSapp = platform::Build<QLabel>(w, {.name = "LblMailWSapp",
                                                 .text = QStringLiteral("..."),
                                                 .place = vb::TwipsToPixels(4560, 330, 4200, 285)});
    c.cmdConsultarContacto =
        platform::Build<QPushButton>(w, {.name = "cmdConsultarContacto",
                                         .text = QStringLiteral("[F5] Consultar"),
                                         .place = vb::TwipsToPixels(8900, 280, 1400, 370)});
    platform::Build<QLabel>(
        w, {.text = QStringLiteral(
                "Mensaje : (Recuerde que tambien puede copiar el mensaje y pegarlo en un whatsapp)"),
            .place = vb::TwipsToPixels(120, 780, 9000, 285)});
    c.txtMensajeWhatsapp = platform::Build<QPlainTextEdit>(
        w, {.name = "txtMensajeWhatsapp", .place = vb::TwipsToPixels(120, 1100, 7400, 5400)});
    c.CmdCopiar = platform::Build<QPushButton>(w, {.name = "CmdCopiar",
                                                   .text = QStringLiteral("Copiar mensaje"),
                                                   .tip = QStringLiteral("copiar el mensaje a memoria"),
                                                   .place = vb::TwipsToPixels(120, 6600, 1900, 370)});
    c.lblAviso = platform::Build<QLabel>(w, {.name = "lblAviso",
                                             .text = QStringLiteral("COPIADO"),
                                             .place = vb::TwipsToPixels(2160, 6640, 1200, 285)});
    // Hidden until a copy shows it.
    c.lblAviso->setVisible(false);
    platform::Build<QLabel>(w, {.text = QStringLiteral("Si lo desea, puede pegar una imagen."),
                                .place = vb::TwipsToPixels(7700, 1100, 3900, 285)});
    c.PicLogo = platform::Build<QLabel>(
        w, {.name = "PicLogo", .text = QString(), .place = vb::TwipsToPixels(7700, 1440, 3900, 2800)});
    c.PicLogo->setFrameShape(QFrame::Box);
    c.imglogo = platform::Build<QLabel>(
        w, {.name = "imglogo", .text = QString(), .place = vb::TwipsToPixels(7760, 1500, 3780, 2680)});
    c.imglogo->setAlignment(Qt::AlignCenter);
    // The image path lives in the WhatsApp frame, yet it is slot 4 of txtfields with DataField
    // "RutaImagen", so ClsID and Texto reach it like the e-mail fields.
    auto* ruta = platform::Build<QLineEdit>(
        w, {.name = "txtfields", .place = vb::TwipsToPixels(7700, 4300, 3900, 330)});
    ruta->setProperty("vbIndex", 4);
    ruta->setProperty("DataField", QStringLiteral("RutaImagen"));
    c.txtfields[4] = ruta;
    c.cmdPegar = platform::Build<QPushButton>(w, {.name = "cmdPegar",
                                                  .text = QStringLiteral("Pegar imagen"),
                                                  .place = vb::TwipsToPixels(7700, 4700, 1260, 370)});
    c.CmdBuscar = platform::Build<QPushButton>(w, {.name = "CmdBuscar",
                                                   .text = QStringLiteral("Buscar"),
                                                   .place = vb::TwipsToPixels(9020, 4700, 1260, 370)});
    c.cmdAbrirImg = platform::Build<QPushButton>(w, {.name = "cmdAbrirImg",
                                                     .text = QStringLiteral("Abrir"),
                                                     .tip = QStringLiteral("Abrir URL"),
                                                     .place = vb::TwipsToPixels(10340, 4700, 1260, 370)});
    auto* aviso = platform::Build<QLabel>(
        w, {.text =
                QStringLiteral("Al pegar o buscar una imagen, se adjuntara autom\u00E1ticamente al mensaje."),
            .place = vb::TwipsToPixels(7700, 5160, 3900, 600)});
    aviso->setWordWrap(true);
    c.cmdEnviarWhatsapp =
        platform::Build<QPushButton>(w, {.name = "cmdEnviarWhatsapp",
                                         .text = QStringLiteral("[F2] Enviar Mensaje"),
                                         .place = vb::TwipsToPixels(7000, 8300, 2250, 600)});
    c.cmdSalir = platform::Build<QPushButton>(w, {.name = "cmdSalir",
                                                  .text = QStringLiteral("[ESC] Salir"),
                                                  .place = vb::TwipsToPixels(9380, 8300, 2250, 600)});
    c.frameWhatsapp->setVisible(false);

    // Parented to the dialog and hidden; Form_Load applies the same geometry again on each load.
    c.frmEspera = platform::Build<QGroupBox>(
        v, {.name = "frmEspera", .text = QString(), .place = vb::TwipsToPixels(120, 1920, 6000, 1500)});
    platform::Build<QLabel>(c.frmEspera, {.text = QStringLiteral("Aguarde por favor"),
                                          .place = vb::TwipsToPixels(240, 180, 5500, 285)});
    platform::Build<QLabel>(c.frmEspera, {.text = QStringLiteral("SUBIENDO ARCHIVO"),
                                          .place = vb::TwipsToPixels(240, 540, 5500, 285)});
    platform::Build<QLabel>(
        c.frmEspera,
        {.text = QStringLiteral("Al enviar mensaje, el sistema pedir\u00E1 que tenga abierto WhatsApp Web"),
         .place = vb::TwipsToPixels(240, 900, 5500, 285)});
    c.frmEspera->setVisible(false);
}

}  // namespace

// The dialog has no parent and is held in ventana_. Closing it only hides it, because
// WA_DeleteOnClose is off, so Unload alone deletes it.
void FrmEnviar::ConstruirVentana()
{
    c_ = new FrmEnviarControles;
    FrmEnviarControles& c = *c_;
    auto* v = new QDialog(nullptr);
    ventana_ = v;
    c.ventana = v;
    v->setObjectName(QStringLiteral("FrmEnviar"));
    v->setWindowTitle(QStringLiteral("Formulario Envio de eMail"));
    v->setFixedSize(vb::TwipsToPixels(kAnchoForm), vb::TwipsToPixels(kAltoForm));
    v->setAttribute(Qt::WA_DeleteOnClose, false);

    c.UtilNet1 = new commandbar::UtilNet(v);
    c.UtilNet1->setObjectName(QStringLiteral("UtilNet1"));
    c.UtilNet1->setGeometry(vb::TwipsToPixels(0, 0, kAnchoForm, 1200));

    ArmarMetodoEmail(c, v);
    ArmarMetodoWhatsapp(c, v);

    // Tab order: the contact panel follows "Para".
    QWidget::setTabOrder(c.txtfields[1], c.TxtNombre);
    QWidget::setTabOrder(c.TxtNombre, c.TxtCargo);
    QWidget::setTabOrder(c.TxtCargo, c.TxtTelefono);

    // The form sees every key before its controls; the pictures and the panel's boxes report
    // clicks and focus changes to it.
    v->installEventFilter(this);
    // Only widgets that exist now get the filter, so this must follow both builders. A widget
    // created later would not report to the form.
    for (QWidget* hijo : v->findChildren<QWidget*>()) hijo->installEventFilter(this);

    connect(c.UtilNet1, &commandbar::CommandBar::ItemClick, this, &FrmEnviar::UtilNet1_ItemClick);
    connect(c.cmdSend, &QPushButton::clicked, this, &FrmEnviar::cmdSend_Click);
    connect(c.CmdConsultar, &QPushButton::clicked, this, &FrmEnviar::CmdConsultar_Click);
    connect(c.cmdExit, &QPushButton::clicked, this, &FrmEnviar::cmdExit_Click);
    connect(c.cmdBrowse, &QPushButton::clicked, this, &FrmEnviar::cmdBrowse_Click);
    connect(c.CmdAbrir, &QPushButton::clicked, this, &FrmEnviar::CmdAbrir_Click);
    connect(c.cmdEnviarWhatsapp, &QPushButton::clicked, this, &FrmEnviar::cmdEnviarWhatsapp_Click);
    connect(c.CmdCopiar, &QPushButton::clicked, this, &FrmEnviar::CmdCopiar_Click);
    connect(c.cmdConsultarContacto, &QPushButton::clicked, this, &FrmEnviar::cmdConsultarContacto_Click);
    connect(c.cmdSalir, &QPushButton::clicked, this, &FrmEnviar::cmdSalir_Click);
    ConectarImagenes();
    // The index is captured by value, so each button reports its own method.
    for (int i = 0; i < 2; ++i)
        connect(c.optMetodoEnvio[std::size_t(i)], &QRadioButton::clicked, this,
                [this, i] { optMetodoEnvio_Click(i); });
    // Unload itself calls done(), which emits finished again. The descargando_ flag, set for the
    // whole of Unload, stops that second call from unloading twice.
    connect(v, &QDialog::finished, this, [this] {
        // The window's own close (title bar) unloads the form as the caller's Unload does.
        if (!descargando_ && c_) Unload();
    });
}

void FrmEnviar::Form_Load()
{
    FrmEnviarControles& c = *c_;
    ultimoEnvio_.reset();
    // A silent send loads the window minimised.
    if (pSilencioso) c.ventana->setWindowState(c.ventana->windowState() | Qt::WindowMinimized);

    // A report attachment is exported to a temporary PDF, and the PDF replaces it both in
    // archAdjunto and in the attachment box.
    if (vb::InStr(archAdjunto, QStringLiteral(".RPT"), true) > 0) {
        QString extension = QStringLiteral("PDF");
        const QString pdf = core::ArchivoTemporal(QString(), extension);
        report::ExportarReporte(archAdjunto, pdf, 31);
        // The name of the PDF is taken even when the export failed: the send then reports it.
        archAdjunto = pdf;
        forms::SetTextLikeVb(c.txtAttach, pdf);
    }

    c.lblinfo2->setVisible(core::EsSI(core::Cfg(QStringLiteral("eMail_Outlook"))));
    c.frameWhatsapp->setGeometry(vb::TwipsToPixels(120, 1320, 11740, 9100));
    c.frmEspera->setGeometry(vb::TwipsToPixels(120, 1920, 6000, 1500));
    // Read once per load and kept for later use.
    linkPresupuestoCfg_ = core::Cfg(QStringLiteral("GeneralinkPrespuesto"));

    // The account must be loaded before the sender default below, which reads
    // cuenta_.DireccionRemitente.
    CargarCuentaMail();
    CargaMensaje();

    // Fills the sender from the account only when the box is blank.
    if (vb::Trim(Texto(0)).isEmpty()) setTexto(0, cuenta_.DireccionRemitente);
    c.txtMensaje->setVisible(true);
    VerificarContacto();

    // Command bar.
    commandbar::UtilNet* bar = c.UtilNet1;
    bar->setNuevoVisible(false);
    bar->setBorrarVisible(false);
    bar->setReporteVisible(false);
    bar->setCancelarVisible(false);
    bar->setGrabarVisible(false);
    bar->ClearItems();
    bar->LoadIconsFromFolder(platform::gUtilidades->AgregarBarra(platform::ProgramFolder()) +
                             QStringLiteral("img_menu/"));
    bar->AddItem(QStringLiteral("ENVIAR"), QStringLiteral("Enviar"), QStringLiteral("Enviar"), false);
    bar->AddItem(QStringLiteral("CONSULTAR_50"), QStringLiteral("Consultar"), QStringLiteral("Consultar"),
                 false);
    bar->AddItem(QStringLiteral("SALIR_50"), QStringLiteral("Cerrar"), QStringLiteral("Cerrar"), false);
    bar->AddItem(QStringLiteral("Email"), QStringLiteral("Email"), QStringLiteral("Email"), true);
    bar->AddItem(QStringLiteral("Whatsapp"), QStringLiteral("Whatsapp"), QStringLiteral("Whatsapp"), true);
    // Email is marked checked, matching the radio button selected in ArmarMetodoEmail.
    bar->SetItemChecked(QStringLiteral("Email"), true);
    bar->setTopOffset(90);
    bar->setEstilo(EstiloBarraMensaje(db::gDB->gDBName));
}

void FrmEnviar::CargarCuentaMail()
{
    messaging::CargarCuentaMail(cuenta_);
    // The shared lookup results start as a single empty string.
    gValoresConsulta = QStringList{QString()};
    UbicarVistaPrevia();
}

// The preview shows when there is a web file and MostrarAntes is set. It is hidden when there is
// no file or the send is manual, even if it was just shown. The body then takes the short height
// when the preview is shown and the full height otherwise.
void FrmEnviar::UbicarVistaPrevia()
{
    FrmEnviarControles& c = *c_;
    c.WebBrowser1->setAcceptDrops(false);
    if (!ArchivoWeb.isEmpty() && MostrarAntes) {
        c.WebBrowser1->setVisible(true);
        c.WebBrowser1->setGeometry(vb::TwipsToPixels(10, 5500, kAnchoForm - 260, 4150));
        c.WebBrowser1->setSource(QUrl::fromLocalFile(ArchivoWeb));
    }
    if (ArchivoWeb.isEmpty() || EnvioManual) c.WebBrowser1->setVisible(false);
    c.txtMensaje->setVisible(true);
    // isHidden reads the widget's own flag, not its ancestors', so it gives the right answer
    // before the dialog is ever shown; isVisible would be false then.
    const bool conVista = !c.WebBrowser1->isHidden();
    c.txtMensaje->setGeometry(
        vb::TwipsToPixels(120, kTopMensaje, 11500, conVista ? kAltoMensajeConVista : kAltoMensajeSinVista));
}

// During a load this Cargar returns at once: c_ is already set by ConstruirVentana, so the form is
// not rebuilt.
void FrmEnviar::CargaMensaje()
{
    Cargar();
    c_->txtMensaje->setPlainText(MensajeInicial(c_->txtMensaje->toPlainText()));
}

void FrmEnviar::Form_Unload()
{
    // pSalir is set on every unload. The temporary web file and the manual flag are kept when the
    // form is left for WhatsApp.
    pSalir = true;
    if (!salidaWhatsapp_) {
        Rtf_Html_EliminarTemp(ArchivoWeb);
        EnvioManual = false;
    }
}

void FrmEnviar::Unload()
{
    // A second call, or a call on an unloaded form, does nothing.
    if (!c_ || descargando_) return;
    descargando_ = true;
    Form_Unload();
    QDialog* v = ventana_.data();
    // c_ is nulled before the window goes, so any accessor used later builds a new form instead of
    // reaching this one.
    delete c_;
    c_ = nullptr;
    ventana_ = nullptr;
    if (v) {
        // The filters are removed before done() so that events from the closing window no longer
        // reach the form.
        v->removeEventFilter(this);
        for (QWidget* hijo : v->findChildren<QWidget*>()) hijo->removeEventFilter(this);
        v->done(QDialog::Rejected);
        v->hide();
        // Deletion waits for the event loop, so a modal exec() ended by done() returns before its
        // dialog is freed.
        v->deleteLater();
    }
    descargando_ = false;
}

void FrmEnviar::Mostrar(bool modal)
{
    QDialog* v = Cargar().ventana;
    // A modal show blocks in exec() until the window closes; a non-modal one returns at once.
    if (modal) {
        v->setWindowModality(Qt::ApplicationModal);
        v->exec();
    } else {
        v->setWindowModality(Qt::NonModal);
        v->show();
    }
}

void FrmEnviar::Rtf_Html_EliminarTemp(const QString& ruta)
{
    Q_UNUSED(ruta);
}

std::optional<QString> FrmEnviar::ColorARGB(const QString& Color)
{
    return eMailAux::ColorAHtml(Color);
}

// ---- controls ----

QDialog* FrmEnviar::Ventana()
{
    return Cargar().ventana;
}
QWidget* FrmEnviar::txtfields(int index)
{
    // An index outside 0 to 4 gives null without loading the form.
    if (index < 0 || index > 4) return nullptr;
    return Cargar().txtfields[std::size_t(index)];
}
int FrmEnviar::ClsID(const QString& campo)
{
    // The match ignores case: "asunto" gives 2, "RutaImagen" gives 4, and an unknown field gives
    // -1.
    FrmEnviarControles& c = Cargar();
    for (int i = 0; i < 5; ++i)
        if (c.txtfields[std::size_t(i)]
                ->property("DataField")
                .toString()
                .compare(campo, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}
QString FrmEnviar::Texto(int index)
{
    // An index out of range gives null, which fails both casts, so the text is empty.
    QWidget* w = txtfields(index);
    if (auto* l = qobject_cast<QLineEdit*>(w)) return l->text();
    if (auto* p = qobject_cast<QPlainTextEdit*>(w)) return p->toPlainText();
    return QString();
}
void FrmEnviar::setTexto(int index, const QString& texto)
{
    // An index out of range changes nothing.
    QWidget* w = txtfields(index);
    if (auto* l = qobject_cast<QLineEdit*>(w))
        forms::SetTextLikeVb(l, texto);
    else if (auto* p = qobject_cast<QPlainTextEdit*>(w))
        p->setPlainText(texto);
}
// Each accessor below loads the form first, so calling any of them can build the window and run
// Form_Load.
QLineEdit* FrmEnviar::txtAttach()
{
    return Cargar().txtAttach;
}
QLineEdit* FrmEnviar::txtParaWhatsapp()
{
    return Cargar().txtParaWhatsapp;
}
QPlainTextEdit* FrmEnviar::txtMensajeWhatsapp()
{
    return Cargar().txtMensajeWhatsapp;
}
QLabel* FrmEnviar::LblMailWSapp()
{
    return Cargar().LblMailWSapp;
}
QTextBrowser* FrmEnviar::WebBrowser1()
{
    return Cargar().WebBrowser1;
}
QCheckBox* FrmEnviar::ChkAutomatico()
{
    return Cargar().ChkAutomatico;
}
QRadioButton* FrmEnviar::optMetodoEnvio(int index)
{
    // Only 0 and 1 exist; any other index gives null without loading the form.
    return index == 0 || index == 1 ? Cargar().optMetodoEnvio[std::size_t(index)] : nullptr;
}
commandbar::UtilNet* FrmEnviar::UtilNet1()
{
    return Cargar().UtilNet1;
}
QLabel* FrmEnviar::lblinfo2()
{
    return Cargar().lblinfo2;
}
QLabel* FrmEnviar::lblProgress()
{
    return Cargar().lblProgress;
}
QListWidget* FrmEnviar::lstStatus()
{
    return Cargar().lstStatus;
}
QGroupBox* FrmEnviar::frameWhatsapp()
{
    return Cargar().frameWhatsapp;
}
QGroupBox* FrmEnviar::frmEspera()
{
    return Cargar().frmEspera;
}
QLineEdit* FrmEnviar::TxtNombre()
{
    return Cargar().TxtNombre;
}
QLineEdit* FrmEnviar::TxtCargo()
{
    return Cargar().TxtCargo;
}
QLineEdit* FrmEnviar::TxtTelefono()
{
    return Cargar().TxtTelefono;
}
QPushButton* FrmEnviar::cmdSend()
{
    return Cargar().cmdSend;
}
QPushButton* FrmEnviar::cmdExit()
{
    return Cargar().cmdExit;
}
QLabel* FrmEnviar::Image1()
{
    return Cargar().Image1;
}
QLabel* FrmEnviar::Image2()
{
    return Cargar().Image2;
}

}  // namespace messaging
