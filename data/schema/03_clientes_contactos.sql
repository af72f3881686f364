-- Parties (customers and suppliers), their contacts, the mail rules and the send log.

-- Extra data of a party's account; TIPO tells customers ('C') from suppliers ('P').
CREATE TABLE MA_CUENTASADIC (
    CODIGO           VARCHAR(15)  COLLATE SQLSERVER NOT NULL PRIMARY KEY REFERENCES MA_CUENTAS (CODIGO),
    TIPO             VARCHAR(1)   COLLATE SQLSERVER NOT NULL DEFAULT 'C',
    RAZON_SOCIAL     VARCHAR(100) COLLATE SQLSERVER,
    CONTACTO         VARCHAR(100) COLLATE SQLSERVER,
    CALLE            VARCHAR(100) COLLATE SQLSERVER,
    NUMERO           VARCHAR(10)  COLLATE SQLSERVER,
    PISO             VARCHAR(10)  COLLATE SQLSERVER,
    LOCALIDAD        VARCHAR(50)  COLLATE SQLSERVER,
    TELEFONO         VARCHAR(50)  COLLATE SQLSERVER,
    fax              VARCHAR(50)  COLLATE SQLSERVER,   -- the WhatsApp number
    IVA              VARCHAR(4)   COLLATE SQLSERVER,
    DOCUMENTO_TIPO   VARCHAR(4)   COLLATE SQLSERVER,
    NUMERO_DOCUMENTO VARCHAR(13)  COLLATE SQLSERVER,
    IdVendedor       VARCHAR(4)   COLLATE SQLSERVER,
    mail             VARCHAR(255) COLLATE SQLSERVER,
    zona             VARCHAR(4)   COLLATE SQLSERVER,
    Dada_De_Baja     BIT NOT NULL DEFAULT 0
);
CREATE INDEX IX_MA_CUENTASADIC_VENDEDOR ON MA_CUENTASADIC (IdVendedor);

CREATE VIEW VT_CLIENTES AS
    SELECT a.CODIGO, a.RAZON_SOCIAL, a.CONTACTO, a.CALLE, a.NUMERO, a.PISO, a.LOCALIDAD,
           a.TELEFONO, a.fax, a.IVA, a.DOCUMENTO_TIPO, a.NUMERO_DOCUMENTO, a.IdVendedor AS idVENDEDOR,
           a.mail AS MAIL, a.zona, a.Dada_De_Baja
    FROM MA_CUENTASADIC a WHERE a.TIPO = 'C';

CREATE VIEW VT_PROVEEDORES AS
    SELECT a.CODIGO, a.RAZON_SOCIAL, a.CONTACTO, a.CALLE, a.NUMERO, a.PISO, a.LOCALIDAD,
           a.TELEFONO, a.fax, a.IVA, a.DOCUMENTO_TIPO, a.NUMERO_DOCUMENTO, a.IdVendedor AS idVENDEDOR,
           a.mail AS MAIL, a.Dada_De_Baja
    FROM MA_CUENTASADIC a WHERE a.TIPO = 'P';

-- The business unit whose vouchers an account takes.
CREATE TABLE MA_CUENTAS_AUTOCPTES (
    CUENTA   VARCHAR(15) COLLATE SQLSERVER NOT NULL PRIMARY KEY,
    UNegocio VARCHAR(4)  COLLATE SQLSERVER
);

CREATE TABLE MA_CUENTASSUC (
    CODIGO       VARCHAR(15)  COLLATE SQLSERVER NOT NULL,
    SUCURSAL     VARCHAR(6)   COLLATE SQLSERVER NOT NULL,
    RAZON_SOCIAL VARCHAR(100) COLLATE SQLSERVER,
    CONTACTO     VARCHAR(100) COLLATE SQLSERVER,
    LOCALIDAD    VARCHAR(50)  COLLATE SQLSERVER,
    DADA_DE_BAJA BIT NOT NULL DEFAULT 0,
    PRIMARY KEY (CODIGO, SUCURSAL)
);

