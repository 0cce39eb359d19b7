/*
  Certificate database: the index of the certificate list's order.

  The list is read "order by z.LN_CODE, z.LN_DATE"; with an index on exactly
  these columns Firebird walks the index and hands out the first rows at once
  instead of sorting the whole table first. Safe to run more than once: the
  index is made only when it is missing.
*/

SET SQL DIALECT 3;

SET TERM ^ ;
EXECUTE BLOCK AS
BEGIN
  IF (NOT EXISTS (SELECT 1 FROM RDB$INDICES
                  WHERE RDB$INDEX_NAME = 'BD_HL_IDX_LIST_ORDER')) THEN
    EXECUTE STATEMENT 'CREATE INDEX BD_HL_IDX_LIST_ORDER ON BD_HL (LN_CODE, LN_DATE)';
END^
SET TERM ; ^
