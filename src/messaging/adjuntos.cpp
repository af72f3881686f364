/*
 * Converts the message form's attachment text between three forms: the ";"-joined text in the box,
 * the list of paths the senders use, and the NUL-separated answer of the file chooser.
 * AgregarAdjuntos reads a chooser answer and EleccionDeArchivos builds one, so a list of picked
 * paths survives that round trip. ListaDeAdjuntos splits the box text, Adjuntables keeps the
 * readable files and TextoDeAdjuntos joins a list back. GetStringFile and NombreArchivoDeUrl turn
 * an escaped web name into a local file name.
 */
#include "messaging/adjuntos.h"

#include <QFileInfo>
#include <QStringList>

#include "platform/runtime/text_codec.h"
#include "platform/runtime/vb_runtime.h"

namespace messaging {

QString AgregarAdjuntos(const QString& lista, const QString& eleccion)
{
    QString resultado = lista;
    const auto agregar = [&resultado](const QString& ruta) {
        if (!resultado.isEmpty())
            resultado += QStringLiteral(";") + ruta;
        else
            resultado = ruta;
    };
    // One part means a single full path; otherwise the first part is the folder, so "C:\d",
    // "a.txt" and "b.txt" appended to "x" give "x;C:\d/a.txt;C:\d/b.txt".
    const QStringList partes = eleccion.split(QChar(0));
    if (partes.size() == 1) {
        agregar(partes.first());
        return resultado;
    }
    QString carpeta = partes.first();
    if (!carpeta.endsWith(QLatin1Char('/')) && !carpeta.endsWith(QLatin1Char('\\')))
        carpeta += QLatin1Char('/');
    for (int i = 1; i < partes.size(); ++i) agregar(carpeta + partes.at(i));
    return resultado;
}

QStringList ListaDeAdjuntos(const QString& texto)
{
    const QString recortado = vb::Trim(texto);
    if (recortado.isEmpty()) return {};
    // The untrimmed text is tried first, so an existing name with blanks at its ends is kept as
    // written.
    if (QFileInfo(texto).isFile()) return {texto};
    if (QFileInfo(recortado).isFile()) return {recortado};
    QStringList lista;
    for (const QString& parte : texto.split(QLatin1Char(';')))
        if (!vb::Trim(parte).isEmpty()) lista << parte;
    return lista;
}

QString TextoDeAdjuntos(const QStringList& lista)
{
    return lista.join(QLatin1Char(';'));
}

QStringList Adjuntables(const QStringList& lista)
{
    QStringList r;
    for (const QString& ruta : lista) {
        const QFileInfo info(ruta);
        if (info.isFile() && info.isReadable()) r << ruta;
    }
    return r;
}

QString EleccionDeArchivos(const QStringList& rutas)
{
    if (rutas.size() == 1) return rutas.first();
    if (rutas.isEmpty()) return QString();
    const QString carpeta = QFileInfo(rutas.first()).absolutePath();
    QStringList partes{carpeta};
    for (const QString& r : rutas) {
        const QFileInfo info(r);
        // Paths of different folders (never from one dialog) keep their own folder.
        partes << (info.absolutePath() == carpeta ? info.fileName() : r);
    }
    return partes.join(QChar(0));
}

std::optional<QString> GetStringFile(QString& Value, bool Force)
{
    QString texto = Value;
    if (Force) texto.replace(QLatin1Char('+'), QLatin1Char(' '));
    texto.replace(QStringLiteral("%25"), QString(QChar(0)), Qt::CaseInsensitive);
    for (int pos = texto.indexOf(QLatin1Char('%')); pos >= 0; pos = texto.indexOf(QLatin1Char('%'))) {
        const QString hex = texto.mid(pos + 1, 2);
        const auto esHex = [](QChar c) { return c.isDigit() || QStringLiteral("abcdefABCDEF").contains(c); };
        if (hex.size() != 2 || !esHex(hex.at(0)) || !esHex(hex.at(1))) return std::nullopt;
        const uint codigo = hex.toUInt(nullptr, 16);
        const QString caracter = platform::FromAnsi(QByteArray(1, static_cast<char>(codigo)));
        // Every copy of this escape is replaced at once, in any case, so the search restarts at
        // the first "%" left; "a%20b" gives Value "a b" and the result "a_b".
        texto.replace(QStringLiteral("%") + hex, caracter, Qt::CaseInsensitive);
    }
    texto.replace(QChar(0), QLatin1Char('%'));
    texto.replace(QLatin1Char('/'), QLatin1Char('\\'));
    Value = texto;
    return QString(texto).replace(QLatin1Char(' '), QLatin1Char('_'));
}

std::optional<QString> NombreArchivoDeUrl(const QString& Url)
{
    const int pos = vb::InStrRev(Url, QStringLiteral("/"));
    if (pos <= 0) return std::nullopt;
    QString resto = Url.mid(pos);
    return GetStringFile(resto, true);
}

}  // namespace messaging
