#include "platform/report/hoja_impresa.h"

#include <algorithm>
#include <cmath>

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QLocale>

#include "platform/report/impresion_qt.h"

namespace report {

namespace {

// The page set-up a spreadsheet gives a new sheet: A4, margins 0.7" left and right, 0.75" top
// and bottom; rows 15 points high; columns 8.43 characters wide unless set.
constexpr double kMargenLado = 0.7 * 25.4;
constexpr double kMargenAlto = 0.75 * 25.4;
constexpr double kAltoFila = 15.0 * 25.4 / 72.0;
constexpr double kAnchoPorDefecto = 8.43;
constexpr double kPixel = 25.4 / 96.0;   // a screen pixel in mm: the unit of column widths
constexpr double kRelleno = 2 * kPixel;  // between a cell's border and its text
constexpr double kPlumaBorde = 0.2;      // a thin border, mm
const QString kFuente = QStringLiteral("Lato");

// A face's measures at 96 dots per inch, the measure column widths are given in.
QImage Dispositivo96()
{
    QImage imagen(1, 1, QImage::Format_ARGB32);
    imagen.setDotsPerMeterX(3780);
    imagen.setDotsPerMeterY(3780);
    return imagen;
}

QFont Fuente(double puntos, bool negrita)
{
    QFont f(kFuente);
    f.setPointSizeF(puntos);
    f.setBold(negrita);
    return f;
}

class Medidas {
public:
    explicit Medidas(double puntos)
        : imagen_(Dispositivo96()),
          normal_(Fuente(puntos, false), &imagen_),
          negrita_(Fuente(puntos, true), &imagen_)
    {
        for (char16_t d = u'0'; d <= u'9'; ++d)
            digito_ = std::max(digito_, normal_.horizontalAdvance(QChar(d)));
    }
    // Width in mm of a column `caracteres` wide: that many of the face's widest digit, and the
    // padding a spreadsheet adds, in whole pixels.
    double Columna(double caracteres) const { return std::trunc(caracteres * digito_ + 5 + 0.5) * kPixel; }
    double Texto(const QString& texto, bool negrita) const
    {
        return (negrita ? negrita_ : normal_).horizontalAdvance(texto) * kPixel;
    }
    // The longest beginning of the text that fits `ancho` mm.
    QString Cortar(const QString& texto, bool negrita, double ancho) const
    {
        if (Texto(texto, negrita) <= ancho) return texto;
        qsizetype n = texto.size();
        while (n > 0 && Texto(texto.left(n), negrita) > ancho) --n;
        return texto.left(n);
    }

private:
    QImage imagen_;
    QFontMetricsF normal_, negrita_;
    double digito_ = 0;
};

QString General(double v)
{
    // Up to eleven significant digits, no group separators, as a new sheet shows a number.
    QLocale l;
    l.setNumberOptions(QLocale::OmitGroupSeparator);
    QString t = l.toString(v, 'g', 11);
    return t;
}

bool Vacia(const CeldaHoja* c)
{
    return !c || TextoDeCelda(*c).isEmpty();
}

}  // namespace

QString TextoDeCelda(const CeldaHoja& c)
{
    switch (c.tipo) {
        case CeldaHoja::Tipo::Texto:
            return c.texto;
        case CeldaHoja::Tipo::Fecha:
            return c.fecha.isValid() ? c.fecha.toString(QStringLiteral("dd/MM/yyyy")) : QString();
        case CeldaHoja::Tipo::Numero:
            if (c.formato == QLatin1String("#,##0.00")) return QLocale().toString(c.numero, 'f', 2);
            if (c.formato.compare(QLatin1String("dd/mm/yyyy"), Qt::CaseInsensitive) == 0)
                return QDate(1899, 12, 30)
                    .addDays(qint64(std::floor(c.numero)))
                    .toString(QStringLiteral("dd/MM/yyyy"));
            return General(c.numero);
    }
    return QString();
}

Document ImprimirHoja(const HojaImpresa& hoja)
{
    Document doc;
    doc.title = hoja.titulo;
    doc.paper = hoja.apaisada ? QSizeF(297, 210) : QSizeF(210, 297);
    if (hoja.celdas.empty()) return doc;

    const Medidas medidas(hoja.tamanoLetra);
    int ultimaFila = 0, ultimaColumna = 0;
    for (const auto& [pos, celda] : hoja.celdas) {
        ultimaFila = std::max(ultimaFila, pos.first);
        ultimaColumna = std::max(ultimaColumna, pos.second);
    }
    std::vector<double> ancho(std::size_t(ultimaColumna) + 1);
    for (int c = 0; c <= ultimaColumna; ++c) {
        const double caracteres = std::size_t(c) < hoja.anchos.size() && hoja.anchos[std::size_t(c)] > 0
                                      ? hoja.anchos[std::size_t(c)]
                                      : kAnchoPorDefecto;
        ancho[std::size_t(c)] = medidas.Columna(caracteres);
    }

    // The columns that fit across a page, and the rows down one.
    const double anchoUtil = doc.paper.width() - 2 * kMargenLado;
    const double altoUtil = doc.paper.height() - 2 * kMargenAlto;
    std::vector<std::pair<int, int>> tramos;  // first and last column of each page across
    for (int c = 0; c <= ultimaColumna;) {
        int hasta = c;
        double suma = ancho[std::size_t(c)];
        while (hasta < ultimaColumna && suma + ancho[std::size_t(hasta) + 1] <= anchoUtil)
            suma += ancho[std::size_t(++hasta)];
        tramos.emplace_back(c, hasta);
        c = hasta + 1;
    }
    const int filasPorPagina = std::max(1, int(altoUtil / kAltoFila));

    // The rows of each page down the sheet: a page that starts below the rows to repeat at top
    // prints them first, and holds that many fewer of its own (at least one).
    const int primerTitulo = std::max(0, hoja.primeraFilaTitulos);
    const int ultimoTitulo = std::min(ultimaFila, hoja.ultimaFilaTitulos);
    const int titulos = std::max(0, ultimoTitulo - primerTitulo + 1);
    std::vector<std::vector<int>> paginasAbajo;
    for (int desde = 0; desde <= ultimaFila;) {
        std::vector<int> filas;
        int cabida = filasPorPagina;
        if (titulos > 0 && desde > ultimoTitulo) {
            for (int f = primerTitulo; f <= ultimoTitulo; ++f) filas.push_back(f);
            cabida = std::max(1, filasPorPagina - titulos);
        }
        const int hasta = std::min(ultimaFila, desde + cabida - 1);
        for (int f = desde; f <= hasta; ++f) filas.push_back(f);
        paginasAbajo.push_back(std::move(filas));
        desde = hasta + 1;
    }

    auto celda = [&hoja](int f, int c) -> const CeldaHoja* {
        const auto it = hoja.celdas.find({f, c});
        return it == hoja.celdas.end() ? nullptr : &it->second;
    };
    for (const auto& [primera, ultima] : tramos) {
        for (const std::vector<int>& filas : paginasAbajo) {
            Page pagina;
            std::vector<Element> textos;
            double y = kMargenAlto;
            for (const int f : filas) {
                double x = kMargenLado;
                for (int c = primera; c <= ultima; x += ancho[std::size_t(c)], ++c) {
                    const CeldaHoja* e = celda(f, c);
                    if (!e) continue;
                    const QRectF caja(x, y, ancho[std::size_t(c)], kAltoFila);
                    if (e->relleno.isValid() || e->borde) {
                        Element fondo;
                        fondo.type = Element::Type::Box;
                        fondo.rect = caja;
                        fondo.fill = e->relleno;
                        fondo.pen = e->borde ? kPlumaBorde : 0;
                        pagina.elements.push_back(fondo);
                    }
                    const QString texto = TextoDeCelda(*e);
                    if (texto.isEmpty()) continue;
                    Element t;
                    t.type = Element::Type::Text;
                    t.font = kFuente;
                    t.size = hoja.tamanoLetra;
                    t.bold = e->negrita;
                    t.color = e->letra;
                    if (e->tipo == CeldaHoja::Tipo::Texto) {
                        // A text runs on over the empty cells to its right, up to the page's edge.
                        double disponible = caja.width();
                        for (int d = c + 1; d <= ultima && Vacia(celda(f, d)); ++d)
                            disponible += ancho[std::size_t(d)];
                        t.text = medidas.Cortar(texto, e->negrita, disponible - 2 * kRelleno);
                        t.rect = QRectF(x + kRelleno, y, disponible - 2 * kRelleno, kAltoFila);
                        t.align = Qt::AlignLeft;
                    } else {
                        // A number is never cut: too wide for its column, it shows "#" signs.
                        const double util = caja.width() - 2 * kRelleno;
                        t.text = texto;
                        if (medidas.Texto(texto, e->negrita) > util) {
                            const double signo = medidas.Texto(QStringLiteral("#"), e->negrita);
                            t.text = QString(std::max(1, int(util / std::max(signo, 0.01))), u'#');
                        }
                        t.rect = QRectF(x + kRelleno, y, util, kAltoFila);
                        t.align = Qt::AlignRight;
                        t.numeric = e->tipo == CeldaHoja::Tipo::Numero;
                        t.number = e->numero;
                    }
                    textos.push_back(std::move(t));
                }
                y += kAltoFila;
            }
            // Texts over every fill, so that one running on over an empty cell stays in sight.
            pagina.elements.insert(pagina.elements.end(), textos.begin(), textos.end());
            doc.pages.push_back(std::move(pagina));
        }
    }
    return doc;
}

bool MostrarHojaEnPantalla(const HojaImpresa& hoja)
{
    if (!VistaPreviaDisponible()) return false;
    return MostrarEnPantalla(std::make_shared<const Document>(ImprimirHoja(hoja)));
}

}  // namespace report
