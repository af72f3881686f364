#pragma once
// The command bar: an owner-drawn row or column of named items (icon, caption, tooltip, badge)
// that tells its host form which item the user clicked, or which standard key the host handed on.
// This class holds what the two versions share; TBarRep (19 fixed slots, the main form's bar) and
// UtilNet (growable slots, checkable items, attention marks) add their own members. Hosts reach
// the properties by name at run time (QObject::setProperty / property), as they always have.
//
// Lengths are twips (15 to a pixel). Events go synchronously to the host's slots: ItemClick with
// the item's caption on a click, or with the standard key in capitals from KeyAnalisis.

#include <array>
#include <vector>

#include <QFont>
#include <QImage>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QWidget>

#include "commandbar/command_bar_layout.h"
#include "commandbar/command_bar_style.h"
#include "commandbar/property_bag.h"
#include "platform/runtime/vb_error.h"

class QPainter;

namespace commandbar {

// One item slot (the per-slot fields of the item model).
struct ItemSlot {
    QString mKey;
    QString mCaption;
    QString mToolTip;
    QString mImgNormal;
    QString mImgOver;
    QString mImgDis;
    bool mVisible = false;
    bool mEnabled = true;
    qint32 mBadge = 0;
    bool mAttention = false;
    VbColor mAttentionColor = kAttentionDefault;
    bool mCheckable = false;
    bool mChecked = false;
    bool mHasImage = false;
    // The cell's own picture: the built-in picture of the key, standing in while the item shows
    // no image file. It belongs to the cell, not to the item: ResetSlot leaves it.
    QImage picture;
    // Where the last layout put the item (valid while placed).
    bool placed = false;
    ItemLayout geo;
};

// How one item is painted in its present state.
struct ItemLook {
    VbColor back;
    VbColor captionColor;
    VbColor badgeText;
    VbColor badgeBack;
    bool checkable;
    bool checked;
};

class CommandBar : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QVariant NuevoEnabled READ NuevoEnabled WRITE setNuevoEnabled)
    Q_PROPERTY(QVariant NuevoVisible READ NuevoVisible WRITE setNuevoVisible)
    Q_PROPERTY(QVariant BorrarEnabled READ BorrarEnabled WRITE setBorrarEnabled)
    Q_PROPERTY(QVariant BorrarVisible READ BorrarVisible WRITE setBorrarVisible)
    Q_PROPERTY(QVariant ReporteEnabled READ ReporteEnabled WRITE setReporteEnabled)
    Q_PROPERTY(QVariant ReporteVisible READ ReporteVisible WRITE setReporteVisible)
    Q_PROPERTY(QVariant ConsultaEnabled READ ConsultaEnabled WRITE setConsultaEnabled)
    Q_PROPERTY(QVariant ConsultaVisible READ ConsultaVisible WRITE setConsultaVisible)
    Q_PROPERTY(QVariant consultarEnabled READ consultarEnabled WRITE setconsultarEnabled)
    Q_PROPERTY(QVariant consultarVisible READ consultarVisible WRITE setconsultarVisible)
    Q_PROPERTY(QVariant PlanillaEnabled READ PlanillaEnabled WRITE setPlanillaEnabled)
    Q_PROPERTY(QVariant PlanillaVisible READ PlanillaVisible WRITE setPlanillaVisible)
    Q_PROPERTY(QVariant CancelarEnabled READ CancelarEnabled WRITE setCancelarEnabled)
    Q_PROPERTY(QVariant CancelarVisible READ CancelarVisible WRITE setCancelarVisible)
    Q_PROPERTY(QVariant GrabarEnabled READ GrabarEnabled WRITE setGrabarEnabled)
    Q_PROPERTY(QVariant GrabarVisible READ GrabarVisible WRITE setGrabarVisible)
    Q_PROPERTY(QVariant CerrarEnabled READ CerrarEnabled WRITE setCerrarEnabled)
    Q_PROPERTY(QVariant CerrarVisible READ CerrarVisible WRITE setCerrarVisible)
    Q_PROPERTY(QVariant ClienteEnabled READ ClienteEnabled WRITE setClienteEnabled)
    Q_PROPERTY(QVariant ClienteVisible READ ClienteVisible WRITE setClienteVisible)
    Q_PROPERTY(QVariant PedidoEnabled READ PedidoEnabled WRITE setPedidoEnabled)
    Q_PROPERTY(QVariant PedidoVisible READ PedidoVisible WRITE setPedidoVisible)
    Q_PROPERTY(QVariant RemitoEnabled READ RemitoEnabled WRITE setRemitoEnabled)
    Q_PROPERTY(QVariant RemitoVisible READ RemitoVisible WRITE setRemitoVisible)
    Q_PROPERTY(QVariant CajeroEnabled READ CajeroEnabled WRITE setCajeroEnabled)
    Q_PROPERTY(QVariant CajeroVisible READ CajeroVisible WRITE setCajeroVisible)
    Q_PROPERTY(QVariant CajaEnabled READ CajaEnabled WRITE setCajaEnabled)
    Q_PROPERTY(QVariant CajaVisible READ CajaVisible WRITE setCajaVisible)
    Q_PROPERTY(QVariant UnidadNegocioEnabled READ UnidadNegocioEnabled WRITE setUnidadNegocioEnabled)
    Q_PROPERTY(QVariant UnidadNegocioVisible READ UnidadNegocioVisible WRITE setUnidadNegocioVisible)
    Q_PROPERTY(QVariant ImportarEnabled READ ImportarEnabled WRITE setImportarEnabled)
    Q_PROPERTY(QVariant ImportarVisible READ ImportarVisible WRITE setImportarVisible)
    Q_PROPERTY(QVariant ProcesarIAEnabled READ ProcesarIAEnabled WRITE setProcesarIAEnabled)
    Q_PROPERTY(QVariant ProcesarIAVisible READ ProcesarIAVisible WRITE setProcesarIAVisible)
    Q_PROPERTY(QVariant PantallaEnabled READ PantallaEnabled WRITE setPantallaEnabled)
    Q_PROPERTY(QVariant PantallaVisible READ PantallaVisible WRITE setPantallaVisible)
    Q_PROPERTY(QVariant ImpresoraEnabled READ ImpresoraEnabled WRITE setImpresoraEnabled)
    Q_PROPERTY(QVariant ImpresoraVisible READ ImpresoraVisible WRITE setImpresoraVisible)
    Q_PROPERTY(QVariant CompartirEnabled READ CompartirEnabled WRITE setCompartirEnabled)
    Q_PROPERTY(QVariant CompartirVisible READ CompartirVisible WRITE setCompartirVisible)
    Q_PROPERTY(QVariant AjustesEnabled READ AjustesEnabled WRITE setAjustesEnabled)
    Q_PROPERTY(QVariant AjustesVisible READ AjustesVisible WRITE setAjustesVisible)
    Q_PROPERTY(QVariant CambiarEnabled READ CambiarEnabled WRITE setCambiarEnabled)
    Q_PROPERTY(QVariant CambiarVisible READ CambiarVisible WRITE setCambiarVisible)
    Q_PROPERTY(QVariant ChangeEnabled READ ChangeEnabled WRITE setChangeEnabled)
    Q_PROPERTY(QVariant ChangeVisible READ ChangeVisible WRITE setChangeVisible)
    Q_PROPERTY(QVariant CausEnabled READ CausEnabled WRITE setCausEnabled)
    Q_PROPERTY(QVariant CausVisible READ CausVisible WRITE setCausVisible)
    Q_PROPERTY(bool ImpresoraCheckable READ ImpresoraCheckable WRITE setImpresoraCheckable)
    Q_PROPERTY(bool ImpresoraChecked READ ImpresoraChecked WRITE setImpresoraChecked)
    Q_PROPERTY(bool CompartirCheckable READ CompartirCheckable WRITE setCompartirCheckable)
    Q_PROPERTY(bool CompartirChecked READ CompartirChecked WRITE setCompartirChecked)
    Q_PROPERTY(float GroupGap READ GroupGap WRITE setGroupGap)
    Q_PROPERTY(QString GroupBreakAfterTag READ GroupBreakTag WRITE setGroupBreakAfterTag)
    Q_PROPERTY(QString GroupBreakTag READ GroupBreakTag WRITE setGroupBreakTag)
    Q_PROPERTY(bool ShowCaptions READ ShowCaptions WRITE setShowCaptions)
    Q_PROPERTY(bool MostrarTitulo READ ShowCaptions WRITE setMostrarTitulo)
    Q_PROPERTY(QVariant ConTitulo READ ConTitulo WRITE setConTitulo)
    Q_PROPERTY(bool Horizontal READ Horizontal WRITE setHorizontal)
    Q_PROPERTY(bool ModoHorizontal READ Horizontal WRITE setModoHorizontal)
    Q_PROPERTY(bool AutoOrientacion READ AutoOrientacion WRITE setAutoOrientacion)
    Q_PROPERTY(QVariant Enabled READ EnabledValue WRITE setEnabledValue)
    Q_PROPERTY(float ItemHeight READ ItemHeight WRITE setItemHeight)
    Q_PROPERTY(float ItemGap READ ItemGap WRITE setItemGap)
    Q_PROPERTY(float TopOffset READ TopOffset WRITE setTopOffset)
    Q_PROPERTY(float TopBotones READ TopOffset WRITE setTopBotones)
    Q_PROPERTY(float IconSize READ IconSize WRITE setIconSize)
    Q_PROPERTY(int IconPx READ IconPx WRITE setIconPx)
    Q_PROPERTY(int TamanoIcono READ IconPx WRITE setTamanoIcono)
    Q_PROPERTY(QString ImageFolder READ ImageFolder WRITE setImageFolder)
    Q_PROPERTY(bool DebugMode READ DebugMode WRITE setDebugMode)
    Q_PROPERTY(QString ContextUserName READ ContextUserName WRITE setContextUserName)
    Q_PROPERTY(QString ContextDbName READ ContextDbName WRITE setContextDbName)
    Q_PROPERTY(bool EstiloVSCode READ EstiloVSCode WRITE setEstiloVSCode)
    Q_PROPERTY(int Estilo READ Estilo WRITE setEstilo)
    Q_PROPERTY(int Theme READ Estilo WRITE setTheme)
    Q_PROPERTY(int NormalBackColor READ NormalBackColor WRITE setNormalBackColor)
    Q_PROPERTY(int ActiveBackColor READ ActiveBackColor WRITE setActiveBackColor)
    Q_PROPERTY(int ActiveBarColor READ ActiveBarColor WRITE setActiveBarColor)

