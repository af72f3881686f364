-- The ledger builder's other reports read the entries of a range of accounts over a period by
-- kind: the VAT book of a side, the receipts, payments and pro-forma vouchers by type. With the
-- kind first and the account next, a report of one customer reads that customer's entries
-- only, not every entry of the period.
CREATE INDEX IF NOT EXISTS IX_MV_ASIENTOS_LIVA_CUENTA ON MV_ASIENTOS (LIVA_TIPO, CUENTA, FECHA);
CREATE INDEX IF NOT EXISTS IX_MV_ASIENTOS_TC_CUENTA ON MV_ASIENTOS (TC, CUENTA, FECHA);

-- The collections report looks up, for each receipt or payment, the vouchers it settled by the
-- receipt's branch, number and letter (the existing index reads them joined as one id).
CREATE INDEX IF NOT EXISTS IX_MV_APLICACION_CPTE_PARTES ON MV_APLICACION (TC, SUCURSAL, NUMERO, LETRA);
