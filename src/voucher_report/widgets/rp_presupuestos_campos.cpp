// Rp_Presupuestos: the filter fields while the user works in them (focus colours, the keys, the
// code search box that follows the typing), their check on Enter or Down, and the lookup of the
// current field.

#include <QColor>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>

#include "codesearch/widgets/busqueda_codigo.h"
#include "codesearch/widgets/rt_busqueda_codigo.h"
#include "commandbar/tbar_rep.h"
#include "core/cargar_configuracion.h"
#include "db/db_dll.h"
#include "forms/control_types.h"
#include "platform/runtime/message_box.h"
#include "platform/runtime/vb_runtime.h"
#include "voucher_report/campos_filtro.h"
#include "voucher_report/consulta_campo.h"
#include "voucher_report/widgets/rp_presupuestos.h"

namespace voucher_report {

namespace {

// VB colours are red + 256 * green + 65536 * blue.
void Colores(QLineEdit* campo, qint32 fondo, qint32 letra)
{
    auto color = [](qint32 c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); };
    forms::SetColoresLikeVb(campo, color(fondo), color(letra));
}

}  // namespace

void Rp_Presupuestos::txtfields_GotFocus(int index)
{
    QLineEdit* campo = txtfields(index);
    CampoActual = qint16(index);
    const bool consulta = !vb::Trim(forms::Tag(campo)).isEmpty();
    TBarRep1->setConsultaEnabled(consulta);
    if (consulta) {
        // After the line's own focus handling, which would place the caret over the selection.
        QPointer<QLineEdit> linea(campo);
        QTimer::singleShot(0, campo, [linea] {
            if (linea && linea->hasFocus()) linea->setSelection(0, int(vb::Trim(linea->text()).size()));
        });
    }
    Colores(campo, core::gColorFondo, core::gColorLetra);
}

void Rp_Presupuestos::txtfields_LostFocus(int index)
{
    Colores(txtfields(index), 0xFFFFFF, 0);
}

bool Rp_Presupuestos::txtfields_KeyDown(int index, int KeyCode)
{
    QLineEdit* campo = txtfields(index);
    BusquedaCodigo1->CodigoAnt = campo->text();
    if (KeyCode != 13 && KeyCode != 40) return false;
    CampoValida(index, campo);
    if (!ErrorValidacion) {
        // The focus moves on from this field, wherever the key came from (a lookup or a date
        // dialog may just have closed over the window, which has not got the focus back yet).
        if (!campo->hasFocus()) campo->setFocus();
        forms::gTexto->ClsKeyDown(KeyCode, campo);
    }
    return true;
}

void Rp_Presupuestos::txtfields_KeyPress(int index, qint16& KeyAscii)
{
    forms::gTexto->ClsDatosOk(txtfields(index), KeyAscii);
}

void Rp_Presupuestos::txtfields_KeyUp(int index, int KeyCode)
{
    QLineEdit* campo = txtfields(index);
    BusquedaCodigo1->setGConnString(db::gDB->gConnString);
    BusquedaCodigo1->Buscar = campo->text();
    codesearch::Rt_BusquedaCodigo::UbicarBusqueda(BusquedaCodigo1, campo, qint16(KeyCode),
                                                  QStringLiteral("0"));
}

bool Rp_Presupuestos::txtfields_MouseDown(int index, int Button, int Shift, double X, double Y)
{
    Q_UNUSED(Shift);
    Q_UNUSED(X);
    Q_UNUSED(Y);
    CampoActual = qint16(index);
    if (Button != 2) return false;
    ConsultarCampo();
    return true;
}

void Rp_Presupuestos::BusquedaCodigo1_CodigoSeleccionado()
{
    if (QLineEdit* campo = txtfields(CampoActual)) {
        campo->setText(vb::Trim(BusquedaCodigo1->Codigo));
        campo->setFocus();
        txtfields_KeyDown(CampoActual, 13);
    }
    BusquedaCodigo1->hide();
}

void Rp_Presupuestos::BusquedaCodigo1_LostFocus()
{
    BusquedaCodigo1->hide();
}

void Rp_Presupuestos::CampoValida(int index, QLineEdit* Texto)
{
    Q_UNUSED(index);
    ErrorValidacion = false;
    const QString dataField = forms::DataField(Texto);
    const voucher_report::Validacion v = voucher_report::ValidarCampoFiltro(
        dataField, Texto->text(), [this](const QString& nombre) { return Campo(nombre); });
    if (v.error) {
        ErrorValidacion = true;
        platform::MsgBox(v.mensaje, vb::vbInformation, QLatin1String(voucher_report::kTituloValidacion));
        Texto->setFocus();
        return;
    }
    if (v.texto) setCampo(dataField, *v.texto);
}

void Rp_Presupuestos::ConsultarCampo()
{
    QLineEdit* campo = txtfields(CampoActual);
    if (!campo) return;
    const QString tag = forms::Tag(campo);
    if (BusquedaCodigo1->isVisible()) {
        campo->setText(BusquedaCodigo1->TextoIngresado);
        BusquedaCodigo1->hide();
    }
    if (tag.isEmpty()) return;
    voucher_report::PedidoConsultaCampo pedido;
    pedido.tag = tag;
    pedido.texto = campo->text();
    pedido.tcoReporte = TcoReporte;
    pedido.clienteDesde = Campo(QStringLiteral("Cliente_desde"));
    pedido.clienteHasta = Campo(QStringLiteral("Cliente_Hasta"));
    const std::optional<QString> valor = voucher_report::ConsultarCampoPorTag(pedido);
    if (!valor) return;
    if (tag.compare(QLatin1String("FECHA"), Qt::CaseInsensitive) == 0) {
        FechaElegida = *valor;
        forms::SetTextLikeVb(campo, FechaElegida);
    } else {
        forms::SetTextLikeVb(campo, vb::Trim(*valor));
    }
    txtfields_KeyDown(CampoActual, 13);
}

}  // namespace voucher_report
