-- Kitchen and bar tickets: how much of each item line the kitchen has already prepared and how
-- much has been invoiced, so that a station's ticket lists only what is still to serve.
ALTER TABLE MV_CPTEINSUMOS ADD COLUMN Cantidadpreparada DECIMAL(18,4) NOT NULL DEFAULT 0;
ALTER TABLE MV_CPTEINSUMOS ADD COLUMN CANTIDADAFACTURAR DECIMAL(18,4) NOT NULL DEFAULT 0;

-- Every column of the item lines, including those added by later schema files.
DROP VIEW IF EXISTS V_MV_CPTEINSUMOS;
CREATE VIEW V_MV_CPTEINSUMOS AS SELECT * FROM MV_CPTEINSUMOS;
