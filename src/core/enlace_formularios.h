#pragma once
// What the application core reaches of the form services without linking them: the progress
// banner gCartel, shown while the start-up works, the skin of the log-in dialog, and the shared
// objects of the form services that the end of the session releases. The form services fill these at program start
// (EnlazarFormulariosConNucleo); each one left empty does nothing.

#include <functional>

#include <QString>
#include <QVariant>

class QWidget;

struct EnlaceFormularios {
    // gCartel.CartelInicio(title, allow Cancel).
    std::function<void(const QString& titulo, int permiteCancelar)> cartelInicio;
    // gCartel.CartelMostrar(cancelled, L1, l2, l3): a line that is not valid (QVariant()) is
    // not passed and keeps its text. Returns the cancelled flag.
    std::function<bool(const QVariant& l1, const QVariant& l2, const QVariant& l3)> cartelMostrar;
    // gCartel.CartelCerrar().
    std::function<void()> cartelCerrar;
    // AplicarSkin(form, flat): the workstation's skin and font on a dialog of the core.
    std::function<void(QWidget* form, bool flat)> aplicarSkin;
    // Releases gCartel, and the text-box array object gTexto, at the end of the session.
    std::function<void()> liberarCartel;
    std::function<void()> liberarTexto;
};
extern EnlaceFormularios gEnlaceFormularios;
