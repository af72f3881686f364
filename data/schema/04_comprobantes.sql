-- Vouchers, ledger entries, applications of payments, cheques, and the balance views the
-- programs read. A voucher's id is branch (4) + number (8) + letter (1).

CREATE TABLE TA_BANCOS (
    IDBANCO     VARCHAR(4)  COLLATE SQLSERVER NOT NULL PRIMARY KEY,
    DESCRIPCION VARCHAR(50) COLLATE SQLSERVER
);
CREATE VIEW V_TA_BANCOS AS SELECT IDBANCO, DESCRIPCION FROM TA_BANCOS;

CREATE TABLE MV_CPTE (
    ID                INTEGER PRIMARY KEY AUTOINCREMENT,
    TC                VARCHAR(4)   COLLATE SQLSERVER NOT NULL CHECK (length(TC) <= 4),
    IDCOMPROBANTE     VARCHAR(13)  COLLATE SQLSERVER NOT NULL CHECK (length(IDCOMPROBANTE) <= 13),
    IDCOMPLEMENTO     INTEGER NOT NULL DEFAULT 0,
    CUENTA            VARCHAR(15)  COLLATE SQLSERVER,
    NOMBRE            VARCHAR(100) COLLATE SQLSERVER,
    FECHA             DATETIME,
    VENCIMIENTO       DATETIME,
    IMPORTE           MONEY NOT NULL DEFAULT 0,
    NetoGravado       MONEY NOT NULL DEFAULT 0,
    ImporteIVA        MONEY NOT NULL DEFAULT 0,
    ImporteIVAREC     MONEY NOT NULL DEFAULT 0,
    Liva_ImpIva2      MONEY NOT NULL DEFAULT 0,
    Liva_ImpIva3      MONEY NOT NULL DEFAULT 0,
    Liva_ImpIva4      MONEY NOT NULL DEFAULT 0,
    MONEDA            VARCHAR(4)   COLLATE SQLSERVER,
    UNEGOCIO          VARCHAR(4)   COLLATE SQLSERVER,
    IDVENDEDOR        VARCHAR(4)   COLLATE SQLSERVER,
    CondicionIva      VARCHAR(4)   COLLATE SQLSERVER,
    ComprobanteOrigen VARCHAR(13)  COLLATE SQLSERVER,
    TcOrigen          VARCHAR(4)   COLLATE SQLSERVER,
    CodCpteAfip       INTEGER,
    documentotipo     VARCHAR(4)   COLLATE SQLSERVER,
    DOCUMENTONUMERO   VARCHAR(13)  COLLATE SQLSERVER,
    transporte        VARCHAR(50)  COLLATE SQLSERVER,
    Localidad         VARCHAR(50)  COLLATE SQLSERVER,
    SUCURSALCUENTA    VARCHAR(6)   COLLATE SQLSERVER,
    RetGan_Importe    MONEY NOT NULL DEFAULT 0,
    RetIVA_importe    MONEY NOT NULL DEFAULT 0,
    RETIBR_Importe    MONEY NOT NULL DEFAULT 0,
    ImpDescuento1     MONEY NOT NULL DEFAULT 0,
    retsuss_importe   MONEY NOT NULL DEFAULT 0,
    Pendiente         BIT NOT NULL DEFAULT 0,   -- delivery notes not yet invoiced
    Anulada           BIT NOT NULL DEFAULT 0
);
CREATE UNIQUE INDEX UX_MV_CPTE ON MV_CPTE (TC, IDCOMPROBANTE, IDCOMPLEMENTO);
CREATE INDEX IX_MV_CPTE_CUENTA ON MV_CPTE (CUENTA, FECHA);

-- Sales-side and purchase-side vouchers, as the programs name them. Payment orders are listed on
-- the sales side too: the voucher report lists them with the other vouchers it reports on.
CREATE VIEW V_MV_CPTE AS
    SELECT m.* FROM MV_CPTE m INNER JOIN TA_CPTE t ON t.CODIGO = m.TC
    WHERE t.SISTEMA <> 'COMPRAS' OR m.TC = 'OPG';
