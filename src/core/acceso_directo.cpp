/*
 * Writes desktop-entry launchers for the log-in shortcut. CrearAccesoDirecto turns the title into
 * a file name and escapes the program and its argument text through EscaparArgumentoExec. It then
 * writes the file only when none exists and marks it executable. The desktop folder is the XDG
 * location unless SetCarpetaEscritorio has fixed another one, which CarpetaEscritorio returns
 * first.
 */
#include "core/acceso_directo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include "core/command_line.h"

namespace core {

namespace {

// Function-local static that lives for the whole run. An empty value means no folder is fixed.
QString& CarpetaFijada()
{
    static QString carpeta;
    return carpeta;
}

// A Name or Icon value: string escapes only.
QString EscaparCadena(const QString& valor)
{
    QString out;
    for (const QChar c : valor) {
        if (c == QLatin1Char('\\'))
            out += QStringLiteral("\\\\");
        else
            out += c;
    }
    return out;
}

bool TieneControl(const QString& texto)
{
    for (const QChar c : texto) {
        // Tab and line breaks count as control characters too, so any multi-line text is rejected.
        if (c.unicode() < 0x20 || c.unicode() == 0x7f) return true;
    }
    return false;
}

}  // namespace

QString ArgumentosAccesoDirecto(const QString& servidor, const QString& base, const QString& usuario)
{
    return LineaSesionHija(servidor, base, usuario, QString(), QString(), QString(), QString());
}

QString EscaparArgumentoExec(const QString& argumento, bool* valido)
{
    if (valido) *valido = true;
    if (TieneControl(argumento)) {
        if (valido) *valido = false;
        return QString();
    }
    static const QString reservados = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    // An empty argument is quoted so that it still stands as an argument, written as two quote
    // characters.
    bool citar = argumento.isEmpty();
    for (const QChar c : argumento) {
        if (reservados.contains(c)) citar = true;
    }
    QString paso = argumento;
    if (citar) {
        QString citado = QStringLiteral("\"");
        for (const QChar c : argumento) {
            // Inside the quotes only quote, backquote, dollar and backslash take a backslash.
            if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') ||
                c == QLatin1Char('\\'))
                citado += QLatin1Char('\\');
            citado += c;
        }
        citado += QLatin1Char('"');
        paso = citado;
    }
    // The key's value is a string: its own backslash escape comes on top of the quoting.
    paso = EscaparCadena(paso);
    // Example: a b$ becomes "a b\$" after quoting and "a b\\$" after the string escape. 50% needs
    // no quotes, because % is not reserved, and becomes 50%%.
    paso.replace(QStringLiteral("%"), QStringLiteral("%%"));
    return paso;
}

ResultadoAccesoDirecto CrearAccesoDirecto(const QString& carpeta, const QString& nombre,
                                          const QString& ejecutable, const QString& argumentos,
                                          QString* error)
{
    QString base = nombre.trimmed();
    // A slash cannot be part of a file name, so "Caja 1/2" becomes "Caja 1_2.desktop". The Name
    // line keeps the title with its slash.
    base.replace(QLatin1Char('/'), QLatin1Char('_'));
    const QString ruta = QDir(carpeta).filePath(base + QStringLiteral(".desktop"));
    // Checked before any escaping, so an existing launcher answers Existe even when the new texts
    // would be rejected.
    if (QFileInfo::exists(ruta)) return ResultadoAccesoDirecto::Existe;

    bool okPrograma = false;
    bool okArgumentos = false;
    const QString programa = EscaparArgumentoExec(ejecutable, &okPrograma);
    const QString args = EscaparArgumentoExec(argumentos, &okArgumentos);
    // The file name is checked too, because a control character in the title would break the Name
    // line.
    if (!okPrograma || !okArgumentos || TieneControl(base)) {
        if (error) *error = QStringLiteral("El texto contiene caracteres no permitidos");
        return ResultadoAccesoDirecto::Error;
    }
    QString contenido = QStringLiteral("[Desktop Entry]\n") + QStringLiteral("Type=Application\n") +
                        QStringLiteral("Version=1.0\n") + QStringLiteral("Name=") +
                        EscaparCadena(nombre.trimmed()) + QStringLiteral("\n") + QStringLiteral("Exec=") +
                        programa + QStringLiteral(" ") + args + QStringLiteral("\n") +
                        QStringLiteral("Icon=") + EscaparCadena(ejecutable) + QStringLiteral("\n") +
                        QStringLiteral("Terminal=false\n");
    // mkpath also succeeds when the folder already exists, and it creates any missing parents.
    if (!QDir().mkpath(carpeta)) {
        if (error) *error = QStringLiteral("No se pudo crear la carpeta ") + carpeta;
        return ResultadoAccesoDirecto::Error;
    }
    QFile archivo(ruta);
    // NewOnly makes the open fail when the file appeared after the exists check, so an existing
    // launcher is not overwritten.
    if (!archivo.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        if (error) *error = archivo.errorString();
        return ResultadoAccesoDirecto::Error;
    }
    const QByteArray bytes = contenido.toUtf8();
    if (archivo.write(bytes) != bytes.size() || !archivo.flush()) {
        if (error) *error = archivo.errorString();
        archivo.close();
        // A partly written launcher is removed, so a later call does not find it and answer
        // Existe.
        archivo.remove();
        return ResultadoAccesoDirecto::Error;
    }
    archivo.close();
    // Desktops start only launchers marked executable by their owner.
    archivo.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                           QFileDevice::ReadGroup | QFileDevice::ReadOther);
    return ResultadoAccesoDirecto::Creado;
}

QString CarpetaEscritorio()
{
    // A fixed folder wins over the desktop location.
    if (!CarpetaFijada().isEmpty()) return CarpetaFijada();
    return QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
}

void SetCarpetaEscritorio(const QString& carpeta)
{
    CarpetaFijada() = carpeta;
}

}  // namespace core
