/*
 * Drives the maintenance menu form through its pages as a user would: backup and restore, entry
 * clearing, system initialisation, athlete counts, grade and name bulk edits, and the athlete
 * password display. Each test builds fixture rows, opens the menu at a page and inner tab, and
 * queues the message boxes it expects with MsgBox::expect before the click that raises them. It
 * then checks those boxes with VERIFY_BOXES, and checks label texts, progress values and table
 * rows. Disk fault hooks are set only under a scope guard that clears them when the test ends.
 */
#include "ScreenProbe.h"
#include "BackupPage.h"
#include "BuckUpData.h"
#include "Clock.h"
#include "Database.h"
#include "EntryClearPage.h"
#include "FailingDisk.h"
#include "FolderChooser.h"
#include "FormTMENU.h"
#include "GradePage.h"
#include "InitialisePage.h"
#include "LongList.h"
#include "Maintenance.h"
#include "MaintenanceFixture.h"
#include "MsgBox.h"
#include "NamePage.h"
#include "PASSWRD.h"
#include "PasswordPage.h"
#include "RestorePage.h"
#include "State.h"
#include "SwimmerPassword.h"
#include "TabWalk.h"
#include "TestSupport.h"
#include "WholeFile.h"

#include <QRegularExpression>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QProgressBar>
#include <QtTest>

using namespace Fixture;

namespace {

// The value passed as the last argument of every MsgBox::expect that names it; the question,
// warning and completion boxes of the pages below are expected to carry it.
const QString kWin = QStringLiteral("KAIRON/Win");

// Loads the menu, shows it and moves to a page and inner tab. As the tests use it, 1/0 is backup,
// 1/1 restore, 1/2 entry clearing, 1/3 initialisation, 2/0 grade update and counts, 2/1 name edit
// and 2/2 passwords.
FormTMENU& openMenu(int page, int tab)
{
    FormTMENU& m = Forms::load<FormTMENU>();
    // Shown before the page is chosen, so the clicks and focus checks below act on a visible
    // window.
    Forms::show(m);
    m.showPage(page, tab);
    return m;
}


// Controls are found by object name, so these names must match the form's children exactly,
// including array-style suffixes such as "(0)".
QLabel* label(FormTMENU& m, const QString& name) { return findControl<QLabel>(m, name); }
// A click on an item of a list, as the user picks it.
void clickItem(LongList* list, int row) { QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rowRect(list, row).center()); }
// A left click at the button's centre, which is where QTest clicks when no position is given.
void click(FormTMENU& m, const QString& button) { QTest::mouseClick(findControl<QPushButton>(m, button), Qt::LeftButton); }

// The values a progress bar took.
void watch(QProgressBar* bar, QList<int>& values)
{
    // The lambda holds the list by reference, so the list must outlive the bar's signals for the
    // rest of the test. Because valueChanged fires only when the value changes, the list records
    // each step once, in order.
    QObject::connect(bar, &QProgressBar::valueChanged, bar, [&values](int v) { values << v; });
}

// The texts the progress panel showed over the menu while a click's work ran.
struct PanelTexts : QObject {
    // The texts in paint order, with consecutive repeats dropped.
    QStringList texts;
    // Installed on the application, so it sees paint events of any widget, including a panel that
    // is created and destroyed within one click. The destructor removes it so that later tests
    // record nothing.
    PanelTexts() { qApp->installEventFilter(this); }
    ~PanelTexts() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* o, QEvent* e) override
    {
        // Reading the label at paint time catches each text as it was actually drawn, not only the
        // last one. The cast relies on the widget named ProgressCount being a QLabel.
        if (e->type() == QEvent::Paint && o->objectName() == QLatin1String("ProgressCount")) {
            const QString t = static_cast<QLabel*>(o)->text();
            // A repaint with unchanged text adds nothing, so the list reads as the steps the user
            // saw, for example "0 %" and then "95 %".
            if (texts.isEmpty() || texts.last() != t)
                texts << t;
        }
        // Returning false lets every event, the paint included, go on to its widget.
        return false;
    }
};

// Queues a Critical box whose text is not compared. Tests that care about the wording read
// MsgBox::shownBoxes afterwards instead.
void expectError()
{
    MsgBox::Expected e;
    e.icon = MsgBox::Critical;
    e.anyText = true;
    MsgBox::expect(e);
}

// Three numbered organisations' worth of data for the menu to show.
void organisation()
{
    FixtureRows rows;
    // Two organisations. Three athletes belong to 13001, the third with sex code "2", and one
    // belongs to 27002, so the main table holds 4 athletes, 3 of them in the current organisation.
    team(QStringLiteral("13001"), QStringLiteral("一"));
    team(QStringLiteral("27002"), QStringLiteral("二"));
    for (int i = 0; i < 3; ++i)
        swimmer({QStringLiteral("13001"), QStringLiteral("選手%1").arg(i), i == 2 ? QStringLiteral("2") : QStringLiteral("1")});
    swimmer({QStringLiteral("27002"), QStringLiteral("他団体")});
    relay(QStringLiteral("13001"), 1);
    sharedRows();
    // Pages that work per organisation act on 13001 unless a test changes this.
    state().CurrentTeamNo = QStringLiteral("13001");
}

// The backup destination is a subfolder of the test folder. mkpath creates it so the folder
// chooser points at an existing directory.
QString fdFolder(const TestFolder& folder)
{
    const QString fd = folder.file(QStringLiteral("fd"));
    QDir().mkpath(fd);
    return fd;
}

} // namespace

