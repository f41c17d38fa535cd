#include "ListGrid.h"
#include "GridColumns.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QHeaderView>
#include <algorithm>

// The list's rows: each row keeps its texts and colours in two short lists that
// stay empty while the row has none, so that empty rows cost next to nothing and
// a row moves as a whole. The lowest row holding text is kept up to date as the
// rows change, so that it is known without a search.
class ListGridModel : public QAbstractTableModel {
public:
    struct Row {
        QList<QString> text;    // empty, or one text a column
        QList<QColor> colour;   // empty (none), one colour for the whole row, or one a column
        bool empty() const
        {
            for (const QString& t : text)
                if (!t.isEmpty())
                    return false;
            return true;
        }
    };

    ListGridModel(int cols, int rows, QObject* parent) : QAbstractTableModel(parent), cols_(std::max(0, cols))
    {
        rows_.resize(size_t(std::max(0, rows)));
    }

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(rows_.size()); }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : cols_; }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid())
            return {};
        if (role == Qt::DisplayRole || role == Qt::EditRole)
            return text(index.row(), index.column());
        if (role == Qt::BackgroundRole) {
            const QColor c = colour(index.row(), index.column());
            return c.isValid() ? QVariant(QBrush(c)) : QVariant();
        }
        return {};
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        return index.isValid() ? Qt::ItemIsSelectable | Qt::ItemIsEnabled : Qt::NoItemFlags;
    }

    QVariant headerData(int section, Qt::Orientation o, int role) const override
    {
        if (role == Qt::DisplayRole && o == Qt::Horizontal) {
            auto it = captions_.find(section);
            return it != captions_.end() ? QVariant(it->second) : QVariant(section + 1);
        }
        return QAbstractTableModel::headerData(section, o, role);
    }

    // Row and column from 0 in all that follows.
    QString text(int r, int c) const
    {
        const Row& row = rows_[size_t(r)];
        return c < row.text.size() ? row.text[c] : QString();
    }

    QColor colour(int r, int c) const
    {
        const Row& row = rows_[size_t(r)];
        if (row.colour.size() == 1)
            return row.colour[0];
        return c < row.colour.size() ? row.colour[c] : QColor();
    }

    void setText(int r, int c, const QString& t)
    {
        Row& row = rows_[size_t(r)];
        if (c >= row.text.size()) {
            if (t.isEmpty())
                return;
            row.text.resize(cols_);
        }
        row.text[c] = t;
        if (!t.isEmpty())
            lastFilled_ = std::max(lastFilled_, r + 1);
        else if (r + 1 == lastFilled_)
            settleLastFilled();
        emit dataChanged(index(r, c), index(r, c));
    }

    void setColour(int r1, int c1, int r2, int c2, const QColor& c)
    {
        const bool whole = c1 == 0 && c2 == cols_ - 1;
        const QList<QColor> one{c};   // shared by the rows painted whole
        for (int r = r1; r <= r2; ++r) {
            Row& row = rows_[size_t(r)];
            if (whole) {
                row.colour = one;
                continue;
            }
            if (row.colour.size() != cols_) {
                const QColor was = row.colour.size() == 1 ? row.colour[0] : QColor();
                row.colour = QList<QColor>(cols_, was);
            }
            for (int col = c1; col <= c2; ++col)
                row.colour[col] = c;
        }
        emit dataChanged(index(r1, c1), index(r2, c2), {Qt::BackgroundRole});
    }

    int lastFilled() const { return lastFilled_; }
    const Row& row(int r) const { return rows_[size_t(r)]; }

    void resizeRows(int n)
    {
        n = std::max(0, n);
        const int now = int(rows_.size());
        if (n > now) {
            beginInsertRows({}, now, n - 1);
            rows_.resize(size_t(n));
            endInsertRows();
        } else if (n < now) {
            beginRemoveRows({}, n, now - 1);
            rows_.resize(size_t(n));
            lastFilled_ = std::min(lastFilled_, n);
            settleLastFilled();
            endRemoveRows();
        }
    }

    void resizeCols(int n)
    {
        n = std::max(0, n);
        if (n > cols_) {
            beginInsertColumns({}, cols_, n - 1);
            cols_ = n;
            endInsertColumns();
        } else if (n < cols_) {
            beginRemoveColumns({}, n, cols_ - 1);
            cols_ = n;
            for (Row& row : rows_) {
                if (row.text.size() > n)
                    row.text.resize(n);
                if (row.colour.size() > n)
                    row.colour.resize(n);
            }
            endRemoveColumns();
            settleLastFilled();
        }
    }

    // Rows r to r + count - 1 taken out; as many empty rows come in at the end.
    void deleteRows(int r, int count)
    {
        const int n = int(rows_.size());
        rows_.erase(rows_.begin() + r, rows_.begin() + r + count);
        rows_.resize(size_t(n));
        if (lastFilled_ > r)
            lastFilled_ = std::max(r, lastFilled_ - count);
        settleLastFilled();
        changed(r, n - 1);
    }

    void clearRows(int r1, int r2)
    {
        for (int r = r1; r <= r2; ++r)
            rows_[size_t(r)] = Row();
        if (lastFilled_ >= r1 + 1 && lastFilled_ <= r2 + 1)
            settleLastFilled();
        changed(r1, r2);
    }

    // The rows (from 0, ascending) emptied and painted `c` as whole rows; with
    // `clear` false only painted.
    void paintRows(const QList<int>& rows, const QColor& c, bool clear)
    {
        if (rows.isEmpty())
            return;
        // One colour list shared by all the rows, and no text list of their own
        // made: nothing is allocated per row.
        const QList<QColor> colour{c};
        for (int r : rows) {
            Row& row = rows_[size_t(r)];
            if (clear)
                row.text = QList<QString>();
            row.colour = colour;
        }
        if (clear && lastFilled_ >= rows.front() + 1 && lastFilled_ <= rows.back() + 1)
            settleLastFilled();
        changed(rows.front(), rows.back());
    }

    void sortRows(int r1, int r2, int keyCol)
    {
        const auto key = [keyCol](const Row& x) -> const QString& {
            static const QString none;
            return keyCol < x.text.size() ? x.text[keyCol] : none;
        };
        // Rows already in order (the usual case after rows were taken out of a
        // sorted list) only close up: the filled rows keep their order, the empty
        // ones follow in theirs, as the stable sort would leave them.
        bool inOrder = true;
        const Row* previous = nullptr;
        for (int r = r1; r <= r2 && inOrder; ++r) {
            const Row& row = rows_[size_t(r)];
            if (row.empty())
                continue;
            if (previous && QString::compare(key(*previous), key(row), Qt::CaseSensitive) > 0)
                inOrder = false;
            previous = &row;
        }
        if (inOrder) {
            std::stable_partition(rows_.begin() + r1, rows_.begin() + r2 + 1, [](const Row& x) { return !x.empty(); });
            if (lastFilled_ >= r1 + 1 && lastFilled_ <= r2 + 1) {
                lastFilled_ = r2 + 1;
                settleLastFilled();
            }
            changed(r1, r2);
            return;
        }
        std::vector<Row> block(std::make_move_iterator(rows_.begin() + r1), std::make_move_iterator(rows_.begin() + r2 + 1));
        // Each row's key seen through a view, so that comparing touches no row.
        struct Place {
            bool empty;
            int index;   // in the block
            QStringView key;
        };
        std::vector<Place> order;
        order.reserve(block.size());
        for (int i = 0; i < int(block.size()); ++i)
            order.push_back({block[size_t(i)].empty(), i, key(block[size_t(i)])});
        std::stable_sort(order.begin(), order.end(), [](const Place& a, const Place& b) {
            if (a.empty != b.empty)
                return b.empty;
            return QtPrivate::compareStrings(a.key, b.key, Qt::CaseSensitive) < 0;
        });
        for (int i = 0; i < int(order.size()); ++i)
            rows_[size_t(r1 + i)] = std::move(block[size_t(order[size_t(i)].index)]);
        if (lastFilled_ >= r1 + 1 && lastFilled_ <= r2 + 1) {
            lastFilled_ = r2 + 1;
            settleLastFilled();
        }
        changed(r1, r2);
    }

    void setRowTexts(int r, const std::vector<QStringList>& texts)
    {
        if (texts.empty())
            return;
        const int last = r + int(texts.size()) - 1;
        if (last >= int(rows_.size()))
            resizeRows(last + 1);
        for (int i = 0; i < int(texts.size()); ++i) {
            Row& row = rows_[size_t(r + i)];
            const QStringList& t = texts[size_t(i)];
            row.text = t.size() == cols_ ? t : QList<QString>(t.mid(0, cols_));
            if (!row.text.isEmpty() && row.text.size() < cols_)
                row.text.resize(cols_);
            if (!row.empty())
                lastFilled_ = std::max(lastFilled_, r + i + 1);
        }
        settleLastFilled();
        changed(r, last);
    }

    void setCaption(int c, const QString& caption)
    {
        captions_[c] = caption;
        emit headerDataChanged(Qt::Horizontal, c, c);
    }

    QString caption(int c) const
    {
        auto it = captions_.find(c);
        return it == captions_.end() ? QString() : it->second;
    }

