#pragma once
// The demo company on a real SQLite file, opened as gDB, with the default "consultas.qvt" in a
// program folder of its own, and helpers that drive the lookup window while the driver shows
// it modally.

#include <functional>

#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>

#include "core/core_test_db.h"
#include "demo_data.h"
#include "lookup/lib_cls_cons3.h"
#include "lookup/mascara_consulta.h"
#include "lookup/widgets/lib_frm_cons3.h"
#include "platform/runtime/app_info.h"

namespace lookup_test {

class DemoLookupTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        suiteDir_ = new QTemporaryDir();
        demo::DemoOptions o;
        o.baseDate = QDate(2025, 6, 30);
        QString error;
        demoOk_ = demo::BuildDemoFiles(suiteDir_->filePath(QStringLiteral("DEMO.db")), o, &error);
        demoError_ = error;
    }
    static void TearDownTestSuite()
    {
        delete suiteDir_;
        suiteDir_ = nullptr;
    }

    void SetUp() override
    {
        ASSERT_TRUE(demoOk_) << demoError_.toStdString();
        core_test::ResetCoreGlobals();
        boxes_ = testing_support::ScriptBoxes();
        InstalarEnlacesBaseDeDatos();
        platform::SetProgramFolder(dir_.path());
        file_ = dir_.filePath(QStringLiteral("DEMO.db"));
        ASSERT_TRUE(QFile::copy(suiteDir_->filePath(QStringLiteral("DEMO.db")), file_));
        gDB->gDBName = QStringLiteral("DEMO");
        gDB->OpenServerADODB(false, ado::adUseClient,
                             core_test::ConnectionText(file_, QStringLiteral("DEMO")), false, false);
        ASSERT_TRUE(gDB->gOpenFlag);
        gConsultas.Release();
        gConsultas->gUsarMascarasConsultas = true;
        gConsultas->gRutaMascaraConsultas = platform::ProgramFile(QStringLiteral("consultas.qvt"));
        ASSERT_TRUE(CrearMascarasConsultas());
        InstalarVentanasConsulta();
    }
    void TearDown() override
    {
        SetVentanasConsulta(nullptr);
        gConsultas.Release();
        platform::SetProgramFolder(QString());
        core_test::ResetCoreGlobals();
    }

    void exec(const QString& sqliteText)
    {
        const ado::detail::Outcome o =
            ado::detail::RunSqlite(sqlite_ext::NativeHandle(gDB->Cnn().database()), sqliteText);
        ASSERT_TRUE(o.ok) << sqliteText.toStdString() << " -> " << o.error.Description.toStdString();
    }
    QString rows(const QString& sql) { return testing_support::QueryRows(gDB->Cnn(), sql); }
    void setConfig(const QString& clave, const QString& valor)
    {
        exec(QStringLiteral("INSERT INTO TA_CONFIGURACION (GRUPO, CLAVE, VALOR) VALUES ('DATOS', ") +
             DB_Dll::SQLValue(clave) + QStringLiteral(", ") + DB_Dll::SQLValue(valor) + QStringLiteral(")"));
    }

    QTemporaryDir dir_;
    QString file_;
    std::shared_ptr<platform::ScriptedAnswerer> boxes_;
    static inline QTemporaryDir* suiteDir_ = nullptr;
    static inline bool demoOk_ = false;
    static inline QString demoError_;
};

// The lookup window on screen, once it is.
inline Lib_FrmCons3* VentanaAbierta()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* v = qobject_cast<Lib_FrmCons3*>(w); v && v->isVisible()) return v;
    return nullptr;
}

// Runs `accion` on the lookup window as soon as the driver shows it (the window's own modal
// loop runs meanwhile). A window that never shows fails nothing here: the caller checks
// `vista` afterwards.
struct Conductor {
    bool vista = false;
    std::function<void(Lib_FrmCons3&)> accion;

    void Esperar(int intentos = 200)
    {
        QTimer::singleShot(0, [this, intentos] {
            if (Lib_FrmCons3* v = VentanaAbierta()) {
                vista = true;
                accion(*v);
            } else if (intentos > 0) {
                Esperar(intentos - 1);
            }
        });
    }
};

// Every row of the list as "col0|col1|...", rows joined by ";".
QString Filas(const Lib_FrmCons3& v, int maximo = 1000000);
QStringList Titulos(const Lib_FrmCons3& v);

}  // namespace lookup_test
