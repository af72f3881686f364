/*
 * Builds on PrintDataDbTest to give voucher printing tests a recording print component, a
 * temporary program folder of form files, and a small company: voucher types, a VAT condition,
 * configuration keys and two report rows. Each SetUp installs the recorder as gImpresion and
 * points its system path at the folder. A test describes one ImprimirComprobante call as a
 * Llamada, runs it through imprimir(), and reads the Salida. impresiones() then summarises what
 * the recorder received. TearDown undoes the install before the base class closes down.
 */
#pragma once
// Voucher printing with a print component that records every call: a small company on a real
// SQLite file (voucher types, vouchers, the report table) and report files in the program
// folder of the test. The workstation is "pc1|juan" (gPuesto "PC1|JUAN").

#include <gtest/gtest.h>

#include "platform/suite/impresion.h"
#include "printing/voucher_print/imprimir_comprobante.h"
#include "support/print_data_db_test.h"
#include "support/recording_impresion.h"

namespace voucher_print_test {

// Selection formulas use either the two lowercase parts or the uppercase third, depending on the
// voucher type.
inline printing::PuestoTrabajo Puesto()
{
    return printing::PuestoTrabajo{QStringLiteral("pc1"), QStringLiteral("juan"), QStringLiteral("PC1|JUAN")};
}

class VoucherPrintTest : public testing_support::PrintDataDbTest {
protected:
    void SetUp() override
    {
        PrintDataDbTest::SetUp();
        // The inserts below need the base class's database, so a fatal failure there stops here.
        if (HasFatalFailure()) return;
        // The factory is set before Release drops any held instance, so rec() can cast whatever
        // gImpresion reaches afterwards.
        platform::gImpresion.setFactory(
            [] { return std::make_unique<testing_support::RecordingImpresion>(); });
        platform::gImpresion.Release();
        // Needs the trailing '/'; the form files below are written into this folder.
        platform::gImpresion->pPathSistema = programa_.path() + QLatin1Char('/');
        exec(QStringLiteral(
            "INSERT INTO TA_CPTE (CODIGO, DESCRIPCION, SISTEMA, DEBEHABER) VALUES "
            "('FC', 'FACTURA', 'VENTAS', 'D'), ('FP', 'PROFORMA', 'VENTAS', 'D'), ('NP', 'NOTA DE PEDIDO', "
            "'VENTAS', ''), ('PE', 'PEDIDO', 'VENTAS', ''), ('TK', 'TICKET', 'VENTAS', 'D'), "
            "('AS', 'ASIENTO', 'CONTABLE', ''), ('ST', 'AJUSTE DE STOCK', 'STOCK', ''), "
            "('FCC', 'FACTURA COMPRA', 'COMPRAS', 'H'), ('OPG', 'ORDEN DE PAGO', 'COMPRAS', 'D'), "
            "('CB', 'RECIBO', 'VENTAS', 'H'), ('OP', 'ORDEN DE PRODUCCION', 'VENTAS', '')"));
        exec(QStringLiteral(
            "INSERT INTO TA_CONDIVA (Codigo, DESCRIPCION) VALUES ('1', 'RESPONSABLE INSCRIPTO')"));
        for (const char* clave : {"NOMBRE=Distribuidora O'Higgins", "CALLE=Mitre ", "NUMERO=123",
                                  "CPOSTAL=2000", "Localidad=Rosario", "PROVINCIA=Santa Fe",
                                  "TELEFONO= 0341-4401234 ", "CUIT=30-71234567-8", "CONDIVAEMPRESA=1"})
            config(QString::fromLatin1(clave));
        // The report files of the copies, one per copy, and the forms by type.
        for (const char* f : {"F1.rpt", "F2.rpt", "F3.rpt", "F4.rpt", "NP.RPT", "OTRO.rpt", "RETIBR.rpt"})
            testing_support::WriteFile(programa_.file(QString::fromLatin1(f)), "; form\n");
        // FC-A names four files, one per copy; FC-B names only the first.
        exec(QStringLiteral(
            "INSERT INTO TA_REPORTES (NOMBRE, Archivo, Archivo2, Archivo3, Archivo4) VALUES "
            "('FC-A', 'F1.rpt', 'F2.rpt', 'F3.rpt', 'F4.rpt'), ('FC-B', 'F1.rpt', '', '', '')"));
    }
    void TearDown() override
    {
        // Releases the recorder and clears the factory before the base teardown.
        platform::gImpresion.Release();
        platform::gImpresion.setFactory({});
        PrintDataDbTest::TearDown();
    }

