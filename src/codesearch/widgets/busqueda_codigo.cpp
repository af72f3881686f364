/*
 * A code search box for a host form: a typing field with three pictures (tick, plus, cross), a
 * list of matching rows, and a month calendar shown in place of the list when the field's tag is
 * FECHA. BusquedaDisponible resolves the tag into estado_, opens the box's connection and decides
 * whether the plus picture shows. After that, each text change stores Buscar and runs Busqueda,
 * which fills the list from conexion_.Buscar or reloads the calendar. Every way out (list, field,
 * calendar, Esc, cross) goes through ObtieneCodigo, which sets Codigo and emits
 * CodigoSeleccionado. One event filter on all children sends keys first to the box's Esc handler,
 * then to the field's, the list's or a day cell's handlers; ClickEnLista and CalendarioListo
 * silence handlers while the code writes text or checks cells itself.
 */
#include "codesearch/widgets/busqueda_codigo.h"

#include <algorithm>
#include <iterator>

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QToolButton>

#include "codesearch/sentencias_busqueda.h"
#include "db/db_dll.h"
#include "forms/control_types.h"
#include "forms/dll_texto.h"
#include "platform/runtime/message_box.h"
#include "platform/runtime/vb_runtime.h"
#include "platform/suite/utilidades_suite.h"

namespace codesearch {

// A day of the month calendar: an option button in button style that also reports a double
// click, as the suite's option buttons do.
class CeldaDia : public QToolButton {
    Q_OBJECT
public:
    using QToolButton::QToolButton;
Q_SIGNALS:
    void dobleClic();

protected:
    // The base handler runs first, so the button keeps its own press handling; the signal follows,
    // and each cell's signal is tied to OptDia_DblClick with its index.
    void mouseDoubleClickEvent(QMouseEvent* event) override
    {
        QToolButton::mouseDoubleClickEvent(event);
        Q_EMIT dobleClic();
    }
};

namespace {

using codesearch::CeldaDia;

// Case-insensitive test of a tag or table name against FECHA, the name that switches the box to
// the calendar and the date mask.
bool EsFecha(const QString& s)
{
    return s.compare(QLatin1String("FECHA"), Qt::CaseInsensitive) == 0;
}

// The date the calendar hands back: a real date in its ten places (" 3/12/2026" gives
// "03/12/2026"), so the host's mask finds its slashes at places 3 and 6; anything else as typed,
// without leading and trailing blanks, for the host to judge.
QString FechaEntregada(const QString& texto)
{
    const QString t = vb::Trim(texto);
    // vb::ParseDate decides what counts as a date; its time part is dropped and day and month get
    // two digits.
    if (const auto f = vb::ParseDate(t)) return f->date().toString(QStringLiteral("dd/MM/yyyy"));
    return t;
}

// The 16 x 16 pictures of the box: a white tick, plus or cross on a dark square.
QIcon Pictograma(char tipo)
{
    QPixmap p(16, 16);
    p.fill(QColor(45, 45, 45));
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QPen(Qt::white, 2));
    // 'v' draws the tick and '+' the plus; every other character draws the cross, as ImgX uses.
    if (tipo == 'v') {
        g.drawLine(QPointF(3.5, 8.5), QPointF(6.5, 11.5));
        g.drawLine(QPointF(6.5, 11.5), QPointF(12.5, 4.5));
    } else if (tipo == '+') {
        g.drawLine(QPointF(8, 3), QPointF(8, 13));
        g.drawLine(QPointF(3, 8), QPointF(13, 8));
    } else {
        g.drawLine(QPointF(4, 4), QPointF(12, 12));
        g.drawLine(QPointF(12, 4), QPointF(4, 12));
    }
    return QIcon(p);
}

// One picture button, placed and sized in twips converted to pixels, with the icon filling the
// whole button.
QToolButton* Imagen(QWidget* parent, const char* nombre, char tipo, int left, int top, int w, int h)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QLatin1String(nombre));
    b->setIcon(Pictograma(tipo));
    b->setAutoRaise(true);
    // Pictures take no focus: clicking one must not take the focus away from the box.
    b->setFocusPolicy(Qt::NoFocus);
    b->setStyleSheet(QStringLiteral("QToolButton { border: none; padding: 0; }"));
    b->setGeometry(vb::TwipsToPixels(left), vb::TwipsToPixels(top), vb::TwipsToPixels(w),
                   vb::TwipsToPixels(h));
    b->setIconSize(QSize(vb::TwipsToPixels(w), vb::TwipsToPixels(h)));
    return b;
}

// Both ButtonText and WindowText are set, so the colour holds for the day buttons whatever role
// their style paints text with.
void ColorTexto(QWidget* w, const QColor& c)
{
    QPalette p = w->palette();
    p.setColor(QPalette::ButtonText, c);
    p.setColor(QPalette::WindowText, c);
    w->setPalette(p);
}

}  // namespace

