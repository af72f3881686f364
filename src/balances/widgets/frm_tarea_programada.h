#pragma once
// FrmTareaProgramada ("PROGRAMADOR DE TAREAS"): where the user prepares the scheduled task that
// runs the balance letters unattended: its start, its repetition (daily, weekly, monthly), the
// program and command line it runs, and on the "Excepciones" tab the customers and sellers'
// customers the run leaves out, its thresholds and the overdue-only option. "&Aceptar" writes the
// task files and registers the task (balances/tarea_programada.h).

#include <functional>

#include <QDialog>
#include <QString>

#include "balances/tarea_programada.h"
#include "forms/dll_texto.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace balances {

class FrmTareaProgramada : public QDialog {
    Q_OBJECT
public:
    explicit FrmTareaProgramada(QWidget* parent = nullptr);
    ~FrmTareaProgramada() override;

    // Runs the program and waits for its end; false with a message when it cannot be started.
    bool EjecutarCmd(QString& Archivo, QString& ErrDevuelto);
    bool DatosValidos();
    void CargarPeriodos();
    void consultar();

    void Form_Load();
    // The form sees every key before the control that has the focus (VB key codes, Shift 1 /
    // Ctrl 2 / Alt 4): F5 runs the lookup when the box that last had the focus is an exception
    // box. True when it took the key.
    bool Form_KeyDown(int KeyCode, int Shift);
    void CmdAceptar_Click();
    void cmdCancelar_Click();
    void CmdConsultar_Click();
    void CmdTareas_Click();
    void OptDiario_Click();
    void OptSemanal_Click();
    void OptMensual_Click();
    // The handlers of the elements of txtfields (Index: the element). Key down: Enter and Down
    // move the focus to the next control, Up to the previous one. Key press: the typed character
    // through the box's mask (KeyAscii 0 when the mask took it). Got focus: the configured field
    // colours, and the box becomes TxtActual. Lost focus: white with black letters.
    void txtfields_KeyDown(int Index, int KeyCode, int Shift);
    void txtfields_KeyPress(int Index, qint16& KeyAscii);
    void txtfields_GotFocus(int Index);
    void txtfields_LostFocus(int Index);

    // The form's fields as the registration takes them.
    balances::DatosTarea Datos() const;
    balances::ExcepcionesTarea Excepciones() const;
    QLineEdit* Campo(const QString& dataField) const;
    QLineEdit* txtfields(int index) const { return txtfields_(index); }

    // How a notice is shown (MensajeTemporal with its title and seconds); tests record them.
    std::function<void(const QString& mensaje, const QString& titulo, int segundos)> MostrarAviso;

    QTabWidget* SSTab1 = nullptr;
    QPushButton* CmdConsultar = nullptr;
    QPushButton* cmdCancelar = nullptr;
    QPushButton* CmdAceptar = nullptr;
    QLabel* LabelAviso = nullptr;
    QGroupBox* frameRecurrencePatterm = nullptr;
    QRadioButton* OptDiario = nullptr;
    QRadioButton* OptSemanal = nullptr;
    QRadioButton* OptMensual = nullptr;
    QFrame* pageDaily = nullptr;
    QFrame* pageWeekly = nullptr;
    QFrame* pageMonthly = nullptr;
    QRadioButton* OptCadaDia = nullptr;
    QLineEdit* TxtCadaDia = nullptr;
    QLineEdit* TxtSemanaRepetir = nullptr;
    QCheckBox* ChkDias[7] = {};
    QRadioButton* OptMensualDia = nullptr;
    QComboBox* CmbDiaMensual = nullptr;
    QRadioButton* OptMensualDiaEspecifio = nullptr;
    QComboBox* CmbMensualNombreDia = nullptr;
    QPushButton* CmdTareas = nullptr;
    QCheckBox* chkDeudaVencida = nullptr;

    QString RutaPrograma;
    QString NombreExe;
    QString LineaComando;
    bool ErrorEnDatos = false;
    QLineEdit* TxtActual = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ArmarVentana();
    QWidget* ArmarGeneral();
    void ArmarIntervalo(QWidget* general);
    QWidget* ArmarExcepciones();
    void MostrarPeriodo(int periodo);
    int Periodo() const;
    QLineEdit* NuevoCampo(int index, const QString& dataField, const QString& tag, int maxLength,
                          QWidget* parent);

    forms::MatrizControles txtfields_;
};

}  // namespace balances
