-- The shared database of the desktop program and the handheld's conduit.
--
-- Columns are in the order the program binds them and "SELECT *" returns them; do not reorder.
-- The declared types are the ones the SQLite ODBC driver reports as the ODBC types the program binds:
-- TINYINT (8-bit, bound 16-bit or wider), SMALLINT, INTEGER (32-bit ids, handheld record ids), REAL,
-- DATE and TIME (stored as ISO text), BIT (0 or 1), VARCHAR(n) (n = the program's buffer less its
-- terminator) and MEMO (long text). Every synchronised table ends its handheld part with the handheld
-- record id (written 0 on insert, never updated) and the attribute byte ('N' new on the desktop,
-- 'U' changed on the desktop, anything else as last synchronised).

CREATE TABLE UserDB (
    ID TINYINT NOT NULL PRIMARY KEY,
    UserName VARCHAR(20),
    Goal VARCHAR(4096),
    HHRecordID INTEGER,
    Attribute TINYINT
);

CREATE TABLE UserMoreInfoDB (
    UserID TINYINT NOT NULL PRIMARY KEY,
    BirthDate DATE,
    Salutation TINYINT,
    HHRecordID INTEGER,
    Attribute TINYINT
);

CREATE TABLE ExSetupDB (
    ID SMALLINT NOT NULL PRIMARY KEY,
    ExGroup TINYINT,
    ExMuscle TINYINT,
    ExName VARCHAR(100),
    ExHelp VARCHAR(4095),
    HHRecordID INTEGER,
    ExAttribute TINYINT,
    ExMark SMALLINT
);

CREATE TABLE WeightsDB (
    ID SMALLINT NOT NULL PRIMARY KEY,
    Weights REAL,
    HHRecordID INTEGER,
    WtAttributes TINYINT
);

CREATE TABLE DailyUpperBodyDB (
    day TINYINT,
    date DATE,
    StartTime TIME,
    EndTime TIME,
    ExList1 VARCHAR(49),
    ExList2 VARCHAR(49),
    Reps MEMO,
    SetWeights MEMO,
    Rests MEMO,
    Intensities MEMO,
    category TINYINT,
    Note MEMO,
    HHRecordID INTEGER,
    RecordAttr TINYINT,
    UserID TINYINT
);
CREATE INDEX DailyUpperBodyDB_day ON DailyUpperBodyDB (UserID, category, day);

CREATE TABLE DailyLowerBodyDB (
    day TINYINT,
    date DATE,
    StartTime TIME,
    EndTime TIME,
    ExList1 VARCHAR(49),
    ExList2 VARCHAR(49),
    Reps MEMO,
    SetWeights MEMO,
    Rests MEMO,
    Intensities MEMO,
    category TINYINT,
    Note MEMO,
    HHRecordID INTEGER,
    RecAttribute TINYINT,
    UserID TINYINT
);
CREATE INDEX DailyLowerBodyDB_day ON DailyLowerBodyDB (UserID, category, day);

CREATE TABLE DailyAerobicsDB (
    date DATE,
    day TINYINT,
    StartTime TIME,
    EndTime TIME,
    Minutes TINYINT,
    ExerciseID SMALLINT,
    Intensities MEMO,
    Note MEMO,
    category TINYINT,
    HHRecordID INTEGER,
    Attribute TINYINT,
    UserID TINYINT
);
CREATE INDEX DailyAerobicsDB_day ON DailyAerobicsDB (UserID, category, day);

-- Work tables: proposals the user has not stored yet, with the layouts of the real tables.
CREATE TABLE tmpUpperBodyDB (
    day TINYINT,
    date DATE,
    StartTime TIME,
    EndTime TIME,
    ExList1 VARCHAR(49),
    ExList2 VARCHAR(49),
    Reps MEMO,
    SetWeights MEMO,
    Rests MEMO,
    Intensities MEMO,
    category TINYINT,
    Note MEMO,
    HHRecordID INTEGER,
    RecordAttr TINYINT,
    UserID TINYINT
);

CREATE TABLE tmpLowerBodyDB (
    day TINYINT,
    date DATE,
    StartTime TIME,
    EndTime TIME,
    ExList1 VARCHAR(49),
    ExList2 VARCHAR(49),
    Reps MEMO,
    SetWeights MEMO,
    Rests MEMO,
    Intensities MEMO,
    category TINYINT,
    Note MEMO,
    HHRecordID INTEGER,
    RecAttribute TINYINT,
    UserID TINYINT
);

CREATE TABLE tmpAerobicsDB (
    date DATE,
    day TINYINT,
    StartTime TIME,
    EndTime TIME,
    Minutes TINYINT,
    ExerciseID SMALLINT,
    Intensities MEMO,
    Note MEMO,
    category TINYINT,
    HHRecordID INTEGER,
    Attribute TINYINT,
    UserID TINYINT
);

-- The handheld's calendar; the desktop only reads day, dayType and UserID.
CREATE TABLE DailyCustomDB (
    UserID TINYINT,
    day TINYINT,
    dayType TINYINT,
    HHRecordID INTEGER,
    Attribute TINYINT
);
CREATE INDEX DailyCustomDB_day ON DailyCustomDB (UserID, day);

CREATE TABLE MealsSetupDB (
    ID SMALLINT NOT NULL PRIMARY KEY,
    meal VARCHAR(4095),
    calories REAL,
    total_fat REAL,
    saturated_fat REAL,
    sugar REAL,
    cholesterol REAL,
    dietary_fiber REAL,
    potassium REAL,
    sodium REAL,
    total_carbs REAL,
    protein REAL,
    Note VARCHAR(4095),
    category TINYINT,
    HHRecordID INTEGER,
    Attribute TINYINT,
    MealMark SMALLINT
);