BusquedaCodigo::BusquedaCodigo(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("BusquedaCodigo"));
    setAutoFillBackground(true);
    txt_ = new QLineEdit(this);
    txt_->setObjectName(QStringLiteral("TxtBusqueda"));
    txt_->setGeometry(0, 0, vb::TwipsToPixels(3045), vb::TwipsToPixels(285));
    QFont fuente(QStringLiteral("Arial Rounded MT Bold"));
    fuente.setPointSizeF(8.25);
    txt_->setFont(fuente);
    setFocusProxy(txt_);
    imgOk_ = Imagen(this, "IMGOK", 'v', 3160, 10, 200, 200);
    imgMas_ = Imagen(this, "imgMas", '+', 3435, 0, 195, 195);
    imgX_ = Imagen(this, "ImgX", 'x', 3660, 10, 195, 195);
    lst_ = new QListWidget(this);
    lst_->setObjectName(QStringLiteral("LstBusqueda"));
    lst_->setGeometry(vb::TwipsToPixels(30), vb::TwipsToPixels(280), vb::TwipsToPixels(3885),
                      vb::TwipsToPixels(1590));
    lst_->setUniformItemSizes(true);
    // The calendar is built before the event filter is installed below, so its 42 day cells and
    // two lists are among the children that get it.
    ConstruirCalendario();

    connect(txt_, &QLineEdit::textChanged, this, [this] { TxtBusqueda_Change(); });
    // currentRowChanged reports -1 when the list is cleared; only a real row copies its
    // description into the field.
    connect(lst_, &QListWidget::currentRowChanged, this, [this](int fila) {
        if (fila >= 0) LstBusqueda_Click();
    });
    // itemClicked repeats the copy when the clicked row is already current, which
    // currentRowChanged would not report.
    connect(lst_, &QListWidget::itemClicked, this, [this] { LstBusqueda_Click(); });
    connect(lst_, &QListWidget::itemDoubleClicked, this, [this] { LstBusqueda_DblClick(); });
    connect(imgOk_, &QToolButton::clicked, this, [this] { IMGOK_Click(); });
    connect(imgMas_, &QToolButton::clicked, this, [this] { imgMas_Click(); });
    connect(imgX_, &QToolButton::clicked, this, [this] { ImgX_Click(); });

    // The box sees the keys of its controls before they do.
    for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
    // LostFocus goes out only when the focus moves from the box or a child of it to another widget
    // of the same window that is neither the box nor inside it.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* antes, QWidget* ahora) {
        // A popup of the calendar's lists lives in a window of its own: the box keeps the focus.
        const bool deLaCaja = antes && (antes == this || isAncestorOf(antes));
        if (deLaCaja && ahora && ahora->window() == window() && ahora != this && !isAncestorOf(ahora))
            Q_EMIT LostFocus();
    });
    Apariencia();
    // The box starts hidden; BusquedaDisponible does not show it.
    hide();
}

BusquedaCodigo::~BusquedaCodigo()
{
    // Destroying the controls moves the focus: the box answers nothing from here on.
    disconnect(qApp, nullptr, this, nullptr);
}

