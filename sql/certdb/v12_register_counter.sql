/*
  Certificate database, version 12: the register counter shared by every
  workstation.

  Register files of one day are numbered 1, 2, ... A number is taken by
  updating the one row of REGISTER_COUNTER in a short transaction of its own
  and committing it at once: the row's lock lets only one workstation through
  at a time, so two exports started together never get the same number. The
  number taken is above the day's last number in the row and above every
  number the day's stamps (GET_LAST_REESTR) already hold.

  Safe to run more than once.
*/

SET SQL DIALECT 3;

SET TERM ^ ;
EXECUTE BLOCK AS
BEGIN
  IF (NOT EXISTS (SELECT 1 FROM RDB$RELATIONS
                  WHERE RDB$RELATION_NAME = 'REGISTER_COUNTER')) THEN
    EXECUTE STATEMENT 'CREATE TABLE REGISTER_COUNTER (
      ID INTEGER NOT NULL,
      REESTR_DATE DATE,
      REESTR_NUM INTEGER DEFAULT 0 NOT NULL,
      CONSTRAINT PK_REGISTER_COUNTER PRIMARY KEY (ID))';
END^
SET TERM ; ^

COMMIT;

UPDATE OR INSERT INTO REGISTER_COUNTER (ID) VALUES (1) MATCHING (ID);

COMMIT;
