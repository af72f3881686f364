#include <gtest/gtest.h>

#include "platform/suite/impresion.h"
#include "support/qstring_printer.h"
#include "support/recording_impresion.h"

using namespace platform;

using testing_support::RecordingImpresion;

namespace {

// The shared print object comes from the installed factory, is released at the end of the
// session and made anew on the next use; the recording double keeps what each print was given.
TEST(ImpresionReportes, SharedInstanceFromTheFactoryRecordsEveryPrint)
{
    gImpresion.Release();
    gImpresion.setFactory([] { return std::make_unique<RecordingImpresion>(); });
    auto& rec = dynamic_cast<RecordingImpresion&>(*gImpresion);

    gImpresion->Destino = ImpresionReportes::DestinoArchivo;
    gImpresion->AsignarPropiedad(QStringLiteral("PrintFileName"), QStringLiteral("/tmp/x.RPT"));
    gImpresion->AsignarPropiedad(QStringLiteral("PrintFileType"), 7);
    EXPECT_TRUE(gImpresion->ImprimirReporte(
        QStringLiteral("/prog/CARTA.RPT"),
        {QStringLiteral("Encabezado = 'Hola'"), QStringLiteral("PieDePagina = ''")}, QString(),
        QStringLiteral("DSN=DEMO; UID=u; PWD=p")));
    gImpresion->CompletarImpresion(20);

    ASSERT_EQ(rec.impresiones.size(), 1u);
    const auto& call = rec.impresiones[0];
    EXPECT_EQ(call.reporte, QStringLiteral("/prog/CARTA.RPT"));
    EXPECT_EQ(call.formulas.size(), 2);
    EXPECT_EQ(call.destino, ImpresionReportes::DestinoArchivo);
    EXPECT_EQ(call.propiedades.value(QStringLiteral("printfilename")).toString(),
              QStringLiteral("/tmp/x.RPT"));
    EXPECT_EQ(call.formulasExtra, QStringList(5, QString()));
    EXPECT_EQ(call.subreportes, QStringList(3, QString()));
    EXPECT_EQ(rec.completadas, std::vector<int>{20});
    EXPECT_EQ(gImpresion->Propiedad(QStringLiteral("PRINTFILETYPE")).toInt(), 7);

    gImpresion.Release();
    EXPECT_FALSE(gImpresion.exists());
    EXPECT_TRUE(dynamic_cast<RecordingImpresion&>(*gImpresion).impresiones.empty());
    gImpresion.Release();
    gImpresion.setFactory(nullptr);
}

// Without a renderer nothing is printed and the dialogs choose nothing: the caller sees a
// print that did not go out and a cancelled dialog, never a made-up file.
TEST(ImpresionReportes, BaseComponentPrintsNothingAndDialogsChooseNothing)
{
    ImpresionReportes base;
    EXPECT_FALSE(base.ImprimirReporte(QStringLiteral("x.rpt"), {}, QString(), QString()));
    DialogoArchivos archivos;
    archivos.Filter = QStringLiteral("Todos los archivos|*.rpt");
    archivos.FileName = QStringLiteral("previo.rpt");
    archivos.ShowOpen();
    EXPECT_TRUE(archivos.FileName.isEmpty());
    EXPECT_TRUE(archivos.Cancelado);
    DialogoImpresora impresora;
    impresora.Mostrar();
    EXPECT_TRUE(impresora.Cancelado);
}

}  // namespace
