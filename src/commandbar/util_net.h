#pragma once
// UtilNet: the message form's command bar. Its slots grow on demand, any item can be made
// checkable and items can carry an attention mark. Its default set is the 19-item standard set.
// Form appearance finds it by its type name "UtilNet" and sets its Theme by name.

#include "commandbar/command_bar.h"

namespace commandbar {

// Declared outside the namespace: hosts and form appearance know the bar by its type name.
class UtilNet : public commandbar::CommandBar {
    Q_OBJECT
    Q_PROPERTY(float ButtonGap READ ItemGap WRITE setButtonGap)
    Q_PROPERTY(float SeparacionBotones READ ItemGap WRITE setSeparacionBotones)

public:
    explicit UtilNet(QWidget* parent = nullptr);

    Q_INVOKABLE bool AddItem(const QString& BTag, const QString& BCaption,
                             const QString& BToolTip = QString(), bool bCheckable = false);
    Q_INVOKABLE void SetItemAttention(const QString& BTag, bool bAttention, qint32 nColor = -1);
    Q_INVOKABLE bool ItemAttention(const QString& BTag) const;
    Q_INVOKABLE void SetItemAviso(const QString& BTag, bool bAviso, qint32 nColor = -1);
    Q_INVOKABLE bool ItemAviso(const QString& BTag) const;
    Q_INVOKABLE void SetItemCheckable(const QString& BTag, bool bCheckable);
    Q_INVOKABLE bool ItemCheckable(const QString& BTag) const;
    Q_INVOKABLE void SetItemChecked(const QString& BTag, bool bChecked);
    Q_INVOKABLE bool ItemChecked(const QString& BTag) const;

    void setButtonGap(float value);
    void setSeparacionBotones(float value);
};

}  // namespace commandbar
