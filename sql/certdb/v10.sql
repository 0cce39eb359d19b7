/*
  Certificate database, version 10.

  Run against an empty database created with the default character set WIN1251.
  The step to version 11 is v10_to_v11.sql; a version-11 database is this
  script followed by that one.
*/

SET SQL DIALECT 3;

/* ---------------------------------------------------------------- generators */

CREATE SEQUENCE GEN_BD_HL_ID;
CREATE SEQUENCE GEN_KL_LPU_ID;
CREATE SEQUENCE GEN_BD_EMPLOYEE_ID;
CREATE SEQUENCE GEN_BD_INSUREDS_ID;
CREATE SEQUENCE GEN_KL_CAUSE_DISABILITY_ID;
CREATE SEQUENCE GEN_KL_RELATIVE_LINK_ID;
CREATE SEQUENCE GEN_KL_VIOLATION_TREATMENT_ID;
CREATE SEQUENCE GEN_KL_STATUS_DISABILITY_ID;
CREATE SEQUENCE GEN_KL_CODETITLE_DOCTOR_ID;
CREATE SEQUENCE GEN_KL_MKB10_ID;

/* --------------------------------------------------------------- classifiers */

CREATE TABLE KL_CAUSE_DISABILITY (
    ID          INTEGER NOT NULL,
    CODE        VARCHAR(3) NOT NULL,
    NAME        VARCHAR(255) NOT NULL,
    IS_DOPCODE  SMALLINT DEFAULT 0 NOT NULL,
    NOTE        VARCHAR(255),
    DATE_EXPIRY DATE,
    CONSTRAINT PK_KL_CAUSE_DISABILITY PRIMARY KEY (ID),
    CONSTRAINT UQ_KL_CAUSE_DISABILITY_CODE UNIQUE (IS_DOPCODE, CODE)
);

CREATE TABLE KL_RELATIVE_LINK (
    ID          INTEGER NOT NULL,
    CODE        VARCHAR(2) NOT NULL,
    NAME        VARCHAR(255) NOT NULL,
    DATE_EXPIRY DATE,
    NOTE        VARCHAR(255),
    CONSTRAINT PK_KL_RELATIVE_LINK PRIMARY KEY (ID),
    CONSTRAINT UQ_KL_RELATIVE_LINK_CODE UNIQUE (CODE)
);

CREATE TABLE KL_VIOLATION_TREATMENT (
    ID          INTEGER NOT NULL,
    CODE        VARCHAR(2) NOT NULL,
    NAME        VARCHAR(255) NOT NULL,
    DATE_EXPIRY DATE,
    NOTE        VARCHAR(255),
    CONSTRAINT PK_KL_VIOLATION_TREATMENT PRIMARY KEY (ID),
    CONSTRAINT UQ_KL_VIOLATION_TREATMENT_CODE UNIQUE (CODE)
);

CREATE TABLE KL_STATUS_DISABILITY (
    ID          INTEGER NOT NULL,
    CODE        VARCHAR(2) NOT NULL,
    NAME        VARCHAR(255) NOT NULL,
    DATE_EXPIRY DATE,
    NOTE        VARCHAR(255),
    CONSTRAINT PK_KL_STATUS_DISABILITY PRIMARY KEY (ID),
    CONSTRAINT UQ_KL_STATUS_DISABILITY_CODE UNIQUE (CODE)
);

CREATE TABLE KL_CODETITLE_DOCTOR (
    ID          INTEGER NOT NULL,
    CODE        VARCHAR(9) NOT NULL,
    FULL_NAME   VARCHAR(255) NOT NULL,
    SHORT_NAME  VARCHAR(9),
    NOTE        VARCHAR(255),
    DATE_EXPIRY DATE,
    CONSTRAINT PK_KL_CODETITLE_DOCTOR PRIMARY KEY (ID),
    CONSTRAINT UQ_KL_CODETITLE_DOCTOR_CODE UNIQUE (CODE)
);

/* Employers (ID_TYPE_INSURED 0) and sanatoriums or research clinics (1). */
CREATE TABLE BD_INSUREDS (
    ID              INTEGER NOT NULL,
    NAME            VARCHAR(255),
    OGRN            VARCHAR(15),
    ID_TYPE_INSURED SMALLINT DEFAULT 1,
    CONSTRAINT PK_BD_INSUREDS PRIMARY KEY (ID)
);
CREATE INDEX BD_INSUREDS_IDX_TYPE_NAME ON BD_INSUREDS (ID_TYPE_INSURED, NAME);

/* ICD-10 as a three-level tree: classes (PARENT 0), blocks, codes. */
CREATE TABLE KL_MKB10 (
    ID       INTEGER NOT NULL,
    PARENT   INTEGER DEFAULT 0 NOT NULL,
    NAME     VARCHAR(500) NOT NULL,
    NO_CLASS INTEGER,
    NO_BLOCK VARCHAR(20),
    CODE     VARCHAR(10),
    CONSTRAINT PK_KL_MKB10 PRIMARY KEY (ID)
);
CREATE INDEX KL_MKB10_IDX_PARENT ON KL_MKB10 (PARENT);
CREATE INDEX KL_MKB10_IDX_CODE ON KL_MKB10 (CODE);

/* ------------------------------------------------------------- institutions */

