/*
 * Checks that every text a window shows fits its control. Each child widget that is visible within
 * the window and is not a window of its own goes to one measuring function, chosen by its class;
 * widgets of other classes are not checked. Each function measures the pixels its text needs in
 * the widget's own font and compares them with the rectangle the widget or its style gives that
 * text. It appends one line through Falla for each dimension that does not fit. All lines go into
 * one list, which TextosCortados returns, so an empty list means nothing was found cut.
 */
#include "support/textos_enteros.h"

#include <algorithm>

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOption>
#include <QTextDocument>

namespace testing_support {

namespace {

// Formats one failure line. For example, a label named total showing "Total" that needs 120 pixels
// where 80 exist gives: QLabel total "Total": wide 120 > 80.
QString Falla(const QWidget* w, const QString& texto, const char* medida, int necesita, int tiene)
{
    return QStringLiteral("%1 %2 \"%3\": %4 %5 > %6")
        .arg(QLatin1String(w->metaObject()->className()), w->objectName(), texto, QLatin1String(medida))
        .arg(necesita)
        .arg(tiene);
}

QString TextoDeEtiqueta(const QLabel* l)
{
    const QString t = l->text();
    // Rich text, or auto text that looks rich, is measured as the plain text it renders, so
    // "<b>Total</b>" counts as "Total" and its tags add no width.
    if (l->textFormat() == Qt::RichText || (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(t))) {
        QTextDocument d;
        d.setHtml(t);
        return d.toPlainText();
    }
    return t;
}

void Etiqueta(const QLabel* l, QStringList& fallas)
{
    const QString texto = TextoDeEtiqueta(l);
    // A blank label shows nothing that could be cut.
    if (texto.trimmed().isEmpty()) return;
    const QFontMetrics fm = l->fontMetrics();
    const int m = l->margin();
    // The room is the contents rectangle less the margin on every side: contents 100 wide with
    // margin 4 leave 92.
    const QRect r = l->contentsRect().adjusted(m, m, -m, -m);
    if (l->wordWrap()) {
        // A wrapped label cannot be too wide, only too tall. The text is laid out at the available
        // width inside a near-unlimited height so the measured height is not clipped, then
        // compared with the height there is.
        const int alto = fm.boundingRect(QRect(0, 0, r.width(), 1 << 20), Qt::TextWordWrap, texto).height();
        if (alto > r.height()) fallas << Falla(l, texto, "high", alto, r.height());
        return;
    }
    // Without wrapping, each explicit line break starts a new line. The widest line sets the
    // width, and the line count times the font height sets the height, so two lines in a 15-pixel
    // font need 30.
    const QStringList lineas = texto.split(QLatin1Char('\n'));
    int ancho = 0;
    for (const QString& linea : lineas) ancho = std::max(ancho, fm.horizontalAdvance(linea));
    if (ancho > r.width()) fallas << Falla(l, texto, "wide", ancho, r.width());
    const int alto = fm.height() * int(lineas.size());
    if (alto > r.height()) fallas << Falla(l, texto, "high", alto, r.height());
}

// A check box's or option button's caption beside its indicator, a push button's inside its
// bevel.
void Boton(const QAbstractButton* b, QStyle::SubElement contenido, QStringList& fallas)
{
    if (b->text().isEmpty()) return;
    QStyleOptionButton opt;
    opt.initFrom(b);
    opt.text = b->text();
    opt.rect = b->rect();
    opt.icon = b->icon();
    opt.iconSize = b->iconSize();
    const QRect r = b->style()->subElementRect(contenido, &opt, b);
    const QFontMetrics fm = b->fontMetrics();
    // The caption is measured with mnemonics shown, so an ampersand adds no width. An icon adds
    // its own width plus 4 pixels, so 60 pixels of text beside a 16-pixel icon need 80.
    int ancho = fm.size(Qt::TextShowMnemonic, b->text()).width();
    if (!b->icon().isNull()) ancho += b->iconSize().width() + 4;
    if (ancho > r.width()) fallas << Falla(b, b->text(), "wide", ancho, r.width());
    if (fm.height() > r.height()) fallas << Falla(b, b->text(), "high", fm.height(), r.height());
}

void Marco(const QGroupBox* g, QStringList& fallas)
{
    if (g->title().isEmpty()) return;
    QStyleOptionGroupBox opt;
    opt.initFrom(g);
    opt.text = g->title();
    opt.rect = g->rect();
    opt.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
    opt.textAlignment = g->alignment();
    opt.lineWidth = 1;
    const QRect r = g->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, g);
    // The title starts where the style puts it and may not run past the frame's right edge.
    const int ancho = g->fontMetrics().size(Qt::TextShowMnemonic, g->title()).width();
    const int tiene = g->width() - r.left();
    if (ancho > tiene) fallas << Falla(g, g->title(), "wide", ancho, tiene);
}

void Caja(const QLineEdit* t, QStringList& fallas)
{
    if (t->text().isEmpty() || t->echoMode() != QLineEdit::Normal) return;
    QStyleOptionFrame opt;
    opt.initFrom(t);
    opt.rect = t->rect();
    opt.lineWidth = t->hasFrame() ? t->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, t) : 0;
    opt.state |= QStyle::State_Sunken;
    const QMargins m = t->textMargins();
    // Qt draws the line two pixels in from each side of the contents, and the cursor after the
    // last character needs one more.
    const QRect r = t->style()->subElementRect(QStyle::SE_LineEditContents, &opt, t);
    // For example, contents 120 wide with text margins of 2 on each side leave 120 - 4 - 4 = 112,
    // so a text whose advance is 112 needs 113 and is reported.
    const int tiene = r.width() - m.left() - m.right() - 2 * 2;
    const int ancho = t->fontMetrics().horizontalAdvance(t->text()) + 1;
    if (ancho > tiene) fallas << Falla(t, t->text(), "wide", ancho, tiene);
    const int alto = t->fontMetrics().height();
    if (alto > r.height() - m.top() - m.bottom())
        fallas << Falla(t, t->text(), "high", alto, r.height() - m.top() - m.bottom());
}

