// The Excel export read back from the workbook it writes: the demo company's list, the header
// band and its styles, numbers (zero and negative too), dates, texts, widths, the print set-up,
// checked rows only, hidden columns, an empty list, and a folder that cannot take the file.

#include <gtest/gtest.h>

#include <map>

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QProcess>
#include <QStandardItemModel>
#include <QWidget>
#include <QXmlStreamReader>

#include "balances/exportar_excel.h"
#include "balances/lista_clientes.h"
#include "balances/modelo_clientes.h"
#include "balances_test_db.h"
#include "core/enlace_formularios.h"
#include "platform/report/impresion_qt.h"
#include "platform/report/widgets/report_dialogs.h"
#include "support/cartel_grabado.h"
#include "support/test_support.h"

using namespace balances;
using namespace core;

namespace {

// What the tests read of a workbook: the cells of the first sheet, its columns and print
// set-up, and the styles the cells point at.
struct Libro {
    struct Celda {
        QString tipo;  // the "t" attribute: "s" shared text, empty for a number
        int estilo = 0;
        QString valor;  // the text itself for shared texts
    };
    struct Estilo {
        QString formato;  // number format code, "" for General
        bool negrita = false;
        QString colorLetra;
        QString relleno;
        QString borde;
    };
    std::map<QString, Celda> celdas;
    std::vector<std::pair<int, double>> anchos;  // column (from 1), width
    std::map<int, int> estiloColumna;            // column (from 1), style of the whole column
    QString orientacion;
    std::vector<Estilo> estilos;
    QStringList hojas;
    QString titulosImpresion;  // the rows to repeat at top, "Hoja1!$1:$1"

