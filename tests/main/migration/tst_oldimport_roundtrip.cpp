// Athletes taken in from the old edition's tables, opened on the athlete page of
// the registration screen and saved there without an edit: the page shows the
// names as imported, and the save keeps every field the page shows.
#include "Clock.h"
#include "FormMAIN1.h"
#include "OLDATAR.h"
#include "OldTablesFixture.h"
#include "RegistrationKit.h"
#include "ScreenProbe.h"
#include "SwimmerPage.h"
#include "SwimmerPicker.h"
#include "Text.h"

#include <QtTest>

#include <algorithm>

using OldFixture::Row;

namespace {

QString u(const char16_t* s) { return QString::fromUtf16(s); }

const QString kTeam = QStringLiteral("13001");

// An old athlete who passes every rule of the page: male, 2010/05/06, 小学 4, 主登録, 競泳.
Row oldSwimmer(const QString& kanji, const QString& kana, const QString& key, Row more = {})
{
    Row r = {{u(u"加盟団体"), kTeam},      {u(u"主登録"), u(u"1")},     {u(u"氏名カナ"), kana},
             {u(u"氏名漢字"), kanji},     {u(u"性別"), u(u"1")},       {u(u"生年月日"), u(u"10/05/06")},
             {u(u"学種"), u(u"1")},       {u(u"学年"), u(u"4")},       {u(u"種別1"), u(u"1")},
             {u(u"郵便01"), u(u"100-0001")}, {u(u"郵便02"), u(u"150-0002")}, {u(u"電話自宅"), u(u"03-1234-5678")},
             {u(u"反映キー"), key},
             {u(u"状態管理"), u(u"0")}};
    for (const auto& [column, value] : more) {
        auto same = std::find_if(r.begin(), r.end(), [&](const auto& cell) { return cell.first == column; });
        if (same != r.end())
            same->second = value;
        else
            r.emplace_back(column, value);
    }
    return r;
}

// "column=value" texts as table cells.
Row cells(const QStringList& pairs)
{
    Row r;
    for (const QString& p : pairs)
        r.emplace_back(p.section(QLatin1Char('='), 0, 0), p.section(QLatin1Char('='), 1));
    return r;
}

// The closing message's lists as the import adds them, "%1" standing for the
// path of MASTERBK.
QString longNameNotice(const QString& name)
{
    return u(u"\r\n\r\n次の競技者の氏名漢字は登録画面の欄 (姓・名それぞれ 8 文字) より長いため、切り詰めずにそのまま取り込みました (1 名)。"
             u"登録画面で確かめてください。\r\n'%1' の 1 件目の氏名漢字「") +
           name + u(u"」");
}
QString longKanaNotice(const QString& kana)
{
    return u(u"\r\n\r\n次の競技者の氏名カナは登録画面の欄 (姓・名それぞれ 8 文字、合わせて 15 文字) より長いため、"
             u"切り詰めずにそのまま取り込みました (1 名)。登録画面で確かめてください "
             u"(合わせて 15 文字を超える氏名カナは、直すまで登録データ・異動データは作成できません)。"
             u"\r\n'%1' の 1 件目の氏名カナ「") +
           kana + u(u"」");
}
QString emptiedNotice(const QString& why)
{
    return u(u"\r\n\r\n次の値は使えないため、空にして取り込みました。\r\n'%1' の 1 件目の") + why;
}
QString adjustedNotice(const QString& what)
{
    return u(u"\r\n\r\n次の値は、登録画面に合わせて取り込みました。登録画面で確かめてください。\r\n'%1' の 1 件目の") + what;
}
QString familyOnlyNotice(const QString& name)
{
    return u(u"\r\n\r\n次の競技者の氏名漢字は姓と名に分かれていないため、全体を姓として取り込みました (1 名)。"
             u"登録画面で名を入力してください (入力するまで、登録データ・異動データは作成できません)。\r\n'%1' の 1 件目の氏名漢字「") +
           name + u(u"」");
}

// Runs the import over the old tables in `folder` (no organisation row) with Yes.
OLDATAR::ImportResult importFrom(const QString& folder)
{
    return OLDATAR::ImportOldVersionData(
        folder, {false, kTeam}, [](const Question&) { return int(MsgBox::AnsYes); },
        [](const QString&, const QString&) { return 7; });
}

QString masterPath(const QTemporaryDir& old)
{
    return QDir::toNativeSeparators(QDir(old.path()).filePath(QStringLiteral("MASTERBK.DBF")));
}

void prepareTeam()
{
    Clock::setFixed(QDateTime(QDate(2026, 6, 1), QTime(10, 0)));
    kit::insertTeam(kit::validTeam(kTeam));
    state().CurrentTeamNo = kTeam;
    state().ResponsibleDisciplineNo = 1;
}

// The athlete row whose kanji name is `name`, all its columns.
QVariantMap swimmerNamed(const QString& name)
{
    const auto found = OldFixture::rows(u(u"競技者情報"), QStringLiteral("氏名漢字 = '%1'").arg(name));
    return found.size() == 1 ? found.front() : QVariantMap();
}

// Picks the athlete of this kanji name on the page and presses 登録 with no edit,
// answering Yes to the same-person question.
void openAndSave(FormMAIN1& f, const QString& family, const QString& given)
{
    QComboBox* picker = f.選手検索;
    int index = -1;
    for (int i = 0; i < picker->count(); ++i)
        if (picker->itemText(i).startsWith(family))
            index = i;
    QVERIFY2(index >= 0, qPrintable(family));
    picker->setCurrentIndex(index);
    emit picker->activated(index);
    QCoreApplication::processEvents();
    QCOMPARE(f.swimmerPage->氏名漢字1->text(), family);
    QCOMPARE(f.swimmerPage->氏名漢字2->text(), given);
    grabScreen(f, QStringLiteral("oldimport-") + QString::fromUtf8(QTest::currentDataTag()));
    MsgBox::expect(QStringLiteral("同姓同名（氏名漢字＆生年月日＆性別）のデータが存在します。\r%1 %2 ：　登録内容を書き換えますか？")
                       .arg(family, given),
                   MsgBox::Exclamation, MsgBox::AnsYes, QStringLiteral("KAIRON/Win"));
    kit::expectMessage(QStringLiteral("I010"));
    kit::click(f.登録);
    VERIFY_BOXES();
}

// The fields the save writes by its own rules whatever the page shows, with what
// it writes: the time of the save, the card and transfer flags, the next issue
// year, the nationality and what the page reads as blank.
QVariantMap writtenBySave()
{
    return {{u(u"登録日付"), QStringLiteral("2026-06-01 10:00:00")}, {u(u"次発年度"), u(u"2029")},
            {u(u"依頼指示"), u(u" ")},   {u(u"発行依頼"), u(u" ")},  {u(u"期中異動"), u(u"0")},
            {u(u"選手国籍"), u(u"01")},  {u(u"異動済み"), u(u"0")}, {u(u"副団番号"), u(u"")},
            {u(u"選手EMID"), u(u"")},    {u(u"選手携帯"), u(u"")},  {u(u"選手身長"), u(u"")},
            {u(u"選手体重"), u(u"")}};
}

void compareAfterSave(const QVariantMap& before, const QVariantMap& after)
{
    const QVariantMap own = writtenBySave();
    QCOMPARE(after.keys(), before.keys());
    for (auto it = before.begin(); it != before.end(); ++it) {
        const QVariant expected = own.contains(it.key()) ? own.value(it.key()) : it.value();
        const QVariant got = after.value(it.key());
        QVERIFY2(got.isNull() == expected.isNull() && got.toString() == expected.toString(),
                 qPrintable(it.key() + QStringLiteral(": '") + got.toString() + QStringLiteral("', before '") +
                            it.value().toString() + QStringLiteral("'")));
    }
}

} // namespace

