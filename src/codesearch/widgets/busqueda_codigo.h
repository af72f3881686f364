#pragma once
// BusquedaCodigo: the code search box, a type-ahead picker that a host form lays over one of its
// filter fields. It searches the table or view named by the field's tag over a connection of
// its own, lists matching descriptions with their codes, hands the picked code back through
// CodigoSeleccionado, adds a typed description as a new row, and turns into a month calendar
// for date fields. Lengths in comments are the suite's twips (15 to a pixel).

#include <optional>

#include <QDate>
#include <QString>
#include <QWidget>

#include "codesearch/catalogo_busqueda.h"
#include "codesearch/conexion_busqueda.h"

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QToolButton;

namespace codesearch {

class CeldaDia;

class BusquedaCodigo : public QWidget {
    Q_OBJECT
public:
    explicit BusquedaCodigo(QWidget* parent = nullptr);
    ~BusquedaCodigo() override;

    // ---- public variables, in the suite's order ----
    QString Buscar;              // the search text (host, then the typing field)
    QString TextoIngresado;      // what was typed in the box as of the last search
    QString Codigo;              // the code handed back with CodigoSeleccionado
    QString CodigoNoConfirmado;  // the field's text at placement, then each typed text
    QString CodigoAnt;           // the field's text at placement
    QString idLista;             // a price list: the search runs the article-and-price statement
    QString Cuenta;              // the account of a new maintenance row
    QString Usuario;             // the user of the salesperson restriction and the add right
    QString TablaEspecial, CampoEspecial, CodigoEspecial;  // hosts' storage
    bool DeshabilitarBCArticulos = false;
    bool DeshabilitarBCTodos = false;
    QString FechaCalendario;  // hosts' storage

    // ---- properties ----
    QString gConnString() const { return connString_; }
    void setGConnString(const QString& s) { connString_ = s; }
    QString ConnString() const { return connString_; }
    void setConnString(const QString& s) { connString_ = s; }
    QString Tabla() const { return estado_.Tabla; }
    void setTabla(const QString& t) { estado_.Tabla = t; }
    qint32 SelStartInicial() const { return selStartInicial_; }
    void setSelStartInicial(qint32 v) { selStartInicial_ = v; }

    // ---- methods ----
    bool AltaDisponible();
    bool BusquedaDisponible(const QString& TB);
    void CargarCalendario();
    void AbrirConexion();
    void Busqueda();
    void ObtieneCodigo(bool DesdeTxt = false);
    // The box's own error box (no log line).
    static qint16 TratamientoErrores(const vb::VbError& CodErr, std::optional<int> Botones = std::nullopt,
                                     const QString& Rutina = QString())
    {
        return qint16(codesearch::TratamientoErrores(CodErr, Botones, Rutina));
    }
    static QString FmtLeerCodigo(const QString& Codigo, std::optional<int> Largo = std::nullopt);
    static QString FieldVal(const QVariant& recFieldVal);
    void ClsDatosOk(QLineEdit* Textos, qint16& KeyAscii);
    qint16 IndCaption(const QString& Caption) const;
    void CargarMesAño();
    void ArmarAlmanaque(int Mes, const QVariant& año);
    void Seleccionar(int DIA);
    static QString NombreMes(int Nromes);
    static qint16 Nromes(const QString& NombreMes);
    static qint16 CantidadDeDiasDelmes(int Mes, const QVariant& año);
    QString sp_Cfg(const QString& Campo, QString* ValorAux = nullptr);
    // The direct add (the "+" picture's click).
    void imgMas_Click();

    // The catalogue's state and the connection, for the host and tests.
    const codesearch::EstadoCatalogo& Catalogo() const { return estado_; }
    bool ConexionAbierta() const { return conexion_.ConexionAbierta(); }

    // The constituent controls.
    QLineEdit* TxtBusqueda() const { return txt_; }
    QListWidget* LstBusqueda() const { return lst_; }
    QToolButton* IMGOK() const { return imgOk_; }
    QToolButton* imgMas() const { return imgMas_; }
    QToolButton* ImgX() const { return imgX_; }
    QFrame* Calendar() const { return calendar_; }
    QComboBox* CmbMes() const { return cmbMes_; }
    QComboBox* CmbAño() const { return cmbAno_; }
    QToolButton* OptDia(int i) const;
    bool CalendarioVisible() const;

Q_SIGNALS:
    void CodigoSeleccionado();
    // The focus left the box for another control of its window (the host hides the box).
    void LostFocus();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void Apariencia();
    void Disponer();
    // The box's own key-down, which sees its controls' keys before they do (key preview). A
    // handler that takes a key sets KeyCode (or KeyAscii) to 0: the key goes no further.
    void UserControl_KeyDown(qint16& KeyCode, int Shift);
    void TxtBusqueda_Change();
    void TxtBusqueda_KeyDown(qint16& KeyCode, int Shift);
    void TxtBusqueda_KeyPress(qint16& KeyAscii);
    void EnterEnTexto();
    void LstBusqueda_Click();
    void LstBusqueda_DblClick();
    void LstBusqueda_KeyPress(qint16& KeyAscii);
    void LstBusqueda_KeyUp(qint16& KeyCode, int Shift);
    void IMGOK_Click();
    void ImgX_Click();
    void OptDia_Click(int Index);
    void OptDia_DblClick(int Index);
    void OptDia_KeyPress(int Index, qint16& KeyAscii);
    void CmbMes_Click();
    void CmbAño_Click();
    QString FechaDeCelda(int i) const;
    void ConstruirCalendario();

    QLineEdit* txt_ = nullptr;
    QToolButton* imgOk_ = nullptr;
    QToolButton* imgMas_ = nullptr;
    QToolButton* imgX_ = nullptr;
    QListWidget* lst_ = nullptr;
    QFrame* calendar_ = nullptr;
    QComboBox* cmbMes_ = nullptr;
    QComboBox* cmbAno_ = nullptr;
    QLabel* lblDesc_[7] = {};
    codesearch::CeldaDia* optDia_[42] = {};

    codesearch::EstadoCatalogo estado_;
    codesearch::ConexionBusqueda conexion_;
    QString connString_;
    qint32 selStartInicial_ = 0;
    bool ClickEnLista = false;
    bool CalendarioListo = false;
    quint64 busquedaActual_ = 0;  // the latest search: an older one never fills the list
    bool disponiendo_ = false;
};

}  // namespace codesearch
