// The letter run and the free notification from the main window, on the offscreen platform over
// the demo company, with scripted answers and a real SMTP server on loopback: the preview
// question (Yes: the message form per customer; No: sent at once), what shows on the screen
// meanwhile (the progress bar and banner, no box that blocks Cancel), the window and printer
// destinations, Cancel midway, the fallback report, a ledger that fails, and the free
// notification.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QDirIterator>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include "balances/corrida_envio.h"
#include "balances/modelo_clientes.h"
#include "balances/plantillas_mensaje.h"
#include "balances/widgets/cuadro_progreso.h"
#include "balances/widgets/rp_saldos_clientes.h"
#include "balances_test_db.h"
#include "core/cargar_configuracion.h"
#include "core/command_line.h"
#include "core/enlace_formularios.h"
#include "forms/dll_display.h"
#include "forms/lbf_ctrl_display.h"
#include "messaging/widgets/frm_enviar.h"
#include "platform/report/impresion_qt.h"
#include "platform/report/widgets/report_dialogs.h"
#include "platform/runtime/app_info.h"
#include "platform/runtime/settings.h"
#include "platform/widgets/interactive_message_box.h"
#include "support/loopback_server_test.h"
#include "support/loopback_smtp_server.h"
#include "support/recording_impresion.h"
#include "support/test_support.h"

using namespace balances;
using namespace core;
using namespace messaging;
using namespace platform;

using namespace balances;

namespace {

class CorridaVentanaTest : public LoopbackServerTest<LoopbackSmtpServer, balances_test::DemoDbTest> {
protected:
    static void SetUpTestSuite()
    {
        DemoDbTest::SetUpTestSuite();
        StartServer();
    }
    static void TearDownTestSuite()
    {
        StopServer();
        DemoDbTest::TearDownTestSuite();
    }

    void SetUp() override
    {
        LoopbackServerTest::SetUp();
        if (HasFatalFailure()) return;
        // A window unloaded by an earlier test asked the (not running) main loop to end, which
        // would end every modal loop at once: one turn of the main loop clears that.
        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        QCoreApplication::exec();
        gFrmEnviar.Release();
        entorno_.Preparar(dir_, *server_, [this](const QString& sql) { exec(sql); });
        temporal_ = entorno_.temporal;
        logAntes_ = rows(QStringLiteral("SELECT IFNULL(MAX(id), 0) FROM MA_EMAILMOV"));
        recibidosAntes_ = server_->receivedCount();
    }
    void TearDown() override
    {
        gFrmEnviar.Release();
        entorno_.Deshacer();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        gParametroAdicional.clear();
        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        QCoreApplication::exec();
        DemoDbTest::TearDown();
    }

    void config(const QString& clave, const QString& valor)
    {
        balances_test::Configurar([this](const QString& sql) { exec(sql); }, clave, valor);
    }

    // The window loaded with the list, and only the first `n` rows with an address checked.
    void cargar(RP_SaldosClientes& v, int n)
    {
        ASSERT_TRUE(v.Form_Load());
        v.CmdCargar->click();
        bool no = false;
        v.Marcar(no);
        for (int f = 0; f < v.modelo->rowCount() && int(marcadas_.size()) < n; ++f) {
            if (!TieneMail(v.modelo->Fila(f))) continue;
            v.modelo->setMarcada(f, true);
            marcadas_.push_back(v.modelo->Fila(f).codigo());
        }
        ASSERT_EQ(int(marcadas_.size()), n);
    }

    QString log(const QString& columnas)
    {
        return rows(QStringLiteral("SELECT ") + columnas + QStringLiteral(" FROM MA_EMAILMOV WHERE id > ") +
                    logAntes_ + QStringLiteral(" ORDER BY id"));
    }
    QList<QJsonObject> recibidos() const { return server_->messages().mid(recibidosAntes_); }
    QStringList enviados() const
    {
        QStringList r;
        QDirIterator it(QDir(temporal_).filePath(QStringLiteral("E-MAILS/ENVIOS")), QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) r << QFileInfo(it.next()).fileName();
        r.sort();
        return r;
    }
    bool hayCarpetaEnvios() const
    {
        return QDir(QDir(temporal_).filePath(QStringLiteral("E-MAILS/ENVIOS"))).exists();
    }

    // What the user does with each message form shown modally, in order; the forms seen.
    void guion(std::vector<std::function<void(FrmEnviar&)>> acciones)
    {
        acciones_ = std::move(acciones);
        auto* t = new QTimer(&reloj_);
        QObject::connect(t, &QTimer::timeout, t, [this] {
            if (!gFrmEnviar.exists() || !gFrmEnviar->Cargado()) return;
            QDialog* d = gFrmEnviar->Ventana();
            if (!d->isVisible() || !d->isModal() || d == ultimo_) return;
            ultimo_ = d;
            QApplication::processEvents();  // painted as the user first sees it
            auto* asunto =
                qobject_cast<QLineEdit*>(gFrmEnviar->txtfields(gFrmEnviar->ClsID(QStringLiteral("Asunto"))));
            formas_.push_back({d->windowTitle(), gFrmEnviar->Texto(QStringLiteral("Para")),
                               gFrmEnviar->MostrarAntes, gFrmEnviar->txtAttach()->text(),
                               asunto ? asunto->text() : QString(), asunto && MuestraSuInicio(*asunto),
                               MuestraSuInicio(*gFrmEnviar->txtAttach())});
            if (acciones_.empty()) {
                d->reject();
                return;
            }
            auto accion = acciones_.front();
            acciones_.erase(acciones_.begin());
            accion(*gFrmEnviar);
            if (gFrmEnviar->Cargado() && gFrmEnviar->Ventana() == d && d->isVisible()) d->reject();
        });
        t->start(30);
    }

