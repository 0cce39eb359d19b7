/*
  Certificate database: the ICD-10 classifier (МКБ-10).

  All 22 classes, their blocks and the three-character categories with their
  names, as the three-level tree of KL_MKB10: a class has PARENT 0, a block
  hangs under its class, a category under its block; NO_CLASS and NO_BLOCK
  repeat the class number and the block label on every row below them.

  The rows are merged, never replaced: a class is found by its number, a block
  by its label, a category by its code. A row that exists keeps its ID (the
  certificates refer to it by ID_MKB10) and gets the name and parent given
  here; a missing row is added with a new ID. Rows this file does not name
  (four-character codes, for one) are left as they are. Running the file
  again changes nothing.
*/

SET SQL DIALECT 3;

/* ------------------------------------------------------------------ classes */

MERGE INTO KL_MKB10 T
USING (
  SELECT 1 NO_CLASS, CAST('Некоторые инфекционные и паразитарные болезни (A00-B99)' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
  SELECT 2, 'Новообразования (C00-D48)' FROM RDB$DATABASE UNION ALL
  SELECT 3, 'Болезни крови, кроветворных органов и отдельные нарушения, вовлекающие иммунный механизм (D50-D89)' FROM RDB$DATABASE UNION ALL
  SELECT 4, 'Болезни эндокринной системы, расстройства питания и нарушения обмена веществ (E00-E90)' FROM RDB$DATABASE UNION ALL
  SELECT 5, 'Психические расстройства и расстройства поведения (F00-F99)' FROM RDB$DATABASE UNION ALL
  SELECT 6, 'Болезни нервной системы (G00-G99)' FROM RDB$DATABASE UNION ALL
  SELECT 7, 'Болезни глаза и его придаточного аппарата (H00-H59)' FROM RDB$DATABASE UNION ALL
  SELECT 8, 'Болезни уха и сосцевидного отростка (H60-H95)' FROM RDB$DATABASE UNION ALL
  SELECT 9, 'Болезни системы кровообращения (I00-I99)' FROM RDB$DATABASE UNION ALL
  SELECT 10, 'Болезни органов дыхания (J00-J99)' FROM RDB$DATABASE UNION ALL
  SELECT 11, 'Болезни органов пищеварения (K00-K93)' FROM RDB$DATABASE UNION ALL
  SELECT 12, 'Болезни кожи и подкожной клетчатки (L00-L99)' FROM RDB$DATABASE UNION ALL
  SELECT 13, 'Болезни костно-мышечной системы и соединительной ткани (M00-M99)' FROM RDB$DATABASE UNION ALL
  SELECT 14, 'Болезни мочеполовой системы (N00-N99)' FROM RDB$DATABASE UNION ALL
  SELECT 15, 'Беременность, роды и послеродовой период (O00-O99)' FROM RDB$DATABASE UNION ALL
  SELECT 16, 'Отдельные состояния, возникающие в перинатальном периоде (P00-P96)' FROM RDB$DATABASE UNION ALL
  SELECT 17, 'Врожденные аномалии [пороки развития], деформации и хромосомные нарушения (Q00-Q99)' FROM RDB$DATABASE UNION ALL
  SELECT 18, 'Симптомы, признаки и отклонения от нормы, выявленные при клинических и лабораторных исследованиях, не классифицированные в других рубриках (R00-R99)' FROM RDB$DATABASE UNION ALL
  SELECT 19, 'Травмы, отравления и некоторые другие последствия воздействия внешних причин (S00-T98)' FROM RDB$DATABASE UNION ALL
  SELECT 20, 'Внешние причины заболеваемости и смертности (V01-Y98)' FROM RDB$DATABASE UNION ALL
  SELECT 21, 'Факторы, влияющие на состояние здоровья населения и обращения в учреждения здравоохранения (Z00-Z99)' FROM RDB$DATABASE UNION ALL
  SELECT 22, 'Коды для особых целей (U00-U85)' FROM RDB$DATABASE
) S
ON T.PARENT = 0 AND T.NO_CLASS = S.NO_CLASS
WHEN MATCHED THEN UPDATE SET NAME = S.NAME, NO_BLOCK = NULL, CODE = NULL
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (0, S.NAME, S.NO_CLASS, NULL, NULL);

/* ------------------------------------------------------------------- blocks */

/* 1. Некоторые инфекционные и паразитарные болезни (A00-B99) */
MERGE INTO KL_MKB10 T
USING (
  SELECT K.ID PARENT, K.NO_CLASS, B.NO_BLOCK, B.NAME
  FROM (
    SELECT CAST('A00-A09' AS VARCHAR(20)) NO_BLOCK, CAST('Кишечные инфекции' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'A15-A19', 'Туберкулез' FROM RDB$DATABASE UNION ALL
    SELECT 'A20-A28', 'Отдельные зоонозные бактериальные болезни' FROM RDB$DATABASE UNION ALL
    SELECT 'A30-A49', 'Другие бактериальные болезни' FROM RDB$DATABASE UNION ALL
    SELECT 'A50-A64', 'Инфекции, передающиеся преимущественно половым путем' FROM RDB$DATABASE UNION ALL
    SELECT 'A65-A69', 'Другие болезни, вызываемые спирохетами' FROM RDB$DATABASE UNION ALL
    SELECT 'A70-A74', 'Другие болезни, вызываемые хламидиями' FROM RDB$DATABASE UNION ALL
    SELECT 'A75-A79', 'Риккетсиозы' FROM RDB$DATABASE UNION ALL
    SELECT 'A80-A89', 'Вирусные инфекции центральной нервной системы' FROM RDB$DATABASE UNION ALL
    SELECT 'A90-A99', 'Вирусные лихорадки, передаваемые членистоногими, и вирусные геморрагические лихорадки' FROM RDB$DATABASE UNION ALL
    SELECT 'B00-B09', 'Вирусные инфекции, характеризующиеся поражениями кожи и слизистых оболочек' FROM RDB$DATABASE UNION ALL
    SELECT 'B15-B19', 'Вирусный гепатит' FROM RDB$DATABASE UNION ALL
    SELECT 'B20-B24', 'Болезнь, вызванная вирусом иммунодефицита человека [ВИЧ]' FROM RDB$DATABASE UNION ALL
    SELECT 'B25-B34', 'Другие вирусные болезни' FROM RDB$DATABASE UNION ALL
    SELECT 'B35-B49', 'Микозы' FROM RDB$DATABASE UNION ALL
    SELECT 'B50-B64', 'Протозойные болезни' FROM RDB$DATABASE UNION ALL
    SELECT 'B65-B83', 'Гельминтозы' FROM RDB$DATABASE UNION ALL
    SELECT 'B85-B89', 'Педикулез, акариаз и другие инфестации' FROM RDB$DATABASE UNION ALL
    SELECT 'B90-B94', 'Последствия инфекционных и паразитарных болезней' FROM RDB$DATABASE UNION ALL
    SELECT 'B95-B98', 'Бактериальные, вирусные и другие инфекционные агенты' FROM RDB$DATABASE UNION ALL
    SELECT 'B99', 'Другие инфекционные болезни' FROM RDB$DATABASE
  ) B
  JOIN KL_MKB10 K ON K.ID = (SELECT MIN(ID) FROM KL_MKB10 WHERE PARENT = 0 AND NO_CLASS = 1)
) S
ON T.PARENT <> 0 AND COALESCE(T.CODE, '') = '' AND T.NO_BLOCK = S.NO_BLOCK
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, CODE = NULL
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, NULL);

/* 2. Новообразования (C00-D48) */
MERGE INTO KL_MKB10 T
USING (
  SELECT K.ID PARENT, K.NO_CLASS, B.NO_BLOCK, B.NAME
  FROM (
    SELECT CAST('C00-C14' AS VARCHAR(20)) NO_BLOCK, CAST('Злокачественные новообразования губы, полости рта и глотки' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'C15-C26', 'Злокачественные новообразования органов пищеварения' FROM RDB$DATABASE UNION ALL
    SELECT 'C30-C39', 'Злокачественные новообразования органов дыхания и грудной клетки' FROM RDB$DATABASE UNION ALL
    SELECT 'C40-C41', 'Злокачественные новообразования костей и суставных хрящей' FROM RDB$DATABASE UNION ALL
    SELECT 'C43-C44', 'Меланома и другие злокачественные новообразования кожи' FROM RDB$DATABASE UNION ALL
    SELECT 'C45-C49', 'Злокачественные новообразования мезотелиальной и мягких тканей' FROM RDB$DATABASE UNION ALL
    SELECT 'C50', 'Злокачественное новообразование молочной железы' FROM RDB$DATABASE UNION ALL
    SELECT 'C51-C58', 'Злокачественные новообразования женских половых органов' FROM RDB$DATABASE UNION ALL
    SELECT 'C60-C63', 'Злокачественные новообразования мужских половых органов' FROM RDB$DATABASE UNION ALL
    SELECT 'C64-C68', 'Злокачественные новообразования мочевых путей' FROM RDB$DATABASE UNION ALL
    SELECT 'C69-C72', 'Злокачественные новообразования глаза, головного мозга и других отделов центральной нервной системы' FROM RDB$DATABASE UNION ALL
    SELECT 'C73-C75', 'Злокачественные новообразования щитовидной и других эндокринных желез' FROM RDB$DATABASE UNION ALL
    SELECT 'C76-C80', 'Злокачественные новообразования неточно обозначенных, вторичных и неуточненных локализаций' FROM RDB$DATABASE UNION ALL
    SELECT 'C81-C96', 'Злокачественные новообразования лимфоидной, кроветворной и родственных им тканей' FROM RDB$DATABASE UNION ALL
    SELECT 'C97', 'Злокачественные новообразования самостоятельных (первичных) множественных локализаций' FROM RDB$DATABASE UNION ALL
    SELECT 'D00-D09', 'Новообразования in situ' FROM RDB$DATABASE UNION ALL
    SELECT 'D10-D36', 'Доброкачественные новообразования' FROM RDB$DATABASE UNION ALL
    SELECT 'D37-D48', 'Новообразования неопределенного или неизвестного характера' FROM RDB$DATABASE
  ) B
  JOIN KL_MKB10 K ON K.ID = (SELECT MIN(ID) FROM KL_MKB10 WHERE PARENT = 0 AND NO_CLASS = 2)
) S
ON T.PARENT <> 0 AND COALESCE(T.CODE, '') = '' AND T.NO_BLOCK = S.NO_BLOCK
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, CODE = NULL
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, NULL);

/* 3. Болезни крови, кроветворных органов и отдельные нарушения, вовлекающие иммунный механизм (D50-D89) */
MERGE INTO KL_MKB10 T
USING (
  SELECT K.ID PARENT, K.NO_CLASS, B.NO_BLOCK, B.NAME
  FROM (
    SELECT CAST('D50-D53' AS VARCHAR(20)) NO_BLOCK, CAST('Анемии, связанные с питанием' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'D55-D59', 'Гемолитические анемии' FROM RDB$DATABASE UNION ALL
    SELECT 'D60-D64', 'Апластические и другие анемии' FROM RDB$DATABASE UNION ALL
    SELECT 'D65-D69', 'Нарушения свертываемости крови, пурпура и другие геморрагические состояния' FROM RDB$DATABASE UNION ALL
    SELECT 'D70-D77', 'Другие болезни крови и кроветворных органов' FROM RDB$DATABASE UNION ALL
    SELECT 'D80-D89', 'Отдельные нарушения, вовлекающие иммунный механизм' FROM RDB$DATABASE
  ) B
  JOIN KL_MKB10 K ON K.ID = (SELECT MIN(ID) FROM KL_MKB10 WHERE PARENT = 0 AND NO_CLASS = 3)
) S
ON T.PARENT <> 0 AND COALESCE(T.CODE, '') = '' AND T.NO_BLOCK = S.NO_BLOCK
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, CODE = NULL
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, NULL);

/* 4. Болезни эндокринной системы, расстройства питания и нарушения обмена веществ (E00-E90) */
MERGE INTO KL_MKB10 T
USING (
  SELECT K.ID PARENT, K.NO_CLASS, B.NO_BLOCK, B.NAME
  FROM (
    SELECT CAST('E00-E07' AS VARCHAR(20)) NO_BLOCK, CAST('Болезни щитовидной железы' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'E10-E14', 'Сахарный диабет' FROM RDB$DATABASE UNION ALL
    SELECT 'E15-E16', 'Другие нарушения регуляции глюкозы и внутренней секреции поджелудочной железы' FROM RDB$DATABASE UNION ALL
    SELECT 'E20-E35', 'Нарушения других эндокринных желез' FROM RDB$DATABASE UNION ALL
    SELECT 'E40-E46', 'Недостаточность питания' FROM RDB$DATABASE UNION ALL
    SELECT 'E50-E64', 'Другие виды недостаточности питания' FROM RDB$DATABASE UNION ALL
    SELECT 'E65-E68', 'Ожирение и другие виды избыточности питания' FROM RDB$DATABASE UNION ALL
    SELECT 'E70-E90', 'Нарушения обмена веществ' FROM RDB$DATABASE
  ) B
  JOIN KL_MKB10 K ON K.ID = (SELECT MIN(ID) FROM KL_MKB10 WHERE PARENT = 0 AND NO_CLASS = 4)
) S
ON T.PARENT <> 0 AND COALESCE(T.CODE, '') = '' AND T.NO_BLOCK = S.NO_BLOCK
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, CODE = NULL
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, NULL);

/* 5. Психические расстройства и расстройства поведения (F00-F99) */
MERGE INTO KL_MKB10 T
USING (
  SELECT K.ID PARENT, K.NO_CLASS, B.NO_BLOCK, B.NAME
  FROM (
    SELECT CAST('F00-F09' AS VARCHAR(20)) NO_BLOCK, CAST('Органические, включая симптоматические, психические расстройства' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'F10-F19', 'Психические расстройства и расстройства поведения, связанные с употреблением психоактивных веществ' FROM RDB$DATABASE UNION ALL
    SELECT 'F20-F29', 'Шизофрения, шизотипические и бредовые расстройства' FROM RDB$DATABASE UNION ALL
    SELECT 'F30-F39', 'Расстройства настроения [аффективные расстройства]' FROM RDB$DATABASE UNION ALL
    SELECT 'F40-F48', 'Невротические, связанные со стрессом, и соматоформные расстройства' FROM RDB$DATABASE UNION ALL
    SELECT 'F50-F59', 'Поведенческие синдромы, связанные с физиологическими нарушениями и физическими факторами' FROM RDB$DATABASE UNION ALL
    SELECT 'F60-F69', 'Расстройства личности и поведения в зрелом возрасте' FROM RDB$DATABASE UNION ALL
    SELECT 'F70-F79', 'Умственная отсталость' FROM RDB$DATABASE UNION ALL
    SELECT 'F80-F89', 'Расстройства психологического развития' FROM RDB$DATABASE UNION ALL
    SELECT 'F90-F98', 'Эмоциональные расстройства и расстройства поведения, начинающиеся обычно в детском и подростковом возрасте' FROM RDB$DATABASE UNION ALL
    SELECT 'F99', 'Психическое расстройство без дополнительных уточнений' FROM RDB$DATABASE
  ) B
  JOIN KL_MKB10 K ON K.ID = (SELECT MIN(ID) FROM KL_MKB10 WHERE PARENT = 0 AND NO_CLASS = 5)
) S
ON T.PARENT <> 0 AND COALESCE(T.CODE, '') = '' AND T.NO_BLOCK = S.NO_BLOCK
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, CODE = NULL
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, NULL);

/* 6. Болезни нервной системы (G00-G99) */
MERGE INTO KL_MKB10 T
USING (
  SELECT K.ID PARENT, K.NO_CLASS, B.NO_BLOCK, B.NAME
  FROM (
    SELECT CAST('G00-G09' AS VARCHAR(20)) NO_BLOCK, CAST('Воспалительные болезни центральной нервной системы' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'G10-G14', 'Системные атрофии, поражающие преимущественно центральную нервную систему' FROM RDB$DATABASE UNION ALL
    SELECT 'G20-G26', 'Экстрапирамидные и другие двигательные нарушения' FROM RDB$DATABASE UNION ALL
    SELECT 'G30-G32', 'Другие дегенеративные болезни нервной системы' FROM RDB$DATABASE UNION ALL
    SELECT 'G35-G37', 'Демиелинизирующие болезни центральной нервной системы' FROM RDB$DATABASE UNION ALL
    SELECT 'G40-G47', 'Эпизодические и пароксизмальные расстройства' FROM RDB$DATABASE UNION ALL
    SELECT 'G50-G59', 'Поражения отдельных нервов, нервных корешков и сплетений' FROM RDB$DATABASE UNION ALL
    SELECT 'G60-G64', 'Полиневропатии и другие поражения периферической нервной системы' FROM RDB$DATABASE UNION ALL
    SELECT 'G70-G73', 'Болезни нервно-мышечного синапса и мышц' FROM RDB$DATABASE UNION ALL
    SELECT 'G80-G83', 'Церебральный паралич и другие паралитические синдромы' FROM RDB$DATABASE UNION ALL
    SELECT 'G90-G99', 'Другие нарушения нервной системы' FROM RDB$DATABASE
  ) B
  JOIN KL_MKB10 K ON K.ID = (SELECT MIN(ID) FROM KL_MKB10 WHERE PARENT = 0 AND NO_CLASS = 6)
) S
ON T.PARENT <> 0 AND COALESCE(T.CODE, '') = '' AND T.NO_BLOCK = S.NO_BLOCK
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, CODE = NULL
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, NULL);

/* 7. Болезни глаза и его придаточного аппарата (H00-H59) */
MERGE INTO KL_MKB10 T
USING (
  SELECT K.ID PARENT, K.NO_CLASS, B.NO_BLOCK, B.NAME
  FROM (
    SELECT CAST('H00-H06' AS VARCHAR(20)) NO_BLOCK, CAST('Болезни век, слезных путей и глазницы' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'H10-H13', 'Болезни конъюнктивы' FROM RDB$DATABASE UNION ALL
    SELECT 'H15-H22', 'Болезни склеры, роговицы, радужной оболочки и цилиарного тела' FROM RDB$DATABASE UNION ALL
    SELECT 'H25-H28', 'Болезни хрусталика' FROM RDB$DATABASE UNION ALL
    SELECT 'H30-H36', 'Болезни сосудистой оболочки и сетчатки' FROM RDB$DATABASE UNION ALL
    SELECT 'H40-H42', 'Глаукома' FROM RDB$DATABASE UNION ALL
    SELECT 'H43-H45', 'Болезни стекловидного тела и глазного яблока' FROM RDB$DATABASE UNION ALL
    SELECT 'H46-H48', 'Болезни зрительного нерва и зрительных путей' FROM RDB$DATABASE UNION ALL
    SELECT 'H49-H52', 'Болезни мышц глаза, нарушения содружественного движения глаз, аккомодации и рефракции' FROM RDB$DATABASE UNION ALL
    SELECT 'H53-H54', 'Зрительные расстройства и слепота' FROM RDB$DATABASE UNION ALL
    SELECT 'H55-H59', 'Другие болезни глаза и его придаточного аппарата' FROM RDB$DATABASE
  ) B
  JOIN KL_MKB10 K ON K.ID = (SELECT MIN(ID) FROM KL_MKB10 WHERE PARENT = 0 AND NO_CLASS = 7)
) S
ON T.PARENT <> 0 AND COALESCE(T.CODE, '') = '' AND T.NO_BLOCK = S.NO_BLOCK
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, CODE = NULL
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, NULL);

/* 8. Болезни уха и сосцевидного отростка (H60-H95) */
MERGE INTO KL_MKB10 T
USING (
  SELECT K.ID PARENT, K.NO_CLASS, B.NO_BLOCK, B.NAME
  FROM (
    SELECT CAST('H60-H62' AS VARCHAR(20)) NO_BLOCK, CAST('Болезни наружного уха' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'H65-H75', 'Болезни среднего уха и сосцевидного отростка' FROM RDB$DATABASE UNION ALL
    SELECT 'H80-H83', 'Болезни внутреннего уха' FROM RDB$DATABASE UNION ALL
    SELECT 'H90-H95', 'Другие болезни уха' FROM RDB$DATABASE
  ) B
  JOIN KL_MKB10 K ON K.ID = (SELECT MIN(ID) FROM KL_MKB10 WHERE PARENT = 0 AND NO_CLASS = 8)
) S
ON T.PARENT <> 0 AND COALESCE(T.CODE, '') = '' AND T.NO_BLOCK = S.NO_BLOCK
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, CODE = NULL
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, NULL);

/* 9. Болезни системы кровообращения (I00-I99) */
MERGE INTO KL_MKB10 T
USING (
  SELECT K.ID PARENT, K.NO_CLASS, B.NO_BLOCK, B.NAME
  FROM (
    SELECT CAST('I00-I02' AS VARCHAR(20)) NO_BLOCK, CAST('Острая ревматическая лихорадка' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'I05-I09', 'Хронические ревматические болезни сердца' FROM RDB$DATABASE UNION ALL
    SELECT 'I10-I15', 'Болезни, характеризующиеся повышенным кровяным давлением' FROM RDB$DATABASE UNION ALL
    SELECT 'I20-I25', 'Ишемическая болезнь сердца' FROM RDB$DATABASE UNION ALL
    SELECT 'I26-I28', 'Легочное сердце и нарушения легочного кровообращения' FROM RDB$DATABASE UNION ALL
    SELECT 'I30-I52', 'Другие болезни сердца' FROM RDB$DATABASE UNION ALL
    SELECT 'I60-I69', 'Цереброваскулярные болезни' FROM RDB$DATABASE UNION ALL
    SELECT 'I70-I79', 'Болезни артерий, артериол и капилляров' FROM RDB$DATABASE UNION ALL
    SELECT 'I80-I89', 'Болезни вен, лимфатических сосудов и лимфатических узлов, не классифицированные в других рубриках' FROM RDB$DATABASE UNION ALL
    SELECT 'I95-I99', 'Другие и неуточненные болезни системы кровообращения' FROM RDB$DATABASE
  ) B
  JOIN KL_MKB10 K ON K.ID = (SELECT MIN(ID) FROM KL_MKB10 WHERE PARENT = 0 AND NO_CLASS = 9)
) S
ON T.PARENT <> 0 AND COALESCE(T.CODE, '') = '' AND T.NO_BLOCK = S.NO_BLOCK
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, CODE = NULL
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, NULL);

/* 10. Болезни органов дыхания (J00-J99) */
MERGE INTO KL_MKB10 T
USING (
  SELECT K.ID PARENT, K.NO_CLASS, B.NO_BLOCK, B.NAME
  FROM (
    SELECT CAST('J00-J06' AS VARCHAR(20)) NO_BLOCK, CAST('Острые респираторные инфекции верхних дыхательных путей' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'J09-J18', 'Грипп и пневмония' FROM RDB$DATABASE UNION ALL
    SELECT 'J20-J22', 'Другие острые респираторные инфекции нижних дыхательных путей' FROM RDB$DATABASE UNION ALL
    SELECT 'J30-J39', 'Другие болезни верхних дыхательных путей' FROM RDB$DATABASE UNION ALL
    SELECT 'J40-J47', 'Хронические болезни нижних дыхательных путей' FROM RDB$DATABASE UNION ALL
    SELECT 'J60-J70', 'Болезни легкого, вызванные внешними агентами' FROM RDB$DATABASE UNION ALL
    SELECT 'J80-J84', 'Другие респираторные болезни, поражающие главным образом интерстициальную ткань' FROM RDB$DATABASE UNION ALL
    SELECT 'J85-J86', 'Гнойные и некротические состояния нижних дыхательных путей' FROM RDB$DATABASE UNION ALL
    SELECT 'J90-J94', 'Другие болезни плевры' FROM RDB$DATABASE UNION ALL
    SELECT 'J95-J99', 'Другие болезни органов дыхания' FROM RDB$DATABASE
  ) B
  JOIN KL_MKB10 K ON K.ID = (SELECT MIN(ID) FROM KL_MKB10 WHERE PARENT = 0 AND NO_CLASS = 10)
) S
ON T.PARENT <> 0 AND COALESCE(T.CODE, '') = '' AND T.NO_BLOCK = S.NO_BLOCK
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, CODE = NULL
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, NULL);

/* 11. Болезни органов пищеварения (K00-K93) */
MERGE INTO KL_MKB10 T
USING (
  SELECT K.ID PARENT, K.NO_CLASS, B.NO_BLOCK, B.NAME
  FROM (
    SELECT CAST('K00-K14' AS VARCHAR(20)) NO_BLOCK, CAST('Болезни полости рта, слюнных желез и челюстей' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'K20-K31', 'Болезни пищевода, желудка и двенадцатиперстной кишки' FROM RDB$DATABASE UNION ALL
    SELECT 'K35-K38', 'Болезни аппендикса [червеобразного отростка]' FROM RDB$DATABASE UNION ALL
    SELECT 'K40-K46', 'Грыжи' FROM RDB$DATABASE UNION ALL
    SELECT 'K50-K52', 'Неинфекционный энтерит и колит' FROM RDB$DATABASE UNION ALL
    SELECT 'K55-K64', 'Другие болезни кишечника' FROM RDB$DATABASE UNION ALL
    SELECT 'K65-K67', 'Болезни брюшины' FROM RDB$DATABASE UNION ALL
    SELECT 'K70-K77', 'Болезни печени' FROM RDB$DATABASE UNION ALL
    SELECT 'K80-K87', 'Болезни желчного пузыря, желчевыводящих путей и поджелудочной железы' FROM RDB$DATABASE UNION ALL
    SELECT 'K90-K93', 'Другие болезни органов пищеварения' FROM RDB$DATABASE
  ) B
  JOIN KL_MKB10 K ON K.ID = (SELECT MIN(ID) FROM KL_MKB10 WHERE PARENT = 0 AND NO_CLASS = 11)
) S
ON T.PARENT <> 0 AND COALESCE(T.CODE, '') = '' AND T.NO_BLOCK = S.NO_BLOCK
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, CODE = NULL
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, NULL);

/* 12. Болезни кожи и подкожной клетчатки (L00-L99) */
MERGE INTO KL_MKB10 T
USING (
  SELECT K.ID PARENT, K.NO_CLASS, B.NO_BLOCK, B.NAME
  FROM (
    SELECT CAST('L00-L08' AS VARCHAR(20)) NO_BLOCK, CAST('Инфекции кожи и подкожной клетчатки' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'L10-L14', 'Буллезные нарушения' FROM RDB$DATABASE UNION ALL
    SELECT 'L20-L30', 'Дерматит и экзема' FROM RDB$DATABASE UNION ALL
    SELECT 'L40-L45', 'Папулосквамозные нарушения' FROM RDB$DATABASE UNION ALL
    SELECT 'L50-L54', 'Крапивница и эритема' FROM RDB$DATABASE UNION ALL
    SELECT 'L55-L59', 'Болезни кожи и подкожной клетчатки, связанные с воздействием излучения' FROM RDB$DATABASE UNION ALL
    SELECT 'L60-L75', 'Болезни придатков кожи' FROM RDB$DATABASE UNION ALL
    SELECT 'L80-L99', 'Другие болезни кожи и подкожной клетчатки' FROM RDB$DATABASE
  ) B
  JOIN KL_MKB10 K ON K.ID = (SELECT MIN(ID) FROM KL_MKB10 WHERE PARENT = 0 AND NO_CLASS = 12)
) S
ON T.PARENT <> 0 AND COALESCE(T.CODE, '') = '' AND T.NO_BLOCK = S.NO_BLOCK
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, CODE = NULL
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, NULL);

/* 13. Болезни костно-мышечной системы и соединительной ткани (M00-M99) */
MERGE INTO KL_MKB10 T
USING (
  SELECT K.ID PARENT, K.NO_CLASS, B.NO_BLOCK, B.NAME
  FROM (
    SELECT CAST('M00-M03' AS VARCHAR(20)) NO_BLOCK, CAST('Инфекционные артропатии' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'M05-M14', 'Воспалительные полиартропатии' FROM RDB$DATABASE UNION ALL
    SELECT 'M15-M19', 'Артрозы' FROM RDB$DATABASE UNION ALL
    SELECT 'M20-M25', 'Другие поражения суставов' FROM RDB$DATABASE UNION ALL
    SELECT 'M30-M36', 'Системные поражения соединительной ткани' FROM RDB$DATABASE UNION ALL
    SELECT 'M40-M43', 'Деформирующие дорсопатии' FROM RDB$DATABASE UNION ALL
    SELECT 'M45-M49', 'Спондилопатии' FROM RDB$DATABASE UNION ALL
    SELECT 'M50-M54', 'Другие дорсопатии' FROM RDB$DATABASE UNION ALL
    SELECT 'M60-M63', 'Болезни мышц' FROM RDB$DATABASE UNION ALL
    SELECT 'M65-M68', 'Поражения синовиальных оболочек и сухожилий' FROM RDB$DATABASE UNION ALL
    SELECT 'M70-M79', 'Другие поражения мягких тканей' FROM RDB$DATABASE UNION ALL
    SELECT 'M80-M85', 'Нарушения плотности и структуры кости' FROM RDB$DATABASE UNION ALL
    SELECT 'M86-M90', 'Другие остеопатии' FROM RDB$DATABASE UNION ALL
    SELECT 'M91-M94', 'Хондропатии' FROM RDB$DATABASE UNION ALL
    SELECT 'M95-M99', 'Другие нарушения костно-мышечной системы и соединительной ткани' FROM RDB$DATABASE
  ) B
  JOIN KL_MKB10 K ON K.ID = (SELECT MIN(ID) FROM KL_MKB10 WHERE PARENT = 0 AND NO_CLASS = 13)
) S
ON T.PARENT <> 0 AND COALESCE(T.CODE, '') = '' AND T.NO_BLOCK = S.NO_BLOCK
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, CODE = NULL
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, NULL);

/* 14. Болезни мочеполовой системы (N00-N99) */
MERGE INTO KL_MKB10 T
USING (
  SELECT K.ID PARENT, K.NO_CLASS, B.NO_BLOCK, B.NAME
  FROM (
    SELECT CAST('N00-N08' AS VARCHAR(20)) NO_BLOCK, CAST('Гломерулярные болезни' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'N10-N16', 'Тубулоинтерстициальные болезни почек' FROM RDB$DATABASE UNION ALL
    SELECT 'N17-N19', 'Почечная недостаточность' FROM RDB$DATABASE UNION ALL
    SELECT 'N20-N23', 'Мочекаменная болезнь' FROM RDB$DATABASE UNION ALL
    SELECT 'N25-N29', 'Другие болезни почки и мочеточника' FROM RDB$DATABASE UNION ALL
    SELECT 'N30-N39', 'Другие болезни мочевой системы' FROM RDB$DATABASE UNION ALL
    SELECT 'N40-N51', 'Болезни мужских половых органов' FROM RDB$DATABASE UNION ALL
    SELECT 'N60-N64', 'Болезни молочной железы' FROM RDB$DATABASE UNION ALL
    SELECT 'N70-N77', 'Воспалительные болезни женских тазовых органов' FROM RDB$DATABASE UNION ALL
    SELECT 'N80-N98', 'Невоспалительные болезни женских половых органов' FROM RDB$DATABASE UNION ALL
    SELECT 'N99', 'Другие нарушения мочеполовой системы' FROM RDB$DATABASE
  ) B
  JOIN KL_MKB10 K ON K.ID = (SELECT MIN(ID) FROM KL_MKB10 WHERE PARENT = 0 AND NO_CLASS = 14)
) S
ON T.PARENT <> 0 AND COALESCE(T.CODE, '') = '' AND T.NO_BLOCK = S.NO_BLOCK
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, CODE = NULL
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, NULL);

/* 15. Беременность, роды и послеродовой период (O00-O99) */
MERGE INTO KL_MKB10 T
USING (
  SELECT K.ID PARENT, K.NO_CLASS, B.NO_BLOCK, B.NAME
  FROM (
    SELECT CAST('O00-O08' AS VARCHAR(20)) NO_BLOCK, CAST('Беременность с абортивным исходом' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'O10-O16', 'Отеки, протеинурия и гипертензивные расстройства во время беременности, родов и в послеродовом периоде' FROM RDB$DATABASE UNION ALL
    SELECT 'O20-O29', 'Другие болезни матери, связанные преимущественно с беременностью' FROM RDB$DATABASE UNION ALL
    SELECT 'O30-O48', 'Медицинская помощь матери в связи с состоянием плода, амниотической полости и возможными трудностями родоразрешения' FROM RDB$DATABASE UNION ALL
    SELECT 'O60-O75', 'Осложнения родов и родоразрешения' FROM RDB$DATABASE UNION ALL
    SELECT 'O80-O84', 'Родоразрешение' FROM RDB$DATABASE UNION ALL
    SELECT 'O85-O92', 'Осложнения, связанные преимущественно с послеродовым периодом' FROM RDB$DATABASE UNION ALL
    SELECT 'O94-O99', 'Другие акушерские состояния, не классифицированные в других рубриках' FROM RDB$DATABASE
  ) B
  JOIN KL_MKB10 K ON K.ID = (SELECT MIN(ID) FROM KL_MKB10 WHERE PARENT = 0 AND NO_CLASS = 15)
) S
ON T.PARENT <> 0 AND COALESCE(T.CODE, '') = '' AND T.NO_BLOCK = S.NO_BLOCK
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, CODE = NULL
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, NULL);

/* 16. Отдельные состояния, возникающие в перинатальном периоде (P00-P96) */
MERGE INTO KL_MKB10 T
USING (
  SELECT K.ID PARENT, K.NO_CLASS, B.NO_BLOCK, B.NAME
  FROM (
    SELECT CAST('P00-P04' AS VARCHAR(20)) NO_BLOCK, CAST('Поражения плода и новорожденного, обусловленные состояниями матери, осложнениями беременности, родов и родоразрешения' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'P05-P08', 'Расстройства, связанные с продолжительностью беременности и ростом плода' FROM RDB$DATABASE UNION ALL
    SELECT 'P10-P15', 'Родовая травма' FROM RDB$DATABASE UNION ALL
    SELECT 'P20-P29', 'Дыхательные и сердечно-сосудистые нарушения, характерные для перинатального периода' FROM RDB$DATABASE UNION ALL
    SELECT 'P35-P39', 'Инфекционные болезни, специфичные для перинатального периода' FROM RDB$DATABASE UNION ALL
    SELECT 'P50-P61', 'Геморрагические и гематологические нарушения у плода и новорожденного' FROM RDB$DATABASE UNION ALL
    SELECT 'P70-P74', 'Преходящие эндокринные нарушения и нарушения обмена веществ, специфичные для плода и новорожденного' FROM RDB$DATABASE UNION ALL
    SELECT 'P75-P78', 'Расстройства системы пищеварения у плода и новорожденного' FROM RDB$DATABASE UNION ALL
    SELECT 'P80-P83', 'Состояния, затрагивающие наружные покровы и терморегуляцию у плода и новорожденного' FROM RDB$DATABASE UNION ALL
    SELECT 'P90-P96', 'Другие нарушения, возникающие в перинатальном периоде' FROM RDB$DATABASE
  ) B
  JOIN KL_MKB10 K ON K.ID = (SELECT MIN(ID) FROM KL_MKB10 WHERE PARENT = 0 AND NO_CLASS = 16)
) S
ON T.PARENT <> 0 AND COALESCE(T.CODE, '') = '' AND T.NO_BLOCK = S.NO_BLOCK
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, CODE = NULL
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, NULL);

/* 17. Врожденные аномалии [пороки развития], деформации и хромосомные нарушения (Q00-Q99) */
MERGE INTO KL_MKB10 T
USING (
  SELECT K.ID PARENT, K.NO_CLASS, B.NO_BLOCK, B.NAME
  FROM (
    SELECT CAST('Q00-Q07' AS VARCHAR(20)) NO_BLOCK, CAST('Врожденные аномалии [пороки развития] нервной системы' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'Q10-Q18', 'Врожденные аномалии [пороки развития] глаза, уха, лица и шеи' FROM RDB$DATABASE UNION ALL
    SELECT 'Q20-Q28', 'Врожденные аномалии [пороки развития] системы кровообращения' FROM RDB$DATABASE UNION ALL
    SELECT 'Q30-Q34', 'Врожденные аномалии [пороки развития] органов дыхания' FROM RDB$DATABASE UNION ALL
    SELECT 'Q35-Q37', 'Расщелина губы и неба [заячья губа и волчья пасть]' FROM RDB$DATABASE UNION ALL
    SELECT 'Q38-Q45', 'Другие врожденные аномалии [пороки развития] органов пищеварения' FROM RDB$DATABASE UNION ALL
    SELECT 'Q50-Q56', 'Врожденные аномалии [пороки развития] половых органов' FROM RDB$DATABASE UNION ALL
    SELECT 'Q60-Q64', 'Врожденные аномалии [пороки развития] мочевой системы' FROM RDB$DATABASE UNION ALL
    SELECT 'Q65-Q79', 'Врожденные аномалии [пороки развития] и деформации костно-мышечной системы' FROM RDB$DATABASE UNION ALL
    SELECT 'Q80-Q89', 'Другие врожденные аномалии [пороки развития]' FROM RDB$DATABASE UNION ALL
    SELECT 'Q90-Q99', 'Хромосомные аномалии, не классифицированные в других рубриках' FROM RDB$DATABASE
  ) B
  JOIN KL_MKB10 K ON K.ID = (SELECT MIN(ID) FROM KL_MKB10 WHERE PARENT = 0 AND NO_CLASS = 17)
) S
ON T.PARENT <> 0 AND COALESCE(T.CODE, '') = '' AND T.NO_BLOCK = S.NO_BLOCK
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, CODE = NULL
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, NULL);

/* 18. Симптомы, признаки и отклонения от нормы, выявленные при клинических и лабораторных исследованиях, не классифицированные в других рубриках (R00-R99) */
MERGE INTO KL_MKB10 T
USING (
  SELECT K.ID PARENT, K.NO_CLASS, B.NO_BLOCK, B.NAME
  FROM (
    SELECT CAST('R00-R09' AS VARCHAR(20)) NO_BLOCK, CAST('Симптомы и признаки, относящиеся к системам кровообращения и дыхания' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'R10-R19', 'Симптомы и признаки, относящиеся к системе пищеварения и брюшной полости' FROM RDB$DATABASE UNION ALL
    SELECT 'R20-R23', 'Симптомы и признаки, относящиеся к коже и подкожной клетчатке' FROM RDB$DATABASE UNION ALL
    SELECT 'R25-R29', 'Симптомы и признаки, относящиеся к нервной и костно-мышечной системам' FROM RDB$DATABASE UNION ALL
    SELECT 'R30-R39', 'Симптомы и признаки, относящиеся к мочевой системе' FROM RDB$DATABASE UNION ALL
    SELECT 'R40-R46', 'Симптомы и признаки, относящиеся к познавательной способности, восприятию, эмоциональному состоянию и поведению' FROM RDB$DATABASE UNION ALL
    SELECT 'R47-R49', 'Симптомы и признаки, относящиеся к речи и голосу' FROM RDB$DATABASE UNION ALL
    SELECT 'R50-R69', 'Общие симптомы и признаки' FROM RDB$DATABASE UNION ALL
    SELECT 'R70-R79', 'Отклонения от нормы, выявленные при исследовании крови, при отсутствии установленного диагноза' FROM RDB$DATABASE UNION ALL
    SELECT 'R80-R82', 'Отклонения от нормы, выявленные при исследовании мочи, при отсутствии установленного диагноза' FROM RDB$DATABASE UNION ALL
    SELECT 'R83-R89', 'Отклонения от нормы, выявленные при исследовании других жидкостей, субстанций и тканей организма, при отсутствии установленного диагноза' FROM RDB$DATABASE UNION ALL
    SELECT 'R90-R94', 'Отклонения от нормы, выявленные при получении диагностических изображений и проведении функциональных исследований, при отсутствии установленного диагноза' FROM RDB$DATABASE UNION ALL
    SELECT 'R95-R99', 'Неточно обозначенные и неизвестные причины смерти' FROM RDB$DATABASE
  ) B
  JOIN KL_MKB10 K ON K.ID = (SELECT MIN(ID) FROM KL_MKB10 WHERE PARENT = 0 AND NO_CLASS = 18)
) S
ON T.PARENT <> 0 AND COALESCE(T.CODE, '') = '' AND T.NO_BLOCK = S.NO_BLOCK
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, CODE = NULL
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, NULL);

/* 19. Травмы, отравления и некоторые другие последствия воздействия внешних причин (S00-T98) */
MERGE INTO KL_MKB10 T
USING (
  SELECT K.ID PARENT, K.NO_CLASS, B.NO_BLOCK, B.NAME
  FROM (
    SELECT CAST('S00-S09' AS VARCHAR(20)) NO_BLOCK, CAST('Травмы головы' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'S10-S19', 'Травмы шеи' FROM RDB$DATABASE UNION ALL
    SELECT 'S20-S29', 'Травмы грудной клетки' FROM RDB$DATABASE UNION ALL
    SELECT 'S30-S39', 'Травмы живота, нижней части спины, поясничного отдела позвоночника и таза' FROM RDB$DATABASE UNION ALL
    SELECT 'S40-S49', 'Травмы плечевого пояса и плеча' FROM RDB$DATABASE UNION ALL
    SELECT 'S50-S59', 'Травмы локтя и предплечья' FROM RDB$DATABASE UNION ALL
    SELECT 'S60-S69', 'Травмы запястья и кисти' FROM RDB$DATABASE UNION ALL
    SELECT 'S70-S79', 'Травмы области тазобедренного сустава и бедра' FROM RDB$DATABASE UNION ALL
    SELECT 'S80-S89', 'Травмы колена и голени' FROM RDB$DATABASE UNION ALL
    SELECT 'S90-S99', 'Травмы области голеностопного сустава и стопы' FROM RDB$DATABASE UNION ALL
    SELECT 'T00-T07', 'Травмы, захватывающие несколько областей тела' FROM RDB$DATABASE UNION ALL
    SELECT 'T08-T14', 'Травмы неуточненной части туловища, конечности или области тела' FROM RDB$DATABASE UNION ALL
    SELECT 'T15-T19', 'Последствия проникновения инородного тела через естественные отверстия' FROM RDB$DATABASE UNION ALL
    SELECT 'T20-T25', 'Термические и химические ожоги наружных поверхностей тела, уточненные по их локализации' FROM RDB$DATABASE UNION ALL
    SELECT 'T26-T28', 'Термические и химические ожоги глаза и внутренних органов' FROM RDB$DATABASE UNION ALL
    SELECT 'T29-T32', 'Термические и химические ожоги множественной и неуточненной локализации' FROM RDB$DATABASE UNION ALL
    SELECT 'T33-T35', 'Отморожение' FROM RDB$DATABASE UNION ALL
    SELECT 'T36-T50', 'Отравления лекарственными средствами, медикаментами и биологическими веществами' FROM RDB$DATABASE UNION ALL
    SELECT 'T51-T65', 'Токсическое действие веществ, преимущественно немедицинского назначения' FROM RDB$DATABASE UNION ALL
    SELECT 'T66-T78', 'Другие и неуточненные эффекты воздействия внешних причин' FROM RDB$DATABASE UNION ALL
    SELECT 'T79', 'Некоторые ранние осложнения травмы' FROM RDB$DATABASE UNION ALL
    SELECT 'T80-T88', 'Осложнения хирургических и терапевтических вмешательств, не классифицированные в других рубриках' FROM RDB$DATABASE UNION ALL
    SELECT 'T90-T98', 'Последствия травм, отравлений и других воздействий внешних причин' FROM RDB$DATABASE
  ) B
  JOIN KL_MKB10 K ON K.ID = (SELECT MIN(ID) FROM KL_MKB10 WHERE PARENT = 0 AND NO_CLASS = 19)
) S
ON T.PARENT <> 0 AND COALESCE(T.CODE, '') = '' AND T.NO_BLOCK = S.NO_BLOCK
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, CODE = NULL
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, NULL);

/* 20. Внешние причины заболеваемости и смертности (V01-Y98) */
MERGE INTO KL_MKB10 T
USING (
  SELECT K.ID PARENT, K.NO_CLASS, B.NO_BLOCK, B.NAME
  FROM (
    SELECT CAST('V01-V09' AS VARCHAR(20)) NO_BLOCK, CAST('Пешеход, пострадавший в результате транспортного несчастного случая' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'V10-V19', 'Велосипедист, пострадавший в результате транспортного несчастного случая' FROM RDB$DATABASE UNION ALL
    SELECT 'V20-V29', 'Мотоциклист, пострадавший в результате транспортного несчастного случая' FROM RDB$DATABASE UNION ALL
    SELECT 'V30-V39', 'Лицо, находившееся в трехколесном механическом транспортном средстве и пострадавшее в результате транспортного несчастного случая' FROM RDB$DATABASE UNION ALL
    SELECT 'V40-V49', 'Лицо, находившееся в легковом автомобиле и пострадавшее в результате транспортного несчастного случая' FROM RDB$DATABASE UNION ALL
    SELECT 'V50-V59', 'Лицо, находившееся в грузовом автомобиле типа пикап или фургоне и пострадавшее в результате транспортного несчастного случая' FROM RDB$DATABASE UNION ALL
    SELECT 'V60-V69', 'Лицо, находившееся в тяжелом грузовом автомобиле и пострадавшее в результате транспортного несчастного случая' FROM RDB$DATABASE UNION ALL
    SELECT 'V70-V79', 'Лицо, находившееся в автобусе и пострадавшее в результате транспортного несчастного случая' FROM RDB$DATABASE UNION ALL
    SELECT 'V80-V89', 'Несчастные случаи, связанные с другими наземными транспортными средствами' FROM RDB$DATABASE UNION ALL
    SELECT 'V90-V94', 'Несчастные случаи на водном транспорте' FROM RDB$DATABASE UNION ALL
    SELECT 'V95-V97', 'Несчастные случаи на воздушном транспорте и при космических полетах' FROM RDB$DATABASE UNION ALL
    SELECT 'V98-V99', 'Другие и неуточненные транспортные несчастные случаи' FROM RDB$DATABASE UNION ALL
    SELECT 'W00-W19', 'Падения' FROM RDB$DATABASE UNION ALL
    SELECT 'W20-W49', 'Воздействие неживых механических сил' FROM RDB$DATABASE UNION ALL
    SELECT 'W50-W64', 'Воздействие живых механических сил' FROM RDB$DATABASE UNION ALL
    SELECT 'W65-W74', 'Случайное утопление или погружение в воду' FROM RDB$DATABASE UNION ALL
    SELECT 'W75-W84', 'Другие несчастные случаи, угрожающие дыханию' FROM RDB$DATABASE UNION ALL
    SELECT 'W85-W99', 'Несчастные случаи, вызванные воздействием электрического тока, излучения и крайних значений температуры окружающей среды и атмосферного давления' FROM RDB$DATABASE UNION ALL
    SELECT 'X00-X09', 'Воздействие дыма, огня и пламени' FROM RDB$DATABASE UNION ALL
    SELECT 'X10-X19', 'Контакт с источником высокой температуры и горячими веществами' FROM RDB$DATABASE UNION ALL
    SELECT 'X20-X29', 'Контакт с ядовитыми животными и растениями' FROM RDB$DATABASE UNION ALL
    SELECT 'X30-X39', 'Воздействие сил природы' FROM RDB$DATABASE UNION ALL
    SELECT 'X40-X49', 'Случайное отравление и воздействие ядовитыми веществами' FROM RDB$DATABASE UNION ALL
    SELECT 'X50-X57', 'Перенапряжение, путешествия и лишения' FROM RDB$DATABASE UNION ALL
    SELECT 'X58-X59', 'Случайное воздействие других и неуточненных факторов' FROM RDB$DATABASE UNION ALL
    SELECT 'X60-X84', 'Преднамеренное самоповреждение' FROM RDB$DATABASE UNION ALL
    SELECT 'X85-Y09', 'Нападение' FROM RDB$DATABASE UNION ALL
    SELECT 'Y10-Y34', 'Повреждение с неопределенными намерениями' FROM RDB$DATABASE UNION ALL
    SELECT 'Y35-Y36', 'Действия, предусмотренные законом, и военные операции' FROM RDB$DATABASE UNION ALL
    SELECT 'Y40-Y59', 'Лекарственные средства, медикаменты и биологические вещества, являющиеся причиной неблагоприятных реакций при их терапевтическом применении' FROM RDB$DATABASE UNION ALL
    SELECT 'Y60-Y69', 'Случайное нанесение вреда больному при выполнении терапевтических и хирургических вмешательств' FROM RDB$DATABASE UNION ALL
    SELECT 'Y70-Y82', 'Медицинские приборы и устройства, с которыми связаны несчастные случаи, возникшие при их использовании для диагностических и терапевтических целей' FROM RDB$DATABASE UNION ALL
    SELECT 'Y83-Y84', 'Хирургические и другие медицинские процедуры как причина анормальной реакции или позднего осложнения у больного без упоминания о случайном нанесении ему вреда во время их выполнения' FROM RDB$DATABASE UNION ALL
    SELECT 'Y85-Y89', 'Последствия воздействия внешних причин заболеваемости и смертности' FROM RDB$DATABASE UNION ALL
    SELECT 'Y90-Y98', 'Дополнительные факторы, имеющие отношение к причинам заболеваемости и смертности, классифицированным в других рубриках' FROM RDB$DATABASE
  ) B
  JOIN KL_MKB10 K ON K.ID = (SELECT MIN(ID) FROM KL_MKB10 WHERE PARENT = 0 AND NO_CLASS = 20)
) S
ON T.PARENT <> 0 AND COALESCE(T.CODE, '') = '' AND T.NO_BLOCK = S.NO_BLOCK
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, CODE = NULL
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, NULL);

/* 21. Факторы, влияющие на состояние здоровья населения и обращения в учреждения здравоохранения (Z00-Z99) */
MERGE INTO KL_MKB10 T
USING (
  SELECT K.ID PARENT, K.NO_CLASS, B.NO_BLOCK, B.NAME
  FROM (
    SELECT CAST('Z00-Z13' AS VARCHAR(20)) NO_BLOCK, CAST('Обращения в учреждения здравоохранения для медицинского осмотра и обследования' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'Z20-Z29', 'Потенциальная опасность для здоровья, связанная с инфекционными болезнями' FROM RDB$DATABASE UNION ALL
    SELECT 'Z30-Z39', 'Обращения в учреждения здравоохранения в связи с обстоятельствами, относящимися к репродуктивной функции' FROM RDB$DATABASE UNION ALL
    SELECT 'Z40-Z54', 'Обращения в учреждения здравоохранения в связи с необходимостью проведения специфических процедур и получения медицинской помощи' FROM RDB$DATABASE UNION ALL
    SELECT 'Z55-Z65', 'Потенциальная опасность для здоровья, связанная с социально-экономическими и психосоциальными обстоятельствами' FROM RDB$DATABASE UNION ALL
    SELECT 'Z70-Z76', 'Обращения в учреждения здравоохранения в связи с другими обстоятельствами' FROM RDB$DATABASE UNION ALL
    SELECT 'Z80-Z99', 'Потенциальная опасность для здоровья, связанная с личным или семейным анамнезом и определенными обстоятельствами, влияющими на здоровье' FROM RDB$DATABASE
  ) B
  JOIN KL_MKB10 K ON K.ID = (SELECT MIN(ID) FROM KL_MKB10 WHERE PARENT = 0 AND NO_CLASS = 21)
) S
ON T.PARENT <> 0 AND COALESCE(T.CODE, '') = '' AND T.NO_BLOCK = S.NO_BLOCK
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, CODE = NULL
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, NULL);

/* 22. Коды для особых целей (U00-U85) */
MERGE INTO KL_MKB10 T
USING (
  SELECT K.ID PARENT, K.NO_CLASS, B.NO_BLOCK, B.NAME
  FROM (
    SELECT CAST('U00-U49' AS VARCHAR(20)) NO_BLOCK, CAST('Временное обозначение новых болезней неясной этиологии или для использования в чрезвычайных ситуациях' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'U82-U85', 'Резистентность к противомикробным и противоопухолевым препаратам' FROM RDB$DATABASE
  ) B
  JOIN KL_MKB10 K ON K.ID = (SELECT MIN(ID) FROM KL_MKB10 WHERE PARENT = 0 AND NO_CLASS = 22)
) S
ON T.PARENT <> 0 AND COALESCE(T.CODE, '') = '' AND T.NO_BLOCK = S.NO_BLOCK
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, CODE = NULL
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, NULL);

/* --------------------------------------------------------------- categories */

/* A00-A09 Кишечные инфекции */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('A00' AS VARCHAR(10)) CODE, CAST('Холера' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'A01', 'Тиф и паратиф' FROM RDB$DATABASE UNION ALL
    SELECT 'A02', 'Другие сальмонеллезные инфекции' FROM RDB$DATABASE UNION ALL
    SELECT 'A03', 'Шигеллез' FROM RDB$DATABASE UNION ALL
    SELECT 'A04', 'Другие бактериальные кишечные инфекции' FROM RDB$DATABASE UNION ALL
    SELECT 'A05', 'Другие бактериальные пищевые отравления, не классифицированные в других рубриках' FROM RDB$DATABASE UNION ALL
    SELECT 'A06', 'Амебиаз' FROM RDB$DATABASE UNION ALL
    SELECT 'A07', 'Другие протозойные кишечные болезни' FROM RDB$DATABASE UNION ALL
    SELECT 'A08', 'Вирусные и другие уточненные кишечные инфекции' FROM RDB$DATABASE UNION ALL
    SELECT 'A09', 'Диарея и гастроэнтерит предположительно инфекционного происхождения' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'A00-A09')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* A15-A19 Туберкулез */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('A15' AS VARCHAR(10)) CODE, CAST('Туберкулез органов дыхания, подтвержденный бактериологически и гистологически' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'A16', 'Туберкулез органов дыхания, не подтвержденный бактериологически или гистологически' FROM RDB$DATABASE UNION ALL
    SELECT 'A17', 'Туберкулез нервной системы' FROM RDB$DATABASE UNION ALL
    SELECT 'A18', 'Туберкулез других органов' FROM RDB$DATABASE UNION ALL
    SELECT 'A19', 'Милиарный туберкулез' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'A15-A19')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* A20-A28 Отдельные зоонозные бактериальные болезни */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('A20' AS VARCHAR(10)) CODE, CAST('Чума' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'A21', 'Туляремия' FROM RDB$DATABASE UNION ALL
    SELECT 'A22', 'Сибирская язва' FROM RDB$DATABASE UNION ALL
    SELECT 'A23', 'Бруцеллез' FROM RDB$DATABASE UNION ALL
    SELECT 'A24', 'Сап и мелиоидоз' FROM RDB$DATABASE UNION ALL
    SELECT 'A25', 'Лихорадка от укусов крыс' FROM RDB$DATABASE UNION ALL
    SELECT 'A26', 'Эризипелоид' FROM RDB$DATABASE UNION ALL
    SELECT 'A27', 'Лептоспироз' FROM RDB$DATABASE UNION ALL
    SELECT 'A28', 'Другие зоонозные бактериальные болезни, не классифицированные в других рубриках' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'A20-A28')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* A30-A49 Другие бактериальные болезни */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('A30' AS VARCHAR(10)) CODE, CAST('Лепра [болезнь Гансена]' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'A31', 'Инфекции, вызванные другими микобактериями' FROM RDB$DATABASE UNION ALL
    SELECT 'A32', 'Листериоз' FROM RDB$DATABASE UNION ALL
    SELECT 'A33', 'Столбняк новорожденного' FROM RDB$DATABASE UNION ALL
    SELECT 'A34', 'Акушерский столбняк' FROM RDB$DATABASE UNION ALL
    SELECT 'A35', 'Другие формы столбняка' FROM RDB$DATABASE UNION ALL
    SELECT 'A36', 'Дифтерия' FROM RDB$DATABASE UNION ALL
    SELECT 'A37', 'Коклюш' FROM RDB$DATABASE UNION ALL
    SELECT 'A38', 'Скарлатина' FROM RDB$DATABASE UNION ALL
    SELECT 'A39', 'Менингококковая инфекция' FROM RDB$DATABASE UNION ALL
    SELECT 'A40', 'Стрептококковая септицемия' FROM RDB$DATABASE UNION ALL
    SELECT 'A41', 'Другая септицемия' FROM RDB$DATABASE UNION ALL
    SELECT 'A42', 'Актиномикоз' FROM RDB$DATABASE UNION ALL
    SELECT 'A43', 'Нокардиоз' FROM RDB$DATABASE UNION ALL
    SELECT 'A44', 'Бартонеллез' FROM RDB$DATABASE UNION ALL
    SELECT 'A46', 'Рожа' FROM RDB$DATABASE UNION ALL
    SELECT 'A48', 'Другие бактериальные болезни, не классифицированные в других рубриках' FROM RDB$DATABASE UNION ALL
    SELECT 'A49', 'Бактериальная инфекция неуточненной локализации' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'A30-A49')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* A50-A64 Инфекции, передающиеся преимущественно половым путем */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('A50' AS VARCHAR(10)) CODE, CAST('Врожденный сифилис' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'A51', 'Ранний сифилис' FROM RDB$DATABASE UNION ALL
    SELECT 'A52', 'Поздний сифилис' FROM RDB$DATABASE UNION ALL
    SELECT 'A53', 'Другие и неуточненные формы сифилиса' FROM RDB$DATABASE UNION ALL
    SELECT 'A54', 'Гонококковая инфекция' FROM RDB$DATABASE UNION ALL
    SELECT 'A55', 'Хламидийная лимфогранулема (венерическая)' FROM RDB$DATABASE UNION ALL
    SELECT 'A56', 'Другие хламидийные болезни, передающиеся половым путем' FROM RDB$DATABASE UNION ALL
    SELECT 'A57', 'Шанкроид' FROM RDB$DATABASE UNION ALL
    SELECT 'A58', 'Паховая гранулема' FROM RDB$DATABASE UNION ALL
    SELECT 'A59', 'Трихомоноз' FROM RDB$DATABASE UNION ALL
    SELECT 'A60', 'Аногенитальная герпетическая вирусная инфекция [herpes simplex]' FROM RDB$DATABASE UNION ALL
    SELECT 'A63', 'Другие болезни, передающиеся преимущественно половым путем, не классифицированные в других рубриках' FROM RDB$DATABASE UNION ALL
    SELECT 'A64', 'Болезни, передаваемые половым путем, неуточненные' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'A50-A64')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* A65-A69 Другие болезни, вызываемые спирохетами */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('A65' AS VARCHAR(10)) CODE, CAST('Невенерический сифилис' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'A66', 'Фрамбезия' FROM RDB$DATABASE UNION ALL
    SELECT 'A67', 'Пинта [carate]' FROM RDB$DATABASE UNION ALL
    SELECT 'A68', 'Возвратные лихорадки' FROM RDB$DATABASE UNION ALL
    SELECT 'A69', 'Другие инфекции, вызванные спирохетами' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'A65-A69')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* A70-A74 Другие болезни, вызываемые хламидиями */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('A70' AS VARCHAR(10)) CODE, CAST('Инфекция, вызываемая Chlamydia psittaci' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'A71', 'Трахома' FROM RDB$DATABASE UNION ALL
    SELECT 'A74', 'Другие болезни, вызываемые хламидиями' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'A70-A74')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* A75-A79 Риккетсиозы */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('A75' AS VARCHAR(10)) CODE, CAST('Сыпной тиф' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'A77', 'Пятнистая лихорадка [клещевые риккетсиозы]' FROM RDB$DATABASE UNION ALL
    SELECT 'A78', 'Лихорадка Ку' FROM RDB$DATABASE UNION ALL
    SELECT 'A79', 'Другие риккетсиозы' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'A75-A79')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* A80-A89 Вирусные инфекции центральной нервной системы */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('A80' AS VARCHAR(10)) CODE, CAST('Острый полиомиелит' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'A81', 'Медленные вирусные инфекции центральной нервной системы' FROM RDB$DATABASE UNION ALL
    SELECT 'A82', 'Бешенство' FROM RDB$DATABASE UNION ALL
    SELECT 'A83', 'Комариный вирусный энцефалит' FROM RDB$DATABASE UNION ALL
    SELECT 'A84', 'Клещевой вирусный энцефалит' FROM RDB$DATABASE UNION ALL
    SELECT 'A85', 'Другие вирусные энцефалиты, не классифицированные в других рубриках' FROM RDB$DATABASE UNION ALL
    SELECT 'A86', 'Вирусный энцефалит неуточненный' FROM RDB$DATABASE UNION ALL
    SELECT 'A87', 'Вирусный менингит' FROM RDB$DATABASE UNION ALL
    SELECT 'A88', 'Другие вирусные инфекции центральной нервной системы, не классифицированные в других рубриках' FROM RDB$DATABASE UNION ALL
    SELECT 'A89', 'Вирусные инфекции центральной нервной системы неуточненные' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'A80-A89')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* A90-A99 Вирусные лихорадки, передаваемые членистоногими, и вирусные геморрагические лихорадки */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('A90' AS VARCHAR(10)) CODE, CAST('Лихорадка денге [классическая лихорадка денге]' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'A91', 'Геморрагическая лихорадка, вызванная вирусом денге' FROM RDB$DATABASE UNION ALL
    SELECT 'A92', 'Другие комариные вирусные лихорадки' FROM RDB$DATABASE UNION ALL
    SELECT 'A93', 'Другие вирусные лихорадки, передаваемые членистоногими, не классифицированные в других рубриках' FROM RDB$DATABASE UNION ALL
    SELECT 'A94', 'Вирусная лихорадка, передаваемая членистоногими, неуточненная' FROM RDB$DATABASE UNION ALL
    SELECT 'A95', 'Желтая лихорадка' FROM RDB$DATABASE UNION ALL
    SELECT 'A96', 'Ареновирусная геморрагическая лихорадка' FROM RDB$DATABASE UNION ALL
    SELECT 'A98', 'Другие вирусные геморрагические лихорадки, не классифицированные в других рубриках' FROM RDB$DATABASE UNION ALL
    SELECT 'A99', 'Вирусная геморрагическая лихорадка неуточненная' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'A90-A99')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* B00-B09 Вирусные инфекции, характеризующиеся поражениями кожи и слизистых оболочек */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('B00' AS VARCHAR(10)) CODE, CAST('Инфекции, вызванные вирусом герпеса [herpes simplex]' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'B01', 'Ветряная оспа [varicella]' FROM RDB$DATABASE UNION ALL
    SELECT 'B02', 'Опоясывающий лишай [herpes zoster]' FROM RDB$DATABASE UNION ALL
    SELECT 'B03', 'Оспа' FROM RDB$DATABASE UNION ALL
    SELECT 'B04', 'Оспа обезьян' FROM RDB$DATABASE UNION ALL
    SELECT 'B05', 'Корь' FROM RDB$DATABASE UNION ALL
    SELECT 'B06', 'Краснуха [немецкая корь]' FROM RDB$DATABASE UNION ALL
    SELECT 'B07', 'Вирусные бородавки' FROM RDB$DATABASE UNION ALL
    SELECT 'B08', 'Другие вирусные инфекции, характеризующиеся поражением кожи и слизистых оболочек, не классифицированные в других рубриках' FROM RDB$DATABASE UNION ALL
    SELECT 'B09', 'Вирусные инфекции, характеризующиеся поражением кожи и слизистых оболочек, неуточненные' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'B00-B09')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* B15-B19 Вирусный гепатит */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('B15' AS VARCHAR(10)) CODE, CAST('Острый гепатит A' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'B16', 'Острый гепатит B' FROM RDB$DATABASE UNION ALL
    SELECT 'B17', 'Другие острые вирусные гепатиты' FROM RDB$DATABASE UNION ALL
    SELECT 'B18', 'Хронический вирусный гепатит' FROM RDB$DATABASE UNION ALL
    SELECT 'B19', 'Вирусный гепатит неуточненный' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'B15-B19')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* B20-B24 Болезнь, вызванная вирусом иммунодефицита человека [ВИЧ] */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('B20' AS VARCHAR(10)) CODE, CAST('Болезнь, вызванная ВИЧ, проявляющаяся в виде инфекционных и паразитарных болезней' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'B21', 'Болезнь, вызванная ВИЧ, проявляющаяся в виде злокачественных новообразований' FROM RDB$DATABASE UNION ALL
    SELECT 'B22', 'Болезнь, вызванная ВИЧ, проявляющаяся в виде других уточненных болезней' FROM RDB$DATABASE UNION ALL
    SELECT 'B23', 'Болезнь, вызванная ВИЧ, проявляющаяся в виде других состояний' FROM RDB$DATABASE UNION ALL
    SELECT 'B24', 'Болезнь, вызванная вирусом иммунодефицита человека [ВИЧ], неуточненная' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'B20-B24')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* B25-B34 Другие вирусные болезни */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('B25' AS VARCHAR(10)) CODE, CAST('Цитомегаловирусная болезнь' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'B26', 'Эпидемический паротит' FROM RDB$DATABASE UNION ALL
    SELECT 'B27', 'Инфекционный мононуклеоз' FROM RDB$DATABASE UNION ALL
    SELECT 'B30', 'Вирусный конъюнктивит' FROM RDB$DATABASE UNION ALL
    SELECT 'B33', 'Другие вирусные болезни, не классифицированные в других рубриках' FROM RDB$DATABASE UNION ALL
    SELECT 'B34', 'Вирусная инфекция неуточненной локализации' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'B25-B34')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* B35-B49 Микозы */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('B35' AS VARCHAR(10)) CODE, CAST('Дерматофития' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'B36', 'Другие поверхностные микозы' FROM RDB$DATABASE UNION ALL
    SELECT 'B37', 'Кандидоз' FROM RDB$DATABASE UNION ALL
    SELECT 'B38', 'Кокцидиоидомикоз' FROM RDB$DATABASE UNION ALL
    SELECT 'B39', 'Гистоплазмоз' FROM RDB$DATABASE UNION ALL
    SELECT 'B40', 'Бластомикоз' FROM RDB$DATABASE UNION ALL
    SELECT 'B41', 'Паракокцидиоидомикоз' FROM RDB$DATABASE UNION ALL
    SELECT 'B42', 'Споротрихоз' FROM RDB$DATABASE UNION ALL
    SELECT 'B43', 'Хромомикоз и феомикотический абсцесс' FROM RDB$DATABASE UNION ALL
    SELECT 'B44', 'Аспергиллез' FROM RDB$DATABASE UNION ALL
    SELECT 'B45', 'Криптококкоз' FROM RDB$DATABASE UNION ALL
    SELECT 'B46', 'Зигомикоз' FROM RDB$DATABASE UNION ALL
    SELECT 'B47', 'Мицетома' FROM RDB$DATABASE UNION ALL
    SELECT 'B48', 'Другие микозы, не классифицированные в других рубриках' FROM RDB$DATABASE UNION ALL
    SELECT 'B49', 'Микоз неуточненный' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'B35-B49')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* B50-B64 Протозойные болезни */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('B50' AS VARCHAR(10)) CODE, CAST('Малярия, вызванная Plasmodium falciparum' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'B51', 'Малярия, вызванная Plasmodium vivax' FROM RDB$DATABASE UNION ALL
    SELECT 'B52', 'Малярия, вызванная Plasmodium malariae' FROM RDB$DATABASE UNION ALL
    SELECT 'B53', 'Другие виды паразитологически подтвержденной малярии' FROM RDB$DATABASE UNION ALL
    SELECT 'B54', 'Малярия неуточненная' FROM RDB$DATABASE UNION ALL
    SELECT 'B55', 'Лейшманиоз' FROM RDB$DATABASE UNION ALL
    SELECT 'B56', 'Африканский трипаносомоз' FROM RDB$DATABASE UNION ALL
    SELECT 'B57', 'Болезнь Шагаса' FROM RDB$DATABASE UNION ALL
    SELECT 'B58', 'Токсоплазмоз' FROM RDB$DATABASE UNION ALL
    SELECT 'B60', 'Другие протозойные болезни, не классифицированные в других рубриках' FROM RDB$DATABASE UNION ALL
    SELECT 'B64', 'Протозойная болезнь неуточненная' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'B50-B64')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* B65-B83 Гельминтозы */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('B65' AS VARCHAR(10)) CODE, CAST('Шистосомоз [бильгарциоз]' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'B66', 'Другие трематодозы' FROM RDB$DATABASE UNION ALL
    SELECT 'B67', 'Эхинококкоз' FROM RDB$DATABASE UNION ALL
    SELECT 'B68', 'Тениоз' FROM RDB$DATABASE UNION ALL
    SELECT 'B69', 'Цистицеркоз' FROM RDB$DATABASE UNION ALL
    SELECT 'B70', 'Дифиллоботриоз и спарганоз' FROM RDB$DATABASE UNION ALL
    SELECT 'B71', 'Другие цестодозы' FROM RDB$DATABASE UNION ALL
    SELECT 'B72', 'Дракункулез' FROM RDB$DATABASE UNION ALL
    SELECT 'B73', 'Онхоцеркоз' FROM RDB$DATABASE UNION ALL
    SELECT 'B74', 'Филяриатоз' FROM RDB$DATABASE UNION ALL
    SELECT 'B75', 'Трихинеллез' FROM RDB$DATABASE UNION ALL
    SELECT 'B76', 'Анкилостомидоз' FROM RDB$DATABASE UNION ALL
    SELECT 'B77', 'Аскаридоз' FROM RDB$DATABASE UNION ALL
    SELECT 'B78', 'Стронгилоидоз' FROM RDB$DATABASE UNION ALL
    SELECT 'B79', 'Трихоцефалез' FROM RDB$DATABASE UNION ALL
    SELECT 'B80', 'Энтеробиоз' FROM RDB$DATABASE UNION ALL
    SELECT 'B81', 'Другие кишечные гельминтозы, не классифицированные в других рубриках' FROM RDB$DATABASE UNION ALL
    SELECT 'B82', 'Кишечный паразитизм неуточненный' FROM RDB$DATABASE UNION ALL
    SELECT 'B83', 'Другие гельминтозы' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'B65-B83')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* B85-B89 Педикулез, акариаз и другие инфестации */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('B85' AS VARCHAR(10)) CODE, CAST('Педикулез и фтириаз' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'B86', 'Чесотка' FROM RDB$DATABASE UNION ALL
    SELECT 'B87', 'Миаз' FROM RDB$DATABASE UNION ALL
    SELECT 'B88', 'Другие инфестации' FROM RDB$DATABASE UNION ALL
    SELECT 'B89', 'Паразитарная болезнь неуточненная' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'B85-B89')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* B90-B94 Последствия инфекционных и паразитарных болезней */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('B90' AS VARCHAR(10)) CODE, CAST('Последствия туберкулеза' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'B91', 'Последствия полиомиелита' FROM RDB$DATABASE UNION ALL
    SELECT 'B92', 'Последствия лепры' FROM RDB$DATABASE UNION ALL
    SELECT 'B94', 'Последствия других и неуточненных инфекционных и паразитарных болезней' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'B90-B94')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* B95-B98 Бактериальные, вирусные и другие инфекционные агенты */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('B95' AS VARCHAR(10)) CODE, CAST('Стрептококки и стафилококки как причина болезней, классифицированных в других рубриках' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'B96', 'Другие бактериальные агенты как причина болезней, классифицированных в других рубриках' FROM RDB$DATABASE UNION ALL
    SELECT 'B97', 'Вирусные агенты как причина болезней, классифицированных в других рубриках' FROM RDB$DATABASE UNION ALL
    SELECT 'B98', 'Другие уточненные инфекционные агенты как причина болезней, классифицированных в других рубриках' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'B95-B98')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* B99 Другие инфекционные болезни */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('B99' AS VARCHAR(10)) CODE, CAST('Другие и неуточненные инфекционные болезни' AS VARCHAR(500)) NAME FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'B99')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* C00-C14 Злокачественные новообразования губы, полости рта и глотки */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('C00' AS VARCHAR(10)) CODE, CAST('Злокачественное новообразование губы' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'C01', 'Злокачественное новообразование основания языка' FROM RDB$DATABASE UNION ALL
    SELECT 'C02', 'Злокачественное новообразование других и неуточненных частей языка' FROM RDB$DATABASE UNION ALL
    SELECT 'C03', 'Злокачественное новообразование десны' FROM RDB$DATABASE UNION ALL
    SELECT 'C04', 'Злокачественное новообразование дна полости рта' FROM RDB$DATABASE UNION ALL
    SELECT 'C05', 'Злокачественное новообразование неба' FROM RDB$DATABASE UNION ALL
    SELECT 'C06', 'Злокачественное новообразование других и неуточненных отделов рта' FROM RDB$DATABASE UNION ALL
    SELECT 'C07', 'Злокачественное новообразование околоушной слюнной железы' FROM RDB$DATABASE UNION ALL
    SELECT 'C08', 'Злокачественное новообразование других и неуточненных больших слюнных желез' FROM RDB$DATABASE UNION ALL
    SELECT 'C09', 'Злокачественное новообразование миндалины' FROM RDB$DATABASE UNION ALL
    SELECT 'C10', 'Злокачественное новообразование ротоглотки' FROM RDB$DATABASE UNION ALL
    SELECT 'C11', 'Злокачественное новообразование носоглотки' FROM RDB$DATABASE UNION ALL
    SELECT 'C12', 'Злокачественное новообразование грушевидного синуса' FROM RDB$DATABASE UNION ALL
    SELECT 'C13', 'Злокачественное новообразование нижней части глотки' FROM RDB$DATABASE UNION ALL
    SELECT 'C14', 'Злокачественное новообразование других и неточно обозначенных локализаций губы, полости рта и глотки' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'C00-C14')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* C15-C26 Злокачественные новообразования органов пищеварения */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('C15' AS VARCHAR(10)) CODE, CAST('Злокачественное новообразование пищевода' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'C16', 'Злокачественное новообразование желудка' FROM RDB$DATABASE UNION ALL
    SELECT 'C17', 'Злокачественное новообразование тонкого кишечника' FROM RDB$DATABASE UNION ALL
    SELECT 'C18', 'Злокачественное новообразование ободочной кишки' FROM RDB$DATABASE UNION ALL
    SELECT 'C19', 'Злокачественное новообразование ректосигмоидного соединения' FROM RDB$DATABASE UNION ALL
    SELECT 'C20', 'Злокачественное новообразование прямой кишки' FROM RDB$DATABASE UNION ALL
    SELECT 'C21', 'Злокачественное новообразование заднего прохода [ануса] и анального канала' FROM RDB$DATABASE UNION ALL
    SELECT 'C22', 'Злокачественное новообразование печени и внутрипеченочных желчных протоков' FROM RDB$DATABASE UNION ALL
    SELECT 'C23', 'Злокачественное новообразование желчного пузыря' FROM RDB$DATABASE UNION ALL
    SELECT 'C24', 'Злокачественное новообразование других и неуточненных частей желчевыводящих путей' FROM RDB$DATABASE UNION ALL
    SELECT 'C25', 'Злокачественное новообразование поджелудочной железы' FROM RDB$DATABASE UNION ALL
    SELECT 'C26', 'Злокачественное новообразование других и неточно обозначенных органов пищеварения' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'C15-C26')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* C30-C39 Злокачественные новообразования органов дыхания и грудной клетки */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('C30' AS VARCHAR(10)) CODE, CAST('Злокачественное новообразование полости носа и среднего уха' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'C31', 'Злокачественное новообразование придаточных пазух' FROM RDB$DATABASE UNION ALL
    SELECT 'C32', 'Злокачественное новообразование гортани' FROM RDB$DATABASE UNION ALL
    SELECT 'C33', 'Злокачественное новообразование трахеи' FROM RDB$DATABASE UNION ALL
    SELECT 'C34', 'Злокачественное новообразование бронхов и легкого' FROM RDB$DATABASE UNION ALL
    SELECT 'C37', 'Злокачественное новообразование вилочковой железы' FROM RDB$DATABASE UNION ALL
    SELECT 'C38', 'Злокачественное новообразование сердца, средостения и плевры' FROM RDB$DATABASE UNION ALL
    SELECT 'C39', 'Злокачественное новообразование других и неточно обозначенных локализаций органов дыхания и внутригрудных органов' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'C30-C39')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* C40-C41 Злокачественные новообразования костей и суставных хрящей */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('C40' AS VARCHAR(10)) CODE, CAST('Злокачественное новообразование костей и суставных хрящей конечностей' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'C41', 'Злокачественное новообразование костей и суставных хрящей других и неуточненных локализаций' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'C40-C41')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* C43-C44 Меланома и другие злокачественные новообразования кожи */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('C43' AS VARCHAR(10)) CODE, CAST('Злокачественная меланома кожи' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'C44', 'Другие злокачественные новообразования кожи' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'C43-C44')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* C45-C49 Злокачественные новообразования мезотелиальной и мягких тканей */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('C45' AS VARCHAR(10)) CODE, CAST('Мезотелиома' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'C46', 'Саркома Капоши' FROM RDB$DATABASE UNION ALL
    SELECT 'C47', 'Злокачественное новообразование периферических нервов и вегетативной нервной системы' FROM RDB$DATABASE UNION ALL
    SELECT 'C48', 'Злокачественное новообразование забрюшинного пространства и брюшины' FROM RDB$DATABASE UNION ALL
    SELECT 'C49', 'Злокачественное новообразование других типов соединительной и мягких тканей' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'C45-C49')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* C50 Злокачественное новообразование молочной железы */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('C50' AS VARCHAR(10)) CODE, CAST('Злокачественное новообразование молочной железы' AS VARCHAR(500)) NAME FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'C50')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* C51-C58 Злокачественные новообразования женских половых органов */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('C51' AS VARCHAR(10)) CODE, CAST('Злокачественное новообразование вульвы' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'C52', 'Злокачественное новообразование влагалища' FROM RDB$DATABASE UNION ALL
    SELECT 'C53', 'Злокачественное новообразование шейки матки' FROM RDB$DATABASE UNION ALL
    SELECT 'C54', 'Злокачественное новообразование тела матки' FROM RDB$DATABASE UNION ALL
    SELECT 'C55', 'Злокачественное новообразование матки неуточненной локализации' FROM RDB$DATABASE UNION ALL
    SELECT 'C56', 'Злокачественное новообразование яичника' FROM RDB$DATABASE UNION ALL
    SELECT 'C57', 'Злокачественное новообразование других и неуточненных женских половых органов' FROM RDB$DATABASE UNION ALL
    SELECT 'C58', 'Злокачественное новообразование плаценты' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'C51-C58')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* C60-C63 Злокачественные новообразования мужских половых органов */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('C60' AS VARCHAR(10)) CODE, CAST('Злокачественное новообразование полового члена' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'C61', 'Злокачественное новообразование предстательной железы' FROM RDB$DATABASE UNION ALL
    SELECT 'C62', 'Злокачественное новообразование яичка' FROM RDB$DATABASE UNION ALL
    SELECT 'C63', 'Злокачественное новообразование других и неуточненных мужских половых органов' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'C60-C63')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* C64-C68 Злокачественные новообразования мочевых путей */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('C64' AS VARCHAR(10)) CODE, CAST('Злокачественное новообразование почки, кроме почечной лоханки' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'C65', 'Злокачественное новообразование почечных лоханок' FROM RDB$DATABASE UNION ALL
    SELECT 'C66', 'Злокачественное новообразование мочеточника' FROM RDB$DATABASE UNION ALL
    SELECT 'C67', 'Злокачественное новообразование мочевого пузыря' FROM RDB$DATABASE UNION ALL
    SELECT 'C68', 'Злокачественное новообразование других и неуточненных мочевых органов' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'C64-C68')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* C69-C72 Злокачественные новообразования глаза, головного мозга и других отделов центральной нервной системы */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('C69' AS VARCHAR(10)) CODE, CAST('Злокачественное новообразование глаза и его придаточного аппарата' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'C70', 'Злокачественное новообразование мозговых оболочек' FROM RDB$DATABASE UNION ALL
    SELECT 'C71', 'Злокачественное новообразование головного мозга' FROM RDB$DATABASE UNION ALL
    SELECT 'C72', 'Злокачественное новообразование спинного мозга, черепных нервов и других отделов центральной нервной системы' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'C69-C72')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* C73-C75 Злокачественные новообразования щитовидной и других эндокринных желез */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('C73' AS VARCHAR(10)) CODE, CAST('Злокачественное новообразование щитовидной железы' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'C74', 'Злокачественное новообразование надпочечника' FROM RDB$DATABASE UNION ALL
    SELECT 'C75', 'Злокачественное новообразование других эндокринных желез и родственных структур' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'C73-C75')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* C76-C80 Злокачественные новообразования неточно обозначенных, вторичных и неуточненных локализаций */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('C76' AS VARCHAR(10)) CODE, CAST('Злокачественное новообразование других и неточно обозначенных локализаций' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'C77', 'Вторичное и неуточненное злокачественное новообразование лимфатических узлов' FROM RDB$DATABASE UNION ALL
    SELECT 'C78', 'Вторичное злокачественное новообразование органов дыхания и пищеварения' FROM RDB$DATABASE UNION ALL
    SELECT 'C79', 'Вторичное злокачественное новообразование других и неуточненных локализаций' FROM RDB$DATABASE UNION ALL
    SELECT 'C80', 'Злокачественное новообразование без уточнения локализации' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'C76-C80')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* C81-C96 Злокачественные новообразования лимфоидной, кроветворной и родственных им тканей */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('C81' AS VARCHAR(10)) CODE, CAST('Болезнь Ходжкина [лимфогранулематоз]' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'C82', 'Фолликулярная [нодулярная] неходжкинская лимфома' FROM RDB$DATABASE UNION ALL
    SELECT 'C83', 'Диффузная неходжкинская лимфома' FROM RDB$DATABASE UNION ALL
    SELECT 'C84', 'Периферические и кожные T-клеточные лимфомы' FROM RDB$DATABASE UNION ALL
    SELECT 'C85', 'Другие и неуточненные типы неходжкинской лимфомы' FROM RDB$DATABASE UNION ALL
    SELECT 'C86', 'Другие уточненные типы T/NK-клеточной лимфомы' FROM RDB$DATABASE UNION ALL
    SELECT 'C88', 'Злокачественные иммунопролиферативные болезни' FROM RDB$DATABASE UNION ALL
    SELECT 'C90', 'Множественная миелома и злокачественные плазмоклеточные новообразования' FROM RDB$DATABASE UNION ALL
    SELECT 'C91', 'Лимфоидный лейкоз [лимфолейкоз]' FROM RDB$DATABASE UNION ALL
    SELECT 'C92', 'Миелоидный лейкоз [миелолейкоз]' FROM RDB$DATABASE UNION ALL
    SELECT 'C93', 'Моноцитарный лейкоз' FROM RDB$DATABASE UNION ALL
    SELECT 'C94', 'Другой лейкоз уточненного клеточного типа' FROM RDB$DATABASE UNION ALL
    SELECT 'C95', 'Лейкоз неуточненного клеточного типа' FROM RDB$DATABASE UNION ALL
    SELECT 'C96', 'Другие и неуточненные злокачественные новообразования лимфоидной, кроветворной и родственных им тканей' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'C81-C96')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* C97 Злокачественные новообразования самостоятельных (первичных) множественных локализаций */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('C97' AS VARCHAR(10)) CODE, CAST('Злокачественные новообразования самостоятельных (первичных) множественных локализаций' AS VARCHAR(500)) NAME FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'C97')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* D00-D09 Новообразования in situ */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('D00' AS VARCHAR(10)) CODE, CAST('Карцинома in situ полости рта, пищевода и желудка' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'D01', 'Карцинома in situ других и неуточненных органов пищеварения' FROM RDB$DATABASE UNION ALL
    SELECT 'D02', 'Карцинома in situ среднего уха и органов дыхания' FROM RDB$DATABASE UNION ALL
    SELECT 'D03', 'Меланома in situ' FROM RDB$DATABASE UNION ALL
    SELECT 'D04', 'Карцинома in situ кожи' FROM RDB$DATABASE UNION ALL
    SELECT 'D05', 'Карцинома in situ молочной железы' FROM RDB$DATABASE UNION ALL
    SELECT 'D06', 'Карцинома in situ шейки матки' FROM RDB$DATABASE UNION ALL
    SELECT 'D07', 'Карцинома in situ других и неуточненных половых органов' FROM RDB$DATABASE UNION ALL
    SELECT 'D09', 'Карцинома in situ других и неуточненных локализаций' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'D00-D09')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* D10-D36 Доброкачественные новообразования */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('D10' AS VARCHAR(10)) CODE, CAST('Доброкачественное новообразование рта и глотки' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'D11', 'Доброкачественное новообразование больших слюнных желез' FROM RDB$DATABASE UNION ALL
    SELECT 'D12', 'Доброкачественное новообразование ободочной кишки, прямой кишки, заднего прохода [ануса] и анального канала' FROM RDB$DATABASE UNION ALL
    SELECT 'D13', 'Доброкачественное новообразование других и неточно обозначенных отделов пищеварительной системы' FROM RDB$DATABASE UNION ALL
    SELECT 'D14', 'Доброкачественное новообразование среднего уха и органов дыхания' FROM RDB$DATABASE UNION ALL
    SELECT 'D15', 'Доброкачественное новообразование других и неуточненных органов грудной клетки' FROM RDB$DATABASE UNION ALL
    SELECT 'D16', 'Доброкачественное новообразование костей и суставных хрящей' FROM RDB$DATABASE UNION ALL
    SELECT 'D17', 'Доброкачественное новообразование жировой ткани' FROM RDB$DATABASE UNION ALL
    SELECT 'D18', 'Гемангиома и лимфангиома любой локализации' FROM RDB$DATABASE UNION ALL
    SELECT 'D19', 'Доброкачественное новообразование мезотелиальной ткани' FROM RDB$DATABASE UNION ALL
    SELECT 'D20', 'Доброкачественное новообразование мягких тканей забрюшинного пространства и брюшины' FROM RDB$DATABASE UNION ALL
    SELECT 'D21', 'Другие доброкачественные новообразования соединительной и других мягких тканей' FROM RDB$DATABASE UNION ALL
    SELECT 'D22', 'Меланоформный невус' FROM RDB$DATABASE UNION ALL
    SELECT 'D23', 'Другие доброкачественные новообразования кожи' FROM RDB$DATABASE UNION ALL
    SELECT 'D24', 'Доброкачественное новообразование молочной железы' FROM RDB$DATABASE UNION ALL
    SELECT 'D25', 'Лейомиома матки' FROM RDB$DATABASE UNION ALL
    SELECT 'D26', 'Другие доброкачественные новообразования матки' FROM RDB$DATABASE UNION ALL
    SELECT 'D27', 'Доброкачественное новообразование яичника' FROM RDB$DATABASE UNION ALL
    SELECT 'D28', 'Доброкачественное новообразование других и неуточненных женских половых органов' FROM RDB$DATABASE UNION ALL
    SELECT 'D29', 'Доброкачественное новообразование мужских половых органов' FROM RDB$DATABASE UNION ALL
    SELECT 'D30', 'Доброкачественное новообразование мочевых органов' FROM RDB$DATABASE UNION ALL
    SELECT 'D31', 'Доброкачественное новообразование глаза и его придаточного аппарата' FROM RDB$DATABASE UNION ALL
    SELECT 'D32', 'Доброкачественное новообразование мозговых оболочек' FROM RDB$DATABASE UNION ALL
    SELECT 'D33', 'Доброкачественное новообразование головного мозга и других отделов центральной нервной системы' FROM RDB$DATABASE UNION ALL
    SELECT 'D34', 'Доброкачественное новообразование щитовидной железы' FROM RDB$DATABASE UNION ALL
    SELECT 'D35', 'Доброкачественное новообразование других и неуточненных эндокринных желез' FROM RDB$DATABASE UNION ALL
    SELECT 'D36', 'Доброкачественное новообразование других и неуточненных локализаций' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'D10-D36')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* D37-D48 Новообразования неопределенного или неизвестного характера */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('D37' AS VARCHAR(10)) CODE, CAST('Новообразование неопределенного или неизвестного характера полости рта и органов пищеварения' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'D38', 'Новообразование неопределенного или неизвестного характера среднего уха, органов дыхания и грудной клетки' FROM RDB$DATABASE UNION ALL
    SELECT 'D39', 'Новообразование неопределенного или неизвестного характера женских половых органов' FROM RDB$DATABASE UNION ALL
    SELECT 'D40', 'Новообразование неопределенного или неизвестного характера мужских половых органов' FROM RDB$DATABASE UNION ALL
    SELECT 'D41', 'Новообразование неопределенного или неизвестного характера мочевых органов' FROM RDB$DATABASE UNION ALL
    SELECT 'D42', 'Новообразование неопределенного или неизвестного характера мозговых оболочек' FROM RDB$DATABASE UNION ALL
    SELECT 'D43', 'Новообразование неопределенного или неизвестного характера головного мозга и центральной нервной системы' FROM RDB$DATABASE UNION ALL
    SELECT 'D44', 'Новообразование неопределенного или неизвестного характера эндокринных желез' FROM RDB$DATABASE UNION ALL
    SELECT 'D45', 'Полицитемия истинная' FROM RDB$DATABASE UNION ALL
    SELECT 'D46', 'Миелодиспластические синдромы' FROM RDB$DATABASE UNION ALL
    SELECT 'D47', 'Другие новообразования неопределенного или неизвестного характера лимфоидной, кроветворной и родственных им тканей' FROM RDB$DATABASE UNION ALL
    SELECT 'D48', 'Новообразование неопределенного или неизвестного характера других и неуточненных локализаций' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'D37-D48')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* D50-D53 Анемии, связанные с питанием */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('D50' AS VARCHAR(10)) CODE, CAST('Железодефицитная анемия' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'D51', 'Витамин-B12-дефицитная анемия' FROM RDB$DATABASE UNION ALL
    SELECT 'D52', 'Фолиеводефицитная анемия' FROM RDB$DATABASE UNION ALL
    SELECT 'D53', 'Другие анемии, связанные с питанием' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'D50-D53')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* D55-D59 Гемолитические анемии */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('D55' AS VARCHAR(10)) CODE, CAST('Анемия вследствие ферментных нарушений' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'D56', 'Талассемия' FROM RDB$DATABASE UNION ALL
    SELECT 'D57', 'Серповидно-клеточные нарушения' FROM RDB$DATABASE UNION ALL
    SELECT 'D58', 'Другие наследственные гемолитические анемии' FROM RDB$DATABASE UNION ALL
    SELECT 'D59', 'Приобретенная гемолитическая анемия' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'D55-D59')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* D60-D64 Апластические и другие анемии */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('D60' AS VARCHAR(10)) CODE, CAST('Приобретенная чистая красноклеточная аплазия [эритробластопения]' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'D61', 'Другие апластические анемии' FROM RDB$DATABASE UNION ALL
    SELECT 'D62', 'Острая постгеморрагическая анемия' FROM RDB$DATABASE UNION ALL
    SELECT 'D63', 'Анемия при хронических болезнях, классифицированных в других рубриках' FROM RDB$DATABASE UNION ALL
    SELECT 'D64', 'Другие анемии' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'D60-D64')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* D65-D69 Нарушения свертываемости крови, пурпура и другие геморрагические состояния */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('D65' AS VARCHAR(10)) CODE, CAST('Диссеминированное внутрисосудистое свертывание [синдром дефибринации]' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'D66', 'Наследственный дефицит фактора VIII' FROM RDB$DATABASE UNION ALL
    SELECT 'D67', 'Наследственный дефицит фактора IX' FROM RDB$DATABASE UNION ALL
    SELECT 'D68', 'Другие нарушения свертываемости' FROM RDB$DATABASE UNION ALL
    SELECT 'D69', 'Пурпура и другие геморрагические состояния' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'D65-D69')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* D70-D77 Другие болезни крови и кроветворных органов */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('D70' AS VARCHAR(10)) CODE, CAST('Агранулоцитоз' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'D71', 'Функциональные нарушения полиморфноядерных нейтрофилов' FROM RDB$DATABASE UNION ALL
    SELECT 'D72', 'Другие нарушения белых кровяных клеток' FROM RDB$DATABASE UNION ALL
    SELECT 'D73', 'Болезни селезенки' FROM RDB$DATABASE UNION ALL
    SELECT 'D74', 'Метгемоглобинемия' FROM RDB$DATABASE UNION ALL
    SELECT 'D75', 'Другие болезни крови и кроветворных органов' FROM RDB$DATABASE UNION ALL
    SELECT 'D76', 'Отдельные болезни, протекающие с вовлечением лимфоретикулярной ткани и ретикулогистиоцитарной системы' FROM RDB$DATABASE UNION ALL
    SELECT 'D77', 'Другие нарушения крови и кроветворных органов при болезнях, классифицированных в других рубриках' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'D70-D77')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* D80-D89 Отдельные нарушения, вовлекающие иммунный механизм */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('D80' AS VARCHAR(10)) CODE, CAST('Иммунодефицит с преимущественной недостаточностью антител' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'D81', 'Комбинированные иммунодефициты' FROM RDB$DATABASE UNION ALL
    SELECT 'D82', 'Иммунодефицит, связанный с другими значительными дефектами' FROM RDB$DATABASE UNION ALL
    SELECT 'D83', 'Обычный вариабельный иммунодефицит' FROM RDB$DATABASE UNION ALL
    SELECT 'D84', 'Другие иммунодефициты' FROM RDB$DATABASE UNION ALL
    SELECT 'D86', 'Саркоидоз' FROM RDB$DATABASE UNION ALL
    SELECT 'D89', 'Другие нарушения с вовлечением иммунного механизма, не классифицированные в других рубриках' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'D80-D89')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* E00-E07 Болезни щитовидной железы */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('E00' AS VARCHAR(10)) CODE, CAST('Синдром врожденной йодной недостаточности' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'E01', 'Болезни щитовидной железы, связанные с йодной недостаточностью, и сходные состояния' FROM RDB$DATABASE UNION ALL
    SELECT 'E02', 'Субклинический гипотиреоз вследствие йодной недостаточности' FROM RDB$DATABASE UNION ALL
    SELECT 'E03', 'Другие формы гипотиреоза' FROM RDB$DATABASE UNION ALL
    SELECT 'E04', 'Другие формы нетоксического зоба' FROM RDB$DATABASE UNION ALL
    SELECT 'E05', 'Тиреотоксикоз [гипертиреоз]' FROM RDB$DATABASE UNION ALL
    SELECT 'E06', 'Тиреоидит' FROM RDB$DATABASE UNION ALL
    SELECT 'E07', 'Другие болезни щитовидной железы' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'E00-E07')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* E10-E14 Сахарный диабет */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('E10' AS VARCHAR(10)) CODE, CAST('Инсулинзависимый сахарный диабет' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'E11', 'Инсулиннезависимый сахарный диабет' FROM RDB$DATABASE UNION ALL
    SELECT 'E12', 'Сахарный диабет, связанный с недостаточностью питания' FROM RDB$DATABASE UNION ALL
    SELECT 'E13', 'Другие уточненные формы сахарного диабета' FROM RDB$DATABASE UNION ALL
    SELECT 'E14', 'Сахарный диабет неуточненный' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'E10-E14')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* E15-E16 Другие нарушения регуляции глюкозы и внутренней секреции поджелудочной железы */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('E15' AS VARCHAR(10)) CODE, CAST('Недиабетическая гипогликемическая кома' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'E16', 'Другие нарушения внутренней секреции поджелудочной железы' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'E15-E16')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* E20-E35 Нарушения других эндокринных желез */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('E20' AS VARCHAR(10)) CODE, CAST('Гипопаратиреоз' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'E21', 'Гиперпаратиреоз и другие нарушения паращитовидной [околощитовидной] железы' FROM RDB$DATABASE UNION ALL
    SELECT 'E22', 'Гиперфункция гипофиза' FROM RDB$DATABASE UNION ALL
    SELECT 'E23', 'Гипофункция и другие нарушения гипофиза' FROM RDB$DATABASE UNION ALL
    SELECT 'E24', 'Синдром Иценко-Кушинга' FROM RDB$DATABASE UNION ALL
    SELECT 'E25', 'Адреногенитальные расстройства' FROM RDB$DATABASE UNION ALL
    SELECT 'E26', 'Гиперальдостеронизм' FROM RDB$DATABASE UNION ALL
    SELECT 'E27', 'Другие нарушения надпочечников' FROM RDB$DATABASE UNION ALL
    SELECT 'E28', 'Дисфункция яичников' FROM RDB$DATABASE UNION ALL
    SELECT 'E29', 'Дисфункция яичек' FROM RDB$DATABASE UNION ALL
    SELECT 'E30', 'Нарушения полового созревания, не классифицированные в других рубриках' FROM RDB$DATABASE UNION ALL
    SELECT 'E31', 'Полигландулярная дисфункция' FROM RDB$DATABASE UNION ALL
    SELECT 'E32', 'Болезни вилочковой железы' FROM RDB$DATABASE UNION ALL
    SELECT 'E34', 'Другие эндокринные нарушения' FROM RDB$DATABASE UNION ALL
    SELECT 'E35', 'Нарушения эндокринных желез при болезнях, классифицированных в других рубриках' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'E20-E35')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* E40-E46 Недостаточность питания */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('E40' AS VARCHAR(10)) CODE, CAST('Квашиоркор' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'E41', 'Алиментарный маразм' FROM RDB$DATABASE UNION ALL
    SELECT 'E42', 'Маразматический квашиоркор' FROM RDB$DATABASE UNION ALL
    SELECT 'E43', 'Тяжелая белково-энергетическая недостаточность неуточненная' FROM RDB$DATABASE UNION ALL
    SELECT 'E44', 'Белково-энергетическая недостаточность умеренной и слабой степени' FROM RDB$DATABASE UNION ALL
    SELECT 'E45', 'Задержка развития, обусловленная белково-энергетической недостаточностью' FROM RDB$DATABASE UNION ALL
    SELECT 'E46', 'Белково-энергетическая недостаточность неуточненная' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'E40-E46')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* E50-E64 Другие виды недостаточности питания */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('E50' AS VARCHAR(10)) CODE, CAST('Недостаточность витамина A' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'E51', 'Недостаточность тиамина' FROM RDB$DATABASE UNION ALL
    SELECT 'E52', 'Недостаточность никотиновой кислоты [пеллагра]' FROM RDB$DATABASE UNION ALL
    SELECT 'E53', 'Недостаточность других витаминов группы B' FROM RDB$DATABASE UNION ALL
    SELECT 'E54', 'Недостаточность аскорбиновой кислоты' FROM RDB$DATABASE UNION ALL
    SELECT 'E55', 'Недостаточность витамина D' FROM RDB$DATABASE UNION ALL
    SELECT 'E56', 'Другие виды витаминной недостаточности' FROM RDB$DATABASE UNION ALL
    SELECT 'E58', 'Алиментарная недостаточность кальция' FROM RDB$DATABASE UNION ALL
    SELECT 'E59', 'Алиментарная недостаточность селена' FROM RDB$DATABASE UNION ALL
    SELECT 'E60', 'Алиментарная недостаточность цинка' FROM RDB$DATABASE UNION ALL
    SELECT 'E61', 'Недостаточность других элементов питания' FROM RDB$DATABASE UNION ALL
    SELECT 'E63', 'Другие виды недостаточности питания' FROM RDB$DATABASE UNION ALL
    SELECT 'E64', 'Последствия недостаточности питания и недостаточности других питательных веществ' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'E50-E64')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* E65-E68 Ожирение и другие виды избыточности питания */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('E65' AS VARCHAR(10)) CODE, CAST('Локализованное отложение жира' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'E66', 'Ожирение' FROM RDB$DATABASE UNION ALL
    SELECT 'E67', 'Другие виды избыточности питания' FROM RDB$DATABASE UNION ALL
    SELECT 'E68', 'Последствия избыточности питания' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'E65-E68')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* E70-E90 Нарушения обмена веществ */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('E70' AS VARCHAR(10)) CODE, CAST('Нарушения обмена ароматических аминокислот' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'E71', 'Нарушения обмена аминокислот с разветвленной цепью и обмена жирных кислот' FROM RDB$DATABASE UNION ALL
    SELECT 'E72', 'Другие нарушения обмена аминокислот' FROM RDB$DATABASE UNION ALL
    SELECT 'E73', 'Непереносимость лактозы' FROM RDB$DATABASE UNION ALL
    SELECT 'E74', 'Другие нарушения обмена углеводов' FROM RDB$DATABASE UNION ALL
    SELECT 'E75', 'Нарушения обмена сфинголипидов и другие болезни накопления липидов' FROM RDB$DATABASE UNION ALL
    SELECT 'E76', 'Нарушения обмена глюкозаминогликанов' FROM RDB$DATABASE UNION ALL
    SELECT 'E77', 'Нарушения обмена гликопротеинов' FROM RDB$DATABASE UNION ALL
    SELECT 'E78', 'Нарушения обмена липопротеинов и другие липидемии' FROM RDB$DATABASE UNION ALL
    SELECT 'E79', 'Нарушения обмена пуринов и пиримидинов' FROM RDB$DATABASE UNION ALL
    SELECT 'E80', 'Нарушения обмена порфирина и билирубина' FROM RDB$DATABASE UNION ALL
    SELECT 'E83', 'Нарушения минерального обмена' FROM RDB$DATABASE UNION ALL
    SELECT 'E84', 'Кистозный фиброз' FROM RDB$DATABASE UNION ALL
    SELECT 'E85', 'Амилоидоз' FROM RDB$DATABASE UNION ALL
    SELECT 'E86', 'Уменьшение объема жидкости' FROM RDB$DATABASE UNION ALL
    SELECT 'E87', 'Другие нарушения водно-солевого обмена и кислотно-щелочного равновесия' FROM RDB$DATABASE UNION ALL
    SELECT 'E88', 'Другие нарушения обмена веществ' FROM RDB$DATABASE UNION ALL
    SELECT 'E89', 'Эндокринные нарушения и нарушения обмена веществ, возникшие после медицинских процедур, не классифицированные в других рубриках' FROM RDB$DATABASE UNION ALL
    SELECT 'E90', 'Нарушения питания и обмена веществ при болезнях, классифицированных в других рубриках' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'E70-E90')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* F00-F09 Органические, включая симптоматические, психические расстройства */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('F00' AS VARCHAR(10)) CODE, CAST('Деменция при болезни Альцгеймера' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'F01', 'Сосудистая деменция' FROM RDB$DATABASE UNION ALL
    SELECT 'F02', 'Деменция при других болезнях, классифицированных в других рубриках' FROM RDB$DATABASE UNION ALL
    SELECT 'F03', 'Деменция неуточненная' FROM RDB$DATABASE UNION ALL
    SELECT 'F04', 'Органический амнестический синдром, не вызванный алкоголем или другими психоактивными веществами' FROM RDB$DATABASE UNION ALL
    SELECT 'F05', 'Делирий, не вызванный алкоголем или другими психоактивными веществами' FROM RDB$DATABASE UNION ALL
    SELECT 'F06', 'Другие психические расстройства, обусловленные повреждением и дисфункцией головного мозга или соматической болезнью' FROM RDB$DATABASE UNION ALL
    SELECT 'F07', 'Расстройства личности и поведения, обусловленные болезнью, повреждением или дисфункцией головного мозга' FROM RDB$DATABASE UNION ALL
    SELECT 'F09', 'Органическое или симптоматическое психическое расстройство неуточненное' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'F00-F09')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* F10-F19 Психические расстройства и расстройства поведения, связанные с употреблением психоактивных веществ */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('F10' AS VARCHAR(10)) CODE, CAST('Психические и поведенческие расстройства, вызванные употреблением алкоголя' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'F11', 'Психические и поведенческие расстройства, вызванные употреблением опиоидов' FROM RDB$DATABASE UNION ALL
    SELECT 'F12', 'Психические и поведенческие расстройства, вызванные употреблением каннабиоидов' FROM RDB$DATABASE UNION ALL
    SELECT 'F13', 'Психические и поведенческие расстройства, вызванные употреблением седативных или снотворных средств' FROM RDB$DATABASE UNION ALL
    SELECT 'F14', 'Психические и поведенческие расстройства, вызванные употреблением кокаина' FROM RDB$DATABASE UNION ALL
    SELECT 'F15', 'Психические и поведенческие расстройства, вызванные употреблением других стимуляторов, включая кофеин' FROM RDB$DATABASE UNION ALL
    SELECT 'F16', 'Психические и поведенческие расстройства, вызванные употреблением галлюциногенов' FROM RDB$DATABASE UNION ALL
    SELECT 'F17', 'Психические и поведенческие расстройства, вызванные употреблением табака' FROM RDB$DATABASE UNION ALL
    SELECT 'F18', 'Психические и поведенческие расстройства, вызванные употреблением летучих растворителей' FROM RDB$DATABASE UNION ALL
    SELECT 'F19', 'Психические и поведенческие расстройства, вызванные одновременным употреблением нескольких наркотических средств и использованием других психоактивных веществ' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'F10-F19')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* F20-F29 Шизофрения, шизотипические и бредовые расстройства */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('F20' AS VARCHAR(10)) CODE, CAST('Шизофрения' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'F21', 'Шизотипическое расстройство' FROM RDB$DATABASE UNION ALL
    SELECT 'F22', 'Хронические бредовые расстройства' FROM RDB$DATABASE UNION ALL
    SELECT 'F23', 'Острые и преходящие психотические расстройства' FROM RDB$DATABASE UNION ALL
    SELECT 'F24', 'Индуцированное бредовое расстройство' FROM RDB$DATABASE UNION ALL
    SELECT 'F25', 'Шизоаффективные расстройства' FROM RDB$DATABASE UNION ALL
    SELECT 'F28', 'Другие неорганические психотические расстройства' FROM RDB$DATABASE UNION ALL
    SELECT 'F29', 'Неорганический психоз неуточненный' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'F20-F29')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* F30-F39 Расстройства настроения [аффективные расстройства] */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('F30' AS VARCHAR(10)) CODE, CAST('Маниакальный эпизод' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'F31', 'Биполярное аффективное расстройство' FROM RDB$DATABASE UNION ALL
    SELECT 'F32', 'Депрессивный эпизод' FROM RDB$DATABASE UNION ALL
    SELECT 'F33', 'Рекуррентное депрессивное расстройство' FROM RDB$DATABASE UNION ALL
    SELECT 'F34', 'Хронические (аффективные) расстройства настроения' FROM RDB$DATABASE UNION ALL
    SELECT 'F38', 'Другие расстройства настроения [аффективные]' FROM RDB$DATABASE UNION ALL
    SELECT 'F39', 'Расстройство настроения [аффективное] неуточненное' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'F30-F39')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* F40-F48 Невротические, связанные со стрессом, и соматоформные расстройства */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('F40' AS VARCHAR(10)) CODE, CAST('Фобические тревожные расстройства' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'F41', 'Другие тревожные расстройства' FROM RDB$DATABASE UNION ALL
    SELECT 'F42', 'Обсессивно-компульсивное расстройство' FROM RDB$DATABASE UNION ALL
    SELECT 'F43', 'Реакция на тяжелый стресс и нарушения адаптации' FROM RDB$DATABASE UNION ALL
    SELECT 'F44', 'Диссоциативные [конверсионные] расстройства' FROM RDB$DATABASE UNION ALL
    SELECT 'F45', 'Соматоформные расстройства' FROM RDB$DATABASE UNION ALL
    SELECT 'F48', 'Другие невротические расстройства' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'F40-F48')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* F50-F59 Поведенческие синдромы, связанные с физиологическими нарушениями и физическими факторами */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('F50' AS VARCHAR(10)) CODE, CAST('Расстройства приема пищи' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'F51', 'Расстройства сна неорганической этиологии' FROM RDB$DATABASE UNION ALL
    SELECT 'F52', 'Половая дисфункция, не обусловленная органическим нарушением или болезнью' FROM RDB$DATABASE UNION ALL
    SELECT 'F53', 'Психические расстройства и расстройства поведения, связанные с послеродовым периодом, не классифицированные в других рубриках' FROM RDB$DATABASE UNION ALL
    SELECT 'F54', 'Психологические и поведенческие факторы, связанные с нарушениями или болезнями, классифицированными в других рубриках' FROM RDB$DATABASE UNION ALL
    SELECT 'F55', 'Злоупотребление веществами, не вызывающими зависимости' FROM RDB$DATABASE UNION ALL
    SELECT 'F59', 'Поведенческие синдромы, связанные с физиологическими нарушениями и физическими факторами, неуточненные' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'F50-F59')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* F60-F69 Расстройства личности и поведения в зрелом возрасте */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('F60' AS VARCHAR(10)) CODE, CAST('Специфические расстройства личности' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'F61', 'Смешанные и другие расстройства личности' FROM RDB$DATABASE UNION ALL
    SELECT 'F62', 'Стойкие изменения личности, не связанные с повреждением или болезнью головного мозга' FROM RDB$DATABASE UNION ALL
    SELECT 'F63', 'Расстройства привычек и влечений' FROM RDB$DATABASE UNION ALL
    SELECT 'F64', 'Расстройства половой идентификации' FROM RDB$DATABASE UNION ALL
    SELECT 'F65', 'Расстройства сексуального предпочтения' FROM RDB$DATABASE UNION ALL
    SELECT 'F66', 'Психологические и поведенческие расстройства, связанные с половым развитием и ориентацией' FROM RDB$DATABASE UNION ALL
    SELECT 'F68', 'Другие расстройства личности и поведения в зрелом возрасте' FROM RDB$DATABASE UNION ALL
    SELECT 'F69', 'Расстройство личности и поведения в зрелом возрасте неуточненное' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'F60-F69')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* F70-F79 Умственная отсталость */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('F70' AS VARCHAR(10)) CODE, CAST('Умственная отсталость легкой степени' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'F71', 'Умственная отсталость умеренная' FROM RDB$DATABASE UNION ALL
    SELECT 'F72', 'Умственная отсталость тяжелая' FROM RDB$DATABASE UNION ALL
    SELECT 'F73', 'Умственная отсталость глубокая' FROM RDB$DATABASE UNION ALL
    SELECT 'F78', 'Другие формы умственной отсталости' FROM RDB$DATABASE UNION ALL
    SELECT 'F79', 'Умственная отсталость неуточненная' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'F70-F79')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* F80-F89 Расстройства психологического развития */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('F80' AS VARCHAR(10)) CODE, CAST('Специфические расстройства развития речи и языка' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'F81', 'Специфические расстройства развития учебных навыков' FROM RDB$DATABASE UNION ALL
    SELECT 'F82', 'Специфическое расстройство развития моторной функции' FROM RDB$DATABASE UNION ALL
    SELECT 'F83', 'Смешанные специфические расстройства психологического развития' FROM RDB$DATABASE UNION ALL
    SELECT 'F84', 'Общие расстройства психологического развития' FROM RDB$DATABASE UNION ALL
    SELECT 'F88', 'Другие расстройства психологического развития' FROM RDB$DATABASE UNION ALL
    SELECT 'F89', 'Расстройство психологического развития неуточненное' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'F80-F89')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* F90-F98 Эмоциональные расстройства и расстройства поведения, начинающиеся обычно в детском и подростковом возрасте */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('F90' AS VARCHAR(10)) CODE, CAST('Гиперкинетические расстройства' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'F91', 'Расстройства поведения' FROM RDB$DATABASE UNION ALL
    SELECT 'F92', 'Смешанные расстройства поведения и эмоций' FROM RDB$DATABASE UNION ALL
    SELECT 'F93', 'Эмоциональные расстройства, начало которых специфично для детского возраста' FROM RDB$DATABASE UNION ALL
    SELECT 'F94', 'Расстройства социального функционирования с началом, специфичным для детского и подросткового возраста' FROM RDB$DATABASE UNION ALL
    SELECT 'F95', 'Тики' FROM RDB$DATABASE UNION ALL
    SELECT 'F98', 'Другие эмоциональные расстройства и расстройства поведения с началом, обычно приходящимся на детский и подростковый возраст' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'F90-F98')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* F99 Психическое расстройство без дополнительных уточнений */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('F99' AS VARCHAR(10)) CODE, CAST('Психическое расстройство без дополнительных уточнений' AS VARCHAR(500)) NAME FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'F99')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* G00-G09 Воспалительные болезни центральной нервной системы */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('G00' AS VARCHAR(10)) CODE, CAST('Бактериальный менингит, не классифицированный в других рубриках' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'G01', 'Менингит при бактериальных болезнях, классифицированных в других рубриках' FROM RDB$DATABASE UNION ALL
    SELECT 'G02', 'Менингит при других инфекционных и паразитарных болезнях, классифицированных в других рубриках' FROM RDB$DATABASE UNION ALL
    SELECT 'G03', 'Менингит, обусловленный другими и неуточненными причинами' FROM RDB$DATABASE UNION ALL
    SELECT 'G04', 'Энцефалит, миелит и энцефаломиелит' FROM RDB$DATABASE UNION ALL
    SELECT 'G05', 'Энцефалит, миелит и энцефаломиелит при болезнях, классифицированных в других рубриках' FROM RDB$DATABASE UNION ALL
    SELECT 'G06', 'Внутричерепной и внутрипозвоночный абсцесс и гранулема' FROM RDB$DATABASE UNION ALL
    SELECT 'G07', 'Внутричерепной и внутрипозвоночный абсцесс и гранулема при болезнях, классифицированных в других рубриках' FROM RDB$DATABASE UNION ALL
    SELECT 'G08', 'Внутричерепной и внутрипозвоночный флебит и тромбофлебит' FROM RDB$DATABASE UNION ALL
    SELECT 'G09', 'Последствия воспалительных болезней центральной нервной системы' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'G00-G09')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* G10-G14 Системные атрофии, поражающие преимущественно центральную нервную систему */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('G10' AS VARCHAR(10)) CODE, CAST('Болезнь Гентингтона' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'G11', 'Наследственная атаксия' FROM RDB$DATABASE UNION ALL
    SELECT 'G12', 'Спинальная мышечная атрофия и родственные синдромы' FROM RDB$DATABASE UNION ALL
    SELECT 'G13', 'Системные атрофии, поражающие преимущественно центральную нервную систему, при болезнях, классифицированных в других рубриках' FROM RDB$DATABASE UNION ALL
    SELECT 'G14', 'Постполиомиелитический синдром' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'G10-G14')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* G20-G26 Экстрапирамидные и другие двигательные нарушения */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('G20' AS VARCHAR(10)) CODE, CAST('Болезнь Паркинсона' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'G21', 'Вторичный паркинсонизм' FROM RDB$DATABASE UNION ALL
    SELECT 'G22', 'Паркинсонизм при болезнях, классифицированных в других рубриках' FROM RDB$DATABASE UNION ALL
    SELECT 'G23', 'Другие дегенеративные болезни базальных ганглиев' FROM RDB$DATABASE UNION ALL
    SELECT 'G24', 'Дистония' FROM RDB$DATABASE UNION ALL
    SELECT 'G25', 'Другие экстрапирамидные и двигательные нарушения' FROM RDB$DATABASE UNION ALL
    SELECT 'G26', 'Экстрапирамидные и другие двигательные нарушения при болезнях, классифицированных в других рубриках' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'G20-G26')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* G30-G32 Другие дегенеративные болезни нервной системы */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('G30' AS VARCHAR(10)) CODE, CAST('Болезнь Альцгеймера' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'G31', 'Другие дегенеративные болезни нервной системы, не классифицированные в других рубриках' FROM RDB$DATABASE UNION ALL
    SELECT 'G32', 'Другие дегенеративные нарушения нервной системы при болезнях, классифицированных в других рубриках' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'G30-G32')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* G35-G37 Демиелинизирующие болезни центральной нервной системы */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('G35' AS VARCHAR(10)) CODE, CAST('Рассеянный склероз' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'G36', 'Другая форма острой диссеминированной демиелинизации' FROM RDB$DATABASE UNION ALL
    SELECT 'G37', 'Другие демиелинизирующие болезни центральной нервной системы' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'G35-G37')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* G40-G47 Эпизодические и пароксизмальные расстройства */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('G40' AS VARCHAR(10)) CODE, CAST('Эпилепсия' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'G41', 'Эпилептический статус' FROM RDB$DATABASE UNION ALL
    SELECT 'G43', 'Мигрень' FROM RDB$DATABASE UNION ALL
    SELECT 'G44', 'Другие синдромы головной боли' FROM RDB$DATABASE UNION ALL
    SELECT 'G45', 'Преходящие транзиторные церебральные ишемические приступы [атаки] и родственные синдромы' FROM RDB$DATABASE UNION ALL
    SELECT 'G46', 'Сосудистые мозговые синдромы при цереброваскулярных болезнях' FROM RDB$DATABASE UNION ALL
    SELECT 'G47', 'Расстройства сна' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'G40-G47')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* G50-G59 Поражения отдельных нервов, нервных корешков и сплетений */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('G50' AS VARCHAR(10)) CODE, CAST('Поражения тройничного нерва' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'G51', 'Поражения лицевого нерва' FROM RDB$DATABASE UNION ALL
    SELECT 'G52', 'Поражения других черепных нервов' FROM RDB$DATABASE UNION ALL
    SELECT 'G53', 'Поражения черепных нервов при болезнях, классифицированных в других рубриках' FROM RDB$DATABASE UNION ALL
    SELECT 'G54', 'Поражения нервных корешков и сплетений' FROM RDB$DATABASE UNION ALL
    SELECT 'G55', 'Сдавления нервных корешков и сплетений при болезнях, классифицированных в других рубриках' FROM RDB$DATABASE UNION ALL
    SELECT 'G56', 'Мононевропатии верхней конечности' FROM RDB$DATABASE UNION ALL
    SELECT 'G57', 'Мононевропатии нижней конечности' FROM RDB$DATABASE UNION ALL
    SELECT 'G58', 'Другие мононевропатии' FROM RDB$DATABASE UNION ALL
    SELECT 'G59', 'Мононевропатия при болезнях, классифицированных в других рубриках' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'G50-G59')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* G60-G64 Полиневропатии и другие поражения периферической нервной системы */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('G60' AS VARCHAR(10)) CODE, CAST('Наследственная и идиопатическая невропатия' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'G61', 'Воспалительная полиневропатия' FROM RDB$DATABASE UNION ALL
    SELECT 'G62', 'Другие полиневропатии' FROM RDB$DATABASE UNION ALL
    SELECT 'G63', 'Полиневропатия при болезнях, классифицированных в других рубриках' FROM RDB$DATABASE UNION ALL
    SELECT 'G64', 'Другие расстройства периферической нервной системы' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'G60-G64')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* G70-G73 Болезни нервно-мышечного синапса и мышц */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('G70' AS VARCHAR(10)) CODE, CAST('Myasthenia gravis и другие нарушения нервно-мышечного синапса' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'G71', 'Первичные поражения мышц' FROM RDB$DATABASE UNION ALL
    SELECT 'G72', 'Другие миопатии' FROM RDB$DATABASE UNION ALL
    SELECT 'G73', 'Поражения нервно-мышечного синапса и мышц при болезнях, классифицированных в других рубриках' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'G70-G73')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* G80-G83 Церебральный паралич и другие паралитические синдромы */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('G80' AS VARCHAR(10)) CODE, CAST('Детский церебральный паралич' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'G81', 'Гемиплегия' FROM RDB$DATABASE UNION ALL
    SELECT 'G82', 'Параплегия и тетраплегия' FROM RDB$DATABASE UNION ALL
    SELECT 'G83', 'Другие паралитические синдромы' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'G80-G83')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* G90-G99 Другие нарушения нервной системы */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('G90' AS VARCHAR(10)) CODE, CAST('Расстройства вегетативной [автономной] нервной системы' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'G91', 'Гидроцефалия' FROM RDB$DATABASE UNION ALL
    SELECT 'G92', 'Токсическая энцефалопатия' FROM RDB$DATABASE UNION ALL
    SELECT 'G93', 'Другие поражения головного мозга' FROM RDB$DATABASE UNION ALL
    SELECT 'G94', 'Другие поражения головного мозга при болезнях, классифицированных в других рубриках' FROM RDB$DATABASE UNION ALL
    SELECT 'G95', 'Другие болезни спинного мозга' FROM RDB$DATABASE UNION ALL
    SELECT 'G96', 'Другие нарушения центральной нервной системы' FROM RDB$DATABASE UNION ALL
    SELECT 'G97', 'Нарушения нервной системы после медицинских процедур, не классифицированные в других рубриках' FROM RDB$DATABASE UNION ALL
    SELECT 'G98', 'Другие нарушения нервной системы, не классифицированные в других рубриках' FROM RDB$DATABASE UNION ALL
    SELECT 'G99', 'Другие поражения нервной системы при болезнях, классифицированных в других рубриках' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'G90-G99')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* H00-H06 Болезни век, слезных путей и глазницы */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('H00' AS VARCHAR(10)) CODE, CAST('Гордеолум и халязион' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'H01', 'Другие воспаления века' FROM RDB$DATABASE UNION ALL
    SELECT 'H02', 'Другие болезни век' FROM RDB$DATABASE UNION ALL
    SELECT 'H03', 'Поражения века при болезнях, классифицированных в других рубриках' FROM RDB$DATABASE UNION ALL
    SELECT 'H04', 'Болезни слезного аппарата' FROM RDB$DATABASE UNION ALL
    SELECT 'H05', 'Болезни глазницы' FROM RDB$DATABASE UNION ALL
    SELECT 'H06', 'Поражения слезного аппарата и глазницы при болезнях, классифицированных в других рубриках' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'H00-H06')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* H10-H13 Болезни конъюнктивы */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('H10' AS VARCHAR(10)) CODE, CAST('Конъюнктивит' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'H11', 'Другие болезни конъюнктивы' FROM RDB$DATABASE UNION ALL
    SELECT 'H13', 'Поражения конъюнктивы при болезнях, классифицированных в других рубриках' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'H10-H13')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* H15-H22 Болезни склеры, роговицы, радужной оболочки и цилиарного тела */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('H15' AS VARCHAR(10)) CODE, CAST('Болезни склеры' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'H16', 'Кератит' FROM RDB$DATABASE UNION ALL
    SELECT 'H17', 'Рубцы и помутнение роговицы' FROM RDB$DATABASE UNION ALL
    SELECT 'H18', 'Другие болезни роговицы' FROM RDB$DATABASE UNION ALL
    SELECT 'H19', 'Поражения склеры и роговицы при болезнях, классифицированных в других рубриках' FROM RDB$DATABASE UNION ALL
    SELECT 'H20', 'Иридоциклит' FROM RDB$DATABASE UNION ALL
    SELECT 'H21', 'Другие болезни радужной оболочки и цилиарного тела' FROM RDB$DATABASE UNION ALL
    SELECT 'H22', 'Поражения радужной оболочки и цилиарного тела при болезнях, классифицированных в других рубриках' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'H15-H22')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* H25-H28 Болезни хрусталика */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('H25' AS VARCHAR(10)) CODE, CAST('Старческая катаракта' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'H26', 'Другие катаракты' FROM RDB$DATABASE UNION ALL
    SELECT 'H27', 'Другие болезни хрусталика' FROM RDB$DATABASE UNION ALL
    SELECT 'H28', 'Катаракта и другие поражения хрусталика при болезнях, классифицированных в других рубриках' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'H25-H28')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* H30-H36 Болезни сосудистой оболочки и сетчатки */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('H30' AS VARCHAR(10)) CODE, CAST('Хориоретинальное воспаление' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'H31', 'Другие болезни сосудистой оболочки глаза' FROM RDB$DATABASE UNION ALL
    SELECT 'H32', 'Хориоретинальные нарушения при болезнях, классифицированных в других рубриках' FROM RDB$DATABASE UNION ALL
    SELECT 'H33', 'Отслойка и разрывы сетчатки' FROM RDB$DATABASE UNION ALL
    SELECT 'H34', 'Окклюзии сосудов сетчатки' FROM RDB$DATABASE UNION ALL
    SELECT 'H35', 'Другие болезни сетчатки' FROM RDB$DATABASE UNION ALL
    SELECT 'H36', 'Поражения сетчатки при болезнях, классифицированных в других рубриках' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'H30-H36')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* H40-H42 Глаукома */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('H40' AS VARCHAR(10)) CODE, CAST('Глаукома' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'H42', 'Глаукома при болезнях, классифицированных в других рубриках' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'H40-H42')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* H43-H45 Болезни стекловидного тела и глазного яблока */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('H43' AS VARCHAR(10)) CODE, CAST('Болезни стекловидного тела' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'H44', 'Болезни глазного яблока' FROM RDB$DATABASE UNION ALL
    SELECT 'H45', 'Поражения стекловидного тела и глазного яблока при болезнях, классифицированных в других рубриках' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'H43-H45')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* H46-H48 Болезни зрительного нерва и зрительных путей */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('H46' AS VARCHAR(10)) CODE, CAST('Неврит зрительного нерва' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'H47', 'Другие болезни зрительного [2-го] нерва и зрительных путей' FROM RDB$DATABASE UNION ALL
    SELECT 'H48', 'Поражения зрительного [2-го] нерва и зрительных путей при болезнях, классифицированных в других рубриках' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'H46-H48')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* H49-H52 Болезни мышц глаза, нарушения содружественного движения глаз, аккомодации и рефракции */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('H49' AS VARCHAR(10)) CODE, CAST('Паралитическое косоглазие' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'H50', 'Другие формы косоглазия' FROM RDB$DATABASE UNION ALL
    SELECT 'H51', 'Другие нарушения содружественного движения глаз' FROM RDB$DATABASE UNION ALL
    SELECT 'H52', 'Нарушения рефракции и аккомодации' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'H49-H52')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* H53-H54 Зрительные расстройства и слепота */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('H53' AS VARCHAR(10)) CODE, CAST('Расстройства зрения' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'H54', 'Слепота и пониженное зрение' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'H53-H54')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* H55-H59 Другие болезни глаза и его придаточного аппарата */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('H55' AS VARCHAR(10)) CODE, CAST('Нистагм и другие непроизвольные движения глаз' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'H57', 'Другие болезни глаза и его придаточного аппарата' FROM RDB$DATABASE UNION ALL
    SELECT 'H58', 'Другие поражения глаза и его придаточного аппарата при болезнях, классифицированных в других рубриках' FROM RDB$DATABASE UNION ALL
    SELECT 'H59', 'Поражения глаза и его придаточного аппарата после медицинских процедур, не классифицированные в других рубриках' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'H55-H59')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* H60-H62 Болезни наружного уха */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('H60' AS VARCHAR(10)) CODE, CAST('Наружный отит' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'H61', 'Другие болезни наружного уха' FROM RDB$DATABASE UNION ALL
    SELECT 'H62', 'Поражения наружного уха при болезнях, классифицированных в других рубриках' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'H60-H62')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* H65-H75 Болезни среднего уха и сосцевидного отростка */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('H65' AS VARCHAR(10)) CODE, CAST('Негнойный средний отит' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'H66', 'Гнойный и неуточненный средний отит' FROM RDB$DATABASE UNION ALL
    SELECT 'H67', 'Средний отит при болезнях, классифицированных в других рубриках' FROM RDB$DATABASE UNION ALL
    SELECT 'H68', 'Воспаление и закупорка слуховой [евстахиевой] трубы' FROM RDB$DATABASE UNION ALL
    SELECT 'H69', 'Другие болезни слуховой [евстахиевой] трубы' FROM RDB$DATABASE UNION ALL
    SELECT 'H70', 'Мастоидит и родственные состояния' FROM RDB$DATABASE UNION ALL
    SELECT 'H71', 'Холестеатома среднего уха' FROM RDB$DATABASE UNION ALL
    SELECT 'H72', 'Перфорация барабанной перепонки' FROM RDB$DATABASE UNION ALL
    SELECT 'H73', 'Другие болезни барабанной перепонки' FROM RDB$DATABASE UNION ALL
    SELECT 'H74', 'Другие болезни среднего уха и сосцевидного отростка' FROM RDB$DATABASE UNION ALL
    SELECT 'H75', 'Другие поражения среднего уха и сосцевидного отростка при болезнях, классифицированных в других рубриках' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'H65-H75')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* H80-H83 Болезни внутреннего уха */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('H80' AS VARCHAR(10)) CODE, CAST('Отосклероз' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'H81', 'Нарушения вестибулярной функции' FROM RDB$DATABASE UNION ALL
    SELECT 'H82', 'Вестибулярные синдромы при болезнях, классифицированных в других рубриках' FROM RDB$DATABASE UNION ALL
    SELECT 'H83', 'Другие болезни внутреннего уха' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'H80-H83')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* H90-H95 Другие болезни уха */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('H90' AS VARCHAR(10)) CODE, CAST('Кондуктивная и нейросенсорная потеря слуха' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'H91', 'Другие потери слуха' FROM RDB$DATABASE UNION ALL
    SELECT 'H92', 'Оталгия и выделения из уха' FROM RDB$DATABASE UNION ALL
    SELECT 'H93', 'Другие болезни уха, не классифицированные в других рубриках' FROM RDB$DATABASE UNION ALL
    SELECT 'H94', 'Другие поражения уха при болезнях, классифицированных в других рубриках' FROM RDB$DATABASE UNION ALL
    SELECT 'H95', 'Поражения уха и сосцевидного отростка после медицинских процедур, не классифицированные в других рубриках' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'H90-H95')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* I00-I02 Острая ревматическая лихорадка */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('I00' AS VARCHAR(10)) CODE, CAST('Ревматическая лихорадка без упоминания о вовлечении сердца' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'I01', 'Ревматическая лихорадка с вовлечением сердца' FROM RDB$DATABASE UNION ALL
    SELECT 'I02', 'Ревматическая хорея' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'I00-I02')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* I05-I09 Хронические ревматические болезни сердца */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('I05' AS VARCHAR(10)) CODE, CAST('Ревматические болезни митрального клапана' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'I06', 'Ревматические болезни аортального клапана' FROM RDB$DATABASE UNION ALL
    SELECT 'I07', 'Ревматические болезни трехстворчатого клапана' FROM RDB$DATABASE UNION ALL
    SELECT 'I08', 'Поражения нескольких клапанов' FROM RDB$DATABASE UNION ALL
    SELECT 'I09', 'Другие ревматические поражения сердца' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'I05-I09')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* I10-I15 Болезни, характеризующиеся повышенным кровяным давлением */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('I10' AS VARCHAR(10)) CODE, CAST('Эссенциальная [первичная] гипертензия' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'I11', 'Гипертензивная болезнь сердца [гипертоническая болезнь с преимущественным поражением сердца]' FROM RDB$DATABASE UNION ALL
    SELECT 'I12', 'Гипертензивная [гипертоническая] болезнь с преимущественным поражением почек' FROM RDB$DATABASE UNION ALL
    SELECT 'I13', 'Гипертензивная [гипертоническая] болезнь с преимущественным поражением сердца и почек' FROM RDB$DATABASE UNION ALL
    SELECT 'I15', 'Вторичная гипертензия' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'I10-I15')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* I20-I25 Ишемическая болезнь сердца */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('I20' AS VARCHAR(10)) CODE, CAST('Стенокардия [грудная жаба]' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'I21', 'Острый инфаркт миокарда' FROM RDB$DATABASE UNION ALL
    SELECT 'I22', 'Повторный инфаркт миокарда' FROM RDB$DATABASE UNION ALL
    SELECT 'I23', 'Некоторые текущие осложнения острого инфаркта миокарда' FROM RDB$DATABASE UNION ALL
    SELECT 'I24', 'Другие формы острой ишемической болезни сердца' FROM RDB$DATABASE UNION ALL
    SELECT 'I25', 'Хроническая ишемическая болезнь сердца' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'I20-I25')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* I26-I28 Легочное сердце и нарушения легочного кровообращения */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('I26' AS VARCHAR(10)) CODE, CAST('Легочная эмболия' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'I27', 'Другие формы легочно-сердечной недостаточности' FROM RDB$DATABASE UNION ALL
    SELECT 'I28', 'Другие болезни легочных сосудов' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'I26-I28')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* I30-I52 Другие болезни сердца */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('I30' AS VARCHAR(10)) CODE, CAST('Острый перикардит' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'I31', 'Другие болезни перикарда' FROM RDB$DATABASE UNION ALL
    SELECT 'I32', 'Перикардит при болезнях, классифицированных в других рубриках' FROM RDB$DATABASE UNION ALL
    SELECT 'I33', 'Острый и подострый эндокардит' FROM RDB$DATABASE UNION ALL
    SELECT 'I34', 'Неревматические поражения митрального клапана' FROM RDB$DATABASE UNION ALL
    SELECT 'I35', 'Неревматические поражения аортального клапана' FROM RDB$DATABASE UNION ALL
    SELECT 'I36', 'Неревматические поражения трехстворчатого клапана' FROM RDB$DATABASE UNION ALL
    SELECT 'I37', 'Поражения клапана легочной артерии' FROM RDB$DATABASE UNION ALL
    SELECT 'I38', 'Эндокардит, клапан не уточнен' FROM RDB$DATABASE UNION ALL
    SELECT 'I39', 'Эндокардит и поражения клапанов сердца при болезнях, классифицированных в других рубриках' FROM RDB$DATABASE UNION ALL
    SELECT 'I40', 'Острый миокардит' FROM RDB$DATABASE UNION ALL
    SELECT 'I41', 'Миокардит при болезнях, классифицированных в других рубриках' FROM RDB$DATABASE UNION ALL
    SELECT 'I42', 'Кардиомиопатия' FROM RDB$DATABASE UNION ALL
    SELECT 'I43', 'Кардиомиопатия при болезнях, классифицированных в других рубриках' FROM RDB$DATABASE UNION ALL
    SELECT 'I44', 'Предсердно-желудочковая [атриовентрикулярная] блокада и блокада левой ножки пучка [Гиса]' FROM RDB$DATABASE UNION ALL
    SELECT 'I45', 'Другие нарушения проводимости' FROM RDB$DATABASE UNION ALL
    SELECT 'I46', 'Остановка сердца' FROM RDB$DATABASE UNION ALL
    SELECT 'I47', 'Пароксизмальная тахикардия' FROM RDB$DATABASE UNION ALL
    SELECT 'I48', 'Фибрилляция и трепетание предсердий' FROM RDB$DATABASE UNION ALL
    SELECT 'I49', 'Другие нарушения сердечного ритма' FROM RDB$DATABASE UNION ALL
    SELECT 'I50', 'Сердечная недостаточность' FROM RDB$DATABASE UNION ALL
    SELECT 'I51', 'Осложнения и неточно обозначенные болезни сердца' FROM RDB$DATABASE UNION ALL
    SELECT 'I52', 'Другие поражения сердца при болезнях, классифицированных в других рубриках' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'I30-I52')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* I60-I69 Цереброваскулярные болезни */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('I60' AS VARCHAR(10)) CODE, CAST('Субарахноидальное кровоизлияние' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'I61', 'Внутримозговое кровоизлияние' FROM RDB$DATABASE UNION ALL
    SELECT 'I62', 'Другое нетравматическое внутричерепное кровоизлияние' FROM RDB$DATABASE UNION ALL
    SELECT 'I63', 'Инфаркт мозга' FROM RDB$DATABASE UNION ALL
    SELECT 'I64', 'Инсульт, не уточненный как кровоизлияние или инфаркт' FROM RDB$DATABASE UNION ALL
    SELECT 'I65', 'Закупорка и стеноз прецеребральных артерий, не приводящие к инфаркту мозга' FROM RDB$DATABASE UNION ALL
    SELECT 'I66', 'Закупорка и стеноз церебральных артерий, не приводящие к инфаркту мозга' FROM RDB$DATABASE UNION ALL
    SELECT 'I67', 'Другие цереброваскулярные болезни' FROM RDB$DATABASE UNION ALL
    SELECT 'I68', 'Поражения сосудов мозга при болезнях, классифицированных в других рубриках' FROM RDB$DATABASE UNION ALL
    SELECT 'I69', 'Последствия цереброваскулярных болезней' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'I60-I69')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* I70-I79 Болезни артерий, артериол и капилляров */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('I70' AS VARCHAR(10)) CODE, CAST('Атеросклероз' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'I71', 'Аневризма и расслоение аорты' FROM RDB$DATABASE UNION ALL
    SELECT 'I72', 'Другие формы аневризмы и расслоения' FROM RDB$DATABASE UNION ALL
    SELECT 'I73', 'Другие болезни периферических сосудов' FROM RDB$DATABASE UNION ALL
    SELECT 'I74', 'Эмболия и тромбоз артерий' FROM RDB$DATABASE UNION ALL
    SELECT 'I77', 'Другие поражения артерий и артериол' FROM RDB$DATABASE UNION ALL
    SELECT 'I78', 'Болезни капилляров' FROM RDB$DATABASE UNION ALL
    SELECT 'I79', 'Поражения артерий, артериол и капилляров при болезнях, классифицированных в других рубриках' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'I70-I79')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* I80-I89 Болезни вен, лимфатических сосудов и лимфатических узлов, не классифицированные в других рубриках */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('I80' AS VARCHAR(10)) CODE, CAST('Флебит и тромбофлебит' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'I81', 'Тромбоз портальной вены' FROM RDB$DATABASE UNION ALL
    SELECT 'I82', 'Эмболия и тромбоз других вен' FROM RDB$DATABASE UNION ALL
    SELECT 'I83', 'Варикозное расширение вен нижних конечностей' FROM RDB$DATABASE UNION ALL
    SELECT 'I84', 'Геморрой' FROM RDB$DATABASE UNION ALL
    SELECT 'I85', 'Варикозное расширение вен пищевода' FROM RDB$DATABASE UNION ALL
    SELECT 'I86', 'Варикозное расширение вен других локализаций' FROM RDB$DATABASE UNION ALL
    SELECT 'I87', 'Другие поражения вен' FROM RDB$DATABASE UNION ALL
    SELECT 'I88', 'Неспецифический лимфаденит' FROM RDB$DATABASE UNION ALL
    SELECT 'I89', 'Другие неинфекционные болезни лимфатических сосудов и лимфатических узлов' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'I80-I89')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* I95-I99 Другие и неуточненные болезни системы кровообращения */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('I95' AS VARCHAR(10)) CODE, CAST('Гипотензия' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'I97', 'Нарушения системы кровообращения после медицинских процедур, не классифицированные в других рубриках' FROM RDB$DATABASE UNION ALL
    SELECT 'I98', 'Другие нарушения системы кровообращения при болезнях, классифицированных в других рубриках' FROM RDB$DATABASE UNION ALL
    SELECT 'I99', 'Другие и неуточненные нарушения системы кровообращения' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'I95-I99')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* J00-J06 Острые респираторные инфекции верхних дыхательных путей */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('J00' AS VARCHAR(10)) CODE, CAST('Острый назофарингит (насморк)' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'J01', 'Острый синусит' FROM RDB$DATABASE UNION ALL
    SELECT 'J02', 'Острый фарингит' FROM RDB$DATABASE UNION ALL
    SELECT 'J03', 'Острый тонзиллит' FROM RDB$DATABASE UNION ALL
    SELECT 'J04', 'Острый ларингит и трахеит' FROM RDB$DATABASE UNION ALL
    SELECT 'J05', 'Острый обструктивный ларингит [круп] и эпиглоттит' FROM RDB$DATABASE UNION ALL
    SELECT 'J06', 'Острые инфекции верхних дыхательных путей множественной и неуточненной локализации' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'J00-J06')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* J09-J18 Грипп и пневмония */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('J09' AS VARCHAR(10)) CODE, CAST('Грипп, вызванный выявленным зоонозным или пандемическим вирусом гриппа' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'J10', 'Грипп, вызванный идентифицированным сезонным вирусом гриппа' FROM RDB$DATABASE UNION ALL
    SELECT 'J11', 'Грипп, вирус не идентифицирован' FROM RDB$DATABASE UNION ALL
    SELECT 'J12', 'Вирусная пневмония, не классифицированная в других рубриках' FROM RDB$DATABASE UNION ALL
    SELECT 'J13', 'Пневмония, вызванная Streptococcus pneumoniae' FROM RDB$DATABASE UNION ALL
    SELECT 'J14', 'Пневмония, вызванная Haemophilus influenzae [палочкой Афанасьева-Пфейффера]' FROM RDB$DATABASE UNION ALL
    SELECT 'J15', 'Бактериальная пневмония, не классифицированная в других рубриках' FROM RDB$DATABASE UNION ALL
    SELECT 'J16', 'Пневмония, вызванная другими инфекционными возбудителями, не классифицированная в других рубриках' FROM RDB$DATABASE UNION ALL
    SELECT 'J17', 'Пневмония при болезнях, классифицированных в других рубриках' FROM RDB$DATABASE UNION ALL
    SELECT 'J18', 'Пневмония без уточнения возбудителя' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'J09-J18')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* J20-J22 Другие острые респираторные инфекции нижних дыхательных путей */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('J20' AS VARCHAR(10)) CODE, CAST('Острый бронхит' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'J21', 'Острый бронхиолит' FROM RDB$DATABASE UNION ALL
    SELECT 'J22', 'Острая респираторная инфекция нижних дыхательных путей неуточненная' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'J20-J22')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* J30-J39 Другие болезни верхних дыхательных путей */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('J30' AS VARCHAR(10)) CODE, CAST('Вазомоторный и аллергический ринит' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'J31', 'Хронический ринит, назофарингит и фарингит' FROM RDB$DATABASE UNION ALL
    SELECT 'J32', 'Хронический синусит' FROM RDB$DATABASE UNION ALL
    SELECT 'J33', 'Полип носа' FROM RDB$DATABASE UNION ALL
    SELECT 'J34', 'Другие болезни носа и носовых синусов' FROM RDB$DATABASE UNION ALL
    SELECT 'J35', 'Хронические болезни миндалин и аденоидов' FROM RDB$DATABASE UNION ALL
    SELECT 'J36', 'Перитонзиллярный абсцесс' FROM RDB$DATABASE UNION ALL
    SELECT 'J37', 'Хронический ларингит и ларинготрахеит' FROM RDB$DATABASE UNION ALL
    SELECT 'J38', 'Болезни голосовых складок и гортани, не классифицированные в других рубриках' FROM RDB$DATABASE UNION ALL
    SELECT 'J39', 'Другие болезни верхних дыхательных путей' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'J30-J39')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* J40-J47 Хронические болезни нижних дыхательных путей */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('J40' AS VARCHAR(10)) CODE, CAST('Бронхит, не уточненный как острый или хронический' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'J41', 'Простой и слизисто-гнойный хронический бронхит' FROM RDB$DATABASE UNION ALL
    SELECT 'J42', 'Хронический бронхит неуточненный' FROM RDB$DATABASE UNION ALL
    SELECT 'J43', 'Эмфизема' FROM RDB$DATABASE UNION ALL
    SELECT 'J44', 'Другая хроническая обструктивная легочная болезнь' FROM RDB$DATABASE UNION ALL
    SELECT 'J45', 'Астма' FROM RDB$DATABASE UNION ALL
    SELECT 'J46', 'Астматический статус [status asthmaticus]' FROM RDB$DATABASE UNION ALL
    SELECT 'J47', 'Бронхоэктазия' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'J40-J47')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* J60-J70 Болезни легкого, вызванные внешними агентами */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('J60' AS VARCHAR(10)) CODE, CAST('Пневмокониоз углекопа' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'J61', 'Пневмокониоз, вызванный асбестом и другими минеральными веществами' FROM RDB$DATABASE UNION ALL
    SELECT 'J62', 'Пневмокониоз, вызванный пылью, содержащей кремний' FROM RDB$DATABASE UNION ALL
    SELECT 'J63', 'Пневмокониоз, вызванный другой неорганической пылью' FROM RDB$DATABASE UNION ALL
    SELECT 'J64', 'Пневмокониоз неуточненный' FROM RDB$DATABASE UNION ALL
    SELECT 'J65', 'Пневмокониоз, связанный с туберкулезом' FROM RDB$DATABASE UNION ALL
    SELECT 'J66', 'Болезнь дыхательных путей, вызванная специфической органической пылью' FROM RDB$DATABASE UNION ALL
    SELECT 'J67', 'Гиперсенситивный пневмонит, вызванный органической пылью' FROM RDB$DATABASE UNION ALL
    SELECT 'J68', 'Респираторные состояния, вызванные вдыханием химических веществ, газов, дымов и паров' FROM RDB$DATABASE UNION ALL
    SELECT 'J69', 'Пневмонит, вызванный твердыми веществами и жидкостями' FROM RDB$DATABASE UNION ALL
    SELECT 'J70', 'Респираторные состояния, вызванные другими внешними агентами' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'J60-J70')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* J80-J84 Другие респираторные болезни, поражающие главным образом интерстициальную ткань */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('J80' AS VARCHAR(10)) CODE, CAST('Синдром респираторного расстройства [дистресса] у взрослого' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'J81', 'Легочный отек' FROM RDB$DATABASE UNION ALL
    SELECT 'J82', 'Легочная эозинофилия, не классифицированная в других рубриках' FROM RDB$DATABASE UNION ALL
    SELECT 'J84', 'Другие интерстициальные легочные болезни' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'J80-J84')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* J85-J86 Гнойные и некротические состояния нижних дыхательных путей */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('J85' AS VARCHAR(10)) CODE, CAST('Абсцесс легкого и средостения' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'J86', 'Пиоторакс' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'J85-J86')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* J90-J94 Другие болезни плевры */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('J90' AS VARCHAR(10)) CODE, CAST('Плевральный выпот, не классифицированный в других рубриках' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'J91', 'Плевральный выпот при состояниях, классифицированных в других рубриках' FROM RDB$DATABASE UNION ALL
    SELECT 'J92', 'Плевральная бляшка' FROM RDB$DATABASE UNION ALL
    SELECT 'J93', 'Пневмоторакс' FROM RDB$DATABASE UNION ALL
    SELECT 'J94', 'Другие поражения плевры' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'J90-J94')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* J95-J99 Другие болезни органов дыхания */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('J95' AS VARCHAR(10)) CODE, CAST('Респираторные нарушения после медицинских процедур, не классифицированные в других рубриках' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'J96', 'Дыхательная недостаточность, не классифицированная в других рубриках' FROM RDB$DATABASE UNION ALL
    SELECT 'J98', 'Другие респираторные нарушения' FROM RDB$DATABASE UNION ALL
    SELECT 'J99', 'Респираторные нарушения при болезнях, классифицированных в других рубриках' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'J95-J99')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* K00-K14 Болезни полости рта, слюнных желез и челюстей */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('K00' AS VARCHAR(10)) CODE, CAST('Нарушения развития и прорезывания зубов' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'K01', 'Ретенированные и импактные зубы' FROM RDB$DATABASE UNION ALL
    SELECT 'K02', 'Кариес зубов' FROM RDB$DATABASE UNION ALL
    SELECT 'K03', 'Другие болезни твердых тканей зубов' FROM RDB$DATABASE UNION ALL
    SELECT 'K04', 'Болезни пульпы и периапикальных тканей' FROM RDB$DATABASE UNION ALL
    SELECT 'K05', 'Гингивит и болезни пародонта' FROM RDB$DATABASE UNION ALL
    SELECT 'K06', 'Другие изменения десны и беззубого альвеолярного края' FROM RDB$DATABASE UNION ALL
    SELECT 'K07', 'Челюстно-лицевые аномалии [включая аномалии прикуса]' FROM RDB$DATABASE UNION ALL
    SELECT 'K08', 'Другие изменения зубов и их опорного аппарата' FROM RDB$DATABASE UNION ALL
    SELECT 'K09', 'Кисты области рта, не классифицированные в других рубриках' FROM RDB$DATABASE UNION ALL
    SELECT 'K10', 'Другие болезни челюстей' FROM RDB$DATABASE UNION ALL
    SELECT 'K11', 'Болезни слюнных желез' FROM RDB$DATABASE UNION ALL
    SELECT 'K12', 'Стоматит и родственные поражения' FROM RDB$DATABASE UNION ALL
    SELECT 'K13', 'Другие болезни губ и слизистой оболочки полости рта' FROM RDB$DATABASE UNION ALL
    SELECT 'K14', 'Болезни языка' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'K00-K14')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* K20-K31 Болезни пищевода, желудка и двенадцатиперстной кишки */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('K20' AS VARCHAR(10)) CODE, CAST('Эзофагит' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'K21', 'Гастроэзофагеальный рефлюкс' FROM RDB$DATABASE UNION ALL
    SELECT 'K22', 'Другие болезни пищевода' FROM RDB$DATABASE UNION ALL
    SELECT 'K23', 'Поражения пищевода при болезнях, классифицированных в других рубриках' FROM RDB$DATABASE UNION ALL
    SELECT 'K25', 'Язва желудка' FROM RDB$DATABASE UNION ALL
    SELECT 'K26', 'Язва двенадцатиперстной кишки' FROM RDB$DATABASE UNION ALL
    SELECT 'K27', 'Пептическая язва неуточненной локализации' FROM RDB$DATABASE UNION ALL
    SELECT 'K28', 'Гастроеюнальная язва' FROM RDB$DATABASE UNION ALL
    SELECT 'K29', 'Гастрит и дуоденит' FROM RDB$DATABASE UNION ALL
    SELECT 'K30', 'Диспепсия' FROM RDB$DATABASE UNION ALL
    SELECT 'K31', 'Другие болезни желудка и двенадцатиперстной кишки' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'K20-K31')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* K35-K38 Болезни аппендикса [червеобразного отростка] */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('K35' AS VARCHAR(10)) CODE, CAST('Острый аппендицит' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'K36', 'Другие формы аппендицита' FROM RDB$DATABASE UNION ALL
    SELECT 'K37', 'Аппендицит неуточненный' FROM RDB$DATABASE UNION ALL
    SELECT 'K38', 'Другие болезни аппендикса' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'K35-K38')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* K40-K46 Грыжи */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('K40' AS VARCHAR(10)) CODE, CAST('Паховая грыжа' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'K41', 'Бедренная грыжа' FROM RDB$DATABASE UNION ALL
    SELECT 'K42', 'Пупочная грыжа' FROM RDB$DATABASE UNION ALL
    SELECT 'K43', 'Грыжа передней брюшной стенки' FROM RDB$DATABASE UNION ALL
    SELECT 'K44', 'Диафрагмальная грыжа' FROM RDB$DATABASE UNION ALL
    SELECT 'K45', 'Другие грыжи брюшной полости' FROM RDB$DATABASE UNION ALL
    SELECT 'K46', 'Грыжа брюшной полости неуточненная' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'K40-K46')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* K50-K52 Неинфекционный энтерит и колит */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('K50' AS VARCHAR(10)) CODE, CAST('Болезнь Крона [регионарный энтерит]' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'K51', 'Язвенный колит' FROM RDB$DATABASE UNION ALL
    SELECT 'K52', 'Другие неинфекционные гастроэнтериты и колиты' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'K50-K52')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* K55-K64 Другие болезни кишечника */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('K55' AS VARCHAR(10)) CODE, CAST('Сосудистые болезни кишечника' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'K56', 'Паралитический илеус и непроходимость кишечника без грыжи' FROM RDB$DATABASE UNION ALL
    SELECT 'K57', 'Дивертикулярная болезнь кишечника' FROM RDB$DATABASE UNION ALL
    SELECT 'K58', 'Синдром раздраженного кишечника' FROM RDB$DATABASE UNION ALL
    SELECT 'K59', 'Другие функциональные кишечные нарушения' FROM RDB$DATABASE UNION ALL
    SELECT 'K60', 'Трещина и свищ области заднего прохода и прямой кишки' FROM RDB$DATABASE UNION ALL
    SELECT 'K61', 'Абсцесс области заднего прохода и прямой кишки' FROM RDB$DATABASE UNION ALL
    SELECT 'K62', 'Другие болезни заднего прохода и прямой кишки' FROM RDB$DATABASE UNION ALL
    SELECT 'K63', 'Другие болезни кишечника' FROM RDB$DATABASE UNION ALL
    SELECT 'K64', 'Геморрой и перианальный венозный тромбоз' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'K55-K64')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* K65-K67 Болезни брюшины */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('K65' AS VARCHAR(10)) CODE, CAST('Перитонит' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'K66', 'Другие поражения брюшины' FROM RDB$DATABASE UNION ALL
    SELECT 'K67', 'Поражения брюшины при инфекционных болезнях, классифицированных в других рубриках' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'K65-K67')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* K70-K77 Болезни печени */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('K70' AS VARCHAR(10)) CODE, CAST('Алкогольная болезнь печени' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'K71', 'Токсическое поражение печени' FROM RDB$DATABASE UNION ALL
    SELECT 'K72', 'Печеночная недостаточность, не классифицированная в других рубриках' FROM RDB$DATABASE UNION ALL
    SELECT 'K73', 'Хронический гепатит, не классифицированный в других рубриках' FROM RDB$DATABASE UNION ALL
    SELECT 'K74', 'Фиброз и цирроз печени' FROM RDB$DATABASE UNION ALL
    SELECT 'K75', 'Другие воспалительные болезни печени' FROM RDB$DATABASE UNION ALL
    SELECT 'K76', 'Другие болезни печени' FROM RDB$DATABASE UNION ALL
    SELECT 'K77', 'Поражения печени при болезнях, классифицированных в других рубриках' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'K70-K77')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* K80-K87 Болезни желчного пузыря, желчевыводящих путей и поджелудочной железы */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('K80' AS VARCHAR(10)) CODE, CAST('Желчнокаменная болезнь [холелитиаз]' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'K81', 'Холецистит' FROM RDB$DATABASE UNION ALL
    SELECT 'K82', 'Другие болезни желчного пузыря' FROM RDB$DATABASE UNION ALL
    SELECT 'K83', 'Другие болезни желчевыводящих путей' FROM RDB$DATABASE UNION ALL
    SELECT 'K85', 'Острый панкреатит' FROM RDB$DATABASE UNION ALL
    SELECT 'K86', 'Другие болезни поджелудочной железы' FROM RDB$DATABASE UNION ALL
    SELECT 'K87', 'Поражения желчного пузыря, желчевыводящих путей и поджелудочной железы при болезнях, классифицированных в других рубриках' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'K80-K87')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* K90-K93 Другие болезни органов пищеварения */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('K90' AS VARCHAR(10)) CODE, CAST('Нарушения всасывания в кишечнике' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'K91', 'Нарушения органов пищеварения после медицинских процедур, не классифицированные в других рубриках' FROM RDB$DATABASE UNION ALL
    SELECT 'K92', 'Другие болезни органов пищеварения' FROM RDB$DATABASE UNION ALL
    SELECT 'K93', 'Поражения других органов пищеварения при болезнях, классифицированных в других рубриках' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'K90-K93')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* L00-L08 Инфекции кожи и подкожной клетчатки */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('L00' AS VARCHAR(10)) CODE, CAST('Стафилококковый синдром поражения кожи в виде ожогоподобных пузырей' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'L01', 'Импетиго' FROM RDB$DATABASE UNION ALL
    SELECT 'L02', 'Абсцесс кожи, фурункул и карбункул' FROM RDB$DATABASE UNION ALL
    SELECT 'L03', 'Флегмона' FROM RDB$DATABASE UNION ALL
    SELECT 'L04', 'Острый лимфаденит' FROM RDB$DATABASE UNION ALL
    SELECT 'L05', 'Пилонидальная киста' FROM RDB$DATABASE UNION ALL
    SELECT 'L08', 'Другие местные инфекции кожи и подкожной клетчатки' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'L00-L08')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* L10-L14 Буллезные нарушения */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('L10' AS VARCHAR(10)) CODE, CAST('Пузырчатка [пемфигус]' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'L11', 'Другие акантолитические нарушения' FROM RDB$DATABASE UNION ALL
    SELECT 'L12', 'Пемфигоид' FROM RDB$DATABASE UNION ALL
    SELECT 'L13', 'Другие буллезные изменения' FROM RDB$DATABASE UNION ALL
    SELECT 'L14', 'Буллезные нарушения кожи при болезнях, классифицированных в других рубриках' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'L10-L14')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* L20-L30 Дерматит и экзема */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('L20' AS VARCHAR(10)) CODE, CAST('Атопический дерматит' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'L21', 'Себорейный дерматит' FROM RDB$DATABASE UNION ALL
    SELECT 'L22', 'Пеленочный дерматит' FROM RDB$DATABASE UNION ALL
    SELECT 'L23', 'Аллергический контактный дерматит' FROM RDB$DATABASE UNION ALL
    SELECT 'L24', 'Простой раздражительный [irritant] контактный дерматит' FROM RDB$DATABASE UNION ALL
    SELECT 'L25', 'Контактный дерматит неуточненный' FROM RDB$DATABASE UNION ALL
    SELECT 'L26', 'Эксфолиативный дерматит' FROM RDB$DATABASE UNION ALL
    SELECT 'L27', 'Дерматит, вызванный веществами, принятыми внутрь' FROM RDB$DATABASE UNION ALL
    SELECT 'L28', 'Простой хронический лишай и почесуха' FROM RDB$DATABASE UNION ALL
    SELECT 'L29', 'Зуд' FROM RDB$DATABASE UNION ALL
    SELECT 'L30', 'Другие дерматиты' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'L20-L30')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* L40-L45 Папулосквамозные нарушения */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('L40' AS VARCHAR(10)) CODE, CAST('Псориаз' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'L41', 'Парапсориаз' FROM RDB$DATABASE UNION ALL
    SELECT 'L42', 'Питириаз розовый' FROM RDB$DATABASE UNION ALL
    SELECT 'L43', 'Лишай красный плоский' FROM RDB$DATABASE UNION ALL
    SELECT 'L44', 'Другие папулосквамозные изменения' FROM RDB$DATABASE UNION ALL
    SELECT 'L45', 'Папулосквамозные нарушения при болезнях, классифицированных в других рубриках' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'L40-L45')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* L50-L54 Крапивница и эритема */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('L50' AS VARCHAR(10)) CODE, CAST('Крапивница' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'L51', 'Эритема многоформная' FROM RDB$DATABASE UNION ALL
    SELECT 'L52', 'Эритема узловатая' FROM RDB$DATABASE UNION ALL
    SELECT 'L53', 'Другие эритематозные состояния' FROM RDB$DATABASE UNION ALL
    SELECT 'L54', 'Эритема при болезнях, классифицированных в других рубриках' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'L50-L54')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* L55-L59 Болезни кожи и подкожной клетчатки, связанные с воздействием излучения */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('L55' AS VARCHAR(10)) CODE, CAST('Солнечный ожог' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'L56', 'Другие острые изменения кожи, вызванные ультрафиолетовым излучением' FROM RDB$DATABASE UNION ALL
    SELECT 'L57', 'Изменения кожи, вызванные хроническим воздействием неионизирующего излучения' FROM RDB$DATABASE UNION ALL
    SELECT 'L58', 'Радиационный дерматит' FROM RDB$DATABASE UNION ALL
    SELECT 'L59', 'Другие болезни кожи и подкожной клетчатки, связанные с излучением' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'L55-L59')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* L60-L75 Болезни придатков кожи */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('L60' AS VARCHAR(10)) CODE, CAST('Болезни ногтей' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'L62', 'Изменения ногтей при болезнях, классифицированных в других рубриках' FROM RDB$DATABASE UNION ALL
    SELECT 'L63', 'Гнездная алопеция' FROM RDB$DATABASE UNION ALL
    SELECT 'L64', 'Андрогенная алопеция' FROM RDB$DATABASE UNION ALL
    SELECT 'L65', 'Другая нерубцующая потеря волос' FROM RDB$DATABASE UNION ALL
    SELECT 'L66', 'Рубцовая алопеция [рубцующая потеря волос]' FROM RDB$DATABASE UNION ALL
    SELECT 'L67', 'Аномалии цвета волос и волосяного стержня' FROM RDB$DATABASE UNION ALL
    SELECT 'L68', 'Гипертрихоз' FROM RDB$DATABASE UNION ALL
    SELECT 'L70', 'Угри' FROM RDB$DATABASE UNION ALL
    SELECT 'L71', 'Розовые угри' FROM RDB$DATABASE UNION ALL
    SELECT 'L72', 'Фолликулярные кисты кожи и подкожной клетчатки' FROM RDB$DATABASE UNION ALL
    SELECT 'L73', 'Другие болезни волосяных фолликулов' FROM RDB$DATABASE UNION ALL
    SELECT 'L74', 'Болезни мерокринных [эккринных] потовых желез' FROM RDB$DATABASE UNION ALL
    SELECT 'L75', 'Болезни апокринных потовых желез' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'L60-L75')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* L80-L99 Другие болезни кожи и подкожной клетчатки */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('L80' AS VARCHAR(10)) CODE, CAST('Витилиго' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'L81', 'Другие нарушения пигментации' FROM RDB$DATABASE UNION ALL
    SELECT 'L82', 'Себорейный кератоз' FROM RDB$DATABASE UNION ALL
    SELECT 'L83', 'Acanthosis nigricans' FROM RDB$DATABASE UNION ALL
    SELECT 'L84', 'Мозоли и омозолелости' FROM RDB$DATABASE UNION ALL
    SELECT 'L85', 'Другие эпидермальные утолщения' FROM RDB$DATABASE UNION ALL
    SELECT 'L86', 'Кератодермия при болезнях, классифицированных в других рубриках' FROM RDB$DATABASE UNION ALL
    SELECT 'L87', 'Трансэпидермальные прободные изменения' FROM RDB$DATABASE UNION ALL
    SELECT 'L88', 'Пиодермия гангренозная' FROM RDB$DATABASE UNION ALL
    SELECT 'L89', 'Декубитальная язва и область давления' FROM RDB$DATABASE UNION ALL
    SELECT 'L90', 'Атрофические поражения кожи' FROM RDB$DATABASE UNION ALL
    SELECT 'L91', 'Гипертрофические изменения кожи' FROM RDB$DATABASE UNION ALL
    SELECT 'L92', 'Гранулематозные изменения кожи и подкожной клетчатки' FROM RDB$DATABASE UNION ALL
    SELECT 'L93', 'Красная волчанка' FROM RDB$DATABASE UNION ALL
    SELECT 'L94', 'Другие локализованные изменения соединительной ткани' FROM RDB$DATABASE UNION ALL
    SELECT 'L95', 'Васкулит, ограниченный кожей, не классифицированный в других рубриках' FROM RDB$DATABASE UNION ALL
    SELECT 'L97', 'Язва нижней конечности, не классифицированная в других рубриках' FROM RDB$DATABASE UNION ALL
    SELECT 'L98', 'Другие болезни кожи и подкожной клетчатки, не классифицированные в других рубриках' FROM RDB$DATABASE UNION ALL
    SELECT 'L99', 'Другие поражения кожи и подкожной клетчатки при болезнях, классифицированных в других рубриках' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'L80-L99')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* M00-M03 Инфекционные артропатии */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('M00' AS VARCHAR(10)) CODE, CAST('Пиогенный артрит' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'M01', 'Прямое инфицирование сустава при инфекционных и паразитарных болезнях, классифицированных в других рубриках' FROM RDB$DATABASE UNION ALL
    SELECT 'M02', 'Реактивные артропатии' FROM RDB$DATABASE UNION ALL
    SELECT 'M03', 'Постинфекционные и реактивные артропатии при болезнях, классифицированных в других рубриках' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'M00-M03')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* M05-M14 Воспалительные полиартропатии */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('M05' AS VARCHAR(10)) CODE, CAST('Серопозитивный ревматоидный артрит' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'M06', 'Другие ревматоидные артриты' FROM RDB$DATABASE UNION ALL
    SELECT 'M07', 'Псориатические и энтеропатические артропатии' FROM RDB$DATABASE UNION ALL
    SELECT 'M08', 'Юношеский [ювенильный] артрит' FROM RDB$DATABASE UNION ALL
    SELECT 'M09', 'Юношеский [ювенильный] артрит при болезнях, классифицированных в других рубриках' FROM RDB$DATABASE UNION ALL
    SELECT 'M10', 'Подагра' FROM RDB$DATABASE UNION ALL
    SELECT 'M11', 'Другие кристаллические артропатии' FROM RDB$DATABASE UNION ALL
    SELECT 'M12', 'Другие специфические артропатии' FROM RDB$DATABASE UNION ALL
    SELECT 'M13', 'Другие артриты' FROM RDB$DATABASE UNION ALL
    SELECT 'M14', 'Артропатии при других болезнях, классифицированных в других рубриках' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'M05-M14')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* M15-M19 Артрозы */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('M15' AS VARCHAR(10)) CODE, CAST('Полиартроз' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'M16', 'Коксартроз [артроз тазобедренного сустава]' FROM RDB$DATABASE UNION ALL
    SELECT 'M17', 'Гонартроз [артроз коленного сустава]' FROM RDB$DATABASE UNION ALL
    SELECT 'M18', 'Артроз первого запястно-пястного сустава' FROM RDB$DATABASE UNION ALL
    SELECT 'M19', 'Другие артрозы' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'M15-M19')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* M20-M25 Другие поражения суставов */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('M20' AS VARCHAR(10)) CODE, CAST('Приобретенные деформации пальцев рук и ног' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'M21', 'Другие приобретенные деформации конечностей' FROM RDB$DATABASE UNION ALL
    SELECT 'M22', 'Поражения надколенника' FROM RDB$DATABASE UNION ALL
    SELECT 'M23', 'Внутренние поражения колена' FROM RDB$DATABASE UNION ALL
    SELECT 'M24', 'Другие специфические поражения суставов' FROM RDB$DATABASE UNION ALL
    SELECT 'M25', 'Другие поражения суставов, не классифицированные в других рубриках' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'M20-M25')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* M30-M36 Системные поражения соединительной ткани */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('M30' AS VARCHAR(10)) CODE, CAST('Узелковый полиартериит и родственные состояния' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'M31', 'Другие некротизирующие васкулопатии' FROM RDB$DATABASE UNION ALL
    SELECT 'M32', 'Системная красная волчанка' FROM RDB$DATABASE UNION ALL
    SELECT 'M33', 'Дерматополимиозит' FROM RDB$DATABASE UNION ALL
    SELECT 'M34', 'Системный склероз' FROM RDB$DATABASE UNION ALL
    SELECT 'M35', 'Другие системные поражения соединительной ткани' FROM RDB$DATABASE UNION ALL
    SELECT 'M36', 'Системные поражения соединительной ткани при болезнях, классифицированных в других рубриках' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'M30-M36')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* M40-M43 Деформирующие дорсопатии */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('M40' AS VARCHAR(10)) CODE, CAST('Кифоз и лордоз' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'M41', 'Сколиоз' FROM RDB$DATABASE UNION ALL
    SELECT 'M42', 'Остеохондроз позвоночника' FROM RDB$DATABASE UNION ALL
    SELECT 'M43', 'Другие деформирующие дорсопатии' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'M40-M43')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* M45-M49 Спондилопатии */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('M45' AS VARCHAR(10)) CODE, CAST('Анкилозирующий спондилит' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'M46', 'Другие воспалительные спондилопатии' FROM RDB$DATABASE UNION ALL
    SELECT 'M47', 'Спондилез' FROM RDB$DATABASE UNION ALL
    SELECT 'M48', 'Другие спондилопатии' FROM RDB$DATABASE UNION ALL
    SELECT 'M49', 'Спондилопатии при болезнях, классифицированных в других рубриках' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'M45-M49')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* M50-M54 Другие дорсопатии */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('M50' AS VARCHAR(10)) CODE, CAST('Поражение межпозвоночных дисков шейного отдела' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'M51', 'Поражение межпозвоночных дисков других отделов' FROM RDB$DATABASE UNION ALL
    SELECT 'M53', 'Другие дорсопатии, не классифицированные в других рубриках' FROM RDB$DATABASE UNION ALL
    SELECT 'M54', 'Дорсалгия' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'M50-M54')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* M60-M63 Болезни мышц */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('M60' AS VARCHAR(10)) CODE, CAST('Миозит' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'M61', 'Кальцификация и оссификация мышцы' FROM RDB$DATABASE UNION ALL
    SELECT 'M62', 'Другие поражения мышц' FROM RDB$DATABASE UNION ALL
    SELECT 'M63', 'Поражения мышц при болезнях, классифицированных в других рубриках' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'M60-M63')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* M65-M68 Поражения синовиальных оболочек и сухожилий */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('M65' AS VARCHAR(10)) CODE, CAST('Синовиты и теносиновиты' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'M66', 'Спонтанный разрыв синовиальной оболочки и сухожилия' FROM RDB$DATABASE UNION ALL
    SELECT 'M67', 'Другие поражения синовиальных оболочек и сухожилий' FROM RDB$DATABASE UNION ALL
    SELECT 'M68', 'Поражения синовиальных оболочек и сухожилий при болезнях, классифицированных в других рубриках' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'M65-M68')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* M70-M79 Другие поражения мягких тканей */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('M70' AS VARCHAR(10)) CODE, CAST('Болезни мягких тканей, связанные с нагрузкой, перегрузкой и давлением' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'M71', 'Другие бурсопатии' FROM RDB$DATABASE UNION ALL
    SELECT 'M72', 'Фибробластические нарушения' FROM RDB$DATABASE UNION ALL
    SELECT 'M73', 'Поражения мягких тканей при болезнях, классифицированных в других рубриках' FROM RDB$DATABASE UNION ALL
    SELECT 'M75', 'Поражения плеча' FROM RDB$DATABASE UNION ALL
    SELECT 'M76', 'Энтезопатии нижней конечности, исключая стопу' FROM RDB$DATABASE UNION ALL
    SELECT 'M77', 'Другие энтезопатии' FROM RDB$DATABASE UNION ALL
    SELECT 'M79', 'Другие болезни мягких тканей, не классифицированные в других рубриках' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'M70-M79')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* M80-M85 Нарушения плотности и структуры кости */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('M80' AS VARCHAR(10)) CODE, CAST('Остеопороз с патологическим переломом' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'M81', 'Остеопороз без патологического перелома' FROM RDB$DATABASE UNION ALL
    SELECT 'M82', 'Остеопороз при болезнях, классифицированных в других рубриках' FROM RDB$DATABASE UNION ALL
    SELECT 'M83', 'Остеомаляция у взрослых' FROM RDB$DATABASE UNION ALL
    SELECT 'M84', 'Нарушения целостности кости' FROM RDB$DATABASE UNION ALL
    SELECT 'M85', 'Другие нарушения плотности и структуры кости' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'M80-M85')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* M86-M90 Другие остеопатии */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('M86' AS VARCHAR(10)) CODE, CAST('Остеомиелит' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'M87', 'Остеонекроз' FROM RDB$DATABASE UNION ALL
    SELECT 'M88', 'Болезнь Педжета [костей] [деформирующий остеит]' FROM RDB$DATABASE UNION ALL
    SELECT 'M89', 'Другие болезни костей' FROM RDB$DATABASE UNION ALL
    SELECT 'M90', 'Остеопатии при болезнях, классифицированных в других рубриках' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'M86-M90')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* M91-M94 Хондропатии */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('M91' AS VARCHAR(10)) CODE, CAST('Юношеский остеохондроз бедра и таза' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'M92', 'Другие юношеские остеохондрозы' FROM RDB$DATABASE UNION ALL
    SELECT 'M93', 'Другие остеохондропатии' FROM RDB$DATABASE UNION ALL
    SELECT 'M94', 'Другие поражения хрящей' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'M91-M94')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* M95-M99 Другие нарушения костно-мышечной системы и соединительной ткани */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('M95' AS VARCHAR(10)) CODE, CAST('Другие приобретенные деформации костно-мышечной системы и соединительной ткани' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'M96', 'Поражения костно-мышечной системы после медицинских процедур, не классифицированные в других рубриках' FROM RDB$DATABASE UNION ALL
    SELECT 'M99', 'Биомеханические нарушения, не классифицированные в других рубриках' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'M95-M99')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* N00-N08 Гломерулярные болезни */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('N00' AS VARCHAR(10)) CODE, CAST('Острый нефритический синдром' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'N01', 'Быстро прогрессирующий нефритический синдром' FROM RDB$DATABASE UNION ALL
    SELECT 'N02', 'Рецидивирующая и устойчивая гематурия' FROM RDB$DATABASE UNION ALL
    SELECT 'N03', 'Хронический нефритический синдром' FROM RDB$DATABASE UNION ALL
    SELECT 'N04', 'Нефротический синдром' FROM RDB$DATABASE UNION ALL
    SELECT 'N05', 'Нефритический синдром неуточненный' FROM RDB$DATABASE UNION ALL
    SELECT 'N06', 'Изолированная протеинурия с уточненным морфологическим поражением' FROM RDB$DATABASE UNION ALL
    SELECT 'N07', 'Наследственная нефропатия, не классифицированная в других рубриках' FROM RDB$DATABASE UNION ALL
    SELECT 'N08', 'Гломерулярные поражения при болезнях, классифицированных в других рубриках' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'N00-N08')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* N10-N16 Тубулоинтерстициальные болезни почек */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('N10' AS VARCHAR(10)) CODE, CAST('Острый тубулоинтерстициальный нефрит' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'N11', 'Хронический тубулоинтерстициальный нефрит' FROM RDB$DATABASE UNION ALL
    SELECT 'N12', 'Тубулоинтерстициальный нефрит, не уточненный как острый или хронический' FROM RDB$DATABASE UNION ALL
    SELECT 'N13', 'Обструктивная уропатия и рефлюкс-уропатия' FROM RDB$DATABASE UNION ALL
    SELECT 'N14', 'Тубулоинтерстициальные и тубулярные поражения, вызванные лекарственными средствами и тяжелыми металлами' FROM RDB$DATABASE UNION ALL
    SELECT 'N15', 'Другие тубулоинтерстициальные болезни почек' FROM RDB$DATABASE UNION ALL
    SELECT 'N16', 'Тубулоинтерстициальные поражения почек при болезнях, классифицированных в других рубриках' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'N10-N16')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* N17-N19 Почечная недостаточность */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('N17' AS VARCHAR(10)) CODE, CAST('Острая почечная недостаточность' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'N18', 'Хроническая болезнь почки' FROM RDB$DATABASE UNION ALL
    SELECT 'N19', 'Почечная недостаточность неуточненная' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'N17-N19')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* N20-N23 Мочекаменная болезнь */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('N20' AS VARCHAR(10)) CODE, CAST('Камни почки и мочеточника' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'N21', 'Камни нижних отделов мочевых путей' FROM RDB$DATABASE UNION ALL
    SELECT 'N22', 'Камни мочевых путей при болезнях, классифицированных в других рубриках' FROM RDB$DATABASE UNION ALL
    SELECT 'N23', 'Почечная колика неуточненная' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'N20-N23')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* N25-N29 Другие болезни почки и мочеточника */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('N25' AS VARCHAR(10)) CODE, CAST('Нарушения, возникающие в результате дисфункции почечных канальцев' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'N26', 'Сморщенная почка неуточненная' FROM RDB$DATABASE UNION ALL
    SELECT 'N27', 'Маленькая почка неясной этиологии' FROM RDB$DATABASE UNION ALL
    SELECT 'N28', 'Другие болезни почки и мочеточника, не классифицированные в других рубриках' FROM RDB$DATABASE UNION ALL
    SELECT 'N29', 'Другие поражения почки и мочеточника при болезнях, классифицированных в других рубриках' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'N25-N29')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* N30-N39 Другие болезни мочевой системы */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('N30' AS VARCHAR(10)) CODE, CAST('Цистит' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'N31', 'Нервно-мышечная дисфункция мочевого пузыря, не классифицированная в других рубриках' FROM RDB$DATABASE UNION ALL
    SELECT 'N32', 'Другие поражения мочевого пузыря' FROM RDB$DATABASE UNION ALL
    SELECT 'N33', 'Поражения мочевого пузыря при болезнях, классифицированных в других рубриках' FROM RDB$DATABASE UNION ALL
    SELECT 'N34', 'Уретрит и уретральный синдром' FROM RDB$DATABASE UNION ALL
    SELECT 'N35', 'Стриктура уретры' FROM RDB$DATABASE UNION ALL
    SELECT 'N36', 'Другие болезни уретры' FROM RDB$DATABASE UNION ALL
    SELECT 'N37', 'Поражения уретры при болезнях, классифицированных в других рубриках' FROM RDB$DATABASE UNION ALL
    SELECT 'N39', 'Другие болезни мочевыделительной системы' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'N30-N39')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* N40-N51 Болезни мужских половых органов */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('N40' AS VARCHAR(10)) CODE, CAST('Гиперплазия предстательной железы' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'N41', 'Воспалительные болезни предстательной железы' FROM RDB$DATABASE UNION ALL
    SELECT 'N42', 'Другие болезни предстательной железы' FROM RDB$DATABASE UNION ALL
    SELECT 'N43', 'Гидроцеле и сперматоцеле' FROM RDB$DATABASE UNION ALL
    SELECT 'N44', 'Перекручивание яичка' FROM RDB$DATABASE UNION ALL
    SELECT 'N45', 'Орхит и эпидидимит' FROM RDB$DATABASE UNION ALL
    SELECT 'N46', 'Мужское бесплодие' FROM RDB$DATABASE UNION ALL
    SELECT 'N47', 'Избыточная крайняя плоть, фимоз и парафимоз' FROM RDB$DATABASE UNION ALL
    SELECT 'N48', 'Другие болезни полового члена' FROM RDB$DATABASE UNION ALL
    SELECT 'N49', 'Воспалительные болезни мужских половых органов, не классифицированные в других рубриках' FROM RDB$DATABASE UNION ALL
    SELECT 'N50', 'Другие болезни мужских половых органов' FROM RDB$DATABASE UNION ALL
    SELECT 'N51', 'Поражения мужских половых органов при болезнях, классифицированных в других рубриках' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'N40-N51')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* N60-N64 Болезни молочной железы */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('N60' AS VARCHAR(10)) CODE, CAST('Доброкачественная дисплазия молочной железы' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'N61', 'Воспалительные болезни молочной железы' FROM RDB$DATABASE UNION ALL
    SELECT 'N62', 'Гипертрофия молочной железы' FROM RDB$DATABASE UNION ALL
    SELECT 'N63', 'Образование в молочной железе неуточненное' FROM RDB$DATABASE UNION ALL
    SELECT 'N64', 'Другие болезни молочной железы' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'N60-N64')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* N70-N77 Воспалительные болезни женских тазовых органов */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('N70' AS VARCHAR(10)) CODE, CAST('Сальпингит и оофорит' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'N71', 'Воспалительная болезнь матки, кроме шейки матки' FROM RDB$DATABASE UNION ALL
    SELECT 'N72', 'Воспалительная болезнь шейки матки' FROM RDB$DATABASE UNION ALL
    SELECT 'N73', 'Другие воспалительные болезни женских тазовых органов' FROM RDB$DATABASE UNION ALL
    SELECT 'N74', 'Воспалительные болезни женских тазовых органов при болезнях, классифицированных в других рубриках' FROM RDB$DATABASE UNION ALL
    SELECT 'N75', 'Болезни бартолиновой железы' FROM RDB$DATABASE UNION ALL
    SELECT 'N76', 'Другие воспалительные болезни влагалища и вульвы' FROM RDB$DATABASE UNION ALL
    SELECT 'N77', 'Изъязвление и воспаление вульвы и влагалища при болезнях, классифицированных в других рубриках' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'N70-N77')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* N80-N98 Невоспалительные болезни женских половых органов */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('N80' AS VARCHAR(10)) CODE, CAST('Эндометриоз' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'N81', 'Выпадение женских половых органов' FROM RDB$DATABASE UNION ALL
    SELECT 'N82', 'Свищи с вовлечением женских половых органов' FROM RDB$DATABASE UNION ALL
    SELECT 'N83', 'Невоспалительные болезни яичника, маточной трубы и широкой связки матки' FROM RDB$DATABASE UNION ALL
    SELECT 'N84', 'Полип женских половых органов' FROM RDB$DATABASE UNION ALL
    SELECT 'N85', 'Другие невоспалительные болезни матки, за исключением шейки' FROM RDB$DATABASE UNION ALL
    SELECT 'N86', 'Эрозия и эктропион шейки матки' FROM RDB$DATABASE UNION ALL
    SELECT 'N87', 'Дисплазия шейки матки' FROM RDB$DATABASE UNION ALL
    SELECT 'N88', 'Другие невоспалительные болезни шейки матки' FROM RDB$DATABASE UNION ALL
    SELECT 'N89', 'Другие невоспалительные болезни влагалища' FROM RDB$DATABASE UNION ALL
    SELECT 'N90', 'Другие невоспалительные болезни вульвы и промежности' FROM RDB$DATABASE UNION ALL
    SELECT 'N91', 'Отсутствие менструаций, скудные и редкие менструации' FROM RDB$DATABASE UNION ALL
    SELECT 'N92', 'Обильные, частые и нерегулярные менструации' FROM RDB$DATABASE UNION ALL
    SELECT 'N93', 'Другие аномальные кровотечения из матки и влагалища' FROM RDB$DATABASE UNION ALL
    SELECT 'N94', 'Болевые и другие состояния, связанные с женскими половыми органами и менструальным циклом' FROM RDB$DATABASE UNION ALL
    SELECT 'N95', 'Нарушения менопаузы и другие нарушения в околоменопаузном периоде' FROM RDB$DATABASE UNION ALL
    SELECT 'N96', 'Привычный выкидыш' FROM RDB$DATABASE UNION ALL
    SELECT 'N97', 'Женское бесплодие' FROM RDB$DATABASE UNION ALL
    SELECT 'N98', 'Осложнения, связанные с искусственным оплодотворением' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'N80-N98')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* N99 Другие нарушения мочеполовой системы */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('N99' AS VARCHAR(10)) CODE, CAST('Нарушения мочеполовой системы после медицинских процедур, не классифицированные в других рубриках' AS VARCHAR(500)) NAME FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'N99')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* O00-O08 Беременность с абортивным исходом */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('O00' AS VARCHAR(10)) CODE, CAST('Внематочная [эктопическая] беременность' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'O01', 'Пузырный занос' FROM RDB$DATABASE UNION ALL
    SELECT 'O02', 'Другие анормальные продукты зачатия' FROM RDB$DATABASE UNION ALL
    SELECT 'O03', 'Самопроизвольный аборт' FROM RDB$DATABASE UNION ALL
    SELECT 'O04', 'Медицинский аборт' FROM RDB$DATABASE UNION ALL
    SELECT 'O05', 'Другие виды аборта' FROM RDB$DATABASE UNION ALL
    SELECT 'O06', 'Аборт неуточненный' FROM RDB$DATABASE UNION ALL
    SELECT 'O07', 'Неудачная попытка аборта' FROM RDB$DATABASE UNION ALL
    SELECT 'O08', 'Осложнения, вызванные абортом, внематочной или молярной беременностью' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'O00-O08')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* O10-O16 Отеки, протеинурия и гипертензивные расстройства во время беременности, родов и в послеродовом периоде */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('O10' AS VARCHAR(10)) CODE, CAST('Существовавшая ранее гипертензия, осложняющая беременность, роды и послеродовой период' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'O11', 'Существовавшая ранее гипертензия с присоединившейся протеинурией' FROM RDB$DATABASE UNION ALL
    SELECT 'O12', 'Вызванные беременностью отеки и протеинурия без гипертензии' FROM RDB$DATABASE UNION ALL
    SELECT 'O13', 'Вызванная беременностью гипертензия без значительной протеинурии' FROM RDB$DATABASE UNION ALL
    SELECT 'O14', 'Вызванная беременностью гипертензия со значительной протеинурией' FROM RDB$DATABASE UNION ALL
    SELECT 'O15', 'Эклампсия' FROM RDB$DATABASE UNION ALL
    SELECT 'O16', 'Гипертензия у матери неуточненная' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'O10-O16')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* O20-O29 Другие болезни матери, связанные преимущественно с беременностью */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('O20' AS VARCHAR(10)) CODE, CAST('Кровотечение в ранние сроки беременности' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'O21', 'Чрезмерная рвота беременных' FROM RDB$DATABASE UNION ALL
    SELECT 'O22', 'Венозные осложнения во время беременности' FROM RDB$DATABASE UNION ALL
    SELECT 'O23', 'Инфекции мочеполовых путей при беременности' FROM RDB$DATABASE UNION ALL
    SELECT 'O24', 'Сахарный диабет при беременности' FROM RDB$DATABASE UNION ALL
    SELECT 'O25', 'Недостаточность питания при беременности' FROM RDB$DATABASE UNION ALL
    SELECT 'O26', 'Медицинская помощь матери при других состояниях, связанных преимущественно с беременностью' FROM RDB$DATABASE UNION ALL
    SELECT 'O28', 'Отклонения от нормы, выявленные при антенатальном обследовании матери' FROM RDB$DATABASE UNION ALL
    SELECT 'O29', 'Осложнения анестезии во время беременности' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'O20-O29')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* O30-O48 Медицинская помощь матери в связи с состоянием плода, амниотической полости и возможными трудностями родоразрешения */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('O30' AS VARCHAR(10)) CODE, CAST('Многоплодная беременность' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'O31', 'Осложнения, характерные для многоплодной беременности' FROM RDB$DATABASE UNION ALL
    SELECT 'O32', 'Медицинская помощь матери при установленном или предполагаемом неправильном предлежании плода' FROM RDB$DATABASE UNION ALL
    SELECT 'O33', 'Медицинская помощь матери при установленном или предполагаемом несоответствии размеров таза и плода' FROM RDB$DATABASE UNION ALL
    SELECT 'O34', 'Медицинская помощь матери при выявленных или предполагаемых аномалиях тазовых органов' FROM RDB$DATABASE UNION ALL
    SELECT 'O35', 'Медицинская помощь матери при установленных или предполагаемых аномалиях и повреждениях плода' FROM RDB$DATABASE UNION ALL
    SELECT 'O36', 'Медицинская помощь матери при других установленных или предполагаемых патологических состояниях плода' FROM RDB$DATABASE UNION ALL
    SELECT 'O40', 'Многоводие' FROM RDB$DATABASE UNION ALL
    SELECT 'O41', 'Другие нарушения со стороны амниотической жидкости и плодных оболочек' FROM RDB$DATABASE UNION ALL
    SELECT 'O42', 'Преждевременный разрыв плодных оболочек' FROM RDB$DATABASE UNION ALL
    SELECT 'O43', 'Плацентарные нарушения' FROM RDB$DATABASE UNION ALL
    SELECT 'O44', 'Предлежание плаценты' FROM RDB$DATABASE UNION ALL
    SELECT 'O45', 'Преждевременная отслойка плаценты [abruptio placentae]' FROM RDB$DATABASE UNION ALL
    SELECT 'O46', 'Дородовое кровотечение, не классифицированное в других рубриках' FROM RDB$DATABASE UNION ALL
    SELECT 'O47', 'Ложные схватки' FROM RDB$DATABASE UNION ALL
    SELECT 'O48', 'Переношенная беременность' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'O30-O48')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* O60-O75 Осложнения родов и родоразрешения */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('O60' AS VARCHAR(10)) CODE, CAST('Преждевременные роды' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'O61', 'Неудачная попытка стимуляции родов' FROM RDB$DATABASE UNION ALL
    SELECT 'O62', 'Нарушения родовой деятельности [родовых сил]' FROM RDB$DATABASE UNION ALL
    SELECT 'O63', 'Затяжные роды' FROM RDB$DATABASE UNION ALL
    SELECT 'O64', 'Затрудненные роды вследствие неправильного положения или предлежания плода' FROM RDB$DATABASE UNION ALL
    SELECT 'O65', 'Затрудненные роды вследствие аномалии таза у матери' FROM RDB$DATABASE UNION ALL
    SELECT 'O66', 'Другие виды затрудненных родов' FROM RDB$DATABASE UNION ALL
    SELECT 'O67', 'Роды и родоразрешение, осложнившиеся кровотечением во время родов, не классифицированным в других рубриках' FROM RDB$DATABASE UNION ALL
    SELECT 'O68', 'Роды и родоразрешение, осложнившиеся стрессом плода [дистрессом]' FROM RDB$DATABASE UNION ALL
    SELECT 'O69', 'Роды и родоразрешение, осложнившиеся патологическим состоянием пуповины' FROM RDB$DATABASE UNION ALL
    SELECT 'O70', 'Разрывы промежности при родоразрешении' FROM RDB$DATABASE UNION ALL
    SELECT 'O71', 'Другие акушерские травмы' FROM RDB$DATABASE UNION ALL
    SELECT 'O72', 'Послеродовое кровотечение' FROM RDB$DATABASE UNION ALL
    SELECT 'O73', 'Задержка плаценты и плодных оболочек без кровотечения' FROM RDB$DATABASE UNION ALL
    SELECT 'O74', 'Осложнения, связанные с проведением анестезии во время родов и родоразрешения' FROM RDB$DATABASE UNION ALL
    SELECT 'O75', 'Другие осложнения родов и родоразрешения, не классифицированные в других рубриках' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'O60-O75')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* O80-O84 Родоразрешение */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('O80' AS VARCHAR(10)) CODE, CAST('Роды одноплодные, самопроизвольное родоразрешение' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'O81', 'Роды одноплодные, родоразрешение с наложением щипцов или с применением вакуум-экстрактора' FROM RDB$DATABASE UNION ALL
    SELECT 'O82', 'Роды одноплодные, родоразрешение посредством кесарева сечения' FROM RDB$DATABASE UNION ALL
    SELECT 'O83', 'Роды одноплодные, родоразрешение с использованием другого акушерского пособия' FROM RDB$DATABASE UNION ALL
    SELECT 'O84', 'Роды многоплодные' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'O80-O84')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* O85-O92 Осложнения, связанные преимущественно с послеродовым периодом */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('O85' AS VARCHAR(10)) CODE, CAST('Послеродовой сепсис' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'O86', 'Другие послеродовые инфекции' FROM RDB$DATABASE UNION ALL
    SELECT 'O87', 'Венозные осложнения в послеродовом периоде' FROM RDB$DATABASE UNION ALL
    SELECT 'O88', 'Акушерская эмболия' FROM RDB$DATABASE UNION ALL
    SELECT 'O89', 'Осложнения, связанные с применением анестезии в послеродовом периоде' FROM RDB$DATABASE UNION ALL
    SELECT 'O90', 'Осложнения послеродового периода, не классифицированные в других рубриках' FROM RDB$DATABASE UNION ALL
    SELECT 'O91', 'Инфекции молочной железы, связанные с деторождением' FROM RDB$DATABASE UNION ALL
    SELECT 'O92', 'Другие изменения молочной железы и нарушения лактации, связанные с деторождением' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'O85-O92')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* O94-O99 Другие акушерские состояния, не классифицированные в других рубриках */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('O94' AS VARCHAR(10)) CODE, CAST('Последствия осложнений беременности, родов и послеродового периода' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'O95', 'Смерть матери по неуточненной причине' FROM RDB$DATABASE UNION ALL
    SELECT 'O96', 'Смерть матери от любой акушерской причины, наступившая более чем через 42 дня, но менее чем через год после родов' FROM RDB$DATABASE UNION ALL
    SELECT 'O97', 'Смерть матери от последствий непосредственных акушерских причин' FROM RDB$DATABASE UNION ALL
    SELECT 'O98', 'Инфекционные и паразитарные болезни матери, классифицированные в других рубриках, но осложняющие беременность, роды и послеродовой период' FROM RDB$DATABASE UNION ALL
    SELECT 'O99', 'Другие болезни матери, классифицированные в других рубриках, но осложняющие беременность, роды и послеродовой период' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'O94-O99')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* P00-P04 Поражения плода и новорожденного, обусловленные состояниями матери, осложнениями беременности, родов и родоразрешения */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('P00' AS VARCHAR(10)) CODE, CAST('Поражения плода и новорожденного, обусловленные состояниями матери, которые могут быть не связаны с настоящей беременностью' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'P01', 'Поражения плода и новорожденного, обусловленные осложнениями беременности у матери' FROM RDB$DATABASE UNION ALL
    SELECT 'P02', 'Поражения плода и новорожденного, обусловленные осложнениями со стороны плаценты, пуповины и плодных оболочек' FROM RDB$DATABASE UNION ALL
    SELECT 'P03', 'Поражения плода и новорожденного, обусловленные другими осложнениями родов и родоразрешения' FROM RDB$DATABASE UNION ALL
    SELECT 'P04', 'Поражения плода и новорожденного, обусловленные воздействием вредных веществ, проникающих через плаценту или грудное молоко' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'P00-P04')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* P05-P08 Расстройства, связанные с продолжительностью беременности и ростом плода */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('P05' AS VARCHAR(10)) CODE, CAST('Замедленный рост и недостаточность питания плода' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'P07', 'Расстройства, связанные с укорочением срока беременности и малой массой тела при рождении, не классифицированные в других рубриках' FROM RDB$DATABASE UNION ALL
    SELECT 'P08', 'Расстройства, связанные с удлинением срока беременности и большой массой тела при рождении' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'P05-P08')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* P10-P15 Родовая травма */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('P10' AS VARCHAR(10)) CODE, CAST('Разрыв внутричерепных тканей и кровоизлияние вследствие родовой травмы' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'P11', 'Другие родовые травмы центральной нервной системы' FROM RDB$DATABASE UNION ALL
    SELECT 'P12', 'Родовая травма волосистой части головы' FROM RDB$DATABASE UNION ALL
    SELECT 'P13', 'Родовая травма скелета' FROM RDB$DATABASE UNION ALL
    SELECT 'P14', 'Родовая травма периферической нервной системы' FROM RDB$DATABASE UNION ALL
    SELECT 'P15', 'Другие родовые травмы' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'P10-P15')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* P20-P29 Дыхательные и сердечно-сосудистые нарушения, характерные для перинатального периода */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('P20' AS VARCHAR(10)) CODE, CAST('Внутриутробная гипоксия' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'P21', 'Асфиксия при родах' FROM RDB$DATABASE UNION ALL
    SELECT 'P22', 'Дыхательное расстройство у новорожденного' FROM RDB$DATABASE UNION ALL
    SELECT 'P23', 'Врожденная пневмония' FROM RDB$DATABASE UNION ALL
    SELECT 'P24', 'Неонатальные аспирационные синдромы' FROM RDB$DATABASE UNION ALL
    SELECT 'P25', 'Интерстициальная эмфизема и родственные состояния, возникающие в перинатальном периоде' FROM RDB$DATABASE UNION ALL
    SELECT 'P26', 'Легочное кровотечение, возникшее в перинатальном периоде' FROM RDB$DATABASE UNION ALL
    SELECT 'P27', 'Хронические болезни органов дыхания, возникшие в перинатальном периоде' FROM RDB$DATABASE UNION ALL
    SELECT 'P28', 'Другие нарушения дыхания, возникшие в перинатальном периоде' FROM RDB$DATABASE UNION ALL
    SELECT 'P29', 'Нарушения сердечно-сосудистой системы, возникшие в перинатальном периоде' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'P20-P29')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* P35-P39 Инфекционные болезни, специфичные для перинатального периода */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('P35' AS VARCHAR(10)) CODE, CAST('Врожденные вирусные болезни' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'P36', 'Бактериальный сепсис новорожденного' FROM RDB$DATABASE UNION ALL
    SELECT 'P37', 'Другие врожденные инфекционные и паразитарные болезни' FROM RDB$DATABASE UNION ALL
    SELECT 'P38', 'Омфалит новорожденного с небольшим кровотечением или без него' FROM RDB$DATABASE UNION ALL
    SELECT 'P39', 'Другие инфекции, специфичные для перинатального периода' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'P35-P39')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* P50-P61 Геморрагические и гематологические нарушения у плода и новорожденного */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('P50' AS VARCHAR(10)) CODE, CAST('Кровопотеря у плода' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'P51', 'Кровотечение из пуповины у новорожденного' FROM RDB$DATABASE UNION ALL
    SELECT 'P52', 'Внутричерепное нетравматическое кровоизлияние у плода и новорожденного' FROM RDB$DATABASE UNION ALL
    SELECT 'P53', 'Геморрагическая болезнь плода и новорожденного' FROM RDB$DATABASE UNION ALL
    SELECT 'P54', 'Другие неонатальные кровотечения' FROM RDB$DATABASE UNION ALL
    SELECT 'P55', 'Гемолитическая болезнь плода и новорожденного' FROM RDB$DATABASE UNION ALL
    SELECT 'P56', 'Водянка плода, обусловленная гемолитической болезнью' FROM RDB$DATABASE UNION ALL
    SELECT 'P57', 'Ядерная желтуха' FROM RDB$DATABASE UNION ALL
    SELECT 'P58', 'Неонатальная желтуха, обусловленная чрезмерным гемолизом' FROM RDB$DATABASE UNION ALL
    SELECT 'P59', 'Неонатальная желтуха, обусловленная другими и неуточненными причинами' FROM RDB$DATABASE UNION ALL
    SELECT 'P60', 'Диссеминированное внутрисосудистое свертывание крови у плода и новорожденного' FROM RDB$DATABASE UNION ALL
    SELECT 'P61', 'Другие перинатальные гематологические нарушения' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'P50-P61')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* P70-P74 Преходящие эндокринные нарушения и нарушения обмена веществ, специфичные для плода и новорожденного */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('P70' AS VARCHAR(10)) CODE, CAST('Преходящие нарушения углеводного обмена, специфичные для плода и новорожденного' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'P71', 'Преходящие нарушения обмена кальция и магния в неонатальном периоде' FROM RDB$DATABASE UNION ALL
    SELECT 'P72', 'Другие преходящие неонатальные эндокринные нарушения' FROM RDB$DATABASE UNION ALL
    SELECT 'P74', 'Другие преходящие неонатальные нарушения водно-солевого обмена и обмена веществ' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'P70-P74')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* P75-P78 Расстройства системы пищеварения у плода и новорожденного */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('P75' AS VARCHAR(10)) CODE, CAST('Мекониевый илеус' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'P76', 'Другие виды непроходимости кишечника у новорожденного' FROM RDB$DATABASE UNION ALL
    SELECT 'P77', 'Некротизирующий энтероколит у плода и новорожденного' FROM RDB$DATABASE UNION ALL
    SELECT 'P78', 'Другие перинатальные нарушения системы пищеварения' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'P75-P78')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* P80-P83 Состояния, затрагивающие наружные покровы и терморегуляцию у плода и новорожденного */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('P80' AS VARCHAR(10)) CODE, CAST('Гипотермия новорожденного' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'P81', 'Другие нарушения терморегуляции у новорожденного' FROM RDB$DATABASE UNION ALL
    SELECT 'P83', 'Другие изменения наружных покровов, специфичные для плода и новорожденного' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'P80-P83')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* P90-P96 Другие нарушения, возникающие в перинатальном периоде */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('P90' AS VARCHAR(10)) CODE, CAST('Судороги новорожденного' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'P91', 'Другие нарушения церебрального статуса у новорожденного' FROM RDB$DATABASE UNION ALL
    SELECT 'P92', 'Проблемы вскармливания новорожденного' FROM RDB$DATABASE UNION ALL
    SELECT 'P93', 'Реакции и интоксикации, вызванные лекарственными средствами, введенными плоду и новорожденному' FROM RDB$DATABASE UNION ALL
    SELECT 'P94', 'Нарушения мышечного тонуса у новорожденного' FROM RDB$DATABASE UNION ALL
    SELECT 'P95', 'Гибель плода по неуточненной причине' FROM RDB$DATABASE UNION ALL
    SELECT 'P96', 'Другие нарушения, возникающие в перинатальном периоде' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'P90-P96')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* Q00-Q07 Врожденные аномалии [пороки развития] нервной системы */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('Q00' AS VARCHAR(10)) CODE, CAST('Анэнцефалия и подобные пороки развития' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'Q01', 'Энцефалоцеле' FROM RDB$DATABASE UNION ALL
    SELECT 'Q02', 'Микроцефалия' FROM RDB$DATABASE UNION ALL
    SELECT 'Q03', 'Врожденная гидроцефалия' FROM RDB$DATABASE UNION ALL
    SELECT 'Q04', 'Другие врожденные аномалии [пороки развития] мозга' FROM RDB$DATABASE UNION ALL
    SELECT 'Q05', 'Spina bifida [неполное закрытие позвоночного канала]' FROM RDB$DATABASE UNION ALL
    SELECT 'Q06', 'Другие врожденные аномалии [пороки развития] спинного мозга' FROM RDB$DATABASE UNION ALL
    SELECT 'Q07', 'Другие врожденные аномалии [пороки развития] нервной системы' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'Q00-Q07')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* Q10-Q18 Врожденные аномалии [пороки развития] глаза, уха, лица и шеи */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('Q10' AS VARCHAR(10)) CODE, CAST('Врожденные аномалии [пороки развития] века, слезного аппарата и глазницы' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'Q11', 'Анофтальм, микрофтальм и макрофтальм' FROM RDB$DATABASE UNION ALL
    SELECT 'Q12', 'Врожденные аномалии [пороки развития] хрусталика' FROM RDB$DATABASE UNION ALL
    SELECT 'Q13', 'Врожденные аномалии [пороки развития] переднего сегмента глаза' FROM RDB$DATABASE UNION ALL
    SELECT 'Q14', 'Врожденные аномалии [пороки развития] заднего сегмента глаза' FROM RDB$DATABASE UNION ALL
    SELECT 'Q15', 'Другие врожденные аномалии [пороки развития] глаза' FROM RDB$DATABASE UNION ALL
    SELECT 'Q16', 'Врожденные аномалии [пороки развития] уха, вызывающие нарушение слуха' FROM RDB$DATABASE UNION ALL
    SELECT 'Q17', 'Другие врожденные аномалии [пороки развития] уха' FROM RDB$DATABASE UNION ALL
    SELECT 'Q18', 'Другие врожденные аномалии [пороки развития] лица и шеи' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'Q10-Q18')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* Q20-Q28 Врожденные аномалии [пороки развития] системы кровообращения */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('Q20' AS VARCHAR(10)) CODE, CAST('Врожденные аномалии [пороки развития] сердечных камер и соединений' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'Q21', 'Врожденные аномалии [пороки развития] сердечной перегородки' FROM RDB$DATABASE UNION ALL
    SELECT 'Q22', 'Врожденные аномалии [пороки развития] легочного и трехстворчатого клапанов' FROM RDB$DATABASE UNION ALL
    SELECT 'Q23', 'Врожденные аномалии [пороки развития] аортального и митрального клапанов' FROM RDB$DATABASE UNION ALL
    SELECT 'Q24', 'Другие врожденные аномалии [пороки развития] сердца' FROM RDB$DATABASE UNION ALL
    SELECT 'Q25', 'Врожденные аномалии [пороки развития] крупных артерий' FROM RDB$DATABASE UNION ALL
    SELECT 'Q26', 'Врожденные аномалии [пороки развития] крупных вен' FROM RDB$DATABASE UNION ALL
    SELECT 'Q27', 'Другие врожденные аномалии [пороки развития] системы периферических сосудов' FROM RDB$DATABASE UNION ALL
    SELECT 'Q28', 'Другие врожденные аномалии [пороки развития] системы кровообращения' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'Q20-Q28')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* Q30-Q34 Врожденные аномалии [пороки развития] органов дыхания */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('Q30' AS VARCHAR(10)) CODE, CAST('Врожденные аномалии [пороки развития] носа' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'Q31', 'Врожденные аномалии [пороки развития] гортани' FROM RDB$DATABASE UNION ALL
    SELECT 'Q32', 'Врожденные аномалии [пороки развития] трахеи и бронхов' FROM RDB$DATABASE UNION ALL
    SELECT 'Q33', 'Врожденные аномалии [пороки развития] легкого' FROM RDB$DATABASE UNION ALL
    SELECT 'Q34', 'Другие врожденные аномалии [пороки развития] органов дыхания' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'Q30-Q34')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* Q35-Q37 Расщелина губы и неба [заячья губа и волчья пасть] */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('Q35' AS VARCHAR(10)) CODE, CAST('Расщелина неба [волчья пасть]' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'Q36', 'Расщелина губы [заячья губа]' FROM RDB$DATABASE UNION ALL
    SELECT 'Q37', 'Расщелина неба и губы [волчья пасть с заячьей губой]' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'Q35-Q37')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* Q38-Q45 Другие врожденные аномалии [пороки развития] органов пищеварения */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('Q38' AS VARCHAR(10)) CODE, CAST('Другие врожденные аномалии [пороки развития] языка, рта и глотки' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'Q39', 'Врожденные аномалии [пороки развития] пищевода' FROM RDB$DATABASE UNION ALL
    SELECT 'Q40', 'Другие врожденные аномалии [пороки развития] верхней части пищеварительного тракта' FROM RDB$DATABASE UNION ALL
    SELECT 'Q41', 'Врожденные отсутствие, атрезия и стеноз тонкого кишечника' FROM RDB$DATABASE UNION ALL
    SELECT 'Q42', 'Врожденные отсутствие, атрезия и стеноз толстого кишечника' FROM RDB$DATABASE UNION ALL
    SELECT 'Q43', 'Другие врожденные аномалии [пороки развития] кишечника' FROM RDB$DATABASE UNION ALL
    SELECT 'Q44', 'Врожденные аномалии [пороки развития] желчного пузыря, желчных протоков и печени' FROM RDB$DATABASE UNION ALL
    SELECT 'Q45', 'Другие врожденные аномалии [пороки развития] органов пищеварения' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'Q38-Q45')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* Q50-Q56 Врожденные аномалии [пороки развития] половых органов */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('Q50' AS VARCHAR(10)) CODE, CAST('Врожденные аномалии [пороки развития] яичников, фаллопиевых труб и широких связок' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'Q51', 'Врожденные аномалии [пороки развития] тела и шейки матки' FROM RDB$DATABASE UNION ALL
    SELECT 'Q52', 'Другие врожденные аномалии [пороки развития] женских половых органов' FROM RDB$DATABASE UNION ALL
    SELECT 'Q53', 'Неопустившееся яичко' FROM RDB$DATABASE UNION ALL
    SELECT 'Q54', 'Гипоспадия' FROM RDB$DATABASE UNION ALL
    SELECT 'Q55', 'Другие врожденные аномалии [пороки развития] мужских половых органов' FROM RDB$DATABASE UNION ALL
    SELECT 'Q56', 'Неопределенность пола и псевдогермафродитизм' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'Q50-Q56')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* Q60-Q64 Врожденные аномалии [пороки развития] мочевой системы */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('Q60' AS VARCHAR(10)) CODE, CAST('Агенезия и другие редукционные дефекты почки' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'Q61', 'Кистозная болезнь почек' FROM RDB$DATABASE UNION ALL
    SELECT 'Q62', 'Врожденные нарушения проходимости почечной лоханки и врожденные аномалии мочеточника' FROM RDB$DATABASE UNION ALL
    SELECT 'Q63', 'Другие врожденные аномалии [пороки развития] почки' FROM RDB$DATABASE UNION ALL
    SELECT 'Q64', 'Другие врожденные аномалии [пороки развития] мочевой системы' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'Q60-Q64')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* Q65-Q79 Врожденные аномалии [пороки развития] и деформации костно-мышечной системы */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('Q65' AS VARCHAR(10)) CODE, CAST('Врожденные деформации бедра' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'Q66', 'Врожденные деформации стопы' FROM RDB$DATABASE UNION ALL
    SELECT 'Q67', 'Врожденные костно-мышечные деформации головы, лица, позвоночника и грудной клетки' FROM RDB$DATABASE UNION ALL
    SELECT 'Q68', 'Другие врожденные костно-мышечные деформации' FROM RDB$DATABASE UNION ALL
    SELECT 'Q69', 'Полидактилия' FROM RDB$DATABASE UNION ALL
    SELECT 'Q70', 'Синдактилия' FROM RDB$DATABASE UNION ALL
    SELECT 'Q71', 'Дефекты, укорачивающие верхнюю конечность' FROM RDB$DATABASE UNION ALL
    SELECT 'Q72', 'Дефекты, укорачивающие нижнюю конечность' FROM RDB$DATABASE UNION ALL
    SELECT 'Q73', 'Дефекты, укорачивающие конечность неуточненную' FROM RDB$DATABASE UNION ALL
    SELECT 'Q74', 'Другие врожденные аномалии [пороки развития] конечности(ей)' FROM RDB$DATABASE UNION ALL
    SELECT 'Q75', 'Другие врожденные аномалии [пороки развития] костей черепа и лица' FROM RDB$DATABASE UNION ALL
    SELECT 'Q76', 'Врожденные аномалии [пороки развития] позвоночника и костей грудной клетки' FROM RDB$DATABASE UNION ALL
    SELECT 'Q77', 'Остеохондродисплазия с дефектами роста трубчатых костей и позвоночника' FROM RDB$DATABASE UNION ALL
    SELECT 'Q78', 'Другие остеохондродисплазии' FROM RDB$DATABASE UNION ALL
    SELECT 'Q79', 'Врожденные аномалии [пороки развития] костно-мышечной системы, не классифицированные в других рубриках' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'Q65-Q79')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* Q80-Q89 Другие врожденные аномалии [пороки развития] */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('Q80' AS VARCHAR(10)) CODE, CAST('Врожденный ихтиоз' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'Q81', 'Буллезный эпидермолиз' FROM RDB$DATABASE UNION ALL
    SELECT 'Q82', 'Другие врожденные аномалии [пороки развития] кожи' FROM RDB$DATABASE UNION ALL
    SELECT 'Q83', 'Врожденные аномалии [пороки развития] молочной железы' FROM RDB$DATABASE UNION ALL
    SELECT 'Q84', 'Другие врожденные аномалии [пороки развития] наружных покровов' FROM RDB$DATABASE UNION ALL
    SELECT 'Q85', 'Факоматозы, не классифицированные в других рубриках' FROM RDB$DATABASE UNION ALL
    SELECT 'Q86', 'Синдромы врожденных аномалий [пороков развития], обусловленных известными экзогенными факторами, не классифицированные в других рубриках' FROM RDB$DATABASE UNION ALL
    SELECT 'Q87', 'Другие уточненные синдромы врожденных аномалий [пороков развития], затрагивающих несколько систем' FROM RDB$DATABASE UNION ALL
    SELECT 'Q89', 'Другие врожденные аномалии [пороки развития], не классифицированные в других рубриках' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'Q80-Q89')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* Q90-Q99 Хромосомные аномалии, не классифицированные в других рубриках */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('Q90' AS VARCHAR(10)) CODE, CAST('Синдром Дауна' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'Q91', 'Синдром Эдвардса и синдром Патау' FROM RDB$DATABASE UNION ALL
    SELECT 'Q92', 'Другие трисомии и частичные трисомии аутосом, не классифицированные в других рубриках' FROM RDB$DATABASE UNION ALL
    SELECT 'Q93', 'Моносомии и утраты части аутосом, не классифицированные в других рубриках' FROM RDB$DATABASE UNION ALL
    SELECT 'Q95', 'Сбалансированные перестановки и структурные маркеры, не классифицированные в других рубриках' FROM RDB$DATABASE UNION ALL
    SELECT 'Q96', 'Синдром Тернера' FROM RDB$DATABASE UNION ALL
    SELECT 'Q97', 'Другие аномалии половых хромосом, женский фенотип, не классифицированные в других рубриках' FROM RDB$DATABASE UNION ALL
    SELECT 'Q98', 'Другие аномалии половых хромосом, мужской фенотип, не классифицированные в других рубриках' FROM RDB$DATABASE UNION ALL
    SELECT 'Q99', 'Другие аномалии хромосом, не классифицированные в других рубриках' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'Q90-Q99')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* R00-R09 Симптомы и признаки, относящиеся к системам кровообращения и дыхания */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('R00' AS VARCHAR(10)) CODE, CAST('Отклонения от нормы сердечного ритма' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'R01', 'Сердечные шумы и другие сердечные звуки' FROM RDB$DATABASE UNION ALL
    SELECT 'R02', 'Гангрена, не классифицированная в других рубриках' FROM RDB$DATABASE UNION ALL
    SELECT 'R03', 'Отклонение от нормы кровяного давления при отсутствии диагноза' FROM RDB$DATABASE UNION ALL
    SELECT 'R04', 'Кровотечение из дыхательных путей' FROM RDB$DATABASE UNION ALL
    SELECT 'R05', 'Кашель' FROM RDB$DATABASE UNION ALL
    SELECT 'R06', 'Аномалии дыхания' FROM RDB$DATABASE UNION ALL
    SELECT 'R07', 'Боль в горле и в груди' FROM RDB$DATABASE UNION ALL
    SELECT 'R09', 'Другие симптомы и признаки, относящиеся к системам кровообращения и дыхания' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'R00-R09')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* R10-R19 Симптомы и признаки, относящиеся к системе пищеварения и брюшной полости */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('R10' AS VARCHAR(10)) CODE, CAST('Боли в области живота и таза' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'R11', 'Тошнота и рвота' FROM RDB$DATABASE UNION ALL
    SELECT 'R12', 'Изжога' FROM RDB$DATABASE UNION ALL
    SELECT 'R13', 'Дисфагия' FROM RDB$DATABASE UNION ALL
    SELECT 'R14', 'Метеоризм и родственные состояния' FROM RDB$DATABASE UNION ALL
    SELECT 'R15', 'Недержание кала' FROM RDB$DATABASE UNION ALL
    SELECT 'R16', 'Гепатомегалия и спленомегалия, не классифицированные в других рубриках' FROM RDB$DATABASE UNION ALL
    SELECT 'R17', 'Желтуха неуточненная' FROM RDB$DATABASE UNION ALL
    SELECT 'R18', 'Асцит' FROM RDB$DATABASE UNION ALL
    SELECT 'R19', 'Другие симптомы и признаки, относящиеся к системе пищеварения и брюшной полости' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'R10-R19')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* R20-R23 Симптомы и признаки, относящиеся к коже и подкожной клетчатке */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('R20' AS VARCHAR(10)) CODE, CAST('Нарушения кожной чувствительности' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'R21', 'Сыпь и другие неспецифические кожные высыпания' FROM RDB$DATABASE UNION ALL
    SELECT 'R22', 'Локализованное опухание, образование и уплотнение кожи и подкожной клетчатки' FROM RDB$DATABASE UNION ALL
    SELECT 'R23', 'Другие изменения со стороны кожи' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'R20-R23')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* R25-R29 Симптомы и признаки, относящиеся к нервной и костно-мышечной системам */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('R25' AS VARCHAR(10)) CODE, CAST('Аномальные непроизвольные движения' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'R26', 'Нарушения походки и подвижности' FROM RDB$DATABASE UNION ALL
    SELECT 'R27', 'Другие нарушения координации' FROM RDB$DATABASE UNION ALL
    SELECT 'R29', 'Другие симптомы и признаки, относящиеся к нервной и костно-мышечной системам' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'R25-R29')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* R30-R39 Симптомы и признаки, относящиеся к мочевой системе */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('R30' AS VARCHAR(10)) CODE, CAST('Боль, связанная с мочеиспусканием' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'R31', 'Неуточненная гематурия' FROM RDB$DATABASE UNION ALL
    SELECT 'R32', 'Недержание мочи неуточненное' FROM RDB$DATABASE UNION ALL
    SELECT 'R33', 'Задержка мочи' FROM RDB$DATABASE UNION ALL
    SELECT 'R34', 'Анурия и олигурия' FROM RDB$DATABASE UNION ALL
    SELECT 'R35', 'Полиурия' FROM RDB$DATABASE UNION ALL
    SELECT 'R36', 'Выделения из уретры' FROM RDB$DATABASE UNION ALL
    SELECT 'R39', 'Другие симптомы и признаки, относящиеся к мочевыделительной системе' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'R30-R39')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* R40-R46 Симптомы и признаки, относящиеся к познавательной способности, восприятию, эмоциональному состоянию и поведению */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('R40' AS VARCHAR(10)) CODE, CAST('Сомнолентность, ступор и кома' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'R41', 'Другие симптомы и признаки, относящиеся к познавательным способностям и осознанию' FROM RDB$DATABASE UNION ALL
    SELECT 'R42', 'Головокружение и нарушение устойчивости' FROM RDB$DATABASE UNION ALL
    SELECT 'R43', 'Нарушения обоняния и вкусовой чувствительности' FROM RDB$DATABASE UNION ALL
    SELECT 'R44', 'Другие симптомы и признаки, относящиеся к общим ощущениям и восприятиям' FROM RDB$DATABASE UNION ALL
    SELECT 'R45', 'Симптомы и признаки, относящиеся к эмоциональному состоянию' FROM RDB$DATABASE UNION ALL
    SELECT 'R46', 'Симптомы и признаки, относящиеся к внешнему виду и поведению' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'R40-R46')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* R47-R49 Симптомы и признаки, относящиеся к речи и голосу */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('R47' AS VARCHAR(10)) CODE, CAST('Нарушения речи, не классифицированные в других рубриках' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'R48', 'Дислексия и другие нарушения узнавания и понимания символов и знаков, не классифицированные в других рубриках' FROM RDB$DATABASE UNION ALL
    SELECT 'R49', 'Нарушения голоса' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'R47-R49')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* R50-R69 Общие симптомы и признаки */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('R50' AS VARCHAR(10)) CODE, CAST('Лихорадка неясного происхождения' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'R51', 'Головная боль' FROM RDB$DATABASE UNION ALL
    SELECT 'R52', 'Боль, не классифицированная в других рубриках' FROM RDB$DATABASE UNION ALL
    SELECT 'R53', 'Недомогание и утомляемость' FROM RDB$DATABASE UNION ALL
    SELECT 'R54', 'Старость' FROM RDB$DATABASE UNION ALL
    SELECT 'R55', 'Обморок [синкопе] и коллапс' FROM RDB$DATABASE UNION ALL
    SELECT 'R56', 'Судороги, не классифицированные в других рубриках' FROM RDB$DATABASE UNION ALL
    SELECT 'R57', 'Шок, не классифицированный в других рубриках' FROM RDB$DATABASE UNION ALL
    SELECT 'R58', 'Кровотечение, не классифицированное в других рубриках' FROM RDB$DATABASE UNION ALL
    SELECT 'R59', 'Увеличение лимфатических узлов' FROM RDB$DATABASE UNION ALL
    SELECT 'R60', 'Отек, не классифицированный в других рубриках' FROM RDB$DATABASE UNION ALL
    SELECT 'R61', 'Гипергидроз' FROM RDB$DATABASE UNION ALL
    SELECT 'R62', 'Отсутствие ожидаемого нормального физиологического развития' FROM RDB$DATABASE UNION ALL
    SELECT 'R63', 'Симптомы и признаки, относящиеся к приему пищи и жидкости' FROM RDB$DATABASE UNION ALL
    SELECT 'R64', 'Кахексия' FROM RDB$DATABASE UNION ALL
    SELECT 'R65', 'Синдром системного ответа на воспаление' FROM RDB$DATABASE UNION ALL
    SELECT 'R68', 'Другие общие симптомы и признаки' FROM RDB$DATABASE UNION ALL
    SELECT 'R69', 'Неизвестные и неуточненные причины заболевания' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'R50-R69')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* R70-R79 Отклонения от нормы, выявленные при исследовании крови, при отсутствии установленного диагноза */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('R70' AS VARCHAR(10)) CODE, CAST('Ускоренное оседание эритроцитов и отклонения от нормы вязкости плазмы' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'R71', 'Аномалия эритроцитов' FROM RDB$DATABASE UNION ALL
    SELECT 'R72', 'Аномалия лейкоцитов, не классифицированная в других рубриках' FROM RDB$DATABASE UNION ALL
    SELECT 'R73', 'Повышенное содержание глюкозы в крови' FROM RDB$DATABASE UNION ALL
    SELECT 'R74', 'Отклонения от нормы уровня ферментов в сыворотке' FROM RDB$DATABASE UNION ALL
    SELECT 'R75', 'Лабораторное обнаружение вируса иммунодефицита человека [ВИЧ]' FROM RDB$DATABASE UNION ALL
    SELECT 'R76', 'Другие отклонения от нормы, выявленные при иммунологическом исследовании сыворотки' FROM RDB$DATABASE UNION ALL
    SELECT 'R77', 'Другие отклонения от нормы белков плазмы' FROM RDB$DATABASE UNION ALL
    SELECT 'R78', 'Обнаружение лекарственных средств и других веществ, в норме не присутствующих в крови' FROM RDB$DATABASE UNION ALL
    SELECT 'R79', 'Другие отклонения от нормы химического состава крови' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'R70-R79')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* R80-R82 Отклонения от нормы, выявленные при исследовании мочи, при отсутствии установленного диагноза */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('R80' AS VARCHAR(10)) CODE, CAST('Изолированная протеинурия' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'R81', 'Гликозурия' FROM RDB$DATABASE UNION ALL
    SELECT 'R82', 'Другие отклонения от нормы, выявленные при исследовании мочи' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'R80-R82')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* R83-R89 Отклонения от нормы, выявленные при исследовании других жидкостей, субстанций и тканей организма, при отсутствии установленного диагноза */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('R83' AS VARCHAR(10)) CODE, CAST('Отклонения от нормы, выявленные при исследовании спинномозговой жидкости' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'R84', 'Отклонения от нормы, выявленные при исследовании препаратов из органов дыхания и грудной клетки' FROM RDB$DATABASE UNION ALL
    SELECT 'R85', 'Отклонения от нормы, выявленные при исследовании препаратов из органов пищеварения и брюшной полости' FROM RDB$DATABASE UNION ALL
    SELECT 'R86', 'Отклонения от нормы, выявленные при исследовании препаратов из мужских половых органов' FROM RDB$DATABASE UNION ALL
    SELECT 'R87', 'Отклонения от нормы, выявленные при исследовании препаратов из женских половых органов' FROM RDB$DATABASE UNION ALL
    SELECT 'R89', 'Отклонения от нормы, выявленные при исследовании препаратов из других органов, систем и тканей' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'R83-R89')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* R90-R94 Отклонения от нормы, выявленные при получении диагностических изображений и проведении функциональных исследований, при отсутствии установленного диагноза */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('R90' AS VARCHAR(10)) CODE, CAST('Отклонения от нормы, выявленные при получении диагностических изображений в ходе исследования центральной нервной системы' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'R91', 'Отклонения от нормы, выявленные при получении диагностических изображений в ходе исследования легких' FROM RDB$DATABASE UNION ALL
    SELECT 'R92', 'Отклонения от нормы, выявленные при получении диагностических изображений в ходе исследования молочной железы' FROM RDB$DATABASE UNION ALL
    SELECT 'R93', 'Отклонения от нормы, выявленные при получении диагностических изображений в ходе исследования других структур тела' FROM RDB$DATABASE UNION ALL
    SELECT 'R94', 'Отклонения от нормы, выявленные при проведении функциональных исследований' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'R90-R94')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* R95-R99 Неточно обозначенные и неизвестные причины смерти */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('R95' AS VARCHAR(10)) CODE, CAST('Внезапная смерть грудного ребенка' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'R96', 'Другие виды внезапной смерти по неизвестной причине' FROM RDB$DATABASE UNION ALL
    SELECT 'R98', 'Смерть без свидетелей' FROM RDB$DATABASE UNION ALL
    SELECT 'R99', 'Другие неточно обозначенные и неуточненные причины смерти' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'R95-R99')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* S00-S09 Травмы головы */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('S00' AS VARCHAR(10)) CODE, CAST('Поверхностная травма головы' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'S01', 'Открытая рана головы' FROM RDB$DATABASE UNION ALL
    SELECT 'S02', 'Перелом черепа и лицевых костей' FROM RDB$DATABASE UNION ALL
    SELECT 'S03', 'Вывих, растяжение и перенапряжение суставов и связок головы' FROM RDB$DATABASE UNION ALL
    SELECT 'S04', 'Травма черепных нервов' FROM RDB$DATABASE UNION ALL
    SELECT 'S05', 'Травма глаза и глазницы' FROM RDB$DATABASE UNION ALL
    SELECT 'S06', 'Внутричерепная травма' FROM RDB$DATABASE UNION ALL
    SELECT 'S07', 'Размозжение головы' FROM RDB$DATABASE UNION ALL
    SELECT 'S08', 'Травматическая ампутация части головы' FROM RDB$DATABASE UNION ALL
    SELECT 'S09', 'Другие и неуточненные травмы головы' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'S00-S09')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* S10-S19 Травмы шеи */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('S10' AS VARCHAR(10)) CODE, CAST('Поверхностная травма шеи' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'S11', 'Открытая рана шеи' FROM RDB$DATABASE UNION ALL
    SELECT 'S12', 'Перелом шейного отдела позвоночника' FROM RDB$DATABASE UNION ALL
    SELECT 'S13', 'Вывих, растяжение и перенапряжение капсульно-связочного аппарата на уровне шеи' FROM RDB$DATABASE UNION ALL
    SELECT 'S14', 'Травма нервов и спинного мозга на уровне шеи' FROM RDB$DATABASE UNION ALL
    SELECT 'S15', 'Травма кровеносных сосудов на уровне шеи' FROM RDB$DATABASE UNION ALL
    SELECT 'S16', 'Травма мышц и сухожилий на уровне шеи' FROM RDB$DATABASE UNION ALL
    SELECT 'S17', 'Размозжение шеи' FROM RDB$DATABASE UNION ALL
    SELECT 'S18', 'Травматическая ампутация на уровне шеи' FROM RDB$DATABASE UNION ALL
    SELECT 'S19', 'Другие и неуточненные травмы шеи' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'S10-S19')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* S20-S29 Травмы грудной клетки */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('S20' AS VARCHAR(10)) CODE, CAST('Поверхностная травма грудной клетки' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'S21', 'Открытая рана грудной клетки' FROM RDB$DATABASE UNION ALL
    SELECT 'S22', 'Перелом ребра (ребер), грудины и грудного отдела позвоночника' FROM RDB$DATABASE UNION ALL
    SELECT 'S23', 'Вывих, растяжение и перенапряжение капсульно-связочного аппарата грудной клетки' FROM RDB$DATABASE UNION ALL
    SELECT 'S24', 'Травма нервов и спинного мозга в грудном отделе' FROM RDB$DATABASE UNION ALL
    SELECT 'S25', 'Травма кровеносных сосудов грудного отдела' FROM RDB$DATABASE UNION ALL
    SELECT 'S26', 'Травма сердца' FROM RDB$DATABASE UNION ALL
    SELECT 'S27', 'Травма других и неуточненных органов грудной полости' FROM RDB$DATABASE UNION ALL
    SELECT 'S28', 'Размозжение грудной клетки и травматическая ампутация части грудной клетки' FROM RDB$DATABASE UNION ALL
    SELECT 'S29', 'Другие и неуточненные травмы грудной клетки' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'S20-S29')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* S30-S39 Травмы живота, нижней части спины, поясничного отдела позвоночника и таза */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('S30' AS VARCHAR(10)) CODE, CAST('Поверхностная травма живота, нижней части спины и таза' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'S31', 'Открытая рана живота, нижней части спины и таза' FROM RDB$DATABASE UNION ALL
    SELECT 'S32', 'Перелом пояснично-крестцового отдела позвоночника и костей таза' FROM RDB$DATABASE UNION ALL
    SELECT 'S33', 'Вывих, растяжение и перенапряжение капсульно-связочного аппарата поясничного отдела позвоночника и таза' FROM RDB$DATABASE UNION ALL
    SELECT 'S34', 'Травма нервов и поясничного отдела спинного мозга на уровне живота, нижней части спины и таза' FROM RDB$DATABASE UNION ALL
    SELECT 'S35', 'Травма кровеносных сосудов на уровне живота, нижней части спины и таза' FROM RDB$DATABASE UNION ALL
    SELECT 'S36', 'Травма органов брюшной полости' FROM RDB$DATABASE UNION ALL
    SELECT 'S37', 'Травма тазовых органов' FROM RDB$DATABASE UNION ALL
    SELECT 'S38', 'Размозжение и травматическая ампутация части живота, нижней части спины и таза' FROM RDB$DATABASE UNION ALL
    SELECT 'S39', 'Другие и неуточненные травмы живота, нижней части спины и таза' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'S30-S39')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* S40-S49 Травмы плечевого пояса и плеча */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('S40' AS VARCHAR(10)) CODE, CAST('Поверхностная травма плечевого пояса и плеча' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'S41', 'Открытая рана плечевого пояса и плеча' FROM RDB$DATABASE UNION ALL
    SELECT 'S42', 'Перелом на уровне плечевого пояса и плеча' FROM RDB$DATABASE UNION ALL
    SELECT 'S43', 'Вывих, растяжение и перенапряжение капсульно-связочного аппарата плечевого пояса' FROM RDB$DATABASE UNION ALL
    SELECT 'S44', 'Травма нервов на уровне плечевого пояса и плеча' FROM RDB$DATABASE UNION ALL
    SELECT 'S45', 'Травма кровеносных сосудов на уровне плечевого пояса и плеча' FROM RDB$DATABASE UNION ALL
    SELECT 'S46', 'Травма мышцы и сухожилия на уровне плечевого пояса и плеча' FROM RDB$DATABASE UNION ALL
    SELECT 'S47', 'Размозжение плечевого пояса и плеча' FROM RDB$DATABASE UNION ALL
    SELECT 'S48', 'Травматическая ампутация плечевого пояса и плеча' FROM RDB$DATABASE UNION ALL
    SELECT 'S49', 'Другие и неуточненные травмы плечевого пояса и плеча' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'S40-S49')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* S50-S59 Травмы локтя и предплечья */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('S50' AS VARCHAR(10)) CODE, CAST('Поверхностная травма предплечья' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'S51', 'Открытая рана предплечья' FROM RDB$DATABASE UNION ALL
    SELECT 'S52', 'Перелом костей предплечья' FROM RDB$DATABASE UNION ALL
    SELECT 'S53', 'Вывих, растяжение и перенапряжение капсульно-связочного аппарата локтевого сустава' FROM RDB$DATABASE UNION ALL
    SELECT 'S54', 'Травма нервов на уровне предплечья' FROM RDB$DATABASE UNION ALL
    SELECT 'S55', 'Травма кровеносных сосудов на уровне предплечья' FROM RDB$DATABASE UNION ALL
    SELECT 'S56', 'Травма мышцы и сухожилия на уровне предплечья' FROM RDB$DATABASE UNION ALL
    SELECT 'S57', 'Размозжение предплечья' FROM RDB$DATABASE UNION ALL
    SELECT 'S58', 'Травматическая ампутация предплечья' FROM RDB$DATABASE UNION ALL
    SELECT 'S59', 'Другие и неуточненные травмы предплечья' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'S50-S59')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* S60-S69 Травмы запястья и кисти */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('S60' AS VARCHAR(10)) CODE, CAST('Поверхностная травма запястья и кисти' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'S61', 'Открытая рана запястья и кисти' FROM RDB$DATABASE UNION ALL
    SELECT 'S62', 'Перелом на уровне запястья и кисти' FROM RDB$DATABASE UNION ALL
    SELECT 'S63', 'Вывих, растяжение и перенапряжение капсульно-связочного аппарата на уровне запястья и кисти' FROM RDB$DATABASE UNION ALL
    SELECT 'S64', 'Травма нервов на уровне запястья и кисти' FROM RDB$DATABASE UNION ALL
    SELECT 'S65', 'Травма кровеносных сосудов на уровне запястья и кисти' FROM RDB$DATABASE UNION ALL
    SELECT 'S66', 'Травма мышцы и сухожилия на уровне запястья и кисти' FROM RDB$DATABASE UNION ALL
    SELECT 'S67', 'Размозжение запястья и кисти' FROM RDB$DATABASE UNION ALL
    SELECT 'S68', 'Травматическая ампутация на уровне запястья и кисти' FROM RDB$DATABASE UNION ALL
    SELECT 'S69', 'Другие и неуточненные травмы запястья и кисти' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'S60-S69')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* S70-S79 Травмы области тазобедренного сустава и бедра */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('S70' AS VARCHAR(10)) CODE, CAST('Поверхностная травма области тазобедренного сустава и бедра' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'S71', 'Открытая рана области тазобедренного сустава и бедра' FROM RDB$DATABASE UNION ALL
    SELECT 'S72', 'Перелом бедренной кости' FROM RDB$DATABASE UNION ALL
    SELECT 'S73', 'Вывих, растяжение и перенапряжение капсульно-связочного аппарата тазобедренного сустава и тазового пояса' FROM RDB$DATABASE UNION ALL
    SELECT 'S74', 'Травма нервов на уровне тазобедренного сустава и бедра' FROM RDB$DATABASE UNION ALL
    SELECT 'S75', 'Травма кровеносных сосудов на уровне тазобедренного сустава и бедра' FROM RDB$DATABASE UNION ALL
    SELECT 'S76', 'Травма мышцы и сухожилия на уровне тазобедренного сустава и бедра' FROM RDB$DATABASE UNION ALL
    SELECT 'S77', 'Размозжение области тазобедренного сустава и бедра' FROM RDB$DATABASE UNION ALL
    SELECT 'S78', 'Травматическая ампутация области тазобедренного сустава и бедра' FROM RDB$DATABASE UNION ALL
    SELECT 'S79', 'Другие и неуточненные травмы области тазобедренного сустава и бедра' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'S70-S79')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* S80-S89 Травмы колена и голени */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('S80' AS VARCHAR(10)) CODE, CAST('Поверхностная травма голени' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'S81', 'Открытая рана голени' FROM RDB$DATABASE UNION ALL
    SELECT 'S82', 'Перелом голени, включая голеностопный сустав' FROM RDB$DATABASE UNION ALL
    SELECT 'S83', 'Вывих, растяжение и перенапряжение капсульно-связочного аппарата коленного сустава' FROM RDB$DATABASE UNION ALL
    SELECT 'S84', 'Травма нервов на уровне голени' FROM RDB$DATABASE UNION ALL
    SELECT 'S85', 'Травма кровеносных сосудов на уровне голени' FROM RDB$DATABASE UNION ALL
    SELECT 'S86', 'Травма мышцы и сухожилия на уровне голени' FROM RDB$DATABASE UNION ALL
    SELECT 'S87', 'Размозжение голени' FROM RDB$DATABASE UNION ALL
    SELECT 'S88', 'Травматическая ампутация голени' FROM RDB$DATABASE UNION ALL
    SELECT 'S89', 'Другие и неуточненные травмы голени' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'S80-S89')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* S90-S99 Травмы области голеностопного сустава и стопы */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('S90' AS VARCHAR(10)) CODE, CAST('Поверхностная травма области голеностопного сустава и стопы' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'S91', 'Открытая рана области голеностопного сустава и стопы' FROM RDB$DATABASE UNION ALL
    SELECT 'S92', 'Перелом стопы, исключая перелом голеностопного сустава' FROM RDB$DATABASE UNION ALL
    SELECT 'S93', 'Вывих, растяжение и перенапряжение капсульно-связочного аппарата на уровне голеностопного сустава и стопы' FROM RDB$DATABASE UNION ALL
    SELECT 'S94', 'Травма нервов на уровне голеностопного сустава и стопы' FROM RDB$DATABASE UNION ALL
    SELECT 'S95', 'Травма кровеносных сосудов на уровне голеностопного сустава и стопы' FROM RDB$DATABASE UNION ALL
    SELECT 'S96', 'Травма мышцы и сухожилия на уровне голеностопного сустава и стопы' FROM RDB$DATABASE UNION ALL
    SELECT 'S97', 'Размозжение голеностопного сустава и стопы' FROM RDB$DATABASE UNION ALL
    SELECT 'S98', 'Травматическая ампутация на уровне голеностопного сустава и стопы' FROM RDB$DATABASE UNION ALL
    SELECT 'S99', 'Другие и неуточненные травмы голеностопного сустава и стопы' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'S90-S99')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* T00-T07 Травмы, захватывающие несколько областей тела */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('T00' AS VARCHAR(10)) CODE, CAST('Поверхностные травмы, захватывающие несколько областей тела' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'T01', 'Открытые раны, захватывающие несколько областей тела' FROM RDB$DATABASE UNION ALL
    SELECT 'T02', 'Переломы, захватывающие несколько областей тела' FROM RDB$DATABASE UNION ALL
    SELECT 'T03', 'Вывихи, растяжения и перенапряжения капсульно-связочного аппарата суставов, захватывающие несколько областей тела' FROM RDB$DATABASE UNION ALL
    SELECT 'T04', 'Размозжения, захватывающие несколько областей тела' FROM RDB$DATABASE UNION ALL
    SELECT 'T05', 'Травматические ампутации, захватывающие несколько областей тела' FROM RDB$DATABASE UNION ALL
    SELECT 'T06', 'Другие травмы, захватывающие несколько областей тела, не классифицированные в других рубриках' FROM RDB$DATABASE UNION ALL
    SELECT 'T07', 'Множественные травмы неуточненные' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'T00-T07')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* T08-T14 Травмы неуточненной части туловища, конечности или области тела */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('T08' AS VARCHAR(10)) CODE, CAST('Перелом позвоночника на неуточненном уровне' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'T09', 'Другие травмы позвоночника и туловища на неуточненном уровне' FROM RDB$DATABASE UNION ALL
    SELECT 'T10', 'Перелом верхней конечности на неуточненном уровне' FROM RDB$DATABASE UNION ALL
    SELECT 'T11', 'Другие травмы верхней конечности на неуточненном уровне' FROM RDB$DATABASE UNION ALL
    SELECT 'T12', 'Перелом нижней конечности на неуточненном уровне' FROM RDB$DATABASE UNION ALL
    SELECT 'T13', 'Другие травмы нижней конечности на неуточненном уровне' FROM RDB$DATABASE UNION ALL
    SELECT 'T14', 'Травма неуточненной локализации' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'T08-T14')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* T15-T19 Последствия проникновения инородного тела через естественные отверстия */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('T15' AS VARCHAR(10)) CODE, CAST('Инородное тело в наружной части глаза' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'T16', 'Инородное тело в ухе' FROM RDB$DATABASE UNION ALL
    SELECT 'T17', 'Инородное тело в дыхательных путях' FROM RDB$DATABASE UNION ALL
    SELECT 'T18', 'Инородное тело в пищеварительном тракте' FROM RDB$DATABASE UNION ALL
    SELECT 'T19', 'Инородное тело в мочеполовых путях' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'T15-T19')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* T20-T25 Термические и химические ожоги наружных поверхностей тела, уточненные по их локализации */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('T20' AS VARCHAR(10)) CODE, CAST('Термический и химический ожог головы и шеи' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'T21', 'Термический и химический ожог туловища' FROM RDB$DATABASE UNION ALL
    SELECT 'T22', 'Термический и химический ожог области плечевого пояса и верхней конечности, исключая запястье и кисть' FROM RDB$DATABASE UNION ALL
    SELECT 'T23', 'Термический и химический ожог запястья и кисти' FROM RDB$DATABASE UNION ALL
    SELECT 'T24', 'Термический и химический ожог области тазобедренного сустава и нижней конечности, исключая голеностопный сустав и стопу' FROM RDB$DATABASE UNION ALL
    SELECT 'T25', 'Термический и химический ожог области голеностопного сустава и стопы' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'T20-T25')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* T26-T28 Термические и химические ожоги глаза и внутренних органов */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('T26' AS VARCHAR(10)) CODE, CAST('Термический и химический ожог, ограниченный областью глаза и его придаточного аппарата' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'T27', 'Термический и химический ожог дыхательных путей' FROM RDB$DATABASE UNION ALL
    SELECT 'T28', 'Термический и химический ожог других внутренних органов' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'T26-T28')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* T29-T32 Термические и химические ожоги множественной и неуточненной локализации */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('T29' AS VARCHAR(10)) CODE, CAST('Термические и химические ожоги нескольких областей тела' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'T30', 'Термический и химический ожог неуточненной локализации' FROM RDB$DATABASE UNION ALL
    SELECT 'T31', 'Термические ожоги, классифицированные в зависимости от площади пораженной поверхности тела' FROM RDB$DATABASE UNION ALL
    SELECT 'T32', 'Химические ожоги, классифицированные в зависимости от площади пораженной поверхности тела' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'T29-T32')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* T33-T35 Отморожение */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('T33' AS VARCHAR(10)) CODE, CAST('Поверхностное отморожение' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'T34', 'Отморожение с некрозом тканей' FROM RDB$DATABASE UNION ALL
    SELECT 'T35', 'Отморожение, захватывающее несколько областей тела, и неуточненное отморожение' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'T33-T35')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* T36-T50 Отравления лекарственными средствами, медикаментами и биологическими веществами */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('T36' AS VARCHAR(10)) CODE, CAST('Отравление антибиотиками системного действия' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'T37', 'Отравление другими противоинфекционными и противопаразитарными средствами системного действия' FROM RDB$DATABASE UNION ALL
    SELECT 'T38', 'Отравление гормонами, их синтетическими заменителями и антагонистами, не классифицированное в других рубриках' FROM RDB$DATABASE UNION ALL
    SELECT 'T39', 'Отравление неопиоидными анальгезирующими, жаропонижающими и противоревматическими средствами' FROM RDB$DATABASE UNION ALL
    SELECT 'T40', 'Отравление наркотиками и психодислептиками [галлюциногенами]' FROM RDB$DATABASE UNION ALL
    SELECT 'T41', 'Отравление анестезирующими средствами и терапевтическими газами' FROM RDB$DATABASE UNION ALL
    SELECT 'T42', 'Отравление противосудорожными, седативными, снотворными и противопаркинсоническими средствами' FROM RDB$DATABASE UNION ALL
    SELECT 'T43', 'Отравление психотропными средствами, не классифицированное в других рубриках' FROM RDB$DATABASE UNION ALL
    SELECT 'T44', 'Отравление препаратами, действующими преимущественно на вегетативную нервную систему' FROM RDB$DATABASE UNION ALL
    SELECT 'T45', 'Отравление препаратами преимущественно системного действия и гематологическими агентами, не классифицированное в других рубриках' FROM RDB$DATABASE UNION ALL
    SELECT 'T46', 'Отравление препаратами, действующими преимущественно на сердечно-сосудистую систему' FROM RDB$DATABASE UNION ALL
    SELECT 'T47', 'Отравление препаратами, действующими преимущественно на органы пищеварения' FROM RDB$DATABASE UNION ALL
    SELECT 'T48', 'Отравление препаратами, действующими преимущественно на гладкую и скелетную мускулатуру и органы дыхания' FROM RDB$DATABASE UNION ALL
    SELECT 'T49', 'Отравление препаратами местного действия, влияющими преимущественно на кожу и слизистые оболочки, и средствами, используемыми в офтальмологической, отоларингологической и стоматологической практике' FROM RDB$DATABASE UNION ALL
    SELECT 'T50', 'Отравление диуретиками и другими неуточненными лекарственными средствами, медикаментами и биологическими веществами' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'T36-T50')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* T51-T65 Токсическое действие веществ, преимущественно немедицинского назначения */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('T51' AS VARCHAR(10)) CODE, CAST('Токсическое действие алкоголя' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'T52', 'Токсическое действие органических растворителей' FROM RDB$DATABASE UNION ALL
    SELECT 'T53', 'Токсическое действие галогенпроизводных алифатических и ароматических углеводородов' FROM RDB$DATABASE UNION ALL
    SELECT 'T54', 'Токсическое действие разъедающих веществ' FROM RDB$DATABASE UNION ALL
    SELECT 'T55', 'Токсическое действие мыл и детергентов' FROM RDB$DATABASE UNION ALL
    SELECT 'T56', 'Токсическое действие металлов' FROM RDB$DATABASE UNION ALL
    SELECT 'T57', 'Токсическое действие других неорганических веществ' FROM RDB$DATABASE UNION ALL
    SELECT 'T58', 'Токсическое действие окиси углерода' FROM RDB$DATABASE UNION ALL
    SELECT 'T59', 'Токсическое действие других газов, дымов и паров' FROM RDB$DATABASE UNION ALL
    SELECT 'T60', 'Токсическое действие пестицидов' FROM RDB$DATABASE UNION ALL
    SELECT 'T61', 'Токсическое действие ядовитых веществ, содержащихся в съеденных пищевых морепродуктах' FROM RDB$DATABASE UNION ALL
    SELECT 'T62', 'Токсическое действие других ядовитых веществ, содержащихся в съеденных пищевых продуктах' FROM RDB$DATABASE UNION ALL
    SELECT 'T63', 'Токсический эффект, обусловленный контактом с ядовитыми животными' FROM RDB$DATABASE UNION ALL
    SELECT 'T64', 'Токсическое действие афлатоксина и других микотоксинов, загрязняющих пищевые продукты' FROM RDB$DATABASE UNION ALL
    SELECT 'T65', 'Токсическое действие других и неуточненных веществ' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'T51-T65')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* T66-T78 Другие и неуточненные эффекты воздействия внешних причин */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('T66' AS VARCHAR(10)) CODE, CAST('Неуточненные эффекты излучения' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'T67', 'Эффекты воздействия высокой температуры и света' FROM RDB$DATABASE UNION ALL
    SELECT 'T68', 'Гипотермия' FROM RDB$DATABASE UNION ALL
    SELECT 'T69', 'Другие эффекты воздействия низкой температуры' FROM RDB$DATABASE UNION ALL
    SELECT 'T70', 'Эффекты воздействия атмосферного давления и давления воды' FROM RDB$DATABASE UNION ALL
    SELECT 'T71', 'Асфиксия' FROM RDB$DATABASE UNION ALL
    SELECT 'T73', 'Эффекты других видов лишений' FROM RDB$DATABASE UNION ALL
    SELECT 'T74', 'Синдром жестокого обращения' FROM RDB$DATABASE UNION ALL
    SELECT 'T75', 'Эффекты воздействия других внешних причин' FROM RDB$DATABASE UNION ALL
    SELECT 'T78', 'Неблагоприятные эффекты, не классифицированные в других рубриках' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'T66-T78')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* T79 Некоторые ранние осложнения травмы */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('T79' AS VARCHAR(10)) CODE, CAST('Некоторые ранние осложнения травмы, не классифицированные в других рубриках' AS VARCHAR(500)) NAME FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'T79')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* T80-T88 Осложнения хирургических и терапевтических вмешательств, не классифицированные в других рубриках */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('T80' AS VARCHAR(10)) CODE, CAST('Осложнения, связанные с инфузией, трансфузией и лечебной инъекцией' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'T81', 'Осложнения процедур, не классифицированные в других рубриках' FROM RDB$DATABASE UNION ALL
    SELECT 'T82', 'Осложнения, связанные с протезными устройствами, имплантатами и трансплантатами сердца и сосудов' FROM RDB$DATABASE UNION ALL
    SELECT 'T83', 'Осложнения, связанные с мочеполовыми протезными устройствами, имплантатами и трансплантатами' FROM RDB$DATABASE UNION ALL
    SELECT 'T84', 'Осложнения, связанные с внутренними ортопедическими протезными устройствами, имплантатами и трансплантатами' FROM RDB$DATABASE UNION ALL
    SELECT 'T85', 'Осложнения, связанные с другими внутренними протезными устройствами, имплантатами и трансплантатами' FROM RDB$DATABASE UNION ALL
    SELECT 'T86', 'Отмирание и отторжение пересаженных органов и тканей' FROM RDB$DATABASE UNION ALL
    SELECT 'T87', 'Осложнения, характерные для реплантации и ампутации' FROM RDB$DATABASE UNION ALL
    SELECT 'T88', 'Другие осложнения хирургических и терапевтических вмешательств, не классифицированные в других рубриках' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'T80-T88')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* T90-T98 Последствия травм, отравлений и других воздействий внешних причин */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('T90' AS VARCHAR(10)) CODE, CAST('Последствия травм головы' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'T91', 'Последствия травм шеи и туловища' FROM RDB$DATABASE UNION ALL
    SELECT 'T92', 'Последствия травм верхней конечности' FROM RDB$DATABASE UNION ALL
    SELECT 'T93', 'Последствия травм нижней конечности' FROM RDB$DATABASE UNION ALL
    SELECT 'T94', 'Последствия травм, захватывающих несколько областей тела, и травм неуточненной локализации' FROM RDB$DATABASE UNION ALL
    SELECT 'T95', 'Последствия термических и химических ожогов и отморожений' FROM RDB$DATABASE UNION ALL
    SELECT 'T96', 'Последствия отравлений лекарственными средствами, медикаментами и биологическими веществами' FROM RDB$DATABASE UNION ALL
    SELECT 'T97', 'Последствия токсического действия веществ, преимущественно немедицинского назначения' FROM RDB$DATABASE UNION ALL
    SELECT 'T98', 'Последствия других и неуточненных воздействий внешних причин' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'T90-T98')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* V01-V09 Пешеход, пострадавший в результате транспортного несчастного случая */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('V01' AS VARCHAR(10)) CODE, CAST('Пешеход, пострадавший при столкновении с педальным транспортным средством' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'V02', 'Пешеход, пострадавший при столкновении с двух- или трехколесным механическим транспортным средством' FROM RDB$DATABASE UNION ALL
    SELECT 'V03', 'Пешеход, пострадавший при столкновении с легковым автомобилем, грузовым автомобилем типа пикап или фургоном' FROM RDB$DATABASE UNION ALL
    SELECT 'V04', 'Пешеход, пострадавший при столкновении с тяжелым грузовым автомобилем или автобусом' FROM RDB$DATABASE UNION ALL
    SELECT 'V05', 'Пешеход, пострадавший при столкновении с поездом или железнодорожным транспортным средством' FROM RDB$DATABASE UNION ALL
    SELECT 'V06', 'Пешеход, пострадавший при столкновении с другим безмоторным транспортным средством' FROM RDB$DATABASE UNION ALL
    SELECT 'V09', 'Пешеход, пострадавший в другом и неуточненном транспортном несчастном случае' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'V01-V09')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* V10-V19 Велосипедист, пострадавший в результате транспортного несчастного случая */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('V10' AS VARCHAR(10)) CODE, CAST('Велосипедист, пострадавший при столкновении с пешеходом или животным' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'V11', 'Велосипедист, пострадавший при столкновении с другим педальным транспортным средством' FROM RDB$DATABASE UNION ALL
    SELECT 'V12', 'Велосипедист, пострадавший при столкновении с двух- или трехколесным механическим транспортным средством' FROM RDB$DATABASE UNION ALL
    SELECT 'V13', 'Велосипедист, пострадавший при столкновении с легковым автомобилем, грузовым автомобилем типа пикап или фургоном' FROM RDB$DATABASE UNION ALL
    SELECT 'V14', 'Велосипедист, пострадавший при столкновении с тяжелым грузовым автомобилем или автобусом' FROM RDB$DATABASE UNION ALL
    SELECT 'V15', 'Велосипедист, пострадавший при столкновении с поездом или железнодорожным транспортным средством' FROM RDB$DATABASE UNION ALL
    SELECT 'V16', 'Велосипедист, пострадавший при столкновении с другим безмоторным транспортным средством' FROM RDB$DATABASE UNION ALL
    SELECT 'V17', 'Велосипедист, пострадавший при столкновении с неподвижным или стационарным объектом' FROM RDB$DATABASE UNION ALL
    SELECT 'V18', 'Велосипедист, пострадавший в транспортном несчастном случае без столкновения' FROM RDB$DATABASE UNION ALL
    SELECT 'V19', 'Велосипедист, пострадавший в другом и неуточненном транспортном несчастном случае' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'V10-V19')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* V20-V29 Мотоциклист, пострадавший в результате транспортного несчастного случая */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('V20' AS VARCHAR(10)) CODE, CAST('Мотоциклист, пострадавший при столкновении с пешеходом или животным' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'V21', 'Мотоциклист, пострадавший при столкновении с педальным транспортным средством' FROM RDB$DATABASE UNION ALL
    SELECT 'V22', 'Мотоциклист, пострадавший при столкновении с двух- или трехколесным механическим транспортным средством' FROM RDB$DATABASE UNION ALL
    SELECT 'V23', 'Мотоциклист, пострадавший при столкновении с легковым автомобилем, грузовым автомобилем типа пикап или фургоном' FROM RDB$DATABASE UNION ALL
    SELECT 'V24', 'Мотоциклист, пострадавший при столкновении с тяжелым грузовым автомобилем или автобусом' FROM RDB$DATABASE UNION ALL
    SELECT 'V25', 'Мотоциклист, пострадавший при столкновении с поездом или железнодорожным транспортным средством' FROM RDB$DATABASE UNION ALL
    SELECT 'V26', 'Мотоциклист, пострадавший при столкновении с другим безмоторным транспортным средством' FROM RDB$DATABASE UNION ALL
    SELECT 'V27', 'Мотоциклист, пострадавший при столкновении с неподвижным или стационарным объектом' FROM RDB$DATABASE UNION ALL
    SELECT 'V28', 'Мотоциклист, пострадавший в транспортном несчастном случае без столкновения' FROM RDB$DATABASE UNION ALL
    SELECT 'V29', 'Мотоциклист, пострадавший в другом и неуточненном транспортном несчастном случае' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'V20-V29')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* V30-V39 Лицо, находившееся в трехколесном механическом транспортном средстве и пострадавшее в результате транспортного несчастного случая */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('V30' AS VARCHAR(10)) CODE, CAST('Лицо, находившееся в трехколесном механическом транспортном средстве и пострадавшее при столкновении с пешеходом или животным' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'V31', 'Лицо, находившееся в трехколесном механическом транспортном средстве и пострадавшее при столкновении с педальным транспортным средством' FROM RDB$DATABASE UNION ALL
    SELECT 'V32', 'Лицо, находившееся в трехколесном механическом транспортном средстве и пострадавшее при столкновении с двух- или трехколесным механическим транспортным средством' FROM RDB$DATABASE UNION ALL
    SELECT 'V33', 'Лицо, находившееся в трехколесном механическом транспортном средстве и пострадавшее при столкновении с легковым автомобилем, грузовым автомобилем типа пикап или фургоном' FROM RDB$DATABASE UNION ALL
    SELECT 'V34', 'Лицо, находившееся в трехколесном механическом транспортном средстве и пострадавшее при столкновении с тяжелым грузовым автомобилем или автобусом' FROM RDB$DATABASE UNION ALL
    SELECT 'V35', 'Лицо, находившееся в трехколесном механическом транспортном средстве и пострадавшее при столкновении с поездом или железнодорожным транспортным средством' FROM RDB$DATABASE UNION ALL
    SELECT 'V36', 'Лицо, находившееся в трехколесном механическом транспортном средстве и пострадавшее при столкновении с другим безмоторным транспортным средством' FROM RDB$DATABASE UNION ALL
    SELECT 'V37', 'Лицо, находившееся в трехколесном механическом транспортном средстве и пострадавшее при столкновении с неподвижным или стационарным объектом' FROM RDB$DATABASE UNION ALL
    SELECT 'V38', 'Лицо, находившееся в трехколесном механическом транспортном средстве и пострадавшее в транспортном несчастном случае без столкновения' FROM RDB$DATABASE UNION ALL
    SELECT 'V39', 'Лицо, находившееся в трехколесном механическом транспортном средстве и пострадавшее в другом и неуточненном транспортном несчастном случае' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'V30-V39')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* V40-V49 Лицо, находившееся в легковом автомобиле и пострадавшее в результате транспортного несчастного случая */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('V40' AS VARCHAR(10)) CODE, CAST('Лицо, находившееся в легковом автомобиле и пострадавшее при столкновении с пешеходом или животным' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'V41', 'Лицо, находившееся в легковом автомобиле и пострадавшее при столкновении с педальным транспортным средством' FROM RDB$DATABASE UNION ALL
    SELECT 'V42', 'Лицо, находившееся в легковом автомобиле и пострадавшее при столкновении с двух- или трехколесным механическим транспортным средством' FROM RDB$DATABASE UNION ALL
    SELECT 'V43', 'Лицо, находившееся в легковом автомобиле и пострадавшее при столкновении с легковым автомобилем, грузовым автомобилем типа пикап или фургоном' FROM RDB$DATABASE UNION ALL
    SELECT 'V44', 'Лицо, находившееся в легковом автомобиле и пострадавшее при столкновении с тяжелым грузовым автомобилем или автобусом' FROM RDB$DATABASE UNION ALL
    SELECT 'V45', 'Лицо, находившееся в легковом автомобиле и пострадавшее при столкновении с поездом или железнодорожным транспортным средством' FROM RDB$DATABASE UNION ALL
    SELECT 'V46', 'Лицо, находившееся в легковом автомобиле и пострадавшее при столкновении с другим безмоторным транспортным средством' FROM RDB$DATABASE UNION ALL
    SELECT 'V47', 'Лицо, находившееся в легковом автомобиле и пострадавшее при столкновении с неподвижным или стационарным объектом' FROM RDB$DATABASE UNION ALL
    SELECT 'V48', 'Лицо, находившееся в легковом автомобиле и пострадавшее в транспортном несчастном случае без столкновения' FROM RDB$DATABASE UNION ALL
    SELECT 'V49', 'Лицо, находившееся в легковом автомобиле и пострадавшее в другом и неуточненном транспортном несчастном случае' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'V40-V49')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* V50-V59 Лицо, находившееся в грузовом автомобиле типа пикап или фургоне и пострадавшее в результате транспортного несчастного случая */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('V50' AS VARCHAR(10)) CODE, CAST('Лицо, находившееся в грузовом автомобиле типа пикап или фургоне и пострадавшее при столкновении с пешеходом или животным' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'V51', 'Лицо, находившееся в грузовом автомобиле типа пикап или фургоне и пострадавшее при столкновении с педальным транспортным средством' FROM RDB$DATABASE UNION ALL
    SELECT 'V52', 'Лицо, находившееся в грузовом автомобиле типа пикап или фургоне и пострадавшее при столкновении с двух- или трехколесным механическим транспортным средством' FROM RDB$DATABASE UNION ALL
    SELECT 'V53', 'Лицо, находившееся в грузовом автомобиле типа пикап или фургоне и пострадавшее при столкновении с легковым автомобилем, грузовым автомобилем типа пикап или фургоном' FROM RDB$DATABASE UNION ALL
    SELECT 'V54', 'Лицо, находившееся в грузовом автомобиле типа пикап или фургоне и пострадавшее при столкновении с тяжелым грузовым автомобилем или автобусом' FROM RDB$DATABASE UNION ALL
    SELECT 'V55', 'Лицо, находившееся в грузовом автомобиле типа пикап или фургоне и пострадавшее при столкновении с поездом или железнодорожным транспортным средством' FROM RDB$DATABASE UNION ALL
    SELECT 'V56', 'Лицо, находившееся в грузовом автомобиле типа пикап или фургоне и пострадавшее при столкновении с другим безмоторным транспортным средством' FROM RDB$DATABASE UNION ALL
    SELECT 'V57', 'Лицо, находившееся в грузовом автомобиле типа пикап или фургоне и пострадавшее при столкновении с неподвижным или стационарным объектом' FROM RDB$DATABASE UNION ALL
    SELECT 'V58', 'Лицо, находившееся в грузовом автомобиле типа пикап или фургоне и пострадавшее в транспортном несчастном случае без столкновения' FROM RDB$DATABASE UNION ALL
    SELECT 'V59', 'Лицо, находившееся в грузовом автомобиле типа пикап или фургоне и пострадавшее в другом и неуточненном транспортном несчастном случае' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'V50-V59')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* V60-V69 Лицо, находившееся в тяжелом грузовом автомобиле и пострадавшее в результате транспортного несчастного случая */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('V60' AS VARCHAR(10)) CODE, CAST('Лицо, находившееся в тяжелом грузовом автомобиле и пострадавшее при столкновении с пешеходом или животным' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'V61', 'Лицо, находившееся в тяжелом грузовом автомобиле и пострадавшее при столкновении с педальным транспортным средством' FROM RDB$DATABASE UNION ALL
    SELECT 'V62', 'Лицо, находившееся в тяжелом грузовом автомобиле и пострадавшее при столкновении с двух- или трехколесным механическим транспортным средством' FROM RDB$DATABASE UNION ALL
    SELECT 'V63', 'Лицо, находившееся в тяжелом грузовом автомобиле и пострадавшее при столкновении с легковым автомобилем, грузовым автомобилем типа пикап или фургоном' FROM RDB$DATABASE UNION ALL
    SELECT 'V64', 'Лицо, находившееся в тяжелом грузовом автомобиле и пострадавшее при столкновении с тяжелым грузовым автомобилем или автобусом' FROM RDB$DATABASE UNION ALL
    SELECT 'V65', 'Лицо, находившееся в тяжелом грузовом автомобиле и пострадавшее при столкновении с поездом или железнодорожным транспортным средством' FROM RDB$DATABASE UNION ALL
    SELECT 'V66', 'Лицо, находившееся в тяжелом грузовом автомобиле и пострадавшее при столкновении с другим безмоторным транспортным средством' FROM RDB$DATABASE UNION ALL
    SELECT 'V67', 'Лицо, находившееся в тяжелом грузовом автомобиле и пострадавшее при столкновении с неподвижным или стационарным объектом' FROM RDB$DATABASE UNION ALL
    SELECT 'V68', 'Лицо, находившееся в тяжелом грузовом автомобиле и пострадавшее в транспортном несчастном случае без столкновения' FROM RDB$DATABASE UNION ALL
    SELECT 'V69', 'Лицо, находившееся в тяжелом грузовом автомобиле и пострадавшее в другом и неуточненном транспортном несчастном случае' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'V60-V69')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* V70-V79 Лицо, находившееся в автобусе и пострадавшее в результате транспортного несчастного случая */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('V70' AS VARCHAR(10)) CODE, CAST('Лицо, находившееся в автобусе и пострадавшее при столкновении с пешеходом или животным' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'V71', 'Лицо, находившееся в автобусе и пострадавшее при столкновении с педальным транспортным средством' FROM RDB$DATABASE UNION ALL
    SELECT 'V72', 'Лицо, находившееся в автобусе и пострадавшее при столкновении с двух- или трехколесным механическим транспортным средством' FROM RDB$DATABASE UNION ALL
    SELECT 'V73', 'Лицо, находившееся в автобусе и пострадавшее при столкновении с легковым автомобилем, грузовым автомобилем типа пикап или фургоном' FROM RDB$DATABASE UNION ALL
    SELECT 'V74', 'Лицо, находившееся в автобусе и пострадавшее при столкновении с тяжелым грузовым автомобилем или автобусом' FROM RDB$DATABASE UNION ALL
    SELECT 'V75', 'Лицо, находившееся в автобусе и пострадавшее при столкновении с поездом или железнодорожным транспортным средством' FROM RDB$DATABASE UNION ALL
    SELECT 'V76', 'Лицо, находившееся в автобусе и пострадавшее при столкновении с другим безмоторным транспортным средством' FROM RDB$DATABASE UNION ALL
    SELECT 'V77', 'Лицо, находившееся в автобусе и пострадавшее при столкновении с неподвижным или стационарным объектом' FROM RDB$DATABASE UNION ALL
    SELECT 'V78', 'Лицо, находившееся в автобусе и пострадавшее в транспортном несчастном случае без столкновения' FROM RDB$DATABASE UNION ALL
    SELECT 'V79', 'Лицо, находившееся в автобусе и пострадавшее в другом и неуточненном транспортном несчастном случае' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'V70-V79')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* V80-V89 Несчастные случаи, связанные с другими наземными транспортными средствами */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('V80' AS VARCHAR(10)) CODE, CAST('Всадник или лицо, находившееся в транспортном средстве с животным в упряжке, пострадавшие в результате транспортного несчастного случая' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'V81', 'Лицо, находившееся в поезде или железнодорожном транспортном средстве и пострадавшее в результате транспортного несчастного случая' FROM RDB$DATABASE UNION ALL
    SELECT 'V82', 'Лицо, находившееся в трамвае и пострадавшее в результате транспортного несчастного случая' FROM RDB$DATABASE UNION ALL
    SELECT 'V83', 'Лицо, находившееся в специальном транспортном средстве, используемом главным образом на территории промышленного предприятия, и пострадавшее в результате транспортного несчастного случая' FROM RDB$DATABASE UNION ALL
    SELECT 'V84', 'Лицо, находившееся в специальном транспортном средстве, используемом главным образом в сельском хозяйстве, и пострадавшее в результате транспортного несчастного случая' FROM RDB$DATABASE UNION ALL
    SELECT 'V85', 'Лицо, находившееся в специальном строительном транспортном средстве и пострадавшее в результате транспортного несчастного случая' FROM RDB$DATABASE UNION ALL
    SELECT 'V86', 'Лицо, находившееся в специальном транспортном средстве повышенной проходимости или другом автомобиле, предназначенном главным образом для движения вне дорог, и пострадавшее в результате транспортного несчастного случая' FROM RDB$DATABASE UNION ALL
    SELECT 'V87', 'Дорожный несчастный случай уточненного характера, но с неизвестным способом передвижения пострадавшего' FROM RDB$DATABASE UNION ALL
    SELECT 'V88', 'Недорожный несчастный случай уточненного характера, но с неизвестным способом передвижения пострадавшего' FROM RDB$DATABASE UNION ALL
    SELECT 'V89', 'Несчастный случай с участием моторного или безмоторного транспортного средства неуточненного типа' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'V80-V89')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* V90-V94 Несчастные случаи на водном транспорте */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('V90' AS VARCHAR(10)) CODE, CAST('Несчастный случай на водном транспорте, явившийся причиной утопления и погружения в воду' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'V91', 'Несчастный случай на водном транспорте, явившийся причиной другой травмы' FROM RDB$DATABASE UNION ALL
    SELECT 'V92', 'Утопление и погружение в воду, связанные с водным транспортом без несчастного случая на борту судна' FROM RDB$DATABASE UNION ALL
    SELECT 'V93', 'Несчастный случай на борту водного транспорта без несчастного случая с самим судном, не повлекший утопления и погружения в воду' FROM RDB$DATABASE UNION ALL
    SELECT 'V94', 'Другие и неуточненные несчастные случаи на водном транспорте' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'V90-V94')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* V95-V97 Несчастные случаи на воздушном транспорте и при космических полетах */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('V95' AS VARCHAR(10)) CODE, CAST('Несчастный случай с воздушным судном с двигателем, повлекший травму у находившегося в нем лица' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'V96', 'Несчастный случай с воздушным судном без двигателя, повлекший травму у находившегося в нем лица' FROM RDB$DATABASE UNION ALL
    SELECT 'V97', 'Другие уточненные несчастные случаи на воздушном транспорте' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'V95-V97')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* V98-V99 Другие и неуточненные транспортные несчастные случаи */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('V98' AS VARCHAR(10)) CODE, CAST('Другие уточненные транспортные несчастные случаи' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'V99', 'Транспортный несчастный случай неуточненный' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'V98-V99')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* W00-W19 Падения */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('W00' AS VARCHAR(10)) CODE, CAST('Падение на одной плоскости, связанное со льдом и снегом' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'W01', 'Падение на одной плоскости в результате поскальзывания, спотыкания и ложного шага' FROM RDB$DATABASE UNION ALL
    SELECT 'W02', 'Падение при катании на коньках, лыжах, роликовых коньках или скейтборде' FROM RDB$DATABASE UNION ALL
    SELECT 'W03', 'Другое падение на одной плоскости в результате столкновения с другим лицом или толчка другим лицом' FROM RDB$DATABASE UNION ALL
    SELECT 'W04', 'Падение во время переноса или при поддержке другими лицами' FROM RDB$DATABASE UNION ALL
    SELECT 'W05', 'Падение, связанное с инвалидным креслом' FROM RDB$DATABASE UNION ALL
    SELECT 'W06', 'Падение, связанное с кроватью' FROM RDB$DATABASE UNION ALL
    SELECT 'W07', 'Падение, связанное со стулом' FROM RDB$DATABASE UNION ALL
    SELECT 'W08', 'Падение, связанное с другой мебелью' FROM RDB$DATABASE UNION ALL
    SELECT 'W09', 'Падение, связанное с оборудованием игровой площадки' FROM RDB$DATABASE UNION ALL
    SELECT 'W10', 'Падение на лестнице и ступенях или с лестницы и ступеней' FROM RDB$DATABASE UNION ALL
    SELECT 'W11', 'Падение на приставной лестнице или с приставной лестницы' FROM RDB$DATABASE UNION ALL
    SELECT 'W12', 'Падение на строительных лесах или со строительных лесов' FROM RDB$DATABASE UNION ALL
    SELECT 'W13', 'Падение из здания или сооружения либо с них' FROM RDB$DATABASE UNION ALL
    SELECT 'W14', 'Падение с дерева' FROM RDB$DATABASE UNION ALL
    SELECT 'W15', 'Падение со скалы' FROM RDB$DATABASE UNION ALL
    SELECT 'W16', 'Ныряние или прыжок в воду, вызвавшие другую травму, помимо утопления или погружения в воду' FROM RDB$DATABASE UNION ALL
    SELECT 'W17', 'Другое падение с одного уровня на другой' FROM RDB$DATABASE UNION ALL
    SELECT 'W18', 'Другое падение на одной плоскости' FROM RDB$DATABASE UNION ALL
    SELECT 'W19', 'Падение неуточненное' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'W00-W19')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* W20-W49 Воздействие неживых механических сил */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('W20' AS VARCHAR(10)) CODE, CAST('Удар брошенным, бросаемым или падающим предметом' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'W21', 'Удар спортивным инвентарем или столкновение с ним' FROM RDB$DATABASE UNION ALL
    SELECT 'W22', 'Удар о другие предметы или столкновение с ними' FROM RDB$DATABASE UNION ALL
    SELECT 'W23', 'Случайное придавливание, раздавливание, сдавление или защемление между предметами' FROM RDB$DATABASE UNION ALL
    SELECT 'W24', 'Контакт с подъемными и передаточными механизмами, не классифицированными в других рубриках' FROM RDB$DATABASE UNION ALL
    SELECT 'W25', 'Контакт с острым стеклом' FROM RDB$DATABASE UNION ALL
    SELECT 'W26', 'Контакт с ножом, мечом или кинжалом' FROM RDB$DATABASE UNION ALL
    SELECT 'W27', 'Контакт с ручным инструментом без двигателя' FROM RDB$DATABASE UNION ALL
    SELECT 'W28', 'Контакт с механической газонокосилкой' FROM RDB$DATABASE UNION ALL
    SELECT 'W29', 'Контакт с другими ручными инструментами с двигателем и бытовыми машинами' FROM RDB$DATABASE UNION ALL
    SELECT 'W30', 'Контакт с сельскохозяйственными машинами' FROM RDB$DATABASE UNION ALL
    SELECT 'W31', 'Контакт с другими и неуточненными машинами' FROM RDB$DATABASE UNION ALL
    SELECT 'W32', 'Выстрел из ручного огнестрельного оружия' FROM RDB$DATABASE UNION ALL
    SELECT 'W33', 'Выстрел из винтовки, дробовика и крупнокалиберного огнестрельного оружия' FROM RDB$DATABASE UNION ALL
    SELECT 'W34', 'Выстрел из другого и неуточненного огнестрельного оружия' FROM RDB$DATABASE UNION ALL
    SELECT 'W35', 'Взрыв и разрыв котла' FROM RDB$DATABASE UNION ALL
    SELECT 'W36', 'Взрыв и разрыв газового баллона' FROM RDB$DATABASE UNION ALL
    SELECT 'W37', 'Взрыв и разрыв автомобильной шины, трубы или шланга, находящихся под давлением' FROM RDB$DATABASE UNION ALL
    SELECT 'W38', 'Взрыв и разрыв других уточненных устройств, находящихся под давлением' FROM RDB$DATABASE UNION ALL
    SELECT 'W39', 'Разрыв фейерверочной ракеты' FROM RDB$DATABASE UNION ALL
    SELECT 'W40', 'Взрыв других материалов' FROM RDB$DATABASE UNION ALL
    SELECT 'W41', 'Воздействие струи высокого давления' FROM RDB$DATABASE UNION ALL
    SELECT 'W42', 'Воздействие шума' FROM RDB$DATABASE UNION ALL
    SELECT 'W43', 'Воздействие вибрации' FROM RDB$DATABASE UNION ALL
    SELECT 'W44', 'Попадание инородного тела в глаз или естественное отверстие либо через них' FROM RDB$DATABASE UNION ALL
    SELECT 'W45', 'Попадание инородного тела или предмета через кожу' FROM RDB$DATABASE UNION ALL
    SELECT 'W46', 'Контакт с иглой для подкожных инъекций' FROM RDB$DATABASE UNION ALL
    SELECT 'W49', 'Воздействие других и неуточненных неживых механических сил' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'W20-W49')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* W50-W64 Воздействие живых механических сил */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('W50' AS VARCHAR(10)) CODE, CAST('Удар, толчок, пинок, выкручивание, укус или царапина, нанесенные другим лицом' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'W51', 'Случайное столкновение одного лица с другим или налет одного лица на другое' FROM RDB$DATABASE UNION ALL
    SELECT 'W52', 'Придавливание, давка или затаптывание в толпе или при паническом бегстве людей' FROM RDB$DATABASE UNION ALL
    SELECT 'W53', 'Укус крысы' FROM RDB$DATABASE UNION ALL
    SELECT 'W54', 'Укус или удар, нанесенный собакой' FROM RDB$DATABASE UNION ALL
    SELECT 'W55', 'Укус или удар, нанесенный другими млекопитающими' FROM RDB$DATABASE UNION ALL
    SELECT 'W56', 'Контакт с морским животным' FROM RDB$DATABASE UNION ALL
    SELECT 'W57', 'Укус или ужаливание неядовитым насекомым и другими неядовитыми членистоногими' FROM RDB$DATABASE UNION ALL
    SELECT 'W58', 'Укус или удар, нанесенный крокодилом или аллигатором' FROM RDB$DATABASE UNION ALL
    SELECT 'W59', 'Укус или раздавливание, вызванные другими пресмыкающимися' FROM RDB$DATABASE UNION ALL
    SELECT 'W60', 'Контакт с колючками и шипами растений и острыми листьями' FROM RDB$DATABASE UNION ALL
    SELECT 'W64', 'Воздействие других и неуточненных живых механических сил' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'W50-W64')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* W65-W74 Случайное утопление или погружение в воду */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('W65' AS VARCHAR(10)) CODE, CAST('Случайное утопление и погружение в воду во время нахождения в ванне' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'W66', 'Случайное утопление и погружение в воду после падения в ванну' FROM RDB$DATABASE UNION ALL
    SELECT 'W67', 'Случайное утопление и погружение в воду во время нахождения в плавательном бассейне' FROM RDB$DATABASE UNION ALL
    SELECT 'W68', 'Случайное утопление и погружение в воду после падения в плавательный бассейн' FROM RDB$DATABASE UNION ALL
    SELECT 'W69', 'Случайное утопление и погружение в воду во время нахождения в природном водоеме' FROM RDB$DATABASE UNION ALL
    SELECT 'W70', 'Случайное утопление и погружение в воду после падения в природный водоем' FROM RDB$DATABASE UNION ALL
    SELECT 'W73', 'Другие уточненные случаи утопления и погружения в воду' FROM RDB$DATABASE UNION ALL
    SELECT 'W74', 'Случайное утопление и погружение в воду неуточненное' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'W65-W74')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* W75-W84 Другие несчастные случаи, угрожающие дыханию */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('W75' AS VARCHAR(10)) CODE, CAST('Случайное удушение и удавление в кровати' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'W76', 'Другое случайное повешение и удавление' FROM RDB$DATABASE UNION ALL
    SELECT 'W77', 'Угроза дыханию вследствие обвала, падения земли и других веществ' FROM RDB$DATABASE UNION ALL
    SELECT 'W78', 'Вдыхание содержимого желудка' FROM RDB$DATABASE UNION ALL
    SELECT 'W79', 'Вдыхание и заглатывание пищи, приводящее к закупорке дыхательных путей' FROM RDB$DATABASE UNION ALL
    SELECT 'W80', 'Вдыхание и заглатывание другого инородного тела, приводящее к закупорке дыхательных путей' FROM RDB$DATABASE UNION ALL
    SELECT 'W81', 'Нахождение в замкнутом пространстве или в помещении с низким содержанием кислорода' FROM RDB$DATABASE UNION ALL
    SELECT 'W83', 'Другие уточненные несчастные случаи, угрожающие дыханию' FROM RDB$DATABASE UNION ALL
    SELECT 'W84', 'Угроза дыханию неуточненная' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'W75-W84')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* W85-W99 Несчастные случаи, вызванные воздействием электрического тока, излучения и крайних значений температуры окружающей среды и атмосферного давления */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('W85' AS VARCHAR(10)) CODE, CAST('Несчастный случай, вызванный воздействием линий электропередачи' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'W86', 'Несчастный случай, вызванный воздействием другого уточненного электрического тока' FROM RDB$DATABASE UNION ALL
    SELECT 'W87', 'Несчастный случай, вызванный воздействием неуточненного электрического тока' FROM RDB$DATABASE UNION ALL
    SELECT 'W88', 'Воздействие ионизирующего излучения' FROM RDB$DATABASE UNION ALL
    SELECT 'W89', 'Воздействие искусственного видимого и ультрафиолетового света' FROM RDB$DATABASE UNION ALL
    SELECT 'W90', 'Воздействие другого неионизирующего излучения' FROM RDB$DATABASE UNION ALL
    SELECT 'W91', 'Воздействие неуточненного типа излучения' FROM RDB$DATABASE UNION ALL
    SELECT 'W92', 'Воздействие чрезмерно высокой температуры искусственного происхождения' FROM RDB$DATABASE UNION ALL
    SELECT 'W93', 'Воздействие чрезмерно низкой температуры искусственного происхождения' FROM RDB$DATABASE UNION ALL
    SELECT 'W94', 'Воздействие высокого и низкого атмосферного давления и изменения атмосферного давления' FROM RDB$DATABASE UNION ALL
    SELECT 'W99', 'Воздействие других и неуточненных искусственных факторов окружающей среды' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'W85-W99')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* X00-X09 Воздействие дыма, огня и пламени */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('X00' AS VARCHAR(10)) CODE, CAST('Воздействие неконтролируемого огня в здании или сооружении' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'X01', 'Воздействие неконтролируемого огня вне здания или сооружения' FROM RDB$DATABASE UNION ALL
    SELECT 'X02', 'Воздействие контролируемого огня в здании или сооружении' FROM RDB$DATABASE UNION ALL
    SELECT 'X03', 'Воздействие контролируемого огня вне здания или сооружения' FROM RDB$DATABASE UNION ALL
    SELECT 'X04', 'Воздействие воспламенения легковоспламеняющегося материала' FROM RDB$DATABASE UNION ALL
    SELECT 'X05', 'Воздействие воспламенения или плавления ночной одежды' FROM RDB$DATABASE UNION ALL
    SELECT 'X06', 'Воздействие воспламенения или плавления другой одежды и предметов одежды' FROM RDB$DATABASE UNION ALL
    SELECT 'X08', 'Воздействие другого уточненного вида дыма, огня и пламени' FROM RDB$DATABASE UNION ALL
    SELECT 'X09', 'Воздействие неуточненного вида дыма, огня и пламени' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'X00-X09')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* X10-X19 Контакт с источником высокой температуры и горячими веществами */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('X10' AS VARCHAR(10)) CODE, CAST('Контакт с горячими напитками, пищевыми продуктами, жирами и растительными маслами для приготовления пищи' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'X11', 'Контакт с горячей водопроводной водой' FROM RDB$DATABASE UNION ALL
    SELECT 'X12', 'Контакт с другими горячими жидкостями' FROM RDB$DATABASE UNION ALL
    SELECT 'X13', 'Контакт с водяным паром и горячими испарениями' FROM RDB$DATABASE UNION ALL
    SELECT 'X14', 'Контакт с горячим воздухом и газами' FROM RDB$DATABASE UNION ALL
    SELECT 'X15', 'Контакт с горячими бытовыми приборами' FROM RDB$DATABASE UNION ALL
    SELECT 'X16', 'Контакт с горячими нагревательными приборами, радиаторами и трубами' FROM RDB$DATABASE UNION ALL
    SELECT 'X17', 'Контакт с горячими двигателями, механизмами и инструментами' FROM RDB$DATABASE UNION ALL
    SELECT 'X18', 'Контакт с другими горячими металлами' FROM RDB$DATABASE UNION ALL
    SELECT 'X19', 'Контакт с другими и неуточненными источниками высокой температуры и горячими веществами' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'X10-X19')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* X20-X29 Контакт с ядовитыми животными и растениями */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('X20' AS VARCHAR(10)) CODE, CAST('Контакт с ядовитыми змеями и ящерицами' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'X21', 'Контакт с ядовитыми пауками' FROM RDB$DATABASE UNION ALL
    SELECT 'X22', 'Контакт со скорпионами' FROM RDB$DATABASE UNION ALL
    SELECT 'X23', 'Контакт с шершнями, осами и пчелами' FROM RDB$DATABASE UNION ALL
    SELECT 'X24', 'Контакт с ядовитыми многоножками (тропическими)' FROM RDB$DATABASE UNION ALL
    SELECT 'X25', 'Контакт с другими уточненными ядовитыми членистоногими' FROM RDB$DATABASE UNION ALL
    SELECT 'X26', 'Контакт с ядовитыми морскими животными и растениями' FROM RDB$DATABASE UNION ALL
    SELECT 'X27', 'Контакт с другими уточненными ядовитыми животными' FROM RDB$DATABASE UNION ALL
    SELECT 'X28', 'Контакт с другими уточненными ядовитыми растениями' FROM RDB$DATABASE UNION ALL
    SELECT 'X29', 'Контакт с неуточненными ядовитыми животными или растениями' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'X20-X29')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* X30-X39 Воздействие сил природы */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('X30' AS VARCHAR(10)) CODE, CAST('Воздействие чрезмерно высокой природной температуры' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'X31', 'Воздействие чрезмерно низкой природной температуры' FROM RDB$DATABASE UNION ALL
    SELECT 'X32', 'Воздействие солнечного света' FROM RDB$DATABASE UNION ALL
    SELECT 'X33', 'Жертва молнии' FROM RDB$DATABASE UNION ALL
    SELECT 'X34', 'Жертва землетрясения' FROM RDB$DATABASE UNION ALL
    SELECT 'X35', 'Жертва извержения вулкана' FROM RDB$DATABASE UNION ALL
    SELECT 'X36', 'Жертва обвала, оползня и других движений почвы' FROM RDB$DATABASE UNION ALL
    SELECT 'X37', 'Жертва урагана' FROM RDB$DATABASE UNION ALL
    SELECT 'X38', 'Жертва наводнения' FROM RDB$DATABASE UNION ALL
    SELECT 'X39', 'Воздействие других и неуточненных сил природы' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'X30-X39')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* X40-X49 Случайное отравление и воздействие ядовитыми веществами */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('X40' AS VARCHAR(10)) CODE, CAST('Случайное отравление и воздействие неопиоидными анальгезирующими, жаропонижающими и противоревматическими средствами' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'X41', 'Случайное отравление и воздействие противосудорожными, седативными, снотворными, противопаркинсоническими и психотропными средствами, не классифицированными в других рубриках' FROM RDB$DATABASE UNION ALL
    SELECT 'X42', 'Случайное отравление и воздействие наркотиками и психодислептиками [галлюциногенами], не классифицированными в других рубриках' FROM RDB$DATABASE UNION ALL
    SELECT 'X43', 'Случайное отравление и воздействие другими лекарственными средствами, действующими на вегетативную нервную систему' FROM RDB$DATABASE UNION ALL
    SELECT 'X44', 'Случайное отравление и воздействие другими и неуточненными лекарственными средствами, медикаментами и биологическими веществами' FROM RDB$DATABASE UNION ALL
    SELECT 'X45', 'Случайное отравление и воздействие алкоголем' FROM RDB$DATABASE UNION ALL
    SELECT 'X46', 'Случайное отравление и воздействие органическими растворителями и галогенированными углеводородами и их парами' FROM RDB$DATABASE UNION ALL
    SELECT 'X47', 'Случайное отравление и воздействие другими газами и парами' FROM RDB$DATABASE UNION ALL
    SELECT 'X48', 'Случайное отравление и воздействие пестицидами' FROM RDB$DATABASE UNION ALL
    SELECT 'X49', 'Случайное отравление и воздействие другими и неуточненными химическими и ядовитыми веществами' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'X40-X49')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* X50-X57 Перенапряжение, путешествия и лишения */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('X50' AS VARCHAR(10)) CODE, CAST('Перенапряжение и резкие или повторяющиеся движения' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'X51', 'Путешествие и передвижение' FROM RDB$DATABASE UNION ALL
    SELECT 'X52', 'Длительное пребывание в невесомости' FROM RDB$DATABASE UNION ALL
    SELECT 'X53', 'Недостаток пищи' FROM RDB$DATABASE UNION ALL
    SELECT 'X54', 'Недостаток воды' FROM RDB$DATABASE UNION ALL
    SELECT 'X57', 'Лишения неуточненные' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'X50-X57')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* X58-X59 Случайное воздействие других и неуточненных факторов */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('X58' AS VARCHAR(10)) CODE, CAST('Воздействие других уточненных факторов' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'X59', 'Воздействие неуточненного фактора' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'X58-X59')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* X60-X84 Преднамеренное самоповреждение */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('X60' AS VARCHAR(10)) CODE, CAST('Преднамеренное самоотравление и воздействие неопиоидными анальгезирующими, жаропонижающими и противоревматическими средствами' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'X61', 'Преднамеренное самоотравление и воздействие противосудорожными, седативными, снотворными, противопаркинсоническими и психотропными средствами, не классифицированными в других рубриках' FROM RDB$DATABASE UNION ALL
    SELECT 'X62', 'Преднамеренное самоотравление и воздействие наркотиками и психодислептиками [галлюциногенами], не классифицированными в других рубриках' FROM RDB$DATABASE UNION ALL
    SELECT 'X63', 'Преднамеренное самоотравление и воздействие другими лекарственными средствами, действующими на вегетативную нервную систему' FROM RDB$DATABASE UNION ALL
    SELECT 'X64', 'Преднамеренное самоотравление и воздействие другими и неуточненными лекарственными средствами, медикаментами и биологическими веществами' FROM RDB$DATABASE UNION ALL
    SELECT 'X65', 'Преднамеренное самоотравление и воздействие алкоголем' FROM RDB$DATABASE UNION ALL
    SELECT 'X66', 'Преднамеренное самоотравление и воздействие органическими растворителями и галогенированными углеводородами и их парами' FROM RDB$DATABASE UNION ALL
    SELECT 'X67', 'Преднамеренное самоотравление и воздействие другими газами и парами' FROM RDB$DATABASE UNION ALL
    SELECT 'X68', 'Преднамеренное самоотравление и воздействие пестицидами' FROM RDB$DATABASE UNION ALL
    SELECT 'X69', 'Преднамеренное самоотравление и воздействие другими и неуточненными химическими и ядовитыми веществами' FROM RDB$DATABASE UNION ALL
    SELECT 'X70', 'Преднамеренное самоповреждение путем повешения, удавления и удушения' FROM RDB$DATABASE UNION ALL
    SELECT 'X71', 'Преднамеренное самоповреждение путем утопления и погружения в воду' FROM RDB$DATABASE UNION ALL
    SELECT 'X72', 'Преднамеренное самоповреждение путем выстрела из ручного огнестрельного оружия' FROM RDB$DATABASE UNION ALL
    SELECT 'X73', 'Преднамеренное самоповреждение путем выстрела из винтовки, дробовика и крупнокалиберного огнестрельного оружия' FROM RDB$DATABASE UNION ALL
    SELECT 'X74', 'Преднамеренное самоповреждение путем выстрела из другого и неуточненного огнестрельного оружия' FROM RDB$DATABASE UNION ALL
    SELECT 'X75', 'Преднамеренное самоповреждение с использованием взрывчатых веществ' FROM RDB$DATABASE UNION ALL
    SELECT 'X76', 'Преднамеренное самоповреждение с использованием дыма, огня и пламени' FROM RDB$DATABASE UNION ALL
    SELECT 'X77', 'Преднамеренное самоповреждение с использованием водяного пара, горячих паров и горячих предметов' FROM RDB$DATABASE UNION ALL
    SELECT 'X78', 'Преднамеренное самоповреждение острым предметом' FROM RDB$DATABASE UNION ALL
    SELECT 'X79', 'Преднамеренное самоповреждение тупым предметом' FROM RDB$DATABASE UNION ALL
    SELECT 'X80', 'Преднамеренное самоповреждение путем прыжка с высоты' FROM RDB$DATABASE UNION ALL
    SELECT 'X81', 'Преднамеренное самоповреждение путем прыжка или положения себя перед движущимся объектом' FROM RDB$DATABASE UNION ALL
    SELECT 'X82', 'Преднамеренное самоповреждение путем столкновения механического транспортного средства' FROM RDB$DATABASE UNION ALL
    SELECT 'X83', 'Преднамеренное самоповреждение другими уточненными способами' FROM RDB$DATABASE UNION ALL
    SELECT 'X84', 'Преднамеренное самоповреждение неуточненным способом' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'X60-X84')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* X85-Y09 Нападение */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('X85' AS VARCHAR(10)) CODE, CAST('Нападение с применением лекарственных средств, медикаментов и биологических веществ' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'X86', 'Нападение с применением разъедающего вещества' FROM RDB$DATABASE UNION ALL
    SELECT 'X87', 'Нападение с применением пестицидов' FROM RDB$DATABASE UNION ALL
    SELECT 'X88', 'Нападение с применением газов и паров' FROM RDB$DATABASE UNION ALL
    SELECT 'X89', 'Нападение с применением других уточненных химических и ядовитых веществ' FROM RDB$DATABASE UNION ALL
    SELECT 'X90', 'Нападение с применением неуточненных химических и ядовитых веществ' FROM RDB$DATABASE UNION ALL
    SELECT 'X91', 'Нападение путем повешения, удавления и удушения' FROM RDB$DATABASE UNION ALL
    SELECT 'X92', 'Нападение путем утопления и погружения в воду' FROM RDB$DATABASE UNION ALL
    SELECT 'X93', 'Нападение с применением ручного огнестрельного оружия' FROM RDB$DATABASE UNION ALL
    SELECT 'X94', 'Нападение с применением винтовки, дробовика и крупнокалиберного огнестрельного оружия' FROM RDB$DATABASE UNION ALL
    SELECT 'X95', 'Нападение с применением другого и неуточненного огнестрельного оружия' FROM RDB$DATABASE UNION ALL
    SELECT 'X96', 'Нападение с применением взрывчатого вещества' FROM RDB$DATABASE UNION ALL
    SELECT 'X97', 'Нападение с применением дыма, огня и пламени' FROM RDB$DATABASE UNION ALL
    SELECT 'X98', 'Нападение с применением водяного пара, горячих паров и горячих предметов' FROM RDB$DATABASE UNION ALL
    SELECT 'X99', 'Нападение с применением острого предмета' FROM RDB$DATABASE UNION ALL
    SELECT 'Y00', 'Нападение с применением тупого предмета' FROM RDB$DATABASE UNION ALL
    SELECT 'Y01', 'Нападение путем сталкивания с высоты' FROM RDB$DATABASE UNION ALL
    SELECT 'Y02', 'Нападение путем толкания или помещения жертвы перед движущимся объектом' FROM RDB$DATABASE UNION ALL
    SELECT 'Y03', 'Нападение путем наезда механическим транспортным средством' FROM RDB$DATABASE UNION ALL
    SELECT 'Y04', 'Нападение с применением физической силы' FROM RDB$DATABASE UNION ALL
    SELECT 'Y05', 'Сексуальное насилие с применением физической силы' FROM RDB$DATABASE UNION ALL
    SELECT 'Y06', 'Оставление без внимания или заброшенность' FROM RDB$DATABASE UNION ALL
    SELECT 'Y07', 'Другие синдромы жестокого обращения' FROM RDB$DATABASE UNION ALL
    SELECT 'Y08', 'Нападение другими уточненными способами' FROM RDB$DATABASE UNION ALL
    SELECT 'Y09', 'Нападение неуточненным способом' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'X85-Y09')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* Y10-Y34 Повреждение с неопределенными намерениями */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('Y10' AS VARCHAR(10)) CODE, CAST('Отравление и воздействие неопиоидными анальгезирующими, жаропонижающими и противоревматическими средствами с неопределенными намерениями' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'Y11', 'Отравление и воздействие противосудорожными, седативными, снотворными, противопаркинсоническими и психотропными средствами, не классифицированными в других рубриках, с неопределенными намерениями' FROM RDB$DATABASE UNION ALL
    SELECT 'Y12', 'Отравление и воздействие наркотиками и психодислептиками [галлюциногенами], не классифицированными в других рубриках, с неопределенными намерениями' FROM RDB$DATABASE UNION ALL
    SELECT 'Y13', 'Отравление и воздействие другими лекарственными средствами, действующими на вегетативную нервную систему, с неопределенными намерениями' FROM RDB$DATABASE UNION ALL
    SELECT 'Y14', 'Отравление и воздействие другими и неуточненными лекарственными средствами, медикаментами и биологическими веществами с неопределенными намерениями' FROM RDB$DATABASE UNION ALL
    SELECT 'Y15', 'Отравление и воздействие алкоголем с неопределенными намерениями' FROM RDB$DATABASE UNION ALL
    SELECT 'Y16', 'Отравление и воздействие органическими растворителями и галогенированными углеводородами и их парами с неопределенными намерениями' FROM RDB$DATABASE UNION ALL
    SELECT 'Y17', 'Отравление и воздействие другими газами и парами с неопределенными намерениями' FROM RDB$DATABASE UNION ALL
    SELECT 'Y18', 'Отравление и воздействие пестицидами с неопределенными намерениями' FROM RDB$DATABASE UNION ALL
    SELECT 'Y19', 'Отравление и воздействие другими и неуточненными химическими и ядовитыми веществами с неопределенными намерениями' FROM RDB$DATABASE UNION ALL
    SELECT 'Y20', 'Повешение, удавление и удушение с неопределенными намерениями' FROM RDB$DATABASE UNION ALL
    SELECT 'Y21', 'Утопление и погружение в воду с неопределенными намерениями' FROM RDB$DATABASE UNION ALL
    SELECT 'Y22', 'Выстрел из ручного огнестрельного оружия с неопределенными намерениями' FROM RDB$DATABASE UNION ALL
    SELECT 'Y23', 'Выстрел из винтовки, дробовика и крупнокалиберного огнестрельного оружия с неопределенными намерениями' FROM RDB$DATABASE UNION ALL
    SELECT 'Y24', 'Выстрел из другого и неуточненного огнестрельного оружия с неопределенными намерениями' FROM RDB$DATABASE UNION ALL
    SELECT 'Y25', 'Контакт со взрывчатым веществом с неопределенными намерениями' FROM RDB$DATABASE UNION ALL
    SELECT 'Y26', 'Воздействие дыма, огня и пламени с неопределенными намерениями' FROM RDB$DATABASE UNION ALL
    SELECT 'Y27', 'Контакт с водяным паром, горячими парами и горячими предметами с неопределенными намерениями' FROM RDB$DATABASE UNION ALL
    SELECT 'Y28', 'Контакт с острым предметом с неопределенными намерениями' FROM RDB$DATABASE UNION ALL
    SELECT 'Y29', 'Контакт с тупым предметом с неопределенными намерениями' FROM RDB$DATABASE UNION ALL
    SELECT 'Y30', 'Падение, прыжок или сталкивание с высоты с неопределенными намерениями' FROM RDB$DATABASE UNION ALL
    SELECT 'Y31', 'Падение, лежание или бег перед движущимся объектом или столкновение с ним с неопределенными намерениями' FROM RDB$DATABASE UNION ALL
    SELECT 'Y32', 'Столкновение с механическим транспортным средством с неопределенными намерениями' FROM RDB$DATABASE UNION ALL
    SELECT 'Y33', 'Другие уточненные события с неопределенными намерениями' FROM RDB$DATABASE UNION ALL
    SELECT 'Y34', 'Неуточненное событие с неопределенными намерениями' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'Y10-Y34')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* Y35-Y36 Действия, предусмотренные законом, и военные операции */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('Y35' AS VARCHAR(10)) CODE, CAST('Действия, предусмотренные законом' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'Y36', 'Военные операции' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'Y35-Y36')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* Y40-Y59 Лекарственные средства, медикаменты и биологические вещества, являющиеся причиной неблагоприятных реакций при их терапевтическом применении */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('Y40' AS VARCHAR(10)) CODE, CAST('Антибиотики системного действия' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'Y41', 'Другие противоинфекционные и противопаразитарные средства системного действия' FROM RDB$DATABASE UNION ALL
    SELECT 'Y42', 'Гормоны и их синтетические заменители и антагонисты, не классифицированные в других рубриках' FROM RDB$DATABASE UNION ALL
    SELECT 'Y43', 'Средства, действующие преимущественно системно' FROM RDB$DATABASE UNION ALL
    SELECT 'Y44', 'Средства, влияющие преимущественно на компоненты крови' FROM RDB$DATABASE UNION ALL
    SELECT 'Y45', 'Анальгезирующие, жаропонижающие и противовоспалительные средства' FROM RDB$DATABASE UNION ALL
    SELECT 'Y46', 'Противосудорожные и противопаркинсонические средства' FROM RDB$DATABASE UNION ALL
    SELECT 'Y47', 'Седативные, снотворные и успокаивающие [транквилизирующие] средства' FROM RDB$DATABASE UNION ALL
    SELECT 'Y48', 'Анестезирующие средства и терапевтические газы' FROM RDB$DATABASE UNION ALL
    SELECT 'Y49', 'Психотропные средства, не классифицированные в других рубриках' FROM RDB$DATABASE UNION ALL
    SELECT 'Y50', 'Стимуляторы центральной нервной системы, не классифицированные в других рубриках' FROM RDB$DATABASE UNION ALL
    SELECT 'Y51', 'Лекарственные средства, действующие преимущественно на вегетативную нервную систему' FROM RDB$DATABASE UNION ALL
    SELECT 'Y52', 'Средства, действующие преимущественно на сердечно-сосудистую систему' FROM RDB$DATABASE UNION ALL
    SELECT 'Y53', 'Средства, действующие преимущественно на органы пищеварения' FROM RDB$DATABASE UNION ALL
    SELECT 'Y54', 'Средства, влияющие преимущественно на водный баланс, минеральный обмен и обмен мочевой кислоты' FROM RDB$DATABASE UNION ALL
    SELECT 'Y55', 'Средства, действующие преимущественно на гладкую и скелетную мускулатуру и органы дыхания' FROM RDB$DATABASE UNION ALL
    SELECT 'Y56', 'Средства местного применения, действующие преимущественно на кожу и слизистые оболочки, и средства, применяемые в офтальмологической, отоларингологической и стоматологической практике' FROM RDB$DATABASE UNION ALL
    SELECT 'Y57', 'Другие и неуточненные лекарственные средства и медикаменты' FROM RDB$DATABASE UNION ALL
    SELECT 'Y58', 'Бактериальные вакцины' FROM RDB$DATABASE UNION ALL
    SELECT 'Y59', 'Другие и неуточненные вакцины и биологические вещества' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'Y40-Y59')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* Y60-Y69 Случайное нанесение вреда больному при выполнении терапевтических и хирургических вмешательств */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('Y60' AS VARCHAR(10)) CODE, CAST('Случайный порез, укол, перфорация или кровотечение при выполнении терапевтического и хирургического вмешательства' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'Y61', 'Случайное оставление инородного тела в организме при выполнении терапевтического и хирургического вмешательства' FROM RDB$DATABASE UNION ALL
    SELECT 'Y62', 'Недостаточная стерильность при выполнении терапевтического и хирургического вмешательства' FROM RDB$DATABASE UNION ALL
    SELECT 'Y63', 'Ошибочная дозировка при выполнении терапевтического и хирургического вмешательства' FROM RDB$DATABASE UNION ALL
    SELECT 'Y64', 'Загрязненные медицинские или биологические вещества' FROM RDB$DATABASE UNION ALL
    SELECT 'Y65', 'Другие случайности при выполнении терапевтического и хирургического вмешательства' FROM RDB$DATABASE UNION ALL
    SELECT 'Y66', 'Непредоставление хирургической и терапевтической помощи' FROM RDB$DATABASE UNION ALL
    SELECT 'Y69', 'Неуточненные случайности при выполнении терапевтического и хирургического вмешательства' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'Y60-Y69')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* Y70-Y82 Медицинские приборы и устройства, с которыми связаны несчастные случаи, возникшие при их использовании для диагностических и терапевтических целей */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('Y70' AS VARCHAR(10)) CODE, CAST('Анестезиологические устройства, с которыми связаны несчастные случаи' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'Y71', 'Сердечно-сосудистые устройства, с которыми связаны несчастные случаи' FROM RDB$DATABASE UNION ALL
    SELECT 'Y72', 'Оториноларингологические устройства, с которыми связаны несчастные случаи' FROM RDB$DATABASE UNION ALL
    SELECT 'Y73', 'Гастроэнтерологические и урологические устройства, с которыми связаны несчастные случаи' FROM RDB$DATABASE UNION ALL
    SELECT 'Y74', 'Устройства общебольничного назначения и для индивидуального пользования, с которыми связаны несчастные случаи' FROM RDB$DATABASE UNION ALL
    SELECT 'Y75', 'Неврологические устройства, с которыми связаны несчастные случаи' FROM RDB$DATABASE UNION ALL
    SELECT 'Y76', 'Акушерские и гинекологические устройства, с которыми связаны несчастные случаи' FROM RDB$DATABASE UNION ALL
    SELECT 'Y77', 'Офтальмологические устройства, с которыми связаны несчастные случаи' FROM RDB$DATABASE UNION ALL
    SELECT 'Y78', 'Радиологические устройства, с которыми связаны несчастные случаи' FROM RDB$DATABASE UNION ALL
    SELECT 'Y79', 'Ортопедические устройства, с которыми связаны несчастные случаи' FROM RDB$DATABASE UNION ALL
    SELECT 'Y80', 'Устройства, применяемые в физической медицине, с которыми связаны несчастные случаи' FROM RDB$DATABASE UNION ALL
    SELECT 'Y81', 'Устройства, применяемые в общей и пластической хирургии, с которыми связаны несчастные случаи' FROM RDB$DATABASE UNION ALL
    SELECT 'Y82', 'Другие и неуточненные медицинские устройства, с которыми связаны несчастные случаи' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'Y70-Y82')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* Y83-Y84 Хирургические и другие медицинские процедуры как причина анормальной реакции или позднего осложнения у больного без упоминания о случайном нанесении ему вреда во время их выполнения */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('Y83' AS VARCHAR(10)) CODE, CAST('Хирургическая операция и другие виды хирургических вмешательств как причина анормальной реакции или позднего осложнения у больного без упоминания о случайном нанесении ему вреда во время их выполнения' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'Y84', 'Другие медицинские процедуры как причина анормальной реакции или позднего осложнения у больного без упоминания о случайном нанесении ему вреда во время их выполнения' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'Y83-Y84')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* Y85-Y89 Последствия воздействия внешних причин заболеваемости и смертности */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('Y85' AS VARCHAR(10)) CODE, CAST('Последствия транспортных несчастных случаев' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'Y86', 'Последствия других несчастных случаев' FROM RDB$DATABASE UNION ALL
    SELECT 'Y87', 'Последствия преднамеренного самоповреждения, нападения и событий с неопределенными намерениями' FROM RDB$DATABASE UNION ALL
    SELECT 'Y88', 'Последствия терапевтических и хирургических вмешательств как внешних причин' FROM RDB$DATABASE UNION ALL
    SELECT 'Y89', 'Последствия воздействия других внешних причин' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'Y85-Y89')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* Y90-Y98 Дополнительные факторы, имеющие отношение к причинам заболеваемости и смертности, классифицированным в других рубриках */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('Y90' AS VARCHAR(10)) CODE, CAST('Доказательства влияния алкоголя, определяемые по содержанию его в крови' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'Y91', 'Доказательства влияния алкоголя, определяемые по степени интоксикации' FROM RDB$DATABASE UNION ALL
    SELECT 'Y95', 'Внутрибольничные состояния' FROM RDB$DATABASE UNION ALL
    SELECT 'Y96', 'Состояния, связанные с работой' FROM RDB$DATABASE UNION ALL
    SELECT 'Y97', 'Состояния, связанные с загрязнением окружающей среды' FROM RDB$DATABASE UNION ALL
    SELECT 'Y98', 'Состояния, связанные с образом жизни' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'Y90-Y98')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* Z00-Z13 Обращения в учреждения здравоохранения для медицинского осмотра и обследования */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('Z00' AS VARCHAR(10)) CODE, CAST('Общий осмотр и обследование лиц, не имеющих жалоб или установленного диагноза' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'Z01', 'Другие специальные осмотры и обследования лиц, не имеющих жалоб или установленного диагноза' FROM RDB$DATABASE UNION ALL
    SELECT 'Z02', 'Обследование и обращение в административных целях' FROM RDB$DATABASE UNION ALL
    SELECT 'Z03', 'Медицинское наблюдение и оценка при подозрении на заболевание или патологическое состояние' FROM RDB$DATABASE UNION ALL
    SELECT 'Z04', 'Обследование и наблюдение по другим причинам' FROM RDB$DATABASE UNION ALL
    SELECT 'Z08', 'Последующее обследование после лечения злокачественного новообразования' FROM RDB$DATABASE UNION ALL
    SELECT 'Z09', 'Последующее обследование после лечения по поводу состояний, не относящихся к злокачественным новообразованиям' FROM RDB$DATABASE UNION ALL
    SELECT 'Z10', 'Рутинная общая проверка здоровья определенных групп населения' FROM RDB$DATABASE UNION ALL
    SELECT 'Z11', 'Специальное скрининговое обследование с целью выявления инфекционных и паразитарных болезней' FROM RDB$DATABASE UNION ALL
    SELECT 'Z12', 'Специальное скрининговое обследование с целью выявления новообразований' FROM RDB$DATABASE UNION ALL
    SELECT 'Z13', 'Специальное скрининговое обследование с целью выявления других болезней и нарушений' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'Z00-Z13')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* Z20-Z29 Потенциальная опасность для здоровья, связанная с инфекционными болезнями */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('Z20' AS VARCHAR(10)) CODE, CAST('Контакт с больным и возможность заражения инфекционными болезнями' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'Z21', 'Бессимптомный инфекционный статус, вызванный вирусом иммунодефицита человека [ВИЧ]' FROM RDB$DATABASE UNION ALL
    SELECT 'Z22', 'Носительство возбудителя инфекционной болезни' FROM RDB$DATABASE UNION ALL
    SELECT 'Z23', 'Необходимость иммунизации против одной бактериальной болезни' FROM RDB$DATABASE UNION ALL
    SELECT 'Z24', 'Необходимость иммунизации против определенной одной вирусной болезни' FROM RDB$DATABASE UNION ALL
    SELECT 'Z25', 'Необходимость иммунизации против другой одной вирусной болезни' FROM RDB$DATABASE UNION ALL
    SELECT 'Z26', 'Необходимость иммунизации против другой одной инфекционной болезни' FROM RDB$DATABASE UNION ALL
    SELECT 'Z27', 'Необходимость иммунизации против комбинаций инфекционных болезней' FROM RDB$DATABASE UNION ALL
    SELECT 'Z28', 'Непроведенная иммунизация' FROM RDB$DATABASE UNION ALL
    SELECT 'Z29', 'Необходимость других профилактических мер' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'Z20-Z29')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* Z30-Z39 Обращения в учреждения здравоохранения в связи с обстоятельствами, относящимися к репродуктивной функции */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('Z30' AS VARCHAR(10)) CODE, CAST('Наблюдение за применением противозачаточных средств' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'Z31', 'Восстановление и сохранение детородной функции' FROM RDB$DATABASE UNION ALL
    SELECT 'Z32', 'Обследования и тесты для установления беременности' FROM RDB$DATABASE UNION ALL
    SELECT 'Z33', 'Состояние, свойственное беременности' FROM RDB$DATABASE UNION ALL
    SELECT 'Z34', 'Наблюдение за течением нормальной беременности' FROM RDB$DATABASE UNION ALL
    SELECT 'Z35', 'Наблюдение за течением беременности, подверженной высокому риску' FROM RDB$DATABASE UNION ALL
    SELECT 'Z36', 'Дородовое обследование с целью выявления патологии у плода [антенатальный скрининг]' FROM RDB$DATABASE UNION ALL
    SELECT 'Z37', 'Исход родов' FROM RDB$DATABASE UNION ALL
    SELECT 'Z38', 'Живорожденные младенцы в соответствии с местом их рождения' FROM RDB$DATABASE UNION ALL
    SELECT 'Z39', 'Послеродовой осмотр и наблюдение' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'Z30-Z39')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* Z40-Z54 Обращения в учреждения здравоохранения в связи с необходимостью проведения специфических процедур и получения медицинской помощи */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('Z40' AS VARCHAR(10)) CODE, CAST('Профилактическое хирургическое вмешательство' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'Z41', 'Процедуры, преследующие цели, отличные от лечебных' FROM RDB$DATABASE UNION ALL
    SELECT 'Z42', 'Последующая помощь с применением пластической хирургии' FROM RDB$DATABASE UNION ALL
    SELECT 'Z43', 'Наблюдение за состояниями, обусловленными наличием искусственных отверстий' FROM RDB$DATABASE UNION ALL
    SELECT 'Z44', 'Примерка и подгонка наружных протезных устройств' FROM RDB$DATABASE UNION ALL
    SELECT 'Z45', 'Подгонка и регулировка имплантированного устройства' FROM RDB$DATABASE UNION ALL
    SELECT 'Z46', 'Примерка и подгонка других устройств' FROM RDB$DATABASE UNION ALL
    SELECT 'Z47', 'Другой вид ортопедической последующей помощи' FROM RDB$DATABASE UNION ALL
    SELECT 'Z48', 'Другой вид последующей хирургической помощи' FROM RDB$DATABASE UNION ALL
    SELECT 'Z49', 'Помощь, включающая проведение диализа' FROM RDB$DATABASE UNION ALL
    SELECT 'Z50', 'Помощь, включающая использование реабилитационных процедур' FROM RDB$DATABASE UNION ALL
    SELECT 'Z51', 'Другие виды медицинской помощи' FROM RDB$DATABASE UNION ALL
    SELECT 'Z52', 'Доноры органов и тканей' FROM RDB$DATABASE UNION ALL
    SELECT 'Z53', 'Обращения в учреждения здравоохранения в связи с проведением специфических процедур, которые не были выполнены' FROM RDB$DATABASE UNION ALL
    SELECT 'Z54', 'Состояние выздоровления' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'Z40-Z54')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* Z55-Z65 Потенциальная опасность для здоровья, связанная с социально-экономическими и психосоциальными обстоятельствами */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('Z55' AS VARCHAR(10)) CODE, CAST('Проблемы, связанные с образованием и грамотностью' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'Z56', 'Проблемы, связанные с работой и безработицей' FROM RDB$DATABASE UNION ALL
    SELECT 'Z57', 'Неблагоприятное воздействие производственных факторов риска' FROM RDB$DATABASE UNION ALL
    SELECT 'Z58', 'Проблемы, связанные с физическими факторами окружающей среды' FROM RDB$DATABASE UNION ALL
    SELECT 'Z59', 'Проблемы, связанные с жилищными и экономическими обстоятельствами' FROM RDB$DATABASE UNION ALL
    SELECT 'Z60', 'Проблемы, связанные с социальным окружением' FROM RDB$DATABASE UNION ALL
    SELECT 'Z61', 'Проблемы, связанные с негативными жизненными событиями в детстве' FROM RDB$DATABASE UNION ALL
    SELECT 'Z62', 'Другие проблемы, связанные с воспитанием' FROM RDB$DATABASE UNION ALL
    SELECT 'Z63', 'Другие проблемы, связанные с первичной ячейкой, включая семейные обстоятельства' FROM RDB$DATABASE UNION ALL
    SELECT 'Z64', 'Проблемы, связанные с определенными психосоциальными обстоятельствами' FROM RDB$DATABASE UNION ALL
    SELECT 'Z65', 'Проблемы, связанные с другими психосоциальными обстоятельствами' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'Z55-Z65')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* Z70-Z76 Обращения в учреждения здравоохранения в связи с другими обстоятельствами */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('Z70' AS VARCHAR(10)) CODE, CAST('Консультирование, связанное с половым воспитанием, сексуальным поведением и ориентацией' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'Z71', 'Обращения в учреждения здравоохранения за консультацией и медицинским советом, не классифицированные в других рубриках' FROM RDB$DATABASE UNION ALL
    SELECT 'Z72', 'Проблемы, связанные с образом жизни' FROM RDB$DATABASE UNION ALL
    SELECT 'Z73', 'Проблемы, связанные с трудностями поддержания нормального образа жизни' FROM RDB$DATABASE UNION ALL
    SELECT 'Z74', 'Проблемы, связанные с зависимостью от лица, осуществляющего уход' FROM RDB$DATABASE UNION ALL
    SELECT 'Z75', 'Проблемы, связанные с медицинскими и другими учреждениями здравоохранения' FROM RDB$DATABASE UNION ALL
    SELECT 'Z76', 'Обращения в учреждения здравоохранения в других обстоятельствах' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'Z70-Z76')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* Z80-Z99 Потенциальная опасность для здоровья, связанная с личным или семейным анамнезом и определенными обстоятельствами, влияющими на здоровье */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('Z80' AS VARCHAR(10)) CODE, CAST('В семейном анамнезе злокачественное новообразование' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'Z81', 'В семейном анамнезе психические расстройства и расстройства поведения' FROM RDB$DATABASE UNION ALL
    SELECT 'Z82', 'В семейном анамнезе некоторые инвалидизирующие болезни и хронические болезни, ведущие к нетрудоспособности' FROM RDB$DATABASE UNION ALL
    SELECT 'Z83', 'В семейном анамнезе другие специфические нарушения' FROM RDB$DATABASE UNION ALL
    SELECT 'Z84', 'В семейном анамнезе другие болезни и состояния' FROM RDB$DATABASE UNION ALL
    SELECT 'Z85', 'В личном анамнезе злокачественное новообразование' FROM RDB$DATABASE UNION ALL
    SELECT 'Z86', 'В личном анамнезе некоторые другие болезни' FROM RDB$DATABASE UNION ALL
    SELECT 'Z87', 'В личном анамнезе другие болезни и состояния' FROM RDB$DATABASE UNION ALL
    SELECT 'Z88', 'В личном анамнезе аллергия к лекарственным средствам, медикаментам и биологическим веществам' FROM RDB$DATABASE UNION ALL
    SELECT 'Z89', 'Приобретенное отсутствие конечности' FROM RDB$DATABASE UNION ALL
    SELECT 'Z90', 'Приобретенное отсутствие органов, не классифицированное в других рубриках' FROM RDB$DATABASE UNION ALL
    SELECT 'Z91', 'В личном анамнезе факторы риска, не классифицированные в других рубриках' FROM RDB$DATABASE UNION ALL
    SELECT 'Z92', 'В личном анамнезе медицинское лечение' FROM RDB$DATABASE UNION ALL
    SELECT 'Z93', 'Состояние, связанное с наличием искусственного отверстия' FROM RDB$DATABASE UNION ALL
    SELECT 'Z94', 'Наличие трансплантированных органов и тканей' FROM RDB$DATABASE UNION ALL
    SELECT 'Z95', 'Наличие сердечных и сосудистых имплантатов и трансплантатов' FROM RDB$DATABASE UNION ALL
    SELECT 'Z96', 'Наличие других функциональных имплантатов' FROM RDB$DATABASE UNION ALL
    SELECT 'Z97', 'Наличие других устройств' FROM RDB$DATABASE UNION ALL
    SELECT 'Z98', 'Другие состояния, связанные с хирургическим вмешательством' FROM RDB$DATABASE UNION ALL
    SELECT 'Z99', 'Зависимость от поддерживающих жизнедеятельность механизмов и устройств, не классифицированная в других рубриках' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'Z80-Z99')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* U00-U49 Временное обозначение новых болезней неясной этиологии или для использования в чрезвычайных ситуациях */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('U04' AS VARCHAR(10)) CODE, CAST('Тяжелый острый респираторный синдром [SARS]' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'U07', 'Коронавирусная инфекция COVID-19' FROM RDB$DATABASE UNION ALL
    SELECT 'U08', 'Коронавирусная инфекция COVID-19 в личном анамнезе' FROM RDB$DATABASE UNION ALL
    SELECT 'U09', 'Состояние после COVID-19' FROM RDB$DATABASE UNION ALL
    SELECT 'U10', 'Мультисистемный воспалительный синдром, связанный с COVID-19' FROM RDB$DATABASE UNION ALL
    SELECT 'U11', 'Необходимость иммунизации против COVID-19' FROM RDB$DATABASE UNION ALL
    SELECT 'U12', 'Вакцины против COVID-19, вызвавшие неблагоприятные реакции при терапевтическом применении' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'U00-U49')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

/* U82-U85 Резистентность к противомикробным и противоопухолевым препаратам */
MERGE INTO KL_MKB10 T
USING (
  SELECT B.ID PARENT, B.NO_CLASS, B.NO_BLOCK, C.CODE, C.NAME
  FROM (
    SELECT CAST('U82' AS VARCHAR(10)) CODE, CAST('Резистентность к бета-лактамным антибиотикам' AS VARCHAR(500)) NAME FROM RDB$DATABASE UNION ALL
    SELECT 'U83', 'Резистентность к другим антибиотикам' FROM RDB$DATABASE UNION ALL
    SELECT 'U84', 'Резистентность к другим противомикробным препаратам' FROM RDB$DATABASE UNION ALL
    SELECT 'U85', 'Резистентность к противоопухолевым препаратам' FROM RDB$DATABASE
  ) C
  JOIN KL_MKB10 B ON B.ID = (SELECT MIN(ID) FROM KL_MKB10
                                  WHERE PARENT <> 0 AND COALESCE(CODE, '') = '' AND NO_BLOCK = 'U82-U85')
) S
ON T.CODE = S.CODE
WHEN MATCHED THEN UPDATE SET PARENT = S.PARENT, NAME = S.NAME, NO_CLASS = S.NO_CLASS, NO_BLOCK = S.NO_BLOCK
WHEN NOT MATCHED THEN INSERT (PARENT, NAME, NO_CLASS, NO_BLOCK, CODE)
    VALUES (S.PARENT, S.NAME, S.NO_CLASS, S.NO_BLOCK, S.CODE);

COMMIT;