CREATE TABLE MA_CONTACTOS (
    IdContacto        INTEGER PRIMARY KEY AUTOINCREMENT,
    Nombre_y_Apellido VARCHAR(100) COLLATE SQLSERVER CHECK (length(Nombre_y_Apellido) <= 100),
    Cargo             VARCHAR(50)  COLLATE SQLSERVER CHECK (length(Cargo) <= 50),
    CELULAR           VARCHAR(50)  COLLATE SQLSERVER CHECK (length(CELULAR) <= 50),
    Telefono          VARCHAR(50)  COLLATE SQLSERVER,
    Domicilio         VARCHAR(100) COLLATE SQLSERVER,
    Localidad         VARCHAR(50)  COLLATE SQLSERVER,
    email             VARCHAR(255) COLLATE SQLSERVER CHECK (length(email) <= 255),
    CuentaRel         VARCHAR(15)  COLLATE SQLSERVER,
    mailPGCB          BIT NOT NULL DEFAULT 0,     -- receives balance letters and receipts
    MAILOT            BIT NOT NULL DEFAULT 0,
    MAILOC            BIT NOT NULL DEFAULT 0
);
CREATE INDEX IX_MA_CONTACTOS_EMAIL ON MA_CONTACTOS (email);
CREATE INDEX IX_MA_CONTACTOS_CUENTAREL ON MA_CONTACTOS (CuentaRel);

CREATE TABLE MA_CONTACTOS_CUENTAS (
    IDCONTACTO INTEGER NOT NULL REFERENCES MA_CONTACTOS (IdContacto),
    CUENTA     VARCHAR(15) COLLATE SQLSERVER NOT NULL CHECK (length(CUENTA) <= 15),
    PRIMARY KEY (IDCONTACTO, CUENTA)
);
CREATE INDEX IX_MA_CONTACTOS_CUENTAS_CUENTA ON MA_CONTACTOS_CUENTAS (CUENTA);

-- Contacts with an address, with the name of the party they belong to.
CREATE VIEW vt_e_mail AS
    SELECT c.IdContacto, c.Nombre_y_Apellido AS Contacto, c.Cargo, c.Telefono, c.email,
           ifnull(a.RAZON_SOCIAL, '') AS razonsocial, c.CuentaRel AS cuenta
    FROM MA_CONTACTOS c LEFT JOIN MA_CUENTASADIC a ON a.CODIGO = c.CuentaRel
    WHERE ifnull(c.email, '') <> '';

-- Every contact of an account, whether tied by CuentaRel or through the link table.
CREATE VIEW vt_ma_cuentas_contactos AS
    SELECT c.CuentaRel AS cuenta, c.IdContacto, c.Nombre_y_Apellido AS nombre_y_apellido,
           c.CELULAR AS celular, c.Telefono AS telefono, c.email
    FROM MA_CONTACTOS c WHERE ifnull(c.CuentaRel, '') <> ''
    UNION
    SELECT l.CUENTA, c.IdContacto, c.Nombre_y_Apellido, c.CELULAR, c.Telefono, c.email
    FROM MA_CONTACTOS_CUENTAS l INNER JOIN MA_CONTACTOS c ON c.IdContacto = l.IDCONTACTO;

CREATE TABLE MA_CUENTAS_ARCHIVOS_RELACIONADOS (
    ID             INTEGER PRIMARY KEY AUTOINCREMENT,
    CUENTA         VARCHAR(15)  COLLATE SQLSERVER CHECK (length(CUENTA) <= 15),
    RUTA_ARCHIVO   VARCHAR(255) COLLATE SQLSERVER CHECK (length(RUTA_ARCHIVO) <= 255),
    OBSERVACIONES  VARCHAR(255) COLLATE SQLSERVER CHECK (length(OBSERVACIONES) <= 255),
    EsPresupuesto  BIT NOT NULL DEFAULT 0,
    NroPresupuesto VARCHAR(20)  COLLATE SQLSERVER
);

CREATE TABLE MV_AGENDANOVEDADES (
    ID        INTEGER PRIMARY KEY AUTOINCREMENT,
    FECHAHORA DATETIME,
    USUARIO   VARCHAR(50)  COLLATE SQLSERVER CHECK (length(USUARIO) <= 50),
    IDTAREA   VARCHAR(4)   COLLATE SQLSERVER CHECK (length(IDTAREA) <= 4),
    CUENTA    VARCHAR(15)  COLLATE SQLSERVER CHECK (length(CUENTA) <= 15),
    DETALLE   TEXT         COLLATE SQLSERVER,
    PRIORIDAD INTEGER,
    NUMERO    VARCHAR(20)  COLLATE SQLSERVER,
    unegocio  VARCHAR(4)   COLLATE SQLSERVER CHECK (length(unegocio) <= 4)
);