CREATE VIEW C_MV_CPTE AS
    SELECT m.* FROM MV_CPTE m INNER JOIN TA_CPTE t ON t.CODIGO = m.TC WHERE t.SISTEMA = 'COMPRAS';

CREATE TABLE MV_ASIENTOS (
    ID                     INTEGER PRIMARY KEY AUTOINCREMENT,
    [NUMERO ASIENTO]       INTEGER,
    CUENTA                 VARCHAR(15)  COLLATE SQLSERVER NOT NULL,
    FECHA                  DATETIME,
    FECHASUBDIARIO         DATETIME,
    TC                     VARCHAR(4)   COLLATE SQLSERVER,
    SUCURSAL               VARCHAR(4)   COLLATE SQLSERVER,
    NUMERO                 VARCHAR(8)   COLLATE SQLSERVER,
    LETRA                  VARCHAR(1)   COLLATE SQLSERVER,
    IMPORTE                MONEY NOT NULL DEFAULT 0,
    CabImporte             MONEY NOT NULL DEFAULT 0,
    [DEBE-HABER]           VARCHAR(1)   COLLATE SQLSERVER NOT NULL,
    IdVendedor             VARCHAR(4)   COLLATE SQLSERVER,
    VENCIMIENTO            DATETIME,
    DETALLE                VARCHAR(255) COLLATE SQLSERVER,
    UNEGOCIO               VARCHAR(4)   COLLATE SQLSERVER,
    EsResumen              BIT NOT NULL DEFAULT 0,
    ES_SALDO_APERTURA      BIT NOT NULL DEFAULT 0,
    EsCierre               BIT NOT NULL DEFAULT 0,
    MES_OPERATIVO          INTEGER,
    PERIODO                INTEGER,
    Moneda                 VARCHAR(4)   COLLATE SQLSERVER,
    Cotizacion             DECIMAL(18,4) NOT NULL DEFAULT 1,
    ChPropio               BIT NOT NULL DEFAULT 0,
    NROCOMPROBANTEBANCARIO VARCHAR(31)  COLLATE SQLSERVER,
    IdBanco                VARCHAR(4)   COLLATE SQLSERVER,
    tj_observaciones       VARCHAR(255) COLLATE SQLSERVER,
    TJ_NroCupon            VARCHAR(20)  COLLATE SQLSERVER,
    TJ_NroSocio            VARCHAR(30)  COLLATE SQLSERVER,
    TJ_cuotas              INTEGER,
    LIVA_TIPO              VARCHAR(4)   COLLATE SQLSERVER,
    LIVA_ImpNetoGrav       MONEY NOT NULL DEFAULT 0,
    LIVA_ImpIVA            MONEY NOT NULL DEFAULT 0,
    LIVA_ImpIVAREC         MONEY NOT NULL DEFAULT 0,
    LIVA_ImpIVA2           MONEY NOT NULL DEFAULT 0,
    LIVA_ImpIVA3           MONEY NOT NULL DEFAULT 0,
    LIVA_ImpIVA4           MONEY NOT NULL DEFAULT 0,
    LIVA_TOTAL             MONEY NOT NULL DEFAULT 0,
    LIVA_Ret_IBtos         MONEY NOT NULL DEFAULT 0,
    LIVA_Ret_Ganancias     MONEY NOT NULL DEFAULT 0,
    LIVA_Ret_Perc          MONEY NOT NULL DEFAULT 0
);
CREATE INDEX IX_MV_ASIENTOS_CUENTA ON MV_ASIENTOS (CUENTA, FECHA);
-- The balances of the customer list read only these columns: a covering index spares the table.
CREATE INDEX IX_MV_ASIENTOS_SALDO ON MV_ASIENTOS (CUENTA, [DEBE-HABER], IMPORTE);
CREATE INDEX IX_MV_ASIENTOS_CPTE ON MV_ASIENTOS (TC, SUCURSAL, NUMERO, LETRA);

