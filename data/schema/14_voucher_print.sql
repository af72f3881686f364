-- What voucher printing reads besides the print rows: how each voucher type prints on a
-- workstation (printer, copies, lines, default destination), the names of the VAT conditions,
-- and the stock vouchers the stock reports select.

-- A row per voucher type, letter and user or workstation ("machine|identity"); USUARIO NULL is
-- the type's general row. `impresora` is the printer's name, "|" and a further setting.
CREATE TABLE TA_CONFIG_IMP_CPTE (
    ID             INTEGER PRIMARY KEY AUTOINCREMENT,
    TC             VARCHAR(4)   COLLATE SQLSERVER NOT NULL,
    LETRA          VARCHAR(1)   COLLATE SQLSERVER NOT NULL,
    USUARIO        VARCHAR(255) COLLATE SQLSERVER,
    impresora      VARCHAR(255) COLLATE SQLSERVER,
    CantCopias     INTEGER,
    CantLineas     INTEGER,
    DestinoDefault VARCHAR(100) COLLATE SQLSERVER
);
CREATE INDEX IX_TA_CONFIG_IMP_CPTE ON TA_CONFIG_IMP_CPTE (TC, LETRA, USUARIO);

CREATE TABLE TA_CONDIVA (
    Codigo      VARCHAR(4)  COLLATE SQLSERVER NOT NULL PRIMARY KEY,
    DESCRIPCION VARCHAR(50) COLLATE SQLSERVER
);

CREATE VIEW V_MV_STOCK AS
    SELECT m.* FROM MV_CPTE m INNER JOIN TA_CPTE t ON t.CODIGO = m.TC WHERE t.SISTEMA = 'STOCK';
