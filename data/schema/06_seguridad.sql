-- The suite's security views: a user who is not an administrator reads these in place of the
-- base objects. The embedded database grants every user the whole base object; the views
-- exist so that the rewritten statements run unchanged.

CREATE VIEW SS_MA_CUENTAS AS SELECT * FROM MA_CUENTAS;
CREATE VIEW SS_V_TA_DEPOSITO AS SELECT * FROM V_TA_DEPOSITO;
CREATE VIEW SS_MV_ASIENTOS AS SELECT * FROM MV_ASIENTOS;
CREATE VIEW SS_V_TA_FAMILIAS AS SELECT * FROM V_TA_FAMILIAS;
CREATE VIEW SS_V_TA_CAJAS AS SELECT * FROM V_TA_Cajas;
CREATE VIEW SS_AC_CUENTASDIARIO AS SELECT * FROM AC_CUENTASDIARIO;
CREATE VIEW SS_AC_CUENTAS_DIARIO_CCOSTO AS SELECT * FROM AC_CUENTASDIARIO_CCOSTO;

-- A statement rewritten for a user who is not an administrator may add a cash register.
CREATE TRIGGER TI_SS_V_TA_CAJAS INSTEAD OF INSERT ON SS_V_TA_CAJAS
BEGIN
    INSERT INTO TA_CAJAS (IDCAJAS, DESCRIPCION) VALUES (NEW.IDCAJAS, NEW.DESCRIPCION);
END;