private:
    // From the last filled row known, up past the rows that are now empty.
    void settleLastFilled()
    {
        lastFilled_ = std::min(lastFilled_, int(rows_.size()));
        while (lastFilled_ > 0 && rows_[size_t(lastFilled_ - 1)].empty())
            --lastFilled_;
    }

    void changed(int r1, int r2)
    {
        if (r1 <= r2 && cols_ > 0)
            emit dataChanged(index(r1, 0), index(r2, cols_ - 1));
    }

    int cols_;
    std::vector<Row> rows_;
    int lastFilled_ = 0;   // the lowest row (from 1) holding text; 0 = none
    std::map<int, QString> captions_;
};

ListGrid::ListGrid(QWidget* parent, int maxCols, int maxRows) : QTableView(parent), model_(new ListGridModel(maxCols, maxRows, this))
{
    setModel(model_);
    // The grid keeps the standard colours where it shows no cells, whatever the
    // screen's background.
    QPalette p = palette();
    p.setColor(QPalette::Window, QApplication::palette().color(QPalette::Window));
    setPalette(p);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // The Tab key goes on to the screen's next control; the arrow keys move between cells.
    setTabKeyNavigation(false);
    // Every row is one line high: the view places rows without asking each one.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(this, &QAbstractItemView::clicked, this, [this](const QModelIndex& i) { emit clicked(i.column() + 1, i.row() + 1); });
    connect(this, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex& i) { emit doubleClicked(i.column() + 1, i.row() + 1); });
    horizontalHeader()->setSectionsClickable(true);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int c) { emit clicked(c + 1, 0); });
    connect(horizontalHeader(), &QHeaderView::sectionDoubleClicked, this, [this](int c) { emit doubleClicked(c + 1, 0); });
}

