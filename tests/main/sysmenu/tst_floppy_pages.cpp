// The floppy-check page of the system menu driven as a user drives it: a folder
// written by the submission from the menu or by the exchange writers, checked
// tab by tab and printed.
#include "ScreenProbe.h"
#include "LongList.h"
#include "MDataTransport.h"
#include "SubmissionRun.h"
#include "MenuKit.h"

#include "Clock.h"
#include "EntrySwimmerCheckPage.h"
#include "EntryEventCheckPage.h"
#include "FloppyCells.h"
#include "FloppyFixture.h"
#include "PrintRecorder.h"
#include "RecordingCanvas.h"
#include "RegistrationCountPage.h"
#include "RelayCheckPage.h"
#include "ReportOutput.h"

#include <QAccessible>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QRadioButton>
#include <QtTest>

using namespace menukit;
using floppy::Entry;
using floppy::flagsFor;
using floppy::sp;

namespace {

const QString kWin = QStringLiteral("KAIRON/Win");

QLabel* label(QWidget& m, const QString& name) { return findControl<QLabel>(m, name); }
QString text(QWidget& m, const char* name) { return label(m, QString::fromUtf8(name))->text(); }
QColor colourOf(QWidget& m, const QString& name) { return FloppyCells::colour(label(m, name)); }
// What a screen reader says of a cell: its name and its description.
QString said(QWidget& m, const QString& name)
{
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(label(m, name));
    return a->text(QAccessible::Name) + QLatin1Char('|') + a->text(QAccessible::Description);
}

// The menu on the floppy-check page's tab, its drive lists at the test's floppy folder.
FormTMENU& openCheckPage(const TestFolder& folder, int tab)
{
    FormTMENU& menu = openMenu(folder);
    menu.showPage(4, tab);
    QDir().mkpath(folder.file(QStringLiteral("floppy")));
    return menu;
}

QString fd(const TestFolder& folder) { return folder.file(QStringLiteral("floppy")); }

void expectFileError()
{
    MsgBox::expect(MsgBox::Expected{QString(), MsgBox::Information, QString(), MsgBox::AnsOK, true, false});
}

} // namespace

class TestFloppyPages : public QObject {
    Q_OBJECT

private slots:
    // ---- 申込みＴＩＭＥ一覧

    // The athletes of the entry file listed in file order; a click shows one
    // athlete's entries and times; two athletes of one name stay apart.
    void swimmerCheck()
    {
        TestFolder folder;
        FormTMENU& menu = openCheckPage(folder, 0);
        floppy::writeEntries(fd(folder), {
            {s("山田　一"), 1, FieldValue::text(flagsFor({3, 23})), FieldValue::text(floppy::timesWith({{3, " 10523"}}))},
            {s("鈴木　二"), 2, FieldValue::text(flagsFor({9}))},
            {s("山田　一"), 12, FieldValue::text(flagsFor({20}))},
        });
        MsgBox::expect(s("　競技者の表示が終了しました。"), MsgBox::Information, MsgBox::AnsOK, kWin);
        click(menu, "申込一覧01");
        VERIFY_BOXES();
        auto* list = findControl<LongList>(menu, s("List1"));
        QCOMPARE(list->count(), 3);
        QCOMPARE(list->text(2), s("山田　一") + sp(25) + s("12"));
        QCOMPARE(text(menu, "Label79"), s("3"));
        QCOMPARE(text(menu, "Label69(2)"), s("　競技者の表示が終了しました。"));

        emit list->clicked(list->model()->index(0, 0));
        QCOMPARE(text(menu, "Label81"), s("山田　一"));
        QCOMPARE(colourOf(menu, s("Label36(2)")), FloppyCells::Marked);
        QCOMPARE(text(menu, "Label39(2)"), s(" 1:05.23"));
        QCOMPARE(colourOf(menu, s("Label36(22)")), FloppyCells::Marked);
        QCOMPARE(text(menu, "Label76(6)"), s("--:--.--"));
        QCOMPARE(colourOf(menu, s("Label36(19)")), FloppyCells::White);
        QCOMPARE(QApplication::focusWidget(), menu.Command2);
        // The colours said in words.
        QCOMPARE(said(menu, s("Label36(2)")), s("自由形 100m|エントリーあり"));
        QCOMPARE(said(menu, s("Label36(22)")), s("リレー|エントリーあり"));
        QCOMPARE(said(menu, s("Label36(19)")), s("個人メドレー 100m|エントリーなし"));
        QCOMPARE(said(menu, s("Label36(8)")), s("背泳ぎ 50m|エントリーなし"));

        emit list->clicked(list->model()->index(2, 0));   // SeqNo 12, not SeqNo 1
        QCOMPARE(colourOf(menu, s("Label36(19)")), FloppyCells::Marked);
        QCOMPARE(said(menu, s("Label36(19)")), s("個人メドレー 100m|エントリーあり"));
        QCOMPARE(said(menu, s("Label36(2)")), s("自由形 100m|エントリーなし"));
        QCOMPARE(text(menu, "Label39(19)"), s("--:--.--"));
        QCOMPARE(colourOf(menu, s("Label36(2)")), FloppyCells::White);
        QCOMPARE(text(menu, "Label39(2)"), QString());
        QCOMPARE(text(menu, "Label76(6)"), QString());
        VERIFY_BOXES();
    }

