#pragma once
// The demo company on a real SQLite file, opened as gDB, and a host form whose text-box array
// gets the code search box through the form services, as the program's forms do.

#include <memory>

#include <gtest/gtest.h>

#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QWidget>

#include "codesearch/widgets/busqueda_codigo.h"
#include "codesearch/widgets/rt_busqueda_codigo.h"
#include "core/core_test_db.h"
#include "demo_data.h"
#include "forms/busqueda_formularios.h"
#include "forms/control_types.h"
#include "forms/dll_texto.h"

namespace codesearch_test {

class DemoBusquedaTest : public ::testing::Test {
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
        file_ = dir_.filePath(QStringLiteral("DEMO.db"));
        ASSERT_TRUE(QFile::copy(suiteDir_->filePath(QStringLiteral("DEMO.db")), file_));
        gDB->gDBName = QStringLiteral("DEMO");
        gDB->OpenServerADODB(false, ado::adUseClient,
                             core_test::ConnectionText(file_, QStringLiteral("DEMO")), false, false);
        ASSERT_TRUE(gDB->gOpenFlag);
        codesearch::InstalarBusquedaCodigo();
    }
    void TearDown() override
    {
        form_.reset();
        forms::SetBusquedaFormularios(nullptr);
        core_test::ResetCoreGlobals();
    }

    void exec(const QString& sqliteText)
    {
        const ado::detail::Outcome o =
            ado::detail::RunSqlite(sqlite_ext::NativeHandle(gDB->Cnn().database()), sqliteText);
        ASSERT_TRUE(o.ok) << sqliteText.toStdString() << " -> " << o.error.Description.toStdString();
    }
    QString rows(const QString& sql) { return testing_support::QueryRows(gDB->Cnn(), sql); }

    // A form with its filter fields: customer (directly on the form), date and classification
    // inside a group box, as the main window's criteria sit in frames.
    void CrearFormulario()
    {
        form_ = std::make_unique<QWidget>();
        form_->resize(640, 420);
        // Each field with its length: a field without one takes only numbers.
        auto campo = [](QWidget* parent, int index, const char* tag, const QRect& r) {
            auto* t = new QLineEdit(parent);
            forms::SetMaxLength(t, QByteArray(tag) == "FECHA" ? 10 : 50);
            t->setObjectName(QStringLiteral("txtfields"));
            forms::SetArrayIndex(t, index);
            forms::SetTag(t, QString::fromUtf8(tag));
            t->setGeometry(r);
            return t;
        };
        cliente_ = campo(form_.get(), 0, "VT_CLIENTES", QRect(20, 20, 120, 21));
        grupo_ = new QGroupBox(QStringLiteral("Fechas y tablas"), form_.get());
        grupo_->setObjectName(QStringLiteral("Frame1"));
        grupo_->setGeometry(30, 80, 560, 300);
        fecha_ = campo(grupo_, 1, "FECHA", QRect(20, 30, 90, 21));
        tabla_ = campo(grupo_, 2, "TA_CLASIFICACIONES", QRect(20, 70, 120, 21));
        otro_ = campo(grupo_, 3, "", QRect(20, 110, 120, 21));
        new forms::TextBoxKeyRouter(form_.get(), MatrizControles::DeFormulario(form_.get()));
        form_->show();
        QApplication::setActiveWindow(form_.get());
        caja_ = codesearch::BusquedaDeFormulario(form_.get());
        ASSERT_NE(caja_, nullptr);
    }

    std::unique_ptr<QWidget> form_;
    QLineEdit* cliente_ = nullptr;
    QGroupBox* grupo_ = nullptr;
    QLineEdit* fecha_ = nullptr;
    QLineEdit* tabla_ = nullptr;
    QLineEdit* otro_ = nullptr;
    BusquedaCodigo* caja_ = nullptr;
    QTemporaryDir dir_;
    QString file_;
    std::shared_ptr<platform::ScriptedAnswerer> boxes_;
    static inline QTemporaryDir* suiteDir_ = nullptr;
    static inline bool demoOk_ = false;
    static inline QString demoError_;
};

}  // namespace codesearch_test