int ListGrid::maxRows() const { return model_->rowCount(); }
void ListGrid::setMaxRows(int rows) { model_->resizeRows(rows); }
int ListGrid::maxCols() const { return model_->columnCount(); }
void ListGrid::setMaxCols(int cols) { model_->resizeCols(cols); }

QString ListGrid::text(int col, int row) const
{
    if (col < 1 || col > maxCols() || row < 0 || row > maxRows())
        return {};
    return row == 0 ? model_->caption(col - 1) : model_->text(row - 1, col - 1);
}

void ListGrid::setText(int col, int row, const QString& t)
{
    if (row == 0) {
        setHeader(col, t);
        return;
    }
    if (col >= 1 && row >= 1 && col <= maxCols() && row <= maxRows())
        model_->setText(row - 1, col - 1, t);
}

int ListGrid::dataRowCount() const { return model_->lastFilled(); }

void ListGrid::setBlockBackground(int col1, int row1, int col2, int row2, const QColor& c)
{
    col1 = std::max(1, col1);
    row1 = std::max(1, row1);
    col2 = std::min(col2, maxCols());
    row2 = std::min(row2, maxRows());
    if (col1 <= col2 && row1 <= row2)
        model_->setColour(row1 - 1, col1 - 1, row2 - 1, col2 - 1, c);
}

QColor ListGrid::background(int col, int row) const
{
    if (col < 1 || row < 1 || col > maxCols() || row > maxRows())
        return {};
    return model_->colour(row - 1, col - 1);
}

void ListGrid::deleteRows(int row, int count)
{
    if (row < 1 || row > maxRows() || count <= 0)
        return;
    count = std::min(count, maxRows() - row + 1);
    model_->deleteRows(row - 1, count);
}

