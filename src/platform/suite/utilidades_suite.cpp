/*
 * Implements the suite's utility methods for text, numbers, dates, paths, form geometry and stored
 * passwords, mostly as independent const functions. A few methods share state outside the object.
 * ElegirFecha calls whatever SetDatePicker installed. TransformarClave and RevertirClave both take
 * their key from the same setting, so a value round-trips only while that setting is unchanged.
 * GuardarEstadoForm and CargarEstadoForm meet through the settings key that FormStateKey builds.
 */
#include "platform/suite/utilidades_suite.h"

#include <limits>

#include <QGuiApplication>
#include <QLocale>
#include <QObject>
#include <QRect>
#include <QRegularExpression>
#include <QScreen>
#include <QTime>
#include <QVariant>

#include "platform/runtime/message_box.h"
#include "platform/runtime/settings.h"
#include "platform/runtime/vb_runtime.h"

namespace platform {

OnFirstUse<UtilidadesSuite> gUtilidades;

namespace {

// Stays null until SetDatePicker runs; until then ElegirFecha returns an empty text, just as a
// cancelled dialog does.
DatePicker gDatePicker = nullptr;

// The key the stored passwords were transformed with when no site sets one of its own.
const char kDefaultClaveTransformacion[] = "SaldosClientes-Claves";

QByteArray TransformKey()
{
    QByteArray key = platform::Setting(QStringLiteral("Claves/Transformacion"),
                                       QString::fromLatin1(kDefaultClaveTransformacion))
                         .toUtf8();
    // The setting can exist but be empty. Falling back here keeps Mix from computing i % 0 on an
    // empty key.
    if (key.isEmpty()) key = QByteArray(kDefaultClaveTransformacion);
    return key;
}

// XOR with the key and the position, so that repeated characters do not show as repeated pairs.
QByteArray Mix(const QByteArray& data, const QByteArray& key)
{
    QByteArray out = data;
    // Each byte is XORed with the same two values on every pass, so applying Mix twice with one
    // key restores the input; RevertirClave relies on this. For i = 1 the position term is (31 +
    // 7) & 0xFF = 38.
    for (qsizetype i = 0; i < out.size(); ++i)
        out[i] = char(quint8(out[i]) ^ quint8(key[i % key.size()]) ^ quint8((i * 31 + 7) & 0xFF));
    return out;
}

QString FormStateKey(const QObject* form, const QString& key)
{
    QString name = form->objectName();
    // Without an object name the type name is used, so two unnamed forms of one type share an
    // entry unless their keys differ. A form named Clientes with key "a/b" is stored under
    // EstadoForm/Clientes_a_b.
    if (name.isEmpty()) name = vb::TypeName(form);
    QString suffix = key.trimmed();
    QString entry = name + (suffix.isEmpty() ? QString() : QLatin1Char('_') + suffix);
    // A settings key must not open sub-groups from a database name that carries separators.
    entry.replace(QLatin1Char('/'), QLatin1Char('_')).replace(QLatin1Char('\\'), QLatin1Char('_'));
    return QStringLiteral("EstadoForm/") + entry;
}

}  // namespace

void SetDatePicker(DatePicker picker)
{
    gDatePicker = picker;
}

QString UtilidadesSuite::CompletarTexto(const QString& text, int width) const
{
    // A zero or negative width returns the text unchanged, since every size is at least that
    // width.
    return text.size() >= width ? text : text.rightJustified(width, QLatin1Char(' '));
}

QString UtilidadesSuite::CortarTexto(const QString& text, int n) const
{
    if (n <= 0) return QString();
    // With truncation on, leftJustified both pads and cuts: ("abc", 5) gives "abc  " and
    // ("abcdef", 4) gives "abcd".
    return text.leftJustified(n, QLatin1Char(' '), true);
}

vb::Currency UtilidadesSuite::TextoANumero(const QString& text) const
{
    QString t = text;
    // The currency sign, blanks and no-break spaces are dropped first, so "$ 1.500,25" reaches the
    // locale step as "1.500,25".
    t.remove(QLatin1Char('$')).remove(QLatin1Char(' ')).remove(QChar(0x00A0));
    if (t.isEmpty()) return vb::Currency();
    const QLocale loc;
    const QString decimal = loc.decimalPoint();
    const QString group = loc.groupSeparator();
    if (decimal == QLatin1String(",")) {
        // "1.500,25" is the program's own form; without a comma "1500.25" is a plain number,
        // and several dots ("1.500.000") can only be grouping.
        if (t.contains(QLatin1Char(',')) || t.count(QLatin1Char('.')) > 1) {
            t.remove(QLatin1Char('.'));
            t.replace(QLatin1Char(','), QLatin1Char('.'));
        }
    } else {
        // Other locales drop their group separator and turn their decimal point into '.', so under
        // en-US "1,500.25" becomes "1500.25".
        t.remove(group);
        if (decimal != QLatin1String(".")) t.replace(decimal, QStringLiteral("."));
    }
    // An exact parse keeps every decimal Currency holds. Text that parsePlain rejects goes through
    // vb::Val and a double instead.
    if (const auto exact = vb::Currency::parsePlain(t)) return *exact;
    return vb::Currency::fromDouble(vb::Val(t));
}

qint32 UtilidadesSuite::TextoAEntero(const QString& text) const
{
    const vb::Currency value = TextoANumero(text).roundedTo(0);
    const qint64 units = value.raw() / vb::Currency::kScale;
    if (units > std::numeric_limits<qint32>::max()) return std::numeric_limits<qint32>::max();
    if (units < std::numeric_limits<qint32>::min()) return std::numeric_limits<qint32>::min();
    return qint32(units);
}

QString UtilidadesSuite::FechaFormula(const QDateTime& date) const
{
    if (!date.isValid()) return QString();
    // The quoted parts are literal, and the month and day are zero-padded (month 3 is written 03).
    // An invalid date gives an empty text.
    return date.toString(QStringLiteral("'Date('yyyy','MM','dd')'"));
}

PartesRuta UtilidadesSuite::DividirRuta(const QString& path) const
{
    PartesRuta parts;
    // The last separator of either kind decides the split, so mixed paths work. C:\a/b.tar.gz
    // gives the folder C:\a/, the name b.tar and the extension gz. With no separator, cut is -1,
    // the folder is empty and the whole path is the file name.
    const qsizetype cut = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    parts.carpeta = path.left(cut + 1);
    parts.archivo = path.mid(cut + 1);
    // Only the last dot counts, so ".ini" gets an empty nombre and the extension "ini".
    const qsizetype dot = parts.archivo.lastIndexOf(QLatin1Char('.'));
    if (dot < 0) {
        parts.nombre = parts.archivo;
    } else {
        parts.nombre = parts.archivo.left(dot);
        parts.extension = parts.archivo.mid(dot + 1);
    }
    return parts;
}

QVariant UtilidadesSuite::ValorCampo(const QVariant& field) const
{
    // An empty string variant comes back instead of a null one, so callers can convert the result
    // without checking for null.
    if (!field.isValid() || field.isNull()) return QVariant(QStringLiteral(""));
    return field;
}

QString TextoCampo(const QVariant& field)
{
    // Unlike ValorCampo, this returns a QString; non-null values are converted through vb::CStr.
    if (!field.isValid() || field.isNull()) return QString();
    return vb::CStr(field);
}

int UtilidadesSuite::ContarPalabras(const QString& text) const
{
    // Only the plain blank separates words. Tabs and line breaks stay inside words, so "a\tb c"
    // counts 2.
    return int(text.split(QLatin1Char(' '), Qt::SkipEmptyParts).size());
}

QString UtilidadesSuite::QuitarCaracteres(const QString& text, const QString& c1, const QString& c2,
                                          const QString& c3) const
{
    QString out = text;
    // Each non-empty argument is removed as a whole substring, in the order c1, c2, c3, so a
    // removal can join pieces into a match for the next argument.
    for (const QString& c : {c1, c2, c3})
        if (!c.isEmpty()) out.remove(c);
    return out;
}

QString UtilidadesSuite::ReemplazarTexto(const QString& text, const QString& find,
                                         const QString& replacement) const
{
    // An empty find returns the text unchanged. Matching is case-sensitive, unlike in
    // ArmarCondicion.
    if (find.isEmpty()) return text;
    return QString(text).replace(find, replacement);
}

QString UtilidadesSuite::TextoEstado() const
{
    return QTime::currentTime().toString(QStringLiteral("HH:mm:ss"));
}

QString UtilidadesSuite::ElegirFecha() const
{
    return gDatePicker ? gDatePicker() : QString();
}

void UtilidadesSuite::PrepararForm(QObject* form, int mode) const
{
    // The forms lay themselves out; the call stays so that their load handlers keep their order.
    Q_UNUSED(form);
    Q_UNUSED(mode);
}

QString UtilidadesSuite::NormalizarTexto(const QString& text) const
{
    QString cleaned;
    cleaned.reserve(text.size());
    for (QChar c : text) {
        // The first pass turns tabs and no-break spaces into blanks before the collapse, so "a\t
        // b" ends as "a b".
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r'))
            cleaned += c;
        else if (c == QLatin1Char('\t') || c == QChar(0x00A0))
            cleaned += QLatin1Char(' ');
        else if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format)
            continue;
        else
            cleaned += c;
    }
    QString out;
    out.reserve(cleaned.size());
    // Only runs of plain blanks are collapsed. A blank next to a line break survives, so "a \n b"
    // keeps both of its blanks.
    for (QChar c : cleaned) {
        if (c == QLatin1Char(' ') && out.endsWith(QLatin1Char(' '))) continue;
        out += c;
    }
    return out.trimmed();
}

