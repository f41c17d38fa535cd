#pragma once
#include "PackedTexts.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QStringList>
#include <map>
#include <vector>

// The rows of a grid (`GridView`): each row keeps its texts packed in one block
// (PackedTexts) and its colours in a short list, both holding nothing while the
// row has none, so that a row costs about one allocation, empty rows next to
// nothing, and a row moves as a whole. The lowest row holding text is kept up to
// date as the rows change, so that it is known without a search. Rows and columns
// count from 0 here; the grids turn their own numbers (from 1) into these.
class GridModel : public QAbstractTableModel {
public:
    // An order of texts: <0, 0 or >0 as a comes before, with or after b.
    using TextOrder = int (*)(QStringView a, QStringView b);
    // The order of the characters' codes.
    static int codeOrder(QStringView a, QStringView b);

    struct Row {
        PackedTexts text;       // empty (no text), or one text a column
        QList<QColor> colour;   // empty (none), one colour for the whole row, or one a column
        bool empty() const { return text.isEmpty(); }
    };

    GridModel(int cols, int rows);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;

    QString text(int r, int c) const;
    QColor colour(int r, int c) const;
    void setText(int r, int c, const QString& t);
    void setColour(int r1, int c1, int r2, int c2, const QColor& c);
    int lastFilled() const { return lastFilled_; }
    const Row& row(int r) const { return rows_[size_t(r)]; }

    void resizeRows(int n);
    void resizeCols(int n);
    // Rows r to r + count - 1 taken out; as many empty rows come in at the end.
    void deleteRows(int r, int count);
    void clearRows(int r1, int r2);
    // The rows (ascending) emptied and painted `c` as whole rows; with `clear`
    // false only painted.
    void paintRows(const QList<int>& rows, const QColor& c, bool clear);
    // Rows r1 to r2 sorted ascending by column keyCol in `order`, rows without
    // text last; stable.
    void sortRows(int r1, int r2, int keyCol, TextOrder order = codeOrder);
    void setRowTexts(int r, const std::vector<QStringList>& texts);
    // The same for rows already packed, taken as they are (a row's cells past the
    // columns dropped): no copy of them is made.
    void takeRowTexts(int r, std::vector<PackedTexts> texts);
    // The texts of the rows given (ascending, in the grid), moved out: the rows
    // are left without text, their colours kept.
    std::vector<PackedTexts> moveTextsOut(const QList<int>& rows);

    void setCaption(int c, const QString& caption);
    QString caption(int c) const;

    // Every column, hidden ones included (columnCount is what the views see).
    int columns() const { return cols_; }
    // A hidden column (a key kept for the program alone) keeps its texts in the
    // rows but is no column of the model: neither the view nor a screen reader
    // meets it. The columns the model shows are numbered without it; these turn
    // one numbering into the other (-1: a hidden or no column).
    void setColumnHidden(int c, bool hidden);
    bool isColumnHidden(int c) const { return c >= 0 && c < cols_ && hidden_[size_t(c)]; }
    int storedColumn(int shown) const { return shown >= 0 && shown < int(shown_.size()) ? shown_[size_t(shown)] : -1; }
    int shownColumn(int stored) const;

private:
    void settleLastFilled();
    void changed(int r1, int r2);
    void settleShown();

    int cols_;
    std::vector<bool> hidden_;   // by column
    std::vector<int> shown_;     // the column of each column shown
    std::vector<Row> rows_;
    int lastFilled_ = 0;   // the lowest row (from 1) holding text; 0 = none
    std::map<int, QString> captions_;
};