    // A box shows the start of its text: the caret at the first place, drawn at the box's left
    // edge (a box scrolled to the end of a long text draws its caret at the right).
    static bool MuestraSuInicio(const QLineEdit& box)
    {
        const QRect caret = box.inputMethodQuery(Qt::ImCursorRectangle).toRect();
        return box.cursorPosition() == 0 && caret.left() < box.width() / 4;
    }

    struct Forma {
        QString titulo, para;
        bool mostrarAntes;
        QString adjunto;
        QString asunto;
        bool asuntoDesdeElInicio, adjuntoDesdeElInicio;
    };

    balances_test::EntornoCorrida entorno_;
    testing_support::ProgramFolderScope& programa_ = entorno_.programa;
    QString temporal_;
    int recibidosAntes_ = 0;
    QString logAntes_;
    std::vector<QString> marcadas_;
    QObject reloj_;
    std::vector<std::function<void(FrmEnviar&)>> acciones_;
    QPointer<QDialog> ultimo_;  // a later form may be made where a deleted one stood
    std::vector<Forma> formas_;
};

QString Pregunta()
{
    return QStringLiteral("Desea una vista previa antes de enviar el e-mail..?");
}

const QString kAvisoEnviado = QStringLiteral("Aviso del mail");

// What a user sees of a run, from the events the windows get: every window that shows (its
// title, and whether it blocks the others), and the progress as it is painted: the run's bar
// ("barra 33"), the banner opening and closing and its second line ("cartel 95% Completado").
// The banner is the program's own (the test installs the form services' link to the core).
class PantallaDeCorrida : public QObject {
public:
    explicit PantallaDeCorrida(RP_SaldosClientes& v) : v_(v)
    {
        forms::EnlazarFormulariosConNucleo();
        qApp->installEventFilter(this);
    }
    ~PantallaDeCorrida() override
    {
        qApp->removeEventFilter(this);
        SetEnlaceFormularios(nullptr);
        forms::gCartel.Release();
    }

    struct Ventana {
        QString titulo;
        bool bloquea;
    };
    std::vector<Ventana> ventanas;
    QStringList pintado;
    // Called each time the banner opens, with the number of that opening (1, 2, ...).
    std::function<void(int)> alAbrirCartel;

    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        if (!objeto->isWidgetType()) return false;
        auto* w = static_cast<QWidget*>(objeto);
        const bool cartel = qobject_cast<forms::Lbf_CtrlDisplay*>(w) != nullptr;
        if (evento->type() == QEvent::Show && w->isWindow()) {
            ventanas.push_back({w->windowTitle(), w->isModal() || w->windowModality() != Qt::NonModal});
            if (cartel) {
                agregar(QStringLiteral("cartel abre"));
                if (alAbrirCartel) alAbrirCartel(++aperturas_);
            }
        } else if (evento->type() == QEvent::Hide && cartel) {
            agregar(QStringLiteral("cartel cierra"));
        } else if (evento->type() == QEvent::Paint) {
            auto* linea = qobject_cast<QLabel*>(w);
            if (w == v_.picProgress[0])
                agregar(QStringLiteral("barra ") + QString::number(qRound(v_.picProgress[0]->porcentaje())));
            else if (linea && linea->objectName() == QLatin1String("LblCtrol_1") &&
                     qobject_cast<forms::Lbf_CtrlDisplay*>(linea->window()))
                agregar(QStringLiteral("cartel ") + linea->text());
        }
        return false;
    }
    int vecesMostrada(const QString& titulo) const
    {
        return int(std::count_if(ventanas.begin(), ventanas.end(),
                                 [&](const Ventana& v) { return v.titulo == titulo; }));
    }
    bool algunaBloqueo() const
    {
        return std::any_of(ventanas.begin(), ventanas.end(), [](const Ventana& v) { return v.bloquea; });
    }

private:
    void agregar(const QString& texto)
    {
        if (pintado.isEmpty() || pintado.last() != texto) pintado << texto;
    }
    RP_SaldosClientes& v_;
    int aperturas_ = 0;
};

// A click on the button as the window system delivers it: refused while a modal window blocks
// the button's window.
void ClicEnPantalla(QWidget* boton)
{
    QWidget* ventana = boton->window();
    QTest::mouseClick(ventana->windowHandle(), Qt::LeftButton, {},
                      boton->mapTo(ventana, boton->rect().center()));
}