QString UtilidadesSuite::AjustarCodigo(const QString& code, int width) const
{
    const QString t = code.trimmed();
    // Trimming comes before the width test, so " 12 " at width 4 gives "  12".
    return t.size() >= width ? t : t.rightJustified(width, QLatin1Char(' '));
}

QString UtilidadesSuite::FechaSQL(const QDateTime& date) const
{
    if (!date.isValid()) return QStringLiteral("NULL");
    // Only a time of exactly 00:00:00.000 counts as a bare date. Any other time uses the ts form,
    // which drops the milliseconds.
    if (date.time() == QTime(0, 0)) return date.toString(QStringLiteral("'{d '''yyyy-MM-dd'''}'"));
    return date.toString(QStringLiteral("'{ts '''yyyy-MM-dd HH:mm:ss'''}'"));
}

QString UtilidadesSuite::FechaSQL(const QString& dateText) const
{
    // The literal is rebuilt from the parsed date: nothing of the text itself reaches the SQL.
    const auto date = vb::ParseDate(dateText);
    return date ? FechaSQL(*date) : QStringLiteral("NULL");
}

int UtilidadesSuite::DialogoError(const vb::VbError& error, int buttons, const QString& routine) const
{
    // Any negative buttons value selects the default style; 0 and other values are passed through
    // as given.
    const int style = buttons < 0 ? (vb::vbAbortRetryIgnore | vb::vbCritical) : buttons;
    QString prompt = QStringLiteral("Error %1: %2").arg(error.Number).arg(error.Description);
    if (!error.Source.isEmpty()) prompt += QStringLiteral("\nOrigen: ") + error.Source;
    // The source, native-error and routine lines are added only when present, so a bare error
    // shows a single line.
    if (error.NativeError != 0) prompt += QStringLiteral("\nError nativo: %1").arg(error.NativeError);
    if (!routine.isEmpty()) prompt += QStringLiteral("\nRutina: ") + routine;
    return platform::MsgBox(prompt, style, routine);
}

