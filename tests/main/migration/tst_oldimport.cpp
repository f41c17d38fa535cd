// The whole old-data import from dBASE tables written by the tests: every stored
// field, the question and the organisation-type choice asked before anything is
// written, and every failure leaving the database as it was.
#include "Clock.h"
#include "MsgBox.h"
#include "OLDATAR.h"
#include "OldDataMenu.h"
#include "OldTablesFixture.h"
#include "Settings.h"
#include "Sjis.h"
#include "State.h"
#include "TeamFilter.h"
#include "TestSupport.h"
#include "TransferImport.h"
#include "WorkProgress.h"

#include <QRegularExpression>
#include <QtTest>

using namespace OldFixture;
using OLDATAR::ImportResult;

namespace {

const QDateTime kNow(QDate(2002, 4, 23), QTime(10, 5, 7));
const QString kStamp = QStringLiteral("2002-04-23 10:05:07");

// Answers and records the question and the organisation-type choice.
struct User {
    int answer = MsgBox::AnsYes;
    int teamType = 6;
    QStringList questions;
    QStringList choices;   // "number|name" per dialog shown

    ImportResult run(const QString& folder)
    {
        return OLDATAR::importIntoCurrentState(
            folder,
            [this](const Question& q) {
                questions << q.text;
                return answer;
            },
            [this](const QString& no, const QString& name) {
                choices << no + QLatin1Char('|') + name;
                return teamType;
            });
    }
};

Row fullSwimmer()
{
    Row r = {
        {u(u"登録番号"), u(u"1234568")}, {u(u"加盟団体"), u(u"09001")}, {u(u"主登録"), u(u"1")},
        {u(u"副登録"), u(u"1")}, {u(u"旧登録番号"), u(u"765432109876")}, {u(u"氏名カナ"), u(u"ﾔﾏﾀﾞ ﾀﾛｳ")},
        {u(u"氏名漢字"), u(u"山田 太郎")}, {u(u"性別"), u(u"1")}, {u(u"生年月日"), u(u"90/05/06")},
        {u(u"学種"), u(u"3")}, {u(u"学年"), u(u"2")}, {u(u"郵便01"), u(u"100-0001")},
        {u(u"自住所上"), u(u"東京都千代田区")}, {u(u"自住所下"), u(u"　１－１ ")}, {u(u"郵便02"), u(u"150-0002")},
        {u(u"勤住所上"), u(u"渋谷区")}, {u(u"勤住所下"), u(u"２－２")}, {u(u"電話自宅"), u(u"03-1234-5678")},
        {u(u"電話勤務"), u(u"03-8765-4321")}, {u(u"保護区分"), u(u"8301")},
        {u(u"反映キー"), u(u"1 900506/山田　太郎")}, {u(u"状態管理"), u(u"3")}, {u(u"状態管理W"), u(u"1")},
        {u(u"種別1"), u(u"1")}, {u(u"種別3"), u(u"0")}, {u(u"種別4"), u(u"1")}, {u(u"種別6"), u(u"1")},
        {u(u"長水01"), u(u"   :  .")}, {u(u"長水03"), u(u" 1:02.34")}, {u(u"短水22"), u(u"   28.50")},
    };
    return r;
}

Row fullTeam(const QString& no = QStringLiteral("01123"))
{
    return {
        {u(u"団体番号"), no}, {u(u"団体名"), u(u"ナギサスイミング")}, {u(u"カナ名"), u(u"ﾅｷﾞｻｽｲﾐﾝｸﾞｸﾗ")},
        {u(u"略称"), u(u"ナギサ")}, {u(u"代表者"), u(u"渚 一郎")}, {u(u"郵便番号1"), u(u"100-0001")},
        {u(u"代表住所上"), u(u"東京都")}, {u(u"代表住所下"), u(u"千代田区１")}, {u(u"代表電話"), u(u"03-1111-1111")},
        {u(u"広報者"), u(u"渚 二郎")}, {u(u"郵便番号3"), u(u"100-0003")}, {u(u"広報住所上"), u(u"広報上")},
        {u(u"広報住所下"), u(u"広報下")}, {u(u"広報電話"), u(u"03-3333-3333")}, {u(u"連絡者"), u(u"渚 三郎")},
        {u(u"郵便番号2"), u(u"100-0002")}, {u(u"連絡住所上"), u(u"連絡上")}, {u(u"連絡住所下"), u(u"連絡下")},
        {u(u"連絡電話"), u(u"03-2222-2222")}, {u(u"種別2"), u(u"1")}, {u(u"種別5"), u(u"1")},
    };
}

// An organisation row as a user of this system left it, with values the import
// must replace, empty or keep.
void existingTeam(const QString& no = QStringLiteral("01123"))
{
    insert(u(u"登録団体情報"), {{u(u"団体番号"), no}, {u(u"団体名"), u(u"旧名")}, {u(u"機密保護"), u(u"ZKQW")},
                                {u(u"使用回数"), u(u"5")}, {u(u"個参加費"), u(u"  500")}, {u(u"水連絡者"), u(u"水 担当")},
                                {u(u"エクスポート日付"), u(u"2001-03-01 00:00:00")}, {u(u"申請ステータス"), 1},
                                {u(u"登録管理"), u(u"0")}});
}

void existingSwimmer(const QString& team, const QString& kanji, const QString& birth)
{
    insert(u(u"競技者情報"), {{u(u"団体番号"), team}, {u(u"氏名漢字"), kanji}, {u(u"男女性別"), u(u"2")},
                              {u(u"生年月日"), birth}});
}

QString timeText(std::initializer_list<std::pair<int, const char*>> filled)
{
    QString t(176, QLatin1Char(' '));
    for (const auto& [event, time] : filled)
        t.replace((event - 1) * 8, 8, QString::fromLatin1(time));
    return t;
}

void compareFields(const QVariantMap& row, const QVariantMap& expected)
{
    for (auto it = expected.begin(); it != expected.end(); ++it) {
        QVERIFY2(row.contains(it.key()), qPrintable(it.key()));
        const QVariant got = row.value(it.key());
        if (it.value().isNull())
            QVERIFY2(got.isNull(), qPrintable(it.key() + QStringLiteral(": ") + got.toString()));
        else
            QVERIFY2(!got.isNull() && got.toString() == it.value().toString(),
                     qPrintable(it.key() + QStringLiteral(": got '") + got.toString() + QStringLiteral("' expected '") +
                                it.value().toString() + QLatin1Char('\'')));
    }
}

} // namespace

