// A worksheet printed as a spreadsheet prints it: the cells' texts with their formats, a text
// running on over empty cells and cut at a written one, "#" signs for a number too wide for its
// column, the band's fills and borders under the texts, landscape paper, and the pages taken down
// the rows first and then over the columns, each cell on exactly one page, the rows to repeat at
// top heading every page.

#include <gtest/gtest.h>

#include <map>

#include "platform/report/hoja_impresa.h"

using namespace report;

namespace {

CeldaHoja Texto(const QString& t)
{
    CeldaHoja c;
    c.texto = t;
    return c;
}

CeldaHoja Importe(double v)
{
    CeldaHoja c;
    c.tipo = CeldaHoja::Tipo::Numero;
    c.numero = v;
    c.formato = QStringLiteral("#,##0.00");
    return c;
}

// The page and element of every text of the document.
std::multimap<QString, std::pair<int, const Element*>> Textos(const Document& d)
{
    std::multimap<QString, std::pair<int, const Element*>> t;
    for (int p = 0; p < int(d.pages.size()); ++p)
        for (const Element& e : d.pages[size_t(p)].elements)
            if (e.type == Element::Type::Text) t.insert({e.text, {p, &e}});
    return t;
}

TEST(HojaImpresa, CellsShowTheirFormats)
{
    struct Caso {
        CeldaHoja celda;
        const char* texto;
    };
    CeldaHoja fecha;
    fecha.tipo = CeldaHoja::Tipo::Fecha;
    fecha.fecha = QDate(2024, 3, 5);
    CeldaHoja fechaComoNumero;
    fechaComoNumero.tipo = CeldaHoja::Tipo::Numero;
    fechaComoNumero.numero = QDate(1899, 12, 30).daysTo(QDate(2025, 6, 30));
    fechaComoNumero.formato = QStringLiteral("dd/mm/yyyy");
    CeldaHoja general;
    general.tipo = CeldaHoja::Tipo::Numero;
    general.numero = 1234.5;
    const Caso casos[] = {
        {Importe(1500), "1.500,00"},
        {Importe(-1234567.891), "-1.234.567,89"},
        {Importe(0), "0,00"},
        {fecha, "05/03/2024"},
        {fechaComoNumero, "30/06/2025"},
        {general, "1234,5"},
        {Texto(QStringLiteral("  con blancos ")), "  con blancos "},
    };
    for (const Caso& c : casos) EXPECT_EQ(TextoDeCelda(c.celda), QString::fromUtf8(c.texto)) << c.texto;
}

TEST(HojaImpresa, TextsRunOnNumbersDoNotAndTheBandLiesUnderItsTexts)
{
    HojaImpresa h;
    h.anchos = {10, 10, 10, 3};
    const QString largo =
        QStringLiteral("Un texto bastante mas largo que su columna y que la siguiente tambien");
    h.celdas[{0, 0}] = Texto(largo);
    h.celdas[{0, 2}] = Texto(QStringLiteral("corta"));
    h.celdas[{1, 3}] = Importe(123456789.5);  // three characters wide
    h.celdas[{1, 1}] = Importe(1500);
    CeldaHoja banda = Texto(QStringLiteral("Saldo"));
    banda.negrita = true;
    banda.letra = Qt::white;
    banda.relleno = QColor(0, 0, 255);
    banda.borde = true;
    h.celdas[{2, 0}] = banda;
    const Document d = ImprimirHoja(h);
    ASSERT_EQ(d.pages.size(), 1u);
    EXPECT_LT(d.paper.width(), d.paper.height());  // portrait unless asked

    const auto textos = Textos(d);
    // The long text runs over the empty second cell and is cut where the third begins.
    const Element* primero = nullptr;
    for (const auto& [t, pe] : textos)
        if (!t.isEmpty() && largo.startsWith(t)) primero = pe.second;
    ASSERT_TRUE(primero);
    EXPECT_LT(primero->text.size(), largo.size());
    EXPECT_GT(primero->text.size(), 10);
    const Element* corta = textos.find(QStringLiteral("corta"))->second.second;
    EXPECT_LE(primero->rect.right(), corta->rect.left() + 0.01);
    EXPECT_GT(primero->rect.width(), corta->rect.width() * 1.5);
    // A number too wide for its column: "#" signs; one that fits: right aligned, formatted.
    bool almohadillas = false;
    for (const auto& [t, pe] : textos)
        if (!t.isEmpty() && t == QString(t.size(), u'#')) almohadillas = true;
    EXPECT_TRUE(almohadillas);
    ASSERT_EQ(textos.count(QStringLiteral("1.500,00")), 1u);
    const Element* importe = textos.find(QStringLiteral("1.500,00"))->second.second;
    EXPECT_EQ(importe->align, int(Qt::AlignRight));
    EXPECT_TRUE(importe->numeric);
    // The band's blue bordered box comes before (under) its white bold text, in the same place.
    const auto& elementos = d.pages[0].elements;
    int caja = -1, texto = -1;
    for (int i = 0; i < int(elementos.size()); ++i) {
        if (elementos[size_t(i)].type == Element::Type::Box && elementos[size_t(i)].fill == QColor(0, 0, 255))
            caja = i;
        if (elementos[size_t(i)].text == QStringLiteral("Saldo")) texto = i;
    }
    ASSERT_GE(caja, 0);
    ASSERT_GE(texto, 0);
    EXPECT_LT(caja, texto);
    EXPECT_GT(elementos[size_t(caja)].pen, 0);
    const QRectF& rectTexto = elementos[size_t(texto)].rect;
    EXPECT_TRUE(
        elementos[size_t(caja)].rect.contains(QPointF(rectTexto.left() + 0.5, rectTexto.center().y())));
    EXPECT_TRUE(elementos[size_t(texto)].bold);
    EXPECT_EQ(elementos[size_t(texto)].color, QColor(Qt::white));
}

TEST(HojaImpresa, PagesGoDownTheRowsThenOverTheColumns)
{
    HojaImpresa h;
    h.apaisada = true;
    h.titulo = QStringLiteral("Lista");
    const int filas = 90, columnas = 30;
    for (int f = 0; f < filas; ++f)
        for (int c = 0; c < columnas; ++c) h.celdas[{f, c}] = Texto(QStringLiteral("F%1C%2").arg(f).arg(c));
    const Document d = ImprimirHoja(h);
    EXPECT_EQ(d.title, QStringLiteral("Lista"));
    EXPECT_GT(d.paper.width(), d.paper.height());
    const auto textos = Textos(d);
    // Every cell exactly once.
    for (int f = 0; f < filas; ++f)
        for (int c = 0; c < columnas; ++c)
            ASSERT_EQ(textos.count(QStringLiteral("F%1C%2").arg(f).arg(c)), 1u) << f << "," << c;
    auto pagina = [&](int f, int c) {
        return textos.find(QStringLiteral("F%1C%2").arg(f).arg(c))->second.first;
    };
    // More rows than a page holds, more columns than a page is wide.
    EXPECT_GT(pagina(filas - 1, 0), pagina(0, 0));
    EXPECT_GT(pagina(0, columnas - 1), pagina(0, 0));
    const int paginasAbajo = pagina(filas - 1, 0) + 1;
    // Down first: the first columns' last rows come before the next columns' first row.
    EXPECT_EQ(pagina(0, columnas - 1) % paginasAbajo, 0);
    EXPECT_LT(pagina(filas - 1, 0), pagina(0, columnas - 1));
    EXPECT_EQ(int(d.pages.size()) % paginasAbajo, 0);
    // Everything within the paper, inside the margins.
    for (const Page& p : d.pages)
        for (const Element& e : p.elements) {
            EXPECT_GE(e.rect.left(), 17.0);
            EXPECT_LE(e.rect.right(), d.paper.width() - 17.0);
            EXPECT_GE(e.rect.top(), 19.0);
            EXPECT_LE(e.rect.bottom(), d.paper.height() - 19.0);
        }
}

// The rows to repeat at top head every page below the first, across the columns too, in the
// columns of that page; the rows of the sheet itself each print once, in order.
TEST(HojaImpresa, RowsToRepeatHeadEveryPage)
{
    HojaImpresa h;
    h.apaisada = true;
    const int filas = 120, columnas = 30;
    for (int c = 0; c < columnas; ++c) h.celdas[{0, c}] = Texto(QStringLiteral("T%1").arg(c));
    for (int f = 1; f < filas; ++f)
        for (int c = 0; c < columnas; ++c) h.celdas[{f, c}] = Texto(QStringLiteral("F%1C%2").arg(f).arg(c));
    const Document sin = ImprimirHoja(h);
    h.primeraFilaTitulos = 0;
    h.ultimaFilaTitulos = 0;
    const Document d = ImprimirHoja(h);
    const auto textos = Textos(d);
    for (int f = 1; f < filas; ++f)
        for (int c = 0; c < columnas; ++c)
            ASSERT_EQ(textos.count(QStringLiteral("F%1C%2").arg(f).arg(c)), 1u) << f << "," << c;
    // Each page opens with the titles of its own columns, on its first line.
    ASSERT_GT(d.pages.size(), 2u);
    int lineas = 0;  // rows of a full page
    for (int p = 0; p < int(d.pages.size()); ++p) {
        const auto& elementos = d.pages[size_t(p)].elements;
        ASSERT_FALSE(elementos.empty()) << p;
        double arriba = elementos.front().rect.top();
        for (const Element& e : elementos) arriba = std::min(arriba, e.rect.top());
        QStringList primeraLinea, resto;
        for (const Element& e : elementos) (e.rect.top() == arriba ? primeraLinea : resto) << e.text;
        EXPECT_FALSE(primeraLinea.isEmpty()) << p;
        for (const QString& t : primeraLinea) EXPECT_TRUE(t.startsWith(u'T')) << p << ": " << t.toStdString();
        for (const QString& t : resto) EXPECT_TRUE(t.startsWith(u'F')) << p << ": " << t.toStdString();
        if (p == 0) lineas = int(elementos.size()) / int(primeraLinea.size());
    }
    // A page below the first holds one row of its own fewer, the titles' place.
    auto pagina = [&](int f) { return textos.find(QStringLiteral("F%1C0").arg(f))->second.first; };
    EXPECT_EQ(pagina(lineas - 1), 0);
    EXPECT_EQ(pagina(lineas), 1);
    EXPECT_EQ(pagina(2 * lineas - 2), 1);
    EXPECT_EQ(pagina(2 * lineas - 1), 2);
    EXPECT_GE(d.pages.size(), sin.pages.size());
}

TEST(HojaImpresa, AnEmptySheetHasNoPages)
{
    HojaImpresa h;
    EXPECT_TRUE(ImprimirHoja(h).pages.empty());
}

}  // namespace
