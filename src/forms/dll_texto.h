#pragma once
// Dll_Texto: the data-entry forms' helper for their input boxes, which a form keeps as one
// control array "txtfields" of text boxes told apart by the field each is bound to (DataField).
// It finds a box by field name, moves the focus on Enter/Up/Down, applies the per-keystroke
// masks (date, time, plate, numbers), fills boxes from a recordset, numbers their tab order,
// takes their limits from the schema catalogue and clears a form's boxes and labels.
//
// A control array is the set of a form's widgets sharing one object name, each carrying its
// index in the "vbIndex" property; indexes may have gaps.

#include <functional>
#include <map>
#include <memory>
#include <optional>

#include <QObject>
#include <QString>
#include <QVariant>

#include "platform/runtime/shared_instance.h"
#include "platform/widgets/vb_keys.h"

class QKeyEvent;
class QLineEdit;
class QWidget;
namespace platform {
class UtilidadesSuite;
}
namespace ado {
class Connection;
class Recordset;
}  // namespace ado

namespace forms {

// A form's control array of text boxes, by index.
class MatrizControles {
public:
    MatrizControles() = default;
    // The text boxes of `form` named `name` (ignoring case) that carry an index.
    static MatrizControles DeFormulario(const QWidget* form,
                                        const QString& name = QStringLiteral("txtfields"));
    void Agregar(int index, QLineEdit* box) { elementos_[index] = box; }

    int LBound() const { return elementos_.empty() ? 0 : elementos_.begin()->first; }
    int UBound() const { return elementos_.empty() ? -1 : elementos_.rbegin()->first; }
    // nullptr for a gap of the array.
    QLineEdit* Elemento(int index) const;
    QLineEdit* operator()(int index) const { return Elemento(index); }

private:
    std::map<int, QLineEdit*> elementos_;
};

class Dll_Texto {
public:
    Dll_Texto();
    ~Dll_Texto();
    Dll_Texto(const Dll_Texto&) = delete;
    Dll_Texto& operator=(const Dll_Texto&) = delete;

    // An object callers may keep here; the class never reads it.
    ado::Connection* gCnn1 = nullptr;

    // Fills the boxes from the recordset's current row, by each box's DataField.
    void ClsAsignarDatos(const MatrizControles& Texto, ado::Recordset& LRCS);
    // Numbers the boxes' tab order from PrimerTab (default 0), Desde..Hasta (default the whole
    // array); gaps take no number.
    void ClsTabindex(const MatrizControles& Texto, std::optional<int> Desde = std::nullopt,
                     std::optional<int> Hasta = std::nullopt, std::optional<int> PrimerTab = std::nullopt);
    // Each box's limit (and the date tag) from the type and size of the column it is bound to.
    void ClsLimitaTextos(const MatrizControles& Texto, const QString& NombreTabla, const QString& gCnnString);
    // Clears the form's input boxes and description labels (or only the controls named SoloObjeto).
    void ClsInicializa(QWidget* Formular, std::optional<int> Desde = std::nullopt,
                       const std::optional<QString>& NombreLabel = std::nullopt,
                       const std::optional<QString>& SoloObjeto = std::nullopt);
    // True for the keys that move the focus: Enter (13), Up (38), Down (40).
    bool ClsValidar(qint16 KeyCode) const;
    // Enter and Down move the focus forward, Up backward. The key goes to the control that has
    // the focus, or to Desde when given: a caller whose window has not got the focus back yet
    // (a dialog has just closed over it) names the control to move on from.
    void ClsKeyDown(const QVariant& KeyCode, QWidget* Desde = nullptr);
    // The mask of the box for one typed character; KeyAscii comes back as the box should get it
    // (0: swallowed).
    void ClsDatosOk(QLineEdit* Textos, qint16& KeyAscii);
    // The locale's decimal separator.
    QString SimboloDec() const;
    // The index of the element bound to the field (ignoring case); 0 when none is, after the
    // programmer's message unless MostrarError is passed as false (converted in place).
    qint16 ClsID(const QString& NombreField, const MatrizControles& Texto, QVariant* MostrarError = nullptr);
    // Selects the box's text when Sel is passed and the trimmed text is not empty.
    void ClsEnfoque(QLineEdit* Textos, const std::optional<QVariant>& Sel = std::nullopt);

private:
    // One synthesized key press (down and up) to `destino`, or to the focused control.
    void EnviarTecla(quint8 key, QWidget* destino = nullptr);
    platform::UtilidadesSuite& Utilidades();

    std::unique_ptr<platform::UtilidadesSuite> utilidades_;
    QString campo_;       // field name of the element being filled
    qint16 indice_ = 0;   // element index shared by ClsAsignarDatos, ClsTabindex and ClsID
    qint16 indice2_ = 0;  // element index of ClsLimitaTextos
};

// The program's one instance, created by the first form that needs it.
extern platform::OnFirstUse<Dll_Texto> gTexto;

// The forms' key translation is the platform's one (platform/widgets/vb_keys.h).
using platform::KeyAsciiFromQt;
using platform::KeyCodeFromQt;
using platform::ShiftFromQt;

// The typed character of a key press through the box's mask (ClsDatosOk), as VB's KeyPress has
// it; editing shortcuts and keys without a character stay Qt's. True when the mask swallowed or
// replaced the character (the event is then handled), false to let the box take the key. A form
// with a KeyPress handler of its own passes it: the character goes through the handler instead.
bool EnmascararTecla(QLineEdit* box, const QKeyEvent* key,
                     const std::function<void(qint16& KeyAscii)>& KeyPress = {});

// Routes a control array's key events as the data-entry forms do: key-down through ClsValidar
// and ClsKeyDown, then the typed character through ClsDatosOk. Installed on each element;
// lives as a child of the form.
class TextBoxKeyRouter : public QObject {
    Q_OBJECT
public:
    // validar: ask ClsValidar before ClsKeyDown.
    TextBoxKeyRouter(QWidget* form, const MatrizControles& array, bool validar = true);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool validar_;
};

}  // namespace forms