    // The athlete list follows the keyboard and a drag as it follows a click: the
    // arrow keys show each athlete they reach and leave the focus in the list for
    // the next key; a drag shows the athlete it ends on. The focus arriving by the
    // Tab key shows nobody.
    void swimmerCheckByKeysAndDrag()
    {
        TestFolder folder;
        FormTMENU& menu = openCheckPage(folder, 0);
        QVERIFY(QTest::qWaitForWindowActive(&menu));
        floppy::writeEntries(fd(folder), {
            {s("山田　一"), 1, FieldValue::text(flagsFor({3}))},
            {s("鈴木　二"), 2, FieldValue::text(flagsFor({9}))},
            {s("佐藤　三"), 3, FieldValue::text(flagsFor({20}))},
        });
        MsgBox::expectAny();
        click(menu, "申込一覧01");
        auto* list = findControl<LongList>(menu, s("List1"));

        list->setFocus(Qt::TabFocusReason);
        QCOMPARE(text(menu, "Label81"), QString());
        QTest::keyClick(list, Qt::Key_Down);
        const QString first = text(menu, "Label81");
        QVERIFY2(first == s("山田　一") || first == s("鈴木　二"), qPrintable(first));
        QCOMPARE(QApplication::focusWidget(), list);
        QTest::keyClick(list, Qt::Key_End);
        QCOMPARE(text(menu, "Label81"), s("佐藤　三"));
        QCOMPARE(colourOf(menu, s("Label36(19)")), FloppyCells::Marked);
        QTest::keyClick(list, Qt::Key_Up);
        QCOMPARE(text(menu, "Label81"), s("鈴木　二"));
        QCOMPARE(colourOf(menu, s("Label36(8)")), FloppyCells::Marked);
        QCOMPARE(colourOf(menu, s("Label36(19)")), FloppyCells::White);
        QCOMPARE(QApplication::focusWidget(), list);

        // Pressed on the first athlete, dragged to the third and let go there.
        QWidget* port = list->viewport();
        const QPoint from = rowRect(list, 0).center();
        const QPoint to = rowRect(list, 2).center();
        QTest::mousePress(port, Qt::LeftButton, {}, from);
        QTest::mouseMove(port, rowRect(list, 1).center());
        QTest::mouseMove(port, to);
        QTest::mouseRelease(port, Qt::LeftButton, {}, to);
        QCOMPARE(list->currentRow(), 2);
        QCOMPARE(text(menu, "Label81"), s("佐藤　三"));
        QCOMPARE(colourOf(menu, s("Label36(19)")), FloppyCells::Marked);
        QCOMPARE(colourOf(menu, s("Label36(8)")), FloppyCells::White);
        QCOMPARE(QApplication::focusWidget(), menu.Command2);

        // A plain click shows its athlete once.
        QTest::mouseClick(port, Qt::LeftButton, {}, from);
        QCOMPARE(text(menu, "Label81"), s("山田　一"));
        VERIFY_BOXES();
    }

