-- The suite's system tables: configuration, users and their tasks, the access log, the
-- statement-error log, saved form settings and the voucher-action audit.
-- Every text column compares as SQL Server's default collation does (COLLATE SQLSERVER:
-- case ignored, trailing blanks ignored); dates are ISO texts 'YYYY-MM-DD HH:MM:SS';
-- amounts are MONEY/DECIMAL(18,4). Where the system writes a column of limited width, a
-- CHECK on the length lets the access layer report SQL Server's truncation error.

CREATE TABLE TA_CONFIGURACION (
    ID              INTEGER PRIMARY KEY AUTOINCREMENT,
    GRUPO           VARCHAR(50)  COLLATE SQLSERVER NOT NULL DEFAULT 'DATOS',
    CLAVE           VARCHAR(100) COLLATE SQLSERVER NOT NULL,
    VALOR           VARCHAR(255) COLLATE SQLSERVER,
    VALORAUX        TEXT         COLLATE SQLSERVER,
    PoliticaNegocio BIT NOT NULL DEFAULT 0
);
CREATE UNIQUE INDEX UX_TA_CONFIGURACION ON TA_CONFIGURACION (CLAVE, GRUPO);

CREATE TABLE TA_USUARIOS (
    NOMBRE           VARCHAR(50)  COLLATE SQLSERVER NOT NULL PRIMARY KEY,
    SISTEMA          VARCHAR(20)  COLLATE SQLSERVER NOT NULL DEFAULT 'ZELT',
    PassWord         VARCHAR(100) COLLATE SQLSERVER,
    Administrador    INTEGER NOT NULL DEFAULT 0,
    UNegocio         VARCHAR(4)   COLLATE SQLSERVER DEFAULT '   1',
    verproforma      BIT,
    clasepusa        VARCHAR(10)  COLLATE SQLSERVER,
    IdVendedor       VARCHAR(4)   COLLATE SQLSERVER,
    Email_Nombre     VARCHAR(100) COLLATE SQLSERVER,
    email_usuario    VARCHAR(100) COLLATE SQLSERVER,
    email_Password   VARCHAR(100) COLLATE SQLSERVER,
    eMail_Server     VARCHAR(20)  COLLATE SQLSERVER,
    email_ServerOtro VARCHAR(100) COLLATE SQLSERVER,
    email_de         VARCHAR(100) COLLATE SQLSERVER
);

CREATE TABLE TA_MENU (
    Clave   VARCHAR(20)  COLLATE SQLSERVER NOT NULL PRIMARY KEY,
    Nombre  VARCHAR(100) COLLATE SQLSERVER,
    Proceso VARCHAR(255) COLLATE SQLSERVER
);

CREATE TABLE TA_TAREAS (
    USUARIO VARCHAR(50) COLLATE SQLSERVER NOT NULL,
    TAREA   VARCHAR(20) COLLATE SQLSERVER NOT NULL,
    PRIMARY KEY (USUARIO, TAREA)
);

CREATE TABLE Control_Acceso (
    id            INTEGER PRIMARY KEY AUTOINCREMENT,
    Maquina       VARCHAR(50)  COLLATE SQLSERVER,
    Usuario       VARCHAR(50)  COLLATE SQLSERVER,
    Formulario    VARCHAR(255) COLLATE SQLSERVER,
    Tarea         VARCHAR(100) COLLATE SQLSERVER,
    Ingreso       VARCHAR(20)  COLLATE SQLSERVER,   -- "dd/mm/yy hh:mm" as the system writes it
    EGRESO        VARCHAR(20)  COLLATE SQLSERVER,   -- Null while the session is open
    NombreUsuario VARCHAR(100) COLLATE SQLSERVER
);