void BusquedaCodigo::ConstruirCalendario()
{
    calendar_ = new QFrame(this);
    calendar_->setObjectName(QStringLiteral("Calendar"));
    calendar_->setGeometry(0, vb::TwipsToPixels(240), vb::TwipsToPixels(2775), vb::TwipsToPixels(3255));
    calendar_->setAutoFillBackground(true);
    QPalette blanco = calendar_->palette();
    blanco.setColor(QPalette::Window, Qt::white);
    calendar_->setPalette(blanco);
    cmbMes_ = new QComboBox(calendar_);
    cmbMes_->setObjectName(QStringLiteral("CmbMes"));
    cmbMes_->setEditable(true);
    cmbMes_->setGeometry(vb::TwipsToPixels(120), vb::TwipsToPixels(240), vb::TwipsToPixels(1335),
                         vb::TwipsToPixels(315));
    cmbAno_ = new QComboBox(calendar_);
    cmbAno_->setObjectName(QStringLiteral("CmbAño"));
    cmbAno_->setEditable(true);
    cmbAno_->setGeometry(vb::TwipsToPixels(1680), vb::TwipsToPixels(240), vb::TwipsToPixels(975),
                         vb::TwipsToPixels(315));
    // Sunday's header D sits in the first column (240 twips), matching the Sunday-first grid that
    // ArmarAlmanaque fills.
    static const char* captions[7] = {"L", "Ma", "Mi", "J", "V", "S", "D"};
    static const int lefts[7] = {600, 960, 1320, 1680, 2040, 2400, 240};
    for (int i = 0; i < 7; ++i) {
        lblDesc_[i] = new QLabel(QLatin1String(captions[i]), calendar_);
        lblDesc_[i]->setObjectName(QStringLiteral("LblDesc"));
        forms::SetArrayIndex(lblDesc_[i], i);
        // One-letter captions get 135 twips of width, two-letter ones 255, each plus two pixels.
        const int ancho = qstrlen(captions[i]) == 1 ? 135 : 255;
        lblDesc_[i]->setGeometry(vb::TwipsToPixels(lefts[i]), vb::TwipsToPixels(720),
                                 vb::TwipsToPixels(ancho) + 2, vb::TwipsToPixels(255));
    }
    QFont arial(QStringLiteral("Arial"));
    arial.setPointSizeF(8.25);
    // Six weeks of seven cells, room for a 31-day month starting on Saturday (cells 6 to 36).
    for (int i = 0; i < 42; ++i) {
        auto* c = new CeldaDia(calendar_);
        c->setObjectName(QStringLiteral("OptDia"));
        forms::SetArrayIndex(c, i);
        c->setCheckable(true);
        c->setText(QStringLiteral("."));
        c->setFont(arial);
        // Cell i stands in column i % 7 and row i / 7, 360 twips square; cell 9 is column 2, row
        // 1, at 840 and 1320 twips.
        c->setGeometry(vb::TwipsToPixels(120 + 360 * (i % 7)), vb::TwipsToPixels(960 + 360 * (i / 7)),
                       vb::TwipsToPixels(360), vb::TwipsToPixels(360));
        connect(c, &QToolButton::clicked, this, [this, i] { OptDia_Click(i); });
        connect(c, &CeldaDia::dobleClic, this, [this, i] { OptDia_DblClick(i); });
        optDia_[i] = c;
    }
    // activated fires on a user's pick only, not on the setCurrentText calls of the calendar code,
    // so filling the lists does not rebuild the grid.
    connect(cmbMes_, &QComboBox::activated, this, [this] { CmbMes_Click(); });
    connect(cmbAno_, &QComboBox::activated, this, [this] { CmbAño_Click(); });
    calendar_->hide();
}

QToolButton* BusquedaCodigo::OptDia(int i) const
{
    // An index outside 0..41 gives null instead of reading past the array.
    return i >= 0 && i < 42 ? optDia_[i] : nullptr;
}

bool BusquedaCodigo::CalendarioVisible() const
{
    // isHidden reads the calendar's own flag, so the answer holds even while the whole box is
    // hidden.
    return !calendar_->isHidden();
}

// ---- appearance and layout ----

void BusquedaCodigo::Apariencia()
{
    // Run again from each layout pass, so the white field and black text are set anew every time.
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(255, 255, 255));
    setPalette(p);
    txt_->setFrame(false);
    QPalette t = txt_->palette();
    t.setColor(QPalette::Base, Qt::white);
    t.setColor(QPalette::Text, Qt::black);
    txt_->setPalette(t);
}

void BusquedaCodigo::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Disponer();
}

void BusquedaCodigo::Disponer()
{
    // Disponer resizes the box for a date tag, which can raise a nested resizeEvent; the flag
    // keeps that inner call from laying out again.
    if (disponiendo_) return;
    disponiendo_ = true;
    Apariencia();
    // A date tag sizes the box to the calendar plus the field's height and hides the list; any
    // other tag hides the calendar.
    if (EsFecha(forms::Tag(txt_))) {
        resize(calendar_->width(), calendar_->height() + txt_->height());
        lst_->hide();
    } else {
        calendar_->hide();
        lst_->show();
    }
    const int ancho = vb::PixelsToTwips(width());
    // The typing field and the three pictures stand a few pixels apart, the room taken from the
    // field: 10 twips, less than a pixel, would leave the pictures' dark squares touching. The
    // margin after the last picture stays.
    const int hueco = std::max(vb::TwipsToPixels(10), 4);
    const int margen = vb::TwipsToPixels(100 - 3 * 10);
    // The field's width is what remains of the box after the three pictures, three gaps and a
    // 70-twip margin.
    const int txtAncho = width() - (imgOk_->width() + imgMas_->width() + imgX_->width()) - 3 * hueco - margen;
    txt_->setGeometry(txt_->x(), txt_->y(), txtAncho, txt_->height());
    imgOk_->move(txt_->x() + txtAncho + hueco, imgOk_->y());
    imgMas_->move(imgOk_->x() + imgOk_->width() + hueco, imgMas_->y());
    imgX_->move(imgMas_->x() + imgMas_->width() + hueco, imgX_->y());
    // The list starts 20 twips in and 20 below the field, 40 twips narrower than the box.
    lst_->setGeometry(vb::TwipsToPixels(20), txt_->y() + txt_->height() + vb::TwipsToPixels(20),
                      vb::TwipsToPixels(ancho - 40), height());
    disponiendo_ = false;
}

// ---- catalogue ----