-- A credit voucher (receipt, credit note) applied to a debit voucher (its origin).
CREATE TABLE MV_APLICACION (
    ID                   INTEGER PRIMARY KEY AUTOINCREMENT,
    CUENTA               VARCHAR(15) COLLATE SQLSERVER,
    FECHA                DATETIME,
    TC                   VARCHAR(4)  COLLATE SQLSERVER,
    IDCOMPROBANTE        VARCHAR(13) COLLATE SQLSERVER,
    SUCURSAL             VARCHAR(4)  COLLATE SQLSERVER,
    NUMERO               VARCHAR(8)  COLLATE SQLSERVER,
    LETRA                VARCHAR(1)  COLLATE SQLSERVER,
    TCO_ORIGEN           VARCHAR(4)  COLLATE SQLSERVER,
    IDCOMPROBANTE_ORIGEN VARCHAR(13) COLLATE SQLSERVER,
    SUCURSAL_ORIGEN      VARCHAR(4)  COLLATE SQLSERVER,
    NUMERO_ORIGEN        VARCHAR(8)  COLLATE SQLSERVER,
    LETRA_ORIGEN         VARCHAR(1)  COLLATE SQLSERVER,
    IMPORTE              MONEY NOT NULL DEFAULT 0,
    TC_PRINT             VARCHAR(4)  COLLATE SQLSERVER,
    IDCOMPROBANTE_PRINT  VARCHAR(13) COLLATE SQLSERVER
);
-- IMPORTE in the index: a voucher's payments (the unpaid-voucher views) are summed from it alone.
CREATE INDEX IX_MV_APLICACION_ORIGEN ON MV_APLICACION (TCO_ORIGEN, IDCOMPROBANTE_ORIGEN, IMPORTE);
CREATE INDEX IX_MV_APLICACION_CPTE ON MV_APLICACION (TC, IDCOMPROBANTE);
CREATE INDEX IX_MV_APLICACION_PRINT ON MV_APLICACION (TC_PRINT, IDCOMPROBANTE_PRINT);

-- Debit vouchers with what has been applied to them and what is left. The payments are matched
-- on the voucher type's code (equal to the voucher's TC): so the engine sums them only for the
-- vouchers that pass the views' filters on the type, not for every voucher of the account.
CREATE VIEW VE_SALDOS_CPTES_BASE AS
    SELECT m.CUENTA, m.FECHA, m.TC, substr(m.IDCOMPROBANTE, 1, 4) AS SUCURSAL,
           substr(m.IDCOMPROBANTE, 5, 8) AS NUMERO, substr(m.IDCOMPROBANTE, 13, 1) AS LETRA,
           m.IDCOMPROBANTE, m.IMPORTE,
           ifnull((SELECT SUM(a.IMPORTE) FROM MV_APLICACION a
                   WHERE a.TCO_ORIGEN = t.CODIGO AND a.IDCOMPROBANTE_ORIGEN = m.IDCOMPROBANTE), 0) AS PAGO,
           m.VENCIMIENTO AS Vencimiento, m.IDVENDEDOR, m.UNEGOCIO, t.SISTEMA, t.DEBEHABER
    FROM MV_CPTE m INNER JOIN TA_CPTE t ON t.CODIGO = m.TC
    WHERE m.Anulada = 0;

CREATE VIEW VE_CPTES_SALDOS_UNEG AS
    SELECT CUENTA, FECHA, TC, SUCURSAL, NUMERO, LETRA, IDCOMPROBANTE, IMPORTE, PAGO,
           round(IMPORTE - PAGO, 4) AS SALDO, Vencimiento, IDVENDEDOR, UNEGOCIO
    FROM VE_SALDOS_CPTES_BASE WHERE SISTEMA = 'VENTAS' AND DEBEHABER = 'D';

CREATE VIEW CO_CPTES_SALDOS_UNEG AS
    SELECT CUENTA, FECHA, TC, SUCURSAL, NUMERO, LETRA, IDCOMPROBANTE, IMPORTE, PAGO,
           round(IMPORTE - PAGO, 4) AS SALDO, Vencimiento, UNEGOCIO
    FROM VE_SALDOS_CPTES_BASE WHERE SISTEMA = 'COMPRAS' AND DEBEHABER = 'H';

