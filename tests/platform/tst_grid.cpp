#include "Grid.h"
#include "Guard.h"
#include "ListGrid.h"
#include "LimitedCell.h"
#include "ScreenProbe.h"
#include "Sjis.h"

#include <QAccessible>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QSignalSpy>
#include <QtTest>
#include <algorithm>
#include <memory>

namespace {

// The grids that share one behaviour: the editable grid and the read-only list.
std::unique_ptr<GridView> makeGrid(const QString& kind, int cols, int rows, QWidget* parent = nullptr)
{
    if (kind == QLatin1String("Grid"))
        return std::make_unique<Grid>(parent, cols, rows);
    return std::make_unique<ListGrid>(parent, cols, rows);
}

// The column "grid" of a case table: each case below it runs on both grids.
void bothGrids()
{
    QTest::addColumn<QString>("grid");
    for (const char* kind : {"Grid", "ListGrid"})
        QTest::newRow(kind) << QString::fromLatin1(kind);
}

// The rows of a case table, each on both grids, named "<grid>: <case>".
QTestData& onGrid(const char* kind, const char* name)
{
    return QTest::addRow("%s: %s", kind, name) << QString::fromLatin1(kind);
}

// Fills rows from 1 with the given texts, column by column.
void fill(GridView& g, const QList<QStringList>& rows)
{
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].size(); ++c)
            g.setText(c + 1, r + 1, rows[r][c]);
}

QStringList column(const GridView& g, int col, int rows)
{
    QStringList out;
    for (int r = 1; r <= rows; ++r)
        out << g.text(col, r);
    return out;
}

// A grid's rows as "text|colour" of its two columns, the colour's name or "-".
QStringList listRows(const GridView& g)
{
    QStringList out;
    for (int r = 1; r <= g.maxRows(); ++r) {
        const QColor c = g.background(1, r);
        out << g.text(1, r) + QLatin1Char('|') + g.text(2, r) + QLatin1Char('|') + (c.isValid() ? c.name() : QStringLiteral("-"));
    }
    return out;
}

QPoint cellCentre(GridView& g, int col, int row) { return g.visualRect(g.model()->index(row - 1, col - 1)).center(); }

bool shown(GridView& g, int width, int height)
{
    g.resize(width, height);
    g.show();
    return QTest::qWaitForWindowExposed(&g);
}

} // namespace

class TestGrid : public QObject {
    Q_OBJECT
private slots:
    // ---- what both grids offer, each case on both --------------------------

    void cellsCountFromOneWithTheHeadingAsRowZero_data() { bothGrids(); }
    void cellsCountFromOneWithTheHeadingAsRowZero()
    {
        QFETCH(QString, grid);
        auto g = makeGrid(grid, 3, 5);
        QCOMPARE(g->maxCols(), 3);
        QCOMPARE(g->maxRows(), 5);
        g->setHeader(2, QStringLiteral("氏名"));
        g->setText(2, 1, QStringLiteral("渚"));
        QCOMPARE(g->text(2, 0), QStringLiteral("氏名"));
        QCOMPARE(g->text(2, 1), QStringLiteral("渚"));
        QCOMPARE(g->model()->index(0, 1).data().toString(), QStringLiteral("渚"));
        QCOMPARE(g->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("氏名"));
        QCOMPARE(g->text(4, 1), QString());   // outside the grid: nothing, no failure
        QCOMPARE(g->text(1, 9), QString());
        g->setText(1, 9, QStringLiteral("x"));
        QCOMPARE(g->dataRowCount(), 1);
        g->setMaxRows(8);
        QCOMPARE(g->model()->rowCount(), 8);
        g->setText(3, 0, QStringLiteral("時間"));   // row 0 is the heading
        QCOMPARE(g->text(3, 0), QStringLiteral("時間"));
    }

    void dataRowCountIsTheLowestRowHoldingText_data() { bothGrids(); }
    void dataRowCountIsTheLowestRowHoldingText()
    {
        QFETCH(QString, grid);
        auto g = makeGrid(grid, 3, 10);
        QCOMPARE(g->dataRowCount(), 0);
        g->setText(3, 7, QStringLiteral("x"));
        g->setText(1, 2, QStringLiteral("y"));
        QCOMPARE(g->dataRowCount(), 7);
        // A colour alone is no data.
        g->setBlockBackground(1, 9, 3, 9, Qt::yellow);
        QCOMPARE(g->dataRowCount(), 7);
        g->setText(3, 7, QString());
        QCOMPARE(g->dataRowCount(), 2);
        g->setMaxRows(1);
        QCOMPARE(g->dataRowCount(), 0);
    }