    // A click shows the athlete from the entry file as the page read it while the
    // file is unchanged; a file rewritten since (its size or its time changed) is
    // read again, and a file gone says so. The page's refresh (実 行) and another
    // folder read anew too; an athlete the new read lacks shows nobody and says
    // so, instead of another athlete.
    void swimmerShownFromTheFileAsRead()
    {
        TestFolder folder;
        FormTMENU& menu = openCheckPage(folder, 0);
        const QString entryFile = floppy::in(fd(folder), s("RIZARUTO.csv"));
        floppy::writeEntries(fd(folder), {{s("山田　一"), 1, FieldValue::text(flagsFor({1}))}});
        MsgBox::expectAny();
        click(menu, "申込一覧01");
        auto* list = findControl<LongList>(menu, s("List1"));
        const auto shownWithEvent = [&](int event) {
            emit list->clicked(list->model()->index(0, 0));
            QCOMPARE(text(menu, "Label81"), s("山田　一"));
            for (int k = 1; k <= 2; ++k)
                QCOMPARE(colourOf(menu, QStringLiteral("Label36(%1)").arg(k - 1)),
                         k == event ? FloppyCells::Marked : FloppyCells::White);
        };
        shownWithEvent(1);
        VERIFY_BOXES();

        // The same size, another time: read again.
        const QDateTime written = QFileInfo(entryFile).lastModified();
        floppy::writeEntries(fd(folder), {{s("山田　一"), 1, FieldValue::text(flagsFor({2}))}});
        QFile touched(entryFile);
        QVERIFY(touched.open(QIODevice::ReadWrite));
        QVERIFY(touched.setFileTime(written.addSecs(10), QFileDevice::FileModificationTime));
        touched.close();
        shownWithEvent(2);
        VERIFY_BOXES();

        // Gone: the file's failure is shown.
        QVERIFY(QFile::remove(entryFile));
        expectFileError();
        emit list->clicked(list->model()->index(0, 0));
        VERIFY_BOXES();

        const auto nobody = [&] {
            MsgBox::expect(s("  選択された競技者は、このエントリーデータにありません。"), MsgBox::Information, MsgBox::AnsOK, kWin);
            emit list->clicked(list->model()->index(0, 0));
            VERIFY_BOXES();
            QCOMPARE(text(menu, "Label81"), QString());
            QCOMPARE(colourOf(menu, s("Label36(0)")), FloppyCells::White);
            QCOMPARE(colourOf(menu, s("Label36(1)")), FloppyCells::White);
            QCOMPARE(text(menu, "Label39(1)"), QString());
        };
        // Another athlete in the file rewritten: nobody shown.
        floppy::writeEntries(fd(folder), {{s("別人"), 7, FieldValue::text(flagsFor({2}))}});
        nobody();

        const QString other = folder.file(s("other"));
        QDir().mkpath(other);
        floppy::writeEntries(other, {{s("別人"), 7, FieldValue::text(flagsFor({2}))}});
        findControl<FolderChooser>(menu, s("Drive7"))->setFolder(other);
        nobody();

        findControl<FolderChooser>(menu, s("Drive7"))->setFolder(fd(folder));
        floppy::putBytes(floppy::in(fd(folder), s("RIZARUTO.csv")), {});
        MsgBox::expect(s("  競技者エントリーの対象となるデータがありません。"), MsgBox::Information, MsgBox::AnsOK, kWin);
        click(menu, "申込一覧01");
        QCOMPARE(list->count(), 1);
        nobody();
    }

