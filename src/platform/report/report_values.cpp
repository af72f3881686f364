/*
 * Turns field values into the text a report item prints, and collects pictures into the document's
 * image list. FormatValue chooses the text by the item's format and relies on IsoDate to recognise
 * dates held as dates, date-times or ISO texts. Pictures appends each image to doc->images and
 * remembers the index it got, by file path and by byte content, so repeated requests reuse one
 * entry. doc must be set before file or blob is called.
 */
#include "platform/report/report_values.h"

#include <QBuffer>
#include <QImage>
#include <QRegularExpression>

#include "platform/runtime/program_locale.h"

namespace report {

QDate IsoDate(const QVariant& v)
{
    if (v.typeId() == QMetaType::QDate) return v.toDate();
    if (v.typeId() == QMetaType::QDateTime) return v.toDateTime().date();
    if (v.typeId() != QMetaType::QString) return {};
    // Any time part, with or without seconds and fractions, is matched and then dropped. QDate
    // makes impossible days such as "2023-13-01" invalid.
    static const QRegularExpression rx(
        QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2})([ T]\\d{2}:\\d{2}(:\\d{2}(\\.\\d+)?)?)?$"));
    const auto m = rx.match(v.toString().trimmed());
    if (!m.hasMatch()) return {};
    return QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
}

QString FormatValue(const QVariant& v, ItemDef::Format format)
{
    // Null or invalid values print as empty text, whatever the format.
    if (v.isNull() || !v.isValid()) return {};
    const QLocale locale = platform::ProgramLocale();
    switch (format) {
        case ItemDef::Format::Plain:
            return v.toString();
        case ItemDef::Format::Amount: {
            bool ok = false;
            const double d = v.toDouble(&ok);
            // A value that does not convert, such as "n/a", prints as stored instead of failing.
            return ok ? locale.toString(d, 'f', 2) : v.toString();
        }
        case ItemDef::Format::Date: {
            const QDate d = IsoDate(v);
            return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : v.toString();
        }
        case ItemDef::Format::Auto:
            break;
    }
    // Auto: only doubles and floats get two decimals. Integers fall through to toString, so 3
    // prints "3".
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float)
        return locale.toString(v.toDouble(), 'f', 2);
    // A text in ISO date form also prints as dd/MM/yyyy under Auto.
    if (const QDate d = IsoDate(v); d.isValid()) return d.toString(QStringLiteral("dd/MM/yyyy"));
    if (v.typeId() == QMetaType::Bool) return v.toBool() ? QStringLiteral("Si") : QStringLiteral("No");
    return v.toString();
}

int Pictures::add(const QImage& img)
{
    // Every decoded picture is stored as PNG bytes, and the caller gets the new last index.
    QByteArray png;
    QBuffer buf(&png);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    doc->images.push_back(png);
    return int(doc->images.size()) - 1;
}

int Pictures::file(const QString& path)
{
    auto it = files.find(path);
    // Failures are cached as -1 too, so a missing or unreadable file is read only once.
    if (it != files.end()) return *it;
    const QImage img(path);
    const int index = img.isNull() ? -1 : add(img);
    files.insert(path, index);
    return index;
}

int Pictures::blob(const QByteArray& bytes)
{
    // Empty bytes give -1 and are not cached.
    if (bytes.isEmpty()) return -1;
    auto it = blobs.find(bytes);
    if (it != blobs.end()) return *it;
    int index = -1;
    if (bytes.startsWith(QByteArrayLiteral("\x89PNG\r\n\x1a\n"))) {
        // Kept as stored: a PNG needs no second encoding.
        doc->images.push_back(bytes);
        index = int(doc->images.size()) - 1;
    } else if (const QImage img = QImage::fromData(bytes); !img.isNull()) {
        index = add(img);
    }
    blobs.insert(bytes, index);
    return index;
}

}  // namespace report
