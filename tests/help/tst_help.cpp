// The help viewer driven through its real windows: opening topics from the list,
// the one document window, its back button, the end button and the 25 pages.
#include "DataHdlFrm.h"
#include "Fonts.h"
#include "Forms.h"
#include "HelpDocument.h"
#include "HelpPages.h"
#include "MainForm.h"

#include <QAccessible>
#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QImage>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {
// The list has 25 items, one for each topic 0–24, and each topic has its own document area.
constexpr int topicCount = 25;

QRect areaPixels(int topic)
{
    const QRect t = HelpPages::areaTwips(topic);
    // Only the size is kept. Each side is divided by 15, rounding to nearest: 10687 gives
    // (10687+7)/15 = 712.
    return QRect(0, 0, (t.width() + 7) / 15, (t.height() + 7) / 15);
}

// The page as the document area draws it, on white paper.
QImage renderPage(int topic)
{
    const QRect area = areaPixels(topic);
    QImage img(area.size(), QImage::Format_RGB32);
    // White first, so anything the page leaves unpainted matches the white of the on-screen grab.
    img.fill(Qt::white);
    QPainter p(&img);
    HelpPages::paint(topic, p, area.size());
    return img;
}
// How many pixels of two drawings of a page differ plainly: the same page drawn
// on screen and on an image may differ by a shade where edges are smoothed.
int plainDifferences(const QImage& a, const QImage& b)
{
    // Different sizes count as every pixel differing, so the comparison fails.
    if (a.size() != b.size())
        return a.width() * a.height();
    // Both images are brought to one 32-bit format, so that each scan line can be read as QRgb.
    const QImage ra = a.convertToFormat(QImage::Format_RGB32);
    const QImage rb = b.convertToFormat(QImage::Format_RGB32);
    int n = 0;
    for (int y = 0; y < ra.height(); ++y) {
        const QRgb* la = reinterpret_cast<const QRgb*>(ra.constScanLine(y));
        const QRgb* lb = reinterpret_cast<const QRgb*>(rb.constScanLine(y));
        for (int x = 0; x < ra.width(); ++x)
            if (std::abs(qGray(la[x]) - qGray(lb[x])) > 48)
                ++n;
    }
    return n;
}
} // namespace

class TestHelp : public QObject {
    Q_OBJECT
private slots:
    // Installed once for the whole run, before any form is shown.
    void initTestCase() { Fonts::installSubstitutions(); }
    void init();
    void cleanup();

    void startsWithItemZeroAndTheListFocused();
    void enterRightAfterStartOpensTheFdTopic();
    void keysThatOpenNothing_data();
    void keysThatOpenNothing();
    void arrowKeysThenEnterOpenTheTopicMovedTo_data();
    void arrowKeysThenEnterOpenTheTopicMovedTo();
    void doubleClickOpensTheItemClicked();
    void everyTopicHasItsItemCaptionAndOwnArea_data();
    void everyTopicHasItsItemCaptionAndOwnArea();
    void switchingTopicsKeepsOneWindowAndShowsOnlyTheNewPage();
    void backButtonHasTheFocusAndClosesTheWindow_data();
    void backButtonHasTheFocusAndClosesTheWindow();
    void documentWindowClosesOnlyThroughItsButton();
    void endButtonClosesBothWindows();
    void everyPageFitsItsArea_data();
    void everyPageFitsItsArea();
    void noTwoTopicsShowTheSamePage();
    void shownPageIsReadThroughTheAccessibilityInterface();
    void everyPageGivesItsWordsToAScreenReader_data();
    void everyPageGivesItsWordsToAScreenReader();

private:
    // The loaded document window; the tests treat null as no window loaded.
    DataHdlFrm* document() const { return Forms::find<DataHdlFrm>(); }
    // The areas of the document window that are visible.
    QList<int> visibleAreas() const;

    // Set in init and cleared in cleanup, so each test starts from a freshly shown MainForm.
    MainForm* main_ = nullptr;
};

