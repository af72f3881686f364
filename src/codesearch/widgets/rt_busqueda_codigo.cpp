#include "codesearch/widgets/rt_busqueda_codigo.h"

#include <algorithm>
#include <deque>
#include <memory>
#include <vector>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QSet>
#include <QWindow>

#include "codesearch/widgets/busqueda_codigo.h"
#include "db/db_dll.h"
#include "forms/busqueda_formularios.h"
#include "forms/control_types.h"
#include "forms/dll_texto.h"
#include "platform/runtime/vb_runtime.h"

namespace codesearch {

namespace Rt_BusquedaCodigo {

namespace {

bool EtiquetaIgnorada(const QString& tag)
{
    const QString t = vb::Trim(tag);
    for (const char* n : {"TA_CODIGOSPOSTALES", "ZONA"})
        if (t.compare(QLatin1String(n), Qt::CaseInsensitive) == 0) return true;
    for (const char* n :
         {"V_MA_PRECIOSCAB", "CLASEPR", "VT_MAPINFO_CALLES", "MAPINFO_LOCALIDADES", "MAPINFO_LOCALIDADESCP",
          "AP_COMPROBANTES", "NROPRCOSTO", "REC", "OT_E", "MA_CUENTASSUC"})
        if (tag.compare(QLatin1String(n), Qt::CaseInsensitive) == 0) return true;
    return false;
}

bool ConAtajo(const QKeyEvent* event)
{
    return event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
}

// The keys whose last press was an editing shortcut; a host may see a release more than once, so
// a key leaves the set only when it is pressed again without Ctrl or Alt. One keyboard: one set
// for every host.
QSet<int>& TeclasDeAtajo()
{
    static QSet<int> teclas;
    return teclas;
}

bool TeclaDeBusqueda(int k)
{
    return k == 116 || k == 32 || (k >= 48 && k <= 57) || (k >= 65 && k <= 90) || (k >= 96 && k <= 122) ||
           k == 46 || k == 8;
}

// The keys typed into a window while the box is being placed over one of its fields. The
// placement can yield to the message loop (the box's first configuration read does, in a new
// window), and a key handled there would reach a control that the box has not yet taken over: the
// field, or the typing field before its text and caret are in place. Such keys wait at the window,
// which receives every key before it hands it to the control with its focus, and once the
// placement is over they go to the window again in the order typed, as if they came just after it.
// Placements inside the delivery (a released key that places the box again) share the one queue,
// so no key overtakes an earlier one. The filter sits on the window, not on the application: a
// filter added to the application while its filters handle the key being released would run one
// of them a second time on that key.
class TeclasEnEspera : public QObject {
public:
    static void Retener(QWidget* campo)
    {
        TeclasEnEspera& t = Una();
        ++t.colocaciones_;
        QWindow* w = campo ? campo->window()->windowHandle() : nullptr;
        if (!w || std::find(t.ventanas_.begin(), t.ventanas_.end(), w) != t.ventanas_.end()) return;
        t.ventanas_.emplace_back(w);
        w->installEventFilter(&t);
    }

    static void Soltar()
    {
        TeclasEnEspera& t = Una();
        if (--t.colocaciones_ > 0) return;
        for (const QPointer<QWindow>& w : t.ventanas_)
            if (w) w->removeEventFilter(&t);
        t.ventanas_.clear();
        while (!t.cola_.empty()) {
            Retenida r = std::move(t.cola_.front());
            t.cola_.pop_front();
            if (r.ventana) QCoreApplication::sendEvent(r.ventana, r.tecla.get());
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) return false;
        auto* w = qobject_cast<QWindow*>(watched);
        if (!w) return false;
        cola_.push_back({w, std::unique_ptr<QEvent>(event->clone())});
        return true;
    }

private:
    struct Retenida {
        QPointer<QWindow> ventana;
        std::unique_ptr<QEvent> tecla;
    };

    static TeclasEnEspera& Una()
    {
        static TeclasEnEspera t;
        return t;
    }