class TestOldImportRoundTrip : public QObject {
    Q_OBJECT

private slots:
    void init() { kit::registerScreens(); }
    void cleanup() { Forms::unloadAll(); }

    // Import, open on the page, save with no edit: the names split as imported and
    // every field the page shows as it was, with no refusal. A kanji name's parts
    // are separated by a half-width or a full-width blank. Values longer than the
    // page's boxes come in whole and unnamed, as the page keeps them (names named),
    // values the page refuses come in empty, and kana in the form the page saves;
    // the closing message names each.
    void importOpenSave_data()
    {
        QTest::addColumn<QString>("oldName");
        QTest::addColumn<QString>("oldKana");
        QTest::addColumn<QString>("oldKey");
        QTest::addColumn<QStringList>("more");     // further old columns
        QTest::addColumn<QString>("family");
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("boundary");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QStringList>("checks");   // stored fields
        QTest::addColumn<QString>("notice");       // after the completion text
        const QStringList none;
        // Kanji names: both blanks, none, one to eight characters.
        QTest::newRow("half-width, two and two") << u(u"山田 太郎") << u(u"ﾔﾏﾀﾞ ﾀﾛｳ") << u(u"1100506山田太郎") << none
            << u(u"山田") << u(u"太郎") << u(u"山田　太郎　　　") << "2" << u(u"1100506山田太郎") << none << QString();
        QTest::newRow("half-width, three and one: eight cells") << u(u"長谷川 一") << u(u"ﾊｾｶﾞﾜ ﾊｼﾞﾒ")
            << u(u"1100506長谷川 一") << QStringList{u(u"自住所上=東京都千代田区")} << u(u"長谷川") << u(u"一")
            << u(u"長谷川　一　　　") << "3" << u(u"1100506長谷川一") << QStringList{u(u"自宅住前=東京都千代田区")} << QString();
        QTest::newRow("half-width, three and three: joined") << u(u"長谷川 京一郎") << u(u"ﾊｾｶﾞﾜ ｷｮｳｲﾁﾛｳ")
            << u(u"1/10/05/06 長谷川　京一郎") << none << u(u"長谷川") << u(u"京一郎") << u(u"長谷川京一郎") << "3"
            << u(u"1100506長谷川京一郎") << none << QString();
        QTest::newRow("half-width, one and two") << u(u"林 太郎") << u(u"ﾊﾔｼ ﾀﾛｳ") << u(u"1100506林太郎") << none
            << u(u"林") << u(u"太郎") << u(u"林　　太郎　　　") << "1" << u(u"1100506林太郎") << none << QString();
        QTest::newRow("full-width, two and one") << u(u"川上　一") << u(u"ｶﾜｶﾐ ﾊｼﾞﾒ") << u(u"1100506川上一") << none
            << u(u"川上") << u(u"一") << u(u"川上　　一　　　") << "2" << u(u"1100506川上一") << none << QString();
        QTest::newRow("full-width, two and two") << u(u"川上　太郎") << u(u"ｶﾜｶﾐ ﾀﾛｳ") << u(u"1100506川上太郎") << none
            << u(u"川上") << u(u"太郎") << u(u"川上　太郎　　　") << "2" << u(u"1100506川上太郎") << none << QString();
        QTest::newRow("full-width, three and three") << u(u"長谷川　京一郎") << u(u"ﾊｾｶﾞﾜ ｷｮｳｲﾁﾛｳ")
            << u(u"1100506長谷川京一郎") << none << u(u"長谷川") << u(u"京一郎") << u(u"長谷川京一郎") << "3"
            << u(u"1100506長谷川京一郎") << none << QString();
        // Values past the page's boxes (26 display bytes an address line): kept
        // whole, unnamed, and saved back whole by the page.
        QTest::newRow("address past its box") << u(u"山田 花") << u(u"ﾔﾏﾀﾞ ﾊﾅ") << u(u"1100506山田花")
            << QStringList{u(u"自住所上=東京都千代田区千代田一丁目一番")} << u(u"山田") << u(u"花") << u(u"山田　　花　　　")
            << "2" << u(u"1100506山田花") << QStringList{u(u"自宅住前=東京都千代田区千代田一丁目一番")} << QString();
        QTest::newRow("every address line past its box") << u(u"山田 花") << u(u"ﾔﾏﾀﾞ ﾊﾅ") << u(u"1100506山田花")
            << QStringList{u(u"自住所上=東京都千代田区千代田一丁目一番"), u(u"自住所下=ナギサマンション東館北棟十二"),
                           u(u"勤住所上=大阪府大阪市北区梅田三丁目一番"), u(u"勤住所下=ナギサビル東館北棟十二階受付")}
            << u(u"山田") << u(u"花") << u(u"山田　　花　　　") << "2" << u(u"1100506山田花")
            << QStringList{u(u"自宅住前=東京都千代田区千代田一丁目一番"), u(u"自宅住後=ナギサマンション東館北棟十二"),
                           u(u"勤務住前=大阪府大阪市北区梅田三丁目一番"), u(u"勤務住後=ナギサビル東館北棟十二階受付")}
            << QString();
        // Names are never cut: the kanji and the kana name are kept whole and named,
        // the page showing each part whole and saving them as shown.
        QTest::newRow("names past their boxes") << u(u"ABCDEFGHIJ KLM") << u(u"ｱｲｳｴｵｶｷｸｹｺ ｻｼｽ")
            << u(u"1100506ABCDEFGHIJKLM") << none << u(u"ABCDEFGHIJ") << u(u"KLM") << u(u"ABCDEFGHIJKLM") << "10"
            << u(u"1100506ABCDEFGHIJKLM") << QStringList{u(u"氏名カナ=ｱｲｳｴｵｶｷｸｹｺ ｻｼｽ")}
            << longNameNotice(u(u"ABCDEFGHIJKLM")) + longKanaNotice(u(u"ｱｲｳｴｵｶｷｸｹｺ ｻｼｽ"));
        QTest::newRow("kana given name of nine: whole") << u(u"山田 太郎") << u(u"ﾔﾏﾀﾞ ｱｲｳｴｵｶｷｸｹ")
            << u(u"1100506山田太郎") << none << u(u"山田") << u(u"太郎") << u(u"山田　太郎　　　") << "2"
            << u(u"1100506山田太郎") << QStringList{u(u"氏名カナ=ﾔﾏﾀﾞ ｱｲｳｴｵｶｷｸｹ")}
            << longKanaNotice(u(u"ﾔﾏﾀﾞ ｱｲｳｴｵｶｷｸｹ"));
        // Kana names at the limit of the stored sixteen characters.
        QTest::newRow("kana of seven and eight: whole") << u(u"山田 太郎") << u(u"ｱｲｳｴｵｶｷ ｹｺｻｼｽｾｿﾀ")
            << u(u"1100506山田太郎") << none << u(u"山田") << u(u"太郎") << u(u"山田　太郎　　　") << "2"
            << u(u"1100506山田太郎") << QStringList{u(u"氏名カナ=ｱｲｳｴｵｶｷ ｹｺｻｼｽｾｿﾀ")} << QString();
        // Values the page refuses or changes.
        // (An old number or a protection code the page refuses is kept and named,
        // and the page asks for it before a save: tst_oldrecordrules.)
        QTest::newRow("protection code of four digits: kept") << u(u"山田 太郎") << u(u"ﾔﾏﾀﾞ ﾀﾛｳ")
            << u(u"1100506山田太郎") << QStringList{u(u"保護区分=0420")} << u(u"山田") << u(u"太郎")
            << u(u"山田　太郎　　　") << "2" << u(u"1100506山田太郎") << QStringList{u(u"機密保護=0420")} << QString();
        QTest::newRow("grade of a category without grades: empty") << u(u"山田 太郎") << u(u"ﾔﾏﾀﾞ ﾀﾛｳ")
            << u(u"1100506山田太郎") << QStringList{u(u"学種=5"), u(u"学年=A")} << u(u"山田") << u(u"太郎")
            << u(u"山田　太郎　　　") << "2" << u(u"1100506山田太郎") << QStringList{u(u"選手学年="), u(u"選手学種=5")}
            << emptiedNotice(u(u"学年「A」が 1 桁の数字ではありません"));
        QTest::newRow("grade of an infant: kept") << u(u"山田 太郎") << u(u"ﾔﾏﾀﾞ ﾀﾛｳ") << u(u"1100506山田太郎")
            << QStringList{u(u"学種=0"), u(u"学年=3")} << u(u"山田") << u(u"太郎") << u(u"山田　太郎　　　") << "2"
            << u(u"1100506山田太郎") << QStringList{u(u"選手学年=3"), u(u"選手学種=0")} << QString();
        QTest::newRow("kana with two blanks: one") << u(u"山田 太郎") << u(u"ｶﾅ  ﾌﾀｺ") << u(u"1100506山田太郎") << none
            << u(u"山田") << u(u"太郎") << u(u"山田　太郎　　　") << "2" << u(u"1100506山田太郎")
            << QStringList{u(u"氏名カナ=ｶﾅ ﾌﾀｺ")} << adjustedNotice(u(u"氏名カナ「ｶﾅ  ﾌﾀｺ」を「ｶﾅ ﾌﾀｺ」としました"));
    }
    void importOpenSave()
    {
        QFETCH(QString, oldName);
        QFETCH(QString, oldKana);
        QFETCH(QString, oldKey);
        QFETCH(QStringList, more);
        QFETCH(QString, family);
        QFETCH(QString, given);
        QFETCH(QString, stored);
        QFETCH(QString, boundary);
        QFETCH(QString, key);
        QFETCH(QStringList, checks);
        QFETCH(QString, notice);
        TestFolder folder;
        prepareTeam();
        QTemporaryDir old;
        QVERIFY(OldFixture::writeSwimmers(old.path(), {oldSwimmer(oldName, oldKana, oldKey, cells(more))}));
        QVERIFY(OldFixture::writeTeam(old.path(), {}));
        const OLDATAR::ImportResult r = importFrom(old.path());
        QCOMPARE(r.kind, OLDATAR::ImportResult::Completed);
        QCOMPARE(r.text, OLDATAR::completionText() + (notice.contains(QStringLiteral("%1")) ? notice.arg(masterPath(old)) : notice));

        const QVariantMap imported = swimmerNamed(stored);
        QVERIFY2(!imported.isEmpty(), qPrintable(stored));
        QCOMPARE(imported.value(u(u"氏名編集")).toString(), stored);
        QCOMPARE(imported.value(u(u"氏名境界")).toString(), boundary);
        QCOMPARE(imported.value(u(u"反映キー")).toString(), key);
        for (const auto& [field, value] : cells(checks))
            QCOMPARE(imported.value(field).toString(), value);

        FormMAIN1& f = kit::openScreen();
        kit::click(f.競技者登録);
        QCoreApplication::processEvents();
        openAndSave(f, family, given);
        compareAfterSave(imported, swimmerNamed(stored));
    }

