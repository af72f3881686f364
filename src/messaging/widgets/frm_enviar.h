#pragma once
// FrmEnviar: the message form. One global instance composes one message at a time and sends it
// by e-mail or WhatsApp. Callers set its public variables, then touch a control, which loads
// the window (the load sees the variables set before that access); they fill the fields, show
// the form and unload it. The variables outlive the window: every load builds fresh controls.

#include <functional>
#include <memory>
#include <optional>

#include <QDialog>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "messaging/cuenta_mail.h"
#include "messaging/envio_mensaje.h"
#include "messaging/outlook_envio.h"
#include "platform/runtime/shared_instance.h"
#include "platform/runtime/vb_error.h"

class QCheckBox;
class QGroupBox;
class QImage;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QProcess;
class QPushButton;
class QRadioButton;
class QTextBrowser;
class QWidget;
namespace commandbar {
class UtilNet;
}
namespace mail {
class PyEmail;
}

namespace messaging {

struct FrmEnviarControles;

class FrmEnviar : public QObject {
    Q_OBJECT
public:
    FrmEnviar();
    ~FrmEnviar() override;

    // ---- public variables, in the form's order; they survive unloads ----
    QString IdEvento;  // not empty: a successful send hides the form instead of its notice
    bool desdeTablero = false;
    QString nroOt;
    bool seEnvio = false;
    bool MostrarAntes = false;  // the user sends (True) or the caller calls cmdSend_Click (False)
    QString ArchivoWeb;         // HTML letter shown in the web preview
    QString TC;                 // voucher type of the message, empty for account-level messages
    QString IdComprobante;
    QString Cuenta;            // customer account of the message
    bool EnvioManual = false;  // hides the web preview
    QString archAdjunto;       // attachment paths separated by ";"
    QString pTC, pIDCPTE;
    bool pSalir = false;       // set when the form closes or a message has gone out
    bool pSilencioso = false;  // no boxes and a minimized window
    QVariant pAutomatico;
    // A body the caller composed, the text of its HTML body (its values HTML-escaped, the
    // template's markup as written) and the values put into it: the send builds the HTML body
    // from that text while the body box still holds that body; from a body the user changed, with
    // the values still in it escaped.
    struct CuerpoCompuesto {
        QString texto, html;
        QStringList valores;
    };
    std::optional<CuerpoCompuesto> cuerpoCompuesto;

    // A lookup the form opens: the statement, the columns handed back and whether rows are
    // ticked. It gives the values of the picked row (or of the ticked rows), empty when
    // cancelled; nothing leaves the form as it was. The program's lookup driver serves it
    // unless another is installed (an empty one restores the driver).
    using Consulta =
        std::function<std::optional<QStringList>(const QString& sql, const QStringList& campos, bool checks)>;
    static void SetConsulta(Consulta consulta);

    // ---- the files of the Outlook send (messaging/outlook_envio.h); they load no window ----
    // The folder the Outlook send keeps its body and log files in: the program's private
    // temporary folder, ending in a separator (empty when it cannot be made).
    static QString GetWindowsTempFolder();
    // A new file in that folder: prefix, "_", "yyyymmdd_hhnnss", "_", a random number and the
    // extension (a "." put in front when missing). Empty on failure.
    static QString TempFilePath(const QString& prefix, const QString& Ext);
    // The text as UTF-8 with its byte-order mark, replacing the file; false when it was not written.
    static bool SaveUtf8(const QString& FilePath, const QString& TXT);
    // "yyyy-mm-dd hh:nn:ss | " and the text, as one CR LF line at the end of the log file.
    static void AppendLogFile(const QString& logPath, const QString& s);

    // ---- uploads and web names (messaging/subir_archivo_https.h, messaging/adjuntos.h) ----
    // Posts one file to the upload page; true only when the server answers 200.
    static bool SubirArchivoHTTPS(const QString& sURL, const QString& sRutaArchivo,
                                  const QString& sRutaDestino);
    // The text percent-encoded for an address's query.
    static QString URLEncode(const QString& str);
    // The file name an escaped web name stands for (Value rewritten too); none when it is not one.
    static std::optional<QString> GetStringFile(QString& Value, bool Force = true);

