#pragma once
// A rendered report: pages of positioned elements in millimetres. It is what every output
// (window, printer, PDF, HTML, RTF, Excel) is drawn from, and what the "saved report document"
// (file type 7) keeps, so a letter printed to a file can be exported later without the database.

#include <vector>

#include <QByteArray>
#include <QColor>
#include <QRectF>
#include <QSizeF>
#include <QString>

namespace report {

struct Element {
    enum class Type { Text, Line, Box, Image };
    Type type = Type::Text;
    QRectF rect;  // mm from the page's top left; a line runs from topLeft to bottomRight
    QString text;
    QString font;
    double size = 9;  // points
    bool bold = false;
    bool italic = false;
    int align = 0;  // Qt::AlignLeft / AlignHCenter / AlignRight
    bool wrap = false;
    QColor color = Qt::black;
    QColor fill;           // invalid: none
    double pen = 0.2;      // mm, lines and boxes
    int image = -1;        // index into Document::images
    bool numeric = false;  // the text shows a number (Excel keeps it as one)
    double number = 0;
};

struct Page {
    std::vector<Element> elements;
};

struct Document {
    QString title;
    QSizeF paper{210, 297};  // mm
    std::vector<Page> pages;
    std::vector<QByteArray> images;  // PNG bytes
    // The rows of its source the selection picked (-1: not known, as for a document read back);
    // not kept in the saved document.
    qint64 rows = -1;

    // The saved report document; false with *error when the bytes are not one.
    QByteArray toBytes() const;
    static bool fromBytes(const QByteArray& bytes, Document* out, QString* error);
    static bool looksLikeDocument(const QByteArray& start);
};

}  // namespace report
