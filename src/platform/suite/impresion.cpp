/*
 * Base print component with no renderer: ImprimirReporte fails, the closing and discarding calls
 * do nothing, and the joint preview only toggles a flag. The report lookup, the formula quoting
 * and the property store work on their own. ResolverReporte turns backslashes into slashes and
 * picks a folder: the name's own when absolute, else pPathSistema, else the program folder.
 * BuscarReporte then tries the name as given and then with ".rpt", and ExisteReporte builds on
 * that result.
 */
#include "platform/suite/impresion.h"

#include <QDir>
#include <QFileInfo>

#include "platform/runtime/app_info.h"

namespace platform {

OnFirstUse<ImpresionReportes> gImpresion;

// The base component has no renderer: it prints nothing and says so. The program installs the
// renderer's factory on gImpresion at start.
bool ImpresionReportes::ImprimirReporte(const QString&, const QStringList&, const QString&, const QString&,
                                        const QString&, const QString&, const QString&, const QString&,
                                        const QString&, const QString&, const QString&, const QString&)
{
    return false;
}

void ImpresionReportes::CompletarImpresion(int) {}

void ImpresionReportes::DescartarImpresion() {}

void ImpresionReportes::IniciarVistaPreviaConjunta()
{
    vistaPreviaConjunta_ = true;
}

bool ImpresionReportes::CerrarVistaPreviaConjunta()
{
    vistaPreviaConjunta_ = false;
    // Always false, since no preview window exists here; the flag is cleared regardless.
    return false;
}

void ImpresionReportes::AsignarPropiedad(const QString& nombre, const QVariant& valor)
{
    // Names are lowercased both when stored and when read, so "PrintFileName" and "printfilename"
    // share one entry; a repeated name replaces the earlier value.
    propiedades_.insert(nombre.toLower(), valor);
}

QVariant ImpresionReportes::Propiedad(const QString& nombre) const
{
    return propiedades_.value(nombre.toLower());
}

bool ImpresionReportes::ComprobarReporte(const QString&, QString*)
{
    return true;
}

bool ImpresionReportes::VerificarFormulas(const QStringList&)
{
    return true;
}

bool ImpresionReportes::AsignarFormulas(const QStringList& formulas, int)
{
    // The list is stored before the check, so a list that fails VerificarFormulas still travels
    // with every later print.
    Formulas = formulas;
    return VerificarFormulas(formulas);
}

QString ImpresionReportes::TextoFormula(const QString& valor)
{
    QString t = valor;
    // An empty value gives two quotes, an empty formula text.
    t.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + t + QLatin1Char('\'');
}

void DialogoArchivos::ShowOpen()
{
    FileName.clear();
    Cancelado = true;
}

void DialogoImpresora::Mostrar()
{
    Cancelado = true;
}

QString ImpresionReportes::BuscarReporte(const QString& folder, const QString& name)
{
    const QString found = platform::FindFileIgnoringCase(folder, name);
    // A name already ending in ".rpt" never gets a second extension: the first lookup's result is
    // returned even when no such file exists.
    if (QFileInfo(found).isFile() || name.endsWith(QLatin1String(".rpt"), Qt::CaseInsensitive)) return found;
    const QString withExtension = platform::FindFileIgnoringCase(folder, name + QStringLiteral(".rpt"));
    // When neither lookup finds a file, the plain name's lookup result stands.
    return QFileInfo(withExtension).isFile() ? withExtension : found;
}

QString ImpresionReportes::ResolverReporte(const QString& reporte) const
{
    QString path = reporte.trimmed();
    // Paths written with backslashes are split into folder and name correctly only after this.
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (QFileInfo(path).isAbsolute()) {
        const QFileInfo fi(path);
        return BuscarReporte(fi.absolutePath(), fi.fileName());
    }
    QString folder = pPathSistema.trimmed();
    folder.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (folder.isEmpty()) folder = platform::ProgramFolder();
    // cleanPath drops the trailing separator pPathSistema carries, and any "." or ".." parts.
    return BuscarReporte(QDir::cleanPath(folder), path);
}

bool ImpresionReportes::ExisteReporte(const QString& reporte) const
{
    // A blank name is refused before any lookup runs.
    return !reporte.trimmed().isEmpty() && QFileInfo(ResolverReporte(reporte)).isFile();
}

}  // namespace platform
