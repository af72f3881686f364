// Helpers of the voucher print data: hours texts, paths, RTF accents, image bytes, the QR
// data's fixed-width numbers, the batch and serial lists, and the workstation keys.
#include <QFile>

#include "core/command_line.h"
#include "core/config_store.h"
#include "platform/runtime/app_info.h"
#include "platform/runtime/vb_runtime.h"
#include "platform/suite/info_equipo.h"
#include "platform/suite/utilidades_suite.h"
#include "printing/voucher_data/voucher_data.h"

namespace printing {

PuestoTrabajo PuestoTrabajo::Actual()
{
    PuestoTrabajo p;
    p.maquina = platform::gInfoEquipo->NombreMaquina();
    p.identidad = platform::gInfoEquipo->Identidad();
    // An empty gPuesto means the session has not set it yet; the session key is then cut from the
    // full workstation key instead.
    p.sesion = core::gPuesto.isEmpty() ? core::RecortarPuesto(core::ClavePuestoCompleta()) : core::gPuesto;
    return p;
}

namespace ModGlobal {

namespace {

// A whole number with at least `ancho` digits, the minus in front of them.
QString Ceros(qint64 n, int ancho)
{
    // The sign goes in front of the padding: Ceros(-5, 2) gives "-05", and Ceros(123, 2) gives
    // "123", never cut to the width.
    const QString digitos = QString::number(n < 0 ? -n : n).rightJustified(ancho, QLatin1Char('0'));
    return n < 0 ? QStringLiteral("-") + digitos : digitos;
}

}  // namespace

QString MinutosAHoras(const QVariant& Minutos, qint32& Horas, qint32& Resto, bool DosPuntosFijo)
{
    double minutos = 0;
    // A value that does not convert to a number gives an empty text and leaves Horas and Resto as
    // the caller had them.
    if (!vb::TryCDbl(Minutos, minutos)) return QString();
    QString separador = core::Cfg(QStringLiteral("SeparadorHora"));
    if (DosPuntosFijo) separador = QStringLiteral(":");
    // DosPuntosFijo overrides the setting, and a blank setting also falls back to ":".
    if (vb::Trim(separador).isEmpty()) separador = QStringLiteral(":");
    // Any separator except "." selects the clock form: 90.4 minutes rounds to 90, giving Horas 1,
    // Resto 30 and "01:30".
    if (separador.compare(QStringLiteral("."), Qt::CaseInsensitive) != 0) {
        const qint64 total = qRound64(minutos);
        Horas = qint32(total / 60);
        Resto = qint32(total % 60);
        return Ceros(Horas, 2) + separador + Ceros(Resto, 2);
    }
    // Decimal hours with two places and no leading zero: 30 minutes gives "0.50", cut to ".50";
    // -30 gives "-.50".
    QString texto = QString::number(minutos / 60.0, 'f', 2);
    if (texto.startsWith(QStringLiteral("0."))) texto.remove(0, 1);
    if (texto.startsWith(QStringLiteral("-0."))) texto.remove(1, 1);
    return platform::gUtilidades->ReemplazarTexto(texto, QStringLiteral(","), QStringLiteral("."));
}

QString CompletarRuta(const QString& Ruta)
{
    // Texts of two characters or fewer give an empty text; this also keeps Ruta.at(1) below in
    // range.
    if (Ruta.size() <= 2) return QString();
    // UNC, drive-letter and slash-rooted paths are kept as given; anything else is placed under
    // the program folder.
    const bool absoluta = Ruta.startsWith(QStringLiteral("\\\\")) || Ruta.at(1) == QLatin1Char(':') ||
                          Ruta.startsWith(QLatin1Char('/'));
    const QString carpeta = platform::gUtilidades->AgregarBarra(platform::ProgramFolder());
    const int punto = Ruta.indexOf(QLatin1Char('.'));
    // A dot past the first character marks a file, returned without a trailing separator; without
    // one the path is a folder and gets the separator.
    if (punto > 0) return absoluta ? Ruta : carpeta + Ruta;
    return platform::gUtilidades->AgregarBarra(absoluta ? Ruta : carpeta + Ruta);
}

QString RestaurarAcentosRtf(QString& Texto)
{
    Texto.replace(QStringLiteral("\\e1"), QStringLiteral("á"), Qt::CaseInsensitive);
    Texto.replace(QStringLiteral("\\e9"), QStringLiteral("é"), Qt::CaseInsensitive);
    Texto.replace(QStringLiteral("\\ed"), QStringLiteral("í"), Qt::CaseInsensitive);
    Texto.replace(QStringLiteral("\\f3"), QStringLiteral("ó"), Qt::CaseInsensitive);
    Texto.replace(QStringLiteral("ú"), QStringLiteral("u"), Qt::CaseInsensitive);
    return Texto;
}

QString SeparadorDecimal()
{
    // Converts 10/3 through the runtime's text conversion and looks for a comma, so the answer
    // follows that conversion's regional settings.
    return vb::CStr(QVariant(10.0 / 3.0)).contains(QLatin1Char(',')) ? QStringLiteral(",")
                                                                     : QStringLiteral(".");
}

bool TieneComilla(const QString& Texto)
{
    return Texto.contains(QLatin1Char('\''));
}

QByteArray ArchivoACampo(const QString& Archivo)
{
    QFile f(Archivo);
    if (Archivo.isEmpty() || !f.open(QIODevice::ReadOnly)) return QByteArray();
    const qint64 n = f.size();
    return n == 0 ? QByteArray() : f.read(n);
}

QByteArray ArchivoACampoPorBloques(const QString& Archivo)
{
    QFile f(Archivo);
    if (Archivo.isEmpty() || !f.open(QIODevice::ReadOnly)) return QByteArray();
    const qint64 n = f.size();
    QByteArray campo;
    campo.reserve(qsizetype(n));
    // The remainder is read first, then whole 1024-byte blocks: a 2500-byte file is read as 452,
    // 1024 and 1024 bytes.
    campo.append(f.read(n % 1024));
    for (qint64 i = 0; i < n / 1024; ++i) campo.append(f.read(1024));
    return campo;
}

QString FmtNroAS400(const QString& Numero, int Enteros, int Decimales)
{
    const QString separador = SeparadorDecimal();
    // A number written with the other separator takes the branch without decimals.
    const int p = Numero.indexOf(separador);
    QString parteEntera, parteDecimal;
    if (p >= 0) {
        QString entero = Numero.left(p);
        entero.remove(QLatin1Char(' '));
        // With a separator the integer part is truncated; without one the whole number is rounded.
        // With separator ",", "1234,5", Enteros 8 and Decimales 2 give "00001234" and "50", so
        // "0000123450".
        parteEntera = Ceros(qint64(vb::Val(entero)), Enteros);
        parteDecimal = vb::Trim(Numero.mid(p + 1));
        if (parteDecimal.size() < Decimales)
            parteDecimal = parteDecimal.leftJustified(Decimales, QLatin1Char('0'));
        else
            parteDecimal = parteDecimal.left(Decimales);
    } else {
        parteEntera = Ceros(qRound64(vb::Val(Numero)), Enteros);
        parteDecimal = QString(Decimales, QLatin1Char('0'));
    }
    return parteEntera + vb::Trim(parteDecimal);
}

QStringList Cuenta_Series_Y_Lotes(const QString& Lista)
{
    // The list always ends in one empty entry; an empty or blank input gives just that entry.
    QStringList items{QString()};
    QString s = vb::Trim(Lista);
    if (s.startsWith(QLatin1Char('|'))) s.remove(0, 1);
    int p = s.indexOf(QLatin1Char('|')) + 1;
    if (p == 0) {
        if (!s.isEmpty()) {
            items.last() = vb::Trim(s);
            items.append(QString());
        }
        return items;
    }
    for (;;) {
        // p is one past the separator, so s.left(p - 1) is the item: "|A|B" gives "A", "B" and the
        // final empty entry. Empty items between two separators are kept.
        items.last() = vb::Trim(s.left(p - 1));
        items.append(QString());
        s = s.mid(p);
        if (vb::Trim(s).isEmpty()) break;
        p = s.indexOf(QLatin1Char('|')) + 1;
        // The last item has no closing separator; one assumed past the end takes the rest of s.
        if (p == 0) p = int(s.size()) + 1;
    }
    return items;
}

QString Cuenta_Series_Lotes(const QString& Lotes, const QString& Series)
{
    QString lotes = Lotes;
    // The character U+00FF is removed from the batches before splitting.
    lotes.remove(QChar(0xFF));
    const QStringList s = Cuenta_Series_Y_Lotes(Series);
    const QStringList l = Cuenta_Series_Y_Lotes(lotes);
    QString resultado;
    // Batches and serials pair by position, and a batch is kept only when its serial reads above
    // zero: "L1|L2" with "3|0" gives "L1 ".
    for (int i = 0; i < l.size(); ++i)
        if (i < s.size() && platform::gUtilidades->TextoANumero(s.at(i)) > vb::Currency())
            resultado += l.at(i) + QLatin1Char(' ');
    return resultado;
}

}  // namespace ModGlobal

namespace Stuff10 {

// The agency's code tables are not kept by this system: the QR data carries 0.
qint16 TipoCpteAfip(const QString&, const QString&, bool)
{
    return 0;
}

qint16 TipoDocAfip(const QString&)
{
    return 0;
}

}  // namespace Stuff10

}  // namespace printing