-- Credit vouchers not yet applied in full.
CREATE VIEW VE_CPTES_CREDITOS_PENDIENTES_SINREMITOS AS
    SELECT m.CUENTA, m.FECHA, m.TC, substr(m.IDCOMPROBANTE, 1, 4) AS SUCURSAL,
           substr(m.IDCOMPROBANTE, 5, 8) AS NUMERO, substr(m.IDCOMPROBANTE, 13, 1) AS LETRA,
           m.IDCOMPROBANTE,
           round(m.IMPORTE - ifnull((SELECT SUM(a.IMPORTE) FROM MV_APLICACION a
                   WHERE a.TC = m.TC AND a.IDCOMPROBANTE = m.IDCOMPROBANTE), 0), 4) AS SALDO,
           m.IDVENDEDOR, m.UNEGOCIO
    FROM MV_CPTE m INNER JOIN TA_CPTE t ON t.CODIGO = m.TC
    WHERE m.Anulada = 0 AND t.SISTEMA = 'VENTAS' AND t.DEBEHABER = 'H'
      AND round(m.IMPORTE - ifnull((SELECT SUM(a.IMPORTE) FROM MV_APLICACION a
                   WHERE a.TC = m.TC AND a.IDCOMPROBANTE = m.IDCOMPROBANTE), 0), 4) <> 0;

CREATE VIEW CO_CPTES_CREDITOS_PENDIENTES AS
    SELECT m.CUENTA, m.FECHA, m.TC, substr(m.IDCOMPROBANTE, 1, 4) AS SUCURSAL,
           substr(m.IDCOMPROBANTE, 5, 8) AS NUMERO, substr(m.IDCOMPROBANTE, 13, 1) AS LETRA,
           m.IDCOMPROBANTE,
           round(m.IMPORTE - ifnull((SELECT SUM(a.IMPORTE) FROM MV_APLICACION a
                   WHERE a.TC = m.TC AND a.IDCOMPROBANTE = m.IDCOMPROBANTE), 0), 4) AS SALDO,
           m.UNEGOCIO
    FROM MV_CPTE m INNER JOIN TA_CPTE t ON t.CODIGO = m.TC
    WHERE m.Anulada = 0 AND t.SISTEMA = 'COMPRAS' AND t.DEBEHABER = 'D'
      AND round(m.IMPORTE - ifnull((SELECT SUM(a.IMPORTE) FROM MV_APLICACION a
                   WHERE a.TC = m.TC AND a.IDCOMPROBANTE = m.IDCOMPROBANTE), 0), 4) <> 0;

-- What is left of each debit voucher, by its origin keys (receipts print it).
CREATE VIEW VE_SALDOAPLICACION AS
    SELECT TC AS TCO_ORIGEN, SUCURSAL AS SUCURSAL_ORIGEN, NUMERO AS NUMERO_ORIGEN,
           LETRA AS LETRA_ORIGEN, CUENTA, round(IMPORTE - PAGO, 4) AS SALDO
    FROM VE_SALDOS_CPTES_BASE WHERE DEBEHABER = 'D' OR SISTEMA = 'COMPRAS';

-- Unpaid sales vouchers, one row each.
CREATE VIEW ve_cptes_impagos AS
    SELECT CUENTA AS cuenta, FECHA AS fecha, TC, SUCURSAL, NUMERO, LETRA, IDCOMPROBANTE, IMPORTE,
           SALDO, Vencimiento, IDVENDEDOR, UNEGOCIO
    FROM VE_CPTES_SALDOS_UNEG WHERE SALDO <> 0;

-- Balance of each account from its ledger entries (debit minus credit), non-zero ones only.
-- Only the two columns the customer list joins, so its unqualified names stay unambiguous.
CREATE VIEW ve_saldoscta AS
    SELECT CUENTA AS cuenta,
           round(SUM(CASE WHEN [DEBE-HABER] = 'D' THEN IMPORTE ELSE -IMPORTE END), 2) AS saldo
    FROM MV_ASIENTOS
    GROUP BY CUENTA
    HAVING round(SUM(CASE WHEN [DEBE-HABER] = 'D' THEN IMPORTE ELSE -IMPORTE END), 2) <> 0;

