#pragma once
// TBarRep: the main form's command bar, with 19 fixed item slots. Its default set is the report
// set ("PANTALLA", "IMPRESORA", "CONSULTAR", "COMPARTIR" captioned "Mensaje", "CERRAR").
// After creating it a host runs either InitProperties (a bar without saved values) or
// ReadProperties (the values saved with the form); both leave the report set loaded.

#include "commandbar/command_bar.h"

namespace commandbar {

// Declared outside the namespace: hosts and form appearance know the bar by its type name.
class TBarRep : public commandbar::CommandBar {
    Q_OBJECT
    Q_PROPERTY(QVariant MensajesVisible READ MensajesVisible WRITE setMensajesVisible)
    Q_PROPERTY(QVariant MensajeEnabled READ MensajeEnabled WRITE setMensajeEnabled)

public:
    explicit TBarRep(QWidget* parent = nullptr);

    Q_INVOKABLE bool AddItem(const QString& BTag, const QString& BCaption,
                             const QString& BToolTip = QString());

    QVariant MensajesVisible() const { return QVariant(mensajesVisible_); }
    void setMensajesVisible(const QVariant& value);
    QVariant MensajeEnabled() const { return QVariant(mensajeEnabled_); }
    void setMensajeEnabled(const QVariant& value);
};

}  // namespace commandbar