QString UtilidadesSuite::TransformarClave(const QString& text) const
{
    if (text.isEmpty()) return QString();
    // Each byte becomes two uppercase hex digits, so a 3-byte UTF-8 input gives 6 characters.
    return QString::fromLatin1(Mix(text.toUtf8(), TransformKey()).toHex().toUpper());
}

QString UtilidadesSuite::RevertirClave(const QString& stored) const
{
    static const QRegularExpression hex(QStringLiteral("^(?:[0-9A-Fa-f]{2})+$"));
    // A value that never went through the transform (a default, a hand-written file) is
    // taken as it stands.
    if (!hex.match(stored).hasMatch()) return stored;
    return QString::fromUtf8(Mix(QByteArray::fromHex(stored.toLatin1()), TransformKey()));
}

QString UtilidadesSuite::AgregarBarra(const QString& path) const
{
    // An empty path stays empty, so an unset folder never becomes the root "/".
    if (path.isEmpty() || path.endsWith(QLatin1Char('/')) || path.endsWith(QLatin1Char('\\'))) return path;
    return path + QLatin1Char('/');
}

QString UtilidadesSuite::ArmarCondicion(const QString& filter, const QString& find,
                                        const QString& replacement) const
{
    if (find.isEmpty()) return filter;
    return QString(filter).replace(find, replacement, Qt::CaseInsensitive);
}

bool UtilidadesSuite::EsMatrizControles(const QObject* control) const
{
    // A null control gives false; any valid vbIndex value counts, including 0.
    return control && control->property("vbIndex").isValid();
}

void UtilidadesSuite::GuardarEstadoForm(QObject* form, const QString& key) const
{
    if (!form) return;
    const QVariant geometry = form->property("geometry");
    // Only objects whose geometry property holds a QRect are saved. The value is stored as
    // "x,y,w,h", for example "10,20,640,480".
    if (geometry.typeId() != QMetaType::QRect) return;
    const QRect r = geometry.toRect();
    platform::WriteSetting(
        FormStateKey(form, key),
        QStringLiteral("%1,%2,%3,%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()));
}

void UtilidadesSuite::CargarEstadoForm(QObject* form, const QString& key) const
{
    if (!form || form->property("geometry").typeId() != QMetaType::QRect) return;
    const QStringList parts = platform::Setting(FormStateKey(form, key)).split(QLatin1Char(','));
    // A missing entry, a count other than four parts, any part that is not an integer, or a zero
    // or negative size leaves the form as it is.
    if (parts.size() != 4) return;
    int v[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        v[i] = parts[i].trimmed().toInt(&ok);
        if (!ok) return;
    }
    const QRect r(v[0], v[1], v[2], v[3]);
    if (r.width() <= 0 || r.height() <= 0) return;
    // A position kept from a screen that is no longer attached would open the form out of sight.
    bool visible = QGuiApplication::screens().isEmpty();
    for (const QScreen* screen : QGuiApplication::screens())
        if (screen->availableGeometry().intersects(r)) visible = true;
    if (!visible) return;
    form->setProperty("geometry", r);
}

bool UtilidadesSuite::EstaEnLista(const QString& value, const QStringList& list) const
{
    return list.contains(value, Qt::CaseInsensitive);
}

QString UtilidadesSuite::TextoCampoFijo(const QString& text) const
{
    // Counting back stops at the first character that is neither a blank nor a NUL, so inner
    // blanks stay: "ab c \0\0" gives "ab c".
    qsizetype n = text.size();
    while (n > 0 && (text[n - 1] == QLatin1Char(' ') || text[n - 1] == QChar(0))) --n;
    return text.left(n);
}

}  // namespace platform
