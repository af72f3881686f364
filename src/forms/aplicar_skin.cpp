// Form appearance: skin style sheet, fonts, flat look, command-bar palette and icon.

#include "forms/aplicar_skin.h"

#include <QIcon>
#include <QLayout>
#include <QLineEdit>
#include <QMetaObject>
#include <QMetaProperty>
#include <QStyle>
#include <QStyleOption>
#include <QWidget>

#include "commandbar/mod_util_net_bar.h"
#include "core/command_line.h"
#include "db/db_dll.h"
#include "forms/control_types.h"
#include "platform/runtime/app_info.h"
#include "platform/runtime/vb_runtime.h"
#include "platform/suite/utilidades_suite.h"
#include "platform/widgets/skin.h"

namespace forms {

qint16 gEstiloSkin = 0;

namespace {

// Controls whose font follows the workstation's font.
const QStringList& TiposConFuente()
{
    static const QStringList tipos{QStringLiteral("CommandButton"), QStringLiteral("Label"),
                                   QStringLiteral("TextBox"),       QStringLiteral("CheckBox"),
                                   QStringLiteral("OptionButton"),  QStringLiteral("ComboBox"),
                                   QStringLiteral("ListBox"),       QStringLiteral("SSTab"),
                                   QStringLiteral("ListView"),      QStringLiteral("MSFlexGrid")};
    return tipos;
}

void Repulir(QWidget* w)
{
    w->style()->unpolish(w);
    w->style()->polish(w);
    w->update();
}

void AplicarFuente(QWidget* control, const QString& tipo, const platform::AparienciaPuesto& ap)
{
    if (platform::gUtilidades->EstaEnLista(tipo, TiposConFuente()))
        platform::AplicarFuentePuesto(control, ap);
}

// The flat look: the VB properties are kept on the control and the style sheet draws them.
void AplicarAspectoPlano(QWidget* control, const QString& tipo)
{
    if (tipo.compare(QLatin1String("TextBox"), Qt::CaseInsensitive) == 0) {
        control->setProperty("BorderStyle", 1);
        control->setProperty("Appearance", 0);
    } else if (tipo.compare(QLatin1String("ComboBox"), Qt::CaseInsensitive) == 0) {
        control->setProperty("Appearance", 0);
    } else if (tipo.compare(QLatin1String("CommandButton"), Qt::CaseInsensitive) == 0) {
        control->setProperty("Style", 1);
        control->setProperty("Appearance", 0);
    } else {
        return;
    }
    Repulir(control);
}

}  // namespace

qint16 TemaDeEstilo(qint16 estilo)
{
    return commandbar::ModUtilNetBar::PaletaDeCodigo(estilo);
}

void AplicarSkin(QWidget* form, bool flat)
{
    if (!form) return;
    const platform::AparienciaPuesto ap = platform::LeerAparienciaPuesto(db::gDB->gDBName);
    gEstiloSkin = ap.estilo;
    platform::AplicarHojaDeSkin(form, ap.estilo);
    const int paleta = TemaDeEstilo(ap.estilo);

    if (form->objectName().compare(QLatin1String("FRMMdi"), Qt::CaseInsensitive) != 0) {
        for (QWidget* control : forms::FormControls(form)) {
            const QString tipo = forms::VbTypeName(control);
            AplicarFuente(control, tipo, ap);
            if (flat) AplicarAspectoPlano(control, tipo);
        }
    }

    // Command bars are found by type whatever their name; a bar lacking a member is left as it is.
    for (QWidget* control : form->findChildren<QWidget*>()) {
        const QString tipo = vb::TypeName(control);
        if (tipo != QLatin1String("UtilNetBar") && tipo != QLatin1String("UtilNet")) continue;
        const QMetaObject* mo = control->metaObject();
        const int theme = mo->indexOfProperty("Theme");
        if (theme >= 0) mo->property(theme).write(control, paleta);
        QMetaObject::invokeMethod(control, "ApplyColorStyle", Qt::DirectConnection, Q_ARG(int, paleta));
    }
}

void AsignarIcono(QWidget* form)
{
    if (!form) return;
    // The suite's own icon resource is not part of this program: a form without an icon of its
    // own gets the program folder's icon file.
    if (!form->testAttribute(Qt::WA_SetWindowIcon)) {
        const QIcon icono(platform::ProgramFile(QStringLiteral("pcwapty.ico")));
        if (!icono.isNull() && !icono.availableSizes().isEmpty()) form->setWindowIcon(icono);
    }
    if (form->objectName().compare(QLatin1String("FRMMDI"), Qt::CaseInsensitive) == 0) return;
    // StyleBar is written only where a bar has such a member; the suite's bars have none.
    for (const char* nombre : {"UtilNet1", "TBarRep1", "Util0011"}) {
        QObject* bar = form->findChild<QObject*>(QString::fromLatin1(nombre));
        if (!bar) continue;
        const int i = bar->metaObject()->indexOfProperty("StyleBar");
        if (i >= 0) bar->metaObject()->property(i).write(bar, core::gFlatToolbars);
    }
    vb::DoEvents();
}

int AnchoConTodo(QWidget* marco)
{
    if (!marco) return 0;
    // A hidden control of the frame's layouts keeps its place while measured.
    QList<QLayout*> layouts = marco->findChildren<QLayout*>();
    QList<QWidget*> ocultos;
    for (QLayout* l : layouts)
        for (int i = 0; i < l->count(); ++i) {
            QWidget* w = l->itemAt(i)->widget();
            if (!w || !w->isHidden() || w->sizePolicy().retainSizeWhenHidden()) continue;
            QSizePolicy p = w->sizePolicy();
            p.setRetainSizeWhenHidden(true);
            w->setSizePolicy(p);
            ocultos << w;
        }
    auto invalidar = [&layouts] {
        for (QLayout* l : layouts) l->invalidate();
    };
    invalidar();
    marco->ensurePolished();
    const int ancho = marco->minimumSizeHint().width();
    for (QWidget* w : ocultos) {
        QSizePolicy p = w->sizePolicy();
        p.setRetainSizeWhenHidden(false);
        w->setSizePolicy(p);
    }
    invalidar();
    return ancho;
}

QSize TamanoParaTexto(const QLineEdit* box, const QString& texto)
{
    // The text is drawn inside the box's frame and padding, two pixels in from each side of what
    // they leave, and the cursor after its end takes one more.
    QStyleOptionFrame opt;
    opt.initFrom(box);
    opt.rect = QRect(0, 0, 1000, 1000);
    opt.lineWidth = box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, box);
    opt.state |= QStyle::State_Sunken;
    const QRect dentro = box->style()->subElementRect(QStyle::SE_LineEditContents, &opt, box);
    const QFontMetrics fm = box->fontMetrics();
    return {1000 - dentro.width() + 2 * 2 + fm.horizontalAdvance(texto) + 1,
            1000 - dentro.height() + fm.height()};
}

}  // namespace forms