    testing_support::RecordingImpresion& rec()
    {
        // A reference dynamic_cast throws std::bad_cast if gImpresion holds something other than
        // the recorder.
        return dynamic_cast<testing_support::RecordingImpresion&>(*platform::gImpresion);
    }
    // "CLAVE=valor" into the configuration (group DATOS).
    void config(const QString& claveValor)
    {
        // Expects one '=' in the text; the key is what comes before it.
        const int eq = int(claveValor.indexOf(QLatin1Char('=')));
        // The delete keeps one row per key. The key goes in as written, while the value is quoted
        // by SQLValue.
        exec(QStringLiteral("DELETE FROM TA_CONFIGURACION WHERE CLAVE = '%1'").arg(claveValor.left(eq)));
        exec(QStringLiteral("INSERT INTO TA_CONFIGURACION (GRUPO, CLAVE, VALOR) VALUES ('DATOS', '%1', %2)")
                 .arg(claveValor.left(eq), db::DB_Dll::SQLValue(claveValor.mid(eq + 1))));
    }
    // How type `tc` and letter print: printer text, copies, default destination.
    void impresora(const QString& tc, const QString& letra, const QString& texto, int copias,
                   const QString& destino)
    {
        // No USUARIO is given, and CantLineas is always 0.
        exec(QStringLiteral("INSERT INTO TA_CONFIG_IMP_CPTE (TC, LETRA, impresora, CantCopias, CantLineas, "
                            "DestinoDefault) VALUES ('%1', '%2', %3, %4, 0, %5)")
                 .arg(tc, letra, db::DB_Dll::SQLValue(texto))
                 .arg(copias)
                 .arg(db::DB_Dll::SQLValue(destino)));
    }

    struct Llamada {
        Llamada(const QString& tc, const QString& id) : TC(tc), Id(id) {}
        QString TC, Id;
        // When empty, imprimir() passes the type as the report.
        QString reporte;  // empty: the type
        QString formulario;
        // Sent in as the call's destination; Salida shows what the call left.
        qint16 destino = -1;
        bool unaCopia = false;
        bool esAsiento = false;
        QString fecha;
        QString seleccion;
        QStringList formulas;
    };
    struct Salida {
        bool impreso = false;
        qint16 destino = 0;
        bool esAsiento = false;
        QString seleccion;
        QStringList orden;
    };
    // Works on copies because the call writes its reference arguments. The order starts as one
    // empty entry. It returns whether anything printed, plus the destination, ledger-entry flag,
    // selection and order as the call left them.
    Salida imprimir(const Llamada& l)
    {
        Salida s;
        QStringList orden{QString()};
        QString seleccion = l.seleccion;
        QStringList formulas = l.formulas;
        s.destino = l.destino;
        s.esAsiento = l.esAsiento;
        s.impreso = printing::ModGlobal::ImprimirComprobante(
            l.TC, l.Id, QStringLiteral("0"), l.reporte.isEmpty() ? l.TC : l.reporte, orden, seleccion,
            formulas, s.destino, false, l.fecha, l.formulario, s.esAsiento, l.unaCopia, Puesto());
        s.seleccion = seleccion;
        s.orden = orden;
        return s;
    }

    // The report file of each print, its caption formula (fourth position) and destination.
    QString impresiones()
    {
        QStringList out;
        for (const auto& i : rec().impresiones) {
            // When there is no '/', lastIndexOf gives -1 and the whole name is kept.
            QString f = i.reporte.mid(i.reporte.lastIndexOf(QLatin1Char('/')) + 1);
            // value(3) gives an empty text when a print had fewer than four extra formulas.
            if (!i.formulasExtra.value(3).isEmpty()) f += QLatin1Char(' ') + i.formulasExtra.value(3);
            out << f;
        }
        return out.join(QStringLiteral("; "));
    }

    testing_support::ProgramFolderScope programa_;
};

}  // namespace voucher_print_test