    // ---- the window and its controls: reaching any of them loads the form ----
    QDialog* Ventana();
    bool Cargado() const { return ventana_ != nullptr; }
    // The message fields by index (0 "De", 1 "Para", 2 "Asunto", 3 "Mensaje", 4 "RutaImagen")
    // or by data field; the widget is a line box, the body a multi-line box.
    QWidget* txtfields(int index);
    int ClsID(const QString& campo);  // the index of the data field, -1 when none
    QString Texto(int index);
    QString Texto(const QString& campo) { return Texto(ClsID(campo)); }
    void setTexto(int index, const QString& texto);
    void setTexto(const QString& campo, const QString& texto) { setTexto(ClsID(campo), texto); }
    QLineEdit* txtAttach();
    QLineEdit* txtParaWhatsapp();
    QPlainTextEdit* txtMensajeWhatsapp();
    QLabel* LblMailWSapp();
    QTextBrowser* WebBrowser1();
    QCheckBox* ChkAutomatico();
    QRadioButton* optMetodoEnvio(int index);
    commandbar::UtilNet* UtilNet1();
    QLabel* lblinfo2();
    QLabel* lblProgress();
    QListWidget* lstStatus();
    QGroupBox* frameWhatsapp();
    QGroupBox* frmEspera();
    QLineEdit* TxtNombre();
    QLineEdit* TxtCargo();
    QLineEdit* TxtTelefono();
    QPushButton* cmdSend();
    QPushButton* cmdExit();
    QLabel* Image1();
    QLabel* Image2();

    // Shows the loaded form: modal returns when it closes.
    void Mostrar(bool modal);
    // Closes the window (Form_Unload); the next access to a control loads a fresh one.
    void Unload();

    // ---- commands and events ----
    void cmdSend_Click();
    void CmdConsultar_Click();
    void cmdConsultarContacto_Click();
    void cmdEnviarWhatsapp_Click();
    void cmdSalir_Click();
    void cmdExit_Click();
    void CmdAbrir_Click();
    void cmdBrowse_Click();
    void Image1_Click();
    void Image2_Click();
    void optMetodoEnvio_Click(int Index);
    void UtilNet1_ItemClick(const QString& BTag);

    // ---- services of the form ----
    void CargaMensaje();
    void VerificarContacto();
    void GrabarContacto(QString& EMail, QString& CuentaContacto, QString& NombreCuenta);
    void GrabarContacto();
    qint32 ObtenerIdContacto(const QVariant& EMail = QString());
    void ActualizaContestado(QString& Usuario, QString& UIDL, QString& CuentaEmail);
    // One send-log row of the message the form holds.
    void RegistrarEnvio(bool HayError, const QString& TextoError = QString(),
                        const QString& CodigoActivador = QString(), const QVariant& esWhatsapp = 0);
    void Rtf_Html_EliminarTemp(const QString& ruta);
    std::optional<QString> ColorARGB(const QString& Color);
    // The document-link routine for a new "Para": it looks up the contact; the budget link of a
    // "PR" message is put by the upload service.
    void ObtenerLink(bool CambiarLink);
    // The whole form of it: with CambiarLink False the budget `ArchivoAdjunto` is published in
    // "PRESUPUESTOS", recorded against the account and its link becomes the whole message
    // (frm_enviar_links.cpp); with `Archivo` empty the budget is printed first (both paths come
    // back in the arguments).
    void ObtenerLink(QString& Suc, QString& Nro, QString& Letra, bool CambiarLink, QString& Archivo,
                     QString& ArchivoAdjunto);

    // Mails one voucher by the rule of its type, or forced (frm_enviar_comprobante.cpp): the
    // voucher printed into its attachments, the message composed into the form's boxes and sent
    // without showing the form (the rule's SinConfirmacion, or send mode 1 when forced) or the
    // form shown modally. The work is messaging/envio_comprobante.h's.
    void VerificaeMail(QString& Cuenta, QString& TC, QVariant& IdComprobante, bool& PorPantalla,
                       bool& ForzarEnvio, QString& eMailFijo);
    void VerificaeMail(QString Cuenta, QString TC, QVariant IdComprobante);
    // Fills the form to mail the HTML file `Arch` to the account and shows it (modeless); with an
    // empty file only the recipient and sender are looked up.
    void EnviarMail_Especial(QString& Cuenta, QString& Arch);

    // The e-mail send: the form's boxes handed to the sender (messaging/envio_mensaje.h), which
    // sends through the mail component or the Outlook sending program and logs the attempt; the
    // form shows the outcome, and a completed send closes it (frm_enviar_envio.cpp).
    bool EnviarPyMail();
    // The message the form holds, as the sender takes it.
    MensajeEnvio MensajeDelFormulario();
    // Creates the mail component; none when it cannot be created (its library cannot be loaded).
    // The send then says so and the form stays open.
    std::unique_ptr<mail::PyEmail> getPyMail();
    // The attachment files of the message, as a list: the box shows them joined by ";", and the
    // send takes the files themselves, whatever their folders hold.
    void PonerAdjuntos(const QStringList& lista);
    // The outcome of the last send of this load of the form (e-mail or WhatsApp); none when the
    // user left it without sending.
    const std::optional<ResultadoEnvio>& UltimoEnvio() const { return ultimoEnvio_; }
    // Publishes an attachment on the upload server and leaves its link in LinkAdjunto()
    // (messaging/adjunto_web.h).
    QString uploadAdjuntoWeb(const QString& archivoOriginal, const QString& nombreArchivo = QString(),
                             const QString& Ext = QStringLiteral("pdf"), bool MantenerNombre = false,
                             bool EsContrato = false, bool EsPresupuesto = false);
    // Writes `Dato` as one line (ANSI, CR LF) to the file `ruta`: a new file with `NoAgrega`, else
    // appended. Errors are passed over; the result is always empty.
    static QVariant crearArchivo(const QString& ruta, const QString& Dato, bool NoAgrega = false);
    // Copies the WhatsApp text to the clipboard, with the notice "COPIADO" for a second.
    void CmdCopiar_Click();