    int colocaciones_ = 0;
    std::vector<QPointer<QWindow>> ventanas_;
    std::deque<Retenida> cola_;
};

// Holds the keys of the field's window for as long as it lives.
struct Colocando {
    explicit Colocando(QWidget* campo) { TeclasEnEspera::Retener(campo); }
    ~Colocando() { TeclasEnEspera::Soltar(); }
    Colocando(const Colocando&) = delete;
    Colocando& operator=(const Colocando&) = delete;
};

void Ubicar(BusquedaCodigo* b, QLineEdit* t, const QString& tag, const QString& Posicion)
{
    const int veinte = vb::TwipsToPixels(20);
    QPoint lugar(0, 0);
    if (Posicion == QLatin1String("0")) {
        // The field's place in the box's own container, however deep the frames that hold it.
        QWidget* contenedor = b->parentWidget();
        lugar = contenedor && (contenedor == t || contenedor->isAncestorOf(t))
                    ? t->mapTo(contenedor, QPoint(0, 0))
                    : t->pos();
        lugar.ry() -= veinte;
    } else if (Posicion == QLatin1String("1")) {
        lugar = t->pos();
        lugar.ry() -= veinte;
    }
    b->setSelStartInicial(t->cursorPosition());
    b->move(lugar);
    int ancho;
    if (vb::PixelsToTwips(t->width()) > 3900)
        ancho = t->width();
    else
        ancho =
            vb::TwipsToPixels(tag.compare(QLatin1String("FECHA"), Qt::CaseInsensitive) == 0 ? 2295 : 3900);
    b->resize(ancho, b->height());
    b->CodigoAnt = t->text();
    b->CodigoNoConfirmado = t->text();
    b->resize(b->width(), 10 * t->height());
    b->show();
    b->raise();
    b->setFocus();
    b->Buscar = t->text();
    b->Busqueda();
    if (tag.toUpper() != QLatin1String("FECHA")) t->setText(b->CodigoAnt);
    b->show();
}

}  // namespace

void UbicarBusqueda(BusquedaCodigo* Busqueda, QLineEdit* Texto, qint16 KeyCode, const QString& Posicion)
{
    if (!Busqueda || !Texto) return;
    const QString guardada = forms::Tag(Texto);
    if (EtiquetaIgnorada(guardada)) return;
    QString tag = guardada;
    if (tag.compare(QLatin1String("Vt_TA_Cpte"), Qt::CaseInsensitive) == 0) {
        tag = QStringLiteral("V_TA_Cpte");
        forms::SetTag(Texto, tag);
    }
    const Colocando colocando(Texto);
    if (TeclaDeBusqueda(KeyCode) && Busqueda->BusquedaDisponible(tag)) {
        if (KeyCode == 116 || Busqueda->isHidden()) {
            Ubicar(Busqueda, Texto, tag, Posicion);
        } else {
            Busqueda->Buscar = Texto->text();
            Busqueda->Busqueda();
        }
    }
    forms::SetTag(Texto, guardada);
}

void TeclaPresionada(const QKeyEvent* event)
{
    if (ConAtajo(event))
        TeclasDeAtajo().insert(event->key());
    else
        TeclasDeAtajo().remove(event->key());
}

int CodigoTecla(const QKeyEvent* event)
{
    // An editing shortcut (Ctrl+A, Ctrl+C ...) types nothing: the box does not open on it.
    if (ConAtajo(event)) return 0;
    if (event->type() == QEvent::KeyRelease && TeclasDeAtajo().contains(event->key())) return 0;
    const int k = event->key();
    if (k >= Qt::Key_F1 && k <= Qt::Key_F12) return 112 + (k - Qt::Key_F1);
    if (k >= Qt::Key_0 && k <= Qt::Key_9 && (event->modifiers() & Qt::KeypadModifier))
        return 96 + (k - Qt::Key_0);
    if (k == Qt::Key_Space) return 32;
    if (k == Qt::Key_Delete) return 46;
    return forms::KeyCodeFromQt(k);
}

}  // namespace Rt_BusquedaCodigo

namespace {

// The host side on one form: the box, the field that last had the focus, the key releases of
// the array's fields and the box's event.
class EnlaceFormulario : public QObject {
    Q_OBJECT
public:
    EnlaceFormulario(QWidget* form, const forms::MatrizControles& array) : QObject(form)
    {
        setObjectName(QStringLiteral("EnlaceBusquedaCodigo"));
        caja_ = new BusquedaCodigo(form);
        caja_->setObjectName(QStringLiteral("BusquedaCodigo1"));
        Agregar(array);
        connect(caja_, &BusquedaCodigo::CodigoSeleccionado, this, [this] { CodigoSeleccionado(); });
        connect(caja_, &BusquedaCodigo::LostFocus, caja_, &QWidget::hide);
    }

    void Agregar(const forms::MatrizControles& array)
    {
        for (int i = array.LBound(); i <= array.UBound(); ++i)
            if (QLineEdit* t = array(i)) t->installEventFilter(this);
    }
    BusquedaCodigo* Caja() const { return caja_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* t = qobject_cast<QLineEdit*>(watched);
        if (!t) return false;
        if (event->type() == QEvent::FocusIn) {
            activo_ = t;
        } else if (event->type() == QEvent::KeyPress) {
            Rt_BusquedaCodigo::TeclaPresionada(static_cast<QKeyEvent*>(event));
        } else if (event->type() == QEvent::KeyRelease) {
            auto* k = static_cast<QKeyEvent*>(event);
            if (k->isAutoRepeat()) return false;
            activo_ = t;
            caja_->setGConnString(db::gDB->gConnString);
            caja_->Buscar = t->text();
            Rt_BusquedaCodigo::UbicarBusqueda(caja_, t, qint16(Rt_BusquedaCodigo::CodigoTecla(k)),
                                              QStringLiteral("0"));
        }
        return false;
    }

private:
    void CodigoSeleccionado()
    {
        if (QLineEdit* t = activo_.data()) {
            t->setText(vb::Trim(caja_->Codigo));
            t->setFocus();
            forms::gTexto->ClsKeyDown(13, t);
        }
        caja_->hide();
    }

    BusquedaCodigo* caja_ = nullptr;
    QPointer<QLineEdit> activo_;
};

class BusquedaEnFormularios : public forms::BusquedaFormularios {
public:
    void Adjuntar(QWidget* form, const forms::MatrizControles& array) override
    {
        if (auto* e = form->findChild<EnlaceFormulario*>(QStringLiteral("EnlaceBusquedaCodigo"),
                                                         Qt::FindDirectChildrenOnly)) {
            e->Agregar(array);
            return;
        }
        new EnlaceFormulario(form, array);
    }
};

}  // namespace

void InstalarBusquedaCodigo()
{
    forms::SetBusquedaFormularios(std::make_shared<BusquedaEnFormularios>());
}

BusquedaCodigo* BusquedaDeFormulario(const QWidget* form)
{
    if (!form) return nullptr;
    auto* e = form->findChild<EnlaceFormulario*>(QStringLiteral("EnlaceBusquedaCodigo"),
                                                 Qt::FindDirectChildrenOnly);
    return e ? e->Caja() : nullptr;
}

}  // namespace codesearch

#include "rt_busqueda_codigo.moc"