bool BusquedaCodigo::BusquedaDisponible(const QString& TB)
{
    // The tag is stored before any early return, so Disponer and ClsDatosOk see it even when the
    // box is switched off.
    forms::SetTag(txt_, TB);
    if (DeshabilitarBCTodos) return false;
    calendar_->hide();
    // ResolverNombre resolves the tag against estado_, given the articles switch; the result says
    // whether the tag is a date, searchable or restricted.
    const codesearch::ResultadoCatalogo r = codesearch::ResolverNombre(TB, estado_, DeshabilitarBCArticulos);
    if (r.articulosApagados) return false;
    bool resultado = r.disponible;
    if (r.fecha) CargarCalendario();
    // With a user, the salesperson's id is appended to the filter as a SQLValue literal; a user
    // with no salesperson adds nothing.
    if (r.restriccionVendedor && !vb::Trim(Usuario).isEmpty()) {
        if (!conexion_.ConexionAbierta()) AbrirConexion();
        if (const auto vendedor = conexion_.VendedorDeUsuario(Usuario))
            estado_.FiltroAdicional += QStringLiteral(" and IDVENDEDOR = ") + db::DB_Dll::SQLValue(*vendedor);
    }
    // A tag whose names could not stand in a statement searches nothing.
    if (resultado && !r.fecha && !codesearch::NombresValidos(estado_)) resultado = false;
    // The connection must be open before AltaDisponible, which may ask it for the add right.
    if (!conexion_.ConexionAbierta()) AbrirConexion();
    imgMas_->setVisible(AltaDisponible());
    txt_->setMaxLength(50);
    // A date keeps its ten places: a blank in the first ones is a place the user blanked, and
    // trimming it would move every digit and slash one place to the left.
    if (!estado_.Tabla.isEmpty() && !Buscar.isEmpty()) txt_->setText(r.fecha ? Buscar : vb::Trim(Buscar));
    return resultado;
}

bool BusquedaCodigo::AltaDisponible()
{
    // Tables with no add task keep a code length of 4; TareaDeAlta gives the task and length for
    // the others.
    estado_.LargoCodigo = 4;
    const auto tarea = codesearch::TareaDeAlta(estado_.Tabla);
    if (!tarea) return false;
    estado_.LargoCodigo = tarea->largo;
    // With no user the add right is granted without a lookup.
    if (vb::Trim(Usuario).isEmpty()) return true;
    // A lookup that fails leaves the picture shown, as a failed step of the catalogue does.
    return conexion_.TieneTarea(tarea->tarea, Usuario).value_or(true);
}

void BusquedaCodigo::AbrirConexion()
{
    // Only a successful open updates the two disable switches; a failed one leaves them as they
    // were.
    if (const auto s = conexion_.AbrirConexion(connString_)) {
        DeshabilitarBCArticulos = s->articulos;
        DeshabilitarBCTodos = s->todos;
    }
}

QString BusquedaCodigo::sp_Cfg(const QString& Campo, QString* ValorAux)
{
    return conexion_.sp_Cfg(Campo, ValorAux);
}

QString BusquedaCodigo::FmtLeerCodigo(const QString& Codigo, std::optional<int> Largo)
{
    return codesearch::FmtLeerCodigo(Codigo, Largo);
}

QString BusquedaCodigo::FieldVal(const QVariant& recFieldVal)
{
    return platform::TextoCampo(recFieldVal);
}

// ---- search and picking ----

void BusquedaCodigo::Busqueda()
{
    // With the calendar up a keystroke searches nothing: a non-blank field becomes Buscar and
    // TextoIngresado, a blank one copies Buscar to TextoIngresado, then the calendar is reloaded.
    if (CalendarioVisible()) {
        if (!vb::Trim(txt_->text()).isEmpty()) {
            TextoIngresado = txt_->text();
            Buscar = TextoIngresado;
        } else {
            TextoIngresado = Buscar;
        }
        CargarCalendario();
        txt_->setFocus();
        return;
    }
    // Set by LstBusqueda_Click while it writes a row's description; searching that text would
    // replace the list with the description's own matches.
    if (ClickEnLista) {
        ClickEnLista = false;
        return;
    }
    lst_->clear();
    TextoIngresado = txt_->text();
    // A table named FECHA never searches, and Buscar is left as it is.
    if (EsFecha(estado_.Tabla)) return;
    if (!Buscar.isEmpty() && !estado_.Tabla.isEmpty()) {
        const quint64 esta = ++busquedaActual_;
        // The statement is built from estado_, the typed text and idLista; an empty result leaves
        // the list cleared.
        const std::vector<codesearch::FilaBusqueda> filas = conexion_.Buscar(estado_, Buscar, idLista);
        // Only the latest text fills the list: a search that a newer keystroke overtook while
        // its statement ran leaves the list to the newer one.
        if (esta == busquedaActual_ && !filas.empty()) {
            QStringList textos;
            textos.reserve(qsizetype(filas.size()));
            for (const auto& f : filas) textos << codesearch::FilaLista(f.descripcion, f.codigo);
            lst_->show();
            lst_->addItems(textos);
        }
    } else {
        lst_->clear();
    }
    // Buscar is emptied after each search, so a later call with no new keystroke searches nothing.
    Buscar.clear();
}

