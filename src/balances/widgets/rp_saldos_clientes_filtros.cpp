// RP_SaldosClientes: the filter fields (focus colour, masks, the code search box, the lookup of
// the active field), the multi-customer lookup, the file pickers, the buttons that start the
// suite's collections program and account viewer, and the export of the list to Excel.

#include <QApplication>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QTimer>
#include <QTreeView>

#include "balances/exportar_excel.h"
#include "balances/modelo_clientes.h"
#include "balances/seleccion.h"
#include "balances/widgets/frm_tarea_programada.h"
#include "balances/widgets/rp_saldos_clientes.h"
#include "codesearch/widgets/busqueda_codigo.h"
#include "codesearch/widgets/rt_busqueda_codigo.h"
#include "commandbar/tbar_rep.h"
#include "core/menu_exes.h"
#include "db/db_dll.h"
#include "forms/control_types.h"
#include "forms/dll_texto.h"
#include "lookup/lib_cls_cons3.h"
#include "platform/report/widgets/report_dialogs.h"
#include "platform/runtime/message_box.h"
#include "platform/runtime/settings.h"
#include "platform/runtime/vb_runtime.h"
#include "platform/suite/impresion.h"
#include "platform/suite/utilidades_suite.h"

namespace balances {

namespace {

// Where the fields' text goes: a line or a multi-line box.
QString TextoCampo(const QWidget* w)
{
    if (auto* l = qobject_cast<const QLineEdit*>(w)) return l->text();
    if (auto* t = qobject_cast<const QPlainTextEdit*>(w)) return t->toPlainText();
    return QString();
}

void PonerTextoCampo(QWidget* w, const QString& texto)
{
    if (auto* l = qobject_cast<QLineEdit*>(w)) forms::SetTextLikeVb(l, texto);
    if (auto* t = qobject_cast<QPlainTextEdit*>(w)) t->setPlainText(texto);
}

RP_SaldosClientes::FabricaDialogoArchivos& Fabrica()
{
    static RP_SaldosClientes::FabricaDialogoArchivos fabrica;
    return fabrica;
}

}  // namespace

void RP_SaldosClientes::SetFabricaDialogoArchivos(FabricaDialogoArchivos fabrica)
{
    Fabrica() = std::move(fabrica);
}

bool RP_SaldosClientes::EsCampoMensaje(const QWidget* w) const
{
    static const QStringList kMensajes = {
        QStringLiteral("Asunto2"), QStringLiteral("Mensaje2"),   QStringLiteral("MENSAJEVARIOS"),
        QStringLiteral("Asunto1"), QStringLiteral("Mensaje1"),   QStringLiteral("Mensaje"),
        QStringLiteral("Asunto"),  QStringLiteral("Encabezado"), QStringLiteral("PieDePagina")};
    return kMensajes.contains(forms::DataField(w), Qt::CaseInsensitive);
}

void RP_SaldosClientes::PrepararFiltros()
{
    // The code search box floats over the form, hidden until a key released in a field whose
    // tag it knows places it (txtfields_KeyUp).
    busquedaCodigo1_ = new codesearch::BusquedaCodigo(this);
    busquedaCodigo1_->setObjectName(QStringLiteral("BusquedaCodigo1"));
    busquedaCodigo1_->hide();
    connect(busquedaCodigo1_, &codesearch::BusquedaCodigo::CodigoSeleccionado, this,
            [this] { BusquedaCodigo1_CodigoSeleccionado(); });
    connect(busquedaCodigo1_, &codesearch::BusquedaCodigo::LostFocus, this,
            [this] { BusquedaCodigo1_LostFocus(); });

    connect(CmdBusca, &QPushButton::clicked, this, [this] { CmdBusca_Click(); });
    connect(CmdBusca2, &QPushButton::clicked, this, [this] { CmdBusca2_Click(); });
    connect(cmdAccesoCobranzas, &QPushButton::clicked, this, [this] { cmdAccesoCobranzas_Click(); });
    connect(CmdVerCuenta, &QPushButton::clicked, this, [this] { CmdVerCuenta_Click(); });
    connect(CmdTarea, &QPushButton::clicked, this, [this] { CmdTarea_Click(); });
    connect(CmdExcel, &QPushButton::clicked, this, [this] { CmdExcel_Click(); });
}

void RP_SaldosClientes::CampoEnfocado(int index)
{
    QWidget* w = txtfields(index);
    if (!w) return;
    // The system's 0xFFFF00 (BGR): cyan.
    forms::SetColoresLikeVb(w, QColor(0x00, 0xFF, 0xFF), w->palette().color(QPalette::Text));
    const bool consulta = !forms::Tag(w).isEmpty();
    TBarRep1->setConsultaEnabled(consulta);
    if (!consulta) return;
    if (auto* l = qobject_cast<QLineEdit*>(w)) {
        // After the line's own focus handling, which would place the caret over the selection.
        QPointer<QLineEdit> linea(l);
        QTimer::singleShot(0, l, [linea] {
            if (linea && linea->hasFocus()) linea->setSelection(0, int(vb::Trim(linea->text()).size()));
        });
    }
}

bool RP_SaldosClientes::txtfields_KeyDown(int Index, int KeyCode, int Shift)
{
    Q_UNUSED(Shift);
    QWidget* campo = txtfields(Index);
    if (!campo) return false;
    busquedaCodigo1_->CodigoAnt = TextoCampo(campo);
    if (EsCampoMensaje(campo) || !forms::gTexto->ClsValidar(qint16(KeyCode))) return false;
    // Enter, Up and Down all go on to the next control, as Tab does; from this field even when
    // the window has not got the focus back yet (the date dialog has just closed over it).
    forms::gTexto->ClsKeyDown(13, campo);
    return true;
}

void RP_SaldosClientes::txtfields_KeyPress(int Index, qint16& KeyAscii)
{
    auto* campo = qobject_cast<QLineEdit*>(txtfields(Index));
    if (!campo || EsCampoMensaje(campo)) return;
    forms::gTexto->ClsDatosOk(campo, KeyAscii);
}

void RP_SaldosClientes::txtfields_KeyUp(int Index, int KeyCode, int Shift)
{
    Q_UNUSED(Shift);
    QWidget* campo = txtfields(Index);
    if (!campo) return;
    busquedaCodigo1_->setGConnString(db::gDB->gConnString);
    busquedaCodigo1_->Buscar = TextoCampo(campo);
    // Only a line can carry a tag the box knows: the message boxes never open it.
    if (auto* linea = qobject_cast<QLineEdit*>(campo))
        codesearch::Rt_BusquedaCodigo::UbicarBusqueda(busquedaCodigo1_, linea, qint16(KeyCode),
                                                      QStringLiteral("0"));
}

void RP_SaldosClientes::BusquedaCodigo1_CodigoSeleccionado()
{
    if (QWidget* campo = txtfields(IndiceActivo)) {
        PonerTextoCampo(campo, vb::Trim(busquedaCodigo1_->Codigo));
        // A date handed back is judged as Enter typed in the field judges it: a real date stays,
        // anything else (31/02/2026) empties the field.
        if (auto* linea = qobject_cast<QLineEdit*>(campo);
            linea && forms::Tag(linea).compare(QLatin1String("FECHA"), Qt::CaseInsensitive) == 0) {
            qint16 enter = 13;
            txtfields_KeyPress(IndiceActivo, enter);
        }
        campo->setFocus();
        txtfields_KeyDown(IndiceActivo, 13, 0);
    }
    busquedaCodigo1_->hide();
}

void RP_SaldosClientes::BusquedaCodigo1_LostFocus()
{
    busquedaCodigo1_->hide();
}

void RP_SaldosClientes::CmdConsultar()
{
    QWidget* campo = txtfields(IndiceActivo);
    if (codesearch::BusquedaCodigo* caja = BusquedaCodigo1(); caja && caja->isVisible()) {
        if (campo) PonerTextoCampo(campo, caja->TextoIngresado);
        caja->hide();
    }
    if (!campo) return;
    const QString tag = forms::Tag(campo);
    if (tag.compare(QLatin1String("FECHA"), Qt::CaseInsensitive) == 0) {
        PonerTextoCampo(campo, platform::gUtilidades->ElegirFecha());
        // From the chosen date on to the next field, as after a date picked in the search box.
        campo->setFocus();
        txtfields_KeyDown(IndiceActivo, 13, 0);
    } else if (tag.compare(QLatin1String("VT_CLIENTES"), Qt::CaseInsensitive) == 0) {
        if (forms::DataField(campo).compare(QLatin1String("CLIENTES"), Qt::CaseInsensitive) == 0) {
            ConsultarClientes(IndiceActivo);
        } else {
            lookup::gConsultas->CampoDevuelto = QStringLiteral("CODIGO");
            lookup::gConsultas->ConsultaSearch(QStringLiteral("VT_CLIENTES"));
            const QString v = lookup::gConsultas->ValorDevuelto.toString();
            if (!v.isEmpty()) PonerTextoCampo(campo, v);
        }
    } else if (tag.compare(QLatin1String("V_TA_VENDEDORES"), Qt::CaseInsensitive) == 0) {
        lookup::gConsultas->CampoDevuelto = QStringLiteral("IDVENDEDOR");
        lookup::gConsultas->ConsultaSearch(
            QStringLiteral("SELECT IDVENDEDOR,NOMBRE FROM V_TA_VENDEDORES ORDER BY IDVENDEDOR"));
        const QString v = lookup::gConsultas->ValorDevuelto.toString();
        if (!v.isEmpty()) PonerTextoCampo(campo, v);
    }
}

void RP_SaldosClientes::ConsultarClientes(int lIndex)
{
    QWidget* campo = txtfields(lIndex);
    if (!campo) return;
    const QString anterior = TextoCampo(campo);
    bool mantener = false;
    if (!anterior.isEmpty())
        mantener = platform::MsgBox(QString::fromUtf8("¿Desea mantener los contactos?"),
                                    vb::vbYesNo | vb::vbInformation,
                                    QStringLiteral("Aviso al operador")) == vb::vbYes;
    lookup::gConsultas->Checks = true;
    lookup::gConsultas->CampoDevuelto = QStringLiteral("Codigo");
    lookup::gConsultas->ConsultaSearch(QStringLiteral("Select * from VT_CLIENTES "));
    QString lista;
    if (lookup::gConsultas->Valores && !lookup::gConsultas->Valores->isEmpty()) {
        balances::gSeleccion = *lookup::gConsultas->Valores;
        lista = lookup::gConsultas->Valores->join(QLatin1Char(','));
    }
    PonerTextoCampo(campo, mantener ? anterior + QStringLiteral(", ") + lista : lista);
}

platform::DialogoArchivos& RP_SaldosClientes::Dialogo()
{
    if (!dialogoArchivos_) {
        if (Fabrica())
            dialogoArchivos_ = Fabrica()();
        else
            dialogoArchivos_ = std::make_shared<report::DialogoArchivosQt>();
    }
    return *dialogoArchivos_;
}

void RP_SaldosClientes::CmdBusca_Click()
{
    platform::DialogoArchivos& d = Dialogo();
    d.Filter = QStringLiteral("Todos los archivos|*.rpt");
    d.DialogTitle = QStringLiteral("Buscar Archivos");
    d.Flags = 1;
    d.CancelError = true;
    d.ShowOpen();
    // The letter run looks the report up in the program folder under this name.
    forms::SetTextLikeVb(TxtReporte, platform::gUtilidades->DividirRuta(d.FileName).archivo);
}

void RP_SaldosClientes::CmdBusca2_Click()
{
    platform::DialogoArchivos& d = Dialogo();
    d.Filter = QStringLiteral("Todos los archivos|*.*");
    d.DialogTitle = QStringLiteral("Buscar Archivos");
    d.Flags = 1;
    d.CancelError = true;
    d.ShowOpen();
    forms::SetTextLikeVb(TxtDoc, d.FileName);
}

QString RP_SaldosClientes::TextoFilaSeleccionada() const
{
    const QModelIndex actual = ListView1->currentIndex();
    if (!actual.isValid()) return QString();
    return actual.siblingAtColumn(balances::kColCuenta).data(Qt::DisplayRole).toString();
}

void RP_SaldosClientes::cmdAccesoCobranzas_Click()
{
    QString programa = QStringLiteral("SHELL:") + platform::Setting(QStringLiteral("Programas/Cobranzas"),
                                                                    QStringLiteral("Cobranzas.exe"));
    // The launcher drops what comes before the first blank: the leading blank here.
    QString parametro =
        QStringLiteral(" ;@Cliente=") + vb::Trim(TextoFilaSeleccionada()) + QStringLiteral("|;");
    qint32 resultado = 0;
    core::MenuExes(programa, parametro, resultado);
}

void RP_SaldosClientes::CmdVerCuenta_Click()
{
    QString programa = QStringLiteral("SHELL:") + platform::Setting(QStringLiteral("Programas/VerCuenta"),
                                                                    QStringLiteral("VerCuentaCorriente.exe"));
    // The launcher drops what comes before the first blank; a leading blank keeps a code with
    // blanks whole.
    QString parametro = QLatin1Char(' ') + TextoFilaSeleccionada();
    qint32 resultado = 0;
    core::MenuExes(programa, parametro, resultado);
}

void RP_SaldosClientes::CmdTarea_Click()
{
    // Made afresh for each opening, and gone once it has hidden itself.
    FrmTareaProgramada tarea(this);
    tarea.Form_Load();
    tarea.exec();
}

void RP_SaldosClientes::CmdExcel_Click()
{
    // The list as shown: its columns in their display order and widths, its rows in its order.
    std::vector<balances::ColumnaLista> columnas;
    QHeaderView* h = ListView1->header();
    const QAbstractItemModel& lista = *ListView1->model();
    for (int c = 0; c < lista.columnCount(); ++c) {
        balances::ColumnaLista col;
        col.titulo = lista.headerData(c, Qt::Horizontal).toString();
        col.anchoTwips = h->isSectionHidden(c) ? 0 : vb::PixelsToTwips(h->sectionSize(c));
        col.posicion = h->visualIndex(c);
        columnas.push_back(col);
    }
    balances::DestinoLibro destino;
    // Nobody to look at it in the unattended run, nor on a display-less platform.
    destino.abrir = !Desatendido && QGuiApplication::platformName() != QLatin1String("offscreen");
    balances::ModExportarExcel x;
    x.ExportarListView(lista, columnas, true, false, -1, -1, -1, destino);
}

}  // namespace balances
