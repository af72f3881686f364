-- What the ledger builder's other reports look up one voucher at a time or by kind: the
-- vouchers a receipt or payment settled, the ledger rows of one voucher in one account, the
-- receipts, payments and pro-forma vouchers of a period, and the VAT book of a side.

CREATE INDEX IF NOT EXISTS IX_MV_APLICACION_CPTE_PARTES ON MV_APLICACION (TC, SUCURSAL, NUMERO, LETRA);
CREATE INDEX IF NOT EXISTS IX_MV_ASIENTOS_TC_FECHA ON MV_ASIENTOS (TC, FECHA);
CREATE INDEX IF NOT EXISTS IX_MV_ASIENTOS_LIVA ON MV_ASIENTOS (LIVA_TIPO, FECHA);