TEST_F(CorridaVentanaTest, PreviewNoSendsEachLetterAtOnce)
{
    boxes_->push(vb::vbNo);
    RP_SaldosClientes v;
    cargar(v, 2);
    QString tag = QStringLiteral("mensaje");
    v.TBarRep1_ItemClick(tag);

    ASSERT_FALSE(boxes_->asked().empty());
    EXPECT_EQ(boxes_->asked().front().prompt, Pregunta());
    EXPECT_EQ(boxes_->asked().front().title, QStringLiteral("Aviso al operador..."));
    EXPECT_EQ(gModoEnvio, 1);
    EXPECT_EQ(v.EnviosFallidos, 0);
    EXPECT_EQ(log(QStringLiteral("Cuenta, Status")),
              marcadas_[0] + QStringLiteral("|OK;") + marcadas_[1] + QStringLiteral("|OK"));
    const QList<QJsonObject> mails = recibidos();
    ASSERT_EQ(mails.size(), 2);
    for (int i = 0; i < 2; ++i) {
        const QJsonArray a = mails[i].value(QStringLiteral("attachments")).toArray();
        ASSERT_EQ(a.size(), 1);
        EXPECT_EQ(a[0].toObject().value(QStringLiteral("filename")).toString(),
                  marcadas_[size_t(i)] + QStringLiteral("1.PDF"));
    }
    EXPECT_EQ(enviados(),
              QStringList({marcadas_[0] + QStringLiteral("1.PDF"), marcadas_[0] + QStringLiteral("1.RPT"),
                           marcadas_[1] + QStringLiteral("1.PDF"), marcadas_[1] + QStringLiteral("1.RPT")}));
    // The row's last mail shows the message just logged.
    for (const QString& c : marcadas_) {
        const int f = v.modelo->BuscarClave(QStringLiteral("D") + c);
        EXPECT_TRUE(v.modelo->Fila(f).columnas[kColUltimoEnvio].endsWith(QStringLiteral("OK")))
            << v.modelo->Fila(f).columnas[kColUltimoEnvio].toStdString();
    }
    EXPECT_EQ(v.picProgress[0]->porcentaje(), 100.0);
    v.Form_Unload();
}

// With no preview nothing waits for the user: no notice per mail (the form that would carry it is
// not shown) and no box that would keep Cancel from being clicked; a click on Cancel as soon as the
// first row shows its new last mail stops the run at the next customer.
TEST_F(CorridaVentanaTest, PreviewNoShowsNoBoxAndCancelStopsAtTheNextCustomer)
{
    boxes_->push(vb::vbNo);
    RP_SaldosClientes v;
    cargar(v, 3);
    v.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&v));
    PantallaDeCorrida pantalla(v);
    bool pulsado = false;
    QObject::connect(v.modelo, &QAbstractItemModel::dataChanged, &v, [&] {
        if (pulsado) return;
        pulsado = true;
        QTimer::singleShot(0, &v, [&v] { ClicEnPantalla(v.CmdCancel[0]); });
    });
    QString tag = QStringLiteral("MENSAJE");
    v.TBarRep1_ItemClick(tag);

    EXPECT_EQ(pantalla.vecesMostrada(kAvisoEnviado), 0);
    EXPECT_FALSE(pantalla.algunaBloqueo());
    EXPECT_TRUE(v.Cancelar);
    EXPECT_EQ(log(QStringLiteral("Cuenta, Status")), marcadas_[0] + QStringLiteral("|OK"));
    EXPECT_EQ(recibidos().size(), 1);
    v.Form_Unload();
}

// With the preview each message form the user sends shows its notice; Cancel, clicked while the
// next customer's letter is being made, lets that customer's form come and stops the run after it.
TEST_F(CorridaVentanaTest, PreviewYesCancelDuringTheNextLetterStopsAfterIt)
{
    boxes_->push(vb::vbYes);
    RP_SaldosClientes v;
    cargar(v, 3);
    v.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&v));
    PantallaDeCorrida pantalla(v);
    pantalla.alAbrirCartel = [&v](int apertura) {
        if (apertura == 2) QTimer::singleShot(0, &v, [&v] { ClicEnPantalla(v.CmdCancel[0]); });
    };
    guion({[](FrmEnviar& f) { f.cmdSend()->click(); }, [](FrmEnviar& f) { f.cmdSend()->click(); }});
    QString tag = QStringLiteral("MENSAJE");
    v.TBarRep1_ItemClick(tag);

    EXPECT_TRUE(v.Cancelar);
    EXPECT_EQ(formas_.size(), 2u);
    EXPECT_EQ(pantalla.vecesMostrada(kAvisoEnviado), 2);
    EXPECT_EQ(log(QStringLiteral("Cuenta, Status")),
              marcadas_[0] + QStringLiteral("|OK;") + marcadas_[1] + QStringLiteral("|OK"));
    EXPECT_EQ(recibidos().size(), 2);
    v.Form_Unload();
}

// The progress as the user sees it: for each customer the bar moves on, and the ledger's banner
// opens, is on the screen before the ledger's first line (painted with its lines still empty),
// shows the ledger's steps, and closes.
TEST_F(CorridaVentanaTest, BarAndBannerArePaintedForEachCustomer)
{
    boxes_->push(vb::vbNo);
    RP_SaldosClientes v;
    cargar(v, 3);
    v.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&v));
    PantallaDeCorrida pantalla(v);
    QString tag = QStringLiteral("MENSAJE");
    v.TBarRep1_ItemClick(tag);
    ASSERT_EQ(recibidos().size(), 3);

    // The banner's events between one value of the bar and the next.
    std::vector<std::pair<QString, QStringList>> tramos;
    for (const QString& p : pantalla.pintado) {
        if (p.startsWith(QStringLiteral("barra "))) {
            if (p != QStringLiteral("barra 0") && (tramos.empty() || tramos.back().first != p))
                tramos.push_back({p, {}});
        } else if (!tramos.empty()) {
            tramos.back().second << p;
        }
    }
    ASSERT_EQ(tramos.size(), 3u) << pantalla.pintado.join(QLatin1Char('|')).toStdString();
    const char* barras[] = {"barra 33", "barra 67", "barra 100"};
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const QStringList& cartel = tramos[i].second;
        EXPECT_EQ(tramos[i].first, QString::fromLatin1(barras[i]));
        ASSERT_GE(cartel.size(), 4) << cartel.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(cartel[0], QStringLiteral("cartel abre"));
        EXPECT_EQ(cartel[1], QStringLiteral("cartel "));
        EXPECT_TRUE(cartel.contains(QStringLiteral("cartel 95% Completado")))
            << cartel.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(cartel.last(), QStringLiteral("cartel cierra"));
    }
    EXPECT_EQ(pantalla.vecesMostrada(QStringLiteral("Generando Reporte de Saldos")), 3);
    v.Form_Unload();
}

