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
    void CmdAceptar_Click();
    void cmdCancelar_Click();
    void CmdTareas_Click();
    void OptDiario_Click();
    void OptSemanal_Click();
    void OptMensual_Click();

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
    void keyPressEvent(QKeyEvent* event) override;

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
