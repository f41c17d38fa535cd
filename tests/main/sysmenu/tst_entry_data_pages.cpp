// The system menu's tabs "競技会ﾃﾞｰﾀ作成" and "リレーﾃﾞｰﾀ作成" driven as a user drives
// them: the questions, the notices, the files on the floppy folder, the athlete
// and entry counts and the count panel.
#include "MenuKit.h"

#include "EntryFilesFixture.h"
#include "EntryCountPanel.h"
#include "EntryDataPage.h"
#include "RelayDataPage.h"
#include "Sjis.h"

#include <QDir>
#include <QLabel>
#include <QtTest>

using namespace menukit;
using EntryFiles::filesIn;
using Fixture::fileBytes;
using Fixture::golden;
using Fixture::writeBytes;

namespace {

const QString kTitle = QStringLiteral("KAIRON/Win");

QString floppy(const TestFolder& f, const char* name = nullptr)
{
    const QString dir = f.file(QStringLiteral("floppy"));
    return name ? QDir(dir).filePath(QString::fromUtf8(name)) : dir;
}

QString label(QWidget& w, const QString& name) { return findControl<QLabel>(w, name)->text(); }

// The 69 cells of the count panel as shown, "index=text" for those not "0".
QString panelText(QWidget& w)
{
    QStringList out;
    for (int i = 0; i <= 68; ++i) {
        const QString t = label(w, QStringLiteral("Label90(%1)").arg(i));
        if (t != QLatin1String("0"))
            out.append(QStringLiteral("%1=%2").arg(i).arg(t));
    }
    return out.join(QLatin1Char(' '));
}

void expectEntryQuestion(int answer)
{
    MsgBox::expect(s("競技会（大会）参加個人データのFDへの書き出しを行いますか？"), MsgBox::Information, answer, kTitle);
}

// Athletes 2 and 8 of the entry fixture given the school category and grade they
// lack, and 8 the sex and kana name: the export names athletes without them and
// writes nothing.
void completeEntrants()
{
    Db(DbFile::Main).execute(s("UPDATE 競技者情報 SET 男女性別 = '2', 選手学種 = '4', 選手学年 = '1' WHERE SeqNo IN (2, 8)"));
    Db(DbFile::Main).execute(s("UPDATE 競技者情報 SET 氏名カナ = 'ﾌﾒｲ ｾｲﾍﾞﾂ' WHERE SeqNo = 8"));
}

// The golden entry file of 01123 with athletes 2 and 8 completed so.
QByteArray completedEntries()
{
    QByteArray g = golden("rizaruto_01123.csv");
    const auto sjis = [](const QString& t) { return Sjis::encode(t).value(); };
    g.replace(sjis(s("#NULL#,#NULL#,\"                      1\"")), sjis(s("\"1\",\"4\",\"                      1\"")));
    g.replace(sjis(s("\"性別　不明\",#NULL#,#NULL#,\" \",\"1991/02/02\",#NULL#,#NULL#,")),
              sjis(s("\"性別　不明\",\"ﾌﾒｲ ｾｲﾍﾞﾂ\",#NULL#,\"2\",\"1991/02/02\",\"1\",\"4\",")));
    return g;
}

void expectRelayQuestion(int answer)
{
    MsgBox::expect(s("競技会（大会）参加リレーデータを作成しますか？"), MsgBox::Information, answer, kTitle);
}

FormTMENU& openEntryTab(const TestFolder& folder, int tab)
{
    FormTMENU& menu = openMenu(folder);
    menu.showPage(0, tab);
    return menu;
}

} // namespace

