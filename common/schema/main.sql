-- The main database. The template database is made from the same text.
-- Text fields have TEXT affinity so that leading zeros and blanks stay as typed;
-- the date-time fields hold ISO date-time texts.

-- The mark of a main database made by this system (the header's application id):
-- a main database without it is checked whole when the program first opens it.
PRAGMA application_id = 1263685169;

CREATE TABLE "登録団体情報" (
    "団体番号" TEXT,
    "所属区分" TEXT,
    "種別" TEXT,
    "団体名" TEXT,
    "団体名カナ" TEXT,
    "略称" TEXT,
    "カナ名" TEXT,
    "代表者" TEXT,
    "代表郵便" TEXT,
    "代表住所上" TEXT,
    "代表住所下" TEXT,
    "代表電話" TEXT,
    "広報者" TEXT,
    "広報郵便" TEXT,
    "広報住所上" TEXT,
    "広報住所下" TEXT,
    "広報電話" TEXT,
    "競連絡者" TEXT,
    "競連絡郵便" TEXT,
    "競連絡住所上" TEXT,
    "競連絡住所下" TEXT,
    "競連絡電話" TEXT,
    "競連絡EMID" TEXT,
    "水連絡者" TEXT,
    "水連絡郵便" TEXT,
    "水連絡住所上" TEXT,
    "水連絡住所下" TEXT,
    "水連絡電話" TEXT,
    "水連絡EMID" TEXT,
    "飛連絡者" TEXT,
    "飛連絡郵便" TEXT,
    "飛連絡住所上" TEXT,
    "飛連絡住所下" TEXT,
    "飛連絡電話" TEXT,
    "飛連絡EMID" TEXT,
    "シ連絡者" TEXT,
    "シ連絡郵便" TEXT,
    "シ連絡住所上" TEXT,
    "シ連絡住所下" TEXT,
    "シ連絡電話" TEXT,
    "シ連絡EMID" TEXT,
    "日連絡者" TEXT,
    "日連絡郵便" TEXT,
    "日連絡住所上" TEXT,
    "日連絡住所下" TEXT,
    "日連絡電話" TEXT,
    "日連絡EMID" TEXT,
    "オ連絡者" TEXT,
    "オ連絡郵便" TEXT,
    "オ連絡住所上" TEXT,
    "オ連絡住所下" TEXT,
    "オ連絡電話" TEXT,
    "オ連絡EMID" TEXT,
    "所有者名" TEXT,
    "団体費用" TEXT,
    "学登録費" TEXT,
    "中登録費" TEXT,
    "高登録費" TEXT,
    "専登録費" TEXT,
    "大登録費" TEXT,
    "般登録費" TEXT,
    "登録年度" TEXT,
    "男登録数" TEXT,
    "女登録数" TEXT,
    "男副登録" TEXT,
    "女副登録" TEXT,
    "大会番号" TEXT,
    "大参加費" TEXT,
    "個参加費" TEXT,
    "Ｒ参加費" TEXT,
    "エ制限数" TEXT,
    "エ長短種" TEXT,
    "エ使用種" TEXT,
    "機密保護" TEXT,
    "基本動作" TEXT,
    "登録回数" TEXT,
    "登録管理" TEXT,
    "使用日付" TEXT,
    "使用回数" TEXT,
    "連絡責任" TEXT,
    "公認コーチ氏名" TEXT,
    "登録番号" TEXT,
    "申請ステータス" INTEGER NOT NULL DEFAULT 0,
    "登録日付" DATETIME,
    "エクスポート日付" DATETIME,
    "KAIRONバージョン" TEXT
);

CREATE TABLE "競技者情報" (
    "登録番号" TEXT,
    "団体番号" TEXT,
    "SeqNo" INTEGER PRIMARY KEY AUTOINCREMENT,
    "副団番号" TEXT,
    "主副登録" TEXT,
    "旧登番号" TEXT,
    "氏名漢字" TEXT,
    "氏名カナ" TEXT,
    "電光カナ" TEXT,
    "男女性別" TEXT,
    "生年月日" TEXT,
    "選手学年" TEXT,
    "選手学種" TEXT,
    "選手種目" TEXT,
    "選手EMID" TEXT,
    "選手携帯" TEXT,
    "予備１０" TEXT,
    "自宅郵便" TEXT,
    "自宅住前" TEXT,
    "自宅住後" TEXT,
    "自宅電話" TEXT,
    "勤務郵便" TEXT,
    "勤務住前" TEXT,
    "勤務住後" TEXT,
    "勤務電話" TEXT,
    "大会TIME" TEXT,
    "長水TIME" TEXT,
    "短水TIME" TEXT,
    "大会申込" TEXT,
    "大会時間" TEXT,
    "反映キー" TEXT,
    "状態管理" TEXT,
    "状管理Ｗ" TEXT,
    "発行依頼" TEXT,
    "依頼指示" TEXT,
    "CD版数" TEXT,
    "次発年度" TEXT,
    "期中異動" TEXT,
    "登録日付" DATETIME,
    "選手身長" TEXT,
    "選手体重" TEXT,
    "選手血液" TEXT,
    "選手足長" TEXT,
    "機密保護" TEXT,
    "氏名編集" TEXT,
    "氏名境界" TEXT,
    "選手国籍" TEXT,
    "申請ステータス" INTEGER NOT NULL DEFAULT 0,
    "エクスポート日付" DATETIME,
    "異動済み" TEXT DEFAULT '0',
    "予備２０" TEXT
);

CREATE UNIQUE INDEX "競技者情報_氏名性別生年月日" ON "競技者情報" ("氏名漢字", "男女性別", "生年月日");

-- What the screens, the exports and the imports select athletes by: an
-- organisation's athletes in SeqNo order (serving a look-up by 団体番号 alone too);
-- the registration number, and the number as it is compared when the program
-- asks who holds it (trimmed, full-width digits read as half-width;
-- NumberHolders); the same person as the athlete page checks for it (the
-- kanji name without its blanks, sex, birth date without its slashes); and the
-- organisation's registrations by kind and sex, which the registration counts read
-- from the index alone. A database made before these indexes gets them when it is
-- opened, and one of them made otherwise is made again then.
CREATE INDEX "競技者情報_団体番号_SeqNo" ON "競技者情報" ("団体番号", "SeqNo");
CREATE INDEX "競技者情報_登録番号" ON "競技者情報" ("登録番号");
CREATE INDEX "競技者情報_番号保持" ON "競技者情報" (replace(replace(replace(replace(replace(replace(replace(replace(replace(replace(trim("登録番号", ' 　'), '０', '0'), '１', '1'), '２', '2'), '３', '3'), '４', '4'), '５', '5'), '６', '6'), '７', '7'), '８', '8'), '９', '9'));
CREATE INDEX "競技者情報_同一人物" ON "競技者情報" (replace(replace("氏名漢字", ' ', ''), '　', ''), "男女性別", replace("生年月日", '/', ''));
CREATE INDEX "競技者情報_登録数" ON "競技者情報" ("団体番号", "主副登録", "男女性別", "異動済み");

CREATE TABLE "リレーエントリー" (
    "大会コード" TEXT,
    "団体番号" TEXT,
    "チーム番号" INTEGER,
    "長短種目" TEXT,
    "種目区分" TEXT,
    "団体性別" TEXT,
    "記録1" TEXT,
    "泳者記録1" TEXT,
    "番号11" TEXT,
    "クラスCD" TEXT,
    "距離" TEXT,
    "エントリー" TEXT,
    "チーム名" TEXT,
    "ヨミガナ" TEXT,
    "学校" TEXT,
    "電光" TEXT
);

CREATE TABLE "年度処理" (
    "年度処理" TEXT
);

CREATE TABLE "ユーザ管理" (
    "ＩＤ" TEXT,
    "パスワード" TEXT,
    "使用回数" TEXT,
    "備考" TEXT
);

CREATE TABLE "クラス設定" (
    "設定ﾓｰﾄﾞ" TEXT,
    "ＣＤ" TEXT,
    "性別" TEXT,
    "種目" TEXT,
    "距離" TEXT,
    "学種" TEXT,
    "学年" TEXT,
    "開始年齢" TEXT,
    "終了年齢" TEXT,
    "開始生年月日" TEXT,
    "終了生年月日" TEXT,
    "備考" TEXT
);

-- The times program's tables stand here too, unfilled.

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
    "リレ種目" TEXT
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
    "選手体重" TEXT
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
    "選手体重" TEXT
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
    "選手体重" TEXT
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
    "選手体重" TEXT
);
