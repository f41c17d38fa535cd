// The kit's controls as a screen reader receives them through the platform's
// bridge: a drop-down list's caption and chosen item and each new choice, a
// menu's current section, a pattern box with nothing typed.
#include "AccessibleNames.h"
#include "FormBuilder.h"
#include "LongDropDown.h"
#include "MaskedBox.h"
#include "ReaderView.h"
#include "Text.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

namespace {

// A screen with a caption beside a drop-down list of a plain kind or the kit's
// long kind, its items those of a sex choice; the list named by the caption.
struct Choice {
    QWidget screen;
    QComboBox* list = nullptr;
};

void makeChoice(Choice& c, bool longList, const QStringList& items)
{
    FormBuilder f(&c.screen, QStringLiteral("選択"), {6000, 3000});
    f.label(QStringLiteral("Caption"), QStringLiteral("性別"), {120, 120, 900, 300});
    c.list = f.combo(QStringLiteral("List"), {1080, 120, 2400, 300});
    if (longList)
        LongDropDown::apply(c.list);
    c.list->addItems(items);
    c.list->setCurrentIndex(-1);
}

void kinds()
{
    QTest::addColumn<bool>("longList");
    QTest::newRow("plain") << false;
    QTest::newRow("long") << true;
}

} // namespace

class TestReaderView : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { AccessibleNames::install(); }

    // The caption is what the list is labelled by, the name the item chosen (the
    // caption while none is), read again at every new choice.
    void dropDownTellsItsCaptionAndChoice_data() { kinds(); }
    void dropDownTellsItsCaptionAndChoice()
    {
        QFETCH(bool, longList);
        Choice c;
        makeChoice(c, longList, {QStringLiteral("１：男"), QStringLiteral("２：女")});
        c.screen.show();
        QVERIFY(QTest::qWaitForWindowExposed(&c.screen));
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(c.list);
        QCOMPARE(a->role(), QAccessible::ComboBox);
        QCOMPARE(readerview::captionOf(a), QStringLiteral("性別"));
        QCOMPARE(readerview::nameOf(a), QStringLiteral("性別"));

        c.list->setCurrentIndex(1);
        QCOMPARE(readerview::nameOf(a), QStringLiteral("２：女"));
        QCOMPARE(readerview::captionOf(a), QStringLiteral("性別"));
        // A long list tells the item chosen as selected in its list, closed.
        QAccessibleInterface* items = a->child(0);
        QVERIFY(items && items->tableInterface());
        QAccessibleInterface* chosen = items->tableInterface()->cellAt(1, 0);
        QVERIFY(chosen);
        QCOMPARE(chosen->text(QAccessible::Name), QStringLiteral("２：女"));
        if (longList) {
            QVERIFY(chosen->state().selected);
            QVERIFY(!items->tableInterface()->cellAt(0, 0)->state().selected);
        }

        c.list->setCurrentIndex(0);
        QCOMPARE(readerview::nameOf(a), QStringLiteral("１：男"));
        if (longList)
            QVERIFY(items->tableInterface()->cellAt(0, 0)->state().selected && !chosen->state().selected);
        // The caption is told apart from the screen's own label, which stays as it is.
        const QList<QPair<QAccessibleInterface*, QAccessible::Relation>> by = a->relations(QAccessible::Label);
        QCOMPARE(by.size(), 1);
        QCOMPARE(by.front().first->role(), QAccessible::StaticText);
        QCOMPARE(by.front().first->relations(QAccessible::Labelled).front().first->object(), c.list);
    }

    // An item carrying a key out of sight is told without it, as the item chosen
    // and as a row of the open list.
    void hiddenKeyIsNeverTold()
    {
        Choice c;
        makeChoice(c, true, {Text::withKeyOutOfSight(QStringLiteral("伊藤　一郎 1996/07/15"), QStringLiteral("127")),
                             Text::withKeyOutOfSight(QStringLiteral("井上　花子 1997/01/02"), QStringLiteral("128"))});
        c.screen.show();
        QVERIFY(QTest::qWaitForWindowExposed(&c.screen));
        c.list->setCurrentIndex(0);
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(c.list);
        QCOMPARE(readerview::nameOf(a), QStringLiteral("伊藤　一郎 1996/07/15"));
        QCOMPARE(a->child(0)->tableInterface()->cellAt(1, 0)->text(QAccessible::Name), QStringLiteral("井上　花子 1997/01/02"));
    }

    // A menu's section shown now is told by the checked state of its button; the
    // buttons are still pressed as buttons.
    void currentSectionToldByState()
    {
        QWidget menu;
        QPushButton* first = nullptr;
        QPushButton* second = nullptr;
        {
            FormBuilder f(&menu, QStringLiteral("メニュー"), {3000, 2000});
            first = f.button(QStringLiteral("First"), QStringLiteral("登録団体情報"), {120, 120, 1260, 390});
            second = f.button(QStringLiteral("Second"), QStringLiteral("競技者登録"), {120, 600, 1260, 390});
        }
        for (QPushButton* b : {first, second})
            AccessibleNames::tellCurrentSection(b, false);
        AccessibleNames::tellCurrentSection(first, true);
        menu.show();
        QVERIFY(QTest::qWaitForWindowExposed(&menu));
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(first);
        QAccessibleInterface* b = QAccessible::queryAccessibleInterface(second);
        QCOMPARE(a->role(), QAccessible::Button);
        QCOMPARE(readerview::nameOf(a), QStringLiteral("登録団体情報"));
        QVERIFY(a->state().checkable && a->state().checked);
        QVERIFY(b->state().checkable && !b->state().checked);

        AccessibleNames::tellCurrentSection(first, false);
        AccessibleNames::tellCurrentSection(second, true);
        QVERIFY(b->state().checked && !a->state().checked);
        int clicks = 0;
        connect(second, &QPushButton::clicked, this, [&] { ++clicks; });
        QVERIFY(b->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
        b->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(clicks, 1);
    }

    // A time box with nothing typed is empty to a reader, not the pattern's signs;
    // a typed time is told with them.
    void emptyPatternBoxIsEmpty()
    {
        QWidget screen;
        QLineEdit* box = nullptr;
        {
            FormBuilder f(&screen, QStringLiteral("記録"), {3000, 1000});
            f.label(QStringLiteral("Caption"), QStringLiteral("記録-１"), {120, 120, 630, 240});
            box = f.masked(QStringLiteral("Box"), {780, 120, 1440, 315}, QStringLiteral(" 00：00．00;_"));
        }
        screen.show();
        QVERIFY(QTest::qWaitForWindowExposed(&screen));
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(box);
        QCOMPARE(a->role(), QAccessible::EditableText);
        QCOMPARE(readerview::nameOf(a), QStringLiteral("記録-１"));
        QVERIFY(a->state().editable);
        QCOMPARE(box->text(), QStringLiteral(" ：．"));
        QCOMPARE(a->textInterface()->characterCount(), 0);
        QCOMPARE(a->textInterface()->text(0, -1), QString());
        QCOMPARE(a->text(QAccessible::Value), QString());
        box->setFocus();
        box->home(false);
        QTest::keyClicks(box, QStringLiteral("0105"));
        QCOMPARE(a->textInterface()->text(0, a->textInterface()->characterCount()), box->text());
        QVERIFY(a->textInterface()->text(0, -1).contains(QLatin1String("01")));
    }
};

QTEST_MAIN(TestReaderView)
#include "tst_reader_view.moc"
