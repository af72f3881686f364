// Rp_Presupuestos: the print command with what the window shows, its report routines, the gap
// control over its date fields, and the message form that receives the printed file.

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTreeWidget>

#include "core/cargar_configuracion.h"
#include "core/command_line.h"
#include "core/config_store.h"
#include "forms/control_types.h"
#include "messaging/widgets/frm_enviar.h"
#include "platform/runtime/vb_runtime.h"
#include "voucher_report/control_huecos.h"
#include "voucher_report/modos_reporte.h"
#include "voucher_report/widgets/rp_presupuestos.h"

namespace voucher_report {

namespace {

// The texts of the list's checked items, in list order; partly checked and unchecked items are
// left out, and a list with nothing checked gives an empty result.
QStringList Elegidos(const QListWidget* lista)
{
    QStringList items;
    for (int i = 0; i < lista->count(); ++i)
        if (lista->item(i)->checkState() == Qt::Checked) items << lista->item(i)->text();
    return items;
}

}  // namespace

void Rp_Presupuestos::ImprimirSeleccion()
{
    // The gap control lets the window process events: a second click waits for the first print.
    if (imprimiendo_) return;
    // Set before anything else, so the test above refuses a click that arrives while the gap
    // control processes events; it is cleared only after the result and the filter rows are
    // stored.
    imprimiendo_ = true;
    // The unused fields are emptied before Valores and Estado read the window, so the cleared
    // values never reach the selection.
    VaciaPorGrupo();
    PedidoImpresion pedido;
    pedido.valores = Valores();
    pedido.estado = Estado();
    pedido.fechaDesde = Campo(QStringLiteral("Fecha_Desde"));
    pedido.fechaHasta = Campo(QStringLiteral("Fecha_Hasta"));
    pedido.asunto = windowTitle();
    // Handed to the library for the "MENSAJE" destination, which calls it with the printed file
    // and the window's title as the subject.
    pedido.enviarMensaje = [this](const QString& adjunto, const QString& asunto) {
        EnviarMensaje(adjunto, asunto);
    };
    ultimaImpresion_ = voucher_report::ImprimirSeleccion(pedido, rutinas_);
    // Filtros takes the selection rows of this print and replaces those of the previous one.
    Filtros = ultimaImpresion_.seleccion.Filtros;
    imprimiendo_ = false;
}

ValoresVentana Rp_Presupuestos::Valores() const
{
    ValoresVentana v;
    v.tcoReporte = TcoReporte;
    // The library reads the fields through this call when it needs them; they are not copied here,
    // so the callback is valid only while the window exists.
    v.campo = [this](const QString& dataField) { return Campo(dataField); };
    // Keeps the lowest checked index among the report kinds, and the loop stops once tipo is no
    // longer negative. The buttons share an exclusive group, so at most one of them is checked.
    for (int i = 0; i < kTiposReporte && v.tipo < 0; ++i)
        if (OptTipo[size_t(i)]->isChecked()) v.tipo = i;
    for (int i = 0; i < kOpcionesOrden && v.orden < 0; ++i)
        if (OptOrden[size_t(i)]->isChecked()) v.orden = i;
    // The deposit codes are column 0 of each checked top-level row, in the tree's order; with none
    // checked the list stays empty.
    for (int i = 0; i < lvwDepositos->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = lvwDepositos->topLevelItem(i);
        if (item->checkState(0) == Qt::Checked) v.depositos << item->text(0);
    }
    v.moneda = CmbMoneda->currentText();
    v.usaMultiplesMonedas = core::gUsaMultiplesMonedas;
    LeerDatosEmpresa(v);
    return v;
}

EstadoImpresion Rp_Presupuestos::Estado() const
{
    EstadoImpresion e;
    e.tcoReporte = TcoReporte;
    for (int i = 0; i < kTiposReporte && e.tipo < 0; ++i)
        if (OptTipo[size_t(i)]->isChecked()) e.tipo = i;
    // One entry for each state box, 1 when checked and 0 when not; casillas must not be longer
    // than the four ChkEstado.
    for (size_t i = 0; i < e.casillas.size(); ++i) e.casillas[i] = ChkEstado[i]->isChecked() ? 1 : 0;
    e.enComodato = chkEnComodato->isChecked();
    e.devComodato = chkDevComodato->isChecked();
    e.sinValor = chkSinValor->isChecked();
    e.agrupar = ChkAgrupar->isChecked();
    e.muestraKg = chkKg->isChecked();
    e.ordenCuenta = OptOrden[2]->isChecked();
    e.ordenLocalidad = OptOrden[4]->isChecked();
    e.usaMultiplesMonedas = core::gUsaMultiplesMonedas;
    e.indiceMoneda = CmbMoneda->currentIndex();
    // isVisibleTo(this) asks whether the frame would show with the window, so the answer is the
    // same before the window is shown. The lists are read either way, and the flags tell the
    // library whether to use them.
    e.unidadesVisibles = frmUnidadesNegocio->isVisibleTo(this);
    e.unidades = Elegidos(LstUNeg);
    e.estadosVisibles = FrmEstados->isVisibleTo(this);
    e.estados = Elegidos(lstStatus);
    e.destinoVisible = frmUnegocioDestino->isVisibleTo(this);
    e.unidadDestino = Campo(QStringLiteral("UnidadNegocio_destino"));
    // Read from the configuration on every print, so the next print sees any change made there.
    e.relacionaCBaNP = core::EsSI(core::Cfg(QStringLiteral("RelacionaCBaNP")));
    e.formulaEstados = FormulaEstados();
    e.puesto = core::gPuesto;
    return e;
}

bool Rp_Presupuestos::GeneraAuxiliarMvCpte()
{
    // The gap rows for the mode, between the two voucher date fields as they are typed.
    return voucher_report::GeneraAuxiliarMvCpte(TcoReporte, Campo(QStringLiteral("Fecha_Desde")),
                                                Campo(QStringLiteral("Fecha_Hasta")));
}

void Rp_Presupuestos::Reporte(const QString& NombreRep, const QStringList& Orden, const QString& Formula,
                              const QString& gConnString, const RutinasReporte::Titulos& TituloParametro,
                              const QString& SR1, const QString& SR2, const QString& SR3)
{
    // Runs through the window's routines object, whose report control is CrystalReport1.
    rutinas_.Reporte(NombreRep, Orden, Formula, gConnString, TituloParametro, SR1, SR2, SR3);
}

void Rp_Presupuestos::OtrasFormulas(const QStringList& Formulas, qint16 PosInicial)
{
    rutinas_.OtrasFormulas(Formulas, PosInicial);
}

void Rp_Presupuestos::EnviarMensaje(const QString& adjunto, const QString& asunto)
{
    // The shared message form is used through its pointer with no check, so it must exist when a
    // print reaches the message step.
    messaging::FrmEnviar& f = *messaging::gFrmEnviar;
    // The public values go before the first access to a control, which loads the form (and
    // turns the printed report file into a PDF).
    f.archAdjunto = adjunto;
    f.MostrarAntes = true;
    f.setTexto(QStringLiteral("Asunto"), asunto);
    f.Mostrar(true);
}

}  // namespace voucher_report