void TestHelp::init()
{
    // QTRY_COMPARE waits for the focus, which settles through the event loop after the form is
    // shown.
    main_ = &Forms::showLoaded<MainForm>();
    QTRY_COMPARE(QApplication::focusWidget(), main_->HelpList);
}

void TestHelp::cleanup()
{
    // Every form is unloaded, and the deferred deletes are then processed, so no window of this
    // test lives on into the next.
    Forms::unloadAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    main_ = nullptr;
}

QList<int> TestHelp::visibleAreas() const
{
    QList<int> shown;
    // HelpOLE holds one HelpDocument for each topic; a topic is listed only while its area is
    // visible.
    for (HelpDocument* area : document()->HelpOLE)
        if (area->isVisible())
            shown << area->topic();
    return shown;
}

void TestHelp::startsWithItemZeroAndTheListFocused()
{
    QCOMPARE(main_->windowTitle(), u" TEBIKI"_s);
    // The design position 60, 345 divided by 15 gives 4, 23 pixels.
    QCOMPARE(main_->geometry().topLeft(), QPoint(60 / 15, 345 / 15));
    QCOMPARE(main_->Label1->text(), u"表示したいﾍﾙﾌﾟの項目をﾀﾞﾌﾞﾙｸﾘｯｸしてください。"_s);
    QCOMPARE(main_->EndBtn->text(), u"戻る"_s);
    QCOMPARE(main_->HelpList->count(), topicCount);
    // The whole list shows at once, its items as wide as the list.
    const QRect viewport = main_->HelpList->viewport()->rect();
    for (int k = 0; k < topicCount; ++k) {
        const QRect item = main_->HelpList->visualItemRect(main_->HelpList->item(k));
        QVERIFY2(viewport.contains(item), qPrintable(QString::number(k)));
        QCOMPARE(item.width(), viewport.width());
    }
    // Row 0 is current and selected from the start, which is why a bare Return opens topic 0.
    QCOMPARE(main_->HelpList->currentRow(), 0);
    QVERIFY(main_->HelpList->item(0)->isSelected());
    QVERIFY(!Forms::isLoaded<DataHdlFrm>());
}

void TestHelp::enterRightAfterStartOpensTheFdTopic()
{
    // With no navigation first, the current row 0 opens the FD topic.
    QTest::keyClick(main_->HelpList, Qt::Key_Return);
    QVERIFY(document());
    QVERIFY(document()->isVisible());
    QCOMPARE(document()->windowTitle(), u" ＦＤ"_s);
    // Only area 0 shows; the other 24 are hidden.
    QCOMPARE(visibleAreas(), QList<int>{0});
    QCOMPARE(document()->ReturnBtn->text(), u"戻る"_s);
}

void TestHelp::keysThatOpenNothing_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("text");
    QTest::newRow("space") << int(Qt::Key_Space) << u" "_s;
    QTest::newRow("letter") << int(Qt::Key_A) << u"a"_s;
    QTest::newRow("digit") << int(Qt::Key_1) << u"1"_s;
    QTest::newRow("down") << int(Qt::Key_Down) << QString();
    QTest::newRow("escape") << int(Qt::Key_Escape) << QString();
    QTest::newRow("tab") << int(Qt::Key_Tab) << QString();
}

void TestHelp::keysThatOpenNothing()
{
    QFETCH(int, key);
    QFETCH(QString, text);
    // A raw key event that carries its text, so typed characters reach the list as a keyboard
    // would send them; none of these keys may load the document window.
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(main_->HelpList, &press);
    QVERIFY(!Forms::isLoaded<DataHdlFrm>());
}

void TestHelp::arrowKeysThenEnterOpenTheTopicMovedTo_data()
{
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<int>("topic");
    QTest::addColumn<QString>("caption");
    QTest::newRow("down once") << QList<int>{Qt::Key_Down} << 1 << u" エントリー"_s;
    QTest::newRow("down three times") << QList<int>{Qt::Key_Down, Qt::Key_Down, Qt::Key_Down} << 3
                                      << u" データ連携"_s;
    QTest::newRow("down twice, up once") << QList<int>{Qt::Key_Down, Qt::Key_Down, Qt::Key_Up} << 1
                                         << u" エントリー"_s;
    QTest::newRow("up at the top stays") << QList<int>{Qt::Key_Up} << 0 << u" ＦＤ"_s;
    QTest::newRow("end") << QList<int>{Qt::Key_End} << 24 << u" 補助機能"_s;
    QTest::newRow("end, then down stays") << QList<int>{Qt::Key_End, Qt::Key_Down} << 24 << u" 補助機能"_s;
}