    // An empty entry file keeps the list and says so; a malformed one shows the
    // error box and keeps the list too.
    void swimmerListKeptOnEmptyOrBadFile()
    {
        TestFolder folder;
        FormTMENU& menu = openCheckPage(folder, 0);
        floppy::writeEntries(fd(folder), {{s("山田　一"), 1, FieldValue::text(flagsFor({1}))}});
        MsgBox::expectAny();
        click(menu, "申込一覧01");
        floppy::putBytes(floppy::in(fd(folder), s("RIZARUTO.csv")), {});
        MsgBox::expect(s("  競技者エントリーの対象となるデータがありません。"), MsgBox::Information, MsgBox::AnsOK, kWin);
        click(menu, "申込一覧01");
        VERIFY_BOXES();
        QCOMPARE(findControl<LongList>(menu, s("List1"))->count(), 1);
        QCOMPARE(text(menu, "Label69(2)"), QString());

        floppy::writeEntries(fd(folder), {{s("一"), 1, FieldValue::text(flagsFor({1}))}, {s("二"), 2, FieldValue::text(flagsFor({1}))}});
        floppy::spoil(floppy::in(fd(folder), s("RIZARUTO.csv")), floppy::Defect::ShortLine);
        expectFileError();
        click(menu, "申込一覧01");
        VERIFY_BOXES();
        const QString shown = MsgBox::shownBoxes().back().text;
        QVERIFY2(shown.contains(s("RIZARUTO.csv の 2 行目")) && shown.endsWith(s("FdCheck::ReadEntries")), qPrintable(shown));
        QCOMPARE(findControl<LongList>(menu, s("List1"))->count(), 1);
    }

    // 実 行 on a folder without its entry file: the read's own box (information
    // icon, description and source), the status line emptied, the list kept.
    void swimmerListWithoutTheEntryFile()
    {
        TestFolder folder;
        FormTMENU& menu = openCheckPage(folder, 0);
        floppy::writeEntries(fd(folder), {{s("山田　一"), 1, FieldValue::text(flagsFor({1}))}});
        MsgBox::expectAny();
        click(menu, "申込一覧01");
        QVERIFY(QFile::remove(floppy::in(fd(folder), s("RIZARUTO.csv"))));
        MsgBox::scriptBegin();
        expectFileError();
        click(menu, "申込一覧01");
        VERIFY_BOXES();
        QCOMPARE(MsgBox::shownBoxes().size(), size_t(1));
        const MsgBox::Shown& box = MsgBox::shownBoxes().front();
        QCOMPARE(box.icon, MsgBox::Information);
        QVERIFY2(box.text.contains(s("RIZARUTO")) && box.text.endsWith(s("\n\nFdCheck::ReadEntries")), qPrintable(box.text));
        QCOMPARE(text(menu, "Label69(2)"), QString());
        QCOMPARE(findControl<LongList>(menu, s("List1"))->count(), 1);
    }

    // ---- ｴﾝﾄﾘｰﾃﾞｰﾀ確認

