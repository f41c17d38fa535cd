// The entry screens driven by the Tab key: it reaches every control, in the order
// of the screen's layout.
#include "EntryFixture.h"
#include "FormEntry2.h"
#include "FormEntry3.h"
#include "FormEntry4.h"
#include "FormExt01.h"
#include "Forms.h"
#include "Navigation.h"
#include "ScreenIds.h"
#include "State.h"
#include "TabWalk.h"
#include "TestSupport.h"

#include <QApplication>
#include <QTabWidget>
#include <QTest>

using namespace entryfix;

namespace {

const QString kTeam = QStringLiteral("13001");

// The whole round the Tab key makes inside `area`, started at the first control
// of the round that follows the layout; empty when no start does.
std::vector<QWidget*> roundInLayout(const std::vector<QWidget*>& round, QWidget* area)
{
    for (std::size_t start = 0; start < round.size(); ++start) {
        std::vector<QWidget*> turned(round.begin() + long(start), round.end());
        turned.insert(turned.end(), round.begin(), round.begin() + long(start));
        if (tabwalk::outOfLayout(turned, area).isEmpty())
            return turned;
    }
    return {};
}

} // namespace

class TestEntryTabOrder : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        Navigation::reset();
    }

    void followsTheLayout_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<int>("tab");
        QTest::newRow("individual entry") << QStringLiteral("FormEntry2") << -1;
        QTest::newRow("confirmation sheet") << QStringLiteral("FormEntry3") << -1;
        QTest::newRow("relay entry") << QStringLiteral("FormEntry4") << -1;
        QTest::newRow("extended functions, launcher") << QStringLiteral("FormExt01") << 0;
        QTest::newRow("extended functions, bulk entry") << QStringLiteral("FormExt01") << 1;
    }
    void followsTheLayout()
    {
        QFETCH(QString, screen);
        QFETCH(int, tab);
        TestFolder folder;
        addTeam(kTeam);
        state().CurrentTeamNo = kTeam;
        state().CompetitionCourse = QStringLiteral("1");
        QWidget* w = nullptr;
        if (screen == QLatin1String("FormEntry2"))
            w = &Forms::load<FormEntry2>();
        else if (screen == QLatin1String("FormEntry3"))
            w = &Forms::load<FormEntry3>();
        else if (screen == QLatin1String("FormEntry4"))
            w = &Forms::load<FormEntry4>();
        else
            w = &Forms::load<FormExt01>();
        Forms::show(*w);
        QApplication::setActiveWindow(w);
        QVERIFY(QTest::qWaitForWindowActive(w));
        QWidget* area = w;
        if (auto* ext = dynamic_cast<FormExt01*>(w)) {
            ext->SSTab1->setCurrentIndex(tab);
            area = ext->SSTab1->widget(tab);
        }
        const std::vector<QWidget*> reachable = tabwalk::reachable(area);
        QVERIFY(!reachable.empty());
        const std::vector<QWidget*> round = tabwalk::walk(reachable.front(), area);
        std::vector<QWidget*> all = round;
        if (std::find(all.begin(), all.end(), reachable.front()) == all.end())
            all.push_back(reachable.front());
        const QStringList missed = tabwalk::missed(all, area);
        QVERIFY2(missed.isEmpty(), qPrintable(missed.join(u' ')));
        QVERIFY2(!roundInLayout(all, area).empty(), qPrintable(tabwalk::names(all).join(u' ')));
        Forms::unload(*w);
    }

    // From where the user starts (the window's first focus, or a page's tab), Tab
    // reads the screen from its top: KRN 1200's 使用記録選択 comes first and its
    // HELP buttons last; the bulk-entry page's 実 行 at its top right first, not
    // after the lists.
    void readsFromTheTop()
    {
        TestFolder folder;
        addTeam(kTeam);
        state().CurrentTeamNo = kTeam;
        state().CompetitionCourse = QStringLiteral("1");
        FormEntry2& entry = Forms::load<FormEntry2>();
        Forms::show(entry);
        QApplication::setActiveWindow(&entry);
        QVERIFY(QTest::qWaitForWindowActive(&entry));
        QWidget* start = QApplication::focusWidget();
        QVERIFY(start);
        QCOMPARE(start->parentWidget()->objectName(), QStringLiteral("Frame1"));
        std::vector<QWidget*> round = tabwalk::walk(start, &entry);
        round.insert(round.begin(), start);
        QStringList names = tabwalk::names(round);
        QVERIFY2(names.indexOf(QStringLiteral("Command6")) < names.indexOf(QStringLiteral("Command8")), qPrintable(names.join(u' ')));
        QCOMPARE(names.mid(names.size() - 2), (QStringList{QStringLiteral("Command8"), QStringLiteral("Command11")}));
        Forms::unload(entry);

        FormExt01& ext = Forms::load<FormExt01>();
        Forms::show(ext);
        QApplication::setActiveWindow(&ext);
        QVERIFY(QTest::qWaitForWindowActive(&ext));
        ext.SSTab1->setCurrentIndex(1);
        names = tabwalk::names(tabwalk::walk(ext.SSTab1->tabBar(), ext.SSTab1->widget(1)));
        QVERIFY2(!names.isEmpty() && names.front() == QStringLiteral("Command5"), qPrintable(names.join(u' ')));
        Forms::unload(ext);
    }
};

QTEST_MAIN(TestEntryTabOrder)
#include "tst_entry_tab_order.moc"