void TestHelp::arrowKeysThenEnterOpenTheTopicMovedTo()
{
    QFETCH(QList<int>, keys);
    QFETCH(int, topic);
    QFETCH(QString, caption);
    // The keys only move the current row; nothing loads until Return.
    for (int k : keys)
        QTest::keyClick(main_->HelpList, Qt::Key(k));
    QVERIFY(!Forms::isLoaded<DataHdlFrm>());
    QTest::keyClick(main_->HelpList, Qt::Key_Return);
    QVERIFY(document());
    QCOMPARE(document()->windowTitle(), caption);
    QCOMPARE(visibleAreas(), QList<int>{topic});
    // The current row stays on the topic that was opened.
    QCOMPARE(main_->HelpList->currentRow(), topic);
}

void TestHelp::doubleClickOpensTheItemClicked()
{
    QListWidget* list = main_->HelpList;
    // The centre of item 5 in viewport coordinates, where a list view gets its mouse events.
    const QPoint at = list->visualItemRect(list->item(5)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QVERIFY(!Forms::isLoaded<DataHdlFrm>()); // a single click only selects
    QCOMPARE(list->currentRow(), 5);
    // The user cannot empty the list of its selection.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier, at);
    QCOMPARE(list->selectedItems().size(), 1);
    QVERIFY(list->item(5)->isSelected());
    // Only the double click loads the window, with the topic of the item under the pointer.
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    QVERIFY(document());
    QCOMPARE(document()->windowTitle(), u" レベルアップ"_s);
    QCOMPARE(visibleAreas(), QList<int>{5});
}

void TestHelp::everyTopicHasItsItemCaptionAndOwnArea_data()
{
    QTest::addColumn<int>("topic");
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("caption");
    // Pairs of list item text and window title, in list order. Items start with two ASCII blanks
    // or one full-width blank; titles start with one ASCII blank, and some titles are shorter than
    // their items.
    const QList<std::pair<QString, QString>> table{
        {u"  ＦＤについて "_s, u" ＦＤ"_s},         {u"　エントリー"_s, u" エントリー"_s},
        {u"  データの扱い"_s, u" データの扱い"_s},   {u"  データ連携"_s, u" データ連携"_s},
        {u"　パスワード"_s, u" パスワード"_s},       {u"　レベルアップ"_s, u" レベルアップ"_s},
        {u"　印刷系"_s, u" 印刷系"_s},               {u"　記録の取り扱い"_s, u" 記録の扱い"_s},
        {u"　県番号"_s, u" 県番号"_s},               {u"　氏名入力"_s, u" 氏名入力"_s},
        {u"　主副の取り扱い"_s, u" 主副"_s},         {u"　種目と記録"_s, u" 種目記録"_s},
        {u"　新旧のデータ"_s, u" 新旧データ"_s},     {u"　操作手順"_s, u" 操作手順"_s},
        {u"　属性"_s, u" 属性"_s},                   {u"　大会番号"_s, u" 大会番号"_s},
        {u"　団体情報"_s, u" 団体情報"_s},           {u"　団体登録"_s, u" 団体登録"_s},
        {u"　団体番号"_s, u" 団体番号"_s},           {u"　登録"_s, u" 登録"_s},
        {u"　登録番号"_s, u" 登録番号"_s},           {u"　登録費"_s, u" 登録費"_s},
        {u"　入力必須項目"_s, u" 入力必須"_s},       {u"　必須入力"_s, u" 必須入力"_s},
        {u"　補助機能"_s, u" 補助機能"_s},
    };
    // The table must match the topic count, so that every topic gets a row.
    QCOMPARE(table.size(), topicCount);
    for (int k = 0; k < table.size(); ++k)
        QTest::addRow("%d", k) << k << table[k].first << table[k].second;
}

void TestHelp::everyTopicHasItsItemCaptionAndOwnArea()
{
    QFETCH(int, topic);
    QFETCH(QString, item);
    QFETCH(QString, caption);
    QCOMPARE(main_->HelpList->item(topic)->text(), item);
    // Sets the current row directly, then presses Return, which opens that topic as the keyboard
    // would.
    main_->HelpList->setCurrentRow(topic);
    QTest::keyClick(main_->HelpList, Qt::Key_Return);
    QVERIFY(document());
    QCOMPARE(document()->windowTitle(), caption);
    QCOMPARE(visibleAreas(), QList<int>{topic});
    // Each area is found by its object name "HelpOLE(n)".
    HelpDocument* area = document()->findChild<HelpDocument*>(u"HelpOLE(%1)"_s.arg(topic));
    QVERIFY(area);
    QCOMPARE(area->topic(), topic);
    // The area lies under the back button, inside the window.
    QVERIFY(area->geometry().top() > document()->ReturnBtn->geometry().bottom());
    QVERIFY(document()->rect().contains(area->geometry()));
    // The area takes no focus, so the focus can rest on the back button.
    QVERIFY(area->focusPolicy() == Qt::NoFocus);
    // The window shows that topic's page: its text and drawings as drawn.
    QCOMPARE(plainDifferences(area->grab().toImage(), renderPage(topic)), 0);
}

void TestHelp::switchingTopicsKeepsOneWindowAndShowsOnlyTheNewPage()
{
    QTest::keyClick(main_->HelpList, Qt::Key_Return);
    DataHdlFrm* first = document();
    QVERIFY(first);
    const QPoint place(400, 300);
    // The first window is moved, so that a later topic can be seen to reuse it in place instead of
    // opening at its design position.
    first->move(place);

    main_->HelpList->setCurrentRow(11);
    QTest::keyClick(main_->HelpList, Qt::Key_Return);
    QCOMPARE(document(), first);
    QCOMPARE(document()->windowTitle(), u" 種目記録"_s);
    QCOMPARE(visibleAreas(), QList<int>{11});
    QCOMPARE(document()->pos(), place);

    // The topic already shown: nothing changes.
    QTest::keyClick(main_->HelpList, Qt::Key_Return);
    QCOMPARE(document(), first);
    QCOMPARE(visibleAreas(), QList<int>{11});

    // Back to a lower topic: the higher one does not show through.
    main_->HelpList->setCurrentRow(7);
    QTest::keyClick(main_->HelpList, Qt::Key_Return);
    QCOMPARE(document(), first);
    QCOMPARE(document()->windowTitle(), u" 記録の扱い"_s);
    QCOMPARE(visibleAreas(), QList<int>{7});

    int documentWindows = 0;
    // Counts every live DataHdlFrm widget, so even a hidden second window would fail the count.
    for (QWidget* w : QApplication::allWidgets())
        if (dynamic_cast<DataHdlFrm*>(w))
            ++documentWindows;
    QCOMPARE(documentWindows, 1);
}

void TestHelp::backButtonHasTheFocusAndClosesTheWindow_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("enter") << u"enter"_s;
    QTest::newRow("space") << u"space"_s;
    QTest::newRow("click") << u"click"_s;
}

