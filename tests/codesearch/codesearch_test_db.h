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
#include "forms/busqueda_formularios.h"
#include "forms/control_types.h"
#include "forms/dll_texto.h"
#include "support/demo_db_test.h"

namespace codesearch_test {

class DemoBusquedaTest : public testing_support::SharedDemoDbTest {
protected:
    void SetUp() override
    {
        SharedDemoDbTest::SetUp();
        if (HasFatalFailure()) return;
        codesearch::InstalarBusquedaCodigo();
    }
    void TearDown() override
    {
        form_.reset();
        forms::SetBusquedaFormularios(nullptr);
        core_test::ResetCoreGlobals();
    }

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
        new forms::TextBoxKeyRouter(form_.get(), forms::MatrizControles::DeFormulario(form_.get()));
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
    codesearch::BusquedaCodigo* caja_ = nullptr;
};

}  // namespace codesearch_test