    // What the page cannot save until the user finishes it is kept as it came and
    // named in the closing message: a kanji name in one part (the family name
    // alone) and a kana name without its two parts.
    void keptForTheUserToFinish_data()
    {
        QTest::addColumn<QString>("oldName");
        QTest::addColumn<QString>("oldKana");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("boundary");
        QTest::addColumn<QString>("family");
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("kanaGiven");
        QTest::addColumn<QString>("notice");
        // A kanji name without a blank is kept whole as the family name, whatever its
        // length (never split into an invented family and given name).
        QTest::newRow("kanji of one character") << u(u"川") << u(u"ｶﾜ ｲﾁ") << u(u"川　　　　　　　") << "1" << u(u"川")
            << QString() << u(u"ｲﾁ") << familyOnlyNotice(u(u"川"));
        QTest::newRow("kanji of two characters") << u(u"川太") << u(u"ｶﾜ ﾌﾄｼ") << u(u"川太　　　　　　") << "2" << u(u"川太")
            << QString() << u(u"ﾌﾄｼ") << familyOnlyNotice(u(u"川太"));
        QTest::newRow("kanji of three characters") << u(u"佐々木") << u(u"ｻｻｷ ｲﾁ") << u(u"佐々木　　　　　") << "3"
            << u(u"佐々木") << QString() << u(u"ｲﾁ") << familyOnlyNotice(u(u"佐々木"));
        QTest::newRow("kanji of four characters") << u(u"山田太郎") << u(u"ﾔﾏﾀﾞ ﾀﾛｳ") << u(u"山田太郎　　　　") << "4"
            << u(u"山田太郎") << QString() << u(u"ﾀﾛｳ") << familyOnlyNotice(u(u"山田太郎"));
        QTest::newRow("kanji of eight characters") << u(u"一二三四五六七八") << u(u"ｲﾁ ﾆｻﾝ") << u(u"一二三四五六七八") << "8"
            << u(u"一二三四五六七八") << QString() << u(u"ﾆｻﾝ") << familyOnlyNotice(u(u"一二三四五六七八"));
        QTest::newRow("kana without a blank") << u(u"山田 太郎") << u(u"ﾔﾏﾀﾞﾀﾛｳ") << u(u"山田　太郎　　　") << "2"
            << u(u"山田") << u(u"太郎") << u(u"ﾔﾏﾀﾞﾀﾛｳ")
            << adjustedNotice(u(u"氏名カナ「ﾔﾏﾀﾞﾀﾛｳ」が姓と名に分かれていません。登録画面で分けてください"));
        // A kana name longer than the stored sixteen characters, or in one part longer
        // than its box, is kept whole for the user to finish on the page.
        QTest::newRow("kana of eight and eight") << u(u"山田 太郎") << u(u"ｱｲｳｴｵｶｷｸ ｹｺｻｼｽｾｿﾀ") << u(u"山田　太郎　　　")
            << "2" << u(u"山田") << u(u"太郎") << u(u"ｹｺｻｼｽｾｿﾀ") << longKanaNotice(u(u"ｱｲｳｴｵｶｷｸ ｹｺｻｼｽｾｿﾀ"));
        QTest::newRow("kana of twelve without a blank") << u(u"山田 太郎") << u(u"ﾔﾏﾀﾞﾀﾛｳｻﾌﾞﾛｳ") << u(u"山田　太郎　　　")
            << "2" << u(u"山田") << u(u"太郎") << u(u"ﾔﾏﾀﾞﾀﾛｳｻﾌﾞﾛｳ")
            << adjustedNotice(u(u"氏名カナ「ﾔﾏﾀﾞﾀﾛｳｻﾌﾞﾛｳ」が姓と名に分かれていません。登録画面で分けてください")) +
                   longKanaNotice(u(u"ﾔﾏﾀﾞﾀﾛｳｻﾌﾞﾛｳ"));
    }
    void keptForTheUserToFinish()
    {
        QFETCH(QString, oldName);
        QFETCH(QString, oldKana);
        QFETCH(QString, stored);
        QFETCH(QString, boundary);
        QFETCH(QString, family);
        QFETCH(QString, given);
        QFETCH(QString, kanaGiven);
        QFETCH(QString, notice);
        TestFolder folder;
        prepareTeam();
        QTemporaryDir old;
        QVERIFY(OldFixture::writeSwimmers(old.path(), {oldSwimmer(oldName, oldKana, QString())}));
        QVERIFY(OldFixture::writeTeam(old.path(), {}));
        const OLDATAR::ImportResult r = importFrom(old.path());
        QCOMPARE(r.kind, OLDATAR::ImportResult::Completed);
        QCOMPARE(r.text, OLDATAR::completionText() + notice.arg(masterPath(old)));
        const QVariantMap imported = swimmerNamed(stored);
        QVERIFY2(!imported.isEmpty(), qPrintable(stored));
        QCOMPARE(imported.value(u(u"氏名境界")).toString(), boundary);
        QCOMPARE(imported.value(u(u"氏名カナ")).toString(), oldKana);

        // The page shows what there is for the user to finish.
        FormMAIN1& f = kit::openScreen();
        kit::click(f.競技者登録);
        QCoreApplication::processEvents();
        QComboBox* picker = f.選手検索;
        QCOMPARE(picker->count(), 1);
        picker->setCurrentIndex(0);
        emit picker->activated(0);
        QCoreApplication::processEvents();
        QCOMPARE(f.swimmerPage->氏名漢字1->text(), family);
        QCOMPARE(f.swimmerPage->氏名漢字2->text(), given);
        QCOMPARE(f.swimmerPage->氏名カナ2->text(), kanaGiven);
        VERIFY_BOXES();
    }