void TestHelp::backButtonHasTheFocusAndClosesTheWindow()
{
    QFETCH(QString, how);
    main_->HelpList->setCurrentRow(9);
    QTest::keyClick(main_->HelpList, Qt::Key_Return);
    DataHdlFrm* doc = document();
    QVERIFY(doc);
    // Waits until the opened window has given the focus to its back button.
    QTRY_COMPARE(QApplication::focusWidget(), doc->ReturnBtn);

    // Return and Space go to whichever widget has the focus, which the check above made the back
    // button.
    if (how == u"enter")
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    else if (how == u"space")
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    else
        QTest::mouseClick(doc->ReturnBtn, Qt::LeftButton);

    // The form is unloaded at once, but its widget is deleted later; posted deletes are flushed
    // before focus is checked on the list.
    QVERIFY(!Forms::isLoaded<DataHdlFrm>());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QTRY_COMPARE(QApplication::focusWidget(), main_->HelpList);
    // The list keeps row 9 current and selected after the window closes.
    QCOMPARE(main_->HelpList->currentRow(), 9);
    QVERIFY(main_->HelpList->item(9)->isSelected());

    // The next open loads the window afresh, at its own place.
    QTest::keyClick(main_->HelpList, Qt::Key_Return);
    QVERIFY(document());
    QCOMPARE(document()->windowTitle(), u" 氏名入力"_s);
    QCOMPARE(visibleAreas(), QList<int>{9});
    // The reloaded window sits at its design position: 2760/15 = 184 and 3750/15 = 250.
    QCOMPARE(document()->geometry().topLeft(), QPoint(2760 / 15, 3750 / 15));
}

