/*
 * Sets up the report bar on CommandBar with its own version and object name, and keeps its two
 * message flags.
 */
#include "commandbar/tbar_rep.h"

#include "platform/runtime/vb_runtime.h"

namespace commandbar {

TBarRep::TBarRep(QWidget* parent) : CommandBar(Version::TBarRep, parent)
{
    setObjectName(QStringLiteral("TBarRep1"));
    Create();
}

bool TBarRep::AddItem(const QString& BTag, const QString& BCaption, const QString& BToolTip)
{
    return AddItemImpl(BTag, BCaption, BToolTip, false);
}

void TBarRep::setMensajesVisible(const QVariant& value)
{
    bool b = false;
    // A value TryCBool rejects fails with a type mismatch and returns before Succeed, so the flag
    // keeps its value and no notification is sent.
    if (!vb::TryCBool(value, b)) return Fail(vb::kErrTypeMismatch);
    Succeed();
    mensajesVisible_ = b;
    Notify(QStringLiteral("MensajesVisible"));
}

void TBarRep::setMensajeEnabled(const QVariant& value)
{
    bool b = false;
    if (!vb::TryCBool(value, b)) return Fail(vb::kErrTypeMismatch);
    Succeed();
    mensajeEnabled_ = b;
    Notify(QStringLiteral("MensajeEnabled"));
}

}  // namespace commandbar
