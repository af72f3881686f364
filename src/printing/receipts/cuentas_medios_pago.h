#pragma once
// What the accounts of a voucher's ledger lines are: payment means of a kind (cash, cheque,
// card, bank, direct debit or credit), retentions, and the accounts that hold the retentions and
// the discount of receipts and payment orders. Every call reads the database again.

#include <QString>

namespace printing {

// The IVA, gross-income and income-tax retention accounts and the discount account of receipts
// (EsCobranza) or payment orders, from TA_CUENTASIVA with its CFI_ fallbacks and the discount
// keys of the configuration. Without a TA_CUENTASIVA row the retentions are empty and the discount
// is "CuentaDesCuentosObtenidos" for both kinds.
void CuentaIVADF(QString& RetIVA, QString& RetIB, QString& RetGanancias, QString& Descuento, bool EsCobranza);

// Payment-means checks on MA_CUENTAS. A found account fills Descripcion (EsCuentaEfectivo
// empties it first); the bank-like checks also hand back the account's main code in Codigo.
bool EsCuentaEfectivo(const QString& CodigoOpcional, QString& Descripcion, const QString& Codigo);
bool EsCuentaCheque(const QString& CodigoOpcional, QString& Descripcion, const QString& Codigo);
bool EsCuentaTarjeta(const QString& CodigoOpcional, QString& Descripcion, const QString& Codigo);
bool EsCuentaBanco(const QString& CodigoOpcional, QString& Codigo, const QString& Ignorado,
                   QString& Descripcion);
bool EsCuentaDC(const QString& CodigoOpcional, QString& Codigo, const QString& Ignorado,
                QString& Descripcion);
bool EsCuentaDB(const QString& CodigoOpcional, QString& Codigo, const QString& Ignorado,
                QString& Descripcion);

namespace IMP_Recibos {

// The account itself when it records that retention (MedioDePago "RI", "RG", "RB", "RO"),
// otherwise (or for an empty account) an empty text.
QString CuentaRetencionIVA(const QString& Cuenta);
QString CuentaRetencionGanancias(const QString& Cuenta);
QString CuentaRetencionIIBB(const QString& Cuenta);
QString CuentaRetencionOtra(const QString& Cuenta);

}  // namespace IMP_Recibos

}  // namespace printing
