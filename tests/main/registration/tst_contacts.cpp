// The six discipline contacts: the mapping between the screen's order and the
// record's, the contact tab, the discipline dialog, the concurrent-contact dialog
// and the copy of the main contact.
#include "RegistrationKit.h"

#include "DANINIT.h"
#include "Disciplines.h"
#include "FormRENRK.h"
#include "FormSYUBT.h"
#include "TeamRecord.h"
#include "Text.h"

#include <QTabBar>
#include <QtTest>

using namespace kit;

namespace {

// The record's prefixes with the screen index each belongs to, written out here.
const std::pair<const char*, int> kGroups[6] = {{"競", 0}, {"水", 2}, {"飛", 1}, {"シ", 3}, {"日", 4}, {"オ", 5}};

// Makes the window the active one and waits for it, so the clicks and focus changes that follow
// reach this window. A failed QVERIFY here returns only from this helper, so the calling test goes
// on.
void activate(QWidget& w)
{
    QApplication::setActiveWindow(&w);
    QVERIFY(QTest::qWaitForWindowActive(&w));
}

// Empties every contact field of all six indexes and sets each postal code to the mask "___-____".
// The contact arrays live in the shared state(), so a test that calls this starts from known
// values rather than from whatever an earlier test left there.
void clearContacts()
{
    ProgramState& s = state();
    for (int k = 0; k < 6; ++k) {
        s.ContactName[k] = s.ContactAddress1[k] = s.ContactAddress2[k] = s.ContactPhone[k] = s.ContactEmail[k] = QString();
        s.ContactZip[k] = u("___-____");
    }
}

} // namespace

// Each private slot is one test. Most tests hold a TestFolder for their whole body and open the
// registration screen through the kit, while state() is shared by all of them.
class TestContacts : public QObject {
    Q_OBJECT
private slots:
    // The dialogs open through the table of screens, as in the main program.
    void initTestCase() { registerScreens(); }

    // RecordOrder lists the record's groups in kGroups' order, each with its screen index.
    // contactField and shownName take the screen index: screen 2 gives the 水 prefix and screen 1
    // the 飛 prefix, although 飛 comes before 水 in the record.
    void mappingTable()
    {
        QCOMPARE(Disciplines::RecordOrder.size(), size_t(6));
        for (int i = 0; i < 6; ++i) {
            QCOMPARE(QString::fromUtf16(Disciplines::RecordOrder[i].letter), u(kGroups[i].first));
            QCOMPARE(Disciplines::RecordOrder[i].screenIndex, kGroups[i].second);
        }
        QCOMPARE(Disciplines::contactField(2, u"連絡者"), u("水連絡者"));
        QCOMPARE(Disciplines::contactField(1, u"連絡EMID"), u("飛連絡EMID"));
        QCOMPARE(Disciplines::shownName(5), u("O W S"));
    }

    // A record with a distinct value in every field of all six groups reaches the
    // arrays at the right index, and a save writes each back to its own group.
    void sixGroupsThroughLoadAndSave()
    {
        TestFolder folder;
        QVariantMap row = validTeam();
        for (auto [letter, k] : kGroups) {
            const QString x = u(letter);
            row.insert(x + u("連絡者"), u("名%1").arg(k));
            row.insert(x + u("連絡郵便"), u("10%1-000%1").arg(k));
            row.insert(x + u("連絡住所上"), u("上%1").arg(k));
            row.insert(x + u("連絡住所下"), u("下%1").arg(k));
            row.insert(x + u("連絡電話"), u("0%1-1").arg(k));
            row.insert(x + u("連絡EMID"), u("m%1@x.jp").arg(k));
        }
        insertTeam(row);
        FormMAIN1& f = openScreen();
        const ProgramState& s = state();
        // After the load, the state arrays are indexed by screen index, not by the record's order.
        for (int k = 0; k < 6; ++k) {
            QCOMPARE(s.ContactName[k], u("名%1").arg(k));
            QCOMPARE(s.ContactZip[k], u("10%1-000%1").arg(k));
            QCOMPARE(s.ContactAddress1[k], u("上%1").arg(k));
            QCOMPARE(s.ContactAddress2[k], u("下%1").arg(k));
            QCOMPARE(s.ContactPhone[k], u("0%1-1").arg(k));
            QCOMPARE(s.ContactEmail[k], u("m%1@x.jp").arg(k));
        }
        // Each discipline's own contact in the tab.
        f.SSTab1[0]->setCurrentIndex(1);
        // Option 1 is 飛込, so the tab shows that group's name, 名1.
        click(f.optSyubetu[1]);
        QCOMPARE(f.txtSbtName->text(), u("名1"));
        QCOMPARE(f.lblSyubetu->text(), u("飛込"));
        type(f.txtSbtName, u("名1改"));
        // The expected box is registered before the click that raises it, and VERIFY_BOXES then
        // checks that it appeared.
        expectMessage(QStringLiteral("I010"));
        click(f.登録);
        VERIFY_BOXES();
        // Only 飛 (k=1) takes the typed name, and every other group reads back as it was inserted.
        for (auto [letter, k] : kGroups) {
            const QString x = u(letter);
            QCOMPARE(teamField(x + u("連絡者")), k == 1 ? u("名1改") : u("名%1").arg(k));
            QCOMPARE(teamField(x + u("連絡郵便")), u("10%1-000%1").arg(k));
            QCOMPARE(teamField(x + u("連絡EMID")), u("m%1@x.jp").arg(k));
        }
    }