CREATE TABLE KL_LPU (
    ID                INTEGER NOT NULL,
    NOW_LPU           SMALLINT DEFAULT 0,
    LPU_NAME          VARCHAR(250) NOT NULL,
    LPU_OGRN          VARCHAR(15) NOT NULL,
    INN               VARCHAR(12),
    KPP               VARCHAR(9),
    POST_ADDR         VARCHAR(250),
    OKPO              VARCHAR(12),
    OKVED             VARCHAR(10),
    OKONH             VARCHAR(9),
    OKATO             VARCHAR(12),
    OKOGU             VARCHAR(9),
    LPU_ADDRESS       VARCHAR(2500),
    A_INDEX           VARCHAR(10),
    A_COUNTRY         VARCHAR(50),
    A_REGION          VARCHAR(50),
    A_AREA            VARCHAR(50),
    A_CITY            VARCHAR(50),
    A_SETTLEMENT      VARCHAR(50),
    A_STREET          VARCHAR(50),
    A_HOME            VARCHAR(50),
    A_KORP            VARCHAR(50),
    A_BUILD           VARCHAR(50),
    LPU_ADDRESS_KLADR VARCHAR(50),
    KODREG            VARCHAR(10),
    KODRAI            VARCHAR(10),
    KODTOW            VARCHAR(10),
    KODNAS            VARCHAR(10),
    KODULI            VARCHAR(10),
    DATE_EXPIRY       DATE,
    CONSTRAINT PK_KL_LPU PRIMARY KEY (ID)
);

/* ----------------------------------------------------------- staff, accounts */

/* A staff row is a doctor named on certificates and, with a login, a user
   account. Negative IDs are reserved for the built-in administrator. */
CREATE TABLE BD_EMPLOYEE (
    ID                 INTEGER NOT NULL,
    IDENT_NO           INTEGER NOT NULL,
    SURNAME            VARCHAR(50) NOT NULL,
    FIRSTNAME          VARCHAR(50) NOT NULL,
    PATRNAME           VARCHAR(50),
    TREAT1_DOCTOR      VARCHAR(14),
    ID_ROLE            INTEGER,
    TREAT1_DOCTOR_ROLE VARCHAR(9),
    IS_CHIEF           SMALLINT DEFAULT 0,
    DATE_EXPIRY        DATE,
    USER_LOGIN         VARCHAR(50),
    USER_PASSW         VARCHAR(200),
    USER_ROLE          SMALLINT,
    CONSTRAINT PK_BD_EMPLOYEE PRIMARY KEY (ID),
    CONSTRAINT FK_BD_EMPLOYEE_ROLE FOREIGN KEY (ID_ROLE)
        REFERENCES KL_CODETITLE_DOCTOR (ID) ON UPDATE CASCADE
);
CREATE INDEX BD_EMPLOYEE_IDX_LOGIN ON BD_EMPLOYEE (USER_LOGIN);

/* -------------------------------------------------------------- certificates */

