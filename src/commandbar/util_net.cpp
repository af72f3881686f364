/*
 * Exposes the message bar's item calls by tag, each forwarding to a CommandBar implementation. The
 * Aviso calls are aliases of the attention calls, and SeparacionBotones is an alias of ButtonGap
 * that reads the same ItemGap.
 */
#include "commandbar/util_net.h"

namespace commandbar {

UtilNet::UtilNet(QWidget* parent) : CommandBar(Version::UtilNet, parent)
{
    setObjectName(QStringLiteral("UtilNet1"));
    Create();
}

bool UtilNet::AddItem(const QString& BTag, const QString& BCaption, const QString& BToolTip, bool bCheckable)
{
    return AddItemImpl(BTag, BCaption, BToolTip, bCheckable);
}

void UtilNet::SetItemAttention(const QString& BTag, bool bAttention, qint32 nColor)
{
    SetItemAttentionImpl(BTag, bAttention, nColor);
}

bool UtilNet::ItemAttention(const QString& BTag) const
{
    const int i = FindItem(BTag);
    // FindItem gives a negative index for an unknown tag, so such a tag reads as having no
    // attention mark and slot() is never reached with it.
    return i >= 0 && slot(i).mAttention;
}

void UtilNet::SetItemAviso(const QString& BTag, bool bAviso, qint32 nColor)
{
    // The Aviso pair shares the attention mark, so a mark set here reads back through
    // ItemAttention too.
    SetItemAttention(BTag, bAviso, nColor);
}

bool UtilNet::ItemAviso(const QString& BTag) const
{
    return ItemAttention(BTag);
}

void UtilNet::SetItemCheckable(const QString& BTag, bool bCheckable)
{
    SetItemCheckableImpl(BTag, bCheckable);
}

bool UtilNet::ItemCheckable(const QString& BTag) const
{
    return CheckableAt(FindItem(BTag));
}

void UtilNet::SetItemChecked(const QString& BTag, bool bChecked)
{
    SetItemCheckedImpl(BTag, bChecked);
}

bool UtilNet::ItemChecked(const QString& BTag) const
{
    return CheckedAt(FindItem(BTag));
}

void UtilNet::setButtonGap(float value)
{
    setItemGapValue(value);
    Notify(QStringLiteral("ButtonGap"));
}

void UtilNet::setSeparacionBotones(float value)
{
    // Setting SeparacionBotones notifies both names, ButtonGap first, since both properties read
    // the same gap.
    setButtonGap(value);
    Notify(QStringLiteral("SeparacionBotones"));
}

}  // namespace commandbar