CREATE TABLE AUX_ERR (
    ID          INTEGER PRIMARY KEY AUTOINCREMENT,
    Proceso     VARCHAR(255) COLLATE SQLSERVER,
    fecha       VARCHAR(20)  COLLATE SQLSERVER,     -- "dd/mm/yy hh:mm"
    Error       INTEGER,
    Descripcion VARCHAR(250) COLLATE SQLSERVER CHECK (length(Descripcion) <= 250),
    sql         TEXT         COLLATE SQLSERVER,
    PC          VARCHAR(50)  COLLATE SQLSERVER,
    Usuario     VARCHAR(50)  COLLATE SQLSERVER
);

CREATE TABLE TA_CONFIG_FORM (
    id         INTEGER PRIMARY KEY AUTOINCREMENT,
    FORMULARIO VARCHAR(100) COLLATE SQLSERVER CHECK (length(FORMULARIO) <= 100),
    USUARIO    VARCHAR(50)  COLLATE SQLSERVER CHECK (length(USUARIO) <= 50),
    TIPOOBJETO VARCHAR(50)  COLLATE SQLSERVER CHECK (length(TIPOOBJETO) <= 50),
    NOMBRE     VARCHAR(50)  COLLATE SQLSERVER CHECK (length(NOMBRE) <= 50),
    PROPIEDAD  VARCHAR(50)  COLLATE SQLSERVER CHECK (length(PROPIEDAD) <= 50),
    DATAFIELD  VARCHAR(50)  COLLATE SQLSERVER CHECK (length(DATAFIELD) <= 50),
    VALOR      TEXT         COLLATE SQLSERVER
);
CREATE INDEX IX_TA_CONFIG_FORM ON TA_CONFIG_FORM (FORMULARIO, USUARIO);

-- The voucher-action audit: the system writes through the view V_MV_CPTEACCIONES.
CREATE TABLE MV_CPTEACCIONES (
    ID            INTEGER PRIMARY KEY AUTOINCREMENT,
    TC            VARCHAR(4)   COLLATE SQLSERVER CHECK (length(TC) <= 4),
    IdComprobante VARCHAR(13)  COLLATE SQLSERVER CHECK (length(IdComprobante) <= 13),
    IdComplemento INTEGER NOT NULL DEFAULT 0,
    Tipo_accion   VARCHAR(2)   COLLATE SQLSERVER CHECK (length(Tipo_accion) <= 2),
    FECHAHORA     DATETIME,
    Usuario       VARCHAR(50)  COLLATE SQLSERVER CHECK (length(Usuario) <= 50),
    PC            VARCHAR(50)  COLLATE SQLSERVER CHECK (length(PC) <= 50),
    SYSTEMUSER    VARCHAR(255) COLLATE SQLSERVER CHECK (length(SYSTEMUSER) <= 255),
    Proceso       VARCHAR(255) COLLATE SQLSERVER CHECK (length(Proceso) <= 255),
    ProcesoLote   VARCHAR(25)  COLLATE SQLSERVER CHECK (length(ProcesoLote) <= 25),
    Cuenta        VARCHAR(15)  COLLATE SQLSERVER CHECK (length(Cuenta) <= 15)
);

CREATE VIEW V_MV_CPTEACCIONES AS
    SELECT ID, TC, IdComprobante, IdComplemento, Tipo_accion, FECHAHORA, Usuario, PC,
           SYSTEMUSER, Proceso, ProcesoLote, Cuenta
    FROM MV_CPTEACCIONES;

CREATE TRIGGER TI_V_MV_CPTEACCIONES INSTEAD OF INSERT ON V_MV_CPTEACCIONES
BEGIN
    INSERT INTO MV_CPTEACCIONES (TC, IdComprobante, IdComplemento, Tipo_accion, FECHAHORA,
                                 Usuario, PC, SYSTEMUSER, Proceso, ProcesoLote, Cuenta)
    VALUES (NEW.TC, NEW.IdComprobante, ifnull(NEW.IdComplemento, 0), NEW.Tipo_accion,
            NEW.FECHAHORA, NEW.Usuario, NEW.PC, NEW.SYSTEMUSER, NEW.Proceso, NEW.ProcesoLote,
            NEW.Cuenta);
END;