    void blockBackground_data() { bothGrids(); }
    void blockBackground()
    {
        QFETCH(QString, grid);
        auto g = makeGrid(grid, 4, 4);
        g->setBlockBackground(2, 2, 3, 3, QColor(0xFF, 0xC0, 0xC0));
        QCOMPARE(g->background(2, 2), QColor(0xFF, 0xC0, 0xC0));
        QCOMPARE(g->background(3, 3), QColor(0xFF, 0xC0, 0xC0));
        QVERIFY(!g->background(1, 2).isValid());
        QVERIFY(!g->background(4, 3).isValid());
        QVERIFY(!g->background(2, 4).isValid());
        // A whole row, then one cell of it.
        g->setBlockBackground(1, 4, 4, 4, Qt::yellow);
        g->setBlockBackground(3, 4, 3, 4, Qt::white);
        QCOMPARE(g->background(1, 4), QColor(Qt::yellow));
        QCOMPARE(g->background(3, 4), QColor(Qt::white));
        QCOMPARE(g->background(4, 4), QColor(Qt::yellow));
    }

    // Deleting rows: the rows below move up with their colours, empty rows come in
    // at the end, the grid keeps its size.
    void deleteRowsMovesTheRowsBelowUp_data() { bothGrids(); }
    void deleteRowsMovesTheRowsBelowUp()
    {
        QFETCH(QString, grid);
        auto g = makeGrid(grid, 2, 6);
        fill(*g, {{"a", "1"}, {"b", "2"}, {"c", "3"}, {"d", "4"}, {"e", "5"}});
        g->setBlockBackground(1, 5, 2, 5, Qt::green);
        g->deleteRows(2, 2);
        QCOMPARE(column(*g, 1, 6), (QStringList{"a", "d", "e", "", "", ""}));
        QCOMPARE(g->text(2, 3), QStringLiteral("5"));
        QCOMPARE(g->background(1, 3), QColor(Qt::green));
        QVERIFY(!g->background(1, 5).isValid());
        QCOMPARE(g->maxRows(), 6);
        QCOMPARE(g->dataRowCount(), 3);
        g->deleteRows(3, 99);   // past the end: to the end
        QCOMPARE(g->dataRowCount(), 2);
        QCOMPARE(g->maxRows(), 6);
    }

    // The ascending sort of a block: whole rows move with their colours, rows
    // without text go last, equal keys keep their order, rows outside stay.
    void sortRowsMovesTextsAndColoursEmptyRowsLast_data() { bothGrids(); }
    void sortRowsMovesTextsAndColoursEmptyRowsLast()
    {
        QFETCH(QString, grid);
        auto g = makeGrid(grid, 3, 8);
        fill(*g, {{"head", "x", "0"},
                  {"2001/05/01", "b", "1"},
                  {},
                  {"1999/12/31", "a", "2"},
                  {"2001/05/01", "c", "3"},
                  {"", "only name", "4"},
                  {"0100", "d", "5"},
                  {"tail", "y", "6"}});
        g->setBlockBackground(1, 4, 3, 4, Qt::cyan);
        g->setBlockBackground(1, 3, 3, 3, Qt::red);   // an empty row with a colour
        g->sortRows(2, 7, 1);
        QCOMPARE(column(*g, 3, 8), (QStringList{"0", "4", "5", "2", "1", "3", "", "6"}));
        QCOMPARE(column(*g, 2, 8), (QStringList{"x", "only name", "d", "a", "b", "c", "", "y"}));
        QCOMPARE(g->background(2, 4), QColor(Qt::cyan));   // the 1999 row's colour went with it
        QCOMPARE(g->background(3, 7), QColor(Qt::red));    // and the empty row's
        QVERIFY(!g->background(1, 5).isValid());
        // Sorting again by the same column keeps the order.
        g->sortRows(2, 7, 1);
        QCOMPARE(column(*g, 3, 8), (QStringList{"0", "4", "5", "2", "1", "3", "", "6"}));
    }

    // The athlete list's sort: rows already in order only close up, rows out of
    // order are sorted; either way the texts and colours move together, rows
    // without text go last in their order, equal keys keep theirs.
    void sortMovesWholeRowsEmptyRowsLast_data()
    {
        QTest::addColumn<QString>("grid");
        QTest::addColumn<QStringList>("rows");      // "key|name|colour", "" for an empty row
        QTest::addColumn<QStringList>("sorted");
        for (const char* kind : {"Grid", "ListGrid"}) {
            onGrid(kind, "in order, holes between")
                << QStringList{"a|1|#ffff00", "|", "b|2|-", "|", "b|3|#ffffff", "c|4|-"}
                << QStringList{"a|1|#ffff00", "b|2|-", "b|3|#ffffff", "c|4|-", "||#ffffff", "||-"};
            onGrid(kind, "out of order, holes between")
                << QStringList{"c|1|#ffff00", "|", "a|2|-", "|", "b|3|#ffffff", "a|4|-"}
                << QStringList{"a|2|-", "a|4|-", "b|3|#ffffff", "c|1|#ffff00", "||#ffffff", "||-"};
            onGrid(kind, "in order but the last") << QStringList{"a|1|-", "b|2|-", "c|3|-", "b|4|#ffff00"}
                                                  << QStringList{"a|1|-", "b|2|-", "b|4|#ffff00", "c|3|-"};
            onGrid(kind, "empty key before filled keys") << QStringList{"b|1|-", "|2|-", "a|3|-"}
                                                         << QStringList{"|2|-", "a|3|-", "b|1|-"};
            onGrid(kind, "nothing but holes") << QStringList{"|", "|"} << QStringList{"||#ffffff", "||-"};
        }
    }