// Each private slot is one test case. A slot ending in _data supplies rows to the slot of the same
// name without the suffix.
class TestMaintenancePages : public QObject {
    Q_OBJECT
private slots:
    // A user backs up, deletes an athlete, restores and has the athlete back.
    void backupDeleteRestore()
    {
        TestFolder folder;
        organisation();
        FormTMENU& m = openMenu(1, 0);
        const QString fd = fdFolder(folder);
        // Drive12 is the backup page's folder chooser; the restore page uses Drive5.
        findControl<FolderChooser>(m, QStringLiteral("Drive12"))->setFolder(fd);

        // No changes nothing, not even the status line.
        MsgBox::expect(QStringLiteral("ﾊﾞｯｸｱｯﾌﾟﾃﾞｰﾀを保存します。よろしいですか?"), MsgBox::Information, MsgBox::AnsNo);
        // Answering No must leave no file in the destination and no text on the status line.
        click(m, QStringLiteral("データ保存"));
        QVERIFY(!QFile::exists(fd + QStringLiteral("/KRNMERBK.mdb")));
        QCOMPARE(label(m, QStringLiteral("Label27"))->text(), QString());

        // The boxes are queued in the order they are expected: the confirmation answered Yes, then
        // the completion box.
        MsgBox::expect(QStringLiteral("ﾊﾞｯｸｱｯﾌﾟﾃﾞｰﾀを保存します。よろしいですか?"), MsgBox::Information, MsgBox::AnsYes);
        MsgBox::expect(QStringLiteral("　登録情報の ﾊﾞｯｸｱｯﾌﾟ（保存）処理が終了しました。　"), MsgBox::Information);
        {
            // The panel over the menu shows how far the backup is, and goes.
            PanelTexts panel;
            click(m, QStringLiteral("データ保存"));
            // The last painted text is 95 %. The next check shows that the panel is no longer a
            // child of the menu once the click returns.
            QCOMPARE(panel.texts.first(), QStringLiteral("処理中　0 %"));
            QCOMPARE(panel.texts.last(), QStringLiteral("処理中　95 %"));
            QVERIFY(!m.findChild<QWidget*>(QStringLiteral("ProgressPanel")));
        }
        VERIFY_BOXES();
        QCOMPARE(label(m, QStringLiteral("Label27"))->text(), QStringLiteral("　登録情報のバックアップ（保存）処理が終了しました。　"));
        // A snapshot of the athletes table as backed up, compared after the restore.
        const QStringList swimmersBefore = dump(mainPath(), QStringLiteral("競技者情報"));

        // Removing one athlete gives the restore something to bring back.
        Db(DbFile::Main).execute(QStringLiteral("DELETE FROM 競技者情報 WHERE 氏名漢字 = '選手1'"));
        m.showPage(1, 1);
        findControl<FolderChooser>(m, QStringLiteral("Drive5"))->setFolder(fd);
        // The data buttons are turned off first, so the loop at the end proves that a successful
        // restore turns them back on.
        m.setDataButtonsEnabled(false);
        MsgBox::expect(QStringLiteral("ﾊﾞｯｸｱｯﾌﾟﾃﾞｰﾀを復元します。よろしいですか?"), MsgBox::Information, MsgBox::AnsYes);
        MsgBox::expect(QStringLiteral("ﾊﾞｯｸｱｯﾌﾟﾃﾞｰﾀの復元を終了しました。"), MsgBox::Information);
        {
            // The panel shows how far the check and the copy are, then counts the
            // athletes of the lists refilled.
            PanelTexts panel;
            click(m, QStringLiteral("データ復元"));
            QCOMPARE(panel.texts.first(), QStringLiteral("処理中　0 %"));
            // contains is used for the middle steps; only the first and last positions of the
            // sequence are fixed.
            QVERIFY(panel.texts.contains(QStringLiteral("処理中　45 %")));
            QVERIFY(panel.texts.contains(QStringLiteral("処理中　95 %")));
            // The last text is the refilled athlete count ending in " 件". QVERIFY2 prints the
            // actual text on failure.
            QVERIFY2(panel.texts.last().endsWith(QStringLiteral(" 件")), qPrintable(panel.texts.last()));
            QVERIFY(!m.findChild<QWidget*>(QStringLiteral("ProgressPanel")));
        }
        VERIFY_BOXES();
        // Equal to the snapshot, so the deleted athlete is back along with every other row.
        QCOMPARE(dump(mainPath(), QStringLiteral("競技者情報")), swimmersBefore);
        QCOMPARE(label(m, QStringLiteral("Label28"))->text(), QStringLiteral("　登録情報復元処理が終了しました。　"));
        // All four data buttons are enabled again after the restore.
        for (const char* b : {"学年一括更新", "氏名一括編集", "Command11", "Command1"})
            QVERIFY2(findControl<QPushButton>(m, QString::fromUtf8(b))->isEnabled(), b);
    }

