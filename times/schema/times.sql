-- The times database of TOKEI: the competition master and the four times tables
-- (TIMEMST0 long course men, TIMEMST1 long course women, TIMEMST2 short course
-- men, TIMEMST3 short course women). Every field holds text, kept as typed.
-- "KeyNo" is each row's own key: the screens hide it, and it lets the grid edit or
-- the data check delete one of two rows that hold the same values. Being the
-- rowid, it also gives the stored order.

CREATE TABLE "CONTEST" (
    "大会ＣＤ" TEXT,
    "競技種別" TEXT,
    "開催年度" TEXT,
    "大会名称" TEXT,
    "大会略称" TEXT,
    "大開催日" TEXT,
    "大会期間" TEXT,
    "長短水路" TEXT,
    "種目制限" TEXT,
    "個人種目" TEXT,
    "リレ種目" TEXT,
    "KeyNo" INTEGER PRIMARY KEY
);

CREATE TABLE "TIMEMST0" (
    "登録ＮＯ" TEXT,
    "大会ＮＯ" TEXT,
    "種目１" TEXT,
    "記録１" TEXT,
    "種目２" TEXT,
    "記録２" TEXT,
    "種目３" TEXT,
    "記録３" TEXT,
    "種目４" TEXT,
    "記録４" TEXT,
    "選手身長" TEXT,
    "選手体重" TEXT,
    "KeyNo" INTEGER PRIMARY KEY
);

CREATE TABLE "TIMEMST1" (
    "登録ＮＯ" TEXT,
    "大会ＮＯ" TEXT,
    "種目１" TEXT,
    "記録１" TEXT,
    "種目２" TEXT,
    "記録２" TEXT,
    "種目３" TEXT,
    "記録３" TEXT,
    "種目４" TEXT,
    "記録４" TEXT,
    "選手身長" TEXT,
    "選手体重" TEXT,
    "KeyNo" INTEGER PRIMARY KEY
);

CREATE TABLE "TIMEMST2" (
    "登録ＮＯ" TEXT,
    "大会ＮＯ" TEXT,
    "種目１" TEXT,
    "記録１" TEXT,
    "種目２" TEXT,
    "記録２" TEXT,
    "種目３" TEXT,
    "記録３" TEXT,
    "種目４" TEXT,
    "記録４" TEXT,
    "選手身長" TEXT,
    "選手体重" TEXT,
    "KeyNo" INTEGER PRIMARY KEY
);

CREATE TABLE "TIMEMST3" (
    "登録ＮＯ" TEXT,
    "大会ＮＯ" TEXT,
    "種目１" TEXT,
    "記録１" TEXT,
    "種目２" TEXT,
    "記録２" TEXT,
    "種目３" TEXT,
    "記録３" TEXT,
    "種目４" TEXT,
    "記録４" TEXT,
    "選手身長" TEXT,
    "選手体重" TEXT,
    "KeyNo" INTEGER PRIMARY KEY
);

-- The accumulation finds an athlete's row of a competition by these two fields.
CREATE INDEX "TIMEMST0_大会登録" ON "TIMEMST0" ("大会ＮＯ", "登録ＮＯ");
CREATE INDEX "TIMEMST1_大会登録" ON "TIMEMST1" ("大会ＮＯ", "登録ＮＯ");
CREATE INDEX "TIMEMST2_大会登録" ON "TIMEMST2" ("大会ＮＯ", "登録ＮＯ");
CREATE INDEX "TIMEMST3_大会登録" ON "TIMEMST3" ("大会ＮＯ", "登録ＮＯ");