CREATE TABLE BD_HL (
    ID                   INTEGER NOT NULL,
    SURNAME              VARCHAR(60),
    NAME                 VARCHAR(60),
    PATRONIMIC           VARCHAR(60),
    EMPLOYER             VARCHAR(255),
    EMPL_FLAG            SMALLINT DEFAULT 1,
    LN_CODE              VARCHAR(12),
    PREV_LN_CODE         VARCHAR(12),
    PRIMARY_FLAG         SMALLINT DEFAULT 0,
    DUPLICATE_FLAG       SMALLINT DEFAULT 0,
    LN_DATE              DATE,

    LPU_NAME             VARCHAR(250),
    LPU_ADDRESS          VARCHAR(2500),
    LPU_ADDRESS_KLADR    VARCHAR(50),
    LPU_ADDR_A1          VARCHAR(50),
    LPU_ADDR_A2          VARCHAR(50),
    LPU_ADDR_A3          VARCHAR(50),
    LPU_ADDR_A4          VARCHAR(50),
    LPU_ADDR_A5          VARCHAR(50),
    LPU_ADDR_HOUSE       VARCHAR(50),
    LPU_ADDR_BUILDING    VARCHAR(50),
    LPU_ADDR_FLAT        VARCHAR(50),
    LPU_ADDR_POST_INDEX  VARCHAR(10),
    LPU_OGRN             VARCHAR(15),

    BIRTHDAY             DATE,
    GENDER               SMALLINT DEFAULT 0,
    REASON1              VARCHAR(2),
    REASON2              VARCHAR(3),
    REASON3              VARCHAR(2),
    PARENT_CODE          VARCHAR(12),
    DATE1                DATE,
    DATE2                DATE,
    VOUCHER_NO           VARCHAR(10),
    VOUCHER_OGRN         VARCHAR(15),

    SERV1_AGE            SMALLINT,
    SERV1_MM             SMALLINT,
    SERV1_RELATION_CODE  VARCHAR(2),
    SERV1_FIO            VARCHAR(60),
    SERV1_DAYS           INTEGER,
    SERV2_AGE            SMALLINT,
    SERV2_MM             SMALLINT,
    SERV2_RELATION_CODE  VARCHAR(2),
    SERV2_FIO            VARCHAR(60),
    SERV2_DAYS           INTEGER,

    PREGN12W_FLAG        SMALLINT,
    HOSPITAL_DT1         DATE,
    HOSPITAL_DT2         DATE,
    HOSPITAL_BREACH_CODE VARCHAR(2),
    HOSPITAL_BREACH_DT   DATE,

    MSE_DT1              DATE,
    MSE_DT2              DATE,
    MSE_DT3              DATE,
    MSE_INVALID_GROUP    SMALLINT,
    MSE_INVALID_DAYS     INTEGER,
    MSE_RESULT           VARCHAR(2),

    TREAT1_DT1           DATE,
    TREAT1_DT2           DATE,
    TREAT1_DOCTOR_ROLE   VARCHAR(20),
    TREAT1_DOCTOR        VARCHAR(30),
    TREAT1_DOC_ID        VARCHAR(20),
    TREAT1_DOCTOR2_ROLE  VARCHAR(20),
    TREAT1_CHAIRMAN_VK   VARCHAR(30),
    TREAT1_DOC2_ID       VARCHAR(20),
    TREAT2_DT1           DATE,
    TREAT2_DT2           DATE,
    TREAT2_DOCTOR_ROLE   VARCHAR(20),
    TREAT2_DOCTOR        VARCHAR(30),
    TREAT2_DOC_ID        VARCHAR(20),
    TREAT2_DOCTOR2_ROLE  VARCHAR(20),
    TREAT2_CHAIRMAN_VK   VARCHAR(30),
    TREAT2_DOC2_ID       VARCHAR(20),
    TREAT3_DT1           DATE,
    TREAT3_DT2           DATE,
    TREAT3_DOCTOR_ROLE   VARCHAR(20),
    TREAT3_DOCTOR        VARCHAR(30),
    TREAT3_DOC_ID        VARCHAR(20),
    TREAT3_DOCTOR2_ROLE  VARCHAR(20),
    TREAT3_CHAIRMAN_VK   VARCHAR(30),
    TREAT3_DOC2_ID       VARCHAR(20),

    OTHER_STATE_DT       DATE,
    RETURN_DATE_LPU      DATE,
    NEXT_LN_CODE         VARCHAR(12),
    NO_HISTILL           VARCHAR(20),
    "VERSION"            VARCHAR(10),
    BOZ_FLAG             SMALLINT DEFAULT 0,
    ID_EMPL              INTEGER,
    IS_CLOSED            SMALLINT DEFAULT 0,

    CREATE_USER          VARCHAR(60),
    CREATE_DATE          DATE,
    MODIFY_USER          VARCHAR(60),
    MODIFY_DATE          DATE,
    CLOSE_USER           VARCHAR(60),
    CLOSE_DATE           DATE,
    ID_MKB10             INTEGER,
    AGE_TO_REP           SMALLINT,
    CONSTRAINT PK_BD_HL PRIMARY KEY (ID)
);
CREATE INDEX BD_HL_IDX_LN_CODE ON BD_HL (LN_CODE);
CREATE INDEX BD_HL_IDX_PREV_LN_CODE ON BD_HL (PREV_LN_CODE);
CREATE INDEX BD_HL_IDX_NEXT_LN_CODE ON BD_HL (NEXT_LN_CODE);

/* ------------------------------------------------------------------ triggers */

SET TERM ^ ;

CREATE TRIGGER KL_CAUSE_DISABILITY_BI FOR KL_CAUSE_DISABILITY
ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
  IF (NEW.ID IS NULL) THEN NEW.ID = NEXT VALUE FOR GEN_KL_CAUSE_DISABILITY_ID;
END^

CREATE TRIGGER KL_RELATIVE_LINK_BI FOR KL_RELATIVE_LINK
ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
  IF (NEW.ID IS NULL) THEN NEW.ID = NEXT VALUE FOR GEN_KL_RELATIVE_LINK_ID;
END^

CREATE TRIGGER KL_VIOLATION_TREATMENT_BI FOR KL_VIOLATION_TREATMENT
ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
  IF (NEW.ID IS NULL) THEN NEW.ID = NEXT VALUE FOR GEN_KL_VIOLATION_TREATMENT_ID;
END^

CREATE TRIGGER KL_STATUS_DISABILITY_BI FOR KL_STATUS_DISABILITY
ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
  IF (NEW.ID IS NULL) THEN NEW.ID = NEXT VALUE FOR GEN_KL_STATUS_DISABILITY_ID;
END^

CREATE TRIGGER KL_CODETITLE_DOCTOR_BI FOR KL_CODETITLE_DOCTOR
ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
  IF (NEW.ID IS NULL) THEN NEW.ID = NEXT VALUE FOR GEN_KL_CODETITLE_DOCTOR_ID;
END^

/* Staff rows carry the post's short title as printed on certificates; keep
   them in step when a post's short title is corrected. */
CREATE TRIGGER KL_CODETITLE_DOCTOR_AU FOR KL_CODETITLE_DOCTOR
ACTIVE AFTER UPDATE POSITION 0
AS
BEGIN
  IF (NEW.SHORT_NAME IS DISTINCT FROM OLD.SHORT_NAME) THEN
    UPDATE BD_EMPLOYEE SET TREAT1_DOCTOR_ROLE = NEW.SHORT_NAME WHERE ID_ROLE = NEW.ID;
END^