class TestOldImport : public QObject {
    Q_OBJECT

private slots:
    void wholeImportStoresEveryField()
    {
        TestFolder tf;
        Clock::setFixed(kNow);
        QTemporaryDir old;
        existingTeam();
        existingSwimmer(QStringLiteral("09999"), u(u"前田　　花子　　　"), QStringLiteral("1995/01/01"));
        state().CurrentTeamNo = QStringLiteral("09999");
        DbaseWriter w(swimmerColumns());
        w.row(fullSwimmer());
        w.row(swimmer(u(u"削除 済み"), u(u"1"), u(u"91/01/01")), /*deleted*/ true);
        w.row(swimmer(u(u"李 明"), u(u"2"), u(u"01/12/31"),
                      {{u(u"副登録"), u(u"1")}, {u(u"状態管理"), u(u" 3")}, {u(u"反映キー"), QString()}}));
        QVERIFY(w.save(old.filePath(QStringLiteral("masterbk.dbf")))); // found without regard to case
        QVERIFY(writeTeam(old.path(), {fullTeam(), fullTeam(QStringLiteral("07777"))}));

        User user;
        // Each step is counted as it goes: from the start (nothing counted yet), the
        // records of MASTERBK looked at (the deleted one too) and the records of
        // TEAMBK read before the question, then the athletes of MASTERBK read and
        // stored in turn (the deleted one skipped), their count told again while their
        // organisation number is given. A count told again (while a file is read, a
        // long statement runs) adds nothing.
        QList<QPair<int, int>> told;
        const WorkProgress::Listener before = WorkProgress::listen([&](int done, int total) {
            if (told.isEmpty() || told.last() != QPair<int, int>{done, total})
                told.append({done, total});
        });
        const ImportResult r = user.run(old.path());
        WorkProgress::listen(before);
        const QList<QPair<int, int>> steps{{0, 0}, {3, 3}, {1, 2}, {2, 2}, {1, 2}, {2, 2}};
        QCOMPARE(told, steps);
        QCOMPARE(r.kind, ImportResult::Completed);
        // The scoreboard name is the kana name's first eight characters: the cut named.
        // The record written carries the initial password, and the closing box says so.
        QCOMPARE(r.text, u(u"旧（ＭＳ－ＤＯＳ:「ＫＡＩＲＯＮ」)からのデータ取込処理が完了しました。\r\n\r\n"
                           "次の値は、登録画面に合わせて取り込みました。登録画面で確かめてください。\r\n"
                           "登録団体のカナ名 (電光用略称)「ﾅｷﾞｻｽｲﾐﾝｸﾞｸﾗ」を 8 文字までの「ﾅｷﾞｻｽｲﾐﾝ」としました"
                           "\r\r団体番号「01123」の団体のシステムパスワードは初期パスワードです。"
                           "初期パスワードを入れて起動し、パスワードを変更して下さい。"));
        QCOMPARE(r.icon, MsgBox::Information);
        QCOMPARE(r.oldSwimmerRows, 2);
        QVERIFY(r.teamWritten);
        QCOMPARE(user.questions,
                 QStringList{QStringLiteral("旧（ＭＳ－ＤＯＳ:「ＫＡＩＲＯＮ」)のﾃﾞｰﾀを取り込みます。\r"
                                            "旧ﾃﾞｰﾀの競技者 2 件を追加します。\r"
                                            "団体情報（団体番号 01123）は旧ﾃﾞｰﾀの内容で上書きされ、\r"
                                            "システムパスワードは初期パスワードに戻ります。\r"
                                            "登録済みの競技者 1 件の団体番号は 01123 に付け直されます。\r"
                                            "よろしいですか?")});
        QCOMPARE(user.choices, QStringList{u(u"01123|ナギサスイミング")});

        const auto swimmers = rows(u(u"競技者情報"));
        QCOMPARE(swimmers.size(), size_t(3));
        // The athlete who was there before now carries the imported number.
        QCOMPARE(swimmers[0].value(u(u"団体番号")).toString(), u(u"01123"));
        QCOMPARE(swimmers[0].value(u(u"氏名漢字")).toString(), u(u"前田　　花子　　　"));

        compareFields(swimmers[1], {
            {u(u"登録番号"), u(u"1234568")}, {u(u"団体番号"), u(u"01123")}, {u(u"主副登録"), u(u"1")},
            {u(u"選手種目"), u(u"1  1 1")}, {u(u"旧登番号"), u(u"765432109876")}, {u(u"氏名カナ"), u(u"ﾔﾏﾀﾞ ﾀﾛｳ")},
            {u(u"氏名漢字"), u(u"山田　太郎　　　")}, {u(u"氏名編集"), u(u"山田　太郎　　　")}, {u(u"氏名境界"), u(u"2")},
            {u(u"男女性別"), u(u"1")}, {u(u"生年月日"), u(u"1990/05/06")}, {u(u"選手学種"), u(u"3")},
            {u(u"選手学年"), u(u"2")}, {u(u"自宅郵便"), u(u"100-0001")}, {u(u"自宅住前"), u(u"東京都千代田区")},
            {u(u"自宅住後"), u(u"　１－１")}, {u(u"勤務郵便"), u(u"150-0002")}, {u(u"勤務住前"), u(u"渋谷区")},
            {u(u"勤務住後"), u(u"２－２")}, {u(u"自宅電話"), u(u"03-1234-5678")}, {u(u"勤務電話"), u(u"03-8765-4321")},
            {u(u"大会TIME"), QString(176, QLatin1Char(' '))},
            {u(u"長水TIME"), timeText({{3, " 1:02.34"}})}, {u(u"短水TIME"), timeText({{22, "   28.50"}})},
            {u(u"大会申込"), QString(24, QLatin1Char(' '))}, {u(u"機密保護"), u(u"8301")},
            {u(u"状態管理"), u(u"3")}, {u(u"エクスポート日付"), kStamp}, {u(u"状管理Ｗ"), u(u"1")},
            {u(u"反映キー"), u(u"1900506山田太郎")}, {u(u"登録日付"), kStamp},
            {u(u"選手身長"), u(u"     ")}, {u(u"選手体重"), u(u"     ")}, {u(u"選手血液"), u(u"*")},
            {u(u"選手足長"), u(u"     ")}, {u(u"予備２０"), u(u"     ")},
            // Left to the schema's defaults.
            {u(u"副団番号"), QVariant()}, {u(u"電光カナ"), QVariant()}, {u(u"大会時間"), QVariant()},
            {u(u"期中異動"), QVariant()}, {u(u"異動済み"), u(u"0")}, {u(u"申請ステータス"), 0},
        });
        compareFields(swimmers[2], {
            {u(u"団体番号"), u(u"01123")}, {u(u"主副登録"), u(u"2")}, {u(u"選手種目"), u(u"1     ")},
            {u(u"氏名漢字"), u(u"李　　　明　　　")}, {u(u"氏名境界"), u(u"1")}, {u(u"生年月日"), u(u"2001/12/31")},
            {u(u"登録番号"), u(u"")}, {u(u"氏名カナ"), u(u"ｾﾝｼｭ ｲﾁ")}, {u(u"機密保護"), u(u"")},
            {u(u"長水TIME"), timeText({})}, {u(u"短水TIME"), timeText({})},
            // " 3" is not the registered state: no export date.
            {u(u"状態管理"), u(u" 3")}, {u(u"エクスポート日付"), QVariant()}, {u(u"反映キー"), u(u"")},
        });

        const auto teams = rows(u(u"登録団体情報"));
        QCOMPARE(teams.size(), size_t(1));
        QVariantMap expected = {
            {u(u"団体番号"), u(u"01123")}, {u(u"所属区分"), u(u"6")}, {u(u"連絡責任"), u(u"1")},
            {u(u"種別"), u(u" 1  1 ")}, {u(u"団体名"), u(u"ナギサスイミング")}, {u(u"団体名カナ"), u(u"ﾅｷﾞｻｽｲﾐﾝｸﾞｸﾗ")},
            {u(u"略称"), u(u"ナギサ")}, {u(u"カナ名"), u(u"ﾅｷﾞｻｽｲﾐﾝ")}, {u(u"代表者"), u(u"渚 一郎")},
            {u(u"代表郵便"), u(u"100-0001")}, {u(u"代表住所上"), u(u"東京都")}, {u(u"代表住所下"), u(u"千代田区１")},
            {u(u"代表電話"), u(u"03-1111-1111")}, {u(u"広報者"), u(u"渚 二郎")}, {u(u"広報郵便"), u(u"100-0003")},
            {u(u"広報住所上"), u(u"広報上")}, {u(u"広報住所下"), u(u"広報下")}, {u(u"広報電話"), u(u"03-3333-3333")},
            {u(u"公認コーチ氏名"), u(u"")}, {u(u"登録番号"), u(u"")},
            {u(u"競連絡者"), u(u"渚 三郎")}, {u(u"競連絡郵便"), u(u"100-0002")}, {u(u"競連絡住所上"), u(u"連絡上")},
            {u(u"競連絡住所下"), u(u"連絡下")}, {u(u"競連絡電話"), u(u"03-2222-2222")}, {u(u"競連絡EMID"), u(u"")},
            {u(u"所有者名"), u(u"")}, {u(u"登録年度"), u(u"    ")}, {u(u"大会番号"), u(u"0000000")},
            {u(u"大参加費"), u(u"0")}, {u(u"エ長短種"), u(u" ")}, {u(u"エ使用種"), u(u" ")},
            {u(u"機密保護"), Settings::defaultSystemPassword()}, {u(u"基本動作"), u(u" ")}, {u(u"登録管理"), u(u"1")},
            {u(u"エクスポート日付"), kStamp}, {u(u"エ制限数"), u(u"2")}, {u(u"使用日付"), u(u"2002/04/23")},
            {u(u"登録日付"), kStamp}, {u(u"使用回数"), u(u"0")},
            // Not the import's: kept as they were.
            {u(u"個参加費"), u(u"  500")}, {u(u"申請ステータス"), 1},
        };
        for (const char16_t* g : {u"水", u"飛", u"シ", u"日", u"オ"})
            for (const char16_t* p : {u"連絡者", u"連絡郵便", u"連絡住所上", u"連絡住所下", u"連絡電話", u"連絡EMID"})
                expected.insert(u(g) + u(p), u(u""));
        for (const char16_t* fee : {u"団体費用", u"学登録費", u"中登録費", u"高登録費", u"専登録費", u"大登録費", u"般登録費"})
            expected.insert(u(fee), u(u"0"));
        for (const char16_t* count : {u"男登録数", u"女登録数", u"男副登録", u"女副登録"})
            expected.insert(u(count), u(u"     "));
        compareFields(teams[0], expected);

        QCOMPARE(state().CurrentTeamNo, u(u"01123"));
        QCOMPARE(state().ResponsibleDisciplineNo, 2);
        QCOMPARE(state().TeamRegStatus, u(u"1"));
        VERIFY_BOXES();
    }