TEST_F(CorridaVentanaTest, PreviewYesShowsTheFormPerCustomerAndItsExitEndsTheRun)
{
    boxes_->push(vb::vbYes);
    RP_SaldosClientes v;
    cargar(v, 3);
    // The message form as the user sees it, saved for a person to look at.
    guion({[](FrmEnviar& f) {
               QApplication::processEvents();
               testing_support::SaveScreenshot(*f.Ventana(), QStringLiteral("balances_letter_message"));
               f.cmdSend()->click();
           },
           [](FrmEnviar& f) { f.cmdExit()->click(); }});
    QString tag = QStringLiteral("MENSAJE");
    v.TBarRep1_ItemClick(tag);
    v.show();
    QApplication::processEvents();
    testing_support::SaveScreenshot(v, QStringLiteral("balances_letter_run"));

    ASSERT_EQ(formas_.size(), 2u);  // the third customer is never reached
    EXPECT_TRUE(formas_[0].mostrarAntes);
    EXPECT_EQ(
        formas_[0].titulo,
        v.modelo->Fila(v.modelo->BuscarClave(QStringLiteral("D") + marcadas_[0])).columnas[kColRazonSocial]);
    EXPECT_TRUE(formas_[0].adjunto.endsWith(marcadas_[0] + QStringLiteral("1.PDF")));
    EXPECT_TRUE(formas_[0].asuntoDesdeElInicio);
    EXPECT_TRUE(formas_[0].adjuntoDesdeElInicio);
    EXPECT_EQ(gModoEnvio, 2);
    EXPECT_EQ(log(QStringLiteral("Cuenta, Status")), marcadas_[0] + QStringLiteral("|OK"));
    EXPECT_EQ(recibidos().size(), 1);
    // The user who previews sees the letter's HTML copy.
    EXPECT_TRUE(enviados().contains(marcadas_[0] + QStringLiteral(".htm")));
    v.Form_Unload();
}

// The preview question on the box the user meets: Esc and the close box leave it up (a Yes/No box
// has no way out but its buttons) and nothing is sent meanwhile; "Sí" then shows the first
// customer's message form, whose exit ends the run with nothing sent.
TEST_F(CorridaVentanaTest, EscOnThePreviewQuestionLeavesItUpAndSendsNothing)
{
    platform::SetMessageBoxAnswerer(std::make_shared<platform::InteractiveAnswerer>());
    RP_SaldosClientes v;
    cargar(v, 3);
    bool seguiaArriba = false;
    qsizetype recibidosConLaPregunta = -1;
    QTimer esperaPregunta;
    QObject::connect(&esperaPregunta, &QTimer::timeout, &esperaPregunta, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible()) return;
        esperaPregunta.stop();
        EXPECT_EQ(box->text(), Pregunta());
        QWidget* foco = QApplication::focusWidget();
        QTest::keyClick(foco && box->isAncestorOf(foco) ? foco : box, Qt::Key_Escape);
        QApplication::processEvents();
        box->close();
        QApplication::processEvents();
        seguiaArriba = box->isVisible();
        recibidosConLaPregunta = recibidos().size();
        // Only a box still asking is answered: a click on one already answered would change it.
        if (!seguiaArriba) return;
        for (QAbstractButton* b : box->buttons())
            if (b->text() == QString::fromUtf8("Sí")) b->click();
    });
    esperaPregunta.start(20);
    guion({[](FrmEnviar& f) { f.cmdExit()->click(); }});
    QString tag = QStringLiteral("MENSAJE");
    v.TBarRep1_ItemClick(tag);
    platform::SetMessageBoxAnswerer(boxes_);

    EXPECT_TRUE(seguiaArriba);
    EXPECT_EQ(recibidosConLaPregunta, 0);
    EXPECT_EQ(formas_.size(), 1u);
    EXPECT_TRUE(recibidos().isEmpty());
    EXPECT_EQ(log(QStringLiteral("Cuenta, Status")), QString());
    v.Form_Unload();
}