    // 23 athletes entered for free style among others: pages of ten forwards and
    // back, their names, marks and figures, and the paging buttons.
    void eventPaging()
    {
        TestFolder folder;
        FormTMENU& menu = openCheckPage(folder, 1);
        QList<Entry> entries;
        for (int i = 1; i <= 23; ++i) {
            entries.append({QStringLiteral("自由%1").arg(i), i, FieldValue::text(flagsFor({i % 7 + 1, 23}))});
            if (i % 5 == 0)
                entries.append({QStringLiteral("背泳%1").arg(i), 100 + i, FieldValue::text(flagsFor({8}))});
        }
        floppy::writeEntries(fd(folder), entries);
        findControl<QRadioButton>(menu, s("Option2(0)"))->click();
        click(menu, "申込一覧02");
        VERIFY_BOXES();
        auto* page = menu.page<EntryEventCheckPage>();
        auto pageShows = [&](int first, int last, bool next, bool previous) {
            const int rows = last - first + 1;
            QCOMPARE(text(menu, "Label74"), QString::number(first));
            QCOMPARE(text(menu, "Label75"), QString::number(last));
            QCOMPARE(text(menu, "Label97"), QString::number(rows));
            for (int r = 0; r < 10; ++r) {
                const int swimmer = first + r;
                QCOMPARE(text(menu, QStringLiteral("Label73(%1)").arg(r).toUtf8()),
                         r < rows ? QStringLiteral("自由%1").arg(swimmer) : QString());
                for (int c = 0; c < 7; ++c) {
                    const QString cell = QStringLiteral("Label96(%1)").arg(7 * r + c);
                    const bool entered = r < rows && c == swimmer % 7;
                    QCOMPARE(colourOf(menu, cell), entered ? FloppyCells::Marked : FloppyCells::Cleared);
                    // Said in words: the distance of its column, entered or not.
                    static const char* const distances[] = {"25m", "50m", "100m", "200m", "400m", "800m", "1500m"};
                    QCOMPARE(said(menu, cell), QString::fromUtf8(distances[c]) + QLatin1Char('|') +
                                                   (entered ? s("エントリーあり") : s("エントリーなし")));
                }
                QCOMPARE(colourOf(menu, QStringLiteral("Label5(%1)").arg(r)), FloppyCells::Cleared);
                QCOMPARE(said(menu, QStringLiteral("Label5(%1)").arg(r)), s("リレー|エントリーなし"));
            }
            QCOMPARE(page->Command3->isEnabled(), next);
            QCOMPARE(page->Command4->isEnabled(), previous);
            QVERIFY(!page->申込一覧02->isEnabled());
        };
        QCOMPARE(text(menu, "Label94"), s("自由形    "));
        QCOMPARE(page->EventMatchCount, 23);
        pageShows(1, 10, true, false);
        click(menu, "Command3");
        pageShows(11, 20, true, true);
        click(menu, "Command3");
        pageShows(21, 23, false, true);
        click(menu, "Command4");
        pageShows(11, 20, true, true);

        // A paging click that fails leaves the page as it was; the page before
        // is still found from the page shown.
        const QByteArray good = floppy::bytesOf(floppy::in(fd(folder), s("RIZARUTO.csv")));
        floppy::spoil(floppy::in(fd(folder), s("RIZARUTO.csv")), floppy::Defect::BadBytes);
        expectFileError();
        click(menu, "Command3");
        VERIFY_BOXES();
        QCOMPARE(text(menu, "Label69(1)"), QString());
        floppy::putBytes(floppy::in(fd(folder), s("RIZARUTO.csv")), good);
        pageShows(11, 20, true, true);
        click(menu, "Command4");
        pageShows(1, 10, true, false);
        VERIFY_BOXES();

        // The relay page: every athlete of a relay team, only the relay cell.
        findControl<QRadioButton>(menu, s("Option2(5)"))->click();
        QVERIFY(page->申込一覧02->isEnabled());
        QVERIFY(!page->Command3->isEnabled());
        click(menu, "申込一覧02");
        QCOMPARE(text(menu, "Label94"), s("ﾘﾚｰ       "));
        QCOMPARE(colourOf(menu, s("Label5(9)")), FloppyCells::Marked);
        QCOMPARE(colourOf(menu, s("Label96(1)")), FloppyCells::Cleared);
        QCOMPARE(text(menu, "Label97"), s("10"));
    }