    void sortMovesWholeRowsEmptyRowsLast()
    {
        QFETCH(QString, grid);
        QFETCH(QStringList, rows);
        QFETCH(QStringList, sorted);
        auto g = makeGrid(grid, 2, int(rows.size()));
        auto* list = qobject_cast<ListGrid*>(g.get());   // a list takes whole rows
        QList<int> holes;
        for (int r = 1; r <= rows.size(); ++r) {
            const QStringList cell = rows[r - 1].split(QLatin1Char('|'));
            if (cell.size() < 3) {
                holes << r;
                continue;
            }
            if (list)
                list->setRowTexts(r, {QStringList{cell[0], cell[1]}});
            else
                for (int c = 1; c <= 2; ++c)
                    g->setText(c, r, cell[c - 1]);
            if (cell[2] != QLatin1String("-"))
                g->setBlockBackground(1, r, 2, r, QColor(cell[2]));
        }
        // The first hole was a row taken out and painted white, the others never held text.
        if (!holes.isEmpty()) {
            if (list) {
                list->clearRows(holes.mid(0, 1), Qt::white);
            } else {
                g->clearRows(holes[0], holes[0]);
                g->setBlockBackground(1, holes[0], 2, holes[0], Qt::white);
            }
        }
        g->sortRows(1, int(rows.size()), 1);
        QCOMPARE(listRows(*g), sorted);
        int filled = 0;
        for (const QString& r : sorted)
            if (!r.startsWith(QLatin1String("||")))
                ++filled;
        QCOMPARE(g->dataRowCount(), filled);
    }

    void clearRowsEmptiesTextsAndColours_data() { bothGrids(); }
    void clearRowsEmptiesTextsAndColours()
    {
        QFETCH(QString, grid);
        auto g = makeGrid(grid, 2, 4);
        fill(*g, {{"a", "1"}, {"b", "2"}, {"c", "3"}});
        g->setBlockBackground(1, 1, 2, 3, Qt::blue);
        g->clearRows(2, 3);
        QCOMPARE(g->dataRowCount(), 1);
        QVERIFY(!g->background(1, 2).isValid());
        QCOMPARE(g->background(1, 1), QColor(Qt::blue));
    }

