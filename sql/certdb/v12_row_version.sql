/*
  Certificate database, version 12: the row version of a certificate.

  Several workstations edit the same certificates. ROW_VERSION counts the
  changes of a row: 1 when it is inserted, one more on every update, whoever
  writes it. A writer names the version it read in its update
  ("where ID = ? and ROW_VERSION = ?"); when another workstation was first,
  no row matches and nothing is overwritten. Rows written before start at 1.

  Safe to run more than once.
*/

SET SQL DIALECT 3;

SET TERM ^ ;
EXECUTE BLOCK AS
BEGIN
  IF (NOT EXISTS (SELECT 1 FROM RDB$RELATION_FIELDS
                  WHERE RDB$RELATION_NAME = 'BD_HL' AND RDB$FIELD_NAME = 'ROW_VERSION')) THEN
    EXECUTE STATEMENT 'ALTER TABLE BD_HL ADD ROW_VERSION INTEGER DEFAULT 1';
END^
SET TERM ; ^

COMMIT;

/* Before the trigger counts: rows written before start at 1. */
UPDATE BD_HL SET ROW_VERSION = 1 WHERE ROW_VERSION IS NULL;

COMMIT;

SET TERM ^ ;

/* After the other triggers of BD_HL: whatever a writer sends, the database
   keeps the count. */
CREATE OR ALTER TRIGGER BD_HL_ROW_VERSION FOR BD_HL
ACTIVE BEFORE INSERT OR UPDATE POSITION 100
AS
BEGIN
  IF (INSERTING) THEN
    NEW.ROW_VERSION = 1;
  ELSE
    NEW.ROW_VERSION = COALESCE(OLD.ROW_VERSION, 0) + 1;
END^

SET TERM ; ^

COMMIT;