    // Execute with no stroke chosen says so and leaves the grid; a stroke nobody
    // swims shows an empty page; a full grid takes no eleventh row.
    void eventEdges()
    {
        TestFolder folder;
        FormTMENU& menu = openCheckPage(folder, 1);
        floppy::writeEntries(fd(folder), {{s("一"), 1, FieldValue::text(flagsFor({1}))}});
        MsgBox::expect(s("   画面に表示される対象とする種目が選択されていません。"), MsgBox::NoIcon);
        click(menu, "申込一覧02");
        VERIFY_BOXES();
        QCOMPARE(text(menu, "Label69(1)"), QString());

        findControl<QRadioButton>(menu, s("Option2(3)"))->click();
        click(menu, "申込一覧02");
        auto* page = menu.page<EntryEventCheckPage>();
        QCOMPARE(text(menu, "Label97"), s("0"));
        QCOMPARE(text(menu, "Label74"), s("1"));
        QCOMPARE(text(menu, "Label75"), s("0"));
        QVERIFY(!page->Command3->isEnabled());
        QVERIFY(!page->申込一覧02->isEnabled());

        // Changing the folder makes execute ready again.
        findControl<FolderChooser>(menu, s("Drive8"))->setFolder(folder.file(s("other")));
        QVERIFY(page->申込一覧02->isEnabled());
    }

    // The grid has ten rows: an eleventh call adds nothing.
    void gridTakesTenRows()
    {
        TestFolder folder;
        FormTMENU& menu = openCheckPage(folder, 1);
        auto* page = menu.page<EntryEventCheckPage>();
        findControl<QRadioButton>(menu, s("Option2(1)"))->click();
        page->EventLine.氏名漢字 = FieldValue::text(s("背泳"));
        page->EventLine.大会申込 = FieldValue::text(flagsFor({9, 11}));
        page->EventPageRows = 0;
        page->EventPageEntries = 0;
        for (int i = 0; i < 11; ++i)
            page->AddEventGridRow();
        QCOMPARE(page->EventPageRows, 10);
        QCOMPARE(page->EventPageEntries, 20);
        QCOMPARE(colourOf(menu, s("Label96(64)")), FloppyCells::Marked);   // row 9, 50 m
        QCOMPARE(colourOf(menu, s("Label96(66)")), FloppyCells::Marked);   // row 9, 200 m
        QCOMPARE(colourOf(menu, s("Label96(65)")), FloppyCells::Cleared);
        page->ClearEventGrid();
        QCOMPARE(text(menu, "Label73(9)"), QString());
        QCOMPARE(colourOf(menu, s("Label96(64)")), FloppyCells::Cleared);
        QCOMPARE(page->EventPageRows, 10);   // the counters are the handlers'
    }

    // btnEntPrint prints the entry data list of the folder under the folder's
    // organisation.
    void entryDataList()
    {
        TestFolder folder;
        Recorder rec;
        FormTMENU& menu = openCheckPage(folder, 1);
        floppy::writeTeams(fd(folder), {s("27002")});
        floppy::writeEntries(fd(folder), {{s("一"), 1, FieldValue::text(flagsFor({1}))}});
        MsgBox::expect(s("競技会申し込み(ｴﾝﾄﾘｰ)ﾃﾞｰﾀ 一覧表 を印刷しますか?"), MsgBox::Information, MsgBox::AnsYes);
        MsgBox::expect(s("競技会申し込み(ｴﾝﾄﾘｰ)ﾃﾞｰﾀ 一覧表 を印刷しました。"), MsgBox::Information);
        click(menu, "btnEntPrint");
        VERIFY_BOXES();
        QCOMPARE(int(rec.kept.size()), 1);
        QVERIFY(rec.kept[0]->texts().join(QLatin1Char('\n')).contains(s("チーム名称  : 渚水泳クラブ27002  (27002)")));

        floppy::writeEntries(fd(folder), {});
        MsgBox::expect(s("競技会申し込み(ｴﾝﾄﾘｰ)ﾃﾞｰﾀ 一覧表 を印刷しますか?"), MsgBox::Information, MsgBox::AnsYes);
        MsgBox::expect(s("競技会に参加する競技者はいません。"), MsgBox::Information);
        click(menu, "btnEntPrint");
        VERIFY_BOXES();
    }