void TestHelp::documentWindowClosesOnlyThroughItsButton()
{
    QTest::keyClick(main_->HelpList, Qt::Key_Return);
    DataHdlFrm* doc = document();
    QVERIFY(doc);
    // close() returns false: the window turns the request down and stays shown.
    QVERIFY(!doc->close());
    QVERIFY(doc->isVisible());
    // Escape does not close it either; only the back button does.
    QTest::keyClick(doc, Qt::Key_Escape);
    QVERIFY(Forms::isLoaded<DataHdlFrm>());
    QVERIFY(doc->isVisible());
}

void TestHelp::endButtonClosesBothWindows()
{
    QTest::keyClick(main_->HelpList, Qt::Key_Return);
    QVERIFY(document());
    // The main form's end button unloads the document window and hides the main form itself.
    QTest::mouseClick(main_->EndBtn, Qt::LeftButton);
    QVERIFY(!Forms::isLoaded<DataHdlFrm>());
    QVERIFY(!main_->isVisible());
}

void TestHelp::everyPageFitsItsArea_data()
{
    QTest::addColumn<int>("topic");
    for (int k = 0; k < topicCount; ++k)
        QTest::addRow("%d", k) << k;
}

void TestHelp::everyPageFitsItsArea()
{
    QFETCH(int, topic);
    const QRect area = areaPixels(topic);
    // The stated sizes: about 18.8 cm wide and 10.2 to 12.3 cm high.
    QVERIFY(area.width() >= 712 && area.width() <= 713);
    // Heights differ by topic, from 385 to 466 pixels.
    QVERIFY(area.height() >= 385 && area.height() <= 466);

    // Everything the page draws (text, drawings, watermark) lies inside its area:
    // drawn on paper larger than the area, nothing shows beyond the area's edges.
    QImage paper(area.width() + 300, area.height() + 300, QImage::Format_RGB32);
    // The extra 300 pixels on the right and bottom catch anything drawn past the area's edges.
    paper.fill(Qt::white);
    {
        QPainter p(&paper);
        HelpPages::paint(topic, p, area.size());
    }
    // The lowest row holding dark ink (gray under 100); it stays -1 if nothing dark is drawn.
    int lowestInk = -1;
    for (int y = 0; y < paper.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(paper.constScanLine(y));
        for (int x = 0; x < paper.width(); ++x)
            if (line[x] != qRgb(255, 255, 255)) {
                // Any pixel that is not white counts. Outside the area it fails at once, giving
                // the page, the place and the area size.
                if (!area.contains(x, y))
                    QFAIL(qPrintable(u"page %1 draws at %2,%3 outside its area of %4x%5"_s.arg(topic).arg(x).arg(y)
                                         .arg(area.width()).arg(area.height())));
                if (qGray(line[x]) < 100)
                    lowestInk = y;
            }
    }
    // The page is not empty or a stub: its text reaches well down the area.
    QVERIFY2(lowestInk > area.height() / 3, qPrintable(QString::number(lowestInk)));

    const QImage img = renderPage(topic);
    // When TEBIKI_PAGES_PNG names a folder, each page is saved there as a two-digit file,
    // page07.png for topic 7; otherwise nothing is written.
    if (const QString dir = qEnvironmentVariable("TEBIKI_PAGES_PNG"); !dir.isEmpty()) {
        QDir().mkpath(dir);
        img.save(u"%1/page%2.png"_s.arg(dir).arg(topic, 2, 10, QLatin1Char('0')));
    }
}

