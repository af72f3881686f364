#pragma once
// The status line of the program's windows: a QStatusBar whose panels are labels found by key
// ("VERSION", "SERVER", "BASEDEDATOS", "USUARIO", "CAJA", the date panel without a key,
// "MENSAJE") and by position (1-based, in the order they were added).

#include <QString>
#include <QStringList>

class QLabel;
class QStatusBar;

namespace forms {

// Adds one panel per key, in order; an empty key makes the date panel (today, dd/mm/yyyy).
void CrearPanelesBarraEstado(QStatusBar* bar, const QStringList& keys);
// The main window's seven panels.
QStringList PanelesVentanaPrincipal();
QLabel* PanelPorClave(const QStatusBar* bar, const QString& key);
QLabel* PanelPorPosicion(const QStatusBar* bar, int position);
int CantidadPaneles(const QStatusBar* bar);

// The width of each panel for a bar `barWidth` pixels wide (fractions 0.05, 0.15, 0.15, 0.15,
// 0.10, 0.10, 0.30 of panels 1 to 7). Any bar width works: no 16-bit limit.
int AnchoPanel(int position, int barWidth);

// The panels' widths for the bar as it stands now (the window's width before it is laid out):
// each panel its share, and a panel too narrow for its text, in the font and style it has now,
// widened at the expense of the last panel. For a window whose width or font changed after
// CargarBarraEstado filled the bar.
void AjustarPaneles(QStatusBar* bar);

// Fills the status bar: the message on every call; on the first call (the "SERVER" panel still
// empty) the widths, server, user, database, cash register (whose row is created when missing)
// and version, with the texts copied into the tooltips. gCaja empty becomes "1". A panel too
// narrow for its text is widened at the expense of the last panel.
void CargarBarraEstado(QStatusBar* bar, const QString& mensaje);

}  // namespace forms