CREATE TRIGGER BD_INSUREDS_BI FOR BD_INSUREDS
ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
  IF (NEW.ID IS NULL) THEN NEW.ID = NEXT VALUE FOR GEN_BD_INSUREDS_ID;
END^

CREATE TRIGGER KL_MKB10_BI FOR KL_MKB10
ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
  IF (NEW.ID IS NULL) THEN NEW.ID = NEXT VALUE FOR GEN_KL_MKB10_ID;
END^

CREATE TRIGGER BD_EMPLOYEE_BIU FOR BD_EMPLOYEE
ACTIVE BEFORE INSERT OR UPDATE POSITION 0
AS
BEGIN
  IF (INSERTING AND NEW.ID IS NULL) THEN NEW.ID = NEXT VALUE FOR GEN_BD_EMPLOYEE_ID;
  IF (NEW.IS_CHIEF IS NULL) THEN NEW.IS_CHIEF = 0;
  /* The printed title follows the post. */
  IF (NEW.ID_ROLE IS NOT NULL) THEN
    SELECT SHORT_NAME FROM KL_CODETITLE_DOCTOR WHERE ID = NEW.ID_ROLE
      INTO NEW.TREAT1_DOCTOR_ROLE;
END^

/* Exactly one institution is the current one (NOW_LPU = 1) whenever the
   table has rows: marking a row clears the mark elsewhere, the first row
   becomes current, the mark cannot simply be removed from the only current
   row, and deleting the current row passes the mark on. */
CREATE TRIGGER KL_LPU_BIU FOR KL_LPU
ACTIVE BEFORE INSERT OR UPDATE POSITION 0
AS
BEGIN
  IF (INSERTING AND NEW.ID IS NULL) THEN NEW.ID = NEXT VALUE FOR GEN_KL_LPU_ID;
  NEW.NOW_LPU = IIF(COALESCE(NEW.NOW_LPU, 0) > 0, 1, 0);
  IF (NEW.NOW_LPU = 0) THEN
  BEGIN
    IF (NOT EXISTS(SELECT 1 FROM KL_LPU WHERE NOW_LPU = 1 AND ID <> NEW.ID)) THEN
      NEW.NOW_LPU = 1;
  END
END^

CREATE TRIGGER KL_LPU_AIU FOR KL_LPU
ACTIVE AFTER INSERT OR UPDATE POSITION 0
AS
BEGIN
  IF (NEW.NOW_LPU = 1) THEN
    UPDATE KL_LPU SET NOW_LPU = 0 WHERE NOW_LPU = 1 AND ID <> NEW.ID;
END^

CREATE TRIGGER KL_LPU_AD FOR KL_LPU
ACTIVE AFTER DELETE POSITION 0
AS
BEGIN
  IF (OLD.NOW_LPU = 1) THEN
    UPDATE KL_LPU SET NOW_LPU = 1 WHERE ID = (SELECT MIN(ID) FROM KL_LPU);
END^

/* The program never writes CREATE_DATE, MODIFY_DATE and CLOSE_DATE; the
   database keeps them: creation day (never changed afterwards), day of the
   last write, and the day the certificate was closed (cleared on reopening). */
CREATE TRIGGER BD_HL_BI FOR BD_HL
ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
  IF (NEW.ID IS NULL) THEN NEW.ID = NEXT VALUE FOR GEN_BD_HL_ID;
  IF (NEW.CREATE_DATE IS NULL) THEN NEW.CREATE_DATE = CURRENT_DATE;
  NEW.MODIFY_DATE = CURRENT_DATE;
  IF (COALESCE(NEW.IS_CLOSED, 0) > 0) THEN
  BEGIN
    IF (NEW.CLOSE_DATE IS NULL) THEN NEW.CLOSE_DATE = CURRENT_DATE;
  END
  ELSE
    NEW.CLOSE_DATE = NULL;
END^

CREATE TRIGGER BD_HL_BU FOR BD_HL
ACTIVE BEFORE UPDATE POSITION 0
AS
BEGIN
  NEW.CREATE_DATE = COALESCE(OLD.CREATE_DATE, NEW.CREATE_DATE);
  NEW.MODIFY_DATE = CURRENT_DATE;
  IF (COALESCE(NEW.IS_CLOSED, 0) > 0) THEN
  BEGIN
    IF (COALESCE(OLD.IS_CLOSED, 0) <= 0) THEN
      NEW.CLOSE_DATE = CURRENT_DATE;
    ELSE
      NEW.CLOSE_DATE = COALESCE(NEW.CLOSE_DATE, OLD.CLOSE_DATE, CURRENT_DATE);
  END
  ELSE
    NEW.CLOSE_DATE = NULL;
END^

/* ---------------------------------------------------------------- procedures */

CREATE PROCEDURE LANERIX_GET_VER
RETURNS (VER INTEGER)
AS
BEGIN
  VER = 10;
  SUSPEND;
END^

SET TERM ; ^

COMMIT;

/* ------------------------------------------------------------ reference data */

