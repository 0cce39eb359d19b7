/*
  Certificate database, version 12: the staff rows' printed post title.

  TREAT1_DOCTOR_ROLE is the short title of the post ID_ROLE names, as the
  certificates print it. The database keeps it so that every writer agrees:
  it follows ID_ROLE on every insert and update of a staff row (empty when
  the row has no post), and follows a post whose short title is corrected.
  Rows written before are brought in step once.

  Safe to run more than once.
*/

SET SQL DIALECT 3;

SET TERM ^ ;

CREATE OR ALTER TRIGGER BD_EMPLOYEE_BIU FOR BD_EMPLOYEE
ACTIVE BEFORE INSERT OR UPDATE POSITION 0
AS
BEGIN
  IF (INSERTING AND NEW.ID IS NULL) THEN NEW.ID = NEXT VALUE FOR GEN_BD_EMPLOYEE_ID;
  IF (NEW.IS_CHIEF IS NULL) THEN NEW.IS_CHIEF = 0;
  /* The printed title follows the post, whatever the writer sent. */
  NEW.TREAT1_DOCTOR_ROLE = NULL;
  IF (NEW.ID_ROLE IS NOT NULL) THEN
    SELECT SHORT_NAME FROM KL_CODETITLE_DOCTOR WHERE ID = NEW.ID_ROLE
      INTO NEW.TREAT1_DOCTOR_ROLE;
END^

CREATE OR ALTER TRIGGER KL_CODETITLE_DOCTOR_AU FOR KL_CODETITLE_DOCTOR
ACTIVE AFTER UPDATE POSITION 0
AS
BEGIN
  IF (NEW.SHORT_NAME IS DISTINCT FROM OLD.SHORT_NAME) THEN
    UPDATE BD_EMPLOYEE SET TREAT1_DOCTOR_ROLE = NEW.SHORT_NAME WHERE ID_ROLE = NEW.ID;
END^

SET TERM ; ^

COMMIT;

/* Rows written before the trigger kept them: the trigger sets the title. */
UPDATE BD_EMPLOYEE SET ID_ROLE = ID_ROLE
WHERE TREAT1_DOCTOR_ROLE IS DISTINCT FROM
      (SELECT p.SHORT_NAME FROM KL_CODETITLE_DOCTOR p WHERE p.ID = BD_EMPLOYEE.ID_ROLE);

COMMIT;
