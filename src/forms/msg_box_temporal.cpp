// Timed notices through FrmMsgBox's default instance.

#include "forms/msg_box_temporal.h"

#include <QLabel>

#include "forms/frm_msg_box.h"

namespace forms {

namespace MsgBoxTemporal {

int ImagenParaEstilo(qint16 Estilo)
{
    switch (Estilo) {
        case 16:
            return 0;
        case 64:
            return 1;
        case 32:
            return 2;
        case 48:
            return 3;
        default:
            return 4;
    }
}

void MensajeTemporalIcono(const QString& Mensaje, qint16 Estilo, const QString& Titulo, qint16 Segundos)
{
    FrmMsgBox& box = gFrmMsgBox.get();
    box.Mensaje = Mensaje;
    box.Titulo = Titulo;
    box.Espera = Segundos;
    for (int i = 0; i < 5; ++i) box.Image1(i)->setVisible(false);
    box.Image1(ImagenParaEstilo(Estilo))->setVisible(true);
    box.MostrarModal();
    // The next notice starts from a fresh box.
    gFrmMsgBox.Release();
}

void MensajeTemporal(const QString& Mensaje, const QString& Titulo, qint16 Segundos)
{
    MensajeTemporalIcono(Mensaje, 0, Titulo, Segundos);
}

}  // namespace MsgBoxTemporal

}  // namespace forms