    // A user points the restore at a damaged file and keeps every record.
    void restoreFromADamagedFile()
    {
        TestFolder folder;
        organisation();
        const QString fd = fdFolder(folder);
        {
            // The backup file starts with the SQLite header string and then filler bytes, so it
            // looks like a database but is cut short.
            QFile f(fd + QStringLiteral("/KRNMERBK.mdb"));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QByteArray("SQLite format 3").append('\0').append(QByteArray(5000, 'x')));
        }
        // The live database's hash is taken before the restore, so the restore can be shown to
        // leave it byte for byte unchanged.
        const QByteArray live = fileHash(mainPath());
        FormTMENU& m = openMenu(1, 1);
        findControl<FolderChooser>(m, QStringLiteral("Drive5"))->setFolder(fd);
        // A previous status text is set so the check at the end proves that a failed restore
        // clears it.
        label(m, QStringLiteral("Label28"))->setText(QStringLiteral("前の表示"));
        MsgBox::expect(QStringLiteral("ﾊﾞｯｸｱｯﾌﾟﾃﾞｰﾀを復元します。よろしいですか?"), MsgBox::Information, MsgBox::AnsYes);
        // The general message, then the reason the check found, naming the file, and its source.
        MsgBox::expect(QStringLiteral(" フロッピーディスクの指定等、何らかのエラーがあります。\n\n'%1' は復元できません。"
                                      "データベースファイルが途中で切れています。データベースは元のままです。\n\nBuckUpData::Restore")
                           .arg(QDir::toNativeSeparators(fd + QStringLiteral("/KRNMERBK.mdb"))),
                       MsgBox::Exclamation, MsgBox::AnsOK, kWin);
        click(m, QStringLiteral("データ復元"));
        VERIFY_BOXES();
        // The live file is untouched and still holds all 4 athletes.
        QCOMPARE(fileHash(mainPath()), live);
        QCOMPARE(countRows(QStringLiteral("競技者情報")), 4);
        QCOMPARE(label(m, QStringLiteral("Label28"))->text(), QString());
    }

    // A restore whose data folder the disk does not flush after the new file took
    // its name has replaced the database: the box says so, with what the disk did
    // not confirm, and the lists are filled afresh. A data folder that cannot take
    // the restored database is named alone, the floppy not blamed.
    void restoreThatTheDataFolderGetsWrong_data()
    {
        // replaced: the restore succeeds but a folder flush fails. Otherwise full selects a full
        // disk or a failing read in the data folder.
        QTest::addColumn<bool>("replaced");
        QTest::addColumn<bool>("full"); // the data folder full, or a read there failing
        QTest::newRow("replaced, the folder not flushed") << true << false;
        QTest::newRow("the data folder full") << false << true;
        QTest::newRow("a read in the data folder failing") << false << false;
    }
    void restoreThatTheDataFolderGetsWrong()
    {
        QFETCH(bool, replaced);
        QFETCH(bool, full);
        TestFolder folder;
        organisation();
        const QString fd = fdFolder(folder);
        // The backup is taken directly, before the deletion, so it holds 4 athletes while the live
        // database holds 3.
        BuckUpData::Krn_BuckUp(fd);
        Db(DbFile::Main).execute(QStringLiteral("DELETE FROM 競技者情報 WHERE 氏名漢字 = '選手1'"));
        // The data folder path that the expected messages name.
        const QString data = folder.file(QStringLiteral("Data"));
        FormTMENU& m = openMenu(1, 1);
        findControl<FolderChooser>(m, QStringLiteral("Drive5"))->setFolder(fd);
        m.setDataButtonsEnabled(false);
        // The guard clears both hooks at scope exit, even if a check returns early, so later tests
        // see a working disk.
        FailingDisk::install();
        const auto reset = qScopeGuard([] {
            WholeFile::faultForTest() = nullptr;
            FailingDisk::remove();
        });
        if (replaced)
            // The schema's file is put in place first, then the restored file.
            WholeFile::faultForTest() = [folderSyncs = 0](WholeFile::Step step, const QString&) mutable {
                // The counter lives in the mutable lambda. The first SyncFolder returns 0, the
                // second returns EIO and any later one returns 0 again; every other step returns
                // 0.
                return step == WholeFile::Step::SyncFolder && ++folderSyncs == 2 ? EIO : 0;
            };
        else if (full)
            // The database the backup's rows are copied into.
            FailingDisk::fillDiskFor([](const std::string& path) {
                // Matches paths ending in ".tmp". The length test keeps compare from being given a
                // start position past the end of a short path.
                return path.size() > 4 && path.compare(path.size() - 4, 4, ".tmp") == 0;
            });
        else
            // The backup's bytes read into the data folder, and the database built there.
            FailingDisk::failReadsFor([](const std::string& path) {
                return path.size() > 4 && path.compare(path.size() - 4, 4, ".tmp") == 0;
            });
        MsgBox::expect(QStringLiteral("ﾊﾞｯｸｱｯﾌﾟﾃﾞｰﾀを復元します。よろしいですか?"), MsgBox::Information, MsgBox::AnsYes);
        if (replaced)
            MsgBox::expect(QStringLiteral("ﾊﾞｯｸｱｯﾌﾟﾃﾞｰﾀの復元を終了しましたが、ディスクが書き込みを確認できませんでした。\r"
                                          "ファイル '%1' は置き換えましたが、フォルダ '%2' をディスクに書き込めず、"
                                          "ディスクが置き換えを確認できませんでした。ディスクの読み書きに失敗しました。"
                                          "\n\nBuckUpData::Restore")
                               .arg(mainPath(), data),
                           MsgBox::Exclamation, MsgBox::AnsOK, kWin);
        else
            MsgBox::expect(MsgBox::Expected{{}, MsgBox::Exclamation, kWin, MsgBox::AnsOK, true, false});
        click(m, QStringLiteral("データ復元"));
        VERIFY_BOXES();
        if (!replaced) {
            // The data folder's file named, the reason, the database as it was: the
            // floppy's general message not shown.
            const QString tmp = QStringLiteral("'MINAMODB-[^'/]+\\.tmp'");
            // For a failing read the same file may be named once or twice, hence the optional
            // "、%1" group.
            const QString told = full ? QStringLiteral("^復元のためのファイル %1 をデータフォルダー '%2' に書き込めません。"
                                                       "ディスクの空き容量が足りません。")
                                      : QStringLiteral("^復元のためにデータフォルダー '%2' に置いたファイル %1(、%1)? を読めません。"
                                                       "ディスクの読み書きに失敗しました。バックアップのせいではありません。");
            const QString shownText = MsgBox::shownBoxes().back().text;
            // The data path is escaped because paths can contain regex characters. The ^ and $
            // anchors prove that nothing comes before the reason (no general floppy message) and
            // that the text ends with the source name.
            QVERIFY2(shownText.contains(QRegularExpression(told.arg(tmp, QRegularExpression::escape(data)) +
                                                           QStringLiteral("データベースは元のままです。\n\nBuckUpData::Restore$"))),
                     qPrintable(shownText));
        }
        // When replaced, the restored file holds 4 athletes; otherwise the deletion stands and 3
        // remain.
        QCOMPARE(countRows(QStringLiteral("競技者情報")), replaced ? 4 : 3);
        QCOMPARE(label(m, QStringLiteral("Label28"))->text(),
                 replaced ? QStringLiteral("　登録情報復元処理が終了しました。　") : QString());
        // The data buttons, turned off before the click, come back only when the database was
        // replaced.
        QCOMPARE(findControl<QPushButton>(m, QStringLiteral("Command1"))->isEnabled(), replaced);
    }

    // A backup in place whose folder the disk does not flush after the rename is
    // done: the box says so, with what the disk did not confirm.
    void backupTheDiskDidNotConfirm()
    {
        TestFolder folder;
        organisation();
        FormTMENU& m = openMenu(1, 0);
        const QString fd = fdFolder(folder);
        findControl<FolderChooser>(m, QStringLiteral("Drive12"))->setFolder(fd);
        // Every folder sync fails, so the box reports that the rename of the backup was not
        // confirmed.
        WholeFile::faultForTest() = [](WholeFile::Step step, const QString&) {
            return step == WholeFile::Step::SyncFolder ? EIO : 0;
        };
        const auto reset = qScopeGuard([] { WholeFile::faultForTest() = nullptr; });
        MsgBox::expect(QStringLiteral("ﾊﾞｯｸｱｯﾌﾟﾃﾞｰﾀを保存します。よろしいですか?"), MsgBox::Information, MsgBox::AnsYes);
        MsgBox::expect(QStringLiteral("　登録情報の ﾊﾞｯｸｱｯﾌﾟ（保存）処理が終了しましたが、ディスクが書き込みを確認できませんでした。\r"
                                      "ファイル '%1/KRNMERBK.mdb' は置き換えましたが、フォルダ '%1' をディスクに書き込めず、"
                                      "ディスクが置き換えを確認できませんでした。ディスクの読み書きに失敗しました。"
                                      "\n\nBuckUpData::Krn_BuckUp")
                           .arg(fd),
                       MsgBox::Exclamation, MsgBox::AnsOK, kWin);
        click(m, QStringLiteral("データ保存"));
        VERIFY_BOXES();
        // The backup file exists all the same, and the status line shows the ordinary success
        // text.
        QVERIFY(QFile::exists(fd + QStringLiteral("/KRNMERBK.mdb")));
        QCOMPARE(label(m, QStringLiteral("Label27"))->text(), QStringLiteral("　登録情報のバックアップ（保存）処理が終了しました。　"));
    }

    void backupFailure()
    {
        TestFolder folder;
        organisation();
        FormTMENU& m = openMenu(1, 0);
        // A plain file stands where the destination folder should be, so the backup cannot write
        // there.
        const QString missing = folder.file(QStringLiteral("a-file-not-a-folder"));
        QFile(missing).open(QIODevice::WriteOnly);
        findControl<FolderChooser>(m, QStringLiteral("Drive12"))->setFolder(missing);
        MsgBox::expect(QStringLiteral("ﾊﾞｯｸｱｯﾌﾟﾃﾞｰﾀを保存します。よろしいですか?"), MsgBox::Information, MsgBox::AnsYes);
        expectError();
        click(m, QStringLiteral("データ保存"));
        VERIFY_BOXES();
        // A failed backup sets the failure text on the status line instead of leaving it empty.
        QCOMPARE(label(m, QStringLiteral("Label27"))->text(), QStringLiteral("　登録情報のバックアップ（保存）処理に失敗しました。　"));
    }

    // The one-organisation form when the program was started with an organisation number.
    void backupOfOneTeam()
    {
        TestFolder folder;
        organisation();
        // Started with an organisation number, the backup takes only the current organisation.
        state().StartedWithTeamArg = true;
        FormTMENU& m = openMenu(1, 0);
        const QString fd = fdFolder(folder);
        findControl<FolderChooser>(m, QStringLiteral("Drive12"))->setFolder(fd);
        MsgBox::expect(QStringLiteral("ﾊﾞｯｸｱｯﾌﾟﾃﾞｰﾀを保存します。よろしいですか?"), MsgBox::Information, MsgBox::AnsYes);
        MsgBox::expect(QStringLiteral("　登録情報の ﾊﾞｯｸｱｯﾌﾟ（保存）処理が終了しました。　"), MsgBox::Information);
        click(m, QStringLiteral("データ保存"));
        VERIFY_BOXES();
        // Only 13001 is copied: its 3 athletes and its 1 organisation row, out of 4 and 2.
        QCOMPARE(dump(fd + QStringLiteral("/KRNMERBK.mdb"), QStringLiteral("競技者情報")).size(), 3);
        QCOMPARE(dump(fd + QStringLiteral("/KRNMERBK.mdb"), QStringLiteral("登録団体情報")).size(), 1);
    }

    void clearEntriesShowsProgress()
    {
        TestFolder folder;
        organisation();
        // Every athlete, in both organisations, gets an entry string with a 1 at each end.
        Db(DbFile::Main).execute(QStringLiteral("UPDATE 競技者情報 SET 大会申込 = '10000000000000000000001'"));
        FormTMENU& m = openMenu(1, 2);
        QList<int> values;
        watch(findControl<QProgressBar>(m, QStringLiteral("ProgressBar5")), values);
        // Nothing has been cleared yet, nor after No: the result line says nothing of a clearing.
        const QString result = QStringLiteral("　処理結果　：");
        QCOMPARE(label(m, QStringLiteral("Label31"))->text(), result);
        // The question is built for the current organisation, so a different CurrentTeamNo would
        // change the expected text.
        MsgBox::expect(ENTRINIT::question(state().CurrentTeamNo), MsgBox::Question,
                       MsgBox::AnsNo, kWin);
        click(m, QStringLiteral("ENTRINIT"));
        // After No the result line is unchanged.
        QCOMPARE(label(m, QStringLiteral("Label31"))->text(), result);
        MsgBox::expect(ENTRINIT::question(state().CurrentTeamNo), MsgBox::Question,
                       MsgBox::AnsYes, kWin);
        click(m, QStringLiteral("ENTRINIT"));
        VERIFY_BOXES();
        QCOMPARE(label(m, QStringLiteral("Label31"))->text(), result + QStringLiteral("　　　　　　　エントリーが初期化されました。"));
        // Three athletes of 13001 give steps of 100 × k / 3 truncated: 33, 66, 100.
        QCOMPARE(values, (QList<int>{33, 66, 100}));
        QCOMPARE(label(m, QStringLiteral("Label38"))->text(), QStringLiteral("3"));
        QCOMPARE(label(m, QStringLiteral("Label43(1)"))->text(), QStringLiteral("6"));
        QCOMPARE(label(m, QStringLiteral("Label32"))->text(), QStringLiteral("6"));
        QCOMPARE(label(m, QStringLiteral("Label40"))->text(), QStringLiteral("システムの初期化処理は終了しました。　"));
        // Only the athlete of 27002 keeps a marked entry, because clearing touches the current
        // organisation alone.
        QCOMPARE(countRows(QStringLiteral("競技者情報"), QStringLiteral("大会申込 LIKE '%1%'")), 1);
    }

    void initialisationDisablesTheDataButtons()
    {
        TestFolder folder;
        organisation();
        // A fourth athlete for 13001 makes 5 rows in total, so the progress runs in five steps.
        Db(DbFile::Main).execute(QStringLiteral("INSERT INTO 競技者情報 (団体番号, 氏名漢字) VALUES ('13001', '四人目')"));
        FormTMENU& m = openMenu(1, 3);
        QList<int> values;
        watch(findControl<QProgressBar>(m, QStringLiteral("ProgressBar4(0)")), values);

        MsgBox::expect(QStringLiteral("システム初期化ボタンが押されました。データベースを初期化しますか？"), MsgBox::Question,
                       MsgBox::AnsNo, kWin);
        click(m, QStringLiteral("システム初期化"));
        QCOMPARE(countRows(QStringLiteral("競技者情報")), 5);
        // The No answer is recorded in the shared state, and no row was removed.
        QCOMPARE(state().LastMsgBoxResult, int(MsgBox::AnsNo));

        MsgBox::expect(QStringLiteral("システム初期化ボタンが押されました。データベースを初期化しますか？"), MsgBox::Question,
                       MsgBox::AnsYes, kWin);
        MsgBox::expect(QStringLiteral("  システムの初期化処理が完了しました。　"), MsgBox::Exclamation, MsgBox::AnsOK, kWin);
        click(m, QStringLiteral("システム初期化"));
        VERIFY_BOXES();
        // Five rows give steps of 20, and Label43(0) shows the count of 5.
        QCOMPARE(values, (QList<int>{20, 40, 60, 80, 100}));
        QCOMPARE(label(m, QStringLiteral("Label43(0)"))->text(), QStringLiteral("5"));
        QCOMPARE(label(m, QStringLiteral("Label42"))->text(), QStringLiteral("システムの初期化処理は終了しました。　"));
        // Initialisation leaves one organisation row and clears the current organisation number.
        QCOMPARE(countRows(QStringLiteral("登録団体情報")), 1);
        QCOMPARE(state().CurrentTeamNo, QString());
        for (const char* b : {"登録データ作成", "大会データ作成", "Command1"})
            QVERIFY2(!findControl<QPushButton>(m, QString::fromUtf8(b))->isEnabled(), b);
        // The works that can take every organisation stay on and say themselves
        // when they find no athlete.
        for (const char* b : {"学年一括更新", "氏名一括編集", "Command11"})
            QVERIFY2(findControl<QPushButton>(m, QString::fromUtf8(b))->isEnabled(), b);
    }

    void initialisationFailureShowsTheStandardBox()
    {
        TestFolder folder;
        organisation();
        // The trigger makes any delete from the relay table abort, so initialisation fails partway
        // through.
        Db(DbFile::Main).execute(QStringLiteral("CREATE TRIGGER refuse BEFORE DELETE ON リレーエントリー "
                                                "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
        FormTMENU& m = openMenu(1, 3);
        MsgBox::expect(QStringLiteral("システム初期化ボタンが押されました。データベースを初期化しますか？"), MsgBox::Question,
                       MsgBox::AnsYes, kWin);
        expectError();
        click(m, QStringLiteral("システム初期化"));
        VERIFY_BOXES();
        // The error box names the failing routine.
        QCOMPARE(MsgBox::shownBoxes().back().text.contains(QStringLiteral("SYSTMINIT::InitializeDatabase")), true);
        QCOMPARE(label(m, QStringLiteral("Label42"))->text(), QString());
        // Both organisation rows and the current number remain, so the failure left those tables
        // and the state as they were.
        QCOMPARE(countRows(QStringLiteral("登録団体情報")), 2);
        QCOMPARE(state().CurrentTeamNo, QStringLiteral("13001"));
        QVERIFY(findControl<QPushButton>(m, QStringLiteral("学年一括更新"))->isEnabled());
    }

    void swimmerCount()
    {
        TestFolder folder;
        // A fixed date makes the date label predictable.
        Clock::setFixed(QDate(2013, 4, 10));
        organisation();
        // Adds a man, a woman and an athlete with no sex code to 13001. The men are 選手0, 選手1 and
        // 追加1 (3), the women are 選手2 and 追加2 (2), and the total shown is 3 + 2 = 5, so the athlete
        // with an empty code is not counted.
        for (const char* sex : {"1", "2", ""})
            swimmer({QStringLiteral("13001"), QStringLiteral("追加%1").arg(QString::fromUtf8(sex)), QString::fromUtf8(sex)});
        FormTMENU& m = openMenu(2, 0);
        click(m, QStringLiteral("Command11"));
        VERIFY_BOXES();
        QCOMPARE(label(m, QStringLiteral("Label51"))->text(), QStringLiteral("2013/04/10"));
        QCOMPARE(label(m, QStringLiteral("Label49"))->text(), QStringLiteral("3"));
        QCOMPARE(label(m, QStringLiteral("Label54"))->text(), QStringLiteral("2"));
        QCOMPARE(label(m, QStringLiteral("Label57"))->text(), QStringLiteral("5"));

        // Counted again after the women have gone.
        Db(DbFile::Main).execute(QStringLiteral("DELETE FROM 競技者情報 WHERE 男女性別 = '2'"));
        // The count is read afresh on each click, not cached.
        click(m, QStringLiteral("Command11"));
        QCOMPARE(label(m, QStringLiteral("Label54"))->text(), QStringLiteral("0"));

        // An organisation with no athletes gets a warning box instead of counts.
        state().CurrentTeamNo = QStringLiteral("99999");
        MsgBox::expect(QStringLiteral(" 登録（入力）されている競技者登録情報がありません。　"), MsgBox::Exclamation, MsgBox::AnsOK, kWin);
        click(m, QStringLiteral("Command11"));
        VERIFY_BOXES();
    }

    void gradeAndNamePages()
    {
        TestFolder folder;
        Clock::setFixed(QDate(2013, 4, 10));
        // Born 2000/05/10, category "1", grade "6", with the date fixed at 2013/04/10.
        Swimmer a{QStringLiteral("13001"), QStringLiteral("甲乙 丙丁"), QStringLiteral("1"), QStringLiteral("2000/05/10"), QStringLiteral("2")};
        a.category = QStringLiteral("1");
        a.grade = QStringLiteral("6");
        swimmer(a);
        state().CurrentTeamNo = QStringLiteral("13001");
        FormTMENU& m = openMenu(2, 0);
        click(m, QStringLiteral("学年一括更新"));
        VERIFY_BOXES();
        QCOMPARE(label(m, QStringLiteral("Label57"))->text(), QStringLiteral("1"));
        QCOMPARE(label(m, QStringLiteral("Label56"))->text(), QStringLiteral("1"));
        QCOMPARE(findControl<QProgressBar>(m, QStringLiteral("ProgressBar6"))->value(), 100);
        QCOMPARE(label(m, QStringLiteral("Label61"))->text(), QStringLiteral("　処理中は終了しました。　　　"));
        // After the bulk update the stored 選手学種 is "2".
        QCOMPARE(fieldOf(QStringLiteral("競技者情報"), QStringLiteral("選手学種")).toString(), QStringLiteral("2"));

        m.showPage(2, 1);
        click(m, QStringLiteral("氏名一括編集"));
        VERIFY_BOXES();
        // The three labels show the name before the edit, the name with a full-width space and the
        // kana reading.
        QCOMPARE(label(m, QStringLiteral("Label63(0)"))->text(), QStringLiteral("甲乙 丙丁"));
        QCOMPARE(label(m, QStringLiteral("Label63(1)"))->text(), QStringLiteral("甲乙　丙丁"));
        QCOMPARE(label(m, QStringLiteral("Label63(2)"))->text(), QStringLiteral("ｺｳ ｵﾂ"));
        QCOMPARE(label(m, QStringLiteral("Label64"))->text(), QStringLiteral("1"));
        QCOMPARE(label(m, QStringLiteral("Label68"))->text(), QStringLiteral("　処理は終了しました。　　　"));

        // A collision is shown in the standard box and changes nothing.
        swimmer({QStringLiteral("13001"), QStringLiteral("甲乙丙丁"), QStringLiteral("1"), QStringLiteral("2000/05/10"), QStringLiteral("2")});
        const QStringList before = dump(mainPath(), QStringLiteral("競技者情報"));
        expectError();
        click(m, QStringLiteral("氏名一括編集"));
        VERIFY_BOXES();
        QVERIFY(MsgBox::shownBoxes().back().text.contains(QStringLiteral("甲乙丙丁")));
        QCOMPARE(dump(mainPath(), QStringLiteral("競技者情報")), before);
        // On the collision the table is unchanged and the status line is cleared.
        QCOMPARE(label(m, QStringLiteral("Label68"))->text(), QString());
    }

    // ---- athlete password display -----------------------------------------------------
    void passwordDisplay_data()
    {
        QTest::addColumn<QString>("typed");
        // "!" marks the case where the stored field is the raw two characters "12" rather than a
        // converted code.
        QTest::addColumn<QString>("stored");       // the athlete's 機密保護 as typed ("" none, "!" two characters)
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("warning");
        QTest::addColumn<bool>("typedStays");
        // ok is the status after a successful display; cannot is the status when the stored field
        // does not hold a valid password.
        const QString ok = QStringLiteral(" 該当の競技者にセットされているパスワードを表示しました。内容を確認して下さい。");
        const QString cannot = QStringLiteral(" パスワードを確認することができません。規定以外の内容がセットされています。");
        // In each row the typed system password is tried against the organisation's 1234. Only a
        // right password with a valid stored code shows that code and clears the typed text.
        QTest::newRow("right password") << "1234" << "5678" << "5678" << ok << "" << false;
        QTest::newRow("athlete without a password") << "1234" << "" << "" << cannot << "" << true;
        QTest::newRow("stored field of two characters") << "1234" << "!" << "" << cannot
                                                        << " 入力されたＰＡＳＳＷＯＲＤ に誤り(桁数）があります。" << true;
        QTest::newRow("wrong system password") << "9999" << "5678" << ""
                                               << " システム・パスワードに誤りがあります。内容を確認して下さい。"
                                               << "  入力されたパスワードに誤りがあります。パスワードを確認して下さい。  " << true;
    }
    void passwordDisplay()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        QFETCH(QString, status);
        QFETCH(QString, warning);
        QFETCH(bool, typedStays);
        TestFolder folder;
        {
            Db db(DbFile::Main);
            insertRow(db, QStringLiteral("登録団体情報"),
                      {{QStringLiteral("団体番号"), QStringLiteral("13001")},
                       {QStringLiteral("使用日付"), QStringLiteral("2013/04/10")},
                       {QStringLiteral("機密保護"), MakePasswordCode(QStringLiteral("1234"), QStringLiteral("2013/04/10"))}});
        }
        QString code = stored;
        // For "!" the field gets two raw characters. Otherwise the typed code is converted, and
        // the conversion is expected to report false.
        if (stored == QLatin1String("!"))
            code = QStringLiteral("12");
        else
            QVERIFY(!ConvertSwimmerPassword(QStringLiteral("1"), code));
        const int seq = swimmer({QStringLiteral("13001"), QStringLiteral("甲乙")});
        // An athlete marked 異動済み, who must not appear in the list.
        swimmer({QStringLiteral("13001"), QStringLiteral("異動者")});
        {
            Db db(DbFile::Main);
            db.execute(QStringLiteral("UPDATE 競技者情報 SET 機密保護 = :c WHERE SeqNo = :s"),
                       {{QStringLiteral(":c"), stored.isEmpty() ? QVariant() : QVariant(code)}, {QStringLiteral(":s"), seq}});
            db.execute(QStringLiteral("UPDATE 競技者情報 SET 異動済み = '1' WHERE 氏名漢字 = '異動者'"));
        }
        state().CurrentTeamNo = QStringLiteral("13001");
        FormTMENU& m = openMenu(2, 2);
        auto* list = findControl<LongList>(m, QStringLiteral("List4"));
        auto* display = findControl<QPushButton>(m, QStringLiteral("Command14"));
        auto* text3 = findControl<QLineEdit>(m, QStringLiteral("Text3"));
        // Typed text is masked, and the display button stays off until an athlete is picked.
        QCOMPARE(text3->echoMode(), QLineEdit::Password);
        QVERIFY(!display->isEnabled());

        click(m, QStringLiteral("Command15"));
        QCOMPARE(list->count(), 1);
        // Each list item is the name, 30 spaces and the athlete's SeqNo.
        QCOMPARE(list->text(0), QStringLiteral("甲乙") + QString(30, QLatin1Char(' ')) + QString::number(seq));
        // The search button turns off once the list is filled; compare the empty case at the end,
        // where it stays on.
        QVERIFY(!findControl<QPushButton>(m, QStringLiteral("Command15"))->isEnabled());
        clickItem(list, 0);
        QCOMPARE(label(m, QStringLiteral("Label110(0)"))->text(), QStringLiteral("甲乙"));
        QCOMPARE(label(m, QStringLiteral("Label110(3)"))->text(), QStringLiteral("1"));
        QCOMPARE(label(m, QStringLiteral("Label111"))->text(), QStringLiteral(" 検索処理が終わりました。 "));
        QVERIFY(display->isEnabled());

        text3->setText(typed);
        if (!warning.isEmpty())
            MsgBox::expect(warning, MsgBox::Exclamation, MsgBox::AnsOK, kWin);
        click(m, QStringLiteral("Command14"));
        VERIFY_BOXES();
        QCOMPARE(label(m, QStringLiteral("Label110(4)"))->text(), shown);
        QCOMPARE(label(m, QStringLiteral("Label111"))->text(), status);
        // The typed text is cleared only after a successful display.
        QCOMPARE(text3->text(), typedStays ? typed : QString());

        // Another inner tab and back: both password fields are empty.
        text3->setText(typed);
        // Leaving the inner tab and returning empties both the typed password and the displayed
        // one.
        m.SSTab4->setCurrentIndex(0);
        m.SSTab4->setCurrentIndex(2);
        QCOMPARE(text3->text(), QString());
        QCOMPARE(label(m, QStringLiteral("Label110(4)"))->text(), QString());
    }

    // The password page driven by the keyboard: the Tab key goes from the password
    // box to the list and to 実　行, and Enter in the password box presses 実　行.
    void passwordPageByKeys()
    {
        TestFolder folder;
        {
            Db db(DbFile::Main);
            insertRow(db, QStringLiteral("登録団体情報"),
                      {{QStringLiteral("団体番号"), QStringLiteral("13001")},
                       {QStringLiteral("使用日付"), QStringLiteral("2013/04/10")},
                       {QStringLiteral("機密保護"), MakePasswordCode(QStringLiteral("1234"), QStringLiteral("2013/04/10"))}});
        }
        QString code = QStringLiteral("5678");
        QVERIFY(!ConvertSwimmerPassword(QStringLiteral("1"), code));
        const int seq = swimmer({QStringLiteral("13001"), QStringLiteral("甲乙")});
        {
            Db db(DbFile::Main);
            db.execute(QStringLiteral("UPDATE 競技者情報 SET 機密保護 = :c WHERE SeqNo = :s"),
                       {{QStringLiteral(":c"), code}, {QStringLiteral(":s"), seq}});
        }
        state().CurrentTeamNo = QStringLiteral("13001");
        FormTMENU& m = openMenu(2, 2);
        // The window must be active for focus and key events to reach the widgets.
        QApplication::setActiveWindow(&m);
        QVERIFY(QTest::qWaitForWindowActive(&m));
        auto* text3 = findControl<QLineEdit>(m, QStringLiteral("Text3"));
        auto* list = findControl<LongList>(m, QStringLiteral("List4"));
        click(m, QStringLiteral("Command15"));
        clickItem(list, 0);
        // Picking an item moves the focus into the password box.
        QCOMPARE(QApplication::focusWidget(), text3);

        // The Tab order within the inner tab must be password box, list, then display button.
        const std::vector<QWidget*> seen = tabwalk::walk(m.SSTab4->tabBar(), m.SSTab4->widget(2));
        QCOMPARE(tabwalk::names(seen), QStringList({QStringLiteral("Text3"), QStringLiteral("List4"), QStringLiteral("Command14")}));

        text3->setFocus();
        QTest::keyClicks(text3, QStringLiteral("1234"));
        // Return in the password box presses the display button, and success empties the box.
        QTest::keyClick(text3, Qt::Key_Return);
        QCOMPARE(label(m, QStringLiteral("Label110(4)"))->text(), QStringLiteral("5678"));
        QCOMPARE(label(m, QStringLiteral("Label111"))->text(),
                 QStringLiteral(" 該当の競技者にセットされているパスワードを表示しました。内容を確認して下さい。"));
        QCOMPARE(text3->text(), QString());
        // The keypad's Enter key does the same.
        QTest::keyClicks(text3, QStringLiteral("9999"));
        MsgBox::expect(QStringLiteral("  入力されたパスワードに誤りがあります。パスワードを確認して下さい。  "), MsgBox::Exclamation,
                       MsgBox::AnsOK, kWin);
        // Keypad Enter behaves the same. With the wrong system password it raises the warning and
        // sets the error status.
        QTest::keyClick(text3, Qt::Key_Enter, Qt::KeypadModifier);
        VERIFY_BOXES();
        QCOMPARE(label(m, QStringLiteral("Label111"))->text(), QStringLiteral(" システム・パスワードに誤りがあります。内容を確認して下さい。"));
    }

    // Only the user picks an athlete: the Tab key bringing the focus into the list
    // (which makes its first item current) picks no one; a key in the list or a click
    // on an item does.
    void passwordListPicksOnTheUsersChoiceOnly()
    {
        TestFolder folder;
        swimmer({QStringLiteral("13001"), QStringLiteral("甲乙")});
        swimmer({QStringLiteral("13001"), QStringLiteral("丙丁")});
        state().CurrentTeamNo = QStringLiteral("13001");
        FormTMENU& m = openMenu(2, 2);
        QApplication::setActiveWindow(&m);
        QVERIFY(QTest::qWaitForWindowActive(&m));
        auto* text3 = findControl<QLineEdit>(m, QStringLiteral("Text3"));
        auto* list = findControl<LongList>(m, QStringLiteral("List4"));
        auto* display = findControl<QPushButton>(m, QStringLiteral("Command14"));
        click(m, QStringLiteral("Command15"));
        QCOMPARE(list->count(), 2);

        // TabFocusReason means the Tab key press below moves the focus as a user's would.
        text3->setFocus(Qt::TabFocusReason);
        QTest::keyClick(text3, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), list);
        // Lets any deferred change of the current item run before the checks that nothing was
        // picked.
        processPendingEvents();
        QCOMPARE(label(m, QStringLiteral("Label110(0)"))->text(), QString());
        QCOMPARE(label(m, QStringLiteral("Label111"))->text(), QString());
        QVERIFY(!display->isEnabled());
        QCOMPARE(QApplication::focusWidget(), list);

        // A key picks the item it moves to; the pick puts the focus into the password box.
        QTest::keyClick(list, Qt::Key_Down);
        QCOMPARE(label(m, QStringLiteral("Label110(0)"))->text(), QStringLiteral("丙丁"));
        QCOMPARE(label(m, QStringLiteral("Label111"))->text(), QStringLiteral(" 検索処理が終わりました。 "));
        QVERIFY(display->isEnabled());
        QCOMPARE(QApplication::focusWidget(), text3);

        // A click picks an item in the same way.
        clickItem(list, 0);
        QCOMPARE(label(m, QStringLiteral("Label110(0)"))->text(), QStringLiteral("甲乙"));
        QCOMPARE(QApplication::focusWidget(), text3);
    }

    void passwordDisplayOffWhenStartedWithAnTeam()
    {
        TestFolder folder;
        swimmer({QStringLiteral("13001"), QStringLiteral("甲乙")});
        state().CurrentTeamNo = QStringLiteral("13001");
        // Started with an organisation number and not as a normal start, the page lets the user
        // pick an athlete but keeps the display button off.
        state().StartedWithTeamArg = true;
        state().NormalStart = false;
        FormTMENU& m = openMenu(2, 2);
        click(m, QStringLiteral("Command15"));
        clickItem(findControl<LongList>(m, QStringLiteral("List4")), 0);
        QCOMPARE(label(m, QStringLiteral("Label110(0)"))->text(), QStringLiteral("甲乙"));
        QVERIFY(!findControl<QPushButton>(m, QStringLiteral("Command14"))->isEnabled());
    }

    void passwordListWithoutSwimmers()
    {
        TestFolder folder;
        state().CurrentTeamNo = QStringLiteral("13001");
        FormTMENU& m = openMenu(2, 2);
        // With no athletes the list stays empty and the search button stays on, so the search can
        // be run again.
        click(m, QStringLiteral("Command15"));
        QCOMPARE(findControl<LongList>(m, QStringLiteral("List4"))->count(), 0);
        QVERIFY(findControl<QPushButton>(m, QStringLiteral("Command15"))->isEnabled());
    }
};

// QTEST_MAIN creates the application and runs the slots. The moc include is needed because the
// Q_OBJECT class is declared in this source file.
QTEST_MAIN(TestMaintenancePages)
#include "tst_maintenance_pages.moc"