-- The food table offered for import; category is the four-digit food group code.
CREATE TABLE USDADB (
    ID SMALLINT NOT NULL PRIMARY KEY,
    MEAL VARCHAR(4095),
    calories REAL,
    total_fat REAL,
    saturated_fat REAL,
    sugar REAL,
    cholesterol REAL,
    dietary_fiber REAL,
    potassium REAL,
    sodium REAL,
    total_carbs REAL,
    protein REAL,
    Note VARCHAR(4095),
    category VARCHAR(4),
    HHRecordID INTEGER,
    Attribute TINYINT,
    MealMark SMALLINT,
    isAdded BIT
);

CREATE TABLE DailyMealsDB (
    day TINYINT,
    date DATE,
    Water TINYINT,
    Meal1 SMALLINT, MealTime1 TIME, MealFlag1 BIT,
    Meal2 SMALLINT, MealTime2 TIME, MealFlag2 BIT,
    Meal3 SMALLINT, MealTime3 TIME, MealFlag3 BIT,
    Meal4 SMALLINT, MealTime4 TIME, MealFlag4 BIT,
    Meal5 SMALLINT, MealTime5 TIME, MealFlag5 BIT,
    Meal6 SMALLINT, MealTime6 TIME, MealFlag6 BIT,
    Supp1 SMALLINT, SuppTime1 TIME, SuppFlag1 BIT,
    Supp2 SMALLINT, SuppTime2 TIME, SuppFlag2 BIT,
    Supp3 SMALLINT, SuppTime3 TIME, SuppFlag3 BIT,
    Supp4 SMALLINT, SuppTime4 TIME, SuppFlag4 BIT,
    Supp5 SMALLINT, SuppTime5 TIME, SuppFlag5 BIT,
    Supp6 SMALLINT, SuppTime6 TIME, SuppFlag6 BIT,
    category TINYINT,
    Note VARCHAR(4095),
    ID INTEGER,
    Attribute TINYINT,
    UserID TINYINT
);
CREATE INDEX DailyMealsDB_day ON DailyMealsDB (UserID, category, day);

-- id = user * 1024 + day * 4 + category * 2 + kind (0 regular, 1 supplement).
CREATE TABLE MealExtDB (
    id INTEGER NOT NULL PRIMARY KEY,
    Foods1 VARCHAR(511),
    Foods2 VARCHAR(511),
    Foods3 VARCHAR(511),
    Foods4 VARCHAR(511),
    Foods5 VARCHAR(511),
    Foods6 VARCHAR(511),
    HHRecordID INTEGER,
    Attribute TINYINT
);

-- id = user * 512 + day * 2 + category.
CREATE TABLE MealPortionsDB (
    id INTEGER NOT NULL PRIMARY KEY,
    Protein SMALLINT,
    Carbohydrate SMALLINT,
    Vegetable SMALLINT,
    Extra1 SMALLINT,
    Extra2 SMALLINT,
    HHRecordID INTEGER,
    Attribute TINYINT
);

CREATE TABLE MeasurementDB (
    date DATE,
    l_thigh REAL,
    r_thigh REAL,
    l_arms REAL,
    r_arms REAL,
    l_calf REAL,
    r_calf REAL,
    chest REAL,
    waist REAL,
    neck REAL,
    hips REAL,
    weight REAL,
    fat REAL,
    Note MEMO,
    HHRecordID INTEGER,
    Attribute TINYINT,
    ID SMALLINT,
    UserID TINYINT
);
CREATE INDEX MeasurementDB_user ON MeasurementDB (UserID, date);

CREATE TABLE MeasExtDB (
    MeasurementID INTEGER NOT NULL PRIMARY KEY,
    Height INTEGER,
    Abdominals REAL,
    Forearm REAL,
    Wrist REAL,
    Extra1 REAL,
    Extra2 REAL,
    HHRecordID INTEGER,
    Attribute TINYINT
);

CREATE TABLE MeasBitmapDB (
    id INTEGER NOT NULL,
    type INTEGER NOT NULL,
    Height INTEGER,
    Width INTEGER,
    RowBytes INTEGER,
    Planes INTEGER,
    BitsPixel INTEGER,
    Pixels LONGVARBINARY,
    Palette MEMO,
    HHRecordID INTEGER,
    Attribute TINYINT,
    DataSize INTEGER,
    PRIMARY KEY (id, type)
);

CREATE TABLE IrrMeasDB (
    ID SMALLINT,
    UserID TINYINT,
    date DATE,
    SysBP REAL,
    DiaBP REAL,
    HR REAL,
    Sugar REAL,
    Cholesterol REAL,
    Oth1 REAL,
    Oth2 REAL,
    Oth3 REAL,
    Note MEMO,
    HHRecordID INTEGER,
    Attribute TINYINT
);
CREATE INDEX IrrMeasDB_user ON IrrMeasDB (UserID, date);

CREATE TABLE SleepDB (
    ID SMALLINT,
    UserID TINYINT,
    date DATE,
    SleepTime TIME,
    WakeupTime TIME,
    Hours REAL,
    Quality TINYINT,
    Extra1 REAL,
    Extra2 REAL,
    Note MEMO,
    HHRecordID INTEGER,
    Attribute TINYINT
);
CREATE INDEX SleepDB_user ON SleepDB (UserID, date);

-- Tip of the day: type 99 for the desktop, 1 for the handheld.
CREATE TABLE tips (
    tipid INTEGER NOT NULL PRIMARY KEY,
    tiptext VARCHAR(254),
    type SMALLINT
);
