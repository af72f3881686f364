SET NOCOUNT ON
INSERT INTO T (A, FECHA) VALUES (N'it''s -- no comment', '01/02/2024')
GO
UPDATE dbo.T WITH (NOLOCK) SET A = ISNULL(A, '') + 'x' WHERE FECHA >= {d '2024-01-31'}
EXEC sp_x 'a', @p = 2
