#pragma once
// frmAcceso, "Control de Acceso": the log-in dialog in which the user gives the database server,
// the database, the application user and the password, with the list of registered connections
// ("BASES.TXT"), the registration of the typed connection and a desktop shortcut.

#include <array>
#include <functional>

#include <QDialog>
#include <QString>
#include <QVariant>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace core {

class frmAcceso : public QDialog {
    Q_OBJECT
public:
    explicit frmAcceso(QWidget* parent = nullptr);

    // True after Conectar, false after Cancelar (or Esc).
    bool Aceptar = false;

    QLineEdit* TxtUserId = nullptr;
    QLineEdit* TxtUserPassword = nullptr;
    QLineEdit* TxtDbName = nullptr;
    QLineEdit* TxtServidor = nullptr;
    QComboBox* CboPlataformaDB = nullptr;
    QLineEdit* TxtPuerto = nullptr;
    QListWidget* lstBases = nullptr;
    QPushButton* CmdRegistrar = nullptr;
    QPushButton* CmdLineaComando = nullptr;
    QPushButton* bcAceptar = nullptr;
    QPushButton* bcCancelar = nullptr;
    QFrame* framAcceso = nullptr;
    std::array<QLabel*, 3> Label1{};  // "AUTENTICACION", "Conexiones registradas", the title
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Label6 = nullptr;
    QLabel* Label7 = nullptr;  // "ZELT NET"
    QLabel* Label8 = nullptr;  // the maker's web address; a click opens it

    // Registers the typed connection when "BASES.TXT" does not exist yet.
    void RegistrarBases();
    // Runs a command and waits for its end (the event loop keeps running). Nothing calls it.
    bool EjecutarCmdRegDB(const QString& Archivo, QString* ErrDevuelto = nullptr);
    // Fills lstBases from "BASES.TXT" and selects the first registration.
    void llenarlist();
    // Looks a registration up by name into the connection values.
    void DatosBase(const QString& Nombre);
    // Whether a connection with these values opens (on a connection of its own).
    static bool ExisteBaseDeDatos(const QString& Servidor, const QString& Dbname, const QString& Usuario,
                                  const QString& PassWord,
                                  const QString& Proveedor = QStringLiteral("SQLOLEDB"));
    // Shows the registration selected in the list in the boxes.
    void AsignarDatosBase();
    // The box's cue, shown as a placeholder while the box is blank.
    void MensajeInicial(QLineEdit* ObjTxt);

    // The connection values of the registration last looked up.
    QString servidorValor() const { return servidor_; }

    // The buttons' work, also reachable by the tests.
    void CmdRegistrar_Click();
    void CmdLineaComando_Click();
    void bcAceptar_Click();
    void bcCancelar_Click();

    // The cue texts and the maker's address.
    static QString Cue(const QString& boxName);
    static QString DireccionFabricante();

public Q_SLOTS:
    void reject() override;  // Esc presses Cancelar

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString NombreRegistro() const;

    QString servidor_;
    QString base_;
    QString usuario_;
    QString password_;
    QVariant puerto_;
    QString rutaBases_;
};

// How the start-up and the database object show the dialog modally. The default runs exec(),
// except in the unattended run, which never waits for a user: there the dialog counts as
// cancelled. Tests install a function that works the dialog's controls.
using MostrarDialogoAcceso = std::function<void(frmAcceso& dialogo)>;
void SetMostrarDialogoAcceso(MostrarDialogoAcceso mostrar);
void MostrarAcceso(frmAcceso& dialogo);

// Installs the dialog as the log-in prompt of the database object and the start-up (once, from main).
void InstalarDialogoAcceso();

}  // namespace core
