-- Articles as the lookups see them (stock, prices, brand, equivalences, missing-stock
-- reports), the tables the tree lookup confirms its codes in, and the catalogues of the
-- per-table lookups. Article codes are stored as the suite stores codes: right-aligned and
-- blank-filled to 25 characters.

-- Per-article data the article table does not hold: its type (shown as the brand), its first
-- price and its picture.
CREATE TABLE TA_TIPOARTICULO (
    IDTIPO      VARCHAR(4)  COLLATE SQLSERVER NOT NULL PRIMARY KEY,
    DESCRIPCION VARCHAR(50) COLLATE SQLSERVER
);
CREATE TABLE MA_ARTICULOS_ADIC (
    IDARTICULO VARCHAR(25)  COLLATE SQLSERVER NOT NULL PRIMARY KEY,
    IDTIPO     VARCHAR(4)   COLLATE SQLSERVER,
    PRECIO1    NUMERIC(18, 4),
    RUTAIMAGEN VARCHAR(255) COLLATE SQLSERVER
);
CREATE VIEW VT_RubroTipoArtDesc AS
    SELECT a.IDARTICULO, a.DESCRIPCION, x.PRECIO1 AS Precio1, t.DESCRIPCION AS DescrTipo
    FROM MA_ARTICULOS a
    LEFT JOIN MA_ARTICULOS_ADIC x ON x.IDARTICULO = a.IDARTICULO
    LEFT JOIN TA_TIPOARTICULO t ON t.IDTIPO = x.IDTIPO;

-- Stock per article in units (CantidadUD), with its reorder point and its warehouse.
CREATE TABLE Stk_Stock_UDKG (
    IDArticulo  VARCHAR(25) COLLATE SQLSERVER NOT NULL PRIMARY KEY,
    IdDeposito  VARCHAR(4)  COLLATE SQLSERVER,
    CantidadUD  NUMERIC(18, 4),
    PuntoPedido NUMERIC(18, 4)
);

-- Price lists: one price per article and list.
CREATE TABLE MA_PRECIOS (
    IdArticulo VARCHAR(25) COLLATE SQLSERVER NOT NULL,
    idlista    VARCHAR(4)  COLLATE SQLSERVER NOT NULL,
    PRECIO     NUMERIC(18, 4),
    PRIMARY KEY (IdArticulo, idlista)
);
CREATE VIEW V_MA_Precios AS SELECT IdArticulo, idlista, PRECIO FROM MA_PRECIOS;

-- The stock programs' article view: one row per article with its stock columns.
CREATE VIEW STK_MA_ARTICULOS AS
    SELECT a.IDARTICULO AS IdArticulo, a.DESCRIPCION AS Descripcion, a.DescripAbrev,
           a.CodigoArtProveedor, x.PRECIO1 AS PRECIO, s.IdDeposito AS Deposito, s.CantidadUD AS Stock,
           s.PuntoPedido, x.RUTAIMAGEN AS RutaImagen, a.SUSPENDIDO
    FROM MA_ARTICULOS a
    LEFT JOIN MA_ARTICULOS_ADIC x ON x.IDARTICULO = a.IDARTICULO
    LEFT JOIN Stk_Stock_UDKG s ON s.IDArticulo = a.IDARTICULO;

-- Pairs of equivalent articles (a pair counts both ways).
CREATE TABLE b_articulos_equivalencias (
    ID          INTEGER PRIMARY KEY AUTOINCREMENT,
    IdArticulo1 VARCHAR(25) COLLATE SQLSERVER NOT NULL,
    IdArticulo2 VARCHAR(25) COLLATE SQLSERVER NOT NULL
);
CREATE INDEX IX_b_articulos_equivalencias_1 ON b_articulos_equivalencias (IdArticulo1);
CREATE INDEX IX_b_articulos_equivalencias_2 ON b_articulos_equivalencias (IdArticulo2);