class TestEntryDataPages : public QObject {
    Q_OBJECT
private slots:
    void pagesAsBuilt()
    {
        TestFolder folder;
        EntryFiles::all();
        state().CurrentTeamNo = QStringLiteral("01123");
        FormTMENU& menu = openMenu(folder);
        auto* entry = menu.page<EntryDataPage>();
        auto* relay = menu.page<RelayDataPage>();
        QVERIFY(entry && relay);
        QCOMPARE(menu.SSTab2->widget(1), entry);
        QCOMPARE(menu.SSTab2->widget(2), relay);
        QCOMPARE(entry->TitleLabel->text(), s("競 技 会（大会）参 加 個 人 デ ー タ 作 成 処 理"));
        QCOMPARE(entry->GuideLabel->text(), s("書き出すディレクトリーを指定して実行を押してください"));
        QCOMPARE(entry->大会データ作成->text(), s("実　行"));
        QCOMPARE(relay->TitleLabel->text(), s("競 技 会（大会）参 加  リ レ ー デ ー タ 作 成 処 理"));
        QCOMPARE(relay->btnExpRData->text(), s("実　行"));
        QCOMPARE(entry->Drive2->folder(), floppy(folder));
        QCOMPARE(entry->panel->SSTab8->count(), 3);
        const QStringList tabs = {s("男子参加数"), s("女子参加数"), s("合計参加数")};
        for (int t = 0; t < 3; ++t) {
            QCOMPARE(entry->panel->SSTab8->tabText(t), tabs[t]);
            // Each tab holds its 22 event cells and its relay cell.
            for (int k = 1; k <= 22; ++k)
                QVERIFY(entry->panel->SSTab8->widget(t)->isAncestorOf(entry->panel->Label90[std::size_t(k - 1 + 22 * t)]));
            QVERIFY(entry->panel->SSTab8->widget(t)->isAncestorOf(entry->panel->Label90[std::size_t(66 + t)]));
        }
        // The relay list as the menu read it.
        QCOMPARE(column(list(menu, "vaSpread5"), 5), (QStringList{s("みなとＡ"), s("ﾐﾅﾄB")}));
    }

    // Yes: both files in the floppy folder, the athletes of the organisation, the
    // entries written and the panel by event and sex. A later export without relay
    // entries shows the relay cells 0.
    void individualExport()
    {
        TestFolder folder;
        EntryFiles::all();
        state().CurrentTeamNo = QStringLiteral("01123");
        FormTMENU& menu = openEntryTab(folder, 1);
        MsgBox::scriptBegin();
        // Athletes lacking a required value are named, found as the file is
        // composed; nothing is written (no file left under a hidden name either)
        // and the page keeps what it showed.
        const QString countShown = label(menu, QStringLiteral("Label14"));
        expectEntryQuestion(MsgBox::AnsYes);
        MsgBox::expect(s("漢字氏名、性別、生年月日、学種、学年のいずれかが入力されていないか、競技者登録で受け付けない値の競技者がエントリーされています (2 名)。\r\n"
                         "競技者登録で入力してから、もう一度実行してください。\r\n"
                         "鈴木　花子 (女, 1992/12/01): 学種\r\n性別　不明 (性別なし, 1991/02/02): 氏名カナ、性別、学種"),
                       MsgBox::Exclamation, MsgBox::AnsOK, kTitle);
        click(menu, "大会データ作成");
        VERIFY_BOXES();
        QVERIFY(!QFileInfo::exists(floppy(folder)) ||
                QDir(floppy(folder)).entryList(QDir::Files | QDir::Hidden | QDir::System).isEmpty());
        QCOMPARE(label(menu, QStringLiteral("Label7")), QString());
        QCOMPARE(label(menu, QStringLiteral("Label14")), countShown);

        completeEntrants();
        expectEntryQuestion(MsgBox::AnsYes);
        MsgBox::expect(s("競技会（大会）参加個人データのFDへの書き出しを終了しました。"), MsgBox::Information, MsgBox::AnsOK, kTitle);
        click(menu, "大会データ作成");
        VERIFY_BOXES();
        COMPARE_FILE(fileBytes(floppy(folder, "Teamdt.csv")), golden("teamdt_01123.csv"));
        COMPARE_FILE(fileBytes(floppy(folder, "RIZARUTO.csv")), completedEntries());
        QCOMPARE(filesIn(floppy(folder)), (QStringList{QStringLiteral("RIZARUTO.csv"), QStringLiteral("Teamdt.csv")}));
        QCOMPARE(label(menu, QStringLiteral("Label14")), QStringLiteral("8"));
        QCOMPARE(label(menu, QStringLiteral("Label7")), QStringLiteral("6"));
        // Men: event 1 and 5; women: event 1 and 22; all: event 1 twice, 5 and 22;
        // relay: two women.
        QCOMPARE(panelText(menu), QStringLiteral("0=1 4=1 22=1 43=1 44=2 48=1 65=1 67=2 68=2"));

        Db(DbFile::Main).execute(s("UPDATE 競技者情報 SET 大会申込 = '1' WHERE SeqNo IN (2, 8)"));
        expectEntryQuestion(MsgBox::AnsYes);
        MsgBox::expect(s("競技会（大会）参加個人データのFDへの書き出しを終了しました。"), MsgBox::Information, MsgBox::AnsOK, kTitle);
        click(menu, "大会データ作成");
        VERIFY_BOXES();
        QCOMPARE(label(menu, QStringLiteral("Label7")), QStringLiteral("4"));
        QCOMPARE(panelText(menu), QStringLiteral("0=1 4=1 22=2 44=3 48=1"));
    }

