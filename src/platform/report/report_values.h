#pragma once
// What a report's layout puts into its document besides positions: a field's value as the text
// of a format, and the pictures, each stored once however many pages or rows show it.

#include <QByteArray>
#include <QDate>
#include <QHash>
#include <QString>
#include <QVariant>

#include "platform/report/report_document.h"
#include "platform/report/report_template.h"

class QImage;

namespace report {

// The date a value holds (a date, or a text "yyyy-mm-dd[ hh:mm[:ss]]"); invalid when none.
QDate IsoDate(const QVariant& v);
// The value's text: amounts with two decimals, dates as dd/mm/yyyy, or as stored.
QString FormatValue(const QVariant& v, ItemDef::Format format);

struct Pictures {
    Document* doc = nullptr;
    QHash<QString, int> files;
    QHash<QByteArray, int> blobs;

    // The picture's index in the document; -1 when the file or the bytes are no picture.
    int file(const QString& path);
    int blob(const QByteArray& bytes);

private:
    int add(const QImage& img);
};

}  // namespace report