    // Two athletes of one sex and birth date are the same person only when their
    // names are the same: different names are both taken in, whatever blank
    // separates their parts; the same name twice stops the import.
    void samePersonOnlyByTheSameName_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<bool>("taken");
        QTest::newRow("full-width blank and none") << QStringList{u(u"川上　一"), u(u"中村太")} << true;
        QTest::newRow("one character and two") << QStringList{u(u"川"), u(u"川太")} << true;
        QTest::newRow("both blanks, other names") << QStringList{u(u"山田 一"), u(u"山田　二"), u(u"山田三")} << true;
        QTest::newRow("one name, either blank") << QStringList{u(u"川上 一"), u(u"川上　一")} << false;
    }
    void samePersonOnlyByTheSameName()
    {
        QFETCH(QStringList, names);
        QFETCH(bool, taken);
        TestFolder folder;
        prepareTeam();
        QTemporaryDir old;
        std::vector<Row> rows;
        for (const QString& name : names)
            rows.push_back(oldSwimmer(name, u(u"ｶﾅ ﾒｲ"), QString()));
        QVERIFY(OldFixture::writeSwimmers(old.path(), rows));
        QVERIFY(OldFixture::writeTeam(old.path(), {}));
        const auto before = OldFixture::snapshot();
        const OLDATAR::ImportResult r = importFrom(old.path());
        if (!taken) {
            QCOMPARE(r.kind, OLDATAR::ImportResult::Failed);
            QVERIFY2(r.text.contains(QStringLiteral("(ｴﾗｰ番号:　3022)\r\n'")) &&
                         r.text.endsWith(u(u"' の 1 件目と 2 件目: 川上　　一 (男, 2010/05/06)")),
                     qPrintable(r.text));
            QCOMPARE(OldFixture::snapshot(), before);
            return;
        }
        QCOMPARE(r.kind, OLDATAR::ImportResult::Completed);
        // Every name kept, none of them blank.
        QSet<QString> kept;
        for (const QVariantMap& row : OldFixture::rows(u(u"競技者情報")))
            kept.insert(Text::trim(row.value(u(u"氏名漢字")).toString()));
        QCOMPARE(kept.size(), names.size());
        QVERIFY(!kept.contains(QString()));
    }

    // An athlete imported before the import kept the layout's boundary: a name of
    // eight cells with the boundary "2" whatever its family name. The page splits it
    // at the layout's gap, and a save puts the right boundary in its place.
    void athleteImportedBefore()
    {
        TestFolder folder;
        Clock::setFixed(QDateTime(QDate(2026, 6, 1), QTime(10, 0)));
        kit::insertTeam(kit::validTeam(kTeam));
        state().CurrentTeamNo = kTeam;
        kit::insertRow(u(u"競技者情報"),
                       {{u(u"団体番号"), kTeam}, {u(u"主副登録"), u(u"1")}, {u(u"選手種目"), u(u"1     ")},
                        {u(u"氏名カナ"), u(u"ﾊｾｶﾞﾜ ﾊｼﾞﾒ")}, {u(u"氏名漢字"), u(u"長谷川　一　　　")},
                        {u(u"氏名編集"), u(u"長谷川　一　　　")}, {u(u"氏名境界"), u(u"2")}, {u(u"男女性別"), u(u"1")},
                        {u(u"生年月日"), u(u"2010/05/06")}, {u(u"選手学種"), u(u"1")}, {u(u"選手学年"), u(u"4")},
                        {u(u"反映キー"), u(u"1100506長谷川一")}, {u(u"選手血液"), u(u"*")}, {u(u"選手足長"), u(u"     ")}});
        const QVariantMap before = swimmerNamed(u(u"長谷川　一　　　"));
        FormMAIN1& f = kit::openScreen();
        kit::click(f.競技者登録);
        QCoreApplication::processEvents();
        openAndSave(f, u(u"長谷川"), u(u"一"));
        QVariantMap expected = before;
        expected[u(u"氏名境界")] = u(u"3");
        for (const char16_t* field : {u"自宅郵便", u"自宅住前", u"自宅住後", u"自宅電話", u"勤務郵便", u"勤務住前",
                                      u"勤務住後", u"勤務電話", u"旧登番号", u"登録番号", u"機密保護", u"大会TIME",
                                      u"長水TIME", u"短水TIME", u"予備２０"})
            expected.remove(u(field));
        QVariantMap after = swimmerNamed(u(u"長谷川　一　　　"));
        for (const QString& k : after.keys())
            if (!expected.contains(k))
                after.remove(k);
        compareAfterSave(expected, after);
    }
};

QTEST_MAIN(TestOldImportRoundTrip)
#include "tst_oldimport_roundtrip.moc"