// The message form of a user who previews: the HTML body holds the customer's data as text,
// whether the body goes as composed or the user changes it first; the markup the user wrote in the
// template stays markup, and the plain body keeps the name as it is.
TEST_F(CorridaVentanaTest, PreviewedBodiesHoldTheCustomersDataAsText)
{
    exec(QStringLiteral("UPDATE MA_CUENTASADIC SET RAZON_SOCIAL = '<script>x()</script> ' || RAZON_SOCIAL"));
    for (int n = 1; n <= 3; ++n) {
        exec(QStringLiteral("DELETE FROM TA_CONFIGURACION WHERE CLAVE = 'EMAIL_MENSAJE%1'").arg(n));
        exec(QStringLiteral("INSERT INTO TA_CONFIGURACION (GRUPO, CLAVE, VALOR, VALORAUX) VALUES ('DATOS', "
                            "'EMAIL_MENSAJE%1', ' ', '<b>Estimado <NOMBRE></b>:')")
                 .arg(n));
    }
    boxes_->push(vb::vbYes);
    RP_SaldosClientes v;
    cargar(v, 2);
    guion({[](FrmEnviar& f) { f.cmdSend()->click(); },
           [](FrmEnviar& f) {
               f.setTexto(3, f.Texto(3) + QStringLiteral("\n<i>Posdata</i>"));
               f.cmdSend()->click();
           }});
    QString tag = QStringLiteral("MENSAJE");
    v.TBarRep1_ItemClick(tag);

    const QList<QJsonObject> mails = recibidos();
    ASSERT_EQ(mails.size(), 2);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const QString html = mails[i][QStringLiteral("html")].toString();
        EXPECT_TRUE(html.contains(QStringLiteral("<b>Estimado &lt;script&gt;x()&lt;/script&gt; ")))
            << html.toStdString();
        EXPECT_FALSE(html.contains(QStringLiteral("<script>"))) << html.toStdString();
        EXPECT_TRUE(mails[i][QStringLiteral("text")].toString().contains(
            QStringLiteral("Estimado <script>x()</script> ")));
    }
    // The line the user added is markup the user wrote.
    EXPECT_TRUE(mails[1][QStringLiteral("html")].toString().contains(QStringLiteral("<i>Posdata</i>")));
    v.Form_Unload();
}

TEST_F(CorridaVentanaTest, CancelMidwayStopsAtTheNextCustomer)
{
    boxes_->push(vb::vbNo);
    RP_SaldosClientes v;
    cargar(v, 3);
    // The user presses Cancel once the first row shows its new last mail.
    QObject::connect(v.modelo, &QAbstractItemModel::dataChanged, &v, [&v] { v.CmdCancel[0]->click(); });
    QString tag = QStringLiteral("MENSAJE");
    v.TBarRep1_ItemClick(tag);
    EXPECT_TRUE(v.Cancelar);
    EXPECT_EQ(log(QStringLiteral("Cuenta")), marcadas_[0]);
    EXPECT_EQ(recibidos().size(), 1);
    // The second row's progress was drawn before the run saw the Cancel.
    EXPECT_NEAR(v.picProgress[0]->porcentaje(), 200.0 / 3, 0.01);
    v.Form_Unload();
}

// "Pantalla" over three customers opens one preview window holding the three letters one after
// the other, in the list's order (it used to open a window per letter: 205 windows for the demo's
// default list), and sends nothing.
TEST_F(CorridaVentanaTest, ScreenDestinationShowsTheRunsLettersInOnePreview)
{
    std::vector<std::shared_ptr<const report::Document>> vistas;
    report::SetPreviewHook([&vistas](std::shared_ptr<const report::Document> d) {
        vistas.push_back(d);
        report::MostrarVistaPrevia(d);
    });
    RP_SaldosClientes v;
    cargar(v, 3);
    QString tag = QStringLiteral("Pantalla");
    v.TBarRep1_ItemClick(tag);
    ASSERT_EQ(vistas.size(), 1u);
    std::vector<QPrintPreviewDialog*> ventanas;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<QPrintPreviewDialog*>(w); d && d->isVisible()) ventanas.push_back(d);
    ASSERT_EQ(ventanas.size(), 1u);
    EXPECT_TRUE(ventanas[0]->isMaximized());

    // Each customer's letter begins on a page of its own, in the run's order.
    const report::Document& doc = *vistas[0];
    std::vector<int> comienzos;
    for (const QString& codigo : marcadas_) {
        const QString cliente = QStringLiteral("Cliente N° ") + codigo.trimmed();
        int pagina = -1;
        for (int p = 0; p < int(doc.pages.size()) && pagina < 0; ++p)
            for (const report::Element& e : doc.pages[size_t(p)].elements)
                if (e.text.trimmed() == cliente) pagina = p;
        comienzos.push_back(pagina);
    }
    ASSERT_EQ(comienzos.size(), 3u);
    EXPECT_EQ(comienzos[0], 0);
    EXPECT_GT(comienzos[1], comienzos[0]);
    EXPECT_GT(comienzos[2], comienzos[1]);
    // The window shows every page of the three letters.
    auto* paginas = ventanas[0]->findChild<QPrintPreviewWidget*>();
    ASSERT_TRUE(paginas);
    QApplication::processEvents();
    EXPECT_EQ(paginas->pageCount(), int(doc.pages.size()));
    // All the run's pages at once, for the screenshot.
    paginas->setViewMode(QPrintPreviewWidget::AllPagesView);
    QApplication::processEvents();
    EXPECT_FALSE(
        testing_support::SaveScreenshot(*ventanas[0], QStringLiteral("vista_previa_corrida_3_cartas"))
            .isEmpty());
    ventanas[0]->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    EXPECT_TRUE(boxes_->asked().empty());  // no preview question
    EXPECT_EQ(gModoEnvio, 0);
    EXPECT_EQ(log(QStringLiteral("COUNT(*)")), QStringLiteral("0"));
    // A screen run makes its send folder and leaves it empty.
    EXPECT_TRUE(hayCarpetaEnvios());
    EXPECT_TRUE(enviados().isEmpty());
    v.Form_Unload();
}