    const Celda* celda(const QString& ref) const
    {
        const auto it = celdas.find(ref);
        return it == celdas.end() ? nullptr : &it->second;
    }
    const Estilo& estilo(const QString& ref) const
    {
        return estilos.at(size_t(celda(ref) ? celda(ref)->estilo : 0));
    }
};

QByteArray Parte(const QString& archivo, const QString& parte)
{
    QProcess p;
    p.start(QStringLiteral("unzip"), {QStringLiteral("-p"), archivo, parte});
    p.waitForFinished(30000);
    return p.readAllStandardOutput();
}

Libro Leer(const QString& archivo)
{
    Libro l;
    QStringList compartidos;
    {
        QXmlStreamReader x(Parte(archivo, QStringLiteral("xl/sharedStrings.xml")));
        QString actual;
        while (!x.atEnd()) {
            x.readNext();
            if (x.isStartElement() && x.name() == u"t") actual += x.readElementText();
            if (x.isEndElement() && x.name() == u"si") {
                compartidos << actual;
                actual.clear();
            }
        }
    }
    {
        QXmlStreamReader x(Parte(archivo, QStringLiteral("xl/workbook.xml")));
        while (!x.atEnd()) {
            if (x.readNext() != QXmlStreamReader::StartElement) continue;
            if (x.name() == u"sheet") l.hojas << x.attributes().value(QLatin1String("name")).toString();
            if (x.name() == u"definedName" &&
                x.attributes().value(QLatin1String("name")) == u"_xlnm.Print_Titles")
                l.titulosImpresion = x.readElementText();
        }
    }
    {
        QXmlStreamReader x(Parte(archivo, QStringLiteral("xl/styles.xml")));
        std::map<int, QString> formatos = {{14, QStringLiteral("m/d/yyyy")}};
        struct Letra {
            bool negrita = false;
            QString color;
        };
        std::vector<Letra> letras;
        std::vector<QString> rellenos, bordes;
        QString seccion;
        while (!x.atEnd()) {
            x.readNext();
            if (!x.isStartElement()) continue;
            const auto n = x.name();
            const auto a = x.attributes();
            if (n == u"fonts" || n == u"fills" || n == u"borders" || n == u"cellXfs" || n == u"cellStyleXfs")
                seccion = n.toString();
            else if (n == u"numFmt")
                formatos[a.value(QLatin1String("numFmtId")).toInt()] =
                    a.value(QLatin1String("formatCode")).toString();
            else if (n == u"font" && seccion == u"fonts")
                letras.emplace_back();
            else if (n == u"b" && seccion == u"fonts")
                letras.back().negrita = true;
            else if (n == u"color" && seccion == u"fonts")
                letras.back().color = a.value(QLatin1String("rgb")).toString();
            else if (n == u"fill")
                rellenos.emplace_back();
            else if (n == u"fgColor" && seccion == u"fills")
                rellenos.back() = a.value(QLatin1String("rgb")).toString();
            else if (n == u"border")
                bordes.emplace_back();
            else if (n == u"left" && seccion == u"borders")
                bordes.back() = a.value(QLatin1String("style")).toString();
            else if (n == u"xf" && seccion == u"cellXfs") {
                Libro::Estilo e;
                e.formato = a.value(QLatin1String("numFmtId")).toInt()
                                ? formatos[a.value(QLatin1String("numFmtId")).toInt()]
                                : QString();
                const Letra& f = letras.at(size_t(a.value(QLatin1String("fontId")).toInt()));
                e.negrita = f.negrita;
                e.colorLetra = f.color;
                e.relleno = rellenos.at(size_t(a.value(QLatin1String("fillId")).toInt()));
                e.borde = bordes.at(size_t(a.value(QLatin1String("borderId")).toInt()));
                l.estilos.push_back(e);
            }
        }
    }
    QXmlStreamReader x(Parte(archivo, QStringLiteral("xl/worksheets/sheet1.xml")));
    QString ref;
    while (!x.atEnd()) {
        x.readNext();
        if (!x.isStartElement()) continue;
        const auto a = x.attributes();
        if (x.name() == u"c") {
            ref = a.value(QLatin1String("r")).toString();
            Libro::Celda c;
            c.tipo = a.value(QLatin1String("t")).toString();
            c.estilo = a.value(QLatin1String("s")).toInt();
            l.celdas[ref] = c;
        } else if (x.name() == u"v") {
            Libro::Celda& c = l.celdas[ref];
            c.valor = x.readElementText();
            if (c.tipo == u"s") c.valor = compartidos.value(c.valor.toInt());
        } else if (x.name() == u"col") {
            for (int i = a.value(QLatin1String("min")).toInt(); i <= a.value(QLatin1String("max")).toInt();
                 ++i) {
                l.anchos.emplace_back(i, a.value(QLatin1String("width")).toDouble());
                l.estiloColumna[i] = a.value(QLatin1String("style")).toInt();
            }
        } else if (x.name() == u"pageSetup") {
            l.orientacion = a.value(QLatin1String("orientation")).toString();
        }
    }
    return l;
}

QString Ref(int columna, int fila)
{
    return QString(QChar(u'A' + columna - 1)) + QString::number(fila);
}

// Excel keeps the padding of its character cells in the stored width: about 0.7 for widths of
// one character and more.
void EsperarAncho(const Libro& l, int columna, double caracteres)
{
    for (const auto& [c, w] : l.anchos)
        if (c == columna) {
            EXPECT_NEAR(w, caracteres + 0.71, 0.1) << "column " << columna;
            return;
        }
    ADD_FAILURE() << "no width for column " << columna;
}

using testing_support::CartelGrabado;

// The list's sixteen columns at their default widths (1440 twips where the list gives none).
std::vector<ColumnaLista> ColumnasDeLaLista()
{
    std::vector<ColumnaLista> c;
    for (int i = 0; i < kColumnas; ++i) {
        const EncabezadoColumna& e = Encabezados()[size_t(i)];
        c.push_back({QString::fromUtf16(e.titulo), e.anchoTwips ? e.anchoTwips : 1440, i});
    }
    return c;
}

FilaCliente Fila(const QString& codigo, const QString& saldo, bool marcada, const QString& fecha = QString())
{
    FilaCliente f;
    f.columnas[kColCuenta] = codigo;
    f.columnas[kColRazonSocial] = QStringLiteral("Cliente ") + codigo;
    f.columnas[kColSaldo] = saldo;
    f.columnas[kColCantidad] = QStringLiteral("    0");
    f.columnas[kColMasAntigua] = fecha;
    f.columnas[kColTelefono] = QStringLiteral("0341-4401234");
    f.marcada = marcada;
    return f;
}

class ExcelTest : public balances_test::DemoDbTest {
protected:
    void SetUp() override
    {
        DemoDbTest::SetUp();
        cartel_ = std::make_shared<CartelGrabado>();
        SetEnlaceFormularios(cartel_);
        SetAbridorLibro([this](const QString& archivo) {
            abiertos_ << archivo;
            return true;
        });
        destino_.carpeta = salida_.path();
        destino_.momento = QDateTime(balances_test::kHoy, QTime(10, 20, 30));
    }
    void TearDown() override
    {
        SetAbridorLibro(nullptr);
        SetEnlaceFormularios(nullptr);
        DemoDbTest::TearDown();
    }
    QStringList archivos() const { return QDir(salida_.path()).entryList(QDir::Files | QDir::Hidden); }
    // The demo company's customer list, as the main window loads it for business unit 1.
    static void CargarDemo(ModeloClientes& m)
    {
        OpcionesCarga o;
        o.unidadUsuario = QStringLiteral("   1");
        o.fechaServidor = QDateTime(balances_test::kHoy, QTime(15, 0));
        ASSERT_EQ(CargarFilasClientes(
                      FiltroClientes(), o, [](qint64, qint64) { return true; },
                      [&](FilaCliente&& f) { m.Agregar(std::move(f)); }),
                  ResultadoCarga::Completa);
    }