void BusquedaCodigo::TxtBusqueda_Change()
{
    // Every text change, typed or written by code, lands here; CodigoNoConfirmado keeps the raw
    // text.
    Buscar = txt_->text();
    CodigoNoConfirmado = Buscar;
    Busqueda();
}

void BusquedaCodigo::ObtieneCodigo(bool DesdeTxt)
{
    if (DesdeTxt) {
        // From the field: a calendar date is normalized by FechaEntregada, any other text only
        // trimmed.
        Codigo = CalendarioVisible() ? FechaEntregada(txt_->text()) : vb::Trim(txt_->text());
    } else if (CalendarioVisible()) {
        // From the calendar: the field already holds the picked cell's date, and the calendar
        // closes.
        Codigo = FechaEntregada(txt_->text());
        calendar_->hide();
    } else {
        QListWidgetItem* fila = lst_->currentItem();
        // From the list: only a current row that is also selected gives a code, read back by
        // CodigoDeFila; otherwise Codigo is empty.
        Codigo = fila && fila->isSelected() ? codesearch::CodigoDeFila(fila->text()) : QString();
    }
    // The host is told in every case, also with an empty Codigo, which is what Esc and the cross
    // hand back.
    Q_EMIT CodigoSeleccionado();
}

void BusquedaCodigo::EnterEnTexto()
{
    // The add is offered only when the plus shows, the list is empty and the trimmed text has more
    // than 4 characters: TORNO with no matches asks, TUBO hands back as typed.
    if (imgMas_->isHidden() || lst_->count() > 0 || vb::Trim(txt_->text()).size() <= 4) {
        ObtieneCodigo(true);
        return;
    }
    const int r = platform::MsgBox(codesearch::NombreCorto(estado_.Tabla) + QStringLiteral("\r\n") +
                                       QStringLiteral("Desea dar de alta un registro nuevo?"),
                                   vb::vbYesNo, QStringLiteral("Aviso al operador"));
    if (r == vb::vbYes)
        imgMas_Click();
    else
        ObtieneCodigo(true);
}

void BusquedaCodigo::LstBusqueda_Click()
{
    QListWidgetItem* fila = lst_->currentItem();
    if (!fila) return;
    // The description written into the typing field starts no search; the flag is dropped
    // right after, so an unchanged text does not leave it set to swallow the next keystroke.
    ClickEnLista = true;
    // DescripcionDeFila drops the last 50 characters and trims, which leaves the description of a
    // FilaLista row.
    txt_->setText(codesearch::DescripcionDeFila(fila->text()));
    ClickEnLista = false;
}

void BusquedaCodigo::IMGOK_Click()
{
    QListWidgetItem* fila = lst_->currentItem();
    // The tick picks a selected, non-blank list row; otherwise it acts as Enter in the field, add
    // offer included.
    if (fila && fila->isSelected() && !vb::Trim(fila->text()).isEmpty())
        ObtieneCodigo(false);
    else
        EnterEnTexto();
}

void BusquedaCodigo::ImgX_Click()
{
    // Clearing raises a text change that searches nothing and empties the list before the empty
    // code goes back.
    txt_->clear();
    ObtieneCodigo(true);
}

void BusquedaCodigo::imgMas_Click()
{
    // Alta runs the duplicate test, the new code and the INSERT with today's date; the switch only
    // decides what the box shows.
    const auto r = conexion_.Alta(estado_, txt_->text(), Cuenta, QDate::currentDate());
    using R = codesearch::ConexionBusqueda::ResultadoAlta;
    switch (r.estado) {
        // Nothing was done, and nothing is shown.
        case R::Nada:
            return;
        case R::Duplicado:
        case R::Error:
            platform::MsgBox(r.mensaje, vb::vbOKOnly);
            return;
        // The new code is written into the field and the message shown, but the code is not handed
        // back; Hecho hands it back at once.
        case R::HechoSinInput:
            txt_->setText(r.codigo);
            platform::MsgBox(r.mensaje, vb::vbOKOnly);
            return;
        case R::Hecho:
            txt_->setText(r.codigo);
            ObtieneCodigo(true);
            return;
    }
}

void BusquedaCodigo::UserControl_KeyDown(qint16& KeyCode, int Shift)
{
    Q_UNUSED(Shift);
    // Esc leaves the box from any of its controls; taken here, so the host gets one event.
    if (KeyCode == 27) {
        txt_->clear();
        Buscar.clear();
        ObtieneCodigo(true);
        // Zeroing KeyCode is how eventFilter learns the key was taken and swallows it.
        KeyCode = 0;
    }
}