/* Causes of incapacity (IS_DOPCODE 0) and additional causes (IS_DOPCODE 1). */
INSERT INTO KL_CAUSE_DISABILITY (CODE, NAME, IS_DOPCODE) VALUES ('01', 'Заболевание', 0);
INSERT INTO KL_CAUSE_DISABILITY (CODE, NAME, IS_DOPCODE) VALUES ('02', 'Травма', 0);
INSERT INTO KL_CAUSE_DISABILITY (CODE, NAME, IS_DOPCODE) VALUES ('03', 'Карантин', 0);
INSERT INTO KL_CAUSE_DISABILITY (CODE, NAME, IS_DOPCODE) VALUES ('04', 'Несчастный случай на производстве или его последствия', 0);
INSERT INTO KL_CAUSE_DISABILITY (CODE, NAME, IS_DOPCODE) VALUES ('05', 'Отпуск по беременности и родам', 0);
INSERT INTO KL_CAUSE_DISABILITY (CODE, NAME, IS_DOPCODE) VALUES ('06', 'Протезирование в стационаре', 0);
INSERT INTO KL_CAUSE_DISABILITY (CODE, NAME, IS_DOPCODE) VALUES ('07', 'Профессиональное заболевание или его обострение', 0);
INSERT INTO KL_CAUSE_DISABILITY (CODE, NAME, IS_DOPCODE) VALUES ('08', 'Долечивание в санатории', 0);
INSERT INTO KL_CAUSE_DISABILITY (CODE, NAME, IS_DOPCODE) VALUES ('09', 'Уход за больным членом семьи', 0);
INSERT INTO KL_CAUSE_DISABILITY (CODE, NAME, IS_DOPCODE) VALUES ('10', 'Иное состояние (отравление, проведение сложных урологических, гинекологических, проктологических и других исследований, манипуляций, процедур)', 0);
INSERT INTO KL_CAUSE_DISABILITY (CODE, NAME, IS_DOPCODE) VALUES ('11', 'Заболевание, указанное в пункте 1 Перечня социально значимых заболеваний', 0);
INSERT INTO KL_CAUSE_DISABILITY (CODE, NAME, IS_DOPCODE) VALUES ('12', 'Уход за ребенком в возрасте до 7 лет, больным заболеванием, включенным в перечень заболеваний', 0);
INSERT INTO KL_CAUSE_DISABILITY (CODE, NAME, IS_DOPCODE) VALUES ('13', 'Уход за ребенком-инвалидом', 0);
INSERT INTO KL_CAUSE_DISABILITY (CODE, NAME, IS_DOPCODE) VALUES ('14', 'Уход за ребенком при поствакцинальном осложнении или злокачественном новообразовании', 0);
INSERT INTO KL_CAUSE_DISABILITY (CODE, NAME, IS_DOPCODE) VALUES ('15', 'Уход за ВИЧ-инфицированным ребенком', 0);
INSERT INTO KL_CAUSE_DISABILITY (CODE, NAME, IS_DOPCODE) VALUES ('017', 'Лечение в специализированном санатории', 1);
INSERT INTO KL_CAUSE_DISABILITY (CODE, NAME, IS_DOPCODE) VALUES ('018', 'Санаторно-курортное лечение в связи с несчастным случаем на производстве в период временной нетрудоспособности (до долечивания)', 1);
INSERT INTO KL_CAUSE_DISABILITY (CODE, NAME, IS_DOPCODE) VALUES ('019', 'Лечение в клинике научно-исследовательского учреждения (института) курортологии, физиотерапии и реабилитации', 1);
INSERT INTO KL_CAUSE_DISABILITY (CODE, NAME, IS_DOPCODE) VALUES ('020', 'Дополнительный отпуск по беременности и родам', 1);
INSERT INTO KL_CAUSE_DISABILITY (CODE, NAME, IS_DOPCODE) VALUES ('021', 'Заболевание или травма, наступившие вследствие алкогольного, наркотического, токсического опьянения или действий, связанных с таким опьянением', 1);

/* Relation of the family member cared for. */
INSERT INTO KL_RELATIVE_LINK (CODE, NAME) VALUES ('38', 'Мать');
INSERT INTO KL_RELATIVE_LINK (CODE, NAME) VALUES ('39', 'Отец');
INSERT INTO KL_RELATIVE_LINK (CODE, NAME) VALUES ('40', 'Опекун');
INSERT INTO KL_RELATIVE_LINK (CODE, NAME) VALUES ('41', 'Попечитель');
INSERT INTO KL_RELATIVE_LINK (CODE, NAME) VALUES ('42', 'Иной родственник, фактически осуществляющий уход за больным членом семьи');

/* Breaches of the prescribed regime. */
INSERT INTO KL_VIOLATION_TREATMENT (CODE, NAME) VALUES ('23', 'Несоблюдение предписанного режима, самовольный уход из стационара, выезд на лечение в другой административный район без разрешения лечащего врача');
INSERT INTO KL_VIOLATION_TREATMENT (CODE, NAME) VALUES ('24', 'Несвоевременная явка на прием к врачу');
INSERT INTO KL_VIOLATION_TREATMENT (CODE, NAME) VALUES ('25', 'Выход на работу без выписки');
INSERT INTO KL_VIOLATION_TREATMENT (CODE, NAME) VALUES ('26', 'Отказ от направления в учреждение медико-социальной экспертизы');
INSERT INTO KL_VIOLATION_TREATMENT (CODE, NAME) VALUES ('27', 'Несвоевременная явка в учреждение медико-социальной экспертизы');
INSERT INTO KL_VIOLATION_TREATMENT (CODE, NAME) VALUES ('28', 'Другие нарушения');