// "Pantalla" with annulled vouchers hidden, as the form starts: the letter of a customer whose
// balance no unpaid voucher carries names the customer and states its balance; a customer with
// nothing of it to print (a title account, of which the ledger makes no row, and no voucher) gets no
// page: a box says why, the run goes on, and it counts as a letter that did not go out.
TEST_F(CorridaVentanaTest, ScreenLetterNamesACustomerWithoutVoucherRowsAndShowsNoEmptyOne)
{
    exec(QStringLiteral(
        "INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION, TITULO) VALUES ('ZZTITULO', 'Titulo', 1)"));
    exec(
        QStringLiteral("INSERT INTO MA_CUENTASADIC (CODIGO, TIPO, RAZON_SOCIAL, IdVendedor) VALUES "
                       "('ZZTITULO', 'C', 'Cuenta Titulo SA', '   1')"));
    exec(
        QStringLiteral("INSERT INTO MV_ASIENTOS (CUENTA, FECHA, IMPORTE, [DEBE-HABER]) VALUES ('ZZTITULO', "
                       "'2025-06-01 00:00:00', 700, 'D')"));
    std::vector<std::shared_ptr<const report::Document>> vistas;
    report::SetPreviewHook([&vistas](std::shared_ptr<const report::Document> d) { vistas.push_back(d); });
    RP_SaldosClientes v;
    ASSERT_TRUE(v.Form_Load());
    EXPECT_TRUE(v.ChkNoMostrarAnuladas->isChecked());
    v.CmdCargar->click();
    bool no = false;
    v.Marcar(no);
    QStringList marcadas;
    for (int f = 0; f < v.modelo->rowCount(); ++f) {
        const QString codigo = v.modelo->Fila(f).codigo().trimmed();
        if (codigo != QLatin1String("ZZTITULO") && codigo != QLatin1String("ZZSINCPTES")) continue;
        v.modelo->setMarcada(f, true);
        marcadas << codigo;
    }
    ASSERT_EQ(marcadas.size(), 2);
    QString tag = QStringLiteral("Pantalla");
    v.TBarRep1_ItemClick(tag);

    ASSERT_EQ(vistas.size(), 1u);
    QStringList textos;
    for (const report::Page& p : vistas[0]->pages)
        for (const report::Element& e : p.elements) textos << e.text.trimmed();
    EXPECT_EQ(textos.count(QStringLiteral("Se\u00F1ores")), 1) << textos.join(u'|').toStdString();
    EXPECT_TRUE(textos.contains(QStringLiteral("Cliente ZZSINCPTES"))) << textos.join(u'|').toStdString();
    EXPECT_TRUE(textos.contains(QStringLiteral("Cliente N\u00B0 ZZSINCPTES")));
    const qsizetype saldo = textos.indexOf(QStringLiteral("Saldo actual"));
    ASSERT_GE(saldo, 0);
    EXPECT_EQ(textos.value(saldo + 1), QStringLiteral("1.234,56"));
    EXPECT_FALSE(textos.join(u'|').contains(QStringLiteral("ZZTITULO")));
    QStringList avisos;
    for (const auto& b : boxes_->asked()) avisos << b.prompt;
    EXPECT_EQ(avisos,
              QStringList{QStringLiteral("La carta del cliente ZZTITULO quedar\u00EDa sin su nombre ni su "
                                         "saldo y no se imprime ni se env\u00EDa: su cuenta corriente no "
                                         "tiene ninguna fila (la cuenta no est\u00E1 en el plan de cuentas "
                                         "o es una cuenta t\u00EDtulo, y no tiene comprobantes en las "
                                         "fechas de la carta)")});
    EXPECT_EQ(v.EnviosFallidos, 1);
    EXPECT_EQ(log(QStringLiteral("COUNT(*)")), QStringLiteral("0"));
    v.Form_Unload();
}

// A run to the screen that ends early (the user's Cancel) still shows the letters made so far, in
// one window.
TEST_F(CorridaVentanaTest, ScreenRunCancelledShowsTheLettersMadeSoFar)
{
    std::vector<std::shared_ptr<const report::Document>> vistas;
    report::SetPreviewHook([&vistas](std::shared_ptr<const report::Document> d) { vistas.push_back(d); });
    RP_SaldosClientes v;
    cargar(v, 3);
    gImpresion->Destino = ImpresionReportes::DestinoPantalla;
    OpcionesCorrida o;
    o.destino = DestinoCarta::Pantalla;
    o.mensajes = CargarOpcionesMensaje();
    EventosCorrida ev;
    int avances = 0;
    ev.avance = [&avances](double) { return ++avances == 3; };  // Cancel before the third letter
    std::vector<int> orden;
    for (int f = 0; f < v.modelo->rowCount(); ++f) orden.push_back(f);
    EjecutarCorridaCartas(o, {v.modelo, orden}, ev);
    ASSERT_EQ(vistas.size(), 1u);
    auto tiene = [&](const QString& codigo) {
        for (const report::Page& p : vistas[0]->pages)
            for (const report::Element& e : p.elements)
                if (e.text.trimmed() == QStringLiteral("Cliente N° ") + codigo.trimmed()) return true;
        return false;
    };
    EXPECT_TRUE(tiene(marcadas_[0]));
    EXPECT_TRUE(tiene(marcadas_[1]));
    EXPECT_FALSE(tiene(marcadas_[2]));
    v.Form_Unload();
}