    // Clicks report column and row from 1; a click on the heading reports row 0.
    void clicksReportColumnAndRow_data() { bothGrids(); }
    void clicksReportColumnAndRow()
    {
        QFETCH(QString, grid);
        auto g = makeGrid(grid, 3, 4);
        g->setHeader(1, QStringLiteral("一"));
        QVERIFY(shown(*g, 400, 200));
        QSignalSpy clicks(g.get(), &GridView::clicked);
        QSignalSpy doubles(g.get(), &GridView::doubleClicked);
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, cellCentre(*g, 2, 3));
        QHeaderView* h = g->horizontalHeader();
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(h->sectionViewportPosition(2) + 5, h->height() / 2));
        QTest::mousePress(g->viewport(), Qt::LeftButton, {}, cellCentre(*g, 1, 2));
        QTest::mouseRelease(g->viewport(), Qt::LeftButton, {}, cellCentre(*g, 1, 2));
        QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, cellCentre(*g, 1, 2));
        QVERIFY(clicks.size() >= 2);   // (a double click begins with a click)
        QCOMPARE(clicks.at(0), (QList<QVariant>{2, 3}));
        QCOMPARE(clicks.at(1), (QList<QVariant>{3, 0}));
        const QPoint heading(h->sectionViewportPosition(1) + 5, h->height() / 2);
        QTest::mousePress(h->viewport(), Qt::LeftButton, {}, heading);
        QTest::mouseRelease(h->viewport(), Qt::LeftButton, {}, heading);
        QTest::mouseDClick(h->viewport(), Qt::LeftButton, {}, heading);
        QCOMPARE(doubles.size(), 2);
        QCOMPARE(doubles.at(0), (QList<QVariant>{1, 2}));
        QCOMPARE(doubles.at(1), (QList<QVariant>{2, 0}));
    }

    // A hidden column (a key the program alone reads) keeps its texts under its
    // number, but neither the view nor a screen reader meets it: the table's columns
    // and cells are the shown ones, said without it; the columns after it keep their
    // numbers in clicks and the active cell; shown again, it is there as it was.
    void hiddenColumnIsSilent_data() { bothGrids(); }
    void hiddenColumnIsSilent()
    {
        QFETCH(QString, grid);
        auto g = makeGrid(grid, 3, 2);
        g->setColumns({QStringLiteral("番号"), QStringLiteral("キー"), QStringLiteral("氏名")}, {4, 4, 8});
        fill(*g, {{QStringLiteral("1"), QStringLiteral("K1"), QStringLiteral("渚")},
                  {QStringLiteral("2"), QStringLiteral("K2"), QStringLiteral("岬")}});
        g->setColumnHidden(1, true);
        QVERIFY(g->isColumnHidden(1));
        QCOMPARE(g->maxCols(), 3);
        QCOMPARE(g->text(2, 1), QStringLiteral("K1"));
        g->setText(2, 2, QStringLiteral("K9"));
        QCOMPARE(g->text(2, 2), QStringLiteral("K9"));
        QVERIFY(shown(*g, 400, 200));

        const auto said = [&g] {
            QAccessibleInterface* a = QAccessible::queryAccessibleInterface(g.get());
            QStringList out;
            for (int i = 0; i < a->childCount(); ++i)
                if (QAccessibleInterface* cell = a->child(i))
                    out << cell->text(QAccessible::Name);
            return out;
        };
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(g.get());
        QVERIFY(a->tableInterface());
        QCOMPARE(a->tableInterface()->columnCount(), 2);
        const QStringList heard = said();
        for (const char* silent : {"キー", "K1", "K9"})
            QVERIFY2(!heard.contains(QString::fromUtf8(silent)), qPrintable(heard.join(u',')));
        for (const char* spoken : {"番号", "氏名", "1", "渚", "岬"})
            QVERIFY2(heard.contains(QString::fromUtf8(spoken)), qPrintable(heard.join(u',')));

        // The third column is the view's second, and still the third to the program.
        QSignalSpy clicks(g.get(), &GridView::clicked);
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(g->model()->index(1, 1)).center());
        QCOMPARE(clicks.at(0), (QList<QVariant>{3, 2}));
        QCOMPARE(g->activeCol(), 3);
        g->setActiveCell(1, 1);
        QCOMPARE(g->currentIndex().column(), 0);
        g->setActiveCell(3, 1);
        QCOMPARE(g->activeCol(), 3);
        QCOMPARE(g->model()->index(0, 1).data().toString(), QStringLiteral("渚"));

        g->setColumnHidden(1, false);
        QCOMPARE(a->tableInterface()->columnCount(), 3);
        QCOMPARE(g->model()->index(1, 1).data().toString(), QStringLiteral("K9"));
        QVERIFY(said().contains(QStringLiteral("キー")));
    }

    // The active cell counts from 1 like every cell, 0 when there is none. It is
    // set by the program, a click or the arrow keys and is then the one selected
    // cell; the focus coming into a grid without one makes the first cell active,
    // unselected. It stays where it is while the rows' texts move under it (a
    // sort) and is gone once its row is. Steps: "set c r", "click c r", "focus",
    // "down", "up", "none", "sort", "refill" (the rows emptied and filled again,
    // as a screen refills a list).
    void activeCellCountsFromOne_data()
    {
        QTest::addColumn<QString>("grid");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<int>("col");
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("selected");
        for (const char* kind : {"Grid", "ListGrid"}) {
            onGrid(kind, "none at first") << QStringList{} << 0 << 0 << false;
            onGrid(kind, "the focus: the first cell") << QStringList{"focus"} << 1 << 1 << false;
            onGrid(kind, "the focus keeps a cell set") << QStringList{"set 2 3", "focus"} << 2 << 3 << true;
            onGrid(kind, "set") << QStringList{"set 2 3"} << 2 << 3 << true;
            onGrid(kind, "a click") << QStringList{"set 2 3", "click 1 4"} << 1 << 4 << true;
            onGrid(kind, "key down") << QStringList{"set 2 2", "down"} << 2 << 3 << true;
            onGrid(kind, "key up at the top stays") << QStringList{"set 1 1", "up"} << 1 << 1 << true;
            onGrid(kind, "none set") << QStringList{"set 2 2", "none"} << 0 << 0 << false;
            onGrid(kind, "a cell outside: none") << QStringList{"set 2 2", "set 4 1"} << 0 << 0 << false;
            onGrid(kind, "a sort keeps the place") << QStringList{"set 1 2", "sort"} << 1 << 2 << true;
            onGrid(kind, "a refill: none") << QStringList{"set 2 2", "refill"} << 0 << 0 << false;
            onGrid(kind, "a refill, then the first row") << QStringList{"set 2 2", "refill", "set 1 1"} << 1 << 1 << true;
        }
    }

    void activeCellCountsFromOne()
    {
        QFETCH(QString, grid);
        QFETCH(QStringList, steps);
        QFETCH(int, col);
        QFETCH(int, row);
        QFETCH(bool, selected);
        // The grid on a screen whose box has the focus.
        QWidget screen;
        screen.resize(400, 300);
        auto* box = new QLineEdit(&screen);
        auto g = makeGrid(grid, 3, 5, &screen);
        g->setGeometry(0, 40, 400, 240);
        fill(*g, {{"e", "1"}, {"d", "2"}, {"c", "3"}, {"b", "4"}});
        screen.show();
        QVERIFY(QTest::qWaitForWindowExposed(&screen));
        box->setFocus();
        for (const QString& step : steps) {
            const QStringList w = step.split(QLatin1Char(' '));
            if (w[0] == QLatin1String("set"))
                g->setActiveCell(w[1].toInt(), w[2].toInt());
            else if (w[0] == QLatin1String("click"))
                QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, cellCentre(*g, w[1].toInt(), w[2].toInt()));
            else if (w[0] == QLatin1String("focus"))
                g->setFocus(Qt::TabFocusReason);
            else if (w[0] == QLatin1String("down"))
                QTest::keyClick(g.get(), Qt::Key_Down);
            else if (w[0] == QLatin1String("up"))
                QTest::keyClick(g.get(), Qt::Key_Up);
            else if (w[0] == QLatin1String("none"))
                g->setActiveCell(0, 0);
            else if (w[0] == QLatin1String("sort"))
                g->sortRows(1, 4, 1);
            else if (w[0] == QLatin1String("refill")) {
                g->setMaxRows(0);
                g->setMaxRows(5);
                fill(*g, {{"x", "9"}});
            }
        }
        QCOMPARE(g->activeCol(), col);
        QCOMPARE(g->activeRow(), row);
        // The editable grid selects the active cell; a list grid its row, whole.
        QModelIndexList chosen = g->selectionModel()->selectedIndexes();
        std::sort(chosen.begin(), chosen.end());
        QModelIndexList expected;
        if (selected && grid == QLatin1String("Grid"))
            expected << g->model()->index(row - 1, col - 1);
        if (selected && grid == QLatin1String("ListGrid"))
            for (int c = 0; c < g->model()->columnCount(); ++c)
                expected << g->model()->index(row - 1, c);
        QCOMPARE(chosen, expected);
    }

    // Neither grid takes the user's typing until it is made editable (only the
    // editable grid can be).
    void readOnlyAtFirst_data() { bothGrids(); }
    void readOnlyAtFirst()
    {
        QFETCH(QString, grid);
        auto g = makeGrid(grid, 2, 3);
        QVERIFY(shown(*g, 300, 200));
        QCOMPARE(g->editTriggers(), QAbstractItemView::NoEditTriggers);
        g->setActiveCell(2, 2);
        QTest::keyClicks(g->viewport(), QStringLiteral("ab"));
        QTest::keyClick(g->viewport(), Qt::Key_F2);
        QVERIFY(!g->viewport()->findChild<QLineEdit*>());
        QCOMPARE(g->text(2, 2), QString());
    }

    // Widths in digits of the grid's font or in the grid's own unit (a digit and
    // a half); `setColumns` sets the headings too, with rows one line high.
    void columnWidthsAndCaptions_data() { bothGrids(); }
    void columnWidthsAndCaptions()
    {
        QFETCH(QString, grid);
        auto g = makeGrid(grid, 3, 2);
        const int digit = g->fontMetrics().horizontalAdvance(QLatin1Char('0'));
        g->setColumnWidthChars(1, 10);
        g->setColumnWidthChars(2, 20);
        QCOMPARE(g->columnWidth(1) - g->columnWidth(0), 10 * digit);
        QVERIFY(g->columnWidth(0) >= 10 * digit);
        g->setColumnWidthUnits(3, 10);
        QCOMPARE(g->columnWidth(2), g->columnWidth(0) + 5 * digit);
        const int third = g->columnWidth(2);

        g->setColumns({QStringLiteral("種目"), QStringLiteral("氏名")}, {4.0, 8.0});
        QCOMPARE(g->text(1, 0), QStringLiteral("種目"));
        QCOMPARE(g->text(2, 0), QStringLiteral("氏名"));
        QCOMPARE(g->columnWidth(1) - g->columnWidth(0), 6 * digit);
        QCOMPARE(g->columnWidth(2), third);   // a column not named keeps its width
        QVERIFY(!g->wordWrap());
        QCOMPARE(g->verticalHeader()->defaultSectionSize(), g->fontMetrics().height() + 6);
    }

    // ---- the read-only list's whole rows -----------------------------------

    // Rows taken out by their numbers: emptied and painted in one step, the last
    // filled row found again, rows outside the list ignored; painting keeps texts.
    void listRowsClearedAndPaintedByNumber()
    {
        ListGrid g(nullptr, 2, 5);
        g.setRowTexts(1, {{"a", "1"}, {"b", "2"}, {"c", "3"}, {"d", "4"}});
        QSignalSpy changes(g.model(), &QAbstractItemModel::dataChanged);
        g.setRowsBackground({3, 1, 9}, Qt::yellow);
        QCOMPARE(changes.size(), 1);
        QCOMPARE(listRows(g), (QStringList{"a|1|#ffff00", "b|2|-", "c|3|#ffff00", "d|4|-", "||-"}));
        g.clearRows({4, 2, 0, 6}, Qt::white);
        QCOMPARE(changes.size(), 2);
        QCOMPARE(listRows(g), (QStringList{"a|1|#ffff00", "||#ffffff", "c|3|#ffff00", "||#ffffff", "||-"}));
        QCOMPARE(g.dataRowCount(), 3);
        QCOMPARE(g.columnTexts(2, 1, 9), (QStringList{"1", "", "3", "", ""}));
        QCOMPARE(g.rowTexts(QList<int>{3, 2}), (std::vector<QStringList>{{"c", "3"}, {"", ""}}));
        g.clearRows({3, 1}, Qt::white);
        QCOMPARE(g.dataRowCount(), 0);
    }

    // ---- the packed rows ----------------------------------------------------

    // A row's cells kept in one block: cells of any length, empty ones between and
    // at the ends, and rows past 65535 characters (the ends then take 32 bits)
    // read back as written, whether the list packed them or took them packed; a
    // row without a character is an empty row.
    void packedRowsKeepEveryCell_data()
    {
        QTest::addColumn<QStringList>("cells");   // four columns
        const QString longest(65535, QChar(u'長')), past(70000, QLatin1Char('x'));
        QTest::newRow("short, empty between and at the ends") << QStringList{"", "鈴木　花子", "", "2"};
        QTest::newRow("one character") << QStringList{"", "", "", "x"};
        QTest::newRow("no character") << QStringList{"", "", "", ""};
        QTest::newRow("65535 characters in all") << QStringList{"a", longest.left(65533), "", "b"};
        QTest::newRow("one past 65535 in all") << QStringList{"ab", longest.left(65533), "", "c"};
        QTest::newRow("one cell past 65535") << QStringList{"", past, "y", ""};
        QTest::newRow("every cell long") << QStringList{longest, past, longest, past};
    }

    void packedRowsKeepEveryCell()
    {
        QFETCH(QStringList, cells);
        const bool empty = cells.join(QString()).isEmpty();
        const PackedTexts packed = PackedTexts::of(cells, 4);
        QCOMPARE(packed.isEmpty(), empty);
        for (int c = 0; c < 4; ++c)
            QCOMPARE(packed.at(c).toString(), cells[c]);
        QVERIFY(packed.at(4).isEmpty());
        QVERIFY(packed.at(-1).isEmpty());
        PackedTexts copy = packed;   // a copy of its own
        copy.set(0, u"other", 4);
        QCOMPARE(packed.at(0).toString(), cells[0]);
        QCOMPARE(copy.at(0).toString(), QStringLiteral("other"));
        QCOMPARE(copy.at(3).toString(), cells[3]);

        ListGrid g(nullptr, 4, 3);
        g.setRowTexts(1, {QStringList{"x", "", "", ""}, cells});
        g.takeRowTexts(3, {PackedTexts::of(cells, 4)});
        for (int r : {2, 3}) {
            QCOMPARE(g.rowTexts(r, r), (std::vector<QStringList>{empty ? QStringList(4, QString()) : cells}));
            for (int c = 1; c <= 4; ++c)
                QCOMPARE(g.text(c, r), cells[c - 1]);
        }
        QCOMPARE(g.dataRowCount(), empty ? 1 : 3);
    }

    // A text set into a packed row changes that cell alone, growing or shrinking
    // the row past 65535 characters and back; emptying the last cell that held a
    // character empties the row.
    void textSetIntoAPackedRowChangesThatCellAlone_data() { bothGrids(); }
    void textSetIntoAPackedRowChangesThatCellAlone()
    {
        QFETCH(QString, grid);
        auto g = makeGrid(grid, 3, 3);
        fill(*g, {{"a", "bb", ""}, {"c", "", "d"}});
        const QString past(65536, QLatin1Char('z'));
        const QList<std::pair<QString, QStringList>> steps{
            {"1|longer", {"longer", "bb", ""}},
            {"3|end", {"longer", "bb", "end"}},
            {"2|", {"longer", "", "end"}},
            {"2|long", {"longer", past, "end"}},
            {"3|e", {"longer", past, "e"}},
            {"2|", {"longer", "", "e"}},
        };
        for (const auto& [step, row] : steps) {
            const int col = step.section(QLatin1Char('|'), 0, 0).toInt();
            const QString text = step.section(QLatin1Char('|'), 1);
            g->setText(col, 1, text == QLatin1String("long") ? past : text);
            QCOMPARE((QStringList{g->text(1, 1), g->text(2, 1), g->text(3, 1)}), row);
            QCOMPARE((QStringList{g->text(1, 2), g->text(2, 2), g->text(3, 2)}), (QStringList{"c", "", "d"}));
        }
        g->setText(1, 2, QString());
        g->setText(3, 2, QString());
        QCOMPARE(g->dataRowCount(), 1);
        g->setText(2, 3, QStringLiteral("f"));   // an empty row takes a text
        QCOMPARE((QStringList{g->text(1, 3), g->text(2, 3), g->text(3, 3)}), (QStringList{"", "f", ""}));
        QCOMPARE(g->dataRowCount(), 3);
    }

    // Rows taken packed move whole when sorted and when rows are deleted, long
    // rows among them; columns dropped are gone when the list widens again.
    void packedRowsMoveWhole()
    {
        const QString past(70000, QLatin1Char('p'));
        ListGrid g(nullptr, 3, 6);
        std::vector<PackedTexts> rows;
        rows.push_back(PackedTexts{u"c", u"", u"3"});
        rows.push_back(PackedTexts{u"a", past, u"1"});
        rows.push_back(PackedTexts{});
        rows.push_back(PackedTexts{u"b", u"二", u""});
        rows.push_back(PackedTexts{u"", u"", u"9"});
        g.takeRowTexts(1, std::move(rows));
        QCOMPARE(g.dataRowCount(), 5);
        g.sortRows(1, 6, 1);
        const QStringList none(3, QString());
        QCOMPARE(g.rowTexts(1, 6), (std::vector<QStringList>{{"", "", "9"}, {"a", past, "1"}, {"b", "二", ""}, {"c", "", "3"}, none, none}));
        g.deleteRows(2, 1);
        QCOMPARE(g.rowTexts(1, 4), (std::vector<QStringList>{{"", "", "9"}, {"b", "二", ""}, {"c", "", "3"}, none}));
        QCOMPARE(g.dataRowCount(), 3);
        g.setMaxCols(2);
        g.setMaxCols(3);
        QCOMPARE(g.columnTexts(3, 1, 3), (QStringList{"", "", ""}));
        QCOMPARE(g.dataRowCount(), 3);   // "b" and "c" hold text still
        QCOMPARE(g.columnTexts(1, 1, 3), (QStringList{"", "b", "c"}));
        QCOMPARE(g.rowTexts(1, 1), (std::vector<QStringList>{none}));   // only "9" was held: the row is empty
    }

    // ---- the editable grid -------------------------------------------------

    // Only the user's edits are reported.
    void editedReportsUserEditsOnly()
    {
        Grid g(nullptr, 2, 3);
        QVERIFY(shown(g, 300, 200));
        QSignalSpy edited(&g, &Grid::edited);
        g.setText(1, 1, QStringLiteral("set"));
        QCOMPARE(edited.size(), 0);

        g.setEditable(true);
        g.setActiveCell(2, 2);
        QTest::keyClick(g.viewport(), Qt::Key_F2);
        auto* editor = g.viewport()->findChild<QLineEdit*>();
        QVERIFY(editor);
        QTest::keyClicks(editor, QStringLiteral("12"));
        QTest::keyClick(editor, Qt::Key_Return);   // committed once the key is handled
        QTRY_COMPARE(g.text(2, 2), QStringLiteral("12"));
        QCOMPARE(edited.size(), 1);
        QCOMPARE(edited.at(0), (QList<QVariant>{2, 2}));
        QCOMPARE(g.dataRowCount(), 2);   // a typed text is data like a set one
    }

    // A cell of a limited column takes no more display bytes than the limit.
    void byteLimitOfAnEditedCell()
    {
        Grid g(nullptr, 1, 2);
        QLineEdit* editor = openLimitedCell(g);
        QVERIFY(editor);
        editor->insert(QStringLiteral("渚ab"));           // 4 bytes
        editor->insert(QStringLiteral("泳"));             // 6 bytes
        editor->insert(QStringLiteral("c"));              // 7: refused
        QCOMPARE(editor->text(), QStringLiteral("渚ab泳"));
        QTest::keyClick(editor, Qt::Key_Return);
        QTRY_COMPARE(Sjis::byteLength(g.text(1, 1)), 6);
    }

    // A list column offers its items, and a cell keeps a text outside the list
    // until the user chooses.
    void listColumnKeepsATextOutsideItsList()
    {
        Grid g(nullptr, 1, 2);
        g.setEditable(true);
        g.setListColumn(1, {QStringLiteral("男子"), QStringLiteral("女子"), QStringLiteral("混合")});
        g.setText(1, 1, QStringLiteral("不明"));
        g.resize(300, 200);
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        QSignalSpy edited(&g, &Grid::edited);
        g.setActiveCell(1, 1);
        QTest::keyClick(g.viewport(), Qt::Key_F2);
        auto* combo = g.viewport()->findChild<QComboBox*>();
        QVERIFY(combo);
        QCOMPARE(combo->count(), 3);
        QCOMPARE(combo->currentIndex(), -1);
        QCOMPARE(combo->placeholderText(), QStringLiteral("不明"));
        QTest::keyClick(combo, Qt::Key_Escape);
        QCOMPARE(g.text(1, 1), QStringLiteral("不明"));
        QCOMPARE(edited.size(), 0);
        QTRY_VERIFY(!g.viewport()->findChild<QComboBox*>());

        QTest::keyClick(g.viewport(), Qt::Key_F2);
        combo = g.viewport()->findChild<QComboBox*>();
        QVERIFY(combo);
        combo->setCurrentIndex(1);
        QTest::keyClick(combo, Qt::Key_Return);
        QTRY_COMPARE(g.text(1, 1), QStringLiteral("女子"));
        QCOMPARE(edited.size(), 1);
    }

    // A button connected through the guard ends the edit under way in its window
    // before its handler runs, however it is pressed: a screen reader's press moves
    // no focus. The handler sees the typed text, reported as the user's edit; a
    // value that the screen refuses (refuseEdit, whether at once or in its handling
    // that waits for the edit to end) keeps the handler from running.
    void guardedButtonEndsTheEditFirst_data()
    {
        QTest::addColumn<QString>("refusal");   // "", "at once", "when the edit ends"
        QTest::addColumn<bool>("screenReader");
        for (const bool screenReader : {false, true}) {
            const char* by = screenReader ? "screen reader" : "click";
            QTest::addRow("taken, %s", by) << "" << screenReader;
            QTest::addRow("refused when the edit ends, %s", by) << "when the edit ends" << screenReader;
        }
        // (A click leaves the cell before the button sees it: a refusal made at once
        // is the box shown there, which takes the click.)
        QTest::newRow("refused at once, screen reader") << "at once" << true;
    }
    void guardedButtonEndsTheEditFirst()
    {
        QFETCH(QString, refusal);
        QFETCH(bool, screenReader);
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* g = new Grid(&window, 2, 3);
        g->setEditable(true);
        auto* button = new QPushButton(QStringLiteral("実 行"), &window);
        layout->addWidget(g);
        layout->addWidget(button);
        QStringList seen;
        bool waiting = false;
        QObject::connect(g, &Grid::edited, &window, [&](int col, int row) {
            if (refusal == QLatin1String("at once")) {
                g->setText(col, row, QString());
                g->refuseEdit();
            }
            waiting = true;
        });
        g->setEditEndHandler([&] {
            if (std::exchange(waiting, false) && refusal == QLatin1String("when the edit ends"))
                g->refuseEdit();
        });
        Guard::onClick(button, &window, [&] { seen << g->text(2, 3); });
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        g->setActiveCell(2, 3);
        g->setFocus();
        QTest::keyClick(g->viewport(), Qt::Key_F2);
        auto* editor = g->viewport()->findChild<QLineEdit*>();
        QVERIFY(editor);
        QTest::keyClicks(editor, QStringLiteral("42"));
        if (screenReader)
            pressAsScreenReader(button);
        else
            QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(seen, refusal.isEmpty() ? QStringList{QStringLiteral("42")} : QStringList{});
        QCOMPARE(g->text(2, 3), refusal == QLatin1String("at once") ? QString() : QStringLiteral("42"));
        QVERIFY(!g->indexWidget(g->model()->index(2, 1)));
        // The refusal is the press's own: the next press acts.
        if (refusal == QLatin1String("at once"))
            g->setText(2, 3, QStringLiteral("7"));
        button->click();
        QCOMPARE(seen.size(), refusal.isEmpty() ? 2 : 1);
    }
};

QTEST_MAIN(TestGrid)
#include "tst_grid.moc"
