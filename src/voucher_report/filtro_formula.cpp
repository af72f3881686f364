#include "voucher_report/filtro_formula.h"

#include <limits>
#include <optional>

#include <QChar>
#include <QLocale>
#include <QRegularExpression>

#include "db/db_dll.h"
#include "platform/runtime/vb_runtime.h"
#include "platform/suite/utilidades_suite.h"

namespace voucher_report {

QString LiteralFormula(const QString& texto)
{
    // The engine's texts quote as SQL's do, so the program's one literal builder writes them.
    return db::DB_Dll::SQLValue(QVariant(texto));
}

namespace ModGlobal {

namespace {

constexpr qint16 kFecha = 7;
constexpr qint16 kDoble = 5;
constexpr qint16 kSimple = 4;
constexpr qint16 kEntero = 2;
constexpr qint16 kMoneda = 6;
constexpr qint16 kEnteroLargo = 20;

bool EsNumerico(qint16 tipo)
{
    return tipo == kDoble || tipo == kSimple || tipo == kEntero || tipo == kMoneda || tipo == kEnteroLargo;
}

QString SinNulos(const QString& texto)
{
    return platform::gUtilidades->QuitarCaracteres(texto, QString(QChar(0)));
}

// A bound is given when something but blanks and NULs is left of it.
bool Dado(const QString& cota)
{
    return !vb::Trim(SinNulos(cota)).isEmpty();
}

// A bound of a number row as the engine must read it: digits with an optional sign (and, for
// single and double rows, one decimal separator, point or comma), within the type's range.
// The literal is the number read, written as the engine reads numbers: no sign but a minus,
// no leading zeros, a point for decimals and none for a whole number ("+1", "007" and "1,0"
// in a double row are 1, 7 and 1).
struct Numero {
    double valor = 0;
    QString literal;
};

std::optional<Numero> LeerNumero(const QString& cota, qint16 tipo)
{
    static const QRegularExpression entero(QStringLiteral("^[+-]?\\d+$"));
    static const QRegularExpression decimal(QStringLiteral("^[+-]?(\\d+([.,]\\d*)?|[.,]\\d+)$"));
    QString t = vb::Trim(SinNulos(cota));
    const bool conDecimales = tipo == kDoble || tipo == kSimple;
    if (!(conDecimales ? decimal : entero).match(t).hasMatch()) return std::nullopt;
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok) return std::nullopt;
    double limite = std::numeric_limits<double>::max();
    if (tipo == kEntero || tipo == kMoneda) limite = std::numeric_limits<qint16>::max();
    if (tipo == kEnteroLargo) limite = std::numeric_limits<qint32>::max();
    if (tipo == kSimple) limite = std::numeric_limits<float>::max();
    if (v > limite || v < -limite - (conDecimales ? 0 : 1)) return std::nullopt;
    if (!conDecimales) return Numero{v, QString::number(qint64(v))};
    const double n = v == 0 ? 0.0 : v;  // no "-0"
    return Numero{n, QString::number(n, 'f', QLocale::FloatingPointShortest)};
}

bool Comodin(const QString& cota, qint16 tipo)
{
    return tipo != kFecha && tipo != kDoble && cota.contains(QLatin1Char('*'));
}

// The row's check; an empty text when it passes, else the message (without the field).
QString Revisar(const FiltroFormula& f)
{
    if (f.Tipo == kFecha) {
        const QString d = vb::Trim(SinNulos(f.Desde));
        const QString h = vb::Trim(SinNulos(f.Hasta));
        const QString incorrecta = QStringLiteral("Fecha Desde Incorrecta , Campo : ");
        // A lower bound alone is checked as well: what is not a date never reaches the formula.
        if (!d.isEmpty() && !vb::IsDate(d)) return incorrecta;
        if (!h.isEmpty() && !vb::IsDate(h)) return incorrecta;
        if (!d.isEmpty() && !h.isEmpty() && *vb::ParseDate(h) < *vb::ParseDate(d))
            return QStringLiteral("Fecha Desde Mayor que Hasta , Campo : ");
        return QString();
    }
    if (EsNumerico(f.Tipo)) {
        std::optional<Numero> desde, hasta;
        for (const auto& [cota, numero] : {std::pair{&f.Desde, &desde}, std::pair{&f.Hasta, &hasta}}) {
            if (!Dado(*cota) || Comodin(*cota, f.Tipo)) continue;
            *numero = LeerNumero(*cota, f.Tipo);
            if (!*numero) return QStringLiteral("Valor Numerico Incorrecto , Campo : ");
        }
        if (desde && hasta && desde->valor > hasta->valor)
            return QStringLiteral("Desde Mayor que Hasta, Campo : ");
        return QString();
    }
    const QString d = vb::Trim(f.Desde);
    const QString h = vb::Trim(f.Hasta);
    if (!d.isEmpty() && !h.isEmpty() && d.compare(h, Qt::CaseInsensitive) > 0)
        return QStringLiteral("Desde Mayor que Hasta, Campo : ");
    return QString();
}

// A bound written after ">=" or "<=": the date literal, the number, or the quoted text.
QString Valor(const QString& cota, qint16 tipo)
{
    if (tipo == kFecha) return platform::gUtilidades->FechaFormula(*vb::ParseDate(vb::Trim(SinNulos(cota))));
    if (EsNumerico(tipo)) return LeerNumero(cota, tipo)->literal;
    return voucher_report::LiteralFormula(cota);
}

QString Clausula(const FiltroFormula& f)
{
    QString campo = f.Campo;
    if (f.Tipo == kDoble)
        campo = QStringLiteral("tonumber(") + f.Campo + QStringLiteral(")");
    else if (f.Tipo != kFecha && !EsNumerico(f.Tipo) && !f.SinRecorte)
        campo = QStringLiteral("TrimLeft(TrimRight(") + f.Campo + QStringLiteral("))");

    QString c;
    const bool desdeComodin = Comodin(f.Desde, f.Tipo);
    const bool hastaComodin = Comodin(f.Hasta, f.Tipo);
    if (desdeComodin)
        c = QStringLiteral(" (") + campo + QStringLiteral(" LIKE ") +
            voucher_report::LiteralFormula(f.Desde) + QStringLiteral(" ");
    else if (Dado(f.Desde))
        c = campo + QStringLiteral(" >= ") + Valor(f.Desde, f.Tipo) + QStringLiteral(" ");
    if (hastaComodin) {
        if (!vb::Trim(c).isEmpty()) c += desdeComodin ? QStringLiteral(" OR ") : QStringLiteral(" AND ");
        c += campo + QStringLiteral(" LIKE ") + voucher_report::LiteralFormula(f.Hasta) + QStringLiteral(" ");
    } else if (Dado(f.Hasta)) {
        if (!vb::Trim(c).isEmpty()) c += QStringLiteral(" AND ");
        c += campo + QStringLiteral(" <= ") + Valor(f.Hasta, f.Tipo) + QStringLiteral(" ");
    }
    if (desdeComodin) c += QLatin1Char(')');
    return c;
}

}  // namespace

void FormulaSeleccionFiltros(std::span<const FiltroFormula> Filtros, QString& Formula, QString* Mensaje)
{
    QString formula;
    bool primera = true;
    for (const FiltroFormula& f : Filtros) {
        QString palabra = vb::Trim(f.Operador);
        if (palabra.isEmpty()) palabra = QStringLiteral("AND");
        if (palabra.compare(QLatin1String("AND"), Qt::CaseInsensitive) != 0 &&
            palabra.compare(QLatin1String("OR"), Qt::CaseInsensitive) != 0) {
            if (Mensaje) *Mensaje = QStringLiteral("Operador logico incorrecto");
            return;
        }
        const QString falla = Revisar(f);
        if (!falla.isEmpty()) {
            if (Mensaje) *Mensaje = falla + f.Campo;
            return;
        }
        const QString c = Clausula(f);
        if (vb::Trim(c).isEmpty()) continue;
        if (primera)
            formula = c;
        else
            formula += QLatin1Char(' ') + palabra + QLatin1Char(' ') + c;
        primera = false;
    }
    Formula = formula;
}

}  // namespace ModGlobal

}  // namespace voucher_report