    void answerNoChangesNothing()
    {
        TestFolder tf;
        existingTeam();
        state().CurrentTeamNo = QStringLiteral("01123");
        QTemporaryDir old;
        QVERIFY(writeSwimmers(old.path(), {fullSwimmer()}));
        QVERIFY(writeTeam(old.path(), {fullTeam(QStringLiteral("02002"))}));
        const auto before = snapshot();

        User user;
        user.answer = MsgBox::AnsNo;
        const ImportResult r = user.run(old.path());
        QCOMPARE(r.kind, ImportResult::Declined);
        QCOMPARE(r.oldSwimmerRows, -1);
        QVERIFY(user.choices.isEmpty());
        QCOMPARE(snapshot(), before);
        QCOMPARE(state().CurrentTeamNo, u(u"01123"));
    }

    void missingTablesAreRefusedBeforeTheQuestion()
    {
        TestFolder tf;
        QTemporaryDir empty; // no tables at all: nothing to count, nothing to ask
        User user;
        const ImportResult r = user.run(empty.path());
        QCOMPARE(r.kind, ImportResult::Failed);
        QVERIFY2(r.text.contains(QStringLiteral("MASTERBK.DBF")), qPrintable(r.text));
        QVERIFY(user.questions.isEmpty());
    }

    void duplicateSwimmerRollsEverythingBack()
    {
        TestFolder tf;
        existingTeam(QStringLiteral("01123"));
        existingSwimmer(QStringLiteral("01123"), u(u"鈴木　花子　　　"), QStringLiteral("1995/01/01"));
        state().CurrentTeamNo = QStringLiteral("01123");
        QTemporaryDir old;
        QVERIFY(writeSwimmers(old.path(), {fullSwimmer(), swimmer(u(u"鈴木 花子"), u(u"2"), u(u"95/01/01"))}));
        QVERIFY(writeTeam(old.path(), {fullTeam(QStringLiteral("02002"))}));
        const auto before = snapshot();

        User user;
        const ImportResult r = user.run(old.path());
        QCOMPARE(r.kind, ImportResult::Failed);
        QCOMPARE(r.icon, MsgBox::Exclamation);
        QCOMPARE(r.text, u(u"氏名、性別、生年月日が同一のﾃﾞｰﾀがﾊﾞｯｸｱｯﾌﾟﾃﾞｰﾀ内にありました。ﾊﾞｯｸｱｯﾌﾟ処理を中止します。"
                           "\r\n(ｴﾗｰ番号:　3022)\r\n'") +
                             QDir::toNativeSeparators(old.filePath(QStringLiteral("MASTERBK.DBF"))) +
                             u(u"' の 2 件目と登録済みの競技者 (団体番号 01123): 鈴木　花子 (女, 1995/01/01)"));
        QCOMPARE(r.oldSwimmerRows, 2);
        QCOMPARE(snapshot(), before);
        QCOMPARE(state().CurrentTeamNo, u(u"01123"));
        QCOMPARE(state().ResponsibleDisciplineNo, 0);
    }

