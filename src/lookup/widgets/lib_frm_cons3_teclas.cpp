// The lookup window's keys: in a search box F5 searches again and the arrows go to the list; in
// the list Space marks a row of a multiple pick, Enter accepts, Insert and Delete change the
// quantity, and a typed character goes on the search text.

#include <QComboBox>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTreeWidget>

#include "lookup/widgets/lib_frm_cons3.h"
#include "platform/runtime/vb_format.h"
#include "platform/runtime/vb_runtime.h"

namespace lookup {

bool Lib_FrmCons3::eventFilter(QObject* watched, QEvent* event)
{
    const QVariant indice = watched->property("vbIndex");
    if (indice.isValid() && watched != ListView1 && indice.toInt() < static_cast<int>(CmbSearch.size())) {
        const int i = indice.toInt();
        QComboBox* caja = CmbSearch[i];
        if (event->type() == QEvent::FocusIn) {
            IndiceBusqueda = i;
            caja->setStyleSheet(QStringLiteral("QComboBox { background: rgb(0, 255, 255); }"));
        } else if (event->type() == QEvent::FocusOut) {
            caja->setStyleSheet(QStringLiteral("QComboBox { background: white; }"));
        } else if (event->type() == QEvent::KeyPress) {
            auto* tecla = static_cast<QKeyEvent*>(event);
            switch (tecla->key()) {
                case Qt::Key_F5:
                    NuevaBusqueda(i);
                    return true;
                case Qt::Key_Down:
                case Qt::Key_Up:
                case Qt::Key_PageDown:
                case Qt::Key_PageUp:
                    ListView1->setFocus();
                    return true;
                default:
                    break;
            }
        }
        return QDialog::eventFilter(watched, event);
    }
    if (watched == ListView1 && event->type() == QEvent::KeyPress) {
        bool consumida = false;
        TeclaLista(static_cast<QKeyEvent*>(event), &consumida);
        if (consumida) return true;
    }
    return QDialog::eventFilter(watched, event);
}

void Lib_FrmCons3::TeclaLista(QKeyEvent* event, bool* consumida)
{
    const Qt::KeyboardModifiers mods =
        event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    const int key = event->key();
    if (key == Qt::Key_Space && CheckBoxes) {
        if (QTreeWidgetItem* item = ListView1->currentItem()) Marcar(item, !Marcada(item));
        *consumida = true;
        return;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        Aceptar();
        *consumida = true;
        return;
    }
    if (UsaCantidades && key == Qt::Key_Insert && mods == Qt::ShiftModifier) {
        Cantidad(0, true);
        *consumida = true;
        return;
    }
    if (UsaCantidades && key == Qt::Key_Insert && mods == Qt::NoModifier) {
        Cantidad(1, false);
        *consumida = true;
        return;
    }
    if (UsaCantidades && key == Qt::Key_Delete && mods == Qt::NoModifier) {
        Cantidad(-1, false);
        *consumida = true;
        return;
    }
    QComboBox* caja = CajaBusqueda(IndiceBusqueda);
    if (key == Qt::Key_Backspace) {
        // Backspace edits the search text as it would in the box itself.
        QString texto = caja->currentText();
        texto.chop(1);
        caja->setEditText(texto);
        caja->setFocus();
        *consumida = true;
        return;
    }
    // Only a key that types a character reaches the search box, and as the character typed:
    // the keypad's digits stay digits and function keys type nothing.
    const QString texto = event->text();
    if (mods & (Qt::ControlModifier | Qt::AltModifier)) return;
    if (texto.size() != 1 || !texto.at(0).isPrint()) return;
    caja->setEditText(caja->currentText() + texto);
    caja->setFocus();
    *consumida = true;
}

void Lib_FrmCons3::Cantidad(int paso, bool preguntar)
{
    const int c = IndiceColumna(QStringLiteral("**Cantidad**"));
    QTreeWidgetItem* item = ListView1->currentItem();
    if (c <= 1 || !item) return;
    const int columna = c - 1;
    const QString celda = item->text(columna);
    if (preguntar) {
        bool ok = false;
        const QString entrada = QInputDialog::getText(this, QStringLiteral("Carga de Datos"),
                                                      QStringLiteral("Ingrese la Cantidad del Articulo..."),
                                                      QLineEdit::Normal, celda, &ok);
        if (ok) item->setText(columna, vb::Format(vb::Val(entrada), QStringLiteral("########0.00")));
        Marcar(item, true);
        return;
    }
    const double nuevo = vb::Val(celda) + paso;
    item->setText(columna, vb::Format(nuevo, QStringLiteral("########0.0")));
    if (paso > 0) {
        Marcar(item, true);
    } else if (vb::Val(item->text(columna)) <= 0) {
        Marcar(item, false);
        item->setText(columna, QStringLiteral("0.00"));
    }
}

}  // namespace lookup
