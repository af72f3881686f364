#pragma once
// MsgBoxTemporal: short notices that close themselves after some seconds (FrmMsgBox's default
// instance).

#include <QString>

namespace forms {

namespace MsgBoxTemporal {

// A notice with the general picture.
void MensajeTemporal(const QString& Mensaje, const QString& Titulo, qint16 Segundos);
// A notice whose picture follows a message-box style: 16 critical, 64 information, 32 question,
// 48 exclamation, any other the general picture.
void MensajeTemporalIcono(const QString& Mensaje, qint16 Estilo, const QString& Titulo, qint16 Segundos);
// The picture (0 to 4) for a message-box style.
int ImagenParaEstilo(qint16 Estilo);

}  // namespace MsgBoxTemporal

// The forms reach the module's two notices by their bare names.
using MsgBoxTemporal::ImagenParaEstilo;
using MsgBoxTemporal::MensajeTemporal;
using MsgBoxTemporal::MensajeTemporalIcono;

}  // namespace forms
