#pragma once
// A program folder with a real SQLite database (and, when asked, the statistics database beside
// it), the start-up's hooks recorded, and the program's end turned into an exception.

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>

#include "core/core_db_hooks.h"
#include "core/enlace_formularios.h"
#include "core/iniciar_aplicacion.h"
#include "core/lbm_common.h"
#include "core/menu_exes.h"
#include "core/validar_usuario.h"
#include "core/widgets/frm_acceso.h"
#include "core_test_db.h"
#include "lookup/lib_cls_cons3.h"
#include "platform/runtime/settings.h"
#include "platform/runtime/terminator.h"
#include "platform/suite/impresion.h"
#include "platform/suite/utilidades_suite.h"
#include "support/cartel_grabado.h"

namespace core_test {

// What the scripted log-in dialog does on each show: fill the user and password, then Conectar
// (or Cancelar when `cancelar`).
struct PasoDialogo {
    QString usuario;
    QString password;
    bool cancelar = false;
    QString base;      // empty: leave the box as filled
    QString servidor;  // empty: leave the box as filled
};
inline PasoDialogo Paso(const QString& usuario, const QString& password)
{
    PasoDialogo p;
    p.usuario = usuario;
    p.password = password;
    return p;
}
inline PasoDialogo Cancela()
{
    PasoDialogo p;
    p.cancelar = true;
    return p;
}

class InicioTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetCoreGlobals();
        core::ResetInicioForTests();
        core::ResetSesionUsuarioForTests();
        lookup::gConsultas.Release();
        // The registered-connections writer keeps the path of its first write: a fresh folder each test.
        core::LBM_Common::gArchivoBases.clear();
        boxes_ = testing_support::ScriptBoxes();
        platform::SetTerminateHandler([this](int code) { terminado_ = code; });
        // What main installs, with the banner recorded.
        cartel_ = std::make_shared<testing_support::CartelGrabado>();
        core::SetEnlaceFormularios(cartel_);
        core::InstalarEnlacesBaseDeDatos();
        core::InstalarDialogoAcceso();
        core::SetMostrarDialogoAcceso([this](core::frmAcceso& d) {
            ++dialogos_;
            ASSERT_LT(pasos_.size(), std::size_t(10));
            vistos_ << d.TxtUserId->text() + QLatin1Char('|') + d.TxtUserPassword->text() + QLatin1Char('|') +
                           d.TxtDbName->text();
            if (pasos_.empty()) {
                d.bcCancelar->click();
                return;
            }
            const PasoDialogo paso = pasos_.front();
            pasos_.erase(pasos_.begin());
            if (paso.cancelar) {
                d.bcCancelar->click();
                return;
            }
            d.TxtUserId->setText(paso.usuario);
            d.TxtUserPassword->setText(paso.password);
            if (!paso.base.isEmpty()) d.TxtDbName->setText(paso.base);
            if (!paso.servidor.isEmpty()) d.TxtServidor->setText(paso.servidor);
            d.bcAceptar->click();
        });
        core::SetIniciadorProcesos([](const QString&, const QStringList&) { return qint64(0); });
        // A fresh folder each time (a test may run SetUp again).
        QDir(carpeta_.path()).removeRecursively();
        QDir().mkpath(carpeta_.path());
        archivo_ = carpeta_.file(QStringLiteral("EMPRESA.db"));
        QString error;
        ASSERT_TRUE(BuildDatabase(archivo_, demo::SchemaFolder(), usuarios(), &error)) << error.toStdString();
    }
    void TearDown() override
    {
        platform::SetTerminateHandler({});
        core::SetMostrarDialogoAcceso({});
        core::SetIniciadorProcesos({});
        core::SetEnlaceFormularios(nullptr);
        db::SetDbHooks(nullptr);
        db::SetLoginDialog(nullptr);
        platform::ClearSettingOverrides();
        ResetCoreGlobals();
        core::ResetInicioForTests();
        core::ResetSesionUsuarioForTests();
    }

    // The users of the fresh database.
    QString usuarios() const
    {
        const QString juan = platform::gUtilidades->TransformarClave(QStringLiteral("Secreta1"));
        return QStringLiteral(
                   "INSERT INTO TA_USUARIOS (NOMBRE, SISTEMA, PassWord, Administrador) VALUES ('JUAN', "
                   "'ZELT', '%1', 1);")
            .arg(juan);
    }

    void crearEstadisticas(const QString& extraSql = QString())
    {
        QString error;
        ASSERT_TRUE(BuildDatabase(carpeta_.file(QStringLiteral("JGP_CPTCHQFTSMH.db")),
                                  demo::StatisticsSchemaFolder(), extraSql, &error))
            << error.toStdString();
    }

    QString linea(const QString& usuario, const QString& password, const QString& parametro = QString()) const
    {
        return QStringLiteral("@server=sqlite:") + archivo_ + QStringLiteral("; @dbname=EMPRESA; @usuario=") +
               usuario + QStringLiteral("; @Password=") + password +
               QStringLiteral("; @ParametroAdicional=") + parametro + QStringLiteral("; zelt@");
    }

    // Runs the start-up; true when it ended the program (the exit code is in terminado_).
    bool iniciar(const QString& lineaComandos)
    {
        QString conexion;
        try {
            core::IniciarAplicacion(false, lineaComandos, conexion, ado::adUseClient);
        } catch (const platform::ProgramTerminated&) {
            return true;
        }
        return false;
    }

    // Rows of a query on a database file, opened on a connection of the test's own.
    QString filas(const QString& sql, const QString& archivo = QString()) const
    {
        ado::Connection c;
        const QString ruta = archivo.isEmpty() ? archivo_ : archivo;
        if (!c.Open(ConnectionText(ruta, QFileInfo(ruta).completeBaseName()))) return QStringLiteral("NO DB");
        return testing_support::QueryRows(c, sql);
    }

    QStringList prompts() const { return Prompts(*boxes_); }

    testing_support::ProgramFolderScope carpeta_;
    QString archivo_;
    std::shared_ptr<platform::ScriptedAnswerer> boxes_;
    std::vector<PasoDialogo> pasos_;
    QStringList vistos_;
    std::shared_ptr<testing_support::CartelGrabado> cartel_;
    int dialogos_ = 0;
    int terminado_ = -1;
};

}  // namespace core_test
