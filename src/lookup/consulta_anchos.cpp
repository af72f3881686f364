/*
 * Reads and rewrites the program folder's column-width file. LeerLineasAnchos splits each line
 * into its two fields with LeerCampo. AplicarAnchos walks those lines for one table and hands each
 * parsed width to the caller. EscribirLineaAnchos rebuilds the whole content from the same
 * reading, swaps in the table's new line, and replaces the file through a work file in the same
 * folder. TextoAnchos produces the width text that EscribirLineaAnchos stores and AplicarAnchos
 * parses back.
 */
#include "lookup/consulta_anchos.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include "platform/runtime/app_info.h"
#include "platform/runtime/file_open.h"
#include "platform/runtime/text_codec.h"

namespace lookup {

namespace {

// One field of a line written by the suite's sequential-file writer: quoted, or bare up to the
// next comma. False for a line that does not hold the field.
bool LeerCampo(const QString& linea, int& pos, QString& valor)
{
    while (pos < linea.size() && linea.at(pos) == QLatin1Char(' ')) ++pos;
    // Past the trailing blanks there is no field, so a line holding only one field fails on its
    // second read.
    if (pos >= linea.size()) return false;
    if (linea.at(pos) == QLatin1Char('"')) {
        const int fin = linea.indexOf(QLatin1Char('"'), pos + 1);
        // An opening quote without a closing one makes the line malformed.
        if (fin < 0) return false;
        valor = linea.mid(pos + 1, fin - pos - 1);
        pos = fin + 1;
        while (pos < linea.size() && linea.at(pos) == QLatin1Char(' ')) ++pos;
        // Consumes the comma after a quoted field so that the next call starts at the following
        // field.
        if (pos < linea.size() && linea.at(pos) == QLatin1Char(',')) ++pos;
        return true;
    }
    const int coma = linea.indexOf(QLatin1Char(','), pos);
    // A bare field runs to the next comma or to the line's end, with its blanks trimmed. In `T,
    // 5|6|` the first field is "T", and pos moves past the comma.
    valor = (coma < 0 ? linea.mid(pos) : linea.mid(pos, coma - pos)).trimmed();
    pos = coma < 0 ? linea.size() : coma + 1;
    return true;
}

QString Linea(const LineaAnchos& l)
{
    // The stored form has both fields quoted with a comma between them and CR LF at the end, for
    // example "T","5|6|".
    return QLatin1Char('"') + l.tabla + QStringLiteral("\",\"") + l.anchos + QStringLiteral("\"\r\n");
}

}  // namespace

QString RutaArchivoAnchos()
{
    return platform::ProgramFile(QStringLiteral("CONSULTASLEN.QVT"));
}

std::vector<LineaAnchos> LeerLineasAnchos(const QString& ruta, bool* ok)
{
    std::vector<LineaAnchos> lineas;
    if (ok) *ok = false;
    QFile archivo(ruta);
    if (!archivo.open(QIODevice::ReadOnly)) return lineas;
    // The Windows-1252 bytes are decoded as a whole before the text is split into lines.
    const QString texto = platform::FromAnsi(archivo.readAll());
    for (QString linea : texto.split(QLatin1Char('\n'))) {
        // Splitting on LF leaves the CR of each CR LF ending, and that CR would otherwise stay in
        // the second field.
        if (linea.endsWith(QLatin1Char('\r'))) linea.chop(1);
        if (linea.trimmed().isEmpty()) continue;
        LineaAnchos l;
        int pos = 0;
        // The first malformed line stops the reading: the lines before it are returned, and `ok`
        // stays false.
        if (!LeerCampo(linea, pos, l.tabla) || !LeerCampo(linea, pos, l.anchos)) return lineas;
        lineas.push_back(l);
    }
    if (ok) *ok = true;
    return lineas;
}

void AplicarAnchos(const QString& ruta, const QString& tabla, int columnas,
                   const std::function<void(int, double)>& aplicar)
{
    if (!QFileInfo::exists(ruta)) return;
    // A malformed line ends the reading; the lines before it still apply.
    for (const LineaAnchos& l : LeerLineasAnchos(ruta)) {
        if (l.tabla.compare(tabla, Qt::CaseInsensitive) != 0) continue;
        QString resto = l.anchos;
        for (int i = 0; i < columnas; ++i) {
            const int barra = resto.indexOf(QLatin1Char('|'));
            // If there are fewer "|"-ended entries than `columnas`, everything stops, including
            // later lines of the same table.
            if (barra < 0) return;
            bool esNumero = false;
            const double ancho =
                resto.left(barra).trimmed().replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&esNumero);
            if (!esNumero) return;
            aplicar(i, ancho);
            resto = resto.mid(barra + 1);
        }
    }
}

QString TextoAnchos(const std::vector<double>& anchos)
{
    QString texto;
    // The locale's decimal point replaces the "." that QString::number writes. AplicarAnchos
    // accepts either one when it reads the text back.
    const QChar coma = QLocale().decimalPoint().at(0);
    for (double a : anchos) {
        // The value is rounded through float and printed with up to 7 significant digits: 1440.0
        // gives "1440" and 1440.25 gives "1440.25".
        QString n = QString::number(static_cast<double>(static_cast<float>(a)), 'g', 7);
        n.replace(QLatin1Char('.'), coma);
        texto += n + QLatin1Char('|');
    }
    return texto;
}

bool EscribirLineaAnchos(const QString& ruta, const QString& tabla, const QString& anchos, QString* error)
{
    const QFileInfo info(ruta);
    // The work file goes in the width file's folder, and its name is looked up without regard to
    // case.
    const QString auxiliar = platform::FindFileIgnoringCase(info.path(), QStringLiteral("CONSULTASLEN.AUX"));
    QString contenido;
    // Lines of other tables keep their order, every line of `tabla` is dropped, and the one new
    // line goes last. A missing width file yields just the new line.
    for (const LineaAnchos& l : LeerLineasAnchos(ruta))
        if (l.tabla.compare(tabla, Qt::CaseInsensitive) != 0) contenido += Linea(l);
    contenido += Linea({tabla, anchos});

    QFile trabajo(auxiliar);
    // The work file is truncated, so no content from an earlier attempt remains in it.
    if (!platform::OpenWithoutFollowingLinks(trabajo, QIODevice::WriteOnly | QIODevice::Truncate, error))
        return false;
    const QByteArray bytes = platform::ToAnsi(contenido);
    if (trabajo.write(bytes) != bytes.size() || !trabajo.flush()) {
        if (error) *error = trabajo.errorString();
        trabajo.close();
        // On a short write or a failed flush, the partial work file is removed and the width file
        // stays untouched.
        QFile::remove(auxiliar);
        return false;
    }
    trabajo.close();
    // rename() replaces the old file in one step: readers see the old content or the new one.
    if (std::rename(QFile::encodeName(auxiliar).constData(), QFile::encodeName(ruta).constData()) != 0) {
        if (error) *error = QString::fromLocal8Bit(std::strerror(errno));
        QFile::remove(auxiliar);
        return false;
    }
    return true;
}

void GuardarAnchoConsulta(const QString& Tabla, const QString& Anchos)
{
    // The result is ignored and no error text is requested.
    EscribirLineaAnchos(RutaArchivoAnchos(), Tabla, Anchos);
}

}  // namespace lookup
