// A long list or grid as a screen reader meets it: its parts are the headings and
// the cells of the rows in view, however many rows it holds, while the table's
// interface reaches every row and the cell the view tells of comes by the view's
// own numbering.
#include "AccessibleNames.h"
#include "Grid.h"
#include "ListGrid.h"
#include "LongDropDown.h"
#include "LongList.h"
#include "RowsInView.h"
#include "Text.h"

#include <QAccessible>
#include <QComboBox>
#include <QElapsedTimer>
#include <QStandardItemModel>
#include <QTableView>
#include <QHeaderView>
#include <QtTest>

#include <memory>

namespace {

constexpr int kRows = 100000;

QString rowText(int row, int col) { return QStringLiteral("%1-%2").arg(row).arg(col); }

// A view of every kind the kit serves so, holding kRows rows of "row-column"
// texts (rows and columns from 0 as the view counts them), shown 300×200.
struct LongView {
    std::unique_ptr<QWidget> owner;   // what is shown
    QAbstractItemView* view = nullptr;
    int columns = 1;
    bool headings = false;
};

LongView make(const QString& kind)
{
    LongView v;
    if (kind == QLatin1String("LongList")) {
        auto* list = new LongList(nullptr);
        QStringList texts;
        texts.reserve(kRows);
        for (int r = 0; r < kRows; ++r)
            texts << rowText(r, 0);
        list->setTexts(texts);
        v.owner.reset(list);
        v.view = list;
    } else if (kind == QLatin1String("ListGrid") || kind == QLatin1String("Grid")) {
        GridView* grid = nullptr;
        if (kind == QLatin1String("ListGrid")) {
            auto* g = new ListGrid(nullptr, 3, 0);
            g->setColumns({QStringLiteral("番号"), QStringLiteral("氏名"), QStringLiteral("性別")}, {6, 10, 4});
            std::vector<QStringList> rows;
            rows.reserve(kRows);
            for (int r = 0; r < kRows; ++r)
                rows.push_back({rowText(r, 0), rowText(r, 1), rowText(r, 2)});
            g->setRowTexts(1, rows);
            grid = g;
        } else {
            auto* g = new Grid(nullptr, 3, 2000);
            g->setColumns({QStringLiteral("番号"), QStringLiteral("氏名"), QStringLiteral("性別")}, {6, 10, 4});
            for (int r = 0; r < 2000; ++r)
                for (int c = 0; c < 3; ++c)
                    g->setText(c + 1, r + 1, rowText(r, c));
            grid = g;
        }
        v.owner.reset(grid);
        v.view = grid;
        v.columns = 3;
        v.headings = !grid->horizontalHeader()->isHidden();
    } else {
        auto* box = new QComboBox;
        LongDropDown::apply(box);
        QStringList texts;
        for (int r = 0; r < kRows; ++r)
            texts << rowText(r, 0);
        box->addItems(texts);
        v.owner.reset(box);
        v.view = box->view();
    }
    return v;
}

void kinds()
{
    QTest::addColumn<QString>("kind");
    for (const char* k : {"LongList", "ListGrid", "Grid", "drop-down"})
        QTest::newRow(k) << QString::fromLatin1(k);
}

// Shows the view (a drop-down list open) and puts `row` in view.
void showAt(LongView& v, int row)
{
    if (auto* box = qobject_cast<QComboBox*>(v.owner.get())) {
        box->resize(300, 24);
        box->show();
        box->showPopup();
    } else {
        v.owner->resize(300, 200);
        v.owner->show();
    }
    QVERIFY(QTest::qWaitForWindowExposed(v.view->window()));
    v.view->scrollTo(v.view->model()->index(row, 0), QAbstractItemView::PositionAtTop);
    QCoreApplication::processEvents();
}

int rowsOf(const QAbstractItemView& view) { return view.model()->rowCount(view.rootIndex()); }

} // namespace