    // Calls the show and store methods directly on a loaded form, without openScreen.
    void showAndStore()
    {
        TestFolder folder;
        FormMAIN1& f = Forms::load<FormMAIN1>();
        ProgramState& s = state();
        // A postal code of blanks comes back from the show as the mask, both in the state and in
        // the control.
        s.ContactZip[3] = u("   ");
        s.ContactName[3] = u("シンクロ");
        s.DisciplineSelected[3] = u("1");
        f.ShowDisciplineContact(3);
        QCOMPARE(s.ContactZip[3], u("___-____"));
        QCOMPARE(f.ucSbtZip->zp(), u("___-____"));
        QVERIFY(f.chkSbtSelect->isChecked());
        QCOMPARE(f.lblSyubetu->text(), u("シンクロ"));

        // The store trims surrounding blanks ("  名前  " becomes "名前") and stores an unticked select
        // box as one blank " ". The mask postal code stays as it is.
        f.txtSbtName->setText(u("  名前  "));
        f.txtEMID->setText(u(" a@b.jp "));
        f.chkSbtSelect->setChecked(false);
        f.StoreDisciplineContact(3);
        QCOMPARE(s.ContactName[3], u("名前"));
        QCOMPARE(s.ContactEmail[3], u("a@b.jp"));
        QCOMPARE(s.DisciplineSelected[3], u(" "));
        QCOMPARE(s.ContactZip[3], u("___-____"));
        // An empty box stores the null QString.
        f.txtSbtName->clear();
        f.StoreDisciplineContact(3);
        QCOMPARE(s.ContactName[3], QString());
    }

    // The default record keeps its contacts as blanks of the boxes' full widths: the
    // boxes show them empty and take what the user types.
    void defaultRecordContactsTakeTyping()
    {
        TestFolder folder;
        // The default record keeps, for example, 16 blanks in ContactName[2]. Typing "12" can only
        // give exactly "12" if the show has emptied the boxes.
        CreateDefaultTeamRecord();
        FormMAIN1& f = openScreen();
        f.reloadTeam();
        ProgramState& s = state();
        QCOMPARE(s.ContactName[2], Text::spaces(16)); // as stored
        f.ShowDisciplineContact(2);
        for (QLineEdit* box : {f.txtSbtName, f.txtSbtAdress1, f.txtSbtAdress2, f.txtSbtTel, f.txtEMID}) {
            QCOMPARE(box->text(), QString());
            QTest::keyClicks(box, u("12"));
            QCOMPARE(box->text(), u("12"));
        }
    }

    // The responsible contact moves with its tick; at most one discipline has it.
    void responsibleContactMoves()
    {
        TestFolder folder;
        // validTeam stores 連絡責任 "0", so 競泳 (screen 0) holds the tick when the page opens.
        insertTeam(validTeam()); // 競泳 responsible
        FormMAIN1& f = openScreen();
        f.SSTab1[0]->setCurrentIndex(1);
        QVERIFY(f.optSbtSekinin->isChecked());
        // The tick shows only on the discipline that holds it. Ticking on 飛込 and leaving it sets
        // the text to "1", and unticking on 飛込 and leaving it clears the text to empty.
        click(f.optSyubetu[1]);
        QVERIFY(!f.optSbtSekinin->isChecked());
        click(f.optSbtSekinin);
        click(f.optSyubetu[0]);
        QCOMPARE(state().ResponsibleDisciplineText, u("1"));
        QVERIFY(!f.optSbtSekinin->isChecked());
        click(f.optSyubetu[1]);
        QVERIFY(f.optSbtSekinin->isChecked());
        click(f.optSbtSekinin);
        click(f.optSyubetu[2]);
        QCOMPARE(state().ResponsibleDisciplineText, QString());
    }