    void nothingWritten_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("notice");
        QTest::newRow("No to the question") << QString() << int(MsgBox::AnsNo) << QString();
        // The organisation's athletes changed since the menu listed them.
        QTest::newRow("no athlete") << s("DELETE FROM 競技者情報 WHERE 団体番号 = '01123'") << int(MsgBox::AnsYes)
                                    << s("競技者データはありません。");
        QTest::newRow("no athlete entered") << s("UPDATE 競技者情報 SET 大会申込 = '' WHERE 異動済み = '0'") << int(MsgBox::AnsYes)
                                            << s("エントリーされている選手データはありません。");
    }

    // No file and no label changed.
    void nothingWritten()
    {
        QFETCH(QString, change);
        QFETCH(int, answer);
        QFETCH(QString, notice);
        TestFolder folder;
        EntryFiles::all();
        state().CurrentTeamNo = QStringLiteral("01123");
        FormTMENU& menu = openEntryTab(folder, 1);
        if (!change.isEmpty())
            Db(DbFile::Main).execute(change);
        MsgBox::scriptBegin();
        expectEntryQuestion(answer);
        if (!notice.isEmpty())
            MsgBox::expect(notice, MsgBox::Information, MsgBox::AnsOK, kTitle);
        click(menu, "大会データ作成");
        VERIFY_BOXES();
        QVERIFY(!QFileInfo::exists(floppy(folder)) || filesIn(floppy(folder)).isEmpty());
        QCOMPARE(label(menu, QStringLiteral("Label14")), QString());
        QCOMPARE(label(menu, QStringLiteral("Label7")), QString());
        QCOMPARE(label(menu, QStringLiteral("Label90(68)")), QString());
    }

    // A value the file cannot carry: the failure in the export's box (its text, two
    // line breaks, the writer; information icon, the program's title), no file
    // written, and no entry counted as written.
    void refusedValue()
    {
        TestFolder folder;
        EntryFiles::all();
        completeEntrants();
        Db(DbFile::Main).execute(s("UPDATE 競技者情報 SET 氏名漢字 = '鈴木　\"花子\"' WHERE SeqNo = 2"));
        state().CurrentTeamNo = QStringLiteral("01123");
        FormTMENU& menu = openEntryTab(folder, 1);
        QDir().mkpath(floppy(folder));
        writeBytes(floppy(folder, "Teamdt.csv"), "old team");
        MsgBox::scriptBegin();
        expectEntryQuestion(MsgBox::AnsYes);
        MsgBox::expectAny();
        click(menu, "大会データ作成");
        VERIFY_BOXES();
        const auto& shown = MsgBox::shownBoxes();
        QCOMPARE(shown.size(), 2);
        QVERIFY2(shown[1].text.startsWith(s("団体番号 01123 SeqNo 2 の競技者 の「氏名漢字」")), qPrintable(shown[1].text));
        QVERIFY(shown[1].text.endsWith(QStringLiteral("\n\nFdEntrySub::FDEntry")));
        QCOMPARE(shown[1].icon, MsgBox::Information);
        QCOMPARE(shown[1].title, QStringLiteral("KAIRON"));
        QCOMPARE(filesIn(floppy(folder)), QStringList{QStringLiteral("Teamdt.csv")});
        QCOMPARE(fileBytes(floppy(folder, "Teamdt.csv")), QByteArray("old team"));
        QCOMPARE(label(menu, QStringLiteral("Label14")), QStringLiteral("8"));
        QCOMPARE(label(menu, QStringLiteral("Label7")), QStringLiteral("0"));
        QCOMPARE(panelText(menu), QString());
    }

    void relayExport()
    {
        TestFolder folder;
        EntryFiles::all();
        state().CurrentTeamNo = QStringLiteral("01123");
        FormTMENU& menu = openEntryTab(folder, 2);
        MsgBox::scriptBegin();
        expectRelayQuestion(MsgBox::AnsNo);
        click(menu, "btnExpRData");
        VERIFY_BOXES();
        QVERIFY(!QFileInfo::exists(floppy(folder, "RELAYENT.csv")));

        expectRelayQuestion(MsgBox::AnsYes);
        MsgBox::expect(s("競技会（大会）参加リレーデータ作成を終了しました。"), MsgBox::Information, MsgBox::AnsOK, kTitle);
        click(menu, "btnExpRData");
        VERIFY_BOXES();
        COMPARE_FILE(fileBytes(floppy(folder, "Teamdt.csv")), golden("teamdt_01123.csv"));
        COMPARE_FILE(fileBytes(floppy(folder, "RELAYENT.csv")), golden("relayent_01123.csv"));
        // The individual-entry labels are not the relay export's.
        QCOMPARE(label(menu, QStringLiteral("Label7")), QString());
    }

    // The list decides, as the menu last filled it: teams saved since then are not
    // seen; teams deleted since then make the relay writer fail, and then neither
    // file is written.
    void relayListDecides()
    {
        TestFolder folder;
        EntryFiles::organisations();
        EntryFiles::swimmers();
        state().CurrentTeamNo = QStringLiteral("01123");
        FormTMENU& menu = openEntryTab(folder, 2);
        EntryFiles::relays();
        MsgBox::scriptBegin();
        expectRelayQuestion(MsgBox::AnsYes);
        MsgBox::expect(s("リレーエントリーデータはありません。"), MsgBox::Information, MsgBox::AnsOK, kTitle);
        click(menu, "btnExpRData");
        VERIFY_BOXES();
        QVERIFY(!QFileInfo::exists(floppy(folder)) || filesIn(floppy(folder)).isEmpty());

        menu.LoadSubmissionLists();
        Db(DbFile::Main).execute(s("DELETE FROM リレーエントリー"));
        expectRelayQuestion(MsgBox::AnsYes);
        MsgBox::expect(s("カレント レコードがありません。\n\nFDEntrySub::FDRelay"), MsgBox::Information, MsgBox::AnsOK,
                       QStringLiteral("KAIRON"));
        click(menu, "btnExpRData");
        VERIFY_BOXES();
        QVERIFY(filesIn(floppy(folder)).isEmpty());
    }
};

QTEST_MAIN(TestEntryDataPages)
#include "tst_entry_data_pages.moc"
