/* The last step of version 12: the version the program reads. The parts of
   this version (v12_*.sql) run before it. */

SET TERM ^ ;

CREATE OR ALTER PROCEDURE LANERIX_GET_VER
RETURNS (VER INTEGER)
AS
BEGIN
  VER = 12;
  SUSPEND;
END^

SET TERM ; ^

COMMIT;