    // ---- ﾘﾚｰ ｴﾝﾄﾘｰ

    // The relay teams with their codes in words; a second run shows only the
    // teams of the file read last.
    void relayCheck()
    {
        TestFolder folder;
        FormTMENU& menu = openCheckPage(folder, 2);
        const auto t = [](const char* v) { return FieldValue::text(QString::fromUtf8(v)); };
        floppy::writeRelays(fd(folder), {{t("6"), t("1"), t("05"), t("4"), t("渚Ａ"), t("ﾅｷﾞｻA"), t(" 4:05.10")},
                                         {t("7"), t("3"), t(" "), t("2"), t("渚Ｂ"), t("ﾅｷﾞｻB"), t(" ")},
                                         {t(""), t("9"), t("1"), t("7"), t("渚Ｃ"), t(""), t("")}});
        click(menu, "Command10");
        ListGrid* g = list(menu, "vaSpread4");
        QCOMPARE(g->maxRows(), 3);
        QStringList rows;
        for (int r = 1; r <= 3; ++r) {
            QStringList cells;
            for (int c = 1; c <= 7; ++c)
                cells << g->text(c, r);
            rows << cells.join(QLatin1Char('|'));
        }
        QCOMPARE(rows, QStringList({s("フリー|男子|05|200|渚Ａ|ﾅｷﾞｻA| 4:05.10"), s("メドレー|混合| |2|渚Ｂ|ﾅｷﾞｻB| "),
                                    s("|9|1|1500|渚Ｃ||")}));
        floppy::writeRelays(fd(folder), {{t("6"), t("2"), t("1"), t("3"), t("渚Ｄ"), t(""), t("")}});
        click(menu, "Command10");
        QCOMPARE(g->maxRows(), 1);
        QCOMPARE(g->text(5, 1), s("渚Ｄ"));
        floppy::writeRelays(fd(folder), {});
        click(menu, "Command10");
        QCOMPARE(g->maxRows(), 0);
        floppy::putBytes(floppy::in(fd(folder), s("RELAYENT.csv")), {});
        MsgBox::expect(s("  リレーエントリーの対象となるデータがありません。"), MsgBox::Information, MsgBox::AnsOK, kWin);
        click(menu, "Command10");
        VERIFY_BOXES();
    }

    // ---- 競技者登録