-- Missing-stock reports, written through the view.
CREATE TABLE MV_FALTANTES (
    ID          INTEGER PRIMARY KEY AUTOINCREMENT,
    FechaHora   DATETIME,
    IdArticulo  VARCHAR(25)  COLLATE SQLSERVER,
    Descripcion VARCHAR(100) COLLATE SQLSERVER,
    Usuario     VARCHAR(50)  COLLATE SQLSERVER
);
CREATE VIEW V_MV_FALTANTES AS SELECT ID, FechaHora, IdArticulo, Descripcion, Usuario FROM MV_FALTANTES;
CREATE TRIGGER TI_V_MV_FALTANTES INSTEAD OF INSERT ON V_MV_FALTANTES
BEGIN
    INSERT INTO MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario)
    VALUES (NEW.FechaHora, NEW.IdArticulo, NEW.Descripcion, NEW.Usuario);
END;

-- Where the tree lookup confirms picked codes.
CREATE TABLE MA_POSICIONES (
    IDPOSICION  VARCHAR(10) COLLATE SQLSERVER NOT NULL PRIMARY KEY,
    DESCRIPCION VARCHAR(50) COLLATE SQLSERVER
);
CREATE TABLE TA_CCOSTO (
    CODIGO      VARCHAR(10) COLLATE SQLSERVER NOT NULL PRIMARY KEY,
    DESCRIPCION VARCHAR(50) COLLATE SQLSERVER
);

-- Catalogues of the per-table lookups.
CREATE TABLE TA_TECNICOS (
    IDTECNICO VARCHAR(4)  COLLATE SQLSERVER NOT NULL PRIMARY KEY,
    NOMBRE    VARCHAR(50) COLLATE SQLSERVER
);
CREATE VIEW V_TA_TECNICOS AS SELECT IDTECNICO, NOMBRE FROM TA_TECNICOS;

CREATE TABLE MAPINFO_CALLES (
    STREET    VARCHAR(100) COLLATE SQLSERVER NOT NULL,
    LOCALIDAD VARCHAR(50)  COLLATE SQLSERVER
);
CREATE VIEW VT_MAPINFO_CALLES AS SELECT STREET, LOCALIDAD FROM MAPINFO_CALLES;
CREATE TABLE MAPINFO_LOCALIDADES (
    LOCALIDAD  VARCHAR(50) COLLATE SQLSERVER NOT NULL,
    PARTIDO    VARCHAR(50) COLLATE SQLSERVER,
    Cod_postal VARCHAR(8)  COLLATE SQLSERVER
);
CREATE TABLE TA_CODIGOSPOSTALES (
    cp        VARCHAR(8)  COLLATE SQLSERVER NOT NULL PRIMARY KEY,
    LOCALIDAD VARCHAR(50) COLLATE SQLSERVER
);

-- Delivery recipients: customer (4), code (16) and branch (6) make the recipient's Id.
CREATE TABLE MA_DESTINATARIOS (
    Cliente   VARCHAR(4)   COLLATE SQLSERVER NOT NULL,
    Codigo    VARCHAR(16)  COLLATE SQLSERVER NOT NULL,
    Sucursal  VARCHAR(6)   COLLATE SQLSERVER NOT NULL,
    Nombre    VARCHAR(100) COLLATE SQLSERVER,
    Domicilio VARCHAR(100) COLLATE SQLSERVER,
    PRIMARY KEY (Cliente, Codigo, Sucursal)
);

-- Cattle herds received (the lookup returns the document number and the row's id).
CREATE TABLE MV_TROPA (
    id           INTEGER PRIMARY KEY AUTOINCREMENT,
    FechaDte     DATETIME,
    Dte          VARCHAR(20) COLLATE SQLSERVER,
    IdTropa      INTEGER,
    Patente      VARCHAR(10) COLLATE SQLSERVER,
    Chofer       VARCHAR(50) COLLATE SQLSERVER,
    NroGuia      VARCHAR(20) COLLATE SQLSERVER,
    CuitVendedor VARCHAR(13) COLLATE SQLSERVER
);
CREATE VIEW v_mv_tropa AS
    SELECT id, FechaDte, Dte, IdTropa, Patente, Chofer, NroGuia, CuitVendedor FROM MV_TROPA;
