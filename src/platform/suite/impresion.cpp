#include "platform/suite/impresion.h"

OnFirstUse<ImpresionReportes> gImpresion;

// The base component has no renderer: it prints nothing and says so. The program installs the
// renderer's factory on gImpresion at start.
bool ImpresionReportes::ImprimirReporte(const QString&, const QStringList&, const QString&, const QString&,
                                        const QString&, const QString&, const QString&, const QString&,
                                        const QString&, const QString&, const QString&, const QString&)
{
    return false;
}

void ImpresionReportes::CompletarImpresion(int) {}

void ImpresionReportes::AsignarPropiedad(const QString& nombre, const QVariant& valor)
{
    propiedades_.insert(nombre.toLower(), valor);
}

QVariant ImpresionReportes::Propiedad(const QString& nombre) const
{
    return propiedades_.value(nombre.toLower());
}

bool ImpresionReportes::VerificarFormulas(const QStringList&)
{
    return true;
}

void DialogoArchivos::ShowOpen()
{
    FileName.clear();
    Cancelado = true;
}

void DialogoImpresora::Mostrar()
{
    Cancelado = true;
}