-- Mail rules by activation code (the voucher type among other codes).
CREATE TABLE MA_EMAIL (
    ID              INTEGER PRIMARY KEY AUTOINCREMENT,
    codigoactivador VARCHAR(50)  COLLATE SQLSERVER,
    Evento          VARCHAR(50)  COLLATE SQLSERVER,
    De              VARCHAR(255) COLLATE SQLSERVER,
    Para            VARCHAR(255) COLLATE SQLSERVER,
    Asunto          VARCHAR(255) COLLATE SQLSERVER,
    Mensaje         TEXT         COLLATE SQLSERVER,
    SinConfirmacion BIT,
    baja            BIT NOT NULL DEFAULT 0
);
CREATE VIEW v_ma_email AS
    SELECT ID, codigoactivador, Evento, De, Para, Asunto, Mensaje, SinConfirmacion, baja FROM MA_EMAIL;

-- The send log: one row per attempt to send, by e-mail or WhatsApp.
CREATE TABLE MA_EMAILMOV (
    id              INTEGER PRIMARY KEY AUTOINCREMENT,
    De              VARCHAR(255) COLLATE SQLSERVER,
    Para            TEXT         COLLATE SQLSERVER,
    Asunto          VARCHAR(255) COLLATE SQLSERVER,
    Mensaje         TEXT         COLLATE SQLSERVER,
    Adjunto         TEXT         COLLATE SQLSERVER,
    CodigoActivador VARCHAR(255) COLLATE SQLSERVER,
    FechaHora       DATETIME,
    Usuario         VARCHAR(50)  COLLATE SQLSERVER,
    TC              VARCHAR(4)   COLLATE SQLSERVER,
    IdComprobante   VARCHAR(13)  COLLATE SQLSERVER,
    Status          TEXT         COLLATE SQLSERVER,
    Cuenta          VARCHAR(15)  COLLATE SQLSERVER,
    CuentaEmail     VARCHAR(255) COLLATE SQLSERVER,
    Tipo            VARCHAR(1)   COLLATE SQLSERVER,
    uidl            VARCHAR(255) COLLATE SQLSERVER,
    contestadopor   VARCHAR(50)  COLLATE SQLSERVER
);
CREATE INDEX IX_MA_EMAILMOV_CUENTA ON MA_EMAILMOV (Cuenta, TC, IdComprobante);

CREATE VIEW v_ma_emailmov AS
    SELECT id, De, Para, Asunto, Mensaje, Adjunto, CodigoActivador, FechaHora, Usuario, TC,
           IdComprobante, Status, Cuenta, CuentaEmail, Tipo, uidl, contestadopor
    FROM MA_EMAILMOV;

CREATE TRIGGER TI_v_ma_emailmov INSTEAD OF INSERT ON v_ma_emailmov
BEGIN
    INSERT INTO MA_EMAILMOV (De, Para, Asunto, Mensaje, Adjunto, CodigoActivador, FechaHora,
                             Usuario, TC, IdComprobante, Status, Cuenta, CuentaEmail, Tipo,
                             uidl, contestadopor)
    VALUES (NEW.De, NEW.Para, NEW.Asunto, NEW.Mensaje, NEW.Adjunto, NEW.CodigoActivador,
            NEW.FechaHora, NEW.Usuario, NEW.TC, NEW.IdComprobante, NEW.Status, NEW.Cuenta,
            NEW.CuentaEmail, NEW.Tipo, NEW.uidl, NEW.contestadopor);
END;

CREATE TRIGGER TU_v_ma_emailmov INSTEAD OF UPDATE ON v_ma_emailmov
BEGIN
    UPDATE MA_EMAILMOV SET De = NEW.De, Para = NEW.Para, Asunto = NEW.Asunto,
        Mensaje = NEW.Mensaje, Adjunto = NEW.Adjunto, CodigoActivador = NEW.CodigoActivador,
        FechaHora = NEW.FechaHora, Usuario = NEW.Usuario, TC = NEW.TC,
        IdComprobante = NEW.IdComprobante, Status = NEW.Status, Cuenta = NEW.Cuenta,
        CuentaEmail = NEW.CuentaEmail, Tipo = NEW.Tipo, uidl = NEW.uidl,
        contestadopor = NEW.contestadopor
    WHERE id = OLD.id;
END;

CREATE TRIGGER TD_v_ma_emailmov INSTEAD OF DELETE ON v_ma_emailmov
BEGIN
    DELETE FROM MA_EMAILMOV WHERE id = OLD.id;
END;