class TestRowsInView : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { AccessibleNames::install(); }

    // The parts are the headings, then the cells of the rows in view row by row,
    // wherever the view stands; each part knows its place among them.
    void partsAreTheRowsInView_data() { kinds(); }
    void partsAreTheRowsInView()
    {
        QFETCH(QString, kind);
        LongView v = make(kind);
        const int rows = rowsOf(*v.view);
        for (const int at : {0, rows / 2, rows - 1}) {
            showAt(v, at);
            QAccessibleInterface* a = QAccessible::queryAccessibleInterface(v.view);
            QVERIFY(a);
            // Told as a table, whose count is its rows' (the table's), not its parts'.
            QCOMPARE(a->role(), QAccessible::Table);
            const int first = v.view->indexAt(QPoint(1, 1)).row();
            QVERIFY(first >= 0);
            const int headings = v.headings ? v.columns : 0;
            const int count = a->childCount();
            QVERIFY2(count > headings && count <= headings + 40 * v.columns, qPrintable(QString::number(count)));
            QCOMPARE((count - headings) % v.columns, 0);
            for (int i = 0; i < count; ++i) {
                QAccessibleInterface* part = a->child(i);
                QVERIFY(part);
                QCOMPARE(a->indexOfChild(part), i);
                if (i < headings) {
                    QCOMPARE(part->role(), QAccessible::ColumnHeader);
                    QVERIFY(!part->text(QAccessible::Name).isEmpty());
                    continue;
                }
                const int row = first + (i - headings) / v.columns, col = (i - headings) % v.columns;
                QCOMPARE(part->text(QAccessible::Name), rowText(row, col));
                QCOMPARE(part->parent()->object(), v.view);
                QCOMPARE(part->tableCellInterface()->rowIndex(), row);
                QCOMPARE(part->tableCellInterface()->columnIndex(), col);
            }
            QVERIFY(!a->child(count));
        }
    }

    // Every row stays in reach by the table's interface.
    void everyRowInReachOfTheTable_data() { kinds(); }
    void everyRowInReachOfTheTable()
    {
        QFETCH(QString, kind);
        LongView v = make(kind);
        showAt(v, 0);
        QAccessibleTableInterface* t = QAccessible::queryAccessibleInterface(v.view)->tableInterface();
        QVERIFY(t);
        const int rows = rowsOf(*v.view);
        QCOMPARE(t->rowCount(), rows);
        QCOMPARE(t->columnCount(), v.columns);
        QAccessibleInterface* last = t->cellAt(rows - 1, v.columns - 1);
        QVERIFY(last);
        QCOMPARE(last->text(QAccessible::Name), rowText(rows - 1, v.columns - 1));
        QVERIFY(last->state().offscreen);
        QVERIFY(!t->cellAt(rows, 0));
        QVERIFY(!t->cellAt(0, v.columns));
        if (v.headings)
            QCOMPARE(t->columnDescription(1), QStringLiteral("氏名"));
    }

    // The cell a view tells of as it becomes current is found by the view's own
    // number of it: a table's counts a heading row and column before its cells, a
    // list's its rows.
    void cellToldByTheViewsNumber_data() { kinds(); }
    void cellToldByTheViewsNumber()
    {
        QFETCH(QString, kind);
        LongView v = make(kind);
        const int row = rowsOf(*v.view) - 7, col = v.columns - 1;
        showAt(v, row);
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(v.view);
        const bool table = qobject_cast<QTableView*>(v.view) != nullptr;
        const int number = table ? (row + 1) * (v.columns + 1) + col + 1 : row;
        const RowsInView::ViewNumbering told(v.view);
        QAccessibleInterface* cell = a->child(number);
        QVERIFY(cell);
        QCOMPARE(cell->text(QAccessible::Name), rowText(row, col));
    }

    // However many cells are selected, every cell handed out for them is there to
    // be read when the list comes (none let go while it was built), and asking for
    // the selection again gives the same.
    void everySelectedCellHandedOutIsThere()
    {
        LongView v = make(QStringLiteral("ListGrid"));
        showAt(v, 0);
        v.view->setSelectionMode(QAbstractItemView::ExtendedSelection);
        const int rows = 3000; // 9,000 cells, most out of view
        v.view->selectionModel()->select(QItemSelection(v.view->model()->index(kRows - rows, 0),
                                                        v.view->model()->index(kRows - 1, 2)),
                                         QItemSelectionModel::ClearAndSelect);
        QAccessibleTableInterface* t = QAccessible::queryAccessibleInterface(v.view)->tableInterface();
        for (int round = 0; round < 2; ++round) {
            const QList<QAccessibleInterface*> cells = t->selectedCells();
            QCOMPARE(cells.size(), rows * 3);
            QCOMPARE(t->selectedCellCount(), rows * 3);
            for (int i = 0; i < cells.size(); i += 997) {
                QAccessibleInterface* c = cells[i];
                QVERIFY(QAccessible::accessibleInterface(QAccessible::uniqueId(c)) == c);
                const int row = kRows - rows + i / 3, col = i % 3;
                QCOMPARE(c->text(QAccessible::Name), rowText(row, col));
                QVERIFY(c->state().selected);
            }
        }
    }

    // With more cells in view than are kept before letting go (a wide, tall grid),
    // a cell asked for costs what it costs with few in view: a walk over many
    // cells out of view takes a moment, not a scan of every cell kept per cell.
    void cellCostsTheSameWhateverIsInView()
    {
        auto* grid = new Grid(nullptr, 80, 3000);
        std::unique_ptr<QWidget> owner(grid);
        grid->verticalHeader()->setMinimumSectionSize(4);
        grid->verticalHeader()->setDefaultSectionSize(6);
        grid->resize(1600, 900);
        grid->show();
        QVERIFY(QTest::qWaitForWindowExposed(grid));
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(grid);
        QVERIFY2(a->childCount() > 4096 + 80, qPrintable(QString::number(a->childCount())));
        for (int i = 0; i < a->childCount(); ++i)
            QVERIFY(a->child(i));
        QAccessibleTableInterface* t = a->tableInterface();
        QElapsedTimer clock;
        clock.start();
        // 240,000 cells: a moment; with every cell kept scanned for each, minutes.
        for (int r = 0; r < 3000; ++r)
            for (int c = 0; c < 80; ++c)
                if (!t->cellAt(r, c))
                    QFAIL(qPrintable(QStringLiteral("no cell at %1, %2").arg(r).arg(c)));
        QVERIFY2(clock.elapsed() < 5000, qPrintable(QString::number(clock.elapsed())));
    }

    // A column kept out of sight is never told: the cell the view tells of in it
    // is the row's first shown cell, and no cell has a place outside the columns.
    void hiddenColumnNeverTold()
    {
        RowsInView::Served<QTableView> table;
        QStandardItemModel model(50, 3);
        for (int r = 0; r < 50; ++r) {
            model.setItem(r, 0, new QStandardItem(QStringLiteral("key%1").arg(r)));
            model.setItem(r, 1, new QStandardItem(rowText(r, 1)));
            model.setItem(r, 2, new QStandardItem(QStringLiteral("key%1").arg(r)));
        }
        table.setModel(&model);
        table.setColumnHidden(0, true);
        table.setColumnHidden(2, true);
        table.resize(300, 200);
        table.show();
        QVERIFY(QTest::qWaitForWindowExposed(&table));
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(&table);
        QCOMPARE(a->tableInterface()->columnCount(), 1);
        {
            const RowsInView::ViewNumbering told(&table);
            for (const int col : {0, 1, 2}) {
                QAccessibleInterface* cell = a->child((5 + 1) * (3 + 1) + col + 1);
                QVERIFY(cell);
                QCOMPARE(cell->text(QAccessible::Name), rowText(5, 1));
                QCOMPARE(cell->tableCellInterface()->columnIndex(), 0);
            }
        }
        table.setFocus();
        table.setCurrentIndex(model.index(6, 2));
        QAccessibleInterface* focused = a->focusChild();
        QVERIFY(focused);
        QCOMPARE(focused->text(QAccessible::Name), rowText(6, 1));
        table.setSelectionMode(QAbstractItemView::ExtendedSelection);
        table.selectionModel()->select(QItemSelection(model.index(6, 0), model.index(8, 2)), QItemSelectionModel::ClearAndSelect);
        const QList<QAccessibleInterface*> selected = a->tableInterface()->selectedCells();
        QCOMPARE(a->tableInterface()->selectedCellCount(), 3);
        QCOMPARE(selected.size(), 3);
        for (QAccessibleInterface* c : selected) {
            QCOMPARE(c->tableCellInterface()->columnIndex(), 0);
            QVERIFY(!c->text(QAccessible::Name).startsWith(QLatin1String("key")));
        }
        for (int i = 0; i < a->childCount(); ++i)
            QVERIFY(a->child(i)->tableCellInterface()->columnIndex() >= 0);
    }

    // A list grid's chosen row (the active cell's) is its selection as a reader
    // asks it: the row is selected, whole.
    void listGridAnswersItsChosenRow()
    {
        LongView v = make(QStringLiteral("ListGrid"));
        showAt(v, 0);
        auto* g = static_cast<ListGrid*>(v.view);
        g->setActiveCell(2, 4);
        QAccessibleTableInterface* t = QAccessible::queryAccessibleInterface(g)->tableInterface();
        QCOMPARE(t->selectedRows(), QList<int>{3});
        QCOMPARE(t->selectedRowCount(), 1);
        QVERIFY(t->isRowSelected(3));
        QVERIFY(t->cellAt(3, 0)->state().selected);
        QCOMPARE(g->activeRow(), 4);
        QCOMPARE(g->activeCol(), 2);
        g->setActiveCell(0, 0);
        QCOMPARE(t->selectedRowCount(), 0);
    }

    // An item that carries a key out of sight is told without it.
    void hiddenKeyOfAListItemNeverTold()
    {
        LongList list(nullptr);
        list.setTexts({Text::withKeyOutOfSight(QStringLiteral("伊藤　一郎"), QStringLiteral("127")), QStringLiteral("鈴木　次郎")});
        list.resize(300, 200);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(&list);
        QCOMPARE(a->child(0)->text(QAccessible::Name), QStringLiteral("伊藤　一郎"));
        QCOMPARE(a->child(1)->text(QAccessible::Name), QStringLiteral("鈴木　次郎"));
        QCOMPARE(list.text(0), Text::withKeyOutOfSight(QStringLiteral("伊藤　一郎"), QStringLiteral("127")));
    }

    // A reader walking far through a long list leaves no pile of cells behind:
    // those out of view go once many are made, the ones in view stay.
    void cellsOutOfViewAreLetGo()
    {
        LongView v = make(QStringLiteral("LongList"));
        showAt(v, 0);
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(v.view);
        QAccessibleTableInterface* t = a->tableInterface();
        const QAccessible::Id early = QAccessible::uniqueId(t->cellAt(kRows - 1, 0));
        const QAccessible::Id shown = QAccessible::uniqueId(a->child(0));
        for (int r = 0; r < 10000; ++r)
            QVERIFY(t->cellAt(r * 7 % kRows, 0));
        QVERIFY(!QAccessible::accessibleInterface(early));
        QAccessibleInterface* stillShown = QAccessible::accessibleInterface(shown);
        QVERIFY(stillShown);
        QCOMPARE(stillShown->text(QAccessible::Name), rowText(0, 0));
    }
};

QTEST_MAIN(TestRowsInView)
#include "tst_rows_in_view.moc"
