#include "Grid.h"
#include "ListGrid.h"
#include "LimitedCell.h"
#include "Sjis.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QSignalSpy>
#include <QtTest>

namespace {

// Fills rows from 1 with the given texts, column by column.
void fill(Grid& g, const QList<QStringList>& rows)
{
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].size(); ++c)
            g.setText(c + 1, r + 1, rows[r][c]);
}

QStringList column(const Grid& g, int col, int rows)
{
    QStringList out;
    for (int r = 1; r <= rows; ++r)
        out << g.text(col, r);
    return out;
}

// A list's rows as "text|colour" of its two columns, the colour's name or "-".
QStringList listRows(const ListGrid& g)
{
    QStringList out;
    for (int r = 1; r <= g.maxRows(); ++r) {
        const QColor c = g.background(1, r);
        out << g.text(1, r) + QLatin1Char('|') + g.text(2, r) + QLatin1Char('|') + (c.isValid() ? c.name() : QStringLiteral("-"));
    }
    return out;
}

QPoint cellCentre(Grid& g, int col, int row) { return g.visualRect(g.model()->index(row - 1, col - 1)).center(); }

} // namespace

class TestGrid : public QObject {
    Q_OBJECT
private slots:
    void cellsCountFromOneWithTheHeadingAsRowZero()
    {
        Grid g(nullptr, 3, 5);
        QCOMPARE(g.maxCols(), 3);
        QCOMPARE(g.maxRows(), 5);
        g.setHeader(2, QStringLiteral("氏名"));
        g.setText(2, 1, QStringLiteral("渚"));
        QCOMPARE(g.text(2, 0), QStringLiteral("氏名"));
        QCOMPARE(g.text(2, 1), QStringLiteral("渚"));
        QCOMPARE(g.item(0, 1)->text(), QStringLiteral("渚"));
        QCOMPARE(g.text(4, 1), QString());   // outside the grid: nothing, no failure
        QCOMPARE(g.text(1, 9), QString());
        g.setMaxRows(8);
        QCOMPARE(g.rowCount(), 8);
    }

    void dataRowCountIsTheLowestRowHoldingText()
    {
        Grid g(nullptr, 3, 10);
        QCOMPARE(g.dataRowCount(), 0);
        g.setText(3, 7, QStringLiteral("x"));
        g.setText(1, 2, QStringLiteral("y"));
        QCOMPARE(g.dataRowCount(), 7);
        // A colour alone is no data.
        g.setBlockBackground(1, 9, 3, 9, Qt::yellow);
        QCOMPARE(g.dataRowCount(), 7);
        g.setText(3, 7, QString());
        QCOMPARE(g.dataRowCount(), 2);
    }

    void blockBackground()
    {
        Grid g(nullptr, 4, 4);
        g.setBlockBackground(2, 2, 3, 3, QColor(0xFF, 0xC0, 0xC0));
        QCOMPARE(g.background(2, 2), QColor(0xFF, 0xC0, 0xC0));
        QCOMPARE(g.background(3, 3), QColor(0xFF, 0xC0, 0xC0));
        QVERIFY(!g.background(1, 2).isValid());
        QVERIFY(!g.background(4, 3).isValid());
        QVERIFY(!g.background(2, 4).isValid());
    }

    // Deleting rows: the rows below move up with their colours, empty rows come in
    // at the end, the grid keeps its size.
    void deleteRowsMovesTheRowsBelowUp()
    {
        Grid g(nullptr, 2, 6);
        fill(g, {{"a", "1"}, {"b", "2"}, {"c", "3"}, {"d", "4"}, {"e", "5"}});
        g.setBlockBackground(1, 5, 2, 5, Qt::green);
        g.deleteRows(2, 2);
        QCOMPARE(column(g, 1, 6), (QStringList{"a", "d", "e", "", "", ""}));
        QCOMPARE(g.text(2, 3), QStringLiteral("5"));
        QCOMPARE(g.background(1, 3), QColor(Qt::green));
        QVERIFY(!g.background(1, 5).isValid());
        QCOMPARE(g.maxRows(), 6);
        QCOMPARE(g.dataRowCount(), 3);
        g.deleteRows(3, 99);   // past the end: to the end
        QCOMPARE(g.dataRowCount(), 2);
        QCOMPARE(g.maxRows(), 6);
    }

    // The ascending sort of a block: whole rows move with their colours, rows
    // without text go last, equal keys keep their order, rows outside stay.
    void sortRowsMovesTextsAndColoursEmptyRowsLast()
    {
        Grid g(nullptr, 3, 8);
        fill(g, {{"head", "x", "0"},
                 {"2001/05/01", "b", "1"},
                 {},
                 {"1999/12/31", "a", "2"},
                 {"2001/05/01", "c", "3"},
                 {"", "only name", "4"},
                 {"0100", "d", "5"},
                 {"tail", "y", "6"}});
        g.setBlockBackground(1, 4, 3, 4, Qt::cyan);
        g.setBlockBackground(1, 3, 3, 3, Qt::red);   // an empty row with a colour
        g.sortRows(2, 7, 1);
        QCOMPARE(column(g, 3, 8), (QStringList{"0", "4", "5", "2", "1", "3", "", "6"}));
        QCOMPARE(column(g, 2, 8), (QStringList{"x", "only name", "d", "a", "b", "c", "", "y"}));
        QCOMPARE(g.background(2, 4), QColor(Qt::cyan));   // the 1999 row's colour went with it
        QCOMPARE(g.background(3, 7), QColor(Qt::red));    // and the empty row's
        QVERIFY(!g.background(1, 5).isValid());
        // Sorting again by the same column keeps the order.
        g.sortRows(2, 7, 1);
        QCOMPARE(column(g, 3, 8), (QStringList{"0", "4", "5", "2", "1", "3", "", "6"}));
    }

