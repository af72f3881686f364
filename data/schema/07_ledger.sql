-- The item lines of vouchers (articles, materials, products): the ledger's article detail lists
-- them under each voucher of a balance letter. IDCOMPROBANTE is branch (4) + number (8) +
-- letter (1), as in MV_CPTE. Kept as "if not exists": the voucher print data reads the same lines.

CREATE TABLE IF NOT EXISTS MV_CPTEINSUMOS (
    ID            INTEGER PRIMARY KEY AUTOINCREMENT,
    TC            VARCHAR(4)   COLLATE SQLSERVER NOT NULL CHECK (length(TC) <= 4),
    IDCOMPROBANTE VARCHAR(13)  COLLATE SQLSERVER NOT NULL CHECK (length(IDCOMPROBANTE) <= 13),
    IDCOMPLEMENTO INTEGER NOT NULL DEFAULT 0,
    IDARTICULO    VARCHAR(25)  COLLATE SQLSERVER CHECK (length(IDARTICULO) <= 25),
    DESCRIPCION   VARCHAR(255) COLLATE SQLSERVER CHECK (length(DESCRIPCION) <= 255),
    IdUnidad      VARCHAR(4)   COLLATE SQLSERVER,
    CANTIDAD      DECIMAL(18,4) NOT NULL DEFAULT 0,
    IMPORTE       MONEY NOT NULL DEFAULT 0,      -- unit price
    IMPORTE_S_IVA MONEY NOT NULL DEFAULT 0,      -- unit price without value added tax
    AlicIVA       DECIMAL(9,4) NOT NULL DEFAULT 0,
    PorcDto       DECIMAL(9,4) NOT NULL DEFAULT 0,
    TOTAL         MONEY NOT NULL DEFAULT 0
);
CREATE INDEX IF NOT EXISTS IX_MV_CPTEINSUMOS_CPTE ON MV_CPTEINSUMOS (TC, IDCOMPROBANTE, IDCOMPLEMENTO);

CREATE VIEW IF NOT EXISTS V_MV_CPTEINSUMOS AS
    SELECT ID, TC, IDCOMPROBANTE, IDCOMPLEMENTO, IDARTICULO, DESCRIPCION, IdUnidad, CANTIDAD, IMPORTE,
           IMPORTE_S_IVA, AlicIVA, PorcDto, TOTAL
    FROM MV_CPTEINSUMOS;

-- The ledger builder asks whether any entry falls after the end date of a statement.
CREATE INDEX IF NOT EXISTS IX_MV_ASIENTOS_FECHA ON MV_ASIENTOS (FECHA);