    // Two athletes of one run alike in kanji name, sex and birth date stop the
    // import, both rows named with the values they share; a name laid out with
    // either blank is the same name, and the same name without a birth date is
    // still one person.
    void duplicateInTheTableNamesBothRows_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<QString>("sex");
        QTest::addColumn<QString>("birth");
        QTest::addColumn<QString>("named");
        QTest::newRow("the same name and birth date")
            << u(u"李 明") << u(u"李 明") << "2" << "14/12/31" << u(u"' の 2 件目と 3 件目: 李　　　明 (女, 2014/12/31)");
        QTest::newRow("a full-width blank between")
            << u(u"李 明") << u(u"李　明") << "2" << "14/12/31" << u(u"' の 2 件目と 3 件目: 李　　　明 (女, 2014/12/31)");
        QTest::newRow("the same name without a birth date")
            << u(u"山田 一") << u(u"山田 一") << "1" << "" << u(u"' の 2 件目と 3 件目: 山田　　一 (男, 生年月日なし)");
    }
    void duplicateInTheTableNamesBothRows()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(QString, sex);
        QFETCH(QString, birth);
        QFETCH(QString, named);
        TestFolder tf;
        existingTeam();
        state().CurrentTeamNo = QStringLiteral("01123");
        QTemporaryDir old;
        QVERIFY(writeSwimmers(old.path(), {swimmer(u(u"山田 太郎"), u(u"1"), u(u"90/05/06")), swimmer(first, sex, birth),
                                           swimmer(second, sex, birth)}));
        QVERIFY(writeTeam(old.path(), {}));
        const auto before = snapshot();
        User user;
        const ImportResult r = user.run(old.path());
        QCOMPARE(r.kind, ImportResult::Failed);
        QCOMPARE(r.text, u(u"氏名、性別、生年月日が同一のﾃﾞｰﾀがﾊﾞｯｸｱｯﾌﾟﾃﾞｰﾀ内にありました。ﾊﾞｯｸｱｯﾌﾟ処理を中止します。"
                           "\r\n(ｴﾗｰ番号:　3022)\r\n'") +
                             QDir::toNativeSeparators(old.filePath(QStringLiteral("MASTERBK.DBF"))) + named);
        QCOMPARE(snapshot(), before);
    }

    // Athletes without a kanji name (none, or blanks of either width) are taken in
    // without one, never with the layout's blanks for a name, and each is named for
    // the user to finish on the page. They are nobody's duplicate: alike in sex and
    // birth date, or lacking the birth date too, they are all taken in.
    void swimmersWithoutANameAreTakenIn()
    {
        TestFolder tf;
        existingTeam();
        state().CurrentTeamNo = QStringLiteral("01123");
        QTemporaryDir old;
        QVERIFY(writeSwimmers(old.path(), {swimmer(QString(), u(u"1"), QString()), swimmer(u(u"山田 太郎"), u(u"1"), u(u"90/05/06")),
                                           swimmer(u(u" 　  "), u(u"1"), QString()), swimmer(QString(), u(u"2"), u(u"01/02/03")),
                                           swimmer(u(u"　"), u(u"2"), u(u"01/02/03"))}));
        QVERIFY(writeTeam(old.path(), {}));
        User user;
        const ImportResult r = user.run(old.path());
        const QString path = QDir::toNativeSeparators(old.filePath(QStringLiteral("MASTERBK.DBF")));
        const QString line = u(u"\r\n'") + path + u(u"' の %1 件目の氏名漢字がありません。登録画面で入力してください");
        QCOMPARE(r.kind, ImportResult::Completed);
        QCOMPARE(r.text, u(u"旧（ＭＳ－ＤＯＳ:「ＫＡＩＲＯＮ」)からのデータ取込処理が完了しました。\r\n\r\n"
                           "次の値は、登録画面に合わせて取り込みました。登録画面で確かめてください。") +
                             line.arg(1) + line.arg(3) + line.arg(4) + line.arg(5));
        const auto stored = rows(u(u"競技者情報"));
        QCOMPARE(stored.size(), size_t(5));
        for (size_t i : {0, 2, 3, 4}) {
            QVERIFY2(stored[i].value(u(u"氏名漢字")).isNull(), qPrintable(stored[i].value(u(u"氏名漢字")).toString()));
            QVERIFY(stored[i].value(u(u"氏名編集")).isNull());
            QCOMPARE(stored[i].value(u(u"氏名境界")).toString(), u(u"0"));
        }
        QCOMPARE(stored[0].value(u(u"生年月日")).toString(), QString());
        QCOMPARE(stored[4].value(u(u"生年月日")).toString(), u(u"2001/02/03"));
        QCOMPARE(stored[1].value(u(u"氏名漢字")).toString(), u(u"山田　太郎　　　"));
    }

    // One same-person rule for both imports: two athletes alike, as the old
    // edition's table and as a transfer file carry them, are refused by both or
    // taken in by both. A person with a kanji name is one person whatever values
    // both lack; athletes without a kanji name are all taken in.
    void bothImportsAgreeOnOnePerson_data()
    {
        QTest::addColumn<QStringList>("first");  // kanji name, sex, birth date "yyyy/mm/dd"
        QTest::addColumn<QStringList>("second");
        QTest::addColumn<bool>("onePerson");
        const QString name = u(u"山田 一");
        QTest::newRow("all alike") << QStringList{name, "1", "1990/05/06"} << QStringList{name, "1", "1990/05/06"} << true;
        QTest::newRow("both without a birth date") << QStringList{name, "1", ""} << QStringList{name, "1", ""} << true;
        QTest::newRow("both without a sex") << QStringList{name, "", "1990/05/06"} << QStringList{name, "", "1990/05/06"} << true;
        QTest::newRow("both without sex and birth date") << QStringList{name, "", ""} << QStringList{name, "", ""} << true;
        QTest::newRow("a full-width blank in one name")
            << QStringList{name, "1", ""} << QStringList{u(u"山田　一"), "1", ""} << true;
        QTest::newRow("one without a birth date") << QStringList{name, "1", "1990/05/06"} << QStringList{name, "1", ""} << false;
        QTest::newRow("another sex") << QStringList{name, "1", ""} << QStringList{name, "2", ""} << false;
        QTest::newRow("another name") << QStringList{name, "1", ""} << QStringList{u(u"山田 二"), "1", ""} << false;
        QTest::newRow("no kanji name") << QStringList{"", "1", "1990/05/06"} << QStringList{"", "1", "1990/05/06"} << false;
        QTest::newRow("a kanji name of blanks, nothing else")
            << QStringList{u(u"　"), "", ""} << QStringList{u(u"　"), "", ""} << false;
    }
    void bothImportsAgreeOnOnePerson()
    {
        QFETCH(QStringList, first);
        QFETCH(QStringList, second);
        QFETCH(bool, onePerson);
        {
            TestFolder tf;
            existingTeam();
            state().CurrentTeamNo = QStringLiteral("01123");
            QTemporaryDir old;
            const auto oldRow = [](const QStringList& v) { return swimmer(v[0], v[1], v[2].mid(2)); };
            QVERIFY(writeSwimmers(old.path(), {oldRow(first), oldRow(second)}));
            QVERIFY(writeTeam(old.path(), {}));
            const auto before = snapshot();
            User user;
            const ImportResult r = user.run(old.path());
            QCOMPARE(r.kind == ImportResult::Failed, onePerson);
            if (onePerson) {
                QVERIFY2(r.text.contains(u(u"' の 1 件目と 2 件目: ")), qPrintable(r.text));
                QCOMPARE(snapshot(), before);
            } else {
                QCOMPARE(countRows(u(u"競技者情報")), 2);
            }
        }
        {
            TestFolder tf;
            QFile golden(QStringLiteral(EXCHANGE_GOLDEN_DIR "/krnmerdt_transfer.csv"));
            QVERIFY(golden.open(QIODevice::ReadOnly));
            const QList<QByteArray> lines = golden.readAll().split('\n');
            const auto quoted = [](const QString& v) { return '"' + Sjis::encode(v).value() + '"'; };
            const auto line = [&](const QStringList& v) {
                QList<QByteArray> items = lines[1].chopped(1).split(',');
                items[0] = "\"\"";
                items[6] = quoted(v[0]);
                items[9] = quoted(v[1]);
                items[10] = quoted(v[2]);
                return items.join(',') + "\r\n";
            };
            QTemporaryDir fd;
            QFile file(QDir(fd.path()).filePath(QStringLiteral("Krnmerdt.csv")));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(lines[0] + '\n' + line(first) + line(second));
            file.close();
            insert(u(u"登録団体情報"), {{u(u"団体番号"), QStringLiteral("03003")}});
            const auto t = TransferImport::ImportTransferredSwimmers(fd.path(), QStringLiteral("03003"));
            QCOMPARE(!t.imported, onePerson);
            QCOMPARE(countRows(u(u"競技者情報")), onePerson ? 0 : 2);
        }
    }

    // A registration number is one athlete's. A row whose number an athlete stored
    // before holds (compared without blanks at either end), or an earlier row of
    // the table, is taken in without it, as a value the page refuses, and named with
    // the holder, who keeps it: a holder of another organisation with its own, one of
    // this run by its row. A number nobody holds is kept; one whose check digit fails
    // is emptied for that reason alone.
    void heldNumbersAreTakenInEmptyAndNamed_data()
    {
        QTest::addColumn<bool>("startedWithNumber");
        QTest::addColumn<QString>("storedNumber");   // the athlete stored before, of organisation 02002
        QTest::addColumn<QStringList>("numbers");    // MASTERBK's two rows
        QTest::addColumn<QStringList>("kept");       // what the two athletes are stored with
        QTest::addColumn<QStringList>("named");      // the lines emptied, after "'<MASTERBK>' の "
        const QString suzuki = u(u"鈴木　花子 (女, 1995/01/01)");
        QTest::newRow("held by an athlete stored before")
            << false << "1234568 " << QStringList{"1234568", "7654324"} << QStringList{"", "7654324"}
            << QStringList{u(u"1 件目の登録番号 1234568 は ") + suzuki + u(u" の登録番号です")};
        // Stored in digits of both widths: the same number to the check.
        QTest::newRow("held in mixed digit widths by an athlete stored before")
            << false << u(u"１2３4５6８") << QStringList{"1234568", "7654324"} << QStringList{"", "7654324"}
            << QStringList{u(u"1 件目の登録番号 1234568 は ") + suzuki + u(u" の登録番号です")};
        QTest::newRow("held in full-width digits between blanks")
            << false << u(u"　１２３４５６８ ") << QStringList{"7654324", "1234568"} << QStringList{"7654324", ""}
            << QStringList{u(u"2 件目の登録番号 1234568 は ") + suzuki + u(u" の登録番号です")};
        QTest::newRow("held by an athlete of another organisation")
            << true << " 1234568" << QStringList{"7654324", "1234568"} << QStringList{"7654324", ""}
            << QStringList{u(u"2 件目の登録番号 1234568 は ") + suzuki + u(u" (団体番号 02002) の登録番号です")};
        for (bool started : {false, true})
            QTest::addRow("two rows with one number%s", started ? ", several organisations" : "")
                << started << "1111114" << QStringList{"1234568", "1234568 "} << QStringList{"1234568", ""}
                << QStringList{u(u"2 件目の登録番号 1234568 は 1 件目 山田　太郎 (男, 1990/05/06) の登録番号です")};
        QTest::newRow("numbers nobody holds")
            << true << "1111114" << QStringList{"1234568", "7654324"} << QStringList{"1234568", "7654324"} << QStringList{};
        QTest::newRow("a held number whose check digit fails")
            << false << "1234567" << QStringList{"1234567", "7654324"} << QStringList{"", "7654324"}
            << QStringList{u(u"1 件目の登録番号 1234567 は ") + suzuki + u(u" の登録番号です")};
    }
    void heldNumbersAreTakenInEmptyAndNamed()
    {
        QFETCH(bool, startedWithNumber);
        QFETCH(QString, storedNumber);
        QFETCH(QStringList, numbers);
        QFETCH(QStringList, kept);
        QFETCH(QStringList, named);
        TestFolder tf;
        state().StartedWithTeamArg = startedWithNumber;
        existingTeam(QStringLiteral("01123"));
        insert(u(u"競技者情報"), {{u(u"団体番号"), u(u"02002")}, {u(u"登録番号"), storedNumber},
                                  {u(u"氏名漢字"), u(u"鈴木　花子　　　")}, {u(u"男女性別"), u(u"2")},
                                  {u(u"生年月日"), u(u"1995/01/01")}});
        state().CurrentTeamNo = QStringLiteral("01123");
        QTemporaryDir old;
        QVERIFY(writeSwimmers(old.path(), {swimmer(u(u"山田 太郎"), u(u"1"), u(u"90/05/06"), {{u(u"登録番号"), numbers[0]}}),
                                           swimmer(u(u"山田 次郎"), u(u"1"), u(u"91/01/01"), {{u(u"登録番号"), numbers[1]}})}));
        QVERIFY(writeTeam(old.path(), {}));

        User user;
        const ImportResult r = user.run(old.path());
        QCOMPARE(r.kind, ImportResult::Completed);
        QString expected = u(u"旧（ＭＳ－ＤＯＳ:「ＫＡＩＲＯＮ」)からのデータ取込処理が完了しました。");
        if (!named.isEmpty())
            expected += u(u"\r\n\r\n次の値は使えないため、空にして取り込みました。");
        for (const QString& line : named)
            expected += u(u"\r\n'") + QDir::toNativeSeparators(old.filePath(QStringLiteral("MASTERBK.DBF"))) + u(u"' の ") + line;
        QCOMPARE(r.text, expected);
        const auto stored = rows(u(u"競技者情報"));
        QCOMPARE(stored.size(), size_t(3));
        QCOMPARE(stored[0].value(u(u"登録番号")).toString(), storedNumber);
        QCOMPARE(stored[1].value(u(u"登録番号")).toString(), kept[0]);
        QCOMPARE(stored[2].value(u(u"登録番号")).toString(), kept[1]);
    }

    void secondRunStopsAtTheFirstSwimmerAndChangesNothing()
    {
        TestFolder tf;
        QTemporaryDir old;
        QVERIFY(writeSwimmers(old.path(), {fullSwimmer(), swimmer(u(u"李 明"), u(u"2"), u(u"14/12/31"))}));
        QVERIFY(writeTeam(old.path(), {fullTeam()}));
        User user;
        QCOMPARE(user.run(old.path()).kind, ImportResult::Completed);
        // The user changes the organisation's password afterwards.
        { Db db(DbFile::Main); db.execute(QStringLiteral("UPDATE 登録団体情報 SET 機密保護 = 'ABCD'")); }
        const auto before = snapshot();

        const ImportResult again = user.run(old.path());
        QCOMPARE(again.kind, ImportResult::Failed);
        QVERIFY2(again.text.contains(u(u"(ｴﾗｰ番号:　3022)\r\n'")) &&
                     again.text.endsWith(u(u"' の 1 件目と登録済みの競技者 (団体番号 01123): 山田　太郎 (男, 1990/05/06)")),
                 qPrintable(again.text));
        QCOMPARE(snapshot(), before);
        // A failed run does not block a later one over other tables.
        QVERIFY(writeSwimmers(old.path(), {swimmer(u(u"新人 一郎"), u(u"1"), u(u"05/05/05"))}));
        QCOMPARE(user.run(old.path()).kind, ImportResult::Completed);
        QCOMPARE(countRows(u(u"競技者情報")), 3);
    }

    void faultyTablesChangeNothing_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("says");
        QTest::newRow("no MASTERBK") << "no MASTERBK" << "MASTERBK.DBF";
        QTest::newRow("no TEAMBK") << "no TEAMBK" << "TEAMBK.DBF";
        QTest::newRow("no folder") << "no folder" << "MASTERBK.DBF";
        QTest::newRow("MASTERBK without 反映キー") << "MASTERBK column" << u(u"反映キー");
        QTest::newRow("TEAMBK without 連絡電話") << "TEAMBK column" << u(u"連絡電話");
        QTest::newRow("MASTERBK truncated") << "MASTERBK truncated" << u(u"途中で切れています");
        QTest::newRow("TEAMBK not a table") << "TEAMBK garbage" << u(u"dBASE IV のテーブル");
        QTest::newRow("MASTERBK with a record past its count") << "MASTERBK count" << u(u"ヘッダーと一致しません");
        // No field holds a control character: a NUL inside a value, not its padding.
        QTest::newRow("MASTERBK with a NUL in an address") << "MASTERBK NUL"
                                                         << u(u"MASTERBK.DBF' の 2 件目の「自宅住前」 の値に制御文字 (U+0000) があります。");
        QTest::newRow("TEAMBK with a tab in its name") << "TEAMBK tab"
                                                     << u(u"TEAMBK.DBF' の 1 件目の「団体名」 の値に制御文字 (U+0009) があります。");
    }
    void faultyTablesChangeNothing()
    {
        QFETCH(QString, fault);
        QFETCH(QString, says);
        TestFolder tf;
        existingTeam();
        existingSwimmer(QStringLiteral("01123"), u(u"前田　　花子　　　"), QStringLiteral("1995/01/01"));
        state().CurrentTeamNo = QStringLiteral("01123");
        QTemporaryDir old;
        QString folder = old.path();
        const QString master = old.filePath(QStringLiteral("MASTERBK.DBF"));
        const QString team = old.filePath(QStringLiteral("TEAMBK.DBF"));
        Row second = swimmer(u(u"李 明"), u(u"2"), u(u"14/12/31"));
        if (fault == "MASTERBK NUL")
            second.push_back({u(u"自住所上"), u(u"東京都") + QChar(0) + u(u"港区")});
        Row teamRow = fullTeam(QStringLiteral("02002"));
        if (fault == "TEAMBK tab")
            teamRow.push_back({u(u"団体名"), u(u"ナギサ\tスイミング")});
        QVERIFY(writeSwimmers(folder, {fullSwimmer(), second}, fault == "MASTERBK column" ? u(u"反映キー") : QString()));
        QVERIFY(writeTeam(folder, {teamRow}, fault == "TEAMBK column" ? u(u"連絡電話") : QString()));
        if (fault == "no MASTERBK")
            QVERIFY(QFile::remove(master));
        if (fault == "no TEAMBK")
            QVERIFY(QFile::remove(team));
        if (fault == "no folder")
            folder = old.filePath(QStringLiteral("nothing-here"));
        if (fault == "MASTERBK truncated") {
            QFile f(master);
            QVERIFY(f.open(QIODevice::ReadWrite));
            QVERIFY(f.resize(f.size() - 40));
        }
        if (fault == "MASTERBK count") {
            QFile f(master);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QByteArray bytes = f.readAll();
            f.close();
            DbaseWriter::put32(bytes, 4, 0);
            QVERIFY(DbaseWriter::saveBytes(master, bytes));
        }
        if (fault == "TEAMBK garbage")
            QVERIFY(DbaseWriter::saveBytes(team, QByteArray("団体番号,団体名\r\n")));
        const auto before = snapshot();

        User user;
        const ImportResult r = user.run(folder);
        QCOMPARE(r.kind, ImportResult::Failed);
        QCOMPARE(r.icon, MsgBox::Exclamation);
        QVERIFY2(r.text.contains(says), qPrintable(r.text));
        // The engine's form: the description, two line breaks, the number.
        QVERIFY2(QRegularExpression(QStringLiteral("\r\n\r\n\\d+$")).match(r.text).hasMatch(), qPrintable(r.text));
        // A fault of the tables as files is found before anything is asked; a value of
        // an athlete's record, while the athletes are stored (after the type is chosen).
        if (fault != "MASTERBK NUL")
            QVERIFY(user.choices.isEmpty());
        QCOMPARE(snapshot(), before);
        QCOMPARE(state().CurrentTeamNo, u(u"01123"));
    }

    // Athletes whose keys would pass the key range: none is added, and nothing else
    // changes.
    void keysPastTheKeyRangeChangeNothing()
    {
        TestFolder tf;
        existingTeam();
        state().CurrentTeamNo = QStringLiteral("01123");
        {
            Db db(DbFile::Main);
            db.execute(QStringLiteral("INSERT INTO sqlite_sequence (name, seq) VALUES ('競技者情報', 2147483646)"));
        }
        QTemporaryDir old;
        QVERIFY(writeSwimmers(old.path(), {fullSwimmer(), swimmer(u(u"李 明"), u(u"2"), u(u"14/12/31"))}));
        QVERIFY(writeTeam(old.path(), {fullTeam()}));
        const auto before = snapshot();

        User user;
        const ImportResult r = user.run(old.path());
        QCOMPARE(r.kind, ImportResult::Failed);
        QCOMPARE(r.text, u(u"競技者番号（SeqNo）が上限の 2147483647 を超えるため、これ以上競技者を登録できません。\r\n\r\n6"));
        QCOMPARE(snapshot(), before);
        QCOMPARE(countRows(u(u"競技者情報")), 0);
    }

    void wrongNumberLengthIsRefusedBeforeAnyWrite_data()
    {
        QTest::addColumn<QString>("number");
        QTest::newRow("four") << "1123";
        QTest::newRow("six") << "011230";
        QTest::newRow("empty") << "";
        QTest::newRow("four after a blank") << " 1123";
    }
    void wrongNumberLengthIsRefusedBeforeAnyWrite()
    {
        QFETCH(QString, number);
        TestFolder tf;
        existingTeam();
        state().CurrentTeamNo = QStringLiteral("01123");
        QTemporaryDir old;
        QVERIFY(writeSwimmers(old.path(), {fullSwimmer()}));
        QVERIFY(writeTeam(old.path(), {fullTeam(number)}));
        const auto before = snapshot();

        User user;
        const ImportResult r = user.run(old.path());
        QCOMPARE(r.kind, ImportResult::Failed);
        QCOMPARE(r.icon, MsgBox::Exclamation);
        QVERIFY2(r.text.contains(u(u"団体番号「") + number + u(u"」が５桁ではありません")), qPrintable(r.text));
        QVERIFY(user.choices.isEmpty()); // not even asked for the type
        QCOMPARE(snapshot(), before);
        QCOMPARE(state().CurrentTeamNo, u(u"01123"));
    }

    void emptyTeamTableKeepsTheTeam()
    {
        TestFolder tf;
        existingTeam();
        existingSwimmer(QStringLiteral("05555"), u(u"前田　　花子　　　"), QStringLiteral("1995/01/01"));
        state().CurrentTeamNo = QStringLiteral("01123");
        state().ResponsibleDisciplineNo = 4;
        QTemporaryDir old;
        QVERIFY(writeSwimmers(old.path(), {fullSwimmer()}));
        QVERIFY(writeTeam(old.path(), {}));
        const auto teamBefore = rows(u(u"登録団体情報"));

        User user;
        const ImportResult r = user.run(old.path());
        QCOMPARE(r.kind, ImportResult::Completed);
        QVERIFY(!r.teamWritten);
        QVERIFY(user.choices.isEmpty());
        QCOMPARE(rows(u(u"登録団体情報")), teamBefore);
        QCOMPARE(state().CurrentTeamNo, u(u"01123"));
        QCOMPARE(state().ResponsibleDisciplineNo, 4);
        // Every athlete carries the current organisation's number.
        QCOMPARE(countRows(u(u"競技者情報")), 2);
        QCOMPARE(countRows(u(u"競技者情報"), QStringLiteral("団体番号 = '01123'")), 2);
    }

    void severalTeamsWithoutANumberKeepTheAthletesNumbers()
    {
        // Started with a number, no organisation current and TEAMBK empty: there is
        // no number to give, so the athletes brought in keep the ones they carry, and
        // the athlete stored before keeps its own.
        TestFolder tf;
        state().StartedWithTeamArg = true;
        state().CurrentTeamNo = QString();
        existingTeam(QStringLiteral("01123"));
        existingSwimmer(QStringLiteral("05555"), u(u"前田　　花子　　　"), QStringLiteral("1995/01/01"));
        QTemporaryDir old;
        QVERIFY(writeSwimmers(old.path(), {fullSwimmer()}));
        QVERIFY(writeTeam(old.path(), {}));
        User user;
        QCOMPARE(user.run(old.path()).kind, ImportResult::Completed);
        state().StartedWithTeamArg = false;
        QCOMPARE(countRows(u(u"競技者情報")), 2);
        QCOMPARE(countRows(u(u"競技者情報"), QStringLiteral("団体番号 = '05555'")), 1);
        QCOMPARE(countRows(u(u"競技者情報"), QStringLiteral("団体番号 = '09001'")), 1);
    }

    void emptyTablesWriteNothing()
    {
        TestFolder tf;
        existingTeam();
        existingSwimmer(QStringLiteral("05555"), u(u"前田　　花子　　　"), QStringLiteral("1995/01/01"));
        QTemporaryDir old;
        QVERIFY(writeSwimmers(old.path(), {}));
        QVERIFY(writeTeam(old.path(), {}));
        const auto before = snapshot();
        User user;
        const ImportResult r = user.run(old.path());
        QCOMPARE(r.kind, ImportResult::Completed);
        QCOMPARE(r.oldSwimmerRows, 0);
        QCOMPARE(snapshot(), before);
    }

    void emptyTeamTableGetsARow()
    {
        TestFolder tf;
        QTemporaryDir old;
        QVERIFY(writeSwimmers(old.path(), {}));
        QVERIFY(writeTeam(old.path(), {fullTeam()}));
        User user;
        user.teamType = 0;
        QCOMPARE(user.run(old.path()).kind, ImportResult::Completed);
        const auto teams = rows(u(u"登録団体情報"));
        QCOMPARE(teams.size(), size_t(1));
        QCOMPARE(teams[0].value(u(u"団体番号")).toString(), u(u"01123"));
        QCOMPARE(teams[0].value(u(u"所属区分")).toString(), u(u"0"));
        // Columns the import does not set take the schema's defaults in a new row.
        QVERIFY(teams[0].value(u(u"個参加費")).isNull());
        QCOMPARE(teams[0].value(u(u"申請ステータス")).toInt(), 0);
    }

    void withoutRegisteredSwimmersTheExportDateStays()
    {
        TestFolder tf;
        existingTeam();
        state().TeamRegStatus = QStringLiteral("0");
        QTemporaryDir old;
        Row a = fullSwimmer();
        for (auto& [name, value] : a)
            if (name == u(u"状態管理"))
                value = QStringLiteral("1");
        QVERIFY(writeSwimmers(old.path(), {a}));
        QVERIFY(writeTeam(old.path(), {fullTeam()}));
        User user;
        QCOMPARE(user.run(old.path()).kind, ImportResult::Completed);
        const auto teams = rows(u(u"登録団体情報"));
        compareFields(teams[0], {{u(u"登録管理"), u(u"0")}, {u(u"エクスポート日付"), u(u"2001-03-01 00:00:00")}});
        QCOMPARE(state().TeamRegStatus, u(u"0"));
        QVERIFY(rows(u(u"競技者情報"))[0].value(u(u"エクスポート日付")).isNull());
    }

    // With one organisation the question counts the athletes stored before whose
    // number the import changes, by the rule the numbering then changes them: every
    // one that does not hold the number given as it stands, one without a number
    // included. A number with a blank more, and none where none is given, change.
    void renumberingIsCountedAsItIsWritten_data()
    {
        QTest::addColumn<QString>("teamBk");   // TEAMBK's number; Null: no row
        QTest::addColumn<QString>("current");  // the current organisation
        QTest::addColumn<QStringList>("stored"); // the athletes' numbers; Null: none
        QTest::addColumn<int>("changed");
        const QString none;
        QTest::newRow("a blank before a number")
            << u(u"01123") << u(u"01123") << QStringList{u(u" 01123"), u(u"01123"), u(u"05555")} << 2;
        QTest::newRow("TEAMBK's number with a blank before")
            << u(u" 01123") << u(u"01123") << QStringList{u(u"01123"), u(u" 01123")} << 1;
        // No number to give (no TEAMBK row, no organisation current): every athlete
        // would be left in no organisation, so the import refuses (changed -1).
        QTest::newRow("no number given, one athlete without")
            << none << none << QStringList{none, QString(QLatin1String(""))} << -1;
    }
    void renumberingIsCountedAsItIsWritten()
    {
        QFETCH(QString, teamBk);
        QFETCH(QString, current);
        QFETCH(QStringList, stored);
        QFETCH(int, changed);
        TestFolder tf;
        if (!teamBk.isNull())
            existingTeam(QStringLiteral("01123"));
        state().CurrentTeamNo = current;
        for (qsizetype i = 0; i < stored.size(); ++i)
            existingSwimmer(stored[i], u(u"前田　　花子") + QString::number(i), QStringLiteral("1995/01/01"));
        QCOMPARE(countRows(u(u"競技者情報"), QStringLiteral("団体番号 IS NULL")),
                 int(std::count_if(stored.cbegin(), stored.cend(), [](const QString& n) { return n.isNull(); })));
        QTemporaryDir old;
        QVERIFY(writeSwimmers(old.path(), {fullSwimmer()}));
        QVERIFY(writeTeam(old.path(), teamBk.isNull() ? std::vector<Row>{} : std::vector<Row>{fullTeam(teamBk)}));

        User user;
        if (changed < 0) {
            const ImportResult r = user.run(old.path());
            QCOMPARE(r.kind, ImportResult::Failed);
            QCOMPARE(r.text, noCurrentTeamText(current));
            QVERIFY(user.questions.isEmpty());
            QCOMPARE(countRows(u(u"競技者情報")), int(stored.size()));
            QCOMPARE(countRows(u(u"競技者情報"), QStringLiteral("団体番号 IS NULL")), 1);
            return;
        }
        QCOMPARE(user.run(old.path()).kind, ImportResult::Completed);
        QCOMPARE(user.questions.size(), 1);
        const QRegularExpressionMatch told =
            QRegularExpression(u(u"登録済みの競技者 (\\d+) 件の団体番号は .* に付け直されます")).match(user.questions[0]);
        QVERIFY2(told.hasMatch(), qPrintable(user.questions[0]));
        QCOMPARE(told.captured(1).toInt(), changed);
        // What the numbering changed: the athletes stored before, in their order.
        const QString given = teamBk.isNull() ? QString(QLatin1String("")) : teamBk;
        const auto after = rows(u(u"競技者情報"));
        int differ = 0;
        for (qsizetype i = 0; i < stored.size(); ++i) {
            const QVariant number = after[size_t(i)].value(u(u"団体番号"));
            QVERIFY(!number.isNull());
            QCOMPARE(number.toString(), given);
            differ += stored[i].isNull() || stored[i] != given ? 1 : 0;
        }
        QCOMPARE(differ, changed);
    }

    // Several organisations, the current one's record deleted (on another
    // computer, say), an old folder without its organisation table: its athletes
    // would take a number no organisation carries, so the import refuses and
    // stores nothing.
    void severalTeamsTheCurrentRecordGone()
    {
        TestFolder tf;
        state().StartedWithTeamArg = true;
        existingTeam(QStringLiteral("01123"));
        existingSwimmer(QStringLiteral("01123"), u(u"前田　　花子　　　"), QStringLiteral("1995/01/01"));
        state().CurrentTeamNo = QStringLiteral("27001");
        QTemporaryDir old;
        QVERIFY(writeSwimmers(old.path(), {fullSwimmer()}));
        QVERIFY(writeTeam(old.path(), {}));
        User user;
        const ImportResult r = user.run(old.path());
        QCOMPARE(r.kind, ImportResult::Failed);
        QCOMPARE(r.text, noCurrentTeamText(QStringLiteral("27001")));
        QVERIFY(user.questions.isEmpty());
        QCOMPARE(countRows(u(u"競技者情報")), 1);
    }

    // A database of several organisations, whether the program was started with a
    // number or not: only the imported organisation's row and this run's athletes
    // change, and the question says so with the counts.
    void severalTeamsKeepTheOthers_data()
    {
        QTest::addColumn<bool>("startedWithNumber");
        QTest::newRow("started with a number") << true;
        QTest::newRow("started without one") << false;
    }
    void severalTeamsKeepTheOthers()
    {
        QFETCH(bool, startedWithNumber);
        TestFolder tf;
        state().StartedWithTeamArg = startedWithNumber;
        existingTeam(QStringLiteral("01123"));
        existingTeam(QStringLiteral("02002"));
        existingSwimmer(QStringLiteral("01123"), u(u"前田　　花子　　　"), QStringLiteral("1995/01/01"));
        existingSwimmer(QStringLiteral("02002"), u(u"後藤　　花子　　　"), QStringLiteral("1996/01/01"));
        state().CurrentTeamNo = QStringLiteral("02002");
        const auto first = rows(u(u"登録団体情報"), QStringLiteral("団体番号 = '01123'"));

        QTemporaryDir old;
        QVERIFY(writeSwimmers(old.path(), {fullSwimmer()}));
        QVERIFY(writeTeam(old.path(), {fullTeam(QStringLiteral("02002"))}));
        User user;
        QCOMPARE(user.run(old.path()).kind, ImportResult::Completed);
        QCOMPARE(user.questions,
                 QStringList{QStringLiteral("旧（ＭＳ－ＤＯＳ:「ＫＡＩＲＯＮ」)のﾃﾞｰﾀを取り込みます。\r"
                                            "旧ﾃﾞｰﾀの競技者 1 件を団体番号 02002 で追加します。\r"
                                            "団体番号 02002 の団体情報は旧ﾃﾞｰﾀの内容で上書きされ、"
                                            "その団体のシステムパスワードは初期パスワードになります。\r"
                                            "他の団体 1 件と、その競技者 1 件は変わりません。\r"
                                            "よろしいですか?")});

        // The imported organisation's own row is rewritten; the first row is not.
        QCOMPARE(rows(u(u"登録団体情報"), QStringLiteral("団体番号 = '01123'")), first);
        const auto mine = rows(u(u"登録団体情報"), QStringLiteral("団体番号 = '02002'"));
        QCOMPARE(mine.size(), size_t(1));
        QCOMPARE(mine[0].value(u(u"団体名")).toString(), u(u"ナギサスイミング"));
        // Only this run's athlete is renumbered.
        const auto swimmers = rows(u(u"競技者情報"));
        QCOMPARE(swimmers.size(), size_t(3));
        QCOMPARE(swimmers[0].value(u(u"団体番号")).toString(), u(u"01123"));
        QCOMPARE(swimmers[1].value(u(u"団体番号")).toString(), u(u"02002"));
        QCOMPARE(swimmers[2].value(u(u"団体番号")).toString(), u(u"02002"));

        // A number not in the database gets a row of its own.
        QVERIFY(writeSwimmers(old.path(), {swimmer(u(u"李 明"), u(u"2"), u(u"14/12/31"))}));
        QVERIFY(writeTeam(old.path(), {fullTeam(QStringLiteral("03003"))}));
        const ImportResult beside = user.run(old.path());
        QCOMPARE(beside.kind, ImportResult::Completed);
        QCOMPARE(user.questions.last(),
                 QStringLiteral("旧（ＭＳ－ＤＯＳ:「ＫＡＩＲＯＮ」)のﾃﾞｰﾀを取り込みます。\r"
                                "旧ﾃﾞｰﾀの競技者 1 件を団体番号 03003 で追加します。\r"
                                "団体番号 03003 の団体情報を旧ﾃﾞｰﾀの内容で追加し、"
                                "その団体のシステムパスワードは初期パスワードになります。\r"
                                "他の団体 2 件と、その競技者 3 件は変わりません。\r"
                                "よろしいですか?"));
        QCOMPARE(countRows(u(u"登録団体情報")), 3);
        QCOMPARE(rows(u(u"登録団体情報"), QStringLiteral("団体番号 = '01123'")), first);
        QCOMPARE(countRows(u(u"競技者情報"), QStringLiteral("団体番号 = '03003'")), 1);
        QCOMPARE(countRows(u(u"競技者情報"), QStringLiteral("団体番号 = '02002'")), 2);
        // The program goes on working on the organisation it works on, and says so:
        // the club's record opens with the club's own start and password.
        QCOMPARE(state().CurrentTeamNo, u(u"02002"));
        QVERIFY2(beside.text.contains(u(u"処理する団体は「02002」のままです。団体番号「03003」の団体の処理は")),
                 qPrintable(beside.text));
    }

    void noTypeChosenWritesNothing()
    {
        TestFolder tf;
        existingTeam();
        QTemporaryDir old;
        QVERIFY(writeSwimmers(old.path(), {fullSwimmer()}));
        QVERIFY(writeTeam(old.path(), {fullTeam()}));
        const auto before = snapshot();
        User user;
        user.teamType = -1;
        QCOMPARE(user.run(old.path()).kind, ImportResult::Declined);
        QCOMPARE(snapshot(), before);
    }
};

QTEST_MAIN(TestOldImport)
#include "tst_oldimport.moc"