TEST_F(CorridaVentanaTest, PrinterDestinationPrintsEachLetterWithItsFormulas)
{
    auto* grabadora = new testing_support::RecordingImpresion;
    gImpresion.reset(std::unique_ptr<ImpresionReportes>(grabadora));
    RP_SaldosClientes v;
    cargar(v, 2);
    v.setCampo(QStringLiteral("ENCABEZADO"), QStringLiteral("Sr. D'Angelo:\nsu cuenta"));
    v.setCampo(QStringLiteral("SaldoMayorA"), QStringLiteral("1500"));
    QString tag = QStringLiteral("IMPRESORA");
    v.TBarRep1_ItemClick(tag);
    ASSERT_EQ(grabadora->impresiones.size(), 2u);
    for (const auto& i : grabadora->impresiones) {
        EXPECT_EQ(i.destino, ImpresionReportes::DestinoImpresora);
        EXPECT_EQ(i.reporte, programa_.file(QStringLiteral("RP_CartaCtaCte.RPT")));
        EXPECT_EQ(i.formulaSeleccion,
                  QStringLiteral("{AUX_MAYORES.USUARIO} = 'PRUEBA|1'  AND {@SALDO_ACTUAL} >= 1500 "
                                 "AND ({Aux_Mayores.SALDO_PARCIAL} <> 0 OR IsNull({Aux_Mayores.TC}))"));
        ASSERT_GE(i.formulasExtra.size(), 2);
        EXPECT_EQ(i.formulasExtra[0], QStringLiteral("Encabezado = 'Sr. D''Angelo:su cuenta'"));
        EXPECT_TRUE(i.formulasExtra[1].startsWith(QStringLiteral("PieDePagina = '")));
    }
    EXPECT_EQ(grabadora->completadas, std::vector<int>({20, 20}));
    EXPECT_TRUE(grabadora->SinDialogoImpresora);
    EXPECT_TRUE(grabadora->SinVistaPreviaExterna);
    // The ledger of the last customer is on this workstation's rows.
    EXPECT_NE(
        rows(QStringLiteral("SELECT COUNT(*) FROM AUX_MAYORES WHERE USUARIO = 'PRUEBA|1' AND CUENTA = '") +
             marcadas_[1] + QStringLiteral("'")),
        QStringLiteral("0"));
    v.Form_Unload();
}

TEST_F(CorridaVentanaTest, MissingCustomReportFallsBackAndBothMissingStops)
{
    auto* grabadora = new testing_support::RecordingImpresion;
    gImpresion.reset(std::unique_ptr<ImpresionReportes>(grabadora));
    RP_SaldosClientes v;
    cargar(v, 1);
    v.TxtReporte->setText(QStringLiteral("MiCarta.RPT"));
    QString tag = QStringLiteral("IMPRESORA");
    v.TBarRep1_ItemClick(tag);
    ASSERT_EQ(boxes_->asked().size(), 1u);
    EXPECT_TRUE(
        boxes_->asked()[0].prompt.startsWith(QStringLiteral("No existe el reporte configurado MiCarta.RPT")));
    ASSERT_EQ(grabadora->impresiones.size(), 1u);
    EXPECT_EQ(grabadora->impresiones[0].reporte, programa_.file(QStringLiteral("RP_CartaCtaCte.RPT")));

    QFile::remove(programa_.file(QStringLiteral("RP_CartaCtaCte.RPT")));
    v.TBarRep1_ItemClick(tag);
    EXPECT_EQ(grabadora->impresiones.size(), 1u);
    EXPECT_EQ(gModoEnvio, 2);
    v.Form_Unload();
}

TEST_F(CorridaVentanaTest, CustomerWhoseLedgerFailsGetsNoLetterNorMessage)
{
    boxes_->push(vb::vbNo);
    RP_SaldosClientes v;
    cargar(v, 2);
    // The ledger's work table is gone: every build fails.
    exec(QStringLiteral("DROP TABLE AUX_MAYORES"));
    QString tag = QStringLiteral("MENSAJE");
    v.TBarRep1_ItemClick(tag);
    EXPECT_EQ(v.EnviosFallidos, 2);
    EXPECT_EQ(log(QStringLiteral("COUNT(*)")), QStringLiteral("0"));
    EXPECT_TRUE(recibidos().isEmpty());
    EXPECT_TRUE(enviados().isEmpty());
    int avisos = 0;
    for (const auto& b : boxes_->asked())
        if (b.prompt.startsWith(QStringLiteral("No se pudo generar la cuenta corriente del cliente")))
            ++avisos;
    EXPECT_EQ(avisos, 2);
    v.Form_Unload();
}