    // The select box on the contact tab and the header's Check7 box of the discipline on show
    // follow each other in both directions.
    void selectTickFollowsInTheHeader()
    {
        TestFolder folder;
        insertTeam(validTeam());
        FormMAIN1& f = openScreen();
        f.SSTab1[0]->setCurrentIndex(1);
        click(f.optSyubetu[4]);
        QVERIFY(!f.Check7[4]->isChecked());
        click(f.chkSbtSelect);
        QVERIFY(f.Check7[4]->isChecked());
        click(f.chkSbtSelect);
        QVERIFY(!f.Check7[4]->isChecked());
    }

    // The tab strip taking the focus stores the discipline on show and shows 競泳.
    void tabFocusReturnsToSwimming()
    {
        TestFolder folder;
        insertTeam(validTeam());
        FormMAIN1& f = openScreen();
        f.SSTab1[0]->setCurrentIndex(1);
        click(f.optSyubetu[2]);
        type(f.txtSbtName, u("水球の人"));
        // Focus with the mouse reason on the tab strip stores the name typed for 水球 (index 2) and
        // then shows 競泳's stored contact.
        f.SSTab1[0]->tabBar()->setFocus(Qt::MouseFocusReason);
        QCoreApplication::processEvents();
        QVERIFY(f.optSyubetu[0]->isChecked());
        QCOMPARE(f.currentDiscipline, 0);
        QCOMPARE(state().ContactName[2], u("水球の人"));
        QCOMPARE(f.txtSbtName->text(), u("競泳　一郎"));
    }

    void disciplineDialog()
    {
        TestFolder folder;
        QVariantMap row = validTeam();
        // Only place 1 of the six-character 種別 holds "1", so in the dialog only Check1[1] starts
        // ticked.
        row.insert(u("種別"), u(" 1    "));
        insertTeam(row);
        FormMAIN1& f = openScreen();
        f.SSTab1[0]->setCurrentIndex(1);
        click(f.optSyubetu[2]);
        type(f.txtSbtName, u("水球の人"));

        // Command4 hides the registration screen and opens FormSYUBT. Command1 confirms the ticks
        // and unloads the dialog.
        click(f.Command4);
        QVERIFY(!f.isVisible());
        FormSYUBT* d = Forms::find<FormSYUBT>();
        QVERIFY(d && d->isVisible());
        activate(*d);
        QCOMPARE(d->windowTitle(), u("団体種目選択"));
        for (int k = 0; k < 6; ++k)
            QCOMPARE(d->Check1[k]->isChecked(), k == 1);
        click(d->Check1[3]);
        click(d->Check1[1]);
        click(d->Command1);
        QTRY_VERIFY(!Forms::isLoaded<FormSYUBT>());
        QVERIFY(f.isVisible());
        activate(f);
        const ProgramState& s = state();
        // The edit on show was kept; the page now shows 競泳.
        QCOMPARE(s.ContactName[2], u("水球の人"));
        QVERIFY(f.optSyubetu[0]->isChecked());
        QCOMPARE(f.currentDiscipline, 0);
        QCOMPARE(f.txtSbtName->text(), u("競泳　一郎"));
        // The confirmed choice reaches both the header boxes and DisciplineSelected: "1" at index
        // 3 and one blank everywhere else.
        for (int k = 0; k < 6; ++k) {
            QCOMPARE(f.Check7[k]->isChecked(), k == 3);
            QCOMPARE(s.DisciplineSelected[k], k == 3 ? u("1") : u(" "));
        }
        // The next change stores into 競泳 only.
        f.txtSbtName->setText(u("競泳　次郎"));
        // The edit goes into index 0 and not 2, which shows that currentDiscipline was reset to 0
        // when the dialog closed.
        click(f.optSyubetu[5]);
        QCOMPARE(s.ContactName[0], u("競泳　次郎"));
        QCOMPARE(s.ContactName[2], u("水球の人"));

        // 終了 changes nothing.
        click(f.Command4);
        d = Forms::find<FormSYUBT>();
        activate(*d);
        click(d->Check1[0]);
        // Command2 closes the dialog without applying the tick on Check1[0], and the page stays on
        // option 5.
        click(d->Command2);
        QTRY_VERIFY(!Forms::isLoaded<FormSYUBT>());
        QVERIFY(!f.Check7[0]->isChecked());
        QCOMPARE(s.DisciplineSelected[0], u(" "));
        QVERIFY(f.optSyubetu[5]->isChecked());
    }