    std::shared_ptr<CartelGrabado> cartel_;
    QStringList abiertos_;
    QTemporaryDir salida_;
    DestinoLibro destino_;
};

TEST(ClasificarCeldaTest, NumbersDatesAndTexts)
{
    struct Caso {
        const char* texto;
        ValorCelda::Tipo tipo;
        double numero;
        QDate fecha;
        bool entero = false;  // digits only: a count, shown without decimals
    };
    const Caso casos[] = {
        {"       1.500,00", ValorCelda::Numero, 1500.0, {}},
        {"-1.234,56", ValorCelda::Numero, -1234.56, {}},
        {"    0", ValorCelda::Numero, 0, {}, true},
        {"0,00", ValorCelda::Numero, 0, {}},
        {"$ 12,50", ValorCelda::Numero, 12.5, {}},
        {"   1", ValorCelda::Numero, 1, {}, true},
        {"   16", ValorCelda::Numero, 16, {}, true},
        {"-3", ValorCelda::Numero, -3, {}, true},
        {"1500.25", ValorCelda::Numero, 1500.25, {}},
        {"1.500", ValorCelda::Numero, 1.5, {}},
        {"05/03/2024", ValorCelda::Fecha, 0, QDate(2024, 3, 5)},
        {"30/06/2025 15:20:00", ValorCelda::Fecha, 0, QDate(2025, 6, 30)},
        {"5/3/2024", ValorCelda::Texto, 0, {}},
        {"31/02/2024", ValorCelda::Texto, 0, {}},
        {"0341-4401234", ValorCelda::Texto, 0, {}},
        {"30-71234567-8", ValorCelda::Texto, 0, {}},
        {"12abc", ValorCelda::Texto, 0, {}},
        {"a@x.example;", ValorCelda::Texto, 0, {}},
        {"", ValorCelda::Texto, 0, {}},
    };
    for (const Caso& c : casos) {
        const ValorCelda v = ClasificarCelda(QString::fromUtf8(c.texto));
        EXPECT_EQ(v.tipo, c.tipo) << c.texto;
        EXPECT_EQ(v.entero, c.entero) << c.texto;
        if (c.tipo == ValorCelda::Numero) {
            EXPECT_DOUBLE_EQ(v.numero, c.numero) << c.texto;
        }
        if (c.tipo == ValorCelda::Fecha) {
            EXPECT_EQ(v.fecha, c.fecha) << c.texto;
        }
        EXPECT_EQ(v.texto, QString::fromUtf8(c.texto).trimmed()) << c.texto;
    }
}

TEST_F(ExcelTest, DemoListReadBack)
{
    ModeloClientes m;
    ASSERT_NO_FATAL_FAILURE(CargarDemo(m));
    const int demo = m.rowCount();
    ASSERT_GT(demo, 10);
    m.Agregar(Fila(QStringLiteral("ZZNEGATIVO"), QStringLiteral("      -1.500,00"), false));

    ModExportarExcel x;
    const ResultadoLibro r = x.ExportarListView(m, ColumnasDeLaLista(), true, false, -1, -1, -1, destino_);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(QFileInfo(r.archivo).fileName(), QStringLiteral("Lista_Clientes_2025-06-30_102030.xlsx"));
    EXPECT_EQ(archivos(), QStringList{QFileInfo(r.archivo).fileName()});  // no temporary left
    EXPECT_EQ(abiertos_, QStringList{r.archivo});
    EXPECT_EQ(x.FilaEncabezado, 1);

    const Libro l = Leer(r.archivo);
    EXPECT_EQ(l.hojas, (QStringList{QStringLiteral("Hoja1"), QStringLiteral("Hoja2")}));
    // The band: the sixteen headers and one more blue bordered cell, white bold on blue.
    for (int c = 1; c <= kColumnas; ++c) {
        const Libro::Celda* h = l.celda(Ref(c, 1));
        ASSERT_NE(h, nullptr) << c;
        EXPECT_EQ(h->valor, QString::fromUtf16(Encabezados()[size_t(c - 1)].titulo));
    }
    for (int c = 1; c <= kColumnas + 1; ++c) {
        const Libro::Estilo& e = l.estilo(Ref(c, 1));
        EXPECT_TRUE(e.negrita) << c;
        EXPECT_EQ(e.colorLetra, QStringLiteral("FFFFFFFF")) << c;
        EXPECT_EQ(e.relleno, QStringLiteral("FF0000FF")) << c;
        EXPECT_EQ(e.borde, QStringLiteral("thin")) << c;
    }
    EXPECT_EQ(l.celda(Ref(kColumnas + 1, 1))->valor, QString());
    EXPECT_EQ(l.celda(Ref(kColumnas + 2, 1)), nullptr);
    for (int c = 1; c <= kColumnas + 1; ++c) EXPECT_EQ(l.celda(Ref(c, 2)), nullptr) << "row 2 stays empty";

    // Data from row 3 in list order: code as text, balance as a number "#,##0.00", the oldest
    // voucher as a date shown dd/mm/yyyy, the phone as text.
    const FilaCliente& primera = m.Fila(0);
    EXPECT_EQ(l.celda(QStringLiteral("A3"))->tipo, QStringLiteral("s"));
    EXPECT_EQ(l.celda(QStringLiteral("A3"))->valor, primera.codigo().trimmed());
    const Libro::Celda* saldo = l.celda(QStringLiteral("C3"));
    ASSERT_NE(saldo, nullptr);
    EXPECT_EQ(saldo->tipo, QString());
    EXPECT_DOUBLE_EQ(saldo->valor.toDouble(), primera.saldo.toDouble());
    EXPECT_EQ(l.estilo(QStringLiteral("C3")).formato, QStringLiteral("#,##0.00"));
    EXPECT_EQ(l.celda(QStringLiteral("D3"))->tipo, QString());  // the voucher count, a whole number
    EXPECT_EQ(l.celda(QStringLiteral("D3"))->valor, primera.columnas[kColCantidad].trimmed());
    EXPECT_EQ(l.estilo(QStringLiteral("D3")).formato, QString());
    const QDate masAntigua = ClasificarCelda(primera.columnas[kColMasAntigua]).fecha;
    ASSERT_TRUE(masAntigua.isValid()) << primera.columnas[kColMasAntigua].toStdString();
    EXPECT_EQ(l.celda(QStringLiteral("E3"))->tipo, QString());
    EXPECT_EQ(l.celda(QStringLiteral("E3"))->valor.toInt(), QDate(1899, 12, 30).daysTo(masAntigua));
    EXPECT_EQ(l.estilo(QStringLiteral("E3")).formato, QStringLiteral("dd/mm/yyyy"));
    EXPECT_EQ(l.celda(QStringLiteral("B3"))->valor, primera.columnas[kColRazonSocial].trimmed());

    // The negative balance is a number, as is its zero voucher count.
    const int ultima = demo + 3;
    EXPECT_EQ(l.celda(Ref(1, ultima))->valor, QStringLiteral("ZZNEGATIVO"));
    EXPECT_EQ(l.celda(Ref(3, ultima))->tipo, QString());
    EXPECT_DOUBLE_EQ(l.celda(Ref(3, ultima))->valor.toDouble(), -1500.0);
    EXPECT_EQ(l.estilo(Ref(3, ultima)).formato, QStringLiteral("#,##0.00"));
    EXPECT_EQ(l.celda(Ref(4, ultima))->tipo, QString());
    EXPECT_EQ(l.celda(Ref(4, ultima))->valor, QStringLiteral("0"));
    EXPECT_EQ(l.celda(Ref(9, ultima))->tipo, QStringLiteral("s"));
    EXPECT_EQ(l.celda(Ref(9, ultima))->valor, QStringLiteral("0341-4401234"));
    EXPECT_EQ(l.celda(Ref(1, ultima + 1)), nullptr);

    // Widths: the list's twips divided by 90.
    EsperarAncho(l, 2, 2900 / 90.0);
    EsperarAncho(l, 3, 1500 / 90.0);
    EsperarAncho(l, 14, 5000 / 90.0);
    EsperarAncho(l, 15, 3500 / 90.0);
    EXPECT_EQ(l.orientacion, QStringLiteral("landscape"));
    EXPECT_EQ(l.titulosImpresion, QStringLiteral("Hoja1!$1:$1"));  // the band heads every page
    // A column where dates turned up is formatted as dates whole; the balance column is not.
    EXPECT_EQ(l.estilos.at(size_t(l.estiloColumna.at(5))).formato, QStringLiteral("dd/mm/yyyy"));
    EXPECT_EQ(l.estilos.at(size_t(l.estiloColumna.at(3))).formato, QString());

    ASSERT_GE(cartel_->log.size(), 3);
    EXPECT_EQ(cartel_->log.front(), QStringLiteral("inicio:Exportando a Excel:0"));
    EXPECT_TRUE(cartel_->log.at(1).startsWith(QStringLiteral("Exportando a Excel/Espere Por Favor/")));
    EXPECT_EQ(cartel_->log.back(), QStringLiteral("cerrar"));
}

// After the export the sheet's print preview opens, as the sheet was written: landscape, the band
// white bold on blue with its borders heading every page, then each customer's row with its
// amounts, counts, dates and texts as the cells show them, page after page down the rows, then
// over the columns; the user prints from it. The workbook is the same as without it; without the
// preview asked for, none opens.
TEST_F(ExcelTest, ThePrintPreviewShowsTheSheetAsWritten)
{
    std::vector<std::shared_ptr<const report::Document>> vistas;
    report::SetPreviewHook([&vistas](std::shared_ptr<const report::Document> d) { vistas.push_back(d); });
    ModeloClientes m;
    ASSERT_NO_FATAL_FAILURE(CargarDemo(m));
    ASSERT_GT(m.rowCount(), 40);  // more rows than a page holds

    ModExportarExcel x;
    const ResultadoLibro r = x.ExportarListView(m, ColumnasDeLaLista(), true, false, -1, -1, -1, destino_);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(abiertos_, QStringList{r.archivo});  // the workbook is handed on as before
    ASSERT_EQ(vistas.size(), 1u);
    const report::Document& doc = *vistas[0];
    EXPECT_EQ(doc.title, QFileInfo(r.archivo).fileName());
    EXPECT_GT(doc.paper.width(), doc.paper.height());

    // Where each text is printed: its page, and the element.
    std::multimap<QString, std::pair<int, const report::Element*>> textos;
    for (int p = 0; p < int(doc.pages.size()); ++p)
        for (const report::Element& e : doc.pages[size_t(p)].elements)
            if (e.type == report::Element::Type::Text) textos.insert({e.text, {p, &e}});
    // The band's headers white bold over a blue box, heading every page: each page's first line
    // is the band's, in the columns of that page.
    QStringList titulos;
    for (const EncabezadoColumna& e : Encabezados()) titulos << QString::fromUtf16(e.titulo);
    for (const QString& titulo : titulos) {
        ASSERT_GE(textos.count(titulo), 1u) << titulo.toStdString();
        for (auto [i, fin] = textos.equal_range(titulo); i != fin; ++i) {
            EXPECT_TRUE(i->second.second->bold);
            EXPECT_EQ(i->second.second->color, QColor(Qt::white));
        }
    }
    EXPECT_EQ(textos.find(QStringLiteral("Cuenta"))->second.first, 0);
    ASSERT_GT(doc.pages.size(), 2u);
    for (int p = 0; p < int(doc.pages.size()); ++p) {
        double arriba = 1e9;
        for (const report::Element& e : doc.pages[size_t(p)].elements)
            if (e.type == report::Element::Type::Text) arriba = std::min(arriba, e.rect.top());
        int enLaBanda = 0;
        for (const report::Element& e : doc.pages[size_t(p)].elements)
            if (e.type == report::Element::Type::Text && e.rect.top() == arriba) {
                EXPECT_TRUE(titulos.contains(e.text)) << p << ": " << e.text.toStdString();
                ++enLaBanda;
            }
        EXPECT_GT(enLaBanda, 0) << p;
    }
    bool cajaAzul = false;
    for (const report::Element& e : doc.pages[0].elements)
        if (e.type == report::Element::Type::Box && e.fill == QColor(0, 0, 255) && e.pen > 0) cajaAzul = true;
    EXPECT_TRUE(cajaAzul);
    // Every customer's row: its code once; on the code's line its balance as the cell shows
    // "#,##0.00" and its voucher count as the whole number it is; its oldest voucher as
    // dd/mm/yyyy.
    for (int f = 0; f < m.rowCount(); ++f) {
        const FilaCliente& fila = m.Fila(f);
        const QString codigo = fila.codigo().trimmed();
        ASSERT_EQ(textos.count(codigo), 1u) << codigo.toStdString();
        const auto [pagina, elemento] = textos.find(codigo)->second;
        QStringList linea;
        for (const report::Element& e : doc.pages[size_t(pagina)].elements)
            if (e.type == report::Element::Type::Text && e.rect.top() == elemento->rect.top())
                linea << e.text;
        const ValorCelda saldo = ClasificarCelda(fila.columnas[kColSaldo]);
        ASSERT_EQ(saldo.tipo, ValorCelda::Numero);
        const QString importe = QLocale().toString(saldo.numero, 'f', 2);
        EXPECT_TRUE(linea.contains(importe)) << codigo.toStdString() << " " << importe.toStdString();
        const QString cantidad = fila.columnas[kColCantidad].trimmed();
        EXPECT_TRUE(linea.contains(cantidad)) << codigo.toStdString() << " " << cantidad.toStdString();
        if (importe != cantidad + QStringLiteral(",00")) {
            EXPECT_FALSE(linea.contains(cantidad + QStringLiteral(",00"))) << codigo.toStdString();
        }
    }
    const QDate masAntigua = ClasificarCelda(m.Fila(0).columnas[kColMasAntigua]).fecha;
    ASSERT_TRUE(masAntigua.isValid());
    EXPECT_GE(textos.count(masAntigua.toString(QStringLiteral("dd/MM/yyyy"))), 1u);
    // Down the rows first: the last customer comes before the last columns' headers.
    const QString ultimo = m.Fila(m.rowCount() - 1).codigo().trimmed();
    EXPECT_GT(textos.find(ultimo)->second.first, 0);
    EXPECT_LT(textos.find(ultimo)->second.first,
              textos.find(QStringLiteral("Unidad de negocio"))->second.first);

    // The preview as the user sees it, from which the sheet is printed.
    QWidget* ventana = report::MostrarVistaPrevia(vistas[0]);
    ASSERT_TRUE(ventana);
    QApplication::processEvents();
    EXPECT_FALSE(testing_support::SaveScreenshot(*ventana, QStringLiteral("vista_previa_excel")).isEmpty());
    ventana->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // Without the preview asked for, none opens; the workbook's cells are the same.
    vistas.clear();
    destino_.momento = destino_.momento.addSecs(1);
    const ResultadoLibro sin = x.ExportarListView(m, ColumnasDeLaLista(), false, false, -1, -1, -1, destino_);
    ASSERT_TRUE(sin.ok);
    EXPECT_TRUE(vistas.empty());
    const Libro con = Leer(r.archivo);
    const Libro sinVista = Leer(sin.archivo);
    ASSERT_EQ(con.celdas.size(), sinVista.celdas.size());
    for (const auto& [ref, c] : con.celdas)
        EXPECT_EQ(sinVista.celda(ref)->valor, c.valor) << ref.toStdString();
    report::SetPreviewHook({});
}

TEST_F(ExcelTest, CheckedRowsHiddenColumnsAndPresetDates)
{
    ModeloClientes m;
    m.Agregar(Fila(QStringLiteral("C1"), QStringLiteral("10,00"), true));
    m.Agregar(Fila(QStringLiteral("C2"), QStringLiteral("20,00"), false));
    m.Agregar(Fila(QStringLiteral("C3"), QStringLiteral("30,00"), true, QStringLiteral("5/3/2024")));
    std::vector<ColumnaLista> columnas = ColumnasDeLaLista();
    columnas[kColRazonSocial].anchoTwips = 50;                               // narrowed away, header and all
    std::swap(columnas[kColSaldo].posicion, columnas[kColCuenta].posicion);  // balance dragged first

    ModExportarExcel x;
    const ResultadoLibro r = x.ExportarListView(m, columnas, false, true, 3, -1, -1, destino_);
    ASSERT_TRUE(r.ok);
    const Libro l = Leer(r.archivo);
    EXPECT_EQ(l.celda(QStringLiteral("A1"))->valor, QStringLiteral("Saldo"));
    EXPECT_EQ(l.celda(QStringLiteral("B1"))->valor, QStringLiteral("Cuenta"));
    EXPECT_EQ(l.celda(QStringLiteral("C1"))->valor, QStringLiteral("Cant.Cptes"));
    EXPECT_EQ(l.celda(Ref(kColumnas, 1))->valor, QString());  // the extra blue cell after 15 columns
    EXPECT_EQ(l.celda(Ref(kColumnas + 1, 1)), nullptr);
    // Checked rows one under the other.
    EXPECT_EQ(l.celda(QStringLiteral("B3"))->valor, QStringLiteral("C1"));
    EXPECT_DOUBLE_EQ(l.celda(QStringLiteral("A3"))->valor.toDouble(), 10.0);
    EXPECT_EQ(l.celda(QStringLiteral("B4"))->valor, QStringLiteral("C3"));
    EXPECT_EQ(l.celda(QStringLiteral("B5")), nullptr);
    // "5/3/2024" stays text; the preset date column is formatted as dates.
    EXPECT_EQ(l.celda(QStringLiteral("D4"))->tipo, QStringLiteral("s"));
    EXPECT_EQ(l.celda(QStringLiteral("D4"))->valor, QStringLiteral("5/3/2024"));
    EsperarAncho(l, 1, 1500 / 90.0);
    EXPECT_EQ(l.estilos.at(size_t(l.estiloColumna.at(3))).formato, QStringLiteral("dd/mm/yyyy"));
    EXPECT_EQ(l.estilos.at(size_t(l.estiloColumna.at(4))).formato, QString());
    EXPECT_EQ(l.orientacion, QString());  // portrait without the preview
}

TEST_F(ExcelTest, EmptyListGivesTheBandOnly)
{
    ModeloClientes m;
    ModExportarExcel x;
    const ResultadoLibro r = x.ExportarListView(m, ColumnasDeLaLista(), true, false, -1, -1, -1, destino_);
    ASSERT_TRUE(r.ok);
    const Libro l = Leer(r.archivo);
    int filaMaxima = 0;
    for (const auto& [ref, c] : l.celdas) filaMaxima = std::max(filaMaxima, ref.mid(1).toInt());
    EXPECT_EQ(filaMaxima, 1);
    EXPECT_EQ(l.celdas.size(), size_t(kColumnas + 1));
}

TEST_F(ExcelTest, AFolderThatCannotTakeTheFileLeavesNothingAndSaysWhy)
{
    ModeloClientes m;
    m.Agregar(Fila(QStringLiteral("C1"), QStringLiteral("10,00"), true));
    // A file where the folder should be.
    QFile bloqueo(salida_.filePath(QStringLiteral("bloqueo")));
    ASSERT_TRUE(bloqueo.open(QIODevice::WriteOnly));
    bloqueo.close();
    destino_.carpeta = bloqueo.fileName() + QStringLiteral("/sub");
    ModExportarExcel x;
    const ResultadoLibro r = x.ExportarListView(m, ColumnasDeLaLista(), true, false, -1, -1, -1, destino_);
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.error.isEmpty());
    EXPECT_EQ(archivos(), QStringList{QStringLiteral("bloqueo")});
    EXPECT_TRUE(abiertos_.isEmpty());
    ASSERT_EQ(boxes_->asked().size(), 1u);
    EXPECT_TRUE(boxes_->asked()[0].prompt.contains(r.error));

    // A folder the user may not write in (the temporary file cannot be made there).
    QDir(salida_.path()).mkdir(QStringLiteral("solo_lectura"));
    destino_.carpeta = salida_.filePath(QStringLiteral("solo_lectura"));
    QFile::setPermissions(destino_.carpeta, QFile::ReadOwner | QFile::ExeOwner);
    if (!QFileInfo(destino_.carpeta).isWritable()) {  // a user that writes anywhere cannot see this
        const ResultadoLibro r2 =
            x.ExportarListView(m, ColumnasDeLaLista(), true, false, -1, -1, -1, destino_);
        EXPECT_FALSE(r2.ok);
        EXPECT_TRUE(QDir(destino_.carpeta).entryList(QDir::Files | QDir::Hidden).isEmpty());
    }
}

}  // namespace
