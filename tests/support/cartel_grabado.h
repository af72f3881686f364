#pragma once
// The progress banner as a list of what it was asked to show: "inicio:<title>:<cancel>", one
// "<line 1>/<line 2>/<line 3>" per update, and "cerrar". Install it with SetEnlaceFormularios.
// Header only: the test programs that use it link the application core.

#include <QStringList>
#include <QVariant>

#include "core/enlace_formularios.h"

namespace testing_support {

class CartelGrabado : public core::EnlaceFormularios {
public:
    void cartelInicio(const QString& titulo, int permiteCancelar) override
    {
        log << QStringLiteral("inicio:") + titulo + QLatin1Char(':') + QString::number(permiteCancelar);
    }
    bool cartelMostrar(const QVariant& l1, const QVariant& l2, const QVariant& l3) override
    {
        log << l1.toString() + QLatin1Char('/') + l2.toString() + QLatin1Char('/') + l3.toString();
        return false;
    }
    void cartelCerrar() override { log << QStringLiteral("cerrar"); }

    QStringList log;
};

}  // namespace testing_support
