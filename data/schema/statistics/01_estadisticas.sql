-- The suite's statistics database: its own configuration table (time-out of the statistics
-- connection, FTP account code ...). Keys compare as SQL Server's default collation does.

CREATE TABLE TA_CONFIGURACION (
    ID              INTEGER PRIMARY KEY AUTOINCREMENT,
    GRUPO           VARCHAR(50)  COLLATE SQLSERVER NOT NULL DEFAULT 'DATOS',
    CLAVE           VARCHAR(100) COLLATE SQLSERVER NOT NULL,
    VALOR           VARCHAR(255) COLLATE SQLSERVER,
    VALORAUX        TEXT         COLLATE SQLSERVER,
    PoliticaNegocio BIT NOT NULL DEFAULT 0
);
CREATE UNIQUE INDEX UX_TA_CONFIGURACION ON TA_CONFIGURACION (CLAVE, GRUPO);
