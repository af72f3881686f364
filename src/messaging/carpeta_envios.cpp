/*
 * Works out where, and under what name, a message's attachment is written. It reads the attachment
 * format from the stored setting, cleans file-name pieces of separators, and builds a per-run send
 * folder under a base folder. CrearCarpetaEnvios makes that folder level by level.
 * RutaCarpetaEnvios gives the same path without touching the disk, since both use the same trimmed
 * base and the same levels.
 */
#include "messaging/carpeta_envios.h"

#include <QFileInfo>
#include <QStringList>

#include "core/file_helpers.h"
#include "platform/runtime/vb_runtime.h"
#include "platform/suite/utilidades_suite.h"

namespace messaging {

FormatoAdjunto FormatoAdjuntoDe(const QString& valorGuardado, int tipoAnterior)
{
    FormatoAdjunto f;
    QString v = vb::Trim(valorGuardado);
    if (v.isEmpty()) v = QStringLiteral("PDF");
    f.extensionPdf = v;
    f.exportarPdf = v.compare(QLatin1String("PDF"), Qt::CaseInsensitive) == 0;
    // A PDF is printed as "RPT" and exported afterwards; any other text is printed under its own
    // extension, and a text not matched below keeps the caller's previous type.
    f.extension = f.exportarPdf ? QStringLiteral("RPT") : v;
    const QString u = f.extension.toUpper();
    if (u == QLatin1String("RPT"))
        f.tipo = 7;
    else if (u == QLatin1String("HTML") || u == QLatin1String("HTM"))
        f.tipo = 22;
    else if (u == QLatin1String("RTF"))
        f.tipo = 15;
    else if (u == QLatin1String("XLS"))
        f.tipo = 25;
    else
        f.tipo = tipoAnterior;
    return f;
}

QString ParteNombreArchivo(const QString& texto)
{
    QString r = texto;
    for (QChar& c : r)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(';') ||
            c.category() == QChar::Other_Control)
            c = QLatin1Char('_');
    return r;
}

QString NombreAdjunto(const QString& carpeta, const QString& codigo, const QString& extension)
{
    // The code comes from the database: it names a file in the folder, never another folder.
    return platform::gUtilidades->AgregarBarra(carpeta) + ParteNombreArchivo(codigo) + QStringLiteral("1.") +
           ParteNombreArchivo(extension);
}

namespace {

QString BaseEnvios(const QString& base)
{
    QString b = vb::Trim(base);
    while (b.size() > 1 && (b.endsWith(QLatin1Char('/')) || b.endsWith(QLatin1Char('\\')))) b.chop(1);
    return b;
}

QStringList NivelesEnvios(const QDateTime& ahora)
{
    return {QStringLiteral("E-MAILS"), QStringLiteral("ENVIOS"), ahora.toString(QStringLiteral("dd-MM-yyyy")),
            ahora.toString(QStringLiteral("HH.mm.ss"))};
}

}  // namespace

QString CrearCarpetaEnvios(const QString& base, const QDateTime& ahora, QString* error)
{
    const QString b = BaseEnvios(base);
    if (b.isEmpty() || !QFileInfo(b).isDir()) {
        *error = QStringLiteral("No existe la carpeta temporal ") + b;
        return QString();
    }
    QString carpeta = b;
    for (const QString& nivel : NivelesEnvios(ahora)) {
        carpeta += QLatin1Char('/') + nivel;
        // Levels are checked from the top down, and the walk stops at the first failure, leaving
        // any levels already made in place.
        if (!core::CarpetaPropia(carpeta, error)) return QString();
    }
    return carpeta;
}

QString RutaCarpetaEnvios(const QString& base, const QDateTime& ahora)
{
    return BaseEnvios(base) + QLatin1Char('/') + NivelesEnvios(ahora).join(QLatin1Char('/'));
}

}  // namespace messaging