void BusquedaCodigo::TxtBusqueda_KeyDown(qint16& KeyCode, int Shift)
{
    Q_UNUSED(Shift);
    // Only Down (40) is handled: it moves into the list, selects the first row and copies its
    // description; with the calendar up it is only swallowed.
    if (KeyCode != 40) return;
    if (!CalendarioVisible()) {
        lst_->setFocus();
        if (lst_->count() > 0) {
            lst_->setCurrentRow(0);
            // The row is selected explicitly because ObtieneCodigo and IMGOK_Click read a code
            // only from a selected row.
            lst_->currentItem()->setSelected(true);
            LstBusqueda_Click();
        }
    }
    KeyCode = 0;
}

void BusquedaCodigo::TxtBusqueda_KeyPress(qint16& KeyAscii)
{
    if (KeyAscii == 13) {
        EnterEnTexto();
        KeyAscii = 0;
        return;
    }
    // Other characters go to the date mask, which does nothing unless the field's tag is FECHA.
    ClsDatosOk(txt_, KeyAscii);
}

void BusquedaCodigo::LstBusqueda_DblClick()
{
    ObtieneCodigo(false);
}

void BusquedaCodigo::LstBusqueda_KeyPress(qint16& KeyAscii)
{
    if (KeyAscii != 13) return;
    ObtieneCodigo(false);
    KeyAscii = 0;
}

void BusquedaCodigo::LstBusqueda_KeyUp(qint16& KeyCode, int Shift)
{
    Q_UNUSED(Shift);
    if (KeyCode != 8) return;
    const QString t = vb::Trim(txt_->text());
    // Backspace in the list cuts the field to its trimmed length less one, counted from the
    // untrimmed start: "ABC  " becomes "AB", and the change searches again.
    if (!t.isEmpty()) txt_->setText(txt_->text().left(t.size() - 1));
}

void BusquedaCodigo::OptDia_KeyPress(int Index, qint16& KeyAscii)
{
    Q_UNUSED(Index);
    // Enter on a day cell hands back the date already written into the field.
    if (KeyAscii != 13) return;
    ObtieneCodigo(false);
    KeyAscii = 0;
}

bool BusquedaCodigo::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn && watched == txt_) {
        const int largo = int(txt_->text().size());
        // Entering the field puts the caret at selStartInicial_ when the calendar is up and that
        // place fits the text, else at the end.
        txt_->setCursorPosition(CalendarioVisible() && selStartInicial_ <= largo ? selStartInicial_ : largo);
        return false;
    }
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) return false;
    auto* k = static_cast<QKeyEvent*>(event);
    const int Shift = forms::ShiftFromQt(k->modifiers());
    qint16 KeyCode = qint16(forms::KeyCodeFromQt(k->key()));
    // Key releases only serve the list's Backspace and are never swallowed.
    if (event->type() == QEvent::KeyRelease) {
        if (watched == lst_) LstBusqueda_KeyUp(KeyCode, Shift);
        return false;
    }
    // A handler takes a key by zeroing it; a key whose code was already 0 never counts as taken.
    const auto tomada = [](qint16 antes, qint16 despues) { return antes != 0 && despues == 0; };
    const qint16 codigo = KeyCode;
    UserControl_KeyDown(KeyCode, Shift);
    if (tomada(codigo, KeyCode)) return true;
    if (watched == txt_) {
        TxtBusqueda_KeyDown(KeyCode, Shift);
        if (tomada(codigo, KeyCode)) return true;
    }
    // Enter hands back whatever modifier is held with it.
    const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
    // KeyAsciiFromQt gives 0 for keys with no character, which then pass on untouched.
    qint16 KeyAscii = enter ? qint16(13) : forms::KeyAsciiFromQt(k);
    if (KeyAscii == 0) return false;
    if (watched == txt_) {
        TxtBusqueda_KeyPress(KeyAscii);
    } else if (watched == lst_) {
        LstBusqueda_KeyPress(KeyAscii);
    } else {
        // Pictures, lists, labels and the calendar frame match no day cell, so their keys pass on.
        const auto celda = std::find(std::begin(optDia_), std::end(optDia_), watched);
        if (celda == std::end(optDia_)) return false;
        OptDia_KeyPress(int(celda - std::begin(optDia_)), KeyAscii);
    }
    // A key is swallowed only when a press handler zeroed KeyAscii; a digit in a date field is,
    // because ClsDatosOk writes it itself.
    return KeyAscii == 0;
}

// ---- month calendar ----

QString BusquedaCodigo::NombreMes(int nro)
{
    static const char* nombres[12] = {"Enero", "Febrero", "Marzo",      "Abril",   "Mayo",      "Junio",
                                      "Julio", "Agosto",  "Septiembre", "Octubre", "Noviembre", "Diciembre"};
    // Any number outside 1..12 gives an empty name.
    return nro >= 1 && nro <= 12 ? QLatin1String(nombres[nro - 1]) : QString();
}

