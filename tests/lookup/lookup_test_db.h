#pragma once
// The demo company on a real SQLite file, opened as gDB, with the default "consultas.qvt" in a
// program folder of its own, and helpers that drive the lookup window while the driver shows
// it modally.

#include <functional>

#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>

#include "lookup/lib_cls_cons3.h"
#include "lookup/mascara_consulta.h"
#include "lookup/widgets/lib_frm_cons3.h"
#include "platform/runtime/app_info.h"
#include "support/demo_db_test.h"

namespace lookup_test {

class DemoLookupTest : public testing_support::SharedDemoDbTest {
protected:
    void SetUp() override
    {
        SharedDemoDbTest::SetUp();
        if (HasFatalFailure()) return;
        lookup::gConsultas.Release();
        lookup::gConsultas->gUsarMascarasConsultas = true;
        lookup::gConsultas->gRutaMascaraConsultas = platform::ProgramFile(QStringLiteral("consultas.qvt"));
        ASSERT_TRUE(lookup::CrearMascarasConsultas());
        lookup::InstalarVentanasConsulta();
    }
    void BeforeOpen() override { platform::SetProgramFolder(dir_.path()); }
    void TearDown() override
    {
        lookup::SetVentanasConsulta(nullptr);
        lookup::gConsultas.Release();
        platform::SetProgramFolder(QString());
        core_test::ResetCoreGlobals();
    }

    void setConfig(const QString& clave, const QString& valor)
    {
        exec(QStringLiteral("INSERT INTO TA_CONFIGURACION (GRUPO, CLAVE, VALOR) VALUES ('DATOS', ") +
             db::DB_Dll::SQLValue(clave) + QStringLiteral(", ") + db::DB_Dll::SQLValue(valor) +
             QStringLiteral(")"));
    }
};

// The lookup window (or the tree window) on screen, once it is.
template <class Ventana = lookup::Lib_FrmCons3>
Ventana* VentanaAbierta()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* v = qobject_cast<Ventana*>(w); v && v->isVisible()) return v;
    return nullptr;
}

// Runs `accion` on the lookup window (or the tree window) as soon as the driver shows it (the
// window's own modal loop runs meanwhile). A window that never shows fails nothing here: the
// caller checks `vista` afterwards.
template <class Ventana = lookup::Lib_FrmCons3>
struct Conductor {
    bool vista = false;
    std::function<void(Ventana&)> accion;

    void Esperar(int intentos = 200)
    {
        QTimer::singleShot(0, [this, intentos] {
            if (Ventana* v = VentanaAbierta<Ventana>()) {
                vista = true;
                accion(*v);
            } else if (intentos > 0) {
                Esperar(intentos - 1);
            }
        });
    }
};

// Every row of the list as "col0|col1|...", rows joined by ";".
QString Filas(const lookup::Lib_FrmCons3& v, int maximo = 1000000);
QStringList Titulos(const lookup::Lib_FrmCons3& v);
// The items of a window's design menu, as "name:caption" ("name:-" for the separator).
QStringList ItemsDeMenu(const lookup::MenuEmergenteConsulta& m);

}  // namespace lookup_test