    // In each row, main is the main contact's index (-1 for none) and concurrent lists the ticked
    // indexes. The row also gives the expected warning (empty if no box), the six-character
    // MainContactFlags, the ConcurrentContactDigits and the status label. For example, main 0 with
    // {2, 4} gives "1     " and "  2 4 ".
    void concurrentContactDialog_data()
    {
        QTest::addColumn<int>("main");
        QTest::addColumn<QList<int>>("concurrent");
        QTest::addColumn<QString>("warning");
        QTest::addColumn<QString>("flags");
        QTest::addColumn<QString>("digits");
        QTest::addColumn<QString>("status");
        const QString set = u(" 連絡者関連入力設定がされました。");
        QTest::newRow("main and concurrent") << 0 << QList<int>{2, 4} << QString() << u("1     ") << u("  2 4 ") << set;
        QTest::newRow("main only") << 1 << QList<int>{} << u("兼務連絡者が選ばれていません。") << u(" 1    ")
                                   << u("      ") << set;
        // Without a main contact the digits are still stored ("0    5"), while the flags stay
        // blank and no status is set.
        QTest::newRow("concurrent only") << -1 << QList<int>{0, 5} << u("主連絡者を選んでください。") << u("      ")
                                         << u("0    5") << QString();
        QTest::newRow("nothing") << -1 << QList<int>{} << u("主連絡者、および兼務連絡者が選ばれていません。")
                                 << u("      ") << u("      ") << QString();
    }
    // Command2 applies the choice and leaves the dialog open; Command1 closes it. When the dialog
    // is opened again it shows the last choice, but the status label starts empty.
    void concurrentContactDialog()
    {
        QFETCH(int, main);
        QFETCH(QList<int>, concurrent);
        QFETCH(QString, warning);
        QFETCH(QString, flags);
        QFETCH(QString, digits);
        QFETCH(QString, status);
        TestFolder folder;
        insertTeam(validTeam());
        FormMAIN1& f = openScreen();
        f.SSTab1[0]->setCurrentIndex(1);
        click(f.Command1);
        QVERIFY(!f.isVisible());
        FormRENRK* d = Forms::find<FormRENRK>();
        QVERIFY(d && d->isVisible());
        activate(*d);
        QCOMPARE(d->windowTitle(), u("兼務連絡者選択"));
        for (int k = 0; k < 6; ++k)
            QVERIFY(!d->Option1[k]->isChecked() && !d->Check1[k]->isChecked());
        if (main >= 0)
            click(d->Option1[main]);
        for (int k : concurrent)
            click(d->Check1[k]);
        if (!warning.isEmpty())
            MsgBox::expect(MsgBox::Expected{warning, MsgBox::Exclamation, u("KAIRON/Win"), MsgBox::AnsOK});
        click(d->Command2);
        VERIFY_BOXES();
        QCOMPARE(state().MainContactFlags, flags);
        QCOMPARE(state().ConcurrentContactDigits, digits);
        QCOMPARE(d->Label3->text(), status);
        QVERIFY(d->isVisible());

        click(d->Command1);
        QTRY_VERIFY(!Forms::isLoaded<FormRENRK>());
        QVERIFY(f.isVisible());
        // Opened again, it shows the choice last set.
        click(f.Command1);
        d = Forms::find<FormRENRK>();
        activate(*d);
        for (int k = 0; k < 6; ++k) {
            QCOMPARE(d->Option1[k]->isChecked(), k == main);
            QCOMPARE(d->Check1[k]->isChecked(), concurrent.contains(k));
        }
        QCOMPARE(d->Label3->text(), QString());
    }