void TestHelp::noTwoTopicsShowTheSamePage()
{
    QSet<QByteArray> seen;
    for (int k = 0; k < topicCount; ++k) {
        const QImage img = renderPage(k);
        // SHA-1 over the raw pixels of each page; a hash seen before means two topics draw
        // identical pages.
        const QByteArray hash = QCryptographicHash::hash(
            QByteArrayView(reinterpret_cast<const char*>(img.constBits()), img.sizeInBytes()),
            QCryptographicHash::Sha1);
        QVERIFY2(!seen.contains(hash), qPrintable(QString::number(k)));
        seen.insert(hash);
    }
}

void TestHelp::shownPageIsReadThroughTheAccessibilityInterface()
{
    // Topic 8 is the prefecture-number page, with the caption " 県番号".
    main_->HelpList->setCurrentRow(8);
    QTest::keyClick(main_->HelpList, Qt::Key_Return);
    QVERIFY(document());

    // Among what the window offers a screen reader, visible: the back button and the
    // prefecture page, a static text whose name is the page's words.
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(document());
    QVERIFY(window);
    QStringList shownNames;
    QAccessibleInterface* page = nullptr;
    for (int i = 0; i < window->childCount(); ++i) {
        QAccessibleInterface* child = window->child(i);
        // Hidden children are skipped, so the areas of other topics drop out.
        if (child->state().invisible)
            continue;
        // Only the first line of each name is kept, which for the page is its title.
        shownNames << child->text(QAccessible::Name).section(QLatin1Char('\n'), 0, 0);
        // The page area is the child reported as static text.
        if (child->role() == QAccessible::StaticText)
            page = child;
    }
    // Exactly two visible children, the button first.
    QCOMPARE(shownNames, (QStringList{u"戻る"_s, u"[ 県番号 ]"_s}));
    QVERIFY(page);
    QVERIFY(page->state().readOnly);
    const QString name = page->text(QAccessible::Name);
    QVERIFY(name.contains(u"県番号（加盟団体番号）は次のとおりです。"_s));
    QVERIFY(name.contains(u"\n14 神奈川\n"_s));
    QVERIFY(name.endsWith(u"\n47 沖縄"_s));

    // The same words through the text interface, a line at a time.
    QAccessibleTextInterface* text = page->textInterface();
    QVERIFY(text);
    // The character count equals the name's length, so the text interface serves the same words.
    QCOMPARE(text->characterCount(), int(name.size()));
    QCOMPARE(text->text(0, text->characterCount()), name);
    const int at = int(name.indexOf(u"神奈川"_s));
    int start = -1, end = -1;
    // The line around 神奈川, trimmed, is "14 神奈川". Its start offset points at its first character,
    // so the next two characters are "14".
    QCOMPARE(text->textAtOffset(at, QAccessible::LineBoundary, &start, &end).trimmed(), u"14 神奈川"_s);
    QCOMPARE(text->text(start, start + 2), u"14"_s);
    // Nothing is selected on the read-only page.
    QCOMPARE(text->selectionCount(), 0);

    // Another topic: the page shown now is read, the one before is hidden.
    main_->HelpList->setCurrentRow(20);
    QTest::keyClick(main_->HelpList, Qt::Key_Return);
    // Areas are reached by index in HelpOLE: area 20 becomes visible and area 8 becomes hidden.
    QAccessibleInterface* numbers = QAccessible::queryAccessibleInterface(document()->HelpOLE[20]);
    QVERIFY(!numbers->state().invisible);
    QVERIFY(QAccessible::queryAccessibleInterface(document()->HelpOLE[8])->state().invisible);
    QVERIFY(numbers->text(QAccessible::Name).contains(u"「1111111」は登録番号になりません"_s));
}