/* Other outcome ("Иное"). */
INSERT INTO KL_STATUS_DISABILITY (CODE, NAME) VALUES ('31', 'Продолжает болеть');
INSERT INTO KL_STATUS_DISABILITY (CODE, NAME) VALUES ('32', 'Установлена инвалидность');
INSERT INTO KL_STATUS_DISABILITY (CODE, NAME) VALUES ('33', 'Изменена группа инвалидности');
INSERT INTO KL_STATUS_DISABILITY (CODE, NAME) VALUES ('34', 'Умер');
INSERT INTO KL_STATUS_DISABILITY (CODE, NAME) VALUES ('35', 'Отказ от проведения медико-социальной экспертизы');
INSERT INTO KL_STATUS_DISABILITY (CODE, NAME) VALUES ('36', 'Явился трудоспособным');
INSERT INTO KL_STATUS_DISABILITY (CODE, NAME) VALUES ('37', 'Долечивание');

/* Posts of doctors and nurses. The codes 2001, 3009, 3010, 3036, 3074, 4005,
   4006, 4007, 4009, 4010, 4011, 4012, 7103 and 7301 are the posts that may
   issue a certificate for pregnancy and childbirth; the editor filters on them. */
/* The short names of the titles that may sign a pregnancy certificate are the
   ones the editor keeps for reason "05". */
INSERT INTO KL_CODETITLE_DOCTOR (CODE, FULL_NAME, SHORT_NAME) VALUES ('2001', 'Главный врач - врач-акушер-гинеколог', 'ЗАВЕД');
INSERT INTO KL_CODETITLE_DOCTOR (CODE, FULL_NAME, SHORT_NAME) VALUES ('3001', 'Врач-терапевт участковый', 'Терапевт');
INSERT INTO KL_CODETITLE_DOCTOR (CODE, FULL_NAME, SHORT_NAME) VALUES ('3002', 'Врач-хирург', 'Хирург');
INSERT INTO KL_CODETITLE_DOCTOR (CODE, FULL_NAME, SHORT_NAME) VALUES ('3003', 'Врач-педиатр участковый', 'Педиатр');
INSERT INTO KL_CODETITLE_DOCTOR (CODE, FULL_NAME, SHORT_NAME) VALUES ('3004', 'Врач-невролог', 'Невролог');
INSERT INTO KL_CODETITLE_DOCTOR (CODE, FULL_NAME, SHORT_NAME) VALUES ('3005', 'Врач-травматолог-ортопед', 'Травматол');
INSERT INTO KL_CODETITLE_DOCTOR (CODE, FULL_NAME, SHORT_NAME) VALUES ('3006', 'Врач-оториноларинголог', 'ЛОР');
INSERT INTO KL_CODETITLE_DOCTOR (CODE, FULL_NAME, SHORT_NAME) VALUES ('3007', 'Врач-офтальмолог', 'Окулист');
INSERT INTO KL_CODETITLE_DOCTOR (CODE, FULL_NAME, SHORT_NAME) VALUES ('3009', 'Врач-акушер-гинеколог', 'АКУШ ГИН');
INSERT INTO KL_CODETITLE_DOCTOR (CODE, FULL_NAME, SHORT_NAME) VALUES ('3010', 'Врач-акушер-гинеколог цехового врачебного участка', 'АКУШ ГИН');
INSERT INTO KL_CODETITLE_DOCTOR (CODE, FULL_NAME, SHORT_NAME) VALUES ('3036', 'Врач общей практики (семейный врач)', 'ТЕРАП ОБЩ');
INSERT INTO KL_CODETITLE_DOCTOR (CODE, FULL_NAME, SHORT_NAME) VALUES ('3074', 'Заведующий женской консультацией - врач-акушер-гинеколог', 'ЗАВЕД');
INSERT INTO KL_CODETITLE_DOCTOR (CODE, FULL_NAME, SHORT_NAME) VALUES ('4005', 'Акушерка', 'АКУШЕРКА');
INSERT INTO KL_CODETITLE_DOCTOR (CODE, FULL_NAME, SHORT_NAME) VALUES ('4006', 'Старшая акушерка', 'АКУШЕРКА');
INSERT INTO KL_CODETITLE_DOCTOR (CODE, FULL_NAME, SHORT_NAME) VALUES ('4007', 'Фельдшер', 'ФЕЛЬДШЕР');
INSERT INTO KL_CODETITLE_DOCTOR (CODE, FULL_NAME, SHORT_NAME) VALUES ('4009', 'Заведующий фельдшерско-акушерским пунктом - фельдшер', 'ЗАВЕД');
INSERT INTO KL_CODETITLE_DOCTOR (CODE, FULL_NAME, SHORT_NAME) VALUES ('4010', 'Заведующий фельдшерско-акушерским пунктом - акушерка', 'ЗАВЕД');
INSERT INTO KL_CODETITLE_DOCTOR (CODE, FULL_NAME, SHORT_NAME) VALUES ('4011', 'Заведующий здравпунктом - фельдшер', 'ЗАВЕД');
INSERT INTO KL_CODETITLE_DOCTOR (CODE, FULL_NAME, SHORT_NAME) VALUES ('4012', 'Фельдшер здравпункта', 'ФЕЛЬДШЕР');
INSERT INTO KL_CODETITLE_DOCTOR (CODE, FULL_NAME, SHORT_NAME) VALUES ('7103', 'Заведующий акушерским отделением - врач-акушер-гинеколог', 'ЗАВЕД');
INSERT INTO KL_CODETITLE_DOCTOR (CODE, FULL_NAME, SHORT_NAME) VALUES ('7301', 'Заведующий отделением патологии беременности - врач-акушер-гинеколог', 'ЗАВЕД');
INSERT INTO KL_CODETITLE_DOCTOR (CODE, FULL_NAME, SHORT_NAME) VALUES ('9001', 'Председатель врачебной комиссии', 'Пред ВК');