// Both accessors of one per-key property pair.
#define CB_KEY_PAIR(Prefix, Key)                                                       \
    QVariant Prefix##Enabled()                                                         \
    {                                                                                  \
        return GetKeyEnabled(QStringLiteral(Key));                                     \
    }                                                                                  \
    void set##Prefix##Enabled(const QVariant& zValue)                                  \
    {                                                                                  \
        LetKeyEnabled(QStringLiteral(Key), zValue, QStringLiteral(#Prefix "Enabled")); \
    }                                                                                  \
    QVariant Prefix##Visible()                                                         \
    {                                                                                  \
        return GetKeyVisible(QStringLiteral(Key));                                     \
    }                                                                                  \
    void set##Prefix##Visible(const QVariant& zValue)                                  \
    {                                                                                  \
        LetKeyVisible(QStringLiteral(Key), zValue, QStringLiteral(#Prefix "Visible")); \
    }

public:
    ~CommandBar() override;

    // --- items, keys and events -------------------------------------------------------------
    Q_INVOKABLE void ApplyColorStyle(int nStyle);
    Q_INVOKABLE void AplicarEstiloVSCode(bool MostrarTitulos = true, int TamIconoPx = 32);
    Q_INVOKABLE void LoadDefaultItems();
    Q_INVOKABLE void LoadDefaultItemsReportes();
    Q_INVOKABLE void ClearItems();
    Q_INVOKABLE bool SetItemIcon(const QString& BTag, const QString& zFile);
    Q_INVOKABLE void SetItemBadge(const QString& BTag, qint32 nCount);
    Q_INVOKABLE void SetItemVisible(const QString& BTag, bool bVisible);
    Q_INVOKABLE bool ItemVisible(const QString& BTag) const;
    Q_INVOKABLE void SetItemEnabled(const QString& BTag, bool bEnabled);
    Q_INVOKABLE bool ItemEnabled(const QString& BTag) const;
    Q_INVOKABLE void SetActive(const QString& BTag);
    // Maps a VB key code to a standard key and raises ItemClick. A failure of the host's handler
    // returns to the caller (the host's own key handling), as a direct call does.
    Q_INVOKABLE void KeyAnalisis(int KeyCode);
    Q_INVOKABLE void LoadVSCodeSample();
    Q_INVOKABLE void LoadIconsFromFolder(const QString& zFolder);
    Q_INVOKABLE void RefreshIcons();
    Q_INVOKABLE void ActualizarBotones();

    // --- per-key properties and check flags --------------------------------------------------
    bool ImpresoraCheckable() const
    {
        return impresoraCheckable_;
    }
    void setImpresoraCheckable(bool zValue);
    bool ImpresoraChecked() const
    {
        return impresoraChecked_;
    }
    void setImpresoraChecked(bool zValue);
    bool CompartirCheckable() const
    {
        return compartirCheckable_;
    }
    void setCompartirCheckable(bool zValue);
    bool CompartirChecked() const
    {
        return compartirChecked_;
    }
    void setCompartirChecked(bool zValue);

    // --- appearance properties ---------------------------------------------------------------
    float GroupGap() const
    {
        return groupGap_;
    }
    void setGroupGap(float value);
    QString GroupBreakTag() const
    {
        return groupBreakTag_;
    }
    void setGroupBreakTag(const QString& value);
    void setGroupBreakAfterTag(const QString& value);
    bool ShowCaptions() const
    {
        return showCaptions_;
    }
    void setShowCaptions(bool value);
    void setMostrarTitulo(bool value);
    QVariant ConTitulo() const
    {
        return QVariant(showCaptions_);
    }
    void setConTitulo(const QVariant& value);
    bool Horizontal() const
    {
        return horizontal_;
    }
    void setHorizontal(bool value);
    void setModoHorizontal(bool value);
    bool AutoOrientacion() const
    {
        return autoOrientacion_;
    }
    void setAutoOrientacion(bool value);
    QVariant EnabledValue() const
    {
        return QVariant(barEnabled_);
    }
    void setEnabledValue(const QVariant& value);
    float ItemHeight() const
    {
        return itemHeight_;
    }
    void setItemHeight(float value);
    float ItemGap() const
    {
        return itemGap_;
    }
    void setItemGap(float value);
    float TopOffset() const
    {
        return topOffset_;
    }
    void setTopOffset(float value);
    void setTopBotones(float value);
    float IconSize() const
    {
        return iconSize_;
    }
    void setIconSize(float value);
    int IconPx() const
    {
        return iconPx_;
    }
    void setIconPx(int value);
    void setTamanoIcono(int value);
    QString ImageFolder() const
    {
        return imageFolder_;
    }
    void setImageFolder(const QString& value);
    bool DebugMode() const
    {
        return debugMode_;
    }
    void setDebugMode(bool value);
    QString ContextUserName() const
    {
        return contextUserName_;
    }
    void setContextUserName(const QString& value);
    QString ContextDbName() const
    {
        return contextDbName_;
    }
    void setContextDbName(const QString& value);
    bool EstiloVSCode() const
    {
        return estiloVSCode_;
    }
    void setEstiloVSCode(bool value);
    int Estilo() const
    {
        return estilo_;
    }
    void setEstilo(int value);
    void setTheme(int value);
    int NormalBackColor() const
    {
        return normalBackColor_;
    }
    void setNormalBackColor(int value);
    int ActiveBackColor() const
    {
        return activeBackColor_;
    }
    void setActiveBackColor(int value);
    int ActiveBarColor() const
    {
        return activeBarColor_;
    }
    void setActiveBarColor(int value);

    // --- life as a control: new bar, restore from and save to the host's property store --------
    void InitProperties();
    // Returns the error that stopped the restore (Number 0 when it ran to its end). The layout
    // bracket that the restore opens is closed on every way out.
    vb::VbError ReadProperties(const PropertyBag& store);
    void WriteProperties(PropertyBag& store) const;

    // --- state, for hosts and tests --------------------------------------------------------------
    Version version() const
    {
        return version_;
    }
    int mCount() const
    {
        return mCount_;
    }
    int mCapacity() const
    {
        return int(slots_.size()) - 1;
    }
    int mActive() const
    {
        return mActive_;
    }
    int mHover() const
    {
        return mHover_;
    }
    int FindItem(const QString& key) const;
    const ItemSlot& slot(int i) const
    {
        return slots_.at(size_t(i));
    }
    const BarLayout& lastLayout() const
    {
        return lastLayout_;
    }
    // The face the captions are drawn in, and the faces it was chosen from, preferred first.
    QString CaptionFace() const
    {
        return captionFont_.family();
    }
    const QStringList& CaptionFaces() const
    {
        return captionFaces_;
    }
    QString ResolveImageFolder() const;
    QString CurrentImageFile(int slot) const;
    ItemLook LookOf(int slot) const;
    VbColor SeparatorColor() const
    {
        return ShadeColor(normalBackColor_, 28);
    }
    // The error of the last property write that failed (type mismatch, overflow), then cleared
    // by the next write that succeeds.
    vb::VbError lastError() const
    {
        return lastError_;
    }
    int relayoutCount() const
    {
        return relayoutCount_;
    }
    int updateNesting() const
    {
        return updateNesting_;
    }
    // The item under a point of the widget (pixels), -1 between items.
    int SlotAt(const QPointF& pixelPos) const;
    // Mouse paths, also reached by the widget's own mouse handling.
    void HoverItem(int slot);
    void ClickItem(int slot);

    void BeginUpdate();
    void EndUpdate();
    void Relayout();

    // clang-format off
    CB_KEY_PAIR(Nuevo, "NUEVO")
    CB_KEY_PAIR(Borrar, "BORRAR")
    CB_KEY_PAIR(Reporte, "REPORTE")
    CB_KEY_PAIR(Consulta, "CONSULTAR")
    CB_KEY_PAIR(consultar, "CONSULTAR")
    CB_KEY_PAIR(Planilla, "PLANILLA")
    CB_KEY_PAIR(Cancelar, "CANCELAR")
    CB_KEY_PAIR(Grabar, "GRABAR")
    CB_KEY_PAIR(Cerrar, "CERRAR")
    CB_KEY_PAIR(Cliente, "CLIENTE")
    CB_KEY_PAIR(Pedido, "PEDIDO")
    CB_KEY_PAIR(Remito, "REMITO")
    CB_KEY_PAIR(Cajero, "CAJERO")
    CB_KEY_PAIR(Caja, "CAJA")
    CB_KEY_PAIR(UnidadNegocio, "UNIDADNEGOCIO")
    CB_KEY_PAIR(Importar, "IMPORTAR")
    CB_KEY_PAIR(ProcesarIA, "PROCESARIA")
    CB_KEY_PAIR(Pantalla, "PANTALLA")
    CB_KEY_PAIR(Impresora, "IMPRESORA")
    CB_KEY_PAIR(Compartir, "COMPARTIR")
    CB_KEY_PAIR(Ajustes, "AJUSTES")
    CB_KEY_PAIR(Cambiar, "CAMBIAR")
    CB_KEY_PAIR(Change, "CHANGE")
    CB_KEY_PAIR(Caus, "CAUS")
    // clang-format on
#undef CB_KEY_PAIR

Q_SIGNALS:
    void ItemClick(const QString& BTag);
    void CheckClick(const QString& BTag, bool Checked);
    // The property-changed notice: the host's saved values of the bar are out of date.
    void PropertyChanged(const QString& name);

protected:
    CommandBar(Version version, QWidget* parent);
    void Create();  // the creation steps, run by the version's constructor

    // Draws the bar as its relayout and the items' painting leave it: the background and band,
    // then each placed item (PaintItem, RenderIcon, DrawCheckGlyph, DrawAttentionMark, caption,
    // badge).
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;

    bool utilNet() const
    {
        return version_ == Version::UtilNet;
    }
    int lastSlot() const
    {
        return int(slots_.size()) - 1;
    }
    bool AddItemImpl(const QString& BTag, const QString& BCaption, const QString& BToolTip, bool bCheckable);
    void EnsureCapacity(int n);
    void ResetSlot(int slot);
    // The items' controls are regions the bar draws. Preparing them takes UtilNet's base caption
    // size (once) and counts the slots made ready (UtilNet: up to n, 18 for a negative n; nothing
    // below the count already prepared); every prepared item stays hidden until the next relayout.
    void CreateItemControls(int n = -1);
    // The built-in pictures (empty in this program: an item shows an icon only from the image
    // folder), taken once from the cells' own pictures.
    void CacheBasePictures();
    // The cell of the slot takes the built-in picture of the key, when the key has one.
    void SetBasePicture(int slot, const QString& key);
    // Appends one item of UtilNet's standard set: visible for the seven standard keys, enabled, no
    // badge; no picture, image or check ability, and no relayout (the caller lays out once).
    void AddStandardItem(const QString& key, const QString& caption, const QString& toolTip);
    bool IsItemUsable(const QString& key) const;
    void RepaintItem(int slot);
    void LayoutItem(int slot);
    bool CheckableAt(int slot) const;
    bool CheckedAt(int slot) const;
    void SetCheckedAt(int slot, bool value);
    void SetItemCheckableImpl(const QString& BTag, bool bCheckable);
    void SetItemCheckedImpl(const QString& BTag, bool bChecked);
    void SetItemAttentionImpl(const QString& BTag, bool bAttention, qint32 nColor);
    bool ItemHasIcon(int slot) const;
    void Notify(const QString& name)
    {
        Q_EMIT PropertyChanged(name);
    }
    void Fail(qint64 number);
    void Succeed()
    {
        lastError_ = vb::VbError();
    }
    void setItemGapValue(float value);  // UtilNet's three names
    // The item's image from its normal file, or its built-in picture standing in; one log line
    // per outcome.
    void LoadItemImage(int slot);
    // The built-in picture of the item's key (of the slot's own index when the key has none) on
    // its cell.
    void UseBaseIcon(int slot);
    // The bar's log of its picture loading: lines go to the "saldos.commandbar.icons" debug
    // category, which writes nothing unless it is switched on.
    void WriteLog(const QString& text) const;

    // --- drawing of one item, in the order the bar draws it -----------------------------------
    // The cell in the colour of the item's state, with its built-in picture when it shows no image.
    void PaintItem(QPainter& p, int slot);
    // The item's image for its present state, shrunk to the icon size (never enlarged) and
    // centred in the cell; a file that is not PNG, or a PNG that cannot be drawn, goes through
    // the general picture loader.
    void RenderIcon(QPainter& p, int slot);
    // Draws a PNG file at most w x h twips (0: the cell's size), centred and offset by the key's
    // icon offsets; false when the slot, the file or the image is no good.
    bool DrawPngIcon(QPainter& p, int slot, const QString& file, double w, double h);
    // Per-key adjustments of the icon: no key has any (0 pixels, scale 1).
    static int IconOffsetX(const QString& key);
    static int IconOffsetY(const QString& key);
    static double IconScale(const QString& key);
    // The icon's lengths between pixels and twips, at the screen's 15 twips per pixel (a half
    // pixel goes to the even number).
    static int PixelsToTwips(int pixels);
    static int TwipsToPixels(double twips);
    // The check box in the cell's top right corner, on the cell's background b: the frame, and
    // the tick when the item is ticked. TBarRep clears the box's place on its IMPRESORA and
    // COMPARTIR items even when they are not checkable.
    void DrawCheckGlyph(QPainter& p, int slot, VbColor b);
    // UtilNet: the attention mark, a dot with its shadow in the cell's top right corner, for an
    // item with the mark on and no badge count.
    void DrawAttentionMark(QPainter& p, int slot, VbColor b);
    void DrawCaption(QPainter& p, int slot);
    void DrawBadge(QPainter& p, int slot);
    // The item's normal, hover and disabled files in the folder ("" where a file is missing).
    void SetImagePaths(int slot, const QString& folder);

    QVariant GetKeyEnabled(const QString& key);
    QVariant GetKeyVisible(const QString& key);
    void LetKeyEnabled(const QString& key, const QVariant& zValue, const QString& propertyName);
    void LetKeyVisible(const QString& key, const QVariant& zValue, const QString& propertyName);
    void EnsureDefaultItems();
    void ReadKeyStates(const PropertyBag& store);
    void WriteKeyStates(PropertyBag& store) const;
    // One item's two saved states, "<entry>Enabled" and "<entry>Visible": an absent entry leaves
    // the item as it is.
    void ReadKeyState(const PropertyBag& store, const QString& entry, const QString& key);
    void WriteKeyState(PropertyBag& store, const QString& entry, const QString& key) const;
    int ConfiguredStyle() const;
    void LoadCaptionFont();
    double CaptionPointSize(int slot) const;
    // The caption font of the item: the face chosen at the last relayout, at the item's size.
    QFont CaptionFont(int slot) const;
    // Picks, of the candidate faces, the one that keeps the placed items' captions whole.
    void ChooseCaptionFaceFor(double captionWidth);

    // TBarRep's extra flags (stored only).
    bool mensajesVisible_ = false;
    bool mensajeEnabled_ = false;

private:
    void ReadPropertiesSteps(const PropertyBag& store);
    double TextWidthTwips(const QFont& font, const QString& text) const;

    Version version_;
    std::vector<ItemSlot> slots_;
    int mCount_ = 0;
    int mActive_ = -1;
    int mHover_ = -1;
    double cell0Width_ = 840;
    double cell0Height_ = 720;

    bool impresoraCheckable_ = false;
    bool impresoraChecked_ = false;
    bool compartirCheckable_ = false;
    bool compartirChecked_ = false;

    bool barEnabled_ = true;
    bool showCaptions_ = true;
    bool horizontal_ = false;
    bool autoOrientacion_ = true;
    float itemHeight_ = 840;
    float itemGap_ = 120;
    float topOffset_ = 10;
    float groupGap_ = 0;
    QString groupBreakTag_;
    int iconPx_ = 42;
    float iconSize_ = 630;
    int estilo_ = 2;
    VbColor normalBackColor_ = RGB(42, 42, 42);
    VbColor activeBackColor_ = RGB(59, 59, 59);
    VbColor activeBarColor_ = RGB(204, 204, 204);
    QString imageFolder_;
    QString contextUserName_;
    QString contextDbName_;
    bool debugMode_ = false;
    bool estiloVSCode_ = false;

    int pressedSlot_ = -1;  // the item under the left button when it went down
    int updateNesting_ = 0;
    bool relayoutPending_ = false;
    int relayoutCount_ = 0;
    BarLayout lastLayout_;
    QFont captionFont_;
    QStringList captionFaces_;
    std::array<QImage, 19> mBasePic_;
    bool mBasePicLoaded_ = false;
    float baseCaptionSize_ = 0;  // UtilNet: points, taken from the first caption label
    int preparedControls_ = 0;   // UtilNet: the highest slot whose controls are prepared
    vb::VbError lastError_;
};

}  // namespace commandbar