    // The athlete list's sort: rows already in order only close up, rows out of
    // order are sorted; either way the texts and colours move together, rows
    // without text go last in their order, equal keys keep theirs.
    void listSortMovesWholeRowsEmptyRowsLast_data()
    {
        QTest::addColumn<QStringList>("rows");      // "key|name|colour", "" for an empty row
        QTest::addColumn<QStringList>("sorted");
        QTest::newRow("in order, holes between")
            << QStringList{"a|1|#ffff00", "|", "b|2|-", "|", "b|3|#ffffff", "c|4|-"}
            << QStringList{"a|1|#ffff00", "b|2|-", "b|3|#ffffff", "c|4|-", "||#ffffff", "||-"};
        QTest::newRow("out of order, holes between")
            << QStringList{"c|1|#ffff00", "|", "a|2|-", "|", "b|3|#ffffff", "a|4|-"}
            << QStringList{"a|2|-", "a|4|-", "b|3|#ffffff", "c|1|#ffff00", "||#ffffff", "||-"};
        QTest::newRow("in order but the last")
            << QStringList{"a|1|-", "b|2|-", "c|3|-", "b|4|#ffff00"}
            << QStringList{"a|1|-", "b|2|-", "b|4|#ffff00", "c|3|-"};
        QTest::newRow("empty key before filled keys") << QStringList{"b|1|-", "|2|-", "a|3|-"}
                                                      << QStringList{"|2|-", "a|3|-", "b|1|-"};
        QTest::newRow("nothing but holes") << QStringList{"|", "|"} << QStringList{"||#ffffff", "||-"};
    }

    void listSortMovesWholeRowsEmptyRowsLast()
    {
        QFETCH(QStringList, rows);
        QFETCH(QStringList, sorted);
        ListGrid g(nullptr, 2, int(rows.size()));
        QList<int> holes;
        for (int r = 1; r <= rows.size(); ++r) {
            const QStringList cell = rows[r - 1].split(QLatin1Char('|'));
            if (cell.size() < 3) {
                holes << r;
                continue;
            }
            g.setRowTexts(r, {QStringList{cell[0], cell[1]}});
            if (cell[2] != QLatin1String("-"))
                g.setRowsBackground({r}, QColor(cell[2]));
        }
        // The first hole was a row taken out and painted white, the others never held text.
        if (!holes.isEmpty())
            g.clearRows(holes.mid(0, 1), Qt::white);
        g.sortRows(1, int(rows.size()), 1);
        QCOMPARE(listRows(g), sorted);
        int filled = 0;
        for (const QString& r : sorted)
            if (!r.startsWith(QLatin1String("||")))
                ++filled;
        QCOMPARE(g.dataRowCount(), filled);
    }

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

    void clearRowsEmptiesTextsAndColours()
    {
        Grid g(nullptr, 2, 4);
        fill(g, {{"a", "1"}, {"b", "2"}, {"c", "3"}});
        g.setBlockBackground(1, 1, 2, 3, Qt::blue);
        g.clearRows(2, 3);
        QCOMPARE(g.dataRowCount(), 1);
        QVERIFY(!g.background(1, 2).isValid());
        QCOMPARE(g.background(1, 1), QColor(Qt::blue));
    }

    // Clicks report column and row from 1; a click on the heading reports row 0.
    void clicksReportColumnAndRow()
    {
        Grid g(nullptr, 3, 4);
        g.resize(400, 200);
        g.setHeader(1, QStringLiteral("一"));
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        QSignalSpy clicks(&g, &Grid::clicked);
        QSignalSpy doubles(&g, &Grid::doubleClicked);
        QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, cellCentre(g, 2, 3));
        QHeaderView* h = g.horizontalHeader();
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(h->sectionViewportPosition(2) + 5, h->height() / 2));
        QTest::mousePress(g.viewport(), Qt::LeftButton, {}, cellCentre(g, 1, 2));
        QTest::mouseRelease(g.viewport(), Qt::LeftButton, {}, cellCentre(g, 1, 2));
        QTest::mouseDClick(g.viewport(), Qt::LeftButton, {}, cellCentre(g, 1, 2));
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

    // Only the user's edits are reported; a read-only grid takes none.
    void editedReportsUserEditsOnly()
    {
        Grid g(nullptr, 2, 3);
        g.resize(300, 200);
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        QSignalSpy edited(&g, &Grid::edited);
        g.setText(1, 1, QStringLiteral("set"));
        QCOMPARE(edited.size(), 0);

        g.setActiveCell(2, 2);
        QTest::keyClicks(g.viewport(), QStringLiteral("ab"));   // read-only: no editor
        QCOMPARE(g.text(2, 2), QString());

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

    void columnWidthInCharacters()
    {
        Grid g(nullptr, 2, 2);
        g.setColumnWidthChars(1, 10);
        g.setColumnWidthChars(2, 20);
        const int digit = g.fontMetrics().horizontalAdvance(QLatin1Char('0'));
        QVERIFY(g.columnWidth(1) - g.columnWidth(0) == 10 * digit);
        QVERIFY(g.columnWidth(0) >= 10 * digit);
    }
};

QTEST_MAIN(TestGrid)
#include "tst_grid.moc"