void TestHelp::everyPageGivesItsWordsToAScreenReader_data()
{
    QTest::addColumn<int>("topic");
    QTest::addColumn<QStringList>("lines");
    // Whole lines of the reading text: the title, entries, notes, and what each
    // drawing says (its boxes' labels, its tables in words).
    QTest::newRow("FD, the disk drawing") << 0 << QStringList{
        u"[ ＦＤについて ]"_s, u"＊推奨：ＤＯＳ／Ｖ機用の２ＨＤディスク、またはＤＯＳ／Ｖ用にフォーマット済みのディスクをお勧めします。"_s,
        u"（裏）"_s, u"書き込み禁止の穴：この穴が開いているとき、ＦＤは書き込み禁止（ライトプロテクト）の状態です。"_s};
    QTest::newRow("entry, the steps") << 1 << QStringList{
        u"エントリーデータ内容確認"_s, u"作成したＦＤの内容を画面で確認します。"_s, u"競技会主催元提出"_s};
    QTest::newRow("data flow, a box of two lines") << 3 << QStringList{
        u"加盟団体事務局"_s, u"直接の郵送はしません"_s, u"＊注意：登録団体がナギサ連合に直接ＦＤを郵送することはありません。"
                                                       u"ＦＤは加盟団体の事務局に提出してください。"_s};
    QTest::newRow("printing, the boxed note") << 6 << QStringList{
        u"■ 競技会申込み（ｴﾝﾄﾘｰTIME）一覧表"_s,
        u"印刷は、パソコンに接続されているプリンタによって異なります。プリンタの設定を確認し、試し印刷をしてからお使いください。"_s};
    QTest::newRow("events, the grid in words") << 11 << QStringList{
        u"自由形：25m、50m、100m、200m、400m、800m、1500m"_s, u"ﾊﾞﾀﾌﾗｲ：25m、50m、100m、200m"_s,
        u"個人ﾒﾄﾞﾚｰ：100m、200m、400m"_s, u"例）１分８秒０７のとき　「１：０８．０７」"_s};
    QTest::newRow("old and new data") << 12 << QStringList{u"旧DATA取り込み"_s, u"新しい版から旧版へは戻せません"_s};
    QTest::newRow("basic flow") << 13 << QStringList{u"[ 基本的な流れ ]"_s, u"パスワード設定"_s, u"大会参加データ作成"_s,
                                                     u"データ内容確認"_s};
    QTest::newRow("competition number") << 15 << QStringList{
        u"１～２桁目：県番号（加盟団体番号、２桁）"_s, u"６～７桁目：その年のその区分の中での連番"_s,
        u"競技会区分：１ 学童、２ 中学、３ 高校、４ 大学、５ 実業団、６ ｼﾞｭﾆｱ、７ 市民、８ 県民"_s};
    QTest::newRow("items, a line with a hanging label") << 19 << QStringList{
        u"団体　：代表者、代表者の住所・連絡先など"_s};
}

void TestHelp::everyPageGivesItsWordsToAScreenReader()
{
    QFETCH(int, topic);
    QFETCH(QStringList, lines);
    main_->HelpList->setCurrentRow(topic);
    QTest::keyClick(main_->HelpList, Qt::Key_Return);
    // The area of the opened topic, reached by index.
    QAccessibleInterface* page = QAccessible::queryAccessibleInterface(document()->HelpOLE.at(topic));
    // Split on newlines, so each expected line is matched whole.
    const QStringList read = page->text(QAccessible::Name).split(QLatin1Char('\n'));
    for (const QString& line : lines)
        QVERIFY2(read.contains(line), qPrintable(line));
    // In the order they stand, the first and last where they are on the page.
    QVERIFY(read.indexOf(lines.first()) <= read.indexOf(lines.last()));
    // Read as written: without the marks that only hold words together on a line.
    QVERIFY(!read.join(QString()).contains(QChar(0x2060)));
    // No line in the reading text may be blank or blanks only; a failure prints every line joined
    // by " | ".
    for (const QString& line : read)
        QVERIFY2(!line.trimmed().isEmpty(), qPrintable(read.join(u" | "_s)));
}

QTEST_MAIN(TestHelp)
#include "tst_help.moc"