CREATE VIEW VE_SALDOSCTA_UNEG AS
    SELECT CUENTA, UNEGOCIO,
           round(SUM(CASE WHEN [DEBE-HABER] = 'D' THEN IMPORTE ELSE -IMPORTE END), 2) AS SALDO
    FROM MV_ASIENTOS
    GROUP BY CUENTA, UNEGOCIO
    HAVING round(SUM(CASE WHEN [DEBE-HABER] = 'D' THEN IMPORTE ELSE -IMPORTE END), 2) <> 0;

-- Delivery notes not yet invoiced (sales and purchases).
CREATE VIEW V_REMITOSPENDIENTES2 AS
    SELECT m.CUENTA AS Cuenta, m.FECHA AS Fecha, m.TC, m.IDCOMPROBANTE AS IdComprobante,
           m.NetoGravado, m.ImporteIVA, m.ImporteIVAREC, m.Liva_ImpIva2, m.Liva_ImpIva3,
           m.Liva_ImpIva4, m.IMPORTE AS Importe, m.IDVENDEDOR AS IdVendedor, m.UNEGOCIO
    FROM MV_CPTE m INNER JOIN TA_CPTE t ON t.CODIGO = m.TC
    WHERE t.SISTEMA = 'VENTAS' AND t.DEBEHABER = '' AND m.Pendiente = 1 AND m.Anulada = 0;
CREATE VIEW C_RemitosPendientes AS
    SELECT m.CUENTA AS Cuenta, m.FECHA AS Fecha, m.TC, m.IDCOMPROBANTE AS IdComprobante,
           m.NetoGravado, m.ImporteIVA, m.ImporteIVAREC, m.Liva_ImpIva2, m.Liva_ImpIva3,
           m.Liva_ImpIva4, m.IMPORTE AS Importe, m.IDVENDEDOR AS IdVendedor, m.UNEGOCIO
    FROM MV_CPTE m INNER JOIN TA_CPTE t ON t.CODIGO = m.TC
    WHERE t.SISTEMA = 'COMPRAS' AND t.DEBEHABER = '' AND m.Pendiente = 1 AND m.Anulada = 0;

-- Cheques: TIPO 'R' received from a party, 'E' handed to one.
CREATE TABLE MV_CHEQUES (
    ID            INTEGER PRIMARY KEY AUTOINCREMENT,
    TIPO          VARCHAR(1)  COLLATE SQLSERVER NOT NULL,
    IDBANCO       VARCHAR(4)  COLLATE SQLSERVER,
    NUMERO        VARCHAR(20) COLLATE SQLSERVER,
    CuentaOrigen  VARCHAR(15) COLLATE SQLSERVER,
    CuentaDestino VARCHAR(15) COLLATE SQLSERVER,
    Importe       MONEY NOT NULL DEFAULT 0,
    FechaEmision  DATETIME,
    Vencimiento   DATETIME,
    UNEGOCIO      VARCHAR(4)  COLLATE SQLSERVER,
    TC            VARCHAR(4)  COLLATE SQLSERVER,
    IDCOMPROBANTE VARCHAR(13) COLLATE SQLSERVER,
    ESTADO        VARCHAR(10) COLLATE SQLSERVER NOT NULL DEFAULT 'CARTERA'
);
CREATE INDEX IX_MV_CHEQUES_ORIGEN ON MV_CHEQUES (CuentaOrigen);
CREATE VIEW V_ChequesRecibidos AS
    SELECT ID, IDBANCO, NUMERO, CuentaOrigen, CuentaDestino, Importe, FechaEmision, Vencimiento,
           UNEGOCIO, TC, IDCOMPROBANTE, ESTADO
    FROM MV_CHEQUES WHERE TIPO = 'R';
CREATE VIEW V_ChequesEntregados AS
    SELECT ID, IDBANCO, NUMERO, CuentaOrigen, CuentaDestino, Importe, FechaEmision, Vencimiento,
           UNEGOCIO, TC, IDCOMPROBANTE, ESTADO
    FROM MV_CHEQUES WHERE TIPO = 'E';
