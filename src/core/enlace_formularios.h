#pragma once
// What the application core reaches of the form services without linking them: the progress
// banner gCartel, shown while the start-up works, the skin of the log-in dialog, and the shared
// objects of the form services that the end of the session releases. The form services install
// theirs once from main (EnlazarFormulariosConNucleo); the default does nothing.

#include <memory>

#include <QString>
#include <QVariant>

class QWidget;

namespace core {

class EnlaceFormularios {
public:
    virtual ~EnlaceFormularios() = default;
    // gCartel.CartelInicio(title, allow Cancel).
    virtual void cartelInicio(const QString& titulo, int permiteCancelar)
    {
        Q_UNUSED(titulo);
        Q_UNUSED(permiteCancelar);
    }
    // gCartel.CartelMostrar(cancelled, L1, l2, l3): a line that is not valid (QVariant()) is
    // not passed and keeps its text. Returns the cancelled flag.
    virtual bool cartelMostrar(const QVariant& l1, const QVariant& l2, const QVariant& l3)
    {
        Q_UNUSED(l1);
        Q_UNUSED(l2);
        Q_UNUSED(l3);
        return false;
    }
    // gCartel.CartelCerrar().
    virtual void cartelCerrar() {}
    // AplicarSkin(form, flat): the workstation's skin and font on a dialog of the core.
    virtual void aplicarSkin(QWidget* form, bool flat)
    {
        Q_UNUSED(form);
        Q_UNUSED(flat);
    }
    // Releases gCartel, and the text-box array object gTexto, at the end of the session.
    virtual void liberarCartel() {}
    virtual void liberarTexto() {}
};

// Installs the form services' side; nullptr restores the default.
void SetEnlaceFormularios(std::shared_ptr<EnlaceFormularios> enlace);
EnlaceFormularios& CurrentEnlaceFormularios();

}  // namespace core