TEST_F(CorridaVentanaTest, FreeNotificationFirstShownThenAutomatic)
{
    const QString doc =
        testing_support::WriteFile(dir_.filePath(QStringLiteral("lista.pdf")), "%PDF-1.4\n%%EOF\n");
    RP_SaldosClientes v;
    cargar(v, 2);
    v.SSTab1->setCurrentIndex(2);
    v.setCampo(QStringLiteral("ASUNTOVARIOS"), QStringLiteral("Nueva lista de precios. <NOMBRE>"));
    v.setCampo(QStringLiteral("MENSAJEVARIOS"),
               QStringLiteral("Estimado <NOMBRE>:\nSu cuenta:\n<DETALLE>\nSaludos"));
    v.TxtDoc->setText(doc);
    guion({[](FrmEnviar& f) {
        f.ChkAutomatico()->setChecked(true);
        f.cmdSend()->click();
    }});
    PantallaDeCorrida pantalla(v);
    QString tag = QStringLiteral("MENSAJE");
    v.TBarRep1_ItemClick(tag);

    ASSERT_EQ(formas_.size(), 1u);  // the second left without the form
    // The subject, fitted to 150 places, shows its words, not the blanks at its end.
    EXPECT_EQ(formas_[0].asunto.size(), 150);
    EXPECT_TRUE(formas_[0].asunto.startsWith(QStringLiteral("Nueva lista de precios  ")));
    EXPECT_TRUE(formas_[0].asuntoDesdeElInicio);
    EXPECT_TRUE(formas_[0].adjuntoDesdeElInicio);
    // Only the form the user saw tells of its send.
    EXPECT_EQ(pantalla.vecesMostrada(kAvisoEnviado), 1);
    EXPECT_TRUE(boxes_->asked().empty());
    EXPECT_EQ(gModoEnvio, 1);
    EXPECT_FALSE(hayCarpetaEnvios());
    const QList<QJsonObject> mails = recibidos();
    ASSERT_EQ(mails.size(), 2);
    for (const QJsonObject& m : mails) {
        EXPECT_FALSE(m.value(QStringLiteral("subject")).toString().contains(QLatin1Char('.')));
        const QString texto = m.value(QStringLiteral("text")).toString();
        EXPECT_TRUE(texto.contains(QStringLiteral("SALDO ACTUAL:"))) << texto.toStdString();
        EXPECT_FALSE(texto.contains(QStringLiteral("<DETALLE>"), Qt::CaseInsensitive)) << texto.toStdString();
        const QJsonArray a = m.value(QStringLiteral("attachments")).toArray();
        ASSERT_EQ(a.size(), 1);
        EXPECT_EQ(a[0].toObject().value(QStringLiteral("filename")).toString(), QStringLiteral("lista.pdf"));
    }
    EXPECT_EQ(log(QStringLiteral("Cuenta, Status")),
              marcadas_[0] + QStringLiteral("|OK;") + marcadas_[1] + QStringLiteral("|OK"));
    v.Form_Unload();
}

TEST_F(CorridaVentanaTest, NothingToSendEndsBeforeAnyFolderOrMessage)
{
    RP_SaldosClientes v;
    cargar(v, 1);
    // Unattended, the notices go to the log at once instead of waiting their ten seconds.
    v.Desatendido = true;
    // A document that cannot be opened stops the free notification before anything is sent.
    v.TxtDoc->setText(dir_.filePath(QStringLiteral("no-existe.pdf")));
    v.CmdMensaje_Click();
    ASSERT_EQ(boxes_->asked().size(), 1u);
    EXPECT_EQ(
        boxes_->asked()[0].prompt,
        QStringLiteral("El archivo a adjuntar no existe, corrija la informacion y vuelva a intentarlo"));
    EXPECT_EQ(log(QStringLiteral("COUNT(*)")), QStringLiteral("0"));

    // No customer checked: neither run makes a send folder or sends.
    bool no = false;
    v.Marcar(no);
    v.TxtDoc->clear();
    boxes_->clear();
    QString tag = QStringLiteral("MENSAJE");
    v.TBarRep1_ItemClick(tag);
    v.SSTab1->setCurrentIndex(2);
    v.TBarRep1_ItemClick(tag);
    ASSERT_EQ(boxes_->asked().size(), 2u);
    for (const auto& b : boxes_->asked()) {
        EXPECT_EQ(b.prompt, QStringLiteral("No hay Clientes seleccionados"));
        EXPECT_EQ(b.title, QStringLiteral("ATENCION"));
    }
    EXPECT_FALSE(hayCarpetaEnvios());
    EXPECT_EQ(log(QStringLiteral("COUNT(*)")), QStringLiteral("0"));
    EXPECT_FALSE(gFrmEnviar.exists() && gFrmEnviar->Cargado() && gFrmEnviar->Ventana()->isVisible());
    v.Form_Unload();
}

TEST_F(CorridaVentanaTest, AttachmentFormatsAndTextOnlyMessages)
{
    RP_SaldosClientes v;
    cargar(v, 1);
    const QString codigo = marcadas_[0];
    const struct {
        const char* formato;
        bool soloMensaje;
        const char* adjunto;   // the file the mail carries, empty for none
        QStringList archivos;  // what the send folder then holds
    } casos[] = {
        {"pdf", false, "1.pdf", {codigo + QStringLiteral("1.RPT"), codigo + QStringLiteral("1.pdf")}},
        {"RTF", false, "1.RTF", {codigo + QStringLiteral("1.RTF")}},
        {"PDF", true, "", {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.formato);
        QDir(QDir(temporal_).filePath(QStringLiteral("E-MAILS"))).removeRecursively();
        config(QStringLiteral("eMail_formatoadjunto"), QString::fromLatin1(c.formato));
        v.ChkSoloMensaje->setChecked(c.soloMensaje);
        const int antes = int(recibidos().size());
        boxes_->push(vb::vbNo);
        QString tag = QStringLiteral("MENSAJE");
        v.TBarRep1_ItemClick(tag);
        const QList<QJsonObject> mails = recibidos().mid(antes);
        ASSERT_EQ(mails.size(), 1);
        const QJsonArray a = mails[0].value(QStringLiteral("attachments")).toArray();
        if (QString::fromLatin1(c.adjunto).isEmpty()) {
            EXPECT_TRUE(a.isEmpty());
        } else {
            ASSERT_EQ(a.size(), 1);
            EXPECT_EQ(a[0].toObject().value(QStringLiteral("filename")).toString(),
                      codigo + QString::fromLatin1(c.adjunto));
        }
        QStringList esperados = c.archivos;
        esperados.sort();
        EXPECT_EQ(enviados(), esperados);
    }
    // One logged attempt per run, each sent.
    EXPECT_EQ(log(QStringLiteral("Status")), QStringLiteral("OK;OK;OK"));
    v.Form_Unload();
}

}  // namespace
