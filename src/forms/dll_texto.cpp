// The text-box array helper: lookups by field, focus keys, input masks, schema limits.

#include "forms/dll_texto.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTextEdit>

#include "core/amount_text.h"
#include "forms/busqueda_formularios.h"
#include "forms/control_types.h"
#include "platform/ado/ado.h"
#include "platform/runtime/message_box.h"
#include "platform/runtime/vb_runtime.h"
#include "platform/suite/utilidades_suite.h"

namespace forms {

// This is the helper that TextBoxKeyRouter and EnmascararTecla call for every key they handle.
platform::OnFirstUse<Dll_Texto> gTexto;

namespace {

// These are key numbers as VB gives them: 13 Enter and 8 Backspace arrive as KeyAscii; 38 Up and
// 40 Down arrive only as KeyCode.
constexpr qint16 kEnter = 13;
constexpr qint16 kBackspace = 8;
constexpr int kArriba = 38;
constexpr int kAbajo = 40;

// This overload tests a KeyAscii number; the QChar overload below tests a character already in the
// text.
bool EsDigito(int k)
{
    return k >= '0' && k <= '9';
}
bool EsDigito(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// Mid$(s, n, 1) = c: positions count from 1; a position outside the text changes nothing.
void Poner(QString& s, int n, QChar c)
{
    if (n >= 1 && n <= s.size()) s[n - 1] = c;
}

// A digit typed into a date or time mask: a caret on a separator skips past it; the digit
// replaces the character under the caret, and the caret moves on, or back to where the box puts
// it after its text is replaced once the mask is full.
void TeclearDigito(QLineEdit* B, QString& s, int& p, QChar digito, std::initializer_list<int> separadores,
                   int limite)
{
    // Example for a date: a caret at 3 (the first slash) moves to 4, so the digit lands after the
    // slash.
    for (int sep : separadores) {
        if (p == sep) p = sep + 1;
    }
    Poner(s, p, digito);
    forms::SetTextLikeVb(B, s);
    // When p reaches the limit (10 for a date), p takes the box's caret, which SetTextLikeVb has
    // just put at the start. The caret therefore goes back to the beginning once the last place is
    // filled.
    p = p < limite ? p + 1 : B->cursorPosition();
}

// Backspace in a date or time mask: a caret on a separator blanks the digit before it.
void TeclearRetroceso(QLineEdit* B, QString& s, int& p, std::initializer_list<int> separadores)
{
    for (int sep : separadores) {
        // Example: a caret at 6 (the second slash) moves to 5, so the digit before the slash is
        // blanked.
        if (p == sep) p = sep - 1;
    }
    Poner(s, p, QLatin1Char(' '));
    forms::SetTextLikeVb(B, s);
    // At position 1, p takes the caret that SetTextLikeVb left at the start, so backspacing stops
    // there.
    p = p > 1 ? p - 1 : B->cursorPosition();
}

bool TagEs(const QLineEdit* box, const char* tag)
{
    // Tags compare without regard to case, so "fecha" and "FECHA" both turn on the date mask.
    return forms::Tag(box).compare(QLatin1String(tag), Qt::CaseInsensitive) == 0;
}

bool NombreEs(const QWidget* w, std::initializer_list<const char*> nombres)
{
    for (const char* n : nombres) {
        if (w->objectName().compare(QLatin1String(n), Qt::CaseInsensitive) == 0) return true;
    }
    return false;
}

void Vaciar(QWidget* w)
{
    // Only text-bearing kinds are cleared; any other widget passed in is left as it is.
    if (auto* e = qobject_cast<QLineEdit*>(w))
        e->clear();
    else if (auto* t = qobject_cast<QTextEdit*>(w))
        t->clear();
    else if (auto* p = qobject_cast<QPlainTextEdit*>(w))
        p->clear();
    else if (auto* l = qobject_cast<QLabel*>(w))
        l->clear();
}

void Aviso(const QString& texto, const QString& titulo)
{
    platform::MsgBox(texto, vb::vbCritical, titulo);
}

}  // namespace

// ---- MatrizControles ----

MatrizControles MatrizControles::DeFormulario(const QWidget* form, const QString& name)
{
    // Only line edits whose name matches (ignoring case) and that carry an index of 0 or more join
    // the array; a same-named box without vbIndex is left out.
    MatrizControles m;
    if (!form) return m;
    for (QLineEdit* box : form->findChildren<QLineEdit*>()) {
        if (box->objectName().compare(name, Qt::CaseInsensitive) != 0) continue;
        const int index = forms::ArrayIndex(box);
        if (index >= 0) m.Agregar(index, box);
    }
    return m;
}

QLineEdit* MatrizControles::Elemento(int index) const
{
    // An index that no box holds gives nullptr, which every loop over the array treats as a gap.
    const auto it = elementos_.find(index);
    return it == elementos_.end() ? nullptr : it->second;
}

// ---- Dll_Texto ----

Dll_Texto::Dll_Texto() = default;
Dll_Texto::~Dll_Texto() = default;

platform::UtilidadesSuite& Dll_Texto::Utilidades()
{
    // The suite utilities are made on first use and kept for the helper's lifetime.
    if (!utilidades_) utilidades_ = std::make_unique<platform::UtilidadesSuite>();
    return *utilidades_;
}

void Dll_Texto::ClsAsignarDatos(const MatrizControles& Texto, ado::Recordset& LRCS)
{
    if (LRCS.State() != ado::adStateOpen) {
        // A closed recordset is a programming error of the form.
        Aviso(QStringLiteral("Error en AsignarDatos"), QStringLiteral("Aviso al programador"));
        return;
    }
    if (LRCS.Bof() || LRCS.Eof()) return;  // no current row: nothing to fill, no message
    // The loop counter is the member indice_, so after the call it is left one past UBound.
    for (indice_ = qint16(Texto.LBound()); indice_ <= Texto.UBound(); ++indice_) {
        QLineEdit* box = Texto(indice_);
        if (!box) continue;  // a gap of the array
        campo_ = vb::Trim(forms::DataField(box));
        if (campo_.isEmpty()) continue;
        if (!LRCS.HasField(campo_)) continue;
        // The field's value goes through the suite's ValorCampo and is trimmed before it is
        // written, whichever format follows.
        const QString valor = vb::Trim(Utilidades().ValorCampo(LRCS.Value(campo_)).toString());
        if (campo_.compare(QLatin1String("PeriodoDesde"), Qt::CaseInsensitive) == 0 ||
            campo_.compare(QLatin1String("PeriodoHasta"), Qt::CaseInsensitive) == 0) {
            // The two period fields are shown as dates, for example "dd/mm/yyyy".
            box->setText(vb::Format(QVariant(valor), QStringLiteral("dd/mm/yyyy")));
        } else if (campo_.compare(QLatin1String("Importe1"), Qt::CaseInsensitive) == 0 ||
                   campo_.compare(QLatin1String("Importe2"), Qt::CaseInsensitive) == 0 ||
                   campo_.compare(QLatin1String("Importe3"), Qt::CaseInsensitive) == 0) {
            // The three amount fields are shown as money with 2 decimals; every other field gets
            // the trimmed text as it stands.
            box->setText(core::FmtMoneda(valor, 2, true));
        } else {
            box->setText(valor);
        }
    }
}

void Dll_Texto::ClsTabindex(const MatrizControles& Texto, std::optional<int> Desde, std::optional<int> Hasta,
                            std::optional<int> PrimerTab)
{
    // Example: with PrimerTab 10, Desde 2, Hasta 5 and no box at 3, boxes 2, 4 and 5 get 10, 11
    // and 12, and Tab goes 2 → 4 → 5.
    int n = PrimerTab.value_or(0);
    QLineEdit* anterior = nullptr;
    for (indice_ = qint16(Desde.value_or(Texto.LBound())); indice_ <= Hasta.value_or(Texto.UBound());
         ++indice_) {
        QLineEdit* box = Texto(indice_);
        if (!box) continue;  // gaps use no number
        box->setProperty("TabIndex", n++);
        // Each present box is chained after the previous one, so the Qt tab order follows the
        // array's order, not the creation order.
        if (anterior) QWidget::setTabOrder(anterior, box);
        anterior = box;
    }
}

void Dll_Texto::ClsLimitaTextos(const MatrizControles& Texto, const QString& NombreTabla,
                                const QString& gCnnString)
{
    const QString titulo = QStringLiteral("Aviso al operador");
    ado::Connection catalogo;
    if (!catalogo.Open(gCnnString)) {
        Aviso(QStringLiteral("Error en ClsLimitaTextos") + QStringLiteral("\r\n") +
                  catalogo.LastError.Description,
              titulo);
        return;
    }
    std::unique_ptr<ado::Recordset> columnas =
        catalogo.OpenSchema(ado::adSchemaColumns, {QVariant(), QVariant(), NombreTabla});
    if (!columnas) {
        Aviso(QStringLiteral("Error en ClsLimitaTextos") + QStringLiteral("\r\n") +
                  catalogo.LastError.Description,
              titulo);
        return;
    }
    // A table the catalogue does not hold gives no columns and changes no box.
    for (; !columnas->Eof(); columnas->MoveNext()) {
        const QString nombre = vb::Trim(columnas->Value(QStringLiteral("COLUMN_NAME")).toString());
        const int tipo = columnas->Value(QStringLiteral("DATA_TYPE")).toInt();
        const int tamano = columnas->Value(QStringLiteral("CHARACTER_MAXIMUM_LENGTH")).toInt();
        // Every column is checked against every box. Unlike the other loops over the array, a gap
        // here stops the whole procedure with a message.
        for (indice2_ = qint16(Texto.LBound()); indice2_ <= Texto.UBound(); ++indice2_) {
            QLineEdit* box = Texto(indice2_);
            if (!box) {
                Aviso(QStringLiteral("Error en ClsLimitaTextos, falta un elemento de la matriz de controles"),
                      titulo);
                return;
            }
            if (nombre.compare(vb::Trim(forms::DataField(box)), Qt::CaseInsensitive) != 0) continue;
            switch (tipo) {
                case ado::adDate:
                case ado::adDBDate:
                case ado::adDBTime:
                case ado::adDBTimeStamp:
                    // Date columns get 10 characters, the width of dd/mm/yyyy, and the FECHA tag,
                    // which turns on the date mask in ClsDatosOk.
                    forms::SetMaxLength(box, 10);
                    forms::SetTag(box, QStringLiteral("FECHA"));
                    break;
                case ado::adLongVarWChar:
                    forms::SetMaxLength(box, 50000);
                    break;
                case ado::adChar:
                case ado::adWChar:
                case ado::adVarChar:
                case ado::adLongVarChar:
                case ado::adVarWChar:
                    // Text columns take the column's declared length, capped at 50000.
                    forms::SetMaxLength(box, tamano > 50000 ? 50000 : tamano);
                    break;
                default:
                    // Any other type, numbers among them, gets 0, meaning no limit. A box with no
                    // limit gets the numeric key filter of ClsDatosOk.
                    forms::SetMaxLength(box, 0);
                    break;
            }
        }
    }
}

void Dll_Texto::ClsInicializa(QWidget* Formular, std::optional<int> Desde,
                              const std::optional<QString>& NombreLabel,
                              const std::optional<QString>& SoloObjeto)
{
    if (!Formular) return;
    const int desde = Desde.value_or(0);
    // Without NombreLabel the name ".." is used, and the extra label rule applies only to a label
    // of that name.
    const QString etiqueta = NombreLabel.value_or(QStringLiteral(".."));
    for (QWidget* control : forms::FormControls(Formular)) {
        const QString tipo = forms::VbTypeName(control);
        const bool esTexto = tipo == QLatin1String("TextBox");
        const bool esEtiqueta = tipo == QLatin1String("Label");
        if (!SoloObjeto) {
            if (esTexto && NombreEs(control, {"txtfields"})) {
                const int index = forms::ArrayIndex(control);
                // In the form-wide mode, txtfields boxes are cleared only from index desde up. A
                // txtfields box with no index (-1) stays untouched.
                if (index >= 0 && index >= desde) Vaciar(control);  // a box outside an array has no Index
            } else if (esTexto && NombreEs(control, {"BrwTxt", "BrwtxtAux", "TxtTotal", "TxtFieldsAux"})) {
                Vaciar(control);
            } else if (esEtiqueta && NombreEs(control, {"lblDesc", "lblDetalle", "lblDescripcion"})) {
                Vaciar(control);
            } else if (esEtiqueta && control->objectName().compare(etiqueta, Qt::CaseInsensitive) == 0) {
                Vaciar(control);
            }
            continue;
        }
        // With SoloObjeto, only controls of that name are touched. A text box outside an array
        // (index -1) is always cleared there, unlike in the other mode.
        if (control->objectName().compare(*SoloObjeto, Qt::CaseInsensitive) != 0) continue;
        if (esTexto) {
            const int index = forms::ArrayIndex(control);
            if (index < 0 || index >= desde) Vaciar(control);
        } else if (esEtiqueta) {
            Vaciar(control);
        } else if (auto* opcion = qobject_cast<QRadioButton*>(control)) {
            // An exclusive group would refuse to clear its checked button.
            const bool exclusivo = opcion->autoExclusive();
            opcion->setAutoExclusive(false);
            opcion->setChecked(false);
            opcion->setAutoExclusive(exclusivo);
        } else if (auto* check = qobject_cast<QCheckBox*>(control)) {
            check->setCheckState(Qt::Unchecked);
        }
    }
}

bool Dll_Texto::ClsValidar(qint16 KeyCode) const
{
    // These are the keys that move focus; when validation is on, TextBoxKeyRouter passes only
    // these to ClsKeyDown.
    return KeyCode == kEnter || KeyCode == kArriba || KeyCode == kAbajo;
}

void Dll_Texto::ClsKeyDown(const QVariant& KeyCode, QWidget* Desde)
{
    int code = 0;
    // A KeyCode that does not convert to an integer is ignored.
    if (!vb::TryCInt(KeyCode, code)) return;
    if (code == kEnter || code == kAbajo) {
        EnviarTecla(9, Desde);
    } else if (code == kArriba) {
        // Shift+Tab: the previous control.
        if (QWidget* foco = Desde ? Desde : QApplication::focusWidget()) {
            QCoreApplication::postEvent(foco,
                                        new QKeyEvent(QEvent::KeyPress, Qt::Key_Backtab, Qt::ShiftModifier));
            QCoreApplication::postEvent(
                foco, new QKeyEvent(QEvent::KeyRelease, Qt::Key_Backtab, Qt::ShiftModifier));
        }
    }
}

void Dll_Texto::EnviarTecla(quint8 key, QWidget* destino)
{
    // Posted, as synthesized input is queued: the key being handled finishes first.
    QWidget* foco = destino ? destino : QApplication::focusWidget();
    if (!foco) return;
    // Key 9 becomes Qt's Tab key; any other value is posted as a Qt key number as it stands.
    const int qtKey = key == 9 ? int(Qt::Key_Tab) : int(key);
    QCoreApplication::postEvent(foco, new QKeyEvent(QEvent::KeyPress, qtKey, Qt::NoModifier));
    QCoreApplication::postEvent(foco, new QKeyEvent(QEvent::KeyRelease, qtKey, Qt::NoModifier));
}

QString Dll_Texto::SimboloDec() const
{
    // 10/3 is turned into text by the locale, such as "3.333..." or "3,333...", and its second
    // character is the decimal separator.
    return vb::CStr(10.0 / 3).mid(1, 1);
}

qint16 Dll_Texto::ClsID(const QString& NombreField, const MatrizControles& Texto, QVariant* MostrarError)
{
    const int ubound = Texto.UBound();
    // The first box whose DataField matches the name, ignoring case, wins; gaps are skipped.
    for (indice_ = qint16(Texto.LBound()); indice_ <= ubound; ++indice_) {
        QLineEdit* box = Texto(indice_);
        if (!box) continue;  // a gap of the array
        if (NombreField.compare(forms::DataField(box), Qt::CaseInsensitive) == 0) return indice_;
    }
    bool mostrar = true;
    if (MostrarError) {
        // The shown flag is written back to the caller's variant, so after the call it holds a
        // bool.
        vb::TryCBool(*MostrarError, mostrar);
        *MostrarError = mostrar;
    }
    if (mostrar) {
        platform::MsgBox(QStringLiteral("ERROR NO CODIFICADO, Campo Buscado: ") + NombreField, vb::vbCritical,
                         QStringLiteral("AVISO AL PROGRAMADOR"));
    }
    // 0 is returned when no box matches, whether or not the message was shown.
    return 0;
}

void Dll_Texto::ClsEnfoque(QLineEdit* Textos, const std::optional<QVariant>& Sel)
{
    // Sel only has to be present; its value is never read.
    if (!Sel || !Textos) return;
    const QString recortado = vb::Trim(Textos->text());
    if (recortado.isEmpty()) return;
    // From the start, as many characters are selected as the trimmed text holds. A blank box keeps
    // its selection.
    Textos->setSelection(0, int(recortado.size()));
}

// KeyAscii is both input and output: 0 means the key is swallowed, and a changed value is the
// character to insert instead.
void Dll_Texto::ClsDatosOk(QLineEdit* Textos, qint16& KeyAscii)
{
    QLineEdit* B = Textos;
    const qint16 K0 = KeyAscii;
    qint16& K = KeyAscii;
    const int limite = forms::MaxLength(B);

    if (TagEs(B, "FECHA")) {
        QString s = Utilidades().CortarTexto(B->text(), 10);
        int p = forms::SelStart(B);
        // A caret at the start counts as position 1, the first place of the mask.
        if (p == 0) p = 1;
        // The slashes are forced into places 3 and 6 before any key is applied.
        Poner(s, 3, QLatin1Char('/'));
        Poner(s, 6, QLatin1Char('/'));
        if (EsDigito(K)) {
            TeclearDigito(B, s, p, QChar(K), {3, 6}, limite);
        } else if (K == kBackspace) {
            TeclearRetroceso(B, s, p, {3, 6});
        } else if (K == kEnter) {
            const QString texto = B->text();
            // An Enter on text that is not a date empties the box.
            if (!vb::IsDate(texto)) {
                B->clear();
                s.clear();
            } else if (texto.mid(2, 1) != QLatin1String("/") || texto.mid(5, 1) != QLatin1String("/")) {
                // A real date that does not fill the places (3/12/2026) is written out in them:
                // the slashes put at 3 and 6 would otherwise cut its digits apart.
                s = vb::ParseDate(texto)->date().toString(QStringLiteral("dd/MM/yyyy"));
            }
        }
        // Every other place that is not a digit becomes a space, so the box always shows digits,
        // blanks and the slashes.
        for (int i = 1; i <= s.size(); ++i) {
            if (i != 3 && i != 6 && !EsDigito(s[i - 1])) s[i - 1] = QLatin1Char(' ');
        }
        forms::SetTextLikeVb(B, s);
        B->setCursorPosition(p);
        // In the date mask every key is swallowed, since the box text has already been written
        // here.
        K = 0;
        return;
    }

    // This filter applies only to a box with no limit that is not a plate box. It runs before the
    // time mask is checked, so a time box with no limit is filtered too.
    if (limite == 0 && !TagEs(B, "FMTPATENTE")) {
        if (K0 == ',' || K0 == '.') {
            const QString sep = SimboloDec();
            // Example: with ',' as the separator, a '.' typed into "12,5" becomes ',' and is then
            // refused, because a comma is already there.
            K = qint16(sep.isEmpty() ? K0 : sep.at(0).unicode());
            if (B->text().contains(QChar(K))) K = 0;
        } else if (!EsDigito(K0) && K0 != '-' && K0 != kBackspace) {
            K = 0;
        }
    }

    if (TagEs(B, "FMTHORA")) {
        QString s = Utilidades().CortarTexto(B->text(), 5);
        int p = forms::SelStart(B);
        if (p == 0) p = 1;
        Poner(s, 3, QLatin1Char(':'));
        if (EsDigito(K)) {
            TeclearDigito(B, s, p, QChar(K), {3}, limite);
        } else if (K == kBackspace) {
            TeclearRetroceso(B, s, p, {3});
        } else if (K == kEnter) {
            if (!vb::IsDate(B->text())) {
                B->clear();
                s.clear();
            }
        } else {
            // Any key other than a digit, Backspace or Enter is refused in the time mask. An Enter
            // on a valid time keeps the text.
            K = 0;
        }
        for (int i = 1; i <= s.size(); ++i) {
            if (i != 3 && !EsDigito(s[i - 1])) s[i - 1] = QLatin1Char(' ');
        }
        forms::SetTextLikeVb(B, s);
        B->setCursorPosition(p);
    } else if (TagEs(B, "FMTPATENTE")) {
        // The plate mask has seven places: letters at 1–3, a blank at 4 and digits at 5–7. A caret
        // past 7 is held at 7.
        QString s = Utilidades().CortarTexto(B->text(), 7);
        int p = forms::SelStart(B);
        if (p == 0) p = 1;
        if (p > 7) p = 7;
        Poner(s, 4, QLatin1Char(' '));
        if (K == kBackspace) {
            if (p == 4) p = 3;
            Poner(s, p, QLatin1Char(' '));
            forms::SetTextLikeVb(B, s);
            p = p > 1 ? p - 1 : B->cursorPosition();
        } else if (K != kEnter) {
            // Typing onto the blank at 4 moves on to 5, and backspacing from 4 blanks 3, so the
            // blank is never overwritten.
            if (p == 4) p = 5;
            Poner(s, p, QChar(K));
            p = p < limite ? p + 1 : forms::SelStart(B);
            forms::SetTextLikeVb(B, s);
        }
        for (int i = 5; i <= 7 && i <= s.size(); ++i) {
            if (!EsDigito(s[i - 1])) s[i - 1] = QLatin1Char(' ');
        }
        for (int i = 1; i <= 3 && i <= s.size(); ++i) {
            const QChar c = s[i - 1];
            if (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) continue;
            // Lowercase letters in the first three places are raised to uppercase; anything else
            // there becomes a space.
            s[i - 1] = (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ? c.toUpper() : QLatin1Char(' ');
        }
        // An Enter clears the plate unless its third place holds a letter.
        if (K == kEnter && (s.size() < 3 || !(s[2] >= QLatin1Char('A') && s[2] <= QLatin1Char('Z'))))
            s.clear();
        forms::SetTextLikeVb(B, s);
        B->setCursorPosition(p);
    }

    // Enter is always swallowed, so it never reaches the box as a character; focus moves through
    // ClsKeyDown instead.
    if (K == kEnter) K = 0;
}

// ---- key routing ----

TextBoxKeyRouter::TextBoxKeyRouter(QWidget* form, const MatrizControles& array, bool validar)
    : QObject(form), validar_(validar)
{
    // Only present elements get the filter; the router is parented to the form, so it lives as
    // long as the form.
    for (int i = array.LBound(); i <= array.UBound(); ++i) {
        if (QLineEdit* box = array(i)) box->installEventFilter(this);
    }
    // The array's fields also get the type-ahead code search, where one is installed.
    AdjuntarBusqueda(form, array);
}

bool TextBoxKeyRouter::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress) return false;
    auto* box = qobject_cast<QLineEdit*>(watched);
    if (!box) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    const int code = KeyCodeFromQt(key->key());
    // A key with a VB code goes to ClsKeyDown, which moves focus. With validation on, only Enter,
    // Up and Down do so.
    if (code != 0 && (!validar_ || gTexto->ClsValidar(qint16(code)))) gTexto->ClsKeyDown(code);
    // The filter's result is the mask's: true consumes the key before the box sees it.
    return EnmascararTecla(box, key);
}

bool EnmascararTecla(QLineEdit* box, const QKeyEvent* key,
                     const std::function<void(qint16& KeyAscii)>& KeyPress)
{
    qint16 ascii = KeyAsciiFromQt(key);
    // A key that gives no KeyAscii, such as an arrow, passes on to the box untouched.
    if (ascii == 0) return false;
    const qint16 typed = ascii;
    if (KeyPress)
        KeyPress(ascii);
    else
        gTexto->ClsDatosOk(box, ascii);
    // Three outcomes: 0 consumes the key; the same value lets the box handle it as typed; any
    // other value is inserted in its place and the original is consumed. Example: '.' becoming ','
    // inserts ','.
    if (ascii == 0) return true;
    if (ascii == typed) return false;
    box->insert(QString(QChar(ascii)));
    return true;
}

}  // namespace forms
