// Saved form settings on TA_CONFIG_FORM.

#include "forms/config_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScreen>
#include <QTableWidget>
#include <QTextEdit>
#include <QTreeWidget>
#include <QWidget>

#include "core/command_line.h"
#include "db/db_dll.h"
#include "forms/control_types.h"
#include "platform/ado/ado.h"
#include "platform/runtime/vb_runtime.h"
#include "platform/suite/utilidades_suite.h"

namespace forms {

namespace {

// The smallest width and height, in twips, that a restored window is given.
constexpr int kMinimoVentana = 3500;  // twips

// The working values of one save or restore.
struct Trabajo {
    // F is the form key (the form's name plus the suffix) and U the user key. tipoObjeto, nombre
    // and dataField are set for each control and go into each row written or looked up.
    QString F, U, tipoObjeto, nombre, dataField;
};

Trabajo Inicio(const QWidget* form, const QString& sufijo)
{
    Trabajo t;
    t.F = form->objectName() + sufijo;
    // A suffix that holds '@' makes the settings shared: the user key is empty instead of the
    // logged-in user.
    t.U = sufijo.contains(QLatin1Char('@')) ? QString() : core::gUsuarioLogeado;
    return t;
}

QString Cortar(const QString& s, int n)
{
    return platform::gUtilidades->CortarTexto(s, n);
}
QString Sql(const QString& s)
{
    return db::DB_Dll::SQLValue(s);
}

bool Igual(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

QString TextoDe(const QWidget* w)
{
    if (auto* e = qobject_cast<const QLineEdit*>(w)) return e->text();
    if (auto* t = qobject_cast<const QTextEdit*>(w)) return t->toPlainText();
    if (auto* p = qobject_cast<const QPlainTextEdit*>(w)) return p->toPlainText();
    // Any other control is read through a dynamic "Text" property; PonerTexto writes through the
    // same property.
    return w->property("Text").toString();
}

void PonerTexto(QWidget* w, const QString& s)
{
    if (auto* e = qobject_cast<QLineEdit*>(w))
        e->setText(s);
    else if (auto* t = qobject_cast<QTextEdit*>(w))
        t->setPlainText(s);
    else if (auto* p = qobject_cast<QPlainTextEdit*>(w))
        p->setPlainText(s);
    else
        w->setProperty("Text", s);
}

// Index of the control in its array as text, or the fallback outside an array.
QString IndiceODe(const QWidget* w, const QString& fuera)
{
    return platform::gUtilidades->EsMatrizControles(w) ? QString::number(forms::ArrayIndex(w)) : fuera;
}

QString Twips(int pixels)
{
    return QString::number(vb::PixelsToTwips(pixels));
}
int Pixeles(const QString& twips)
{
    // Val of the trimmed twips text divided by twips per pixel, truncated. Example: if
    // kTwipsPerPixel were 15, "1500" would give 100 pixels.
    return int(vb::Val(vb::Trim(twips)) / vb::kTwipsPerPixel);
}

QString TextoSiNo(bool v)
{
    return v ? QStringLiteral("True") : QStringLiteral("False");
}

QTableWidget* GrillaInterna(QWidget* kqdbgrid)
{
    // The table named "MsFlexGrid" is preferred; failing it, the first QTableWidget child.
    auto* grid = kqdbgrid->findChild<QTableWidget*>(QStringLiteral("MsFlexGrid"));
    return grid ? grid : kqdbgrid->findChild<QTableWidget*>();
}

QString EncabezadoGrilla(const QTableWidget* grid, int col)
{
    const QTableWidgetItem* item = grid->horizontalHeaderItem(col);
    return item ? item->text() : QString();
}

QSize PantallaTwips(const QWidget* form)
{
    const QScreen* screen = form->screen() ? form->screen() : QGuiApplication::primaryScreen();
    // With no screen at all, a 1024 × 768 screen is assumed.
    const QSize s = screen ? screen->geometry().size() : QSize(1024, 768);
    return {vb::PixelsToTwips(s.width()), vb::PixelsToTwips(s.height())};
}

bool BordeFijo(const QWidget* form)
{
    const QVariant b = form->property("BorderStyle");
    if (!b.isValid()) return false;
    const int v = b.toInt();
    // BorderStyle 1, 3 or 4 counts as a fixed border. A form without the property counts as
    // sizable, so its size is restored too.
    return v == 1 || v == 3 || v == 4;
}

// ---- writer ----

class Escritor {
public:
    Escritor(QWidget* form, const QString& sufijo, const QString& nombre, bool listas)
        : form_(form), t_(Inicio(form, sufijo)), nombreFiltro_(nombre), listas_(listas), sufijo_(sufijo)
    {
    }

    void Guardar()
    {
        // Removes this form's and user's rows before writing, so a save replaces the earlier
        // settings instead of adding to them. With a filter name, only rows whose NOMBRE equals it
        // are deleted.
        QString borrar = QStringLiteral("DELETE TA_CONFIG_FORM WHERE FORMULARIO = ") + Sql(t_.F) +
                         QStringLiteral(" AND USUARIO= ") + Sql(t_.U);
        if (!nombreFiltro_.isEmpty()) borrar += QStringLiteral(" and Nombre = ") + Sql(nombreFiltro_);
        db::gDB->EjecutaConsultaSQL(borrar);

        // Each control sets tipoObjeto, nombre and dataField in t_ before its Fila calls, so its
        // rows carry its own key.
        for (QWidget* c : forms::FormControls(form_)) Control(c);

        // Only a save without a suffix stores the window's place and size, in twips.
        if (sufijo_.isEmpty()) {
            // A window row is known by form, user, kind, name and property (see the reader's
            // Ventana); its DATAFIELD is kept empty, whatever control came last.
            t_.tipoObjeto = t_.nombre = form_->objectName();
            t_.dataField.clear();
            Fila(QStringLiteral("Top"), Twips(form_->y()));
            Fila(QStringLiteral("Left"), Twips(form_->x()));
            Fila(QStringLiteral("Width"), Twips(form_->width()));
            Fila(QStringLiteral("Height"), Twips(form_->height()));
        }
    }

private:
    void Control(QWidget* c)
    {
        // The upper-case copy is used only to choose the branch; the stored kind keeps its own
        // case.
        const QString tipo = forms::VbTypeName(c).toUpper();
        t_.tipoObjeto = forms::VbTypeName(c);
        t_.nombre = c->objectName();
        if (tipo == QLatin1String("TEXTBOX")) {
            const QString campo = forms::DataField(c);
            // The key field of a data-entry form is never kept: the form starts on a new record.
            if (Igual(c->objectName(), QStringLiteral("Txtfields")) && forms::ArrayIndex(c) == 0 &&
                (platform::gUtilidades->EstaEnLista(campo,
                                                    {QStringLiteral("Codigo"), QStringLiteral("Cuenta")}) ||
                 platform::gUtilidades->EstaEnLista(vb::Left(campo, 2), {QStringLiteral("ID")})))
                return;
            // Example: "Txtfields" at index 0 bound to "IDCliente" is skipped because its field
            // starts with "ID"; the same array at index 1 bound to "Nombre" is saved.
            t_.dataField = campo;
            Fila(QStringLiteral("Text"), TextoDe(c));
        } else if (tipo == QLatin1String("CHECKBOX")) {
            // A check box in an array is keyed by its index; otherwise by its data field.
            t_.dataField = IndiceODe(c, forms::DataField(c));
            const auto* box = qobject_cast<QCheckBox*>(c);
            // VB's values: 0 clear, 1 ticked, 2 greyed.
            const int valor = !box                                        ? c->property("Value").toInt()
                              : box->checkState() == Qt::Checked          ? 1
                              : box->checkState() == Qt::PartiallyChecked ? 2
                                                                          : 0;
            Fila(QStringLiteral("Value"), QString::number(valor));
        } else if (tipo == QLatin1String("OPTIONBUTTON")) {
            // An option button outside an array is keyed by its own name.
            t_.dataField = IndiceODe(c, c->objectName());
            const auto* b = qobject_cast<QRadioButton*>(c);
            // Stored as the text "True" or "False"; the reader turns it back with TryCBool.
            Fila(QStringLiteral("Value"), TextoSiNo(b ? b->isChecked() : c->property("Value").toBool()));
        } else if (tipo == QLatin1String("COMBOBOX")) {
            t_.dataField = forms::DataField(c);
            const auto* cbo = qobject_cast<QComboBox*>(c);
            // -1 when the control is not a QComboBox.
            Fila(QStringLiteral("ListIndex"), QString::number(cbo ? cbo->currentIndex() : -1));
        } else if (tipo == QLatin1String("LISTBOX")) {
            const auto* list = qobject_cast<QListWidget*>(c);
            // List boxes are saved only when GuardarListas asks for it and the control is a
            // QListWidget. Each item writes a "List" row and then a "Selected" row.
            if (!listas_ || !list) return;
            t_.dataField = forms::DataField(c);
            for (int i = 0; i < list->count(); ++i) {
                Fila(QStringLiteral("List"), list->item(i)->text());
                Fila(QStringLiteral("Selected"), TextoSiNo(list->item(i)->isSelected()));
            }
        } else if (tipo == QLatin1String("LISTVIEW")) {
            const auto* tree = qobject_cast<QTreeWidget*>(c);
            if (!tree) return;
            // With no header item, no column is written.
            const int n = tree->headerItem() ? tree->columnCount() : 0;
            for (int i = 0; i < n; ++i) {
                // Each column is keyed by its header text. All widths are written first, then all
                // positions, which are the visual index plus one.
                t_.dataField = tree->headerItem()->text(i);
                Fila(QStringLiteral("ColWidth"), Twips(tree->columnWidth(i)));
            }
            for (int i = 0; i < n; ++i) {
                t_.dataField = tree->headerItem()->text(i);
                Fila(QStringLiteral("ColPosition"), QString::number(tree->header()->visualIndex(i) + 1));
            }
        } else if (tipo == QLatin1String("KQDBGRID")) {
            t_.dataField.clear();
            // Page size and selected fields are stored with an empty DATAFIELD.
            Fila(QStringLiteral("PageSize"), c->property("PageSize").toString());
            Fila(QStringLiteral("CamposSel"), c->property("CamposSel").toString());
            const QTableWidget* grid = GrillaInterna(c);
            const int cols = grid ? grid->columnCount() : 0;
            for (int i = 0; i < cols; ++i) {
                // The last column fills what is left of the grid: it is kept as 0.
                if (i < cols - 1) {
                    t_.dataField = EncabezadoGrilla(grid, i);
                    Fila(QStringLiteral("ColWidth"), Twips(grid->columnWidth(i)));
                } else {
                    Fila(QStringLiteral("ColWidth"), QStringLiteral("0"));
                }
            }
        }
    }

    void Fila(const QString& propiedad, const QString& valor)
    {
        // With a filter name, only rows of a control whose kind or name equals it (without regard
        // to case) are written.
        if (!nombreFiltro_.isEmpty() && !Igual(nombreFiltro_, t_.tipoObjeto) &&
            !Igual(nombreFiltro_, t_.nombre))
            return;
        // The key columns are cut to 100 characters for the form and 50 for the rest; the value
        // itself is stored uncut.
        db::gDB->EjecutaConsultaSQL(
            QStringLiteral(
                "INSERT INTO TA_CONFIG_FORM (FORMULARIO,USUARIO,TIPOOBJETO,NOMBRE,PROPIEDAD,DATAFIELD,VALOR) "
                "VALUES (") +
            Sql(Cortar(t_.F, 100)) + QLatin1Char(',') + Sql(Cortar(t_.U, 50)) + QLatin1Char(',') +
            Sql(Cortar(t_.tipoObjeto, 50)) + QLatin1Char(',') + Sql(Cortar(t_.nombre, 50)) +
            QLatin1Char(',') + Sql(Cortar(propiedad, 50)) + QLatin1Char(',') + Sql(Cortar(t_.dataField, 50)) +
            QLatin1Char(',') + Sql(valor) + QLatin1Char(')'));
    }

    QWidget* form_;
    Trabajo t_;
    // Empty means every control is saved.
    QString nombreFiltro_;
    // Whether list boxes' items and selections are saved.
    bool listas_;
    // Empty means the window's own geometry rows are written as well.
    QString sufijo_;
};

// ---- reader ----

class Lector {
public:
    Lector(QWidget* form, const QString& sufijo, const QString& nombre)
        : form_(form), t_(Inicio(form, sufijo)), nombreFiltro_(nombre), sufijo_(sufijo)
    {
    }

    void Cargar()
    {
        // Controls are restored first; the window's geometry is restored only when there is no
        // suffix.
        for (QWidget* c : forms::FormControls(form_)) Control(c);
        if (!sufijo_.isEmpty()) return;

        t_.tipoObjeto = t_.nombre = form_->objectName();
        // Starts from the current geometry in twips, so a missing row leaves that value as it is.
        QRect r(vb::PixelsToTwips(form_->x()), vb::PixelsToTwips(form_->y()),
                vb::PixelsToTwips(form_->width()), vb::PixelsToTwips(form_->height()));
        QString v;
        // moveTop and moveLeft keep the width and height already in r.
        if (Ventana(QStringLiteral("Top"), v)) r.moveTop(int(vb::Val(vb::Trim(v))));
        if (Ventana(QStringLiteral("Left"), v)) r.moveLeft(int(vb::Val(vb::Trim(v))));
        // A fixed-border form keeps its current size; only its place is restored.
        if (!BordeFijo(form_)) {
            if (Ventana(QStringLiteral("Width"), v)) r.setWidth(int(vb::Val(vb::Trim(v))));
            if (Ventana(QStringLiteral("Height"), v)) r.setHeight(int(vb::Val(vb::Trim(v))));
        }
        // Kept on screen and at least the minimum size before it is turned back into pixels.
        r = forms::AjustarVentanaAPantalla(r, PantallaTwips(form_));
        form_->move(vb::TwipsToPixels(r.left()), vb::TwipsToPixels(r.top()));
        form_->resize(vb::TwipsToPixels(r.width()), vb::TwipsToPixels(r.height()));
    }

private:
    void Control(QWidget* c)
    {
        const QString tipo = forms::VbTypeName(c).toUpper();
        t_.tipoObjeto = forms::VbTypeName(c);
        t_.nombre = c->objectName();
        QString v;
        if (tipo == QLatin1String("TEXTBOX")) {
            t_.dataField = forms::DataField(c);
            if (Leer(c, QStringLiteral("Text"), v)) PonerTexto(c, vb::Trim(v));
        } else if (tipo == QLatin1String("CHECKBOX")) {
            t_.dataField = IndiceODe(c, forms::DataField(c));
            if (Leer(c, QStringLiteral("Value"), v)) {
                // A stored 1 ticks the box, 2 greys it, and 0 or any other value clears it.
                const int estado = int(vb::Val(v));
                if (auto* box = qobject_cast<QCheckBox*>(c)) {
                    // The third state is turned on first, so a box saved as greyed can show it.
                    if (estado == 2) box->setTristate(true);
                    box->setCheckState(estado == 1   ? Qt::Checked
                                       : estado == 2 ? Qt::PartiallyChecked
                                                     : Qt::Unchecked);
                }
            }
        } else if (tipo == QLatin1String("OPTIONBUTTON")) {
            t_.dataField = IndiceODe(c, c->objectName());
            bool valor = false;
            // Only a value that TryCBool accepts changes the button, checking or unchecking it.
            if (Leer(c, QStringLiteral("Value"), v) && vb::TryCBool(vb::Trim(v), valor)) {
                if (auto* b = qobject_cast<QRadioButton*>(c)) b->setChecked(valor);
            }
        } else if (tipo == QLatin1String("COMBOBOX")) {
            t_.dataField = forms::DataField(c);
            if (Leer(c, QStringLiteral("ListIndex"), v) &&
                !Igual(c->objectName(), QStringLiteral("CboPlantilla"))) {
                const int indice = int(vb::Val(v));
                auto* cbo = qobject_cast<QComboBox*>(c);
                // Index 0 and indexes past the list are not applied. Example: a saved 3 on a box
                // that now holds 3 items leaves its current choice.
                if (cbo && indice > 0 && indice < cbo->count()) cbo->setCurrentIndex(indice);
            }
        } else if (tipo == QLatin1String("LISTVIEW")) {
            auto* tree = qobject_cast<QTreeWidget*>(c);
            // A list view with check boxes keeps the widths it has.
            if (!tree || c->property("CheckBoxes").toBool()) return;
            // The widths follow the row order by id and are given to columns by position, because
            // Anchos ignores DATAFIELD (the header text).
            const QStringList anchos = Anchos(c);
            for (int i = 0; i < anchos.size() && i < tree->columnCount(); ++i)
                tree->setColumnWidth(i, Pixeles(anchos[i]));
        } else if (tipo == QLatin1String("KQDBGRID")) {
            t_.dataField.clear();
            if (Leer(c, QStringLiteral("PageSize"), v)) c->setProperty("PageSize", vb::Trim(v));
            if (Leer(c, QStringLiteral("CamposSel"), v)) c->setProperty("CamposSel", vb::Trim(v));
            QTableWidget* grid = GrillaInterna(c);
            const QStringList anchos = Anchos(c);
            // Only as many columns as both the rows and the grid have; the last grid column is
            // never given a width.
            for (int i = 0; grid && i < anchos.size() && i < grid->columnCount(); ++i) {
                // The last column was kept as 0: it keeps filling the rest of the grid.
                if (i < grid->columnCount() - 1) grid->setColumnWidth(i, Pixeles(anchos[i]));
            }
        }
    }

    bool Filtrado(const QWidget* c) const
    {
        // With a filter name, only the control with that name is read.
        return !nombreFiltro_.isEmpty() && !Igual(nombreFiltro_, c->objectName());
    }

    QString Consulta(const QString& propiedad, bool conDataField) const
    {
        // Rows are matched on form, user, kind, name, optionally DATAFIELD, and property, oldest
        // first by id. with(nolock) reads without waiting on locks held by others.
        QString sql = QStringLiteral("SELECT * FROM TA_CONFIG_FORM  with(nolock)  WHERE FORMULARIO = ") +
                      Sql(Cortar(t_.F, 100)) + QStringLiteral(" AND USUARIO = ") + Sql(Cortar(t_.U, 50)) +
                      QStringLiteral(" AND TIPOOBJETO = ") + Sql(Cortar(t_.tipoObjeto, 50)) +
                      QStringLiteral(" AND NOMBRE=") + Sql(Cortar(t_.nombre, 50));
        if (conDataField) sql += QStringLiteral(" AND DATAFIELD=") + Sql(Cortar(t_.dataField, 50));
        return sql + QStringLiteral(" AND PROPIEDAD=") + Sql(Cortar(propiedad, 50)) +
               QStringLiteral(" order by id");
    }

    // Returns only the first row's Valor. Without a row, valor keeps what it had and the result is
    // false.
    bool Primera(const QString& sql, QString& valor)
    {
        ado::Recordset rs;
        db::gDB->AbrirRecordset(sql, rs);
        bool found = false;
        if (rs.State() == ado::adStateOpen && !rs.Eof()) {
            valor = platform::TextoCampo(rs.Value(QStringLiteral("Valor")));
            found = true;
        }
        db::gDB->CierraRecordset(rs);
        return found;
    }

    bool Leer(const QWidget* c, const QString& propiedad, QString& valor)
    {
        if (Filtrado(c)) return false;
        // Controls are looked up with their DATAFIELD, unlike the window rows and the column
        // widths.
        return Primera(Consulta(propiedad, true), valor);
    }

    // The window rows are found by form, user, kind, name and property, the key the writer
    // gives them (it stores their DATAFIELD empty). DATAFIELD takes no part, so rows left by
    // earlier versions, which held there whatever the last control had set, are found too.
    bool Ventana(const QString& propiedad, QString& valor)
    {
        return Primera(Consulta(propiedad, false), valor);
    }

    // A list view's or grid's "ColWidth" rows in id order.
    QStringList Anchos(const QWidget* c)
    {
        QStringList out;
        if (Filtrado(c)) return out;
        ado::Recordset rs;
        db::gDB->AbrirRecordset(Consulta(QStringLiteral("ColWidth"), false), rs);
        // Gathers every matching row in id order, one value per column saved.
        for (; rs.State() == ado::adStateOpen && !rs.Eof(); rs.MoveNext())
            out << platform::TextoCampo(rs.Value(QStringLiteral("Valor")));
        db::gDB->CierraRecordset(rs);
        return out;
    }

    QWidget* form_;
    Trabajo t_;
    QString nombreFiltro_;
    QString sufijo_;
};

}  // namespace

void GuardarConfigForm(QWidget* Formulario, const QString& Sufijo, const QString& Nombre, bool GuardarListas)
{
    if (!Formulario) return;
    // The writer is a temporary; its work is done within this one call.
    Escritor(Formulario, Sufijo, Nombre, GuardarListas).Guardar();
}

void CargarConfigForm(QWidget* Formulario, const QString& Sufijo, const QString& Nombre)
{
    if (!Formulario) return;
    Lector(Formulario, Sufijo, Nombre).Cargar();
}

QRect AjustarVentanaAPantalla(QRect r, QSize pantalla)
{
    // Works in twips. Example with a 19200 × 14400 screen: left −300 becomes 0, left 20000 becomes
    // 0, width 25000 becomes 19200 and width 2000 becomes 3500.
    int left = r.left(), top = r.top(), width = r.width(), height = r.height();
    if (left < 0) left = 0;
    // A place beyond the screen's edge goes back to 0, not to the edge.
    if (left > pantalla.width()) left = 0;
    if (top < 0) top = 0;
    if (top > pantalla.height()) top = 0;
    if (width > pantalla.width()) width = pantalla.width();
    if (width < kMinimoVentana) width = kMinimoVentana;
    // Height is raised to the minimum; only width is capped by the screen.
    if (height < kMinimoVentana) height = kMinimoVentana;
    return {left, top, width, height};
}

}  // namespace forms
