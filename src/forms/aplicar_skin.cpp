// Form appearance: skin style sheet, fonts, flat look, command-bar palette and icon.

#include "forms/aplicar_skin.h"

#include <QIcon>
#include <QMetaObject>
#include <QMetaProperty>
#include <QStyle>
#include <QWidget>

#include "core/command_line.h"
#include "db/db_dll.h"
#include "forms/control_types.h"
#include "platform/runtime/app_info.h"
#include "platform/runtime/vb_runtime.h"
#include "platform/suite/info_equipo.h"
#include "platform/suite/lector_ini.h"
#include "platform/suite/utilidades_suite.h"

qint16 gEstiloSkin = 0;

namespace {

const char* const kIni = "qv215tz.ini";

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

struct Colores {
    const char* fondo;      // window background
    const char* borde;      // flat borders
    const char* boton;      // button face
    const char* botonAlto;  // button face under the mouse
    const char* barra;      // status bar
};

Colores ColoresDeEstilo(qint16 estilo)
{
    switch (estilo) {
        case 1:
            return {"#eef3f8", "#7a96b4", "#f4f8fc", "#dbe8f5", "#dfe8f1"};  // Vista
        case 2:
            return {"#ece9d8", "#7f9db9", "#f5f4ea", "#fdf3cf", "#e3dfc9"};  // Luna
        case 3:
            return {"#ebe9ed", "#8c97a8", "#f6f6f8", "#e3e9f4", "#dcdde4"};  // Royale
        case 4:
            return {"#e6e6e6", "#8e8e8e", "#f4f4f4", "#dadada", "#cfcfcf"};  // iTunes
        default:
            return {"#e3efff", "#8db2e3", "#f2f7ff", "#ffe8a6", "#d4e3f7"};  // Office 2007
    }
}

void Repulir(QWidget* w)
{
    w->style()->unpolish(w);
    w->style()->polish(w);
    w->update();
}

void AplicarFuente(QWidget* control, const QString& tipo, const AparienciaPuesto& ap)
{
    if (!gUtilidades->EstaEnLista(tipo, TiposConFuente())) return;
    QFont f = control->font();
    if (f.family().compare(QLatin1String("Marlett"), Qt::CaseInsensitive) == 0) return;
    if (f.pointSizeF() > 12) return;
    f.setFamily(ap.fuente);
    if (ap.tamano > 0) f.setPointSizeF(ap.tamano);
    control->setFont(f);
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

AparienciaPuesto LeerAparienciaPuesto()
{
    const QString base = gInfoEquipo->Identidad().toUpper() + QLatin1Char('_') + gDB->gDBName.toUpper();
    const QString archivo = QString::fromLatin1(kIni);
    AparienciaPuesto ap;
    ap.fuente = vb::Trim(gLectorIni->Leer(archivo, base + QStringLiteral("Font"), QStringLiteral("Font"),
                                          QStringLiteral("Segoe UI")));
    ap.tamano = vb::Val(vb::Trim(gLectorIni->Leer(archivo, base + QStringLiteral("FontSize"),
                                                  QStringLiteral("FontSize"), QStringLiteral("9"))));
    const double estilo = vb::Val(gLectorIni->Leer(archivo, base + QStringLiteral("Styles"),
                                                   QStringLiteral("Styles"), QStringLiteral("4")));
    const double redondeado = vb::Round(estilo);
    // A value outside the 16-bit range cannot be held by the style global: it reads as no style.
    ap.estilo = (redondeado >= -32768 && redondeado <= 32767) ? qint16(redondeado) : qint16(0);
    return ap;
}

SkinDeEstilo SkinParaEstilo(qint16 estilo)
{
    switch (estilo) {
        case 1:
            return {QStringLiteral("Styles\\Vista.cjstyles"), QString()};
        case 2:
            return {QStringLiteral("Styles\\WinXP.Luna.cjstyles"), QString()};
        case 3:
            return {QStringLiteral("Styles\\WinXP.Royale.cjstyles"), QString()};
        case 4:
            return {QStringLiteral("Styles\\iTunes"), QStringLiteral("Normalitunes.ini")};
        default:
            return {QStringLiteral("Styles\\Office2007.cjstyles"), QString()};
    }
}

QString HojaDeEstilo(qint16 estilo, const QString& formName)
{
    const Colores c = ColoresDeEstilo(estilo);
    QString sheet;
    if (!formName.isEmpty())
        sheet += QStringLiteral("#%1 { background-color: %2; }\n").arg(formName, QLatin1String(c.fondo));
    sheet += QStringLiteral(
                 "QStatusBar { background-color: %1; border-top: 1px solid %2; }\n"
                 "QStatusBar::item { border: none; border-right: 1px solid %2; }\n"
                 "QStatusBar QLabel { padding: 1px 4px; }\n"
                 "QLineEdit[Appearance=\"0\"], QComboBox[Appearance=\"0\"] { border: 1px solid %2; "
                 "background-color: white; padding: 1px 3px; }\n"
                 "QPushButton[Appearance=\"0\"] { border: 1px solid %2; background-color: %3; padding: 3px "
                 "12px; }\n"
                 "QPushButton[Appearance=\"0\"]:hover { background-color: %4; }\n"
                 "QPushButton[Appearance=\"0\"]:pressed { background-color: %2; }\n")
                 .arg(QLatin1String(c.barra), QLatin1String(c.borde), QLatin1String(c.boton),
                      QLatin1String(c.botonAlto));
    return sheet;
}

qint16 TemaDeEstilo(qint16 estilo)
{
    switch (estilo) {
        case 0:
            return 1;
        case 1:
            return 2;
        case 2:
            return 3;
        case 3:
            return 4;
        case 4:
            return 5;
        default:
            return 2;
    }
}

void AplicarSkin(QWidget* form, bool flat)
{
    if (!form) return;
    const AparienciaPuesto ap = LeerAparienciaPuesto();
    gEstiloSkin = ap.estilo;

    // The skin: its name stays on the form (what the skin component would have loaded), and its
    // style sheet gives the look.
    const SkinDeEstilo skin = SkinParaEstilo(ap.estilo);
    form->setProperty("SkinPath", QString(gUtilidades->AgregarBarra(platform::ProgramFolder()) + skin.ruta));
    form->setProperty("SkinIni", skin.ini);
    form->setAttribute(Qt::WA_StyledBackground, true);
    form->setStyleSheet(HojaDeEstilo(ap.estilo, form->objectName()));
    const qint16 paleta = TemaDeEstilo(ap.estilo);

    if (form->objectName().compare(QLatin1String("FRMMdi"), Qt::CaseInsensitive) != 0) {
        for (QWidget* control : forms::FormControls(form)) {
            const QString tipo = forms::VbTypeName(control);
            AplicarFuente(control, tipo, ap);
            if (flat) AplicarAspectoPlano(control, tipo);
        }
    }

    // Command bars are found by type whatever their name; a bar lacking a member is left as it is.
    for (QWidget* control : form->findChildren<QWidget*>()) {
        const QString tipo = QString::fromLatin1(control->metaObject()->className());
        if (tipo != QLatin1String("UtilNetBar") && tipo != QLatin1String("UtilNet")) continue;
        const QMetaObject* mo = control->metaObject();
        const int theme = mo->indexOfProperty("Theme");
        if (theme >= 0) mo->property(theme).write(control, int(paleta));
        QMetaObject::invokeMethod(control, "ApplyColorStyle", Qt::DirectConnection, Q_ARG(int, int(paleta)));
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
        if (i >= 0) bar->metaObject()->property(i).write(bar, gFlatToolbars);
    }
    vb::DoEvents();
}