qint16 BusquedaCodigo::Nromes(const QString& nombre)
{
    // Case-insensitive; 0 when the text names no month, which CmbMes_Click takes as no month.
    for (int i = 1; i <= 12; ++i)
        if (nombre.compare(NombreMes(i), Qt::CaseInsensitive) == 0) return qint16(i);
    return 0;
}

qint16 BusquedaCodigo::CantidadDeDiasDelmes(int Mes, const QVariant& año)
{
    // December is 31 without reading the year; other months ask QDate, so February 2024 gives 29
    // and a year text that makes no valid date gives 0.
    if (Mes == 12) return 31;
    const int y = int(vb::Val(vb::CStr(año)));
    const QDate d(y, Mes, 1);
    return d.isValid() ? qint16(d.daysInMonth()) : 0;
}

void BusquedaCodigo::CargarMesAño()
{
    cmbMes_->clear();
    for (int i = 1; i <= 12; ++i) cmbMes_->addItem(NombreMes(i));
    cmbMes_->setCurrentIndex(QDate::currentDate().month() - 1);
    cmbAno_->clear();
    // 120 years, 1930 to 2049.
    for (int y = 1930; y <= 2049; ++y) cmbAno_->addItem(QString::number(y));
    cmbAno_->setCurrentText(QString::number(QDate::currentDate().year()));
}

void BusquedaCodigo::ArmarAlmanaque(int Mes, const QVariant& año)
{
    const int y = int(vb::Val(vb::CStr(año)));
    const QDate primero(y, Mes, 1);
    // A month text that names no month leaves the grid as it was.
    if (!primero.isValid()) return;
    // dayOfWeek runs 1 (Monday) to 7 (Sunday), so % 7 puts Sunday in cell 0; a month starting on
    // Wednesday fills from cell 3.
    const int celdaInicial = primero.dayOfWeek() % 7;  // Sunday first
    const int n = CantidadDeDiasDelmes(Mes, año);
    int d = 1;
    for (int i = 0; i < 42; ++i) {
        CeldaDia* c = optDia_[i];
        QFont f = c->font();
        f.setBold(true);
        c->setFont(f);
        // Cells before the first day or after the last are disabled dots: a 30-day month from cell
        // 3 fills cells 3 to 32 with 1 to 30.
        if (i < celdaInicial || i > celdaInicial + n - 1) {
            c->setText(QStringLiteral("."));
            c->setEnabled(false);
            ColorTexto(c, Qt::black);
        } else {
            c->setText(QString::number(d));
            c->setEnabled(true);
            const int dow = QDate(y, Mes, d).dayOfWeek();
            // Saturdays and Sundays (6 and 7) are painted red, the other days blue.
            ColorTexto(c, dow >= 6 ? QColor(255, 0, 0) : QColor(0, 0, 255));
            ++d;
        }
        // CalendarioListo stays false until the whole grid is built and unchecked, the flag
        // OptDia_Click waits for.
        CalendarioListo = false;
        c->setChecked(false);
    }
    CalendarioListo = true;
}

void BusquedaCodigo::Seleccionar(int DIA)
{
    // The dots are repainted black, leaving the day colours as ArmarAlmanaque set them.
    for (CeldaDia* c : optDia_)
        if (c->text() == QLatin1String(".")) ColorTexto(c, Qt::black);
    CalendarioListo = false;
    for (CeldaDia* c : optDia_) c->setChecked(false);
    // A DIA outside 0..41 leaves every cell unchecked.
    if (DIA >= 0 && DIA < 42) optDia_[DIA]->setChecked(true);
    CalendarioListo = true;
}

qint16 BusquedaCodigo::IndCaption(const QString& Caption) const
{
    // The first cell whose caption matches; 0 when none does.
    for (int i = 0; i < 42; ++i)
        if (optDia_[i]->text().compare(Caption, Qt::CaseInsensitive) == 0) return qint16(i);
    return 0;
}

