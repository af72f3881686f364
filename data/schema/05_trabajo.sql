-- Per-workstation work tables: every row carries the workstation key (USUARIO/Usuario, at most
-- 50 characters) and a workstation only ever reads and clears its own rows.

CREATE TABLE AUX_MAYORES (
    ID                     INTEGER PRIMARY KEY AUTOINCREMENT,
    USUARIO                VARCHAR(50)  COLLATE SQLSERVER NOT NULL CHECK (length(USUARIO) <= 50),
    Cuenta                 VARCHAR(15)  COLLATE SQLSERVER CHECK (length(Cuenta) <= 15),
    Fecha                  DATETIME,
    TC                     VARCHAR(4)   COLLATE SQLSERVER CHECK (length(TC) <= 4),
    Sucursal               VARCHAR(4)   COLLATE SQLSERVER CHECK (length(Sucursal) <= 4),
    Numero                 VARCHAR(8)   COLLATE SQLSERVER CHECK (length(Numero) <= 8),
    Letra                  VARCHAR(1)   COLLATE SQLSERVER CHECK (length(Letra) <= 1),
    idcomprobante          VARCHAR(13)  COLLATE SQLSERVER CHECK (length(idcomprobante) <= 13),
    [IMPORTE-DEBE]         DECIMAL(18,4) NOT NULL DEFAULT 0,
    [IMPORTE-HABER]        DECIMAL(18,4) NOT NULL DEFAULT 0,
    SALDO_PARCIAL          DECIMAL(18,4) NOT NULL DEFAULT 0,
    SALDO_ACTUAL           DECIMAL(18,4) NOT NULL DEFAULT 0,
    SALDO_ANTERIOR         DECIMAL(18,4) NOT NULL DEFAULT 0,
    IdVendedor             VARCHAR(4)   COLLATE SQLSERVER CHECK (length(IdVendedor) <= 4),
    Vencimiento            DATETIME,
    Detalle                VARCHAR(255) COLLATE SQLSERVER CHECK (length(Detalle) <= 255),
    UNEGOCIO               VARCHAR(4)   COLLATE SQLSERVER CHECK (length(UNEGOCIO) <= 4),
    Adicional6             VARCHAR(255) COLLATE SQLSERVER,
    NroComprobanteBancario VARCHAR(31)  COLLATE SQLSERVER CHECK (length(NroComprobanteBancario) <= 31),
    AP_SUCURSAL            VARCHAR(4)   COLLATE SQLSERVER,
    AP_LETRA               VARCHAR(1)   COLLATE SQLSERVER
);
CREATE INDEX IX_AUX_MAYORES_USUARIO ON AUX_MAYORES (USUARIO, Cuenta);

CREATE TABLE AUX_TMP (
    USUARIO VARCHAR(50) COLLATE SQLSERVER NOT NULL CHECK (length(USUARIO) <= 50),
    Cuenta  VARCHAR(15) COLLATE SQLSERVER CHECK (length(Cuenta) <= 15)
);
CREATE INDEX IX_AUX_TMP_USUARIO ON AUX_TMP (USUARIO);

-- Print rows of a voucher; the first nineteen columns keep their fixed order because the
-- receipt writer copies rows between kinds.
CREATE TABLE AUX_MV_CPTE (
    TC                   VARCHAR(4)   COLLATE SQLSERVER,
    Usuario              VARCHAR(255) COLLATE SQLSERVER,
    Tipo                 VARCHAR(4)   COLLATE SQLSERVER,
    Seccion              TEXT         COLLATE SQLSERVER,
    IdComprobante        VARCHAR(13)  COLLATE SQLSERVER,
    IdComplemento        INTEGER DEFAULT 0,
    Columna1             VARCHAR(255) COLLATE SQLSERVER,
    Columna2             TEXT         COLLATE SQLSERVER,
    Columna3             VARCHAR(255) COLLATE SQLSERVER,
    Columna4             VARCHAR(255) COLLATE SQLSERVER,
    Columna5             VARCHAR(255) COLLATE SQLSERVER,
    Columna6             VARCHAR(255) COLLATE SQLSERVER,
    Columna7             VARCHAR(255) COLLATE SQLSERVER,
    Columna8             VARCHAR(255) COLLATE SQLSERVER,
    Encabezado           TEXT         COLLATE SQLSERVER,
    PieDePagina          TEXT         COLLATE SQLSERVER,
    Columna9             VARCHAR(255) COLLATE SQLSERVER,
    Columna10            VARCHAR(255) COLLATE SQLSERVER,
    Columna11            VARCHAR(255) COLLATE SQLSERVER,
    ID                   INTEGER PRIMARY KEY AUTOINCREMENT,
    Columna12            VARCHAR(255) COLLATE SQLSERVER,
    Columna13            VARCHAR(255) COLLATE SQLSERVER,
    Columna14            VARCHAR(255) COLLATE SQLSERVER,
    Columna15            VARCHAR(255) COLLATE SQLSERVER,
    Columna16            VARCHAR(255) COLLATE SQLSERVER,
    Columna17            VARCHAR(255) COLLATE SQLSERVER,
    descripcionadicional TEXT         COLLATE SQLSERVER,
    CANTIDAD_ORIGEN      DECIMAL(18,4),
    IDARTICULO           VARCHAR(25)  COLLATE SQLSERVER,
    FormaDePago          VARCHAR(250) COLLATE SQLSERVER,
    IMPORTEENLETRAS      VARCHAR(500) COLLATE SQLSERVER
);
CREATE INDEX IX_AUX_MV_CPTE_U ON AUX_MV_CPTE (Usuario, TC, IdComprobante, IdComplemento);

CREATE TABLE AUX_MV_CPTEQR (
    Usuario       VARCHAR(50) COLLATE SQLSERVER,
    TC            VARCHAR(4)  COLLATE SQLSERVER,
    IdComprobante VARCHAR(13) COLLATE SQLSERVER,
    muestra_logo  VARCHAR(2)  COLLATE SQLSERVER,
    QR_AFIP       VARBINARY,
    IMG_AFIP      VARBINARY,
    LOGO_EMPRESA  VARBINARY
);