/* ICD-10 starter set: classes, blocks and codes. The full classifier is
   loaded separately; these rows let a new database work at once. */
INSERT INTO KL_MKB10 (ID, PARENT, NAME, NO_CLASS, NO_BLOCK, CODE) VALUES (1, 0, 'Некоторые инфекционные и паразитарные болезни (A00-B99)', 1, NULL, NULL);
INSERT INTO KL_MKB10 (ID, PARENT, NAME, NO_CLASS, NO_BLOCK, CODE) VALUES (2, 1, 'Кишечные инфекции', 1, 'A00-A09', NULL);
INSERT INTO KL_MKB10 (ID, PARENT, NAME, NO_CLASS, NO_BLOCK, CODE) VALUES (3, 2, 'Холера, вызванная холерным вибрионом 01, биовар cholerae', 1, 'A00-A09', 'A00.0');
INSERT INTO KL_MKB10 (ID, PARENT, NAME, NO_CLASS, NO_BLOCK, CODE) VALUES (4, 2, 'Вирусная кишечная инфекция неуточненная', 1, 'A00-A09', 'A08.4');
INSERT INTO KL_MKB10 (ID, PARENT, NAME, NO_CLASS, NO_BLOCK, CODE) VALUES (5, 2, 'Диарея и гастроэнтерит предположительно инфекционного происхождения', 1, 'A00-A09', 'A09');

INSERT INTO KL_MKB10 (ID, PARENT, NAME, NO_CLASS, NO_BLOCK, CODE) VALUES (6, 0, 'Новообразования (C00-D48)', 2, NULL, NULL);
INSERT INTO KL_MKB10 (ID, PARENT, NAME, NO_CLASS, NO_BLOCK, CODE) VALUES (7, 6, 'Злокачественные новообразования губы, полости рта и глотки', 2, 'C00-C14', NULL);
INSERT INTO KL_MKB10 (ID, PARENT, NAME, NO_CLASS, NO_BLOCK, CODE) VALUES (8, 7, 'Глотки неуточненной локализации', 2, 'C00-C14', 'C14.0');
INSERT INTO KL_MKB10 (ID, PARENT, NAME, NO_CLASS, NO_BLOCK, CODE) VALUES (9, 7, 'Гортаноглотки', 2, 'C00-C14', 'C14.1');
INSERT INTO KL_MKB10 (ID, PARENT, NAME, NO_CLASS, NO_BLOCK, CODE) VALUES (10, 7, 'Поражение губы, полости рта и глотки, выходящее за пределы одной и более вышеуказанных локализаций', 2, 'C00-C14', 'C14.8');

INSERT INTO KL_MKB10 (ID, PARENT, NAME, NO_CLASS, NO_BLOCK, CODE) VALUES (11, 0, 'Болезни системы кровообращения (I00-I99)', 9, NULL, NULL);
INSERT INTO KL_MKB10 (ID, PARENT, NAME, NO_CLASS, NO_BLOCK, CODE) VALUES (12, 11, 'Болезни вен, лимфатических сосудов и лимфатических узлов, не классифицированные в других рубриках', 9, 'I80-I89', NULL);
INSERT INTO KL_MKB10 (ID, PARENT, NAME, NO_CLASS, NO_BLOCK, CODE) VALUES (13, 12, 'Флебит и тромбофлебит поверхностных сосудов нижних конечностей', 9, 'I80-I89', 'I80.0');
INSERT INTO KL_MKB10 (ID, PARENT, NAME, NO_CLASS, NO_BLOCK, CODE) VALUES (14, 12, 'Варикозное расширение вен нижних конечностей без язвы или воспаления', 9, 'I80-I89', 'I83.9');
INSERT INTO KL_MKB10 (ID, PARENT, NAME, NO_CLASS, NO_BLOCK, CODE) VALUES (15, 12, 'Внутренний тромбированный геморрой', 9, 'I80-I89', 'I84.0');
INSERT INTO KL_MKB10 (ID, PARENT, NAME, NO_CLASS, NO_BLOCK, CODE) VALUES (16, 12, 'Внутренний геморрой без осложнения', 9, 'I80-I89', 'I84.2');
INSERT INTO KL_MKB10 (ID, PARENT, NAME, NO_CLASS, NO_BLOCK, CODE) VALUES (17, 12, 'Варикозное расширение вен пищевода без кровотечения', 9, 'I80-I89', 'I85.9');