void BusquedaCodigo::CargarCalendario()
{
    calendar_->show();
    lst_->hide();
    // The field takes the ten places of a dd/MM/yyyy date, and writing Buscar into it raises a
    // text change.
    txt_->setMaxLength(10);
    txt_->setText(Buscar);
    const int largo = int(txt_->text().size());
    txt_->setCursorPosition(selStartInicial_ <= largo ? selStartInicial_ : largo);
    const QDate hoy = QDate::currentDate();
    // The lists are filled only once (fewer than 2 months loaded), and the grid then shows today
    // with today's cell checked.
    if (cmbMes_->count() < 2) {
        CargarMesAño();
        ArmarAlmanaque(hoy.month(), hoy.year());
        Seleccionar(IndCaption(QString::number(hoy.day())));
        cmbMes_->setCurrentText(NombreMes(hoy.month()));
        cmbAno_->setCurrentText(QString::number(hoy.year()));
    }
    const QString b = vb::Trim(Buscar);
    // Only a trimmed text of exactly 10 characters that vb::IsDate accepts moves the grid; an
    // eight-character "03/12/26" leaves it as it was.
    if (b.size() == 10 && vb::IsDate(b)) {
        if (const auto f = vb::ParseDate(b)) {
            const QDate d = f->date();
            ArmarAlmanaque(d.month(), d.year());
            // The date written back in its own form keeps the caret where the user goes on typing.
            const int caret = txt_->cursorPosition();
            txt_->setText(d.toString(QStringLiteral("dd/MM/yyyy")));
            txt_->setCursorPosition(caret);
            Seleccionar(IndCaption(QString::number(d.day())));
            cmbMes_->setCurrentText(NombreMes(d.month()));
            cmbAno_->setCurrentText(QString::number(d.year()));
        }
    }
    txt_->setFocus();
}

QString BusquedaCodigo::FechaDeCelda(int i) const
{
    // The date is built from the cell's caption, the month list's text through Nromes and the year
    // list's text, blanks removed: 7, Marzo, 2026 give "07/03/2026".
    const QString dia = optDia_[i]->text().remove(QLatin1Char(' '));
    const QString mes = QString::number(Nromes(cmbMes_->currentText().remove(QLatin1Char(' '))));
    return dia.rightJustified(2, QLatin1Char('0')) + QLatin1Char('/') +
           mes.rightJustified(2, QLatin1Char('0')) + QLatin1Char('/') +
           cmbAno_->currentText().remove(QLatin1Char(' '));
}

void BusquedaCodigo::OptDia_Click(int Index)
{
    // Ignored while the grid is being rebuilt or its checks cleared.
    if (!CalendarioListo) return;
    const QString caption = optDia_[Index]->text();
    txt_->setText(FechaDeCelda(Index));
    // Checking again by caption leaves only the clicked day checked.
    Seleccionar(IndCaption(caption));
}

void BusquedaCodigo::OptDia_DblClick(int Index)
{
    // Unlike a single click this does not wait for CalendarioListo; the date is written and handed
    // back at once.
    txt_->setText(FechaDeCelda(Index));
    ObtieneCodigo(false);
}

void BusquedaCodigo::CmbMes_Click()
{
    const int mes = Nromes(cmbMes_->currentText());
    // A typed month text that names no month leaves the grid as it was.
    if (mes == 0) return;
    ArmarAlmanaque(mes, cmbAno_->currentText());
}

void BusquedaCodigo::CmbAño_Click()
{
    // The month the two lists show, whichever of them changed.
    CmbMes_Click();
}

void BusquedaCodigo::ClsDatosOk(QLineEdit* Textos, qint16& KeyAscii)
{
    // Only a field tagged FECHA gets the mask; any other text is left to the line edit.
    if (!Textos || !EsFecha(forms::Tag(Textos))) return;
    // A shorter text is first filled to the whole mask, so a date can be typed into an empty field.
    QString s = Textos->text().left(10).leftJustified(10, QLatin1Char(' '));
    int p = forms::SelStart(Textos);
    // p is the 1-based place the key acts on; a caret at 0 acts on place 1.
    if (p == 0) p = 1;
    s[2] = QLatin1Char('/');
    s[5] = QLatin1Char('/');
    const auto poner = [&](const QString& t) { forms::SetTextLikeVb(Textos, t); };
    if (KeyAscii >= '0' && KeyAscii <= '9') {
        // Places 3 and 6 hold the slashes, so a digit aimed there goes to the next place.
        if (p == 3) p = 4;
        if (p == 6) p = 7;
        if (p <= s.size()) s[p - 1] = QChar(KeyAscii);
        poner(s);
        const int limite = Textos->maxLength();
        // The caret moves one place on unless p has reached the length limit; a digit at place 2
        // leaves it at 3.
        p = p < limite ? p + 1 : Textos->cursorPosition();
        Textos->setCursorPosition(p);
    } else if (KeyAscii == 8) {
        // Backspace on a slash place steps back to the place before it, which is blanked.
        if (p == 3) p = 2;
        if (p == 6) p = 5;
        if (p <= s.size()) s[p - 1] = QLatin1Char(' ');
        poner(s);
        p = p > 1 ? p - 1 : Textos->cursorPosition();
        Textos->setCursorPosition(p);
    }
    // Every place but the two slashes that holds no digit becomes a blank.
    for (int i = 0; i < s.size(); ++i)
        if (i != 2 && i != 5 && !s[i].isDigit()) s[i] = QLatin1Char(' ');
    poner(s);
    Textos->setCursorPosition(p);
    // Every key on a date field is zeroed, so the filter swallows it and the line edit never
    // inserts it; a letter changes nothing.
    KeyAscii = 0;
}

}  // namespace codesearch

#include "busqueda_codigo.moc"
