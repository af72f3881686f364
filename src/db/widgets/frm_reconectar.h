#pragma once
// The small modeless window shown while the database object tries to reach the server again in
// cycles of attempts: the current message, the progress of the cycle, "Reintentar" (start a new
// cycle at once, offered on a cycle's last attempt) and "Cerrar Sistema" (give up and end the
// program). The cycle reads and resets the two public flags.

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

namespace db {

class frmReconectar : public QDialog {
    Q_OBJECT

public:
    explicit frmReconectar(QWidget* parent = nullptr);

    QLabel* lblMensaje = nullptr;
    QProgressBar* prgIntentos = nullptr;  // 0 to 100
    QPushButton* CmdReintentar = nullptr;
    QPushButton* cmdCancelar = nullptr;

    bool Cancelar = false;    // the user asked to stop and close the program
    bool Reintentar = false;  // the user asked for a new cycle at once

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool centrado_ = false;
};

// Makes the reconnect cycles show this window (called once from main).
void InstalarVentanaReconexion();

}  // namespace db