    // A user writes the registration submission from the menu, then counts it on
    // this page and prints it: the organisation, the counts and the athletes are
    // those of the database.
    void submissionCountedAndPrinted()
    {
        TestFolder folder;
        Recorder rec;
        Clock::setFixed(QDateTime(QDate(2002, 5, 10), QTime(14, 30, 0)));
        Fixture::team01123();
        const auto swimmer = [](int seq, const char* name, const char* mainSub, const char* sex) {
            Fixture::insert(s("競技者情報"), {{s("SeqNo"), seq}, {s("団体番号"), s("01123")}, {s("主副登録"), s(mainSub)},
                                              {s("氏名漢字"), s(name)}, {s("氏名境界"), s("1")}, {s("男女性別"), s(sex)},
                                              {s("生年月日"), s("1990/01/15")}, {s("選手学種"), s("5")}, {s("異動済み"), s("0")},
                                              {s("氏名カナ"), s("ｾﾝｼｭ ｲﾁ")}, {s("選手種目"), s("1     ")}});
        };
        swimmer(1, "男主一", "1", "1");
        swimmer(2, "男主二", "1", "1");
        swimmer(3, "女副一", "2", "2");
        swimmer(4, "女主一", "1", "2");
        swimmer(5, "性別無", "2", "");
        state().CurrentTeamNo = QStringLiteral("01123");
        state().TeamName = s("読込済みの団体");
        state().TeamNo = s("01123");
        FormTMENU& menu = openMenu(folder);
        click(menu, "btnAll");
        // The athlete without a sex stops the submission, named; nothing is written.
        MsgBox::expect(s("漢字氏名、性別、生年月日、学種、学年のいずれかが入力されていないか、競技者登録で受け付けない値の競技者がいるため、登録データを作成できません (1 名)。\r\n"
                         "競技者登録で入力してから、もう一度実行してください。\r\n性別無 (性別なし, 1990/01/15): 性別"),
                       MsgBox::Exclamation);
        click(menu, "登録データ作成");
        VERIFY_BOXES();
        QVERIFY(!QFileInfo::exists(QDir(fd(folder)).filePath(QStringLiteral("Krnmerdt.csv"))));
        // A submission that holds one (made before the check) is counted and printed
        // as it is.
        ExportKeys keys;
        for (int seq = 1; seq <= 5; ++seq)
            keys.append({QStringLiteral("01123"), qint32(seq)});
        QVERIFY(exportSubmission(fd(folder), keys, QStringLiteral("01123"), MDataTransport::Registration, true));

        menu.showPage(4, 3);
        click(menu, "Command8");
        VERIFY_BOXES();
        QCOMPARE(QStringList({text(menu, "Label99(0)"), text(menu, "Label99(1)"), text(menu, "Label99(2)")}),
                 QStringList({s("01123"), s("ナギサ水泳クラブ"), s("ナギサＳＣ")}));
        QStringList cells;
        for (int k = 3; k <= 11; ++k)
            cells << label(menu, QStringLiteral("Label99(%1)").arg(k))->text();
        QCOMPARE(cells.join(QLatin1Char(' ')), s("2 0 2 1 1 2 3 2 5"));
        QCOMPARE(text(menu, "Label101"), s("  競技者登録情報の件数集計が終了しました。"));

        MsgBox::expect(s("印刷ボタンが押されました。\r競技者登録データを印刷しますか？"), MsgBox::Information, MsgBox::AnsYes, kWin);
        MsgBox::expect(s("競技者登録情報一覧表印刷処理を完了しました。"), MsgBox::NoIcon, MsgBox::AnsOK, s("終了確認"));
        click(menu, "cmdKyougisyaPrint");
        VERIFY_BOXES();
        QCOMPARE(int(rec.kept.size()), 1);
        const RecordingCanvas& c = *rec.kept[0];
        QCOMPARE(c.textAt(6 * 0.75, 0), sp(7) + s("登録団体名    : 読込済みの団体"));
        QStringList names;
        for (int row = 9; row <= 13; ++row)
            names << c.textAt(row, 16);
        QCOMPARE(names, QStringList({s("男主一"), s("男主二"), s("女副一"), s("女主一"), s("性別無")}));
    }

    // An organisation file of zero bytes, and a missing athlete file: the labels
    // and the status line as the user is told.
    void countEdges()
    {
        TestFolder folder;
        FormTMENU& menu = openCheckPage(folder, 3);
        floppy::putBytes(floppy::in(fd(folder), s("Teamdt.csv")), {});
        MsgBox::expect(s("登録団体データはありません。"), MsgBox::Information, MsgBox::AnsOK, kWin);
        click(menu, "Command8");
        VERIFY_BOXES();
        QCOMPARE(text(menu, "Label101"), QString());
        QCOMPARE(text(menu, "Label99(3)"), s("--"));

        floppy::writeTeams(fd(folder), {s("13001")});
        expectFileError();
        click(menu, "Command8");
        VERIFY_BOXES();
        const QString shown = MsgBox::shownBoxes().back().text;
        QVERIFY2(shown.contains(floppy::in(fd(folder), s("Krnmerdt.csv"))) && shown.endsWith(s("FdCheck::CountRegistrations")),
                 qPrintable(shown));
        QCOMPARE(text(menu, "Label99(0)"), s("13001"));
        QCOMPARE(text(menu, "Label99(11)"), s("--"));
        QCOMPARE(text(menu, "Label101"), sp(6));
    }
};

QTEST_MAIN(TestFloppyPages)
#include "tst_floppy_pages.moc"