    void copyMainContact()
    {
        TestFolder folder;
        ProgramState& s = state();
        // Starts from the emptied contacts, then gives 飛込 (index 1) a full contact and marks
        // indexes 0 and 3 as concurrent through the digits "0  3  ".
        clearContacts();
        s.ContactName[1] = u("飛込の人");
        s.ContactZip[1] = u("222-2222");
        s.ContactAddress1[1] = u("飛込上");
        s.ContactAddress2[1] = u("飛込下");
        s.ContactPhone[1] = u("02-2");
        s.ContactEmail[1] = u("t@x.jp");
        s.DisciplineSelected[1] = u("1");
        s.ContactName[3] = u("シンクロの人");
        s.ContactZip[3] = QString();          // the empty text is not "no code"
        s.ContactZip[0] = QString(8, ' ');    // a code of blanks is
        s.ContactName[4] = QString();
        s.ConcurrentContactDigits = u("0  3  ");

        // With no main flag set, nothing is copied.
        TeamRows::CopyMainContact(u("      "));
        QCOMPARE(s.ContactName[0], QString());

        // With 飛込 as the main contact, a concurrent field takes 飛込's value only when it holds none
        // of its own. So index 3 keeps its name but takes the address. For the postal code, the
        // empty text counts as a value, while eight blanks count as none. Index 0 therefore takes
        // 222-2222, and index 3 keeps its empty code. Index 4 is not concurrent and stays
        // untouched.
        TeamRows::CopyMainContact(u(" 1    "));
        QCOMPARE(s.ContactName[0], u("飛込の人"));
        QCOMPARE(s.ContactZip[0], u("222-2222"));
        QCOMPARE(s.ContactAddress1[0], u("飛込上"));
        QCOMPARE(s.ContactAddress2[0], u("飛込下"));
        QCOMPARE(s.ContactPhone[0], u("02-2"));
        QCOMPARE(s.ContactEmail[0], u("t@x.jp"));
        QCOMPARE(s.ContactName[3], u("シンクロの人"));
        QCOMPARE(s.ContactAddress1[3], u("飛込上"));
        QCOMPARE(s.ContactZip[3], QString());
        QCOMPARE(s.ContactName[4], QString()); // not concurrent
        QCOMPARE(s.DisciplineSelected[0], QString());
        QCOMPARE(s.ResponsibleDisciplineText, QString());
    }

    // Leaving a contact field copies the main contact as it stands on the page, also
    // one just typed over a stored one; the discipline that takes it shows it, and
    // the save writes it into that discipline's group.
    void copyOnLeaveAndOnSave()
    {
        TestFolder folder;
        insertTeam(validTeam()); // 競泳 stored as "競泳　一郎"
        FormMAIN1& f = openScreen();
        ProgramState& s = state();
        // 競泳 (index 0) is the main contact and 水球 (index 2) is its only concurrent one.
        s.MainContactFlags = u("1     ");
        s.ConcurrentContactDigits = u("  2   ");
        f.SSTab1[0]->setCurrentIndex(1);
        type(f.txtSbtName, u("  競泳の人  "));
        leaveTo(f.txtSbtTel);
        QCOMPARE(f.txtSbtName->text(), u("競泳の人"));
        QCOMPARE(s.ContactName[2], u("競泳の人"));
        type(f.txtSbtTel, u("01-2345"));
        leaveTo(f.optSbtSekinin);
        QCOMPARE(s.ContactPhone[2], u("01-2345"));
        // Leaving the postal code copies it too (the concurrent one holds the mask).
        s.ContactZip[2] = UCzip::emptyMask();
        typeZip(f.ucSbtZip, u("1230004"));
        leaveTo(f.optSbtSekinin);
        QCOMPARE(s.ContactZip[2], u("123-0004"));
        click(f.optSyubetu[2]);
        QCOMPARE(f.txtSbtName->text(), u("競泳の人"));
        QCOMPARE(f.txtSbtTel->text(), u("01-2345"));
        // A field of its own typed on the concurrent discipline stays its own.
        type(f.txtSbtTel, u("09-9999"));
        leaveTo(f.txtEMID);
        expectMessage(QStringLiteral("I010"));
        click(f.登録);
        VERIFY_BOXES();
        QCOMPARE(teamField(u("競連絡者")), u("競泳の人"));
        QCOMPARE(teamField(u("水連絡者")), u("競泳の人"));
        QCOMPARE(teamField(u("水連絡電話")), u("09-9999"));
        QCOMPARE(teamField(u("競連絡電話")), u("01-2345"));
        QCOMPARE(teamField(u("飛連絡者")), QString());
    }
};

// Creates the application object and runs every slot in order. The moc include is needed because
// the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestContacts)
#include "tst_contacts.moc"