INSERT INTO KL_MKB10 (ID, PARENT, NAME, NO_CLASS, NO_BLOCK, CODE) VALUES (18, 0, 'Болезни органов дыхания (J00-J99)', 10, NULL, NULL);
INSERT INTO KL_MKB10 (ID, PARENT, NAME, NO_CLASS, NO_BLOCK, CODE) VALUES (19, 18, 'Острые респираторные инфекции верхних дыхательных путей', 10, 'J00-J06', NULL);
INSERT INTO KL_MKB10 (ID, PARENT, NAME, NO_CLASS, NO_BLOCK, CODE) VALUES (20, 19, 'Острый назофарингит (насморк)', 10, 'J00-J06', 'J00');
INSERT INTO KL_MKB10 (ID, PARENT, NAME, NO_CLASS, NO_BLOCK, CODE) VALUES (21, 19, 'Острый фарингит неуточненный', 10, 'J00-J06', 'J02.9');
INSERT INTO KL_MKB10 (ID, PARENT, NAME, NO_CLASS, NO_BLOCK, CODE) VALUES (22, 19, 'Острая инфекция верхних дыхательных путей неуточненная', 10, 'J00-J06', 'J06.9');

INSERT INTO KL_MKB10 (ID, PARENT, NAME, NO_CLASS, NO_BLOCK, CODE) VALUES (23, 0, 'Болезни органов пищеварения (K00-K93)', 11, NULL, NULL);
INSERT INTO KL_MKB10 (ID, PARENT, NAME, NO_CLASS, NO_BLOCK, CODE) VALUES (24, 23, 'Болезни аппендикса [червеобразного отростка]', 11, 'K35-K38', NULL);
INSERT INTO KL_MKB10 (ID, PARENT, NAME, NO_CLASS, NO_BLOCK, CODE) VALUES (25, 24, 'Острый аппендицит с генерализованным перитонитом', 11, 'K35-K38', 'K35.0');
INSERT INTO KL_MKB10 (ID, PARENT, NAME, NO_CLASS, NO_BLOCK, CODE) VALUES (26, 24, 'Острый аппендицит, другой и неуточненный', 11, 'K35-K38', 'K35.8');
INSERT INTO KL_MKB10 (ID, PARENT, NAME, NO_CLASS, NO_BLOCK, CODE) VALUES (27, 24, 'Другие формы аппендицита', 11, 'K35-K38', 'K36');

INSERT INTO KL_MKB10 (ID, PARENT, NAME, NO_CLASS, NO_BLOCK, CODE) VALUES (28, 0, 'Симптомы, признаки и отклонения от нормы, выявленные при клинических и лабораторных исследованиях, не классифицированные в других рубриках (R00-R99)', 18, NULL, NULL);
INSERT INTO KL_MKB10 (ID, PARENT, NAME, NO_CLASS, NO_BLOCK, CODE) VALUES (29, 28, 'Общие симптомы и признаки', 18, 'R50-R69', NULL);
INSERT INTO KL_MKB10 (ID, PARENT, NAME, NO_CLASS, NO_BLOCK, CODE) VALUES (30, 29, 'Лихорадка с ознобом', 18, 'R50-R69', 'R50.0');
INSERT INTO KL_MKB10 (ID, PARENT, NAME, NO_CLASS, NO_BLOCK, CODE) VALUES (31, 29, 'Лихорадка неуточненная', 18, 'R50-R69', 'R50.9');
INSERT INTO KL_MKB10 (ID, PARENT, NAME, NO_CLASS, NO_BLOCK, CODE) VALUES (32, 29, 'Головная боль', 18, 'R50-R69', 'R51');

INSERT INTO KL_MKB10 (ID, PARENT, NAME, NO_CLASS, NO_BLOCK, CODE) VALUES (33, 0, 'Травмы, отравления и некоторые другие последствия воздействия внешних причин (S00-T98)', 19, NULL, NULL);
INSERT INTO KL_MKB10 (ID, PARENT, NAME, NO_CLASS, NO_BLOCK, CODE) VALUES (34, 33, 'Травмы запястья и кисти', 19, 'S60-S69', NULL);
INSERT INTO KL_MKB10 (ID, PARENT, NAME, NO_CLASS, NO_BLOCK, CODE) VALUES (35, 34, 'Ушиб пальца(ев) кисти без повреждения ногтевой пластинки', 19, 'S60-S69', 'S60.0');
INSERT INTO KL_MKB10 (ID, PARENT, NAME, NO_CLASS, NO_BLOCK, CODE) VALUES (36, 34, 'Перелом другого пальца кисти', 19, 'S60-S69', 'S62.6');

/* Rows added later take keys after the starter set. */
ALTER SEQUENCE GEN_KL_MKB10_ID RESTART WITH 1000;

/* The built-in administrator of a new database: login "admin", role 0.
   USER_PASSW holds no plain text but "pbkdf2-sha256$<iterations>$<salt hex>$<hash hex>"
   (PBKDF2-HMAC-SHA256, 100000 iterations, 16-byte salt, 32-byte hash) of the
   single-user default password. */
INSERT INTO BD_EMPLOYEE (ID, IDENT_NO, SURNAME, FIRSTNAME, USER_LOGIN, USER_PASSW, USER_ROLE)
VALUES (-1, 0, 'Администратор', 'Администратор', 'admin',
        'pbkdf2-sha256$100000$3b24fc8dcc3737de07a7055ca6d32f0d$a7c3192937834465d3e3695d6ded81fb811522cf85cc387672e049abd95177cb',
        0);

COMMIT;
