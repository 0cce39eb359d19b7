/*
  Certificate database: version 10 to version 11.

  Version 11 brings the register files for the fund: the insurance number on
  the certificate, the register a certificate was last written into, the
  institution's registration number and contact data for the register header,
  the signing settings, the staff right to build registers, and the register
  counter of the day.

  Runs on its own against a version-10 database; each DDL statement is
  committed before the next statement uses it.
*/

SET SQL DIALECT 3;

/* Certificates: insurance number (11 digits, no separators) and the name of
   the register file the certificate was last written into. */
ALTER TABLE BD_HL
    ADD SNILS VARCHAR(11),
    ADD BATCHNO VARCHAR(60);
CREATE INDEX BD_HL_IDX_BATCHNO ON BD_HL (BATCHNO);

/* Institution: registration number with the fund, contacts, signing settings. */
ALTER TABLE KL_LPU
    ADD REGNUM VARCHAR(10),
    ADD PHONE VARCHAR(50),
    ADD EMAIL VARCHAR(50),
    ADD CSP VARCHAR(500),
    ADD PROVIDERTYPE INTEGER,
    ADD DIGESTTYPE INTEGER,
    ADD ECP_NAME VARCHAR(250),
    ADD ECP_EMAIL VARCHAR(90),
    ADD ECP_ID VARCHAR(90),
    ADD KPS_NUM VARCHAR(10),
    ADD DOP_NUM VARCHAR(10);

/* Staff: the right to build registers and send them to the gateway. */
ALTER TABLE BD_EMPLOYEE ADD PRNLEFT SMALLINT DEFAULT 0;

/* Existing accounts get no register right; the built-in administrator has it. */
UPDATE BD_EMPLOYEE SET PRNLEFT = IIF(ID < 0, 1, 0);

SET TERM ^ ;

/* Next register number of the given day. Register files are named
   L_<registration number>_<yyyy_mm_dd>_<number> and certificates keep that
   name in BATCHNO, so the next number is one above the highest number
   stamped for the day (1 when there is none). */
CREATE OR ALTER PROCEDURE GET_LAST_REESTR (REESTR_DATE DATE)
RETURNS (REESTR_NUM INTEGER)
AS
DECLARE VARIABLE DAY_MARK VARCHAR(12);
DECLARE VARIABLE BATCH VARCHAR(60);
DECLARE VARIABLE TAIL VARCHAR(60);
DECLARE VARIABLE P INTEGER;
BEGIN
  IF (REESTR_DATE IS NULL) THEN REESTR_DATE = CURRENT_DATE;
  DAY_MARK = '_' || EXTRACT(YEAR FROM REESTR_DATE)
          || '_' || LPAD(EXTRACT(MONTH FROM REESTR_DATE), 2, '0')
          || '_' || LPAD(EXTRACT(DAY FROM REESTR_DATE), 2, '0') || '_';
  REESTR_NUM = 0;
  FOR SELECT DISTINCT BATCHNO FROM BD_HL
      WHERE BATCHNO STARTING WITH 'L_' AND BATCHNO CONTAINING :DAY_MARK
      INTO :BATCH
  DO
  BEGIN
    P = POSITION(DAY_MARK IN BATCH);
    TAIL = SUBSTRING(BATCH FROM P + CHAR_LENGTH(DAY_MARK));
    IF (TAIL SIMILAR TO '[0-9]{1,9}') THEN
    BEGIN
      IF (CAST(TAIL AS INTEGER) > REESTR_NUM) THEN REESTR_NUM = CAST(TAIL AS INTEGER);
    END
  END
  REESTR_NUM = REESTR_NUM + 1;
  SUSPEND;
END^

CREATE OR ALTER PROCEDURE LANERIX_GET_VER
RETURNS (VER INTEGER)
AS
BEGIN
  VER = 11;
  SUSPEND;
END^

SET TERM ; ^

COMMIT;
