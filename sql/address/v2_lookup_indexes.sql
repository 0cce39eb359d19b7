/*
  Address database, layout version 2: the indexes the lookups of the address
  dialog need (GET_OLDNAME by the codes of the levels above, GET_INDEX_CX and
  GET_PINDEX by the full codes of an object). Databases made by address.sql
  have them; an older version-2 file may not. Creates each one that is missing
  (no active index on the table starts with those columns in that order) and
  changes nothing else: tables, procedures and the version stay as they are.
  Safe to run again.
*/

SET SQL DIALECT 1;

SET TERM ^ ;

EXECUTE BLOCK
AS
DECLARE VARIABLE TBL VARCHAR(31);
DECLARE VARIABLE COLS VARCHAR(200);
DECLARE VARIABLE IDX VARCHAR(31);
DECLARE VARIABLE FOUND INTEGER;
BEGIN
  FOR SELECT T, C, N FROM (
        SELECT 'ADDR1' T, 'KODREG' C, 'ADDR1_IDX_CODE' N FROM RDB$DATABASE
        UNION ALL SELECT 'ADDR2', 'KODREG,KODRAI', 'ADDR2_IDX_CODE' FROM RDB$DATABASE
        UNION ALL SELECT 'ADDR3', 'KODREG,KODRAI,KODTOW', 'ADDR3_IDX_CODE' FROM RDB$DATABASE
        UNION ALL SELECT 'ADDR4', 'KODREG,KODRAI,KODTOW,KODNAS', 'ADDR4_IDX_CODE' FROM RDB$DATABASE
        UNION ALL SELECT 'ADDR5', 'KODREG,KODRAI,KODTOW,KODNAS,KODULI', 'ADDR5_IDX_CODE'
                  FROM RDB$DATABASE
        UNION ALL SELECT 'ADDR6', 'KODREG,KODRAI,KODTOW,KODNAS,KODULI', 'ADDR6_IDX_CODE'
                  FROM RDB$DATABASE)
      INTO :TBL, :COLS, :IDX
  DO
  BEGIN
    SELECT COUNT(*) FROM RDB$INDICES I
    WHERE I.RDB$RELATION_NAME = :TBL
      AND COALESCE(I.RDB$INDEX_INACTIVE, 0) = 0
      AND I.RDB$EXPRESSION_BLR IS NULL
      AND (SELECT LIST(TRIM(S.RDB$FIELD_NAME), ',')
           FROM (SELECT S2.RDB$FIELD_NAME FROM RDB$INDEX_SEGMENTS S2
                 WHERE S2.RDB$INDEX_NAME = I.RDB$INDEX_NAME
                 ORDER BY S2.RDB$FIELD_POSITION) S) || ',' STARTING WITH :COLS || ','
    INTO :FOUND;
    IF (FOUND = 0) THEN
    BEGIN
      /* The usual name may belong to an index on other columns. */
      IF (EXISTS(SELECT 1 FROM RDB$INDICES WHERE RDB$INDEX_NAME = :IDX)) THEN
        IDX = TBL || '_IDX_LOOKUP';
      IF (EXISTS(SELECT 1 FROM RDB$INDICES WHERE RDB$INDEX_NAME = :IDX)) THEN
        EXECUTE STATEMENT 'ALTER INDEX ' || IDX || ' ACTIVE';
      ELSE
        EXECUTE STATEMENT 'CREATE INDEX ' || IDX || ' ON ' || TBL || ' (' || COLS || ')';
    END
  END
END^

SET TERM ; ^

COMMIT;