    // ---- pictures of a WhatsApp message and the attachment (frm_enviar_imagenes.cpp) ----
    // Opens a file with the desktop's handler.
    void AbrirAdjunto(const QString& QueArchivo, const QVariant& MostrarVentana);
    // Shows a picture file in imglogo/PicLogo; its path becomes imglogo's tooltip.
    void AsignarFoto(const QString& Imagen);
    // Paints the picture into the box, fitted (never enlarged) and centred.
    void Escalar_Imagen(const QImage& Img1, QLabel* Destino);
    // Makes and uploads the thumbnail of the picture file `Tmp`, which then names the thumbnail.
    QVariant GeneraThumb(QString& Tmp, const QString& id);
    void CmdBuscar_Click();
    void cmdPegar_Click();
    void imglogo_DblClick();
    void cmdAbrirImg_Click();
    // The picture shown in imglogo (null when none).
    QImage ImagenLogo();

    // The outcome of a send, reported to the user and written to the send log: success (an "OK"
    // row and the two-second notice), failure with the account's reason, failure with a reason.
    // (The sends themselves report through the sender; these are the form's own routines.)
    void EnvioCorrecto();
    void EnvioFallido();
    void MostrarFalloEnvio(const QString& Explicacion);
    void MostrarProgreso(qint32 Porcentaje);
    void AgregarEstado(const QString& Estado);

    // The sender's account as the load left it (the sends read it).
    const CuentaMail& CuentaRemitente() const { return cuenta_; }
    QString LinkPresupuestoCfg() const { return linkPresupuestoCfg_; }
    bool SalidaWhatsapp() const { return salidaWhatsapp_; }
    QString LinkAdjunto() const { return linkAdjunto_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    FrmEnviarControles& Cargar();
    void ConstruirVentana();
    void Form_Load();
    void Form_Unload();
    void CargarCuentaMail();
    void Form_KeyDown(int keyCode);
    void DespacharItemWhatsapp(const QString& BTag);
    bool ModoEmail();
    // The sends' own steps (frm_enviar_envio.cpp).
    void PrepararWhatsapp();
    // The e-mail send through the Outlook sending program, as EnviarPyMail's sender runs it.
    vb::VbError EnviarDesdeOutLook(const Mensaje& mensaje, const Acciones& acciones);
    // Appends to the two texts the whole lines the program has written so far to its standard
    // output and standard error, each followed by CR LF; once it has ended, the rest too.
    void LeerSalidaProceso(QProcess& proceso, QString& StdOut, QString& StdErr);
    // A value in double quotes, its own quotes doubled, for the Outlook program's command line.
    static QString EntreComillas(const QString& texto);
    // The file name after the last "/" of an address (none without a "/").
    static std::optional<QString> NombreArchivoDeUrl(const QString& Url);
    // What the success routine shows after the "OK" row (the notice, or the hidden form).
    void AvisoEnvioCorrecto();
    void CerrarEnvio();
    void FinTemprano();
    // The files of an attachment text: those PonerAdjuntos handed while the text still shows
    // them, else the text split once (ListaDeAdjuntos).
    QStringList AdjuntosDe(const QString& texto);
    void PonerCue(QLineEdit* box, const QString& cue);
    void PonerValor(QLineEdit* box, const QString& valor);
    QString ValorPanel(QLineEdit* box, const QString& cue);
    void UbicarVistaPrevia();
    void ConectarImagenes();
    QString RutaImagenTemporal(QString& id);

    QPointer<QDialog> ventana_;
    FrmEnviarControles* c_ = nullptr;  // owned by the window's lifetime
    CuentaMail cuenta_;
    QString linkPresupuestoCfg_;
    QString linkAdjunto_;
    // The HTML body the last send built from the "Mensaje" box (rebuilt at every send).
    QString CuerpoHtml;
    bool salidaWhatsapp_ = false;
    std::optional<ResultadoEnvio> ultimoEnvio_;
    // LeerSalidaProceso's lines not yet ended, of the program it read last (only compared).
    LectorSalida lectorSalida_;
    const QProcess* procesoLeido_ = nullptr;
    bool descargando_ = false;  // the window is being closed: no reload from its own events
};

// The form's one instance; never released during the run.
extern platform::OnFirstUse<FrmEnviar> gFrmEnviar;

}  // namespace messaging
