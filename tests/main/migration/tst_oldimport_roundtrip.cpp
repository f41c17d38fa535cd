// Athletes taken in from the old edition's tables, opened on the athlete page of
// the registration screen and saved there without an edit: the page shows the
// names as imported, and the save keeps every field the page shows.
#include "Clock.h"
#include "FormMAIN1.h"
#include "OLDATAR.h"
#include "OldTablesFixture.h"
#include "RegistrationKit.h"
#include "SwimmerPage.h"
#include "SwimmerPicker.h"

#include <QtTest>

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
    r.insert(r.end(), more.begin(), more.end());
    return r;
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
    MsgBox::expect(samePersonQuestion(family, given), MsgBox::Exclamation, MsgBox::AnsYes, QStringLiteral("KAIRON/Win"));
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
    // every field the page shows as it was; values longer than the page's boxes
    // come in cut as the page cuts them, and the closing message names them.
    void importOpenSave_data()
    {
        QTest::addColumn<QString>("oldName");
        QTest::addColumn<QString>("oldKana");
        QTest::addColumn<QString>("oldKey");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("family");
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("boundary");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("storedAddress");
        QTest::addColumn<QString>("cutLine");
        QTest::newRow("three and one: eight cells") << u(u"長谷川 一") << u(u"ﾊｾｶﾞﾜ ﾊｼﾞﾒ") << u(u"1100506長谷川 一")
            << u(u"東京都千代田区") << u(u"長谷川") << u(u"一") << u(u"長谷川　一　　　") << "3"
            << u(u"1100506長谷川一") << u(u"東京都千代田区") << QString();
        QTest::newRow("three and three: joined") << u(u"長谷川 京一郎") << u(u"ﾊｾｶﾞﾜ ｷｮｳｲﾁﾛｳ")
            << u(u"1/10/05/06 長谷川　京一郎") << QString() << u(u"長谷川") << u(u"京一郎") << u(u"長谷川京一郎") << "3"
            << u(u"1100506長谷川京一郎") << QString() << QString();
        QTest::newRow("one and two") << u(u"林 太郎") << u(u"ﾊﾔｼ ﾀﾛｳ") << u(u"1100506林太郎") << QString()
            << u(u"林") << u(u"太郎") << u(u"林　　太郎　　　") << "1" << u(u"1100506林太郎") << QString() << QString();
        // A blank and 14 full-width characters, 29 display bytes: the first 26 bytes
        // once trimmed.
        QTest::newRow("address past its box") << u(u"山田 花") << u(u"ﾔﾏﾀﾞ ﾊﾅ") << u(u"1100506山田花")
            << u(u" 東京都千代田区千代田一丁目一")
            << u(u"山田") << u(u"花") << u(u"山田　　花　　　") << "2" << u(u"1100506山田花")
            << u(u"東京都千代田区千代田一丁目") << u(u"1 件目 山田　　花: 自宅住前");
        QTest::newRow("names past their boxes") << u(u"ABCDEFGHIJ KLM") << u(u"ｱｲｳｴｵｶｷｸｹｺ ｻｼｽ")
            << u(u"1100506ABCDEFGHKLM") << QString() << u(u"ABCDEFGH") << u(u"KLM") << u(u"ABCDEFGHKLM") << "8"
            << u(u"1100506ABCDEFGHKLM") << QString() << u(u"1 件目 ABCDEFGHKLM: 氏名漢字、氏名カナ");
    }
    void importOpenSave()
    {
        QFETCH(QString, oldName);
        QFETCH(QString, oldKana);
        QFETCH(QString, oldKey);
        QFETCH(QString, address);
        QFETCH(QString, family);
        QFETCH(QString, given);
        QFETCH(QString, stored);
        QFETCH(QString, boundary);
        QFETCH(QString, key);
        QFETCH(QString, storedAddress);
        QFETCH(QString, cutLine);
        TestFolder folder;
        Clock::setFixed(QDateTime(QDate(2026, 6, 1), QTime(10, 0)));
        kit::insertTeam(kit::validTeam(kTeam));
        state().CurrentTeamNo = kTeam;
        state().ResponsibleDisciplineNo = 1;
        QTemporaryDir old;
        QVERIFY(OldFixture::writeSwimmers(old.path(), {oldSwimmer(oldName, oldKana, oldKey, {{u(u"自住所上"), address}})}));
        QVERIFY(OldFixture::writeTeam(old.path(), {}));
        const OLDATAR::ImportResult r = OLDATAR::ImportOldVersionData(
            old.path(), {false, kTeam}, [](const Question&) { return int(MsgBox::AnsYes); },
            [](const QString&, const QString&) { return 7; });
        QCOMPARE(r.kind, OLDATAR::ImportResult::Completed);
        const QString done = OLDATAR::completionText();
        if (cutLine.isEmpty())
            QCOMPARE(r.text, done);
        else
            QCOMPARE(r.text, done + u(u"\r\n\r\n登録画面の桁数を超える値は、画面の桁数に切り詰めて取り込みました (1 名):\r\n") +
                                 cutLine);

        const QVariantMap imported = swimmerNamed(stored);
        QVERIFY2(!imported.isEmpty(), qPrintable(stored));
        QCOMPARE(imported.value(u(u"氏名編集")).toString(), stored);
        QCOMPARE(imported.value(u(u"氏名境界")).toString(), boundary);
        QCOMPARE(imported.value(u(u"反映キー")).toString(), key);
        QCOMPARE(imported.value(u(u"自宅住前")).toString(), storedAddress);

        FormMAIN1& f = kit::openScreen();
        kit::click(f.競技者登録);
        QCoreApplication::processEvents();
        openAndSave(f, family, given);
        compareAfterSave(imported, swimmerNamed(stored));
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
