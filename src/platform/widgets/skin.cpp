/*
 * Reads the workstation's font, font size and style number from the suite INI file, and turns a
 * style number into a skin path and a Qt style sheet. AplicarHojaDeSkin ties the pieces together.
 * It finds or creates the form's SkinFramework child, and LoadSkin stores the path and works out
 * the style number from the file name. ApplyWindow then copies the path and INI name onto the
 * window as properties and sets the sheet HojaDeEstilo builds from that number. Style numbers 1 to
 * 4 have their own palettes and files; every other number falls to the default branch of both
 * switches.
 */
#include "platform/widgets/skin.h"

#include <QWidget>

#include "platform/runtime/app_info.h"
#include "platform/runtime/vb_runtime.h"
#include "platform/suite/info_equipo.h"
#include "platform/suite/lector_ini.h"
#include "platform/suite/utilidades_suite.h"

namespace platform {
namespace {

const char* const kIni = "qv215tz.ini";

// One palette per style, as CSS colour strings that HojaDeEstilo places into its rules.
struct Colores {
    const char* fondo;      // window background
    const char* borde;      // flat borders
    const char* boton;      // button face
    const char* botonAlto;  // button face under the mouse
    const char* barra;      // status bar
};

// Numbers 1 to 4 pick their own palette; 0, 5, negative numbers and anything else take the default
// one, the same style SkinParaEstilo's default file names.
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

}  // namespace

AparienciaPuesto LeerAparienciaPuesto(const QString& baseDatos)
{
    // Section prefix from the upper-cased identity and database: identity "caja1" with database
    // "ventas" gives sections "CAJA1_VENTASFont", "CAJA1_VENTASFontSize" and "CAJA1_VENTASStyles";
    // with no database the prefix is just "CAJA1_".
    const QString base = gInfoEquipo->Identidad().toUpper() + QLatin1Char('_') + baseDatos.toUpper();
    const QString archivo = QString::fromLatin1(kIni);
    AparienciaPuesto ap;
    ap.fuente = vb::Trim(gLectorIni->Leer(archivo, base + QStringLiteral("Font"), QStringLiteral("Font"),
                                          QStringLiteral("Segoe UI")));
    // A tamano of 0 or less is kept as read; AplicarFuentePuesto then leaves the control's size
    // alone and changes only the family.
    ap.tamano = vb::Val(vb::Trim(gLectorIni->Leer(archivo, base + QStringLiteral("FontSize"),
                                                  QStringLiteral("FontSize"), QStringLiteral("9"))));
    // The number is rounded before the range test below, so a stored 70000 becomes style 0 and
    // takes the default look.
    const double estilo = vb::Val(gLectorIni->Leer(archivo, base + QStringLiteral("Styles"),
                                                   QStringLiteral("Styles"), QStringLiteral("4")));
    const double redondeado = vb::Round(estilo);
    // A value outside the 16-bit range cannot be held by a style number: it reads as no style.
    ap.estilo = (redondeado >= -32768 && redondeado <= 32767) ? qint16(redondeado) : qint16(0);
    return ap;
}

// Relative paths with backslash separators; AplicarHojaDeSkin puts the program folder in front.
// Only style 4 names a folder together with an INI file for it.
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
    // The form rule is an id selector on the object name, so it is added only for a named form. It
    // is built as its own string, so the later arg call that fills %1 to %4 of the shared rules
    // never rescans the form's name.
    if (!formName.isEmpty())
        sheet += QStringLiteral("#%1 { background-color: %2; }\n").arg(formName, QLatin1String(c.fondo));
    // Input boxes and buttons are restyled only when they carry the dynamic property Appearance
    // with value 0; the border colour %2 also serves as the pressed button's face.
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

SkinFramework::SkinFramework(QObject* parent) : QObject(parent)
{
    // SkinFramework1() finds the component by this exact name; with another name each call would
    // create a further one.
    setObjectName(QStringLiteral("SkinFramework1"));
}

SkinFramework* SkinFramework::SkinFramework1(QWidget* form)
{
    if (!form) return nullptr;
    auto* skin =
        form->findChild<SkinFramework*>(QStringLiteral("SkinFramework1"), Qt::FindDirectChildrenOnly);
    return skin ? skin : new SkinFramework(form);
}

void SkinFramework::LoadSkin(const QString& skinPath, const QString& iniName)
{
    skinPath_ = skinPath;
    iniName_ = iniName;
    // The style whose skin file the path ends with; any other file looks as Office 2007.
    estilo_ = 0;
    for (qint16 e = 1; e <= 4; ++e) {
        const QString ruta = SkinParaEstilo(e).ruta;
        // Matches either the whole relative path or only its last part, case-insensitively.
        // "C:\App\Styles\WinXP.Luna.cjstyles" matches style 2 on the whole path, and
        // "/opt/app/Vista.cjstyles" matches style 1 on the file name alone. The file is never
        // opened.
        if (skinPath.endsWith(ruta, Qt::CaseInsensitive) ||
            skinPath.endsWith(ruta.section(QLatin1Char('\\'), -1), Qt::CaseInsensitive))
            estilo_ = e;
    }
}

void SkinFramework::ApplyWindow(QWidget* window)
{
    if (!window) return;
    window->setProperty("SkinPath", skinPath_);
    window->setProperty("SkinIni", iniName_);
    // Without this attribute a plain QWidget does not paint the sheet's background-color rule.
    // setStyleSheet replaces any sheet the window had; before any LoadSkin the style is 0 and both
    // properties are empty.
    window->setAttribute(Qt::WA_StyledBackground, true);
    window->setStyleSheet(HojaDeEstilo(estilo_, window->objectName()));
}

void AplicarHojaDeSkin(QWidget* form, qint16 estilo)
{
    SkinFramework* skin = SkinFramework::SkinFramework1(form);
    if (!skin) return;
    const SkinDeEstilo s = SkinParaEstilo(estilo);
    // LoadSkin must run first, because ApplyWindow uses the path and style it stores. The OR keeps
    // any ApplyOptions bits already set.
    skin->LoadSkin(gUtilidades->AgregarBarra(ProgramFolder()) + s.ruta, s.ini);
    skin->setApplyOptions(skin->ApplyOptions() | 1);
    skin->ApplyWindow(form);
}

void AplicarFuentePuesto(QWidget* control, const AparienciaPuesto& apariencia)
{
    QFont f = control->font();
    // The control must not be null. A Marlett font and fonts above 12 points keep their family and
    // size: a 14-point caption stays as it is.
    if (f.family().compare(QLatin1String("Marlett"), Qt::CaseInsensitive) == 0) return;
    if (f.pointSizeF() > 12) return;
    f.setFamily(apariencia.fuente);
    // A font set in pixels reports a point size of -1, so it passes the 12-point test and takes
    // the family; its size changes only when tamano is above 0.
    if (apariencia.tamano > 0) f.setPointSizeF(apariencia.tamano);
    control->setFont(f);
}

}  // namespace platform
