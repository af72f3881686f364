// The report's own PDF writer: pages of every kind of element look as Qt's PDF writer makes them
// from the same painting, their text copies out of the file (accents, a ligature, two fonts), and
// each file embeds a subset of the fonts it uses, also when an earlier file of the process used
// others.

#include <gtest/gtest.h>

#include <QBuffer>
#include <QColor>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "platform/report/report_output.h"
#include "platform/report/report_pdf.h"
#include "report_fixture.h"
#include "support/qstring_printer.h"

using namespace report;

namespace {

Element Texto(double x, double y, double w, double h, const QString& text, double size = 9, int align = 0,
              bool bold = false, bool wrap = false)
{
    Element e;
    e.type = Element::Type::Text;
    e.rect = QRectF(x, y, w, h);
    e.text = text;
    e.font = QStringLiteral("DejaVu Sans");
    e.size = size;
    e.align = align;
    e.bold = bold;
    e.wrap = wrap;
    return e;
}

QByteArray Png(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Two pages with texts of both weights, sizes and alignments, wrapped text, a line, a filled box
// and a picture with a transparent part.
Document Muestra()
{
    Document doc;
    doc.title = QStringLiteral("Estado de cuenta – Ñandú");
    QImage logo(40, 20, QImage::Format_ARGB32);
    logo.fill(Qt::transparent);
    QPainter p(&logo);
    p.fillRect(QRect(0, 0, 20, 20), QColor(0x1f, 0x38, 0x64));
    p.end();
    doc.images.push_back(Png(logo));
    Page uno;
    uno.elements.push_back(Texto(20, 20, 120, 10, QStringLiteral("DISTRIBUIDORA SEÑORES S.A."), 15, 0, true));
    uno.elements.push_back(Texto(20, 32, 170, 6, QStringLiteral("Cañada de Gómez — configuración fina"), 9));
    uno.elements.push_back(Texto(20, 40, 170, 6, QStringLiteral("Saldo al 30/06/2025: $ 1.234.567,89"), 11,
                                 int(Qt::AlignRight), true));
    uno.elements.push_back(
        Texto(20, 48, 80, 30,
              QStringLiteral("Le informamos que su cuenta registra un saldo pendiente. Si ya "
                             "realizó el pago, desestime esta carta."),
              9, int(Qt::AlignHCenter), false, true));
    Element linea;
    linea.type = Element::Type::Line;
    linea.rect = QRectF(20, 82, 170, 0);
    linea.pen = 0.5;
    linea.color = QColor(0x1f, 0x38, 0x64);
    uno.elements.push_back(linea);
    Element caja;
    caja.type = Element::Type::Box;
    caja.rect = QRectF(120, 90, 70, 20);
    caja.fill = QColor(0xea, 0xef, 0xf7);
    caja.pen = 0.3;
    uno.elements.push_back(caja);
    uno.elements.push_back(Texto(122, 95, 66, 8, QStringLiteral("Total pendiente"), 10, 0, true));
    Element imagen;
    imagen.type = Element::Type::Image;
    imagen.rect = QRectF(150, 15, 40, 20);
    imagen.image = 0;
    uno.elements.push_back(imagen);
    doc.pages.push_back(uno);
    Page dos;
    dos.elements.push_back(Texto(20, 20, 170, 8, QStringLiteral("Página 2 de 2 — Atentamente,"), 10));
    doc.pages.push_back(dos);
    return doc;
}

QString Salida(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

struct Diferencia {
    double media = 255;  // per channel, 0 to 255
    int fuertes = -1;    // pixels whose grey differs by more than half the scale
};

Diferencia Comparar(const QImage& a, const QImage& b)
{
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    Diferencia d;
    if (x.size() != y.size() || x.isNull()) return d;
    double sum = 0;
    d.fuertes = 0;
    for (int row = 0; row < x.height(); ++row) {
        const QRgb* p = reinterpret_cast<const QRgb*>(x.constScanLine(row));
        const QRgb* q = reinterpret_cast<const QRgb*>(y.constScanLine(row));
        for (int col = 0; col < x.width(); ++col) {
            sum += std::abs(qRed(p[col]) - qRed(q[col])) + std::abs(qGreen(p[col]) - qGreen(q[col])) +
                   std::abs(qBlue(p[col]) - qBlue(q[col]));
            if (std::abs(qGray(p[col]) - qGray(q[col])) > 128) ++d.fuertes;
        }
    }
    d.media = sum / (3.0 * x.width() * x.height());
    return d;
}

class PdfWriter : public ::testing::Test {
protected:
    QString Write(const Document& doc, const QString& name)
    {
        const QString path = dir_.filePath(name);
        QString error;
        EXPECT_TRUE(WriteReportFile(doc, path, kTipoPdf, &error)) << error.toStdString();
        return path;
    }
    QTemporaryDir dir_;
};

TEST_F(PdfWriter, PagesLookAsQtsPdfWriterMakesThem)
{
    const Document doc = Muestra();
    const QString pdf = Write(doc, QStringLiteral("muestra.pdf"));
    const QString info = Salida(QStringLiteral("pdfinfo"), {pdf});
    EXPECT_TRUE(info.contains(QStringLiteral("Pages:           2"))) << info.toStdString();
    EXPECT_TRUE(info.contains(QStringLiteral("595.276 x 841.89 pts (A4)"))) << info.toStdString();
    EXPECT_TRUE(info.contains(QStringLiteral("Title:           Estado de cuenta – Ñandú")))
        << info.toStdString();

    // The same painting through Qt's own writer, as the reference.
    {
        QPdfWriter qt(dir_.filePath(QStringLiteral("qt.pdf")));
        qt.setResolution(300);
        qt.setPageSize(QPageSize(doc.paper, QPageSize::Millimeter));
        qt.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter painter(&qt);
        for (int page = 0; page < 2; ++page) {
            if (page > 0) qt.newPage();
            PaintPage(painter, doc, page, 300 / 25.4);
        }
    }
    for (const char* prefijo : {"p", "q"})
        Salida(QStringLiteral("pdftoppm"),
               {QStringLiteral("-r"), QStringLiteral("100"),
                dir_.filePath(QLatin1String(prefijo) == QLatin1String("p") ? QStringLiteral("muestra.pdf")
                                                                           : QStringLiteral("qt.pdf")),
                dir_.filePath(QLatin1String(prefijo))});
    for (int page = 1; page <= 2; ++page) {
        SCOPED_TRACE(page);
        const QImage nuestro(dir_.filePath(QStringLiteral("p-%1.ppm").arg(page)));
        const QImage deQt(dir_.filePath(QStringLiteral("q-%1.ppm").arg(page)));
        ASSERT_FALSE(nuestro.isNull());
        // The same texts, lines, boxes and picture in the same places, to the smoothing of an edge.
        const Diferencia d = Comparar(nuestro, deQt);
        EXPECT_EQ(d.fuertes, 0);
        EXPECT_LT(d.media, 0.2);
        // Not a blank page that would pass the same way.
        QImage blanco(nuestro.size(), QImage::Format_RGB32);
        blanco.fill(Qt::white);
        EXPECT_GT(Comparar(nuestro, blanco).fuertes, page == 1 ? 5000 : 300);
    }
}

TEST_F(PdfWriter, TextCopiesOutAndEachFileEmbedsItsOwnSubsets)
{
    const QString primero = Write(Muestra(), QStringLiteral("uno.pdf"));
    // A second file of the process, with glyphs the first one did not use.
    Document otro;
    Page p;
    p.elements.push_back(Texto(20, 20, 170, 8, QStringLiteral("Über Québec: ¿Jürgen? ¡Zoë! 0123456789"), 12));
    otro.pages.push_back(p);
    const QString segundo = Write(otro, QStringLiteral("dos.pdf"));

    const QString texto = report_testing::PdfText(primero);
    for (const char* s : {"DISTRIBUIDORA SEÑORES S.A.", "Cañada de Gómez — configuración fina",
                          "Saldo al 30/06/2025: $ 1.234.567,89", "Total pendiente", "Página 2 de 2"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(s))) << s << "\n" << texto.toStdString();
    EXPECT_TRUE(
        report_testing::PdfText(segundo).contains(QStringLiteral("Über Québec: ¿Jürgen? ¡Zoë! 0123456789")));

    const QString fuentes = Salida(QStringLiteral("pdffonts"), {primero});
    int embebidas = 0;
    for (const QString& line : fuentes.split(QLatin1Char('\n'))) {
        if (!line.contains(QStringLiteral("CID TrueType"))) continue;
        ++embebidas;
        // A subset's name ("ABCDEF+DejaVuSans"), embedded, a subset, with the text's map.
        EXPECT_TRUE(line.contains(QRegularExpression(QStringLiteral("^[A-Z]{6}\\+DejaVuSans"))))
            << line.toStdString();
        EXPECT_TRUE(line.contains(QRegularExpression(QStringLiteral("yes +yes +yes")))) << line.toStdString();
    }
    EXPECT_EQ(embebidas, 2) << fuentes.toStdString();  // regular and bold
    const QString fuentes2 = Salida(QStringLiteral("pdffonts"), {segundo});
    EXPECT_TRUE(fuentes2.contains(QRegularExpression(QStringLiteral("yes +yes +yes"))))
        << fuentes2.toStdString();
    // The files are not the same font twice: each holds the glyphs it draws.
    EXPECT_LT(QFile(segundo).size(), QFile(primero).size());
}

}  // namespace