void Lista(const QListWidget* l, QStringList& fallas)
{
    if (l->count() == 0) return;
    // The list's width hint for its only column is compared with the viewport. The text reported
    // is the item with the most characters, which need not be the widest in pixels.
    const int ancho = l->sizeHintForColumn(0);
    if (ancho > l->viewport()->width()) {
        QString widest;
        for (int i = 0; i < l->count(); ++i)
            if (l->item(i)->text().size() > widest.size()) widest = l->item(i)->text();
        fallas << Falla(l, widest, "wide", ancho, l->viewport()->width());
    }
}

}  // namespace

QStringList TextosCortados(const QWidget& ventana)
{
    QStringList fallas;
    for (const QWidget* w : ventana.findChildren<QWidget*>()) {
        if (!w->isVisibleTo(&ventana) || w->isWindow()) continue;
        if (auto* l = qobject_cast<const QLabel*>(w))
            Etiqueta(l, fallas);
        else if (auto* c = qobject_cast<const QCheckBox*>(w))
            Boton(c, QStyle::SE_CheckBoxContents, fallas);
        else if (auto* o = qobject_cast<const QRadioButton*>(w))
            Boton(o, QStyle::SE_RadioButtonContents, fallas);
        else if (auto* p = qobject_cast<const QPushButton*>(w))
            Boton(p, QStyle::SE_PushButtonContents, fallas);
        else if (auto* g = qobject_cast<const QGroupBox*>(w))
            Marco(g, fallas);
        else if (auto* t = qobject_cast<const QLineEdit*>(w))
            Caja(t, fallas);
        else if (auto* lista = qobject_cast<const QListWidget*>(w))
            Lista(lista, fallas);
    }
    return fallas;
}

}  // namespace testing_support