void ListGrid::sortRows(int row1, int row2, int keyCol)
{
    row1 = std::max(1, row1);
    row2 = std::min(row2, maxRows());
    if (row1 >= row2 || keyCol < 1 || keyCol > maxCols())
        return;
    model_->sortRows(row1 - 1, row2 - 1, keyCol - 1);
}

void ListGrid::clearRows(int row1, int row2)
{
    row1 = std::max(1, row1);
    row2 = std::min(row2, maxRows());
    if (row1 <= row2)
        model_->clearRows(row1 - 1, row2 - 1);
}

std::vector<QStringList> ListGrid::rowTexts(int row1, int row2) const
{
    std::vector<QStringList> out;
    row1 = std::max(1, row1);
    row2 = std::min(row2, maxRows());
    if (row1 > row2)
        return out;
    out.reserve(size_t(row2 - row1 + 1));
    for (int r = row1; r <= row2; ++r) {
        const QList<QString>& t = model_->row(r - 1).text;
        out.push_back(t.isEmpty() ? QStringList(maxCols(), QString()) : QStringList(t));
    }
    return out;
}

std::vector<QStringList> ListGrid::rowTexts(const QList<int>& rows) const
{
    std::vector<QStringList> out;
    out.reserve(size_t(rows.size()));
    for (int r : rows) {
        const QList<QString>& t = r >= 1 && r <= maxRows() ? model_->row(r - 1).text : QList<QString>();
        out.push_back(t.isEmpty() ? QStringList(maxCols(), QString()) : QStringList(t));
    }
    return out;
}

QStringList ListGrid::columnTexts(int col, int row1, int row2) const
{
    QStringList out;
    row1 = std::max(1, row1);
    row2 = std::min(row2, maxRows());
    if (col < 1 || col > maxCols() || row1 > row2)
        return out;
    out.reserve(row2 - row1 + 1);
    for (int r = row1; r <= row2; ++r)
        out.append(model_->text(r - 1, col - 1));
    return out;
}

namespace {

// The rows (from 1) that are in the list, from 0, ascending.
QList<int> rowsIn(const QList<int>& rows, int maxRows)
{
    QList<int> out;
    out.reserve(rows.size());
    for (int r : rows)
        if (r >= 1 && r <= maxRows)
            out.append(r - 1);
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace

void ListGrid::clearRows(const QList<int>& rows, const QColor& background)
{
    model_->paintRows(rowsIn(rows, maxRows()), background, true);
}

void ListGrid::setRowsBackground(const QList<int>& rows, const QColor& background)
{
    model_->paintRows(rowsIn(rows, maxRows()), background, false);
}

void ListGrid::setRowTexts(int row, const std::vector<QStringList>& rows)
{
    if (row >= 1)
        model_->setRowTexts(row - 1, rows);
}

void ListGrid::setHeader(int col, const QString& caption)
{
    if (col < 1 || col > maxCols())
        return;
    model_->setCaption(col - 1, caption);
}

void ListGrid::setColumnWidthChars(int col, double chars)
{
    if (col < 1 || col > maxCols())
        return;
    setColumnWidth(col - 1, GridColumns::pixels(*this, chars));
}

void ListGrid::setColumns(const QStringList& headings, const std::vector<double>& widths)
{
    for (int c = 1; c <= int(headings.size()) && c <= int(widths.size()); ++c) {
        setHeader(c, headings[c - 1]);
        setColumnWidthChars(c, widths[std::size_t(c - 1)] * GridColumns::DigitsPerUnit);
    }
    GridColumns::oneLineRows(*this);
}

int ListGrid::activeRow() const { return currentRow() + 1; }
void ListGrid::setActiveCell(int col, int row) { setCurrentCell(row - 1, col - 1); }

int ListGrid::currentRow() const { return currentIndex().isValid() ? currentIndex().row() : -1; }
int ListGrid::currentColumn() const { return currentIndex().isValid() ? currentIndex().column() : -1; }

void ListGrid::setCurrentCell(int row, int col)
{
    const QModelIndex i = model_->index(row, col);
    if (selectionModel())
        selectionModel()->setCurrentIndex(i, i.isValid() ? QItemSelectionModel::ClearAndSelect : QItemSelectionModel::Clear);
}

