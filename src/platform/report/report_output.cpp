/*
 * Turns a laid-out report Document (pages of text, line, box and image elements placed in
 * millimetres) into painted pages and into files. PaintPage scales each element by a
 * pixels-per-millimetre factor and serves both PaintDocument for printers and DocumentToPdf.
 * ToHtml and ToRtf rebuild the same absolute layout as markup, and WriteXlsx turns element
 * positions into a grid of cells. WriteReportFile picks the writer by file type and sends byte
 * outputs through SaveBytes, which writes a sibling temporary file and renames it. A single
 * process-wide record of the last native save lets SavedDocument return that Document while the
 * file keeps the time and size recorded after writing.
 */
#include "platform/report/report_output.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>

#include <QBuffer>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryFile>

#include "platform/report/report_pdf.h"
#include "platform/runtime/file_open.h"
#include "platform/runtime/text_codec.h"
#include "platform/xlsx/xlsx_api.h"

namespace report {

namespace {

// Text flags for drawText: the element's own alignment, or left when it is zero. Wrapping texts
// add top anchoring and word wrap, and single lines are centred vertically, so align 0 without
// wrap gives AlignLeft|AlignVCenter.
int Flags(const Element& e)
{
    int f = e.align ? e.align : int(Qt::AlignLeft);
    f |= e.wrap ? int(Qt::AlignTop) | int(Qt::TextWordWrap) : int(Qt::AlignVCenter);
    return f;
}

// Writes the bytes into a temporary file beside `path` and renames it to `path` only when every
// byte was written. A short write (a full disk) is a failure: the temporary file goes, and an
// older file of that name stays as it was. (No sync to disk per file: a run writes a file per
// customer, and the rename alone already keeps half-written files from the final name.)
bool SaveBytes(const QString& path, const QByteArray& bytes, QString* error)
{
    // The temporary name is a hidden sibling, /out/a.pdf giving /out/.a.pdf.XXXXXX with the X's
    // made unique. The rename therefore stays inside one directory.
    const QFileInfo info(path);
    QTemporaryFile file(info.absolutePath() + QStringLiteral("/.") + info.fileName() +
                        QStringLiteral(".XXXXXX"));
    if (!file.open()) {
        *error = QStringLiteral("no se puede crear %1: %2").arg(path, file.errorString());
        return false;
    }
    // Written straight to the descriptor: a short write (a full disk) then gives the system's
    // reason ("No space left on device").
    QString why;
    if (!platform::WriteAll(file, bytes.constData(), bytes.size(), &why)) {
        *error = QStringLiteral("no se puede escribir %1: %2").arg(path, why);
        // Returning here leaves auto-removal on, so the QTemporaryFile destructor deletes the
        // partly written file.
        return false;
    }
    // Closed before the rename, so no handle to the temporary name stays open when it moves.
    file.close();
    // Only this step puts the data under the final name; errno from a failed rename gives the
    // message text.
    if (std::rename(QFile::encodeName(file.fileName()).constData(), QFile::encodeName(path).constData()) !=
        0) {
        *error = QStringLiteral("no se puede escribir %1: %2")
                     .arg(path, QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    // Auto-removal is switched off only after the rename, so the destructor no longer tries to
    // delete the temporary name.
    file.setAutoRemove(false);
    return true;
}

QByteArray ToPdf(const Document& doc)
{
    // An empty result stands for failure; WriteReportFile checks for it before saving.
    return DocumentToPdf(doc);
}

QString Mm(double v)
{
    // Two decimals and a unit for CSS, so 210 gives "210.00mm".
    return QString::number(v, 'f', 2) + QStringLiteral("mm");
}

// Escapes a string for an RTF body. Every character at or above 0x80 becomes an ASCII escape, so
// the result is plain ASCII.
QString RtfText(const QString& s)
{
    QString out;
    for (QChar c : s) {
        const ushort u = c.unicode();
        // Backslash and braces are RTF control characters and must be escaped to stay text.
        if (c == u'\\' || c == u'{' || c == u'}') {
            out += u'\\';
            out += c;
        } else if (c == u'\n') {
            // A newline is a line break inside the paragraph, and a carriage return adds nothing,
            // so a CRLF pair still gives one break.
            out += QStringLiteral("\\line ");
        } else if (u == u'\r') {
        } else if (u < 0x80) {
            out += c;
        } else if (const QByteArray ansi = platform::ToAnsi(QString(c)); ansi.size() == 1 && ansi[0] != '?') {
            // The document's code page first: every reader knows it.
            out += QStringLiteral("\\'%1").arg(uchar(ansi[0]), 2, 16, QLatin1Char('0'));
        } else {
            out += QStringLiteral("\\u%1?").arg(qint16(u));
        }
    }
    return out;
}

// Millimetres to twips, 1440 to the inch, rounded half up for positive values: 210 mm is 11905.51,
// which becomes 11906.
int Twips(double mm)
{
    return int(mm * 1440.0 / 25.4 + 0.5);
}

// Builds one worksheet from the texts of all pages by recovering a grid from their positions.
// Numeric texts keep their value and amount format, other texts go as strings, and lines, boxes
// and images are left out.
bool WriteXlsx(const Document& doc, const QString& path, QString* error)
{
    // The workbook is written to a temporary name beside the final one, then renamed.
    QFileInfo info(path);
    QTemporaryFile reserve(info.absolutePath() + QStringLiteral("/.") + info.fileName() +
                           QStringLiteral(".XXXXXX"));
    if (!reserve.open()) {
        *error = QStringLiteral("no se puede crear %1: %2").arg(path, reserve.errorString());
        return false;
    }
    // Only the unique name is kept. The file is closed so the xlsx library can create and write it
    // itself when the workbook closes.
    const QString temp = reserve.fileName();
    reserve.close();

    lxw_workbook* wb = workbook_new(QFile::encodeName(temp).constData());
    // On this early return the reserve object's auto-removal deletes the temporary name.
    if (!wb) {
        *error = QStringLiteral("no se puede crear %1").arg(path);
        return false;
    }
    // All pages go to this one sheet, separated by an empty row.
    lxw_worksheet* ws = workbook_add_worksheet(wb, "Reporte");
    lxw_format* bold = workbook_add_format(wb);
    format_set_bold(bold);
    // Amounts show thousands separators and two decimals; a bold variant serves amounts the report
    // marks bold.
    lxw_format* amount = workbook_add_format(wb);
    format_set_num_format(amount, "#,##0.00");
    lxw_format* boldAmount = workbook_add_format(wb);
    format_set_num_format(boldAmount, "#,##0.00");
    format_set_bold(boldAmount);

    // Columns are the distinct left edges of the texts, rows the distinct tops, page after page.
    std::set<int> lefts;
    for (const Page& p : doc.pages)
        for (const Element& e : p.elements)
            if (e.type == Element::Type::Text && !e.text.trimmed().isEmpty())
                lefts.insert(int(e.rect.left() + 0.5));
    // std::set yields the edges in ascending order, so column numbers follow left to right: edges
    // {15, 60, 120} map to columns 0, 1 and 2. Rounding to whole millimetres lets edges 19.6 and
    // 20.4 share column 20.
    std::map<int, int> column;
    for (int x : lefts) column.emplace(x, int(column.size()));
    // Each column starts 8 characters wide and only widens.
    std::vector<double> widths(column.size(), 8.0);
    lxw_row_t row = 0;
    for (const Page& p : doc.pages) {
        std::map<int, std::vector<const Element*>> lines;
        for (const Element& e : p.elements)
            if (e.type == Element::Type::Text && !e.text.trimmed().isEmpty())
                lines[int(e.rect.top() * 2 + 0.5)].push_back(&e);
        for (const auto& [top, els] : lines) {
            (void)top;
            for (const Element* e : els) {
                // Every left edge was collected above with the same filter and rounding, so this
                // lookup finds a column for each text.
                const int col = column[int(e->rect.left() + 0.5)];
                if (e->numeric) {
                    worksheet_write_number(ws, row, lxw_col_t(col), e->number, e->bold ? boldAmount : amount);
                } else {
                    const QByteArray text = e->text.toUtf8();
                    worksheet_write_string(ws, row, lxw_col_t(col), text.constData(),
                                           e->bold ? bold : nullptr);
                }
                // Width estimate in characters: 16 for a number, and text length plus 2 for a
                // string, capped at 60. "Total general" (13 characters) asks for 15, and wrapping
                // texts never widen a column.
                const double w = std::min(60.0, double(e->numeric ? 14 : e->text.size()) + 2);
                if (!e->wrap) widths[std::size_t(col)] = std::max(widths[std::size_t(col)], w);
            }
            // One sheet row per distinct top, and one blank row after each page.
            ++row;
        }
        ++row;
    }
    for (std::size_t c = 0; c < widths.size(); ++c)
        worksheet_set_column(ws, lxw_col_t(c), lxw_col_t(c), widths[c], nullptr);
    // The library writes the file during workbook_close, so its error is the write error; the
    // temporary file is removed on failure.
    const lxw_error err = workbook_close(wb);
    if (err != LXW_NO_ERROR) {
        QFile::remove(temp);
        *error =
            QStringLiteral("no se puede escribir %1: %2").arg(path, QString::fromUtf8(lxw_strerror(err)));
        return false;
    }
    // The final name is replaced only after the workbook is complete.
    if (std::rename(QFile::encodeName(temp).constData(), QFile::encodeName(path).constData()) != 0) {
        QFile::remove(temp);
        *error = QStringLiteral("no se puede escribir %1").arg(path);
        return false;
    }
    return true;
}

}  // namespace

// Draws one page's elements in list order, later ones over earlier ones, scaling every millimetre
// rectangle by px device pixels. A page number out of range draws nothing, and each image is
// decoded at most once per call even when several elements show it.
void PaintPage(QPainter& painter, const Document& doc, int page, double px)
{
    if (page < 0 || page >= int(doc.pages.size())) return;
    QHash<int, QImage> images;
    for (const Element& e : doc.pages[std::size_t(page)].elements) {
        const QRectF r(e.rect.x() * px, e.rect.y() * px, e.rect.width() * px, e.rect.height() * px);
        switch (e.type) {
            case Element::Type::Text: {
                if (e.fill.isValid()) painter.fillRect(r, e.fill);
                QFont f(e.font);
                // Text size is in points, so the device's resolution, not px, sets its pixel size.
                f.setPointSizeF(e.size);
                f.setBold(e.bold);
                f.setItalic(e.italic);
                // Hinting only serves screens; pages are drawn at print resolution, where the
                // hinting interpreter would cost more than the rest of the letter.
                f.setHintingPreference(QFont::PreferNoHinting);
                painter.setFont(f);
                painter.setPen(e.color);
                painter.drawText(r, Flags(e), e.text);
                break;
            }
            case Element::Type::Line:
                // A line runs from the rectangle's top-left corner to its bottom-right one. Its
                // pen is at least one device pixel, so 0.1 mm at 96 dpi (0.38 px) still shows as
                // 1.
                painter.setPen(QPen(e.color, std::max(1.0, e.pen * px)));
                painter.drawLine(QPointF(e.rect.left() * px, e.rect.top() * px),
                                 QPointF(e.rect.right() * px, e.rect.bottom() * px));
                break;
            case Element::Type::Box:
                if (e.fill.isValid()) painter.fillRect(r, e.fill);
                // A box with no pen width is only its fill, if it has one.
                if (e.pen > 0) {
                    painter.setPen(QPen(e.color, e.pen * px));
                    painter.setBrush(Qt::NoBrush);
                    painter.drawRect(r);
                }
                break;
            case Element::Type::Image: {
                // An index outside the document's image list draws nothing, and so does data
                // QImage cannot decode.
                if (e.image < 0 || e.image >= int(doc.images.size())) break;
                auto it = images.find(e.image);
                if (it == images.end())
                    it = images.insert(e.image, QImage::fromData(doc.images[std::size_t(e.image)]));
                if (it->isNull()) break;
                // Kept in proportion inside its box, at the box's top left.
                const QSizeF s = QSizeF(it->size()).scaled(r.size(), Qt::KeepAspectRatio);
                painter.drawImage(QRectF(r.topLeft(), s), *it);
                break;
            }
        }
    }
}

bool PaintDocument(const Document& doc, QPrinter& printer, QString* error)
{
    // Full-page mode puts the origin at the paper's corner, where element coordinates are measured
    // from.
    printer.setFullPage(true);
    printer.setPageSize(QPageSize(doc.paper, QPageSize::Millimeter));
    QPainter painter;
    if (!painter.begin(&printer)) {
        *error = QStringLiteral("no se puede imprimir en %1").arg(printer.printerName());
        return false;
    }
    // Device pixels per millimetre: a 600 dpi printer gives 23.62.
    const double px = printer.resolution() / 25.4;
    for (int i = 0; i < int(doc.pages.size()); ++i) {
        // Each page after the first needs newPage; a refusal stops the run and reports the
        // one-based page number.
        if (i > 0 && !printer.newPage()) {
            *error = QStringLiteral("la impresora no acepto la pagina %1").arg(i + 1);
            return false;
        }
        PaintPage(painter, doc, i, px);
    }
    // end() may report a failure of its own, which becomes the result.
    return painter.end();
}

// Builds one self-contained HTML page. Each report page is a white div of the paper's size, and
// every element is an absolutely positioned div or img inside it at its millimetre coordinates.
// Print media drop the grey background and break after each page.
QByteArray ToHtml(const Document& doc)
{
    QString h;
    h += QStringLiteral("<!DOCTYPE html>\n<html lang=\"es\">\n<head>\n<meta charset=\"utf-8\">\n<title>") +
         doc.title.toHtmlEscaped() + QStringLiteral("</title>\n<style>\n") +
         QStringLiteral(
             "body{background:#888;margin:0;padding:8mm 0}\n"
             ".pagina{position:relative;overflow:hidden;background:#fff;margin:0 auto 8mm;"
             "box-shadow:0 1mm 3mm rgba(0,0,0,.4);width:") +
         Mm(doc.paper.width()) + QStringLiteral(";height:") + Mm(doc.paper.height()) +
         QStringLiteral(
             "}\n.e{position:absolute;white-space:pre;line-height:1.15}\n.w{white-space:pre-wrap}\n"
             "@media print{body{background:none;padding:0}.pagina{box-shadow:none;margin:0;"
             "page-break-after:always}}\n</style>\n</head>\n<body>\n");
    for (std::size_t p = 0; p < doc.pages.size(); ++p) {
        h += QStringLiteral("<div class=\"pagina\">\n");
        for (const Element& e : doc.pages[p].elements) {
            const QRectF& r = e.rect;
            QString style = QStringLiteral("left:") + Mm(r.x()) + QStringLiteral(";top:") + Mm(r.y()) +
                            QStringLiteral(";width:") + Mm(r.width()) + u';';
            switch (e.type) {
                case Element::Type::Text: {
                    // Quotes are stripped from the font name so it cannot end the CSS string or
                    // the style attribute it sits in.
                    style += QStringLiteral("min-height:") + Mm(r.height()) +
                             QStringLiteral(";font-family:'") +
                             QString(e.font).remove(u'\'').remove(u'"').toHtmlEscaped() +
                             QStringLiteral("',sans-serif;font-size:") + QString::number(e.size) +
                             QStringLiteral("pt");
                    if (e.bold) style += QStringLiteral(";font-weight:bold");
                    if (e.italic) style += QStringLiteral(";font-style:italic");
                    // When the alignment has both the right and the centre bit, centre is written
                    // later and wins in CSS.
                    if (e.align & Qt::AlignRight) style += QStringLiteral(";text-align:right");
                    if (e.align & Qt::AlignHCenter) style += QStringLiteral(";text-align:center");
                    // Black is the browser default, so only other colours are written.
                    if (e.color != Qt::black) style += QStringLiteral(";color:") + e.color.name();
                    if (e.fill.isValid()) style += QStringLiteral(";background:") + e.fill.name();
                    h += QStringLiteral("<div class=\"e") + (e.wrap ? QStringLiteral(" w") : QString()) +
                         QStringLiteral("\" style=\"") + style + QStringLiteral("\">") +
                         e.text.toHtmlEscaped() + QStringLiteral("</div>\n");
                    break;
                }
                case Element::Type::Line: {
                    // A line becomes a zero-thickness div with one border, vertical when it is
                    // taller than wide, placed from its smallest coordinates. A rect at (10, 50)
                    // with width 0 and height 30 gives left 10mm, top 50mm, height 30mm and a left
                    // border.
                    const bool vertical = std::abs(r.width()) < std::abs(r.height());
                    style = QStringLiteral("left:") + Mm(std::min(r.left(), r.right())) +
                            QStringLiteral(";top:") + Mm(std::min(r.top(), r.bottom())) + u';' +
                            (vertical ? QStringLiteral("height:") + Mm(std::abs(r.height())) +
                                            QStringLiteral(";border-left:")
                                      : QStringLiteral("width:") + Mm(std::abs(r.width())) +
                                            QStringLiteral(";border-top:")) +
                            Mm(e.pen) + QStringLiteral(" solid ") + e.color.name();
                    h += QStringLiteral("<div class=\"e\" style=\"") + style + QStringLiteral("\"></div>\n");
                    break;
                }
                case Element::Type::Box:
                    // border-box keeps the border inside the box's own width and height.
                    style +=
                        QStringLiteral("height:") + Mm(r.height()) + QStringLiteral(";box-sizing:border-box");
                    if (e.fill.isValid()) style += QStringLiteral(";background:") + e.fill.name();
                    if (e.pen > 0)
                        style += QStringLiteral(";border:") + Mm(e.pen) + QStringLiteral(" solid ") +
                                 e.color.name();
                    h += QStringLiteral("<div class=\"e\" style=\"") + style + QStringLiteral("\"></div>\n");
                    break;
                case Element::Type::Image:
                    // An out-of-range image index produces no tag; otherwise the stored bytes are
                    // embedded whole as base64.
                    if (e.image < 0 || e.image >= int(doc.images.size())) break;
                    // contain at left top matches PaintPage, which keeps the picture in proportion
                    // at the box's top left.
                    style += QStringLiteral("height:") + Mm(r.height()) +
                             QStringLiteral(";object-fit:contain;object-position:left top");
                    h += QStringLiteral("<img class=\"e\" alt=\"\" style=\"") + style +
                         QStringLiteral("\" src=\"data:image/png;base64,") +
                         QString::fromLatin1(doc.images[std::size_t(e.image)].toBase64()) +
                         QStringLiteral("\">\n");
                    break;
            }
        }
        h += QStringLiteral("</div>\n");
    }
    h += QStringLiteral("</body>\n</html>\n");
    return h.toUtf8();
}

// Writes the document as RTF, with every element as an absolutely positioned frame on its page. A
// first pass gathers the font and colour tables that the frames refer to by index. After RtfText
// all text is ASCII, so toLatin1 loses nothing.
QByteArray ToRtf(const Document& doc)
{
    QStringList fonts;
    // Black is entry 0 of this list. The lambda below adds 1 because the table written starts with
    // an empty entry, so black is \cf1.
    QList<QColor> colors{Qt::black};
    for (const Page& p : doc.pages)
        for (const Element& e : p.elements) {
            if (e.type == Element::Type::Text && !fonts.contains(e.font)) fonts << e.font;
            if (!colors.contains(e.color)) colors << e.color;
            if (e.fill.isValid() && !colors.contains(e.fill)) colors << e.fill;
        }
    // A document with no text still needs a font for \deff0.
    if (fonts.isEmpty()) fonts << QStringLiteral("DejaVu Sans");
    QString r = QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n{\\fonttbl");
    for (int i = 0; i < fonts.size(); ++i)
        r += QStringLiteral("{\\f%1\\fswiss %2;}").arg(i).arg(RtfText(fonts[i]));
    r += QStringLiteral("}\n{\\colortbl;");
    for (const QColor& c : colors)
        r += QStringLiteral("\\red%1\\green%2\\blue%3;").arg(c.red()).arg(c.green()).arg(c.blue());
    r += QStringLiteral("}\n{\\info{\\title ") + RtfText(doc.title) + QStringLiteral("}}\n");
    // Paper size in twips, zero margins because frames carry absolute positions, and page layout
    // view.
    r += QStringLiteral("\\paperw%1\\paperh%2\\margl0\\margr0\\margt0\\margb0\\viewkind1\n")
             .arg(Twips(doc.paper.width()))
             .arg(Twips(doc.paper.height()));
    auto color = [&](const QColor& c) { return int(colors.indexOf(c)) + 1; };
    for (std::size_t p = 0; p < doc.pages.size(); ++p) {
        // A paragraph of its own carries the break; the next page's frames follow it.
        if (p > 0) r += QStringLiteral("{\\pard\\plain\\fs2\\page\\par}\n");
        for (const Element& e : doc.pages[p].elements) {
            // Every element is a frame placed on the page, as the report lays it out.
            const QRectF box = e.rect.normalized();
            // \pvpg and \phpg measure the frame from the page edges; the width is kept at one twip
            // or more.
            QString frame = QStringLiteral("{\\pard\\plain\\pvpg\\phpg\\posx%1\\posy%2\\absw%3")
                                .arg(Twips(box.x()))
                                .arg(Twips(box.y()))
                                .arg(std::max(1, Twips(box.width())));
            switch (e.type) {
                case Element::Type::Text: {
                    // A negative \absh is an exact height. Wrapping texts get none, so their frame
                    // grows with their lines.
                    if (!e.wrap) frame += QStringLiteral("\\absh-%1").arg(std::max(1, Twips(box.height())));
                    frame += e.align & Qt::AlignRight     ? QStringLiteral("\\qr")
                             : e.align & Qt::AlignHCenter ? QStringLiteral("\\qc")
                                                          : QStringLiteral("\\ql");
                    // \fs counts half points, so 10 pt becomes \fs20.
                    frame += QStringLiteral("\\f%1\\fs%2\\cf%3")
                                 .arg(fonts.indexOf(e.font))
                                 .arg(int(e.size * 2))
                                 .arg(color(e.color));
                    if (e.fill.isValid()) frame += QStringLiteral("\\cbpat%1").arg(color(e.fill));
                    if (e.bold) frame += QStringLiteral("\\b");
                    if (e.italic) frame += QStringLiteral("\\i");
                    r += frame + u' ' + RtfText(e.text) + QStringLiteral("\\par}\n");
                    break;
                }
                case Element::Type::Line:
                    // A line is an empty frame with only its top border, at least 20 twips high.
                    // Its border width is kept between 2 and 75 twips.
                    r += frame + QStringLiteral("\\absh-%1\\brdrt\\brdrs\\brdrw%2\\brdrcf%3\\fs2\\par}\n")
                                     .arg(std::max(20, Twips(box.height())))
                                     .arg(std::clamp(Twips(e.pen), 2, 75))
                                     .arg(color(e.color));
                    break;
                case Element::Type::Box:
                    frame += QStringLiteral("\\absh-%1").arg(std::max(1, Twips(box.height())));
                    if (e.pen > 0)
                        frame += QStringLiteral("\\box\\brdrs\\brdrw%1\\brdrcf%2")
                                     .arg(std::clamp(Twips(e.pen), 2, 75))
                                     .arg(color(e.color));
                    if (e.fill.isValid())
                        frame += QStringLiteral("\\cfpat%1\\cbpat%1\\shading10000").arg(color(e.fill));
                    r += frame + QStringLiteral("\\fs2\\par}\n");
                    break;
                case Element::Type::Image: {
                    if (e.image < 0 || e.image >= int(doc.images.size())) break;
                    const QByteArray& png = doc.images[std::size_t(e.image)];
                    const QImage img = QImage::fromData(png);
                    if (img.isNull()) break;
                    // \picw and \pich give the picture's pixel size. The goal values give its
                    // drawn size in twips, scaled to fit the box in proportion, and the stored
                    // bytes follow as hex.
                    const QSizeF s = QSizeF(img.size()).scaled(box.size(), Qt::KeepAspectRatio);
                    r += frame +
                         QStringLiteral(" {\\pict\\pngblip\\picw%1\\pich%2\\picwgoal%3\\pichgoal%4\n")
                             .arg(img.width())
                             .arg(img.height())
                             .arg(Twips(s.width()))
                             .arg(Twips(s.height())) +
                         QString::fromLatin1(png.toHex()) + QStringLiteral("}\\par}\n");
                    break;
                }
            }
        }
    }
    r += QStringLiteral("}\n");
    return r.toLatin1();
}

namespace {

// Last save of a report document: its absolute path, and the time and size read from disk right
// after writing. A size of -1 and no document mean nothing has been saved yet.
struct Saved {
    QString path;
    QDateTime modified;
    qint64 size = -1;
    std::shared_ptr<const Document> doc;
};

// One slot for the whole process, replaced by each successful save of type kTipoDocumento.
Saved& LastSaved()
{
    static Saved saved;
    return saved;
}

}  // namespace

// Hands back the saved Document only when path resolves to the recorded absolute path and that
// file is still a regular file with the same modification time and size. The shared pointer keeps
// the document alive after a later save replaces the slot.
std::shared_ptr<const Document> SavedDocument(const QString& path)
{
    const Saved& s = LastSaved();
    if (!s.doc || QFileInfo(path).absoluteFilePath() != s.path) return nullptr;
    const QFileInfo now(s.path);
    if (!now.isFile() || now.lastModified() != s.modified || now.size() != s.size) return nullptr;
    return s.doc;
}

// Dispatches on fileType. A blank path or an unknown type fails without touching the disk, and
// *error is written only on failure and only when error is given.
bool WriteReportFile(const Document& doc, const QString& path, int fileType, QString* error)
{
    QString err;
    bool ok = false;
    if (path.trimmed().isEmpty()) {
        err = QStringLiteral("falta el nombre del archivo de salida (PrintFileName)");
    } else {
        switch (fileType) {
            case kTipoDocumento:
                ok = SaveBytes(path, doc.toBytes(), &err);
                if (ok) {
                    const QFileInfo written(path);
                    // Time and size are read back from the written file, so SavedDocument compares
                    // against what the file system reports; make_shared stores a copy of doc.
                    LastSaved() = {written.absoluteFilePath(), written.lastModified(), written.size(),
                                   std::make_shared<const Document>(doc)};
                }
                break;
            case kTipoHtml:
                ok = SaveBytes(path, ToHtml(doc), &err);
                break;
            case kTipoRtf:
                ok = SaveBytes(path, ToRtf(doc), &err);
                break;
            case kTipoExcel:
                ok = WriteXlsx(doc, path, &err);
                break;
            case kTipoPdf: {
                const QByteArray pdf = ToPdf(doc);
                // An empty result means the painter could not begin or end on the PDF device.
                if (pdf.isEmpty())
                    err = QStringLiteral("no se pudo generar el PDF");
                else
                    ok = SaveBytes(path, pdf, &err);
                break;
            }
            default:
                err = QStringLiteral("tipo de archivo desconocido: %1").arg(fileType);
                break;
        }
    }
    if (!ok && error) *error = err;
    return ok;
}

}  // namespace report
