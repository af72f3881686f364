// The status line: panels by key and position, their widths and texts.

#include "forms/cargar_barra_estado.h"

#include <array>

#include <QDate>
#include <QLabel>
#include <QStatusBar>

#include "core/caja_del_puesto.h"
#include "core/command_line.h"
#include "db/db_dll.h"
#include "platform/runtime/app_info.h"
#include "platform/runtime/vb_runtime.h"

namespace forms {

namespace {
constexpr std::array<double, 7> kFracciones{0.05, 0.15, 0.15, 0.15, 0.10, 0.10, 0.30};
// The dynamic properties each panel label carries: its key and its 1-based position. Every lookup
// below matches on these.
const char* const kClave = "PanelKey";
const char* const kPosicion = "PanelIndex";
}  // namespace

void CrearPanelesBarraEstado(QStatusBar* bar, const QStringList& keys)
{
    if (!bar) return;
    // Numbering continues after the panels already present, so a later call appends after them
    // rather than starting again at 1.
    int position = CantidadPaneles(bar);
    for (const QString& key : keys) {
        auto* panel = new QLabel(bar);
        ++position;
        panel->setProperty(kClave, key);
        panel->setProperty(kPosicion, position);
        if (key.isEmpty())
            panel->setText(
                vb::Format(QDateTime(QDate::currentDate(), QTime()), QStringLiteral("dd/mm/yyyy")));
        // Only the panel that lands at position 7 gets stretch 1 and takes the spare room; from an
        // empty bar with PanelesVentanaPrincipal that is "MENSAJE".
        bar->addWidget(panel, position == 7 ? 1 : 0);
    }
}

QStringList PanelesVentanaPrincipal()
{
    return {QStringLiteral("VERSION"), QStringLiteral("SERVER"), QStringLiteral("BASEDEDATOS"),
            QStringLiteral("USUARIO"), QStringLiteral("CAJA"),   QString(),
            QStringLiteral("MENSAJE")};
}

QLabel* PanelPorClave(const QStatusBar* bar, const QString& key)
{
    if (!bar || key.isEmpty()) return nullptr;
    // Every label child is searched and the first one found with that key wins; a key is compared
    // without regard to case.
    for (QLabel* l : bar->findChildren<QLabel*>()) {
        if (l->property(kClave).toString().compare(key, Qt::CaseInsensitive) == 0) return l;
    }
    return nullptr;
}

QLabel* PanelPorPosicion(const QStatusBar* bar, int position)
{
    if (!bar) return nullptr;
    for (QLabel* l : bar->findChildren<QLabel*>()) {
        if (l->property(kPosicion).toInt() == position) return l;
    }
    return nullptr;
}

int CantidadPaneles(const QStatusBar* bar)
{
    int n = 0;
    if (!bar) return 0;
    for (QLabel* l : bar->findChildren<QLabel*>()) {
        // Counts only labels that were given a position here, so any other label on the bar is not
        // counted.
        if (l->property(kPosicion).isValid()) ++n;
    }
    return n;
}

int AnchoPanel(int position, int barWidth)
{
    // Positions outside 1 to 7, or a width of 0 or less, give 0. Example: a bar 1000 wide gives
    // position 1 int(1000 × 0.05) = 50 and position 7 int(1000 × 0.30) = 300; truncation can leave
    // a few pixels unassigned.
    if (position < 1 || position > int(kFracciones.size()) || barWidth <= 0) return 0;
    return int(double(barWidth) * kFracciones[std::size_t(position - 1)]);
}

namespace {

void PonerTexto(QStatusBar* bar, const char* key, const QString& text)
{
    if (QLabel* p = forms::PanelPorClave(bar, QString::fromLatin1(key))) p->setText(text);
}

void CopiarATooltip(QStatusBar* bar, const char* key)
{
    if (QLabel* p = forms::PanelPorClave(bar, QString::fromLatin1(key))) p->setToolTip(p->text());
}

// A narrow window would cut the version ("V.1.0.") or the register's name: a panel whose text
// needs more than its share gets it, taken from the last panel, so the panels still fill the
// bar as before.
void EnsancharParaTextos(QStatusBar* bar)
{
    // Only the first seven panels have shares, and the last of them (position n) gives up the
    // width the others need.
    const int n = qMin(forms::CantidadPaneles(bar), 7);
    QLabel* ultimo = forms::PanelPorPosicion(bar, n);
    if (n < 2 || !ultimo) return;
    int extra = 0;
    for (int i = 1; i < n; ++i) {
        QLabel* p = forms::PanelPorPosicion(bar, i);
        if (!p) continue;
        p->ensurePolished();
        const int necesario = p->sizeHint().width();
        // Right after AjustarPaneles, maximumWidth is the fixed share just set. Example: a share
        // of 50 with text needing 70 fixes the panel at 70 and adds 20 to extra, and a last panel
        // of 300 drops to 280.
        if (necesario > p->maximumWidth()) {
            extra += necesario - p->maximumWidth();
            p->setFixedWidth(necesario);
        }
    }
    // Never goes below 0, even when the panels before it need more than it had.
    if (extra > 0) ultimo->setFixedWidth(qMax(0, ultimo->maximumWidth() - extra));
}

}  // namespace

void AjustarPaneles(QStatusBar* bar)
{
    if (!bar) return;
    // Before the window is laid out the bar has no width of its own yet; it spans the window.
    const int ancho = bar->isVisible() || !bar->window() ? bar->width() : bar->window()->width();
    for (int i = 1; i <= 7; ++i) {
        // Each panel is fixed at its share, so the bar does not spread its widths by content.
        if (QLabel* p = forms::PanelPorPosicion(bar, i)) p->setFixedWidth(forms::AnchoPanel(i, ancho));
    }
    EnsancharParaTextos(bar);
}

void CargarBarraEstado(QStatusBar* bar, const QString& mensaje)
{
    if (!bar) return;
    PonerTexto(bar, "MENSAJE", mensaje);
    QLabel* server = forms::PanelPorClave(bar, QStringLiteral("SERVER"));
    // A filled "SERVER" panel means the fixed panels were loaded by an earlier call. Such a call
    // only changes the message and leaves the widths as they are.
    if (server && !server->text().isEmpty()) return;

    PonerTexto(bar, "SERVER", QStringLiteral("Srv: ") + db::gDB->gServidor);
    PonerTexto(bar, "USUARIO",
               QStringLiteral("Uid: ") +
                   (core::gUsuarioLogeado.isEmpty() ? db::gDB->gUsuario : core::gUsuarioLogeado));
    PonerTexto(bar, "BASEDEDATOS", QStringLiteral("Db: ") + db::gDB->gDBName);

    // The register's row is data: CajaDelPuesto writes it, with a window or without one.
    const QString descripcion = core::CajaDelPuesto();
    PonerTexto(bar, "CAJA", core::gCaja + QLatin1Char(' ') + descripcion);
    PonerTexto(bar, "VERSION",
               QStringLiteral("V.%1.%2.%3")
                   .arg(platform::AppMajor())
                   .arg(platform::AppMinor())
                   .arg(platform::AppRevision()));
    // The full texts are copied into the tooltips, so a panel that cuts its text still shows it on
    // hover.
    for (const char* key : {"SERVER", "USUARIO", "BASEDEDATOS", "CAJA"}) CopiarATooltip(bar, key);
    AjustarPaneles(bar);
}

}  // namespace forms
