/*
 * Holds a grid's rows as a Qt table model. Beside the rows it keeps which stored columns are
 * shown, and the row number (from 1) of the last row holding text. Changes to rows or columns are
 * announced through the model's begin/end or dataChanged signals, so the views stay in step. A
 * change that may empty rows walks lastFilled_ down again through settleLastFilled. Views see
 * shown column numbers, and storedColumn and shownColumn translate between the two numberings.
 */
#include "GridModel.h"

#include "Text.h"

#include <QBrush>
#include <algorithm>

GridModel::GridModel(int cols, int rows) : cols_(std::max(0, cols))
{
    rows_.resize(size_t(std::max(0, rows)));
    hidden_.resize(size_t(cols_), false);
    settleShown();
}

int GridModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(rows_.size()); }
int GridModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(shown_.size()); }

// Rebuilds shown_ in ascending order of stored column; the binary searches in shownColumn,
// setColumnHidden and setColour rely on that order.
void GridModel::settleShown()
{
    shown_.clear();
    for (int c = 0; c < cols_; ++c)
        if (!hidden_[size_t(c)])
            shown_.push_back(c);
}

int GridModel::shownColumn(int stored) const
{
    const auto at = std::lower_bound(shown_.begin(), shown_.end(), stored);
    // For example, with shown_ {0, 2, 3}, stored column 2 is shown column 1, and stored column 1,
    // being hidden, gives -1.
    return at != shown_.end() && *at == stored ? int(at - shown_.begin()) : -1;
}

void GridModel::setColumnHidden(int c, bool hidden)
{
    if (c < 0 || c >= cols_ || hidden_[size_t(c)] == hidden)
        return;
    if (hidden) {
        // The removal is announced at the column's old shown position, before hidden_ changes, so
        // the views still see the old numbering.
        const int at = shownColumn(c);
        beginRemoveColumns({}, at, at);
        hidden_[size_t(c)] = true;
        settleShown();
        endRemoveColumns();
    } else {
        // A column being shown goes in after the shown columns before it: with shown_ {0, 3},
        // showing 2 inserts at position 1.
        const int at = int(std::lower_bound(shown_.begin(), shown_.end(), c) - shown_.begin());
        beginInsertColumns({}, at, at);
        hidden_[size_t(c)] = false;
        settleShown();
        endInsertColumns();
    }
}

QVariant GridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const int col = storedColumn(index.column());
    // Trailing blanks (a name filled to its width) show as nothing: a text that
    // fits its column without them is shown whole, never cut short for them.
    if (role == Qt::DisplayRole)
        return Text::rtrim(text(index.row(), col));
    if (role == Qt::EditRole)
        return text(index.row(), col);
    if (role == Qt::BackgroundRole) {
        const QColor c = colour(index.row(), col);
        return c.isValid() ? QVariant(QBrush(c)) : QVariant();
    }
    return {};
}

Qt::ItemFlags GridModel::flags(const QModelIndex& index) const
{
    return index.isValid() ? Qt::ItemIsSelectable | Qt::ItemIsEnabled : Qt::NoItemFlags;
}

QVariant GridModel::headerData(int section, Qt::Orientation o, int role) const
{
    if (role == Qt::DisplayRole && o == Qt::Horizontal) {
        const int c = storedColumn(section);
        auto it = captions_.find(c);
        return it != captions_.end() ? QVariant(it->second) : QVariant(c + 1);
    }
    return QAbstractTableModel::headerData(section, o, role);
}

QString GridModel::text(int r, int c) const
{
    return rows_[size_t(r)].text.at(c).toString();
}

QColor GridModel::colour(int r, int c) const
{
    const Row& row = rows_[size_t(r)];
    // A single colour paints the whole row; otherwise the column's own colour, or an invalid
    // colour past the list.
    if (row.colour.size() == 1)
        return row.colour[0];
    return c < row.colour.size() ? row.colour[c] : QColor();
}

void GridModel::setText(int r, int c, const QString& t)
{
    Row& row = rows_[size_t(r)];
    // Clearing a cell the row never stored leaves the row untouched, so an empty row still
    // allocates nothing.
    if (c >= row.text.size() && t.isEmpty())
        return;
    row.text.set(c, t, cols_);
    // lastFilled_ counts from 1, so filling row index r makes it at least r + 1; emptying that
    // very row walks it down.
    if (!t.isEmpty())
        lastFilled_ = std::max(lastFilled_, r + 1);
    else if (r + 1 == lastFilled_)
        settleLastFilled();
    if (const int shown = shownColumn(c); shown >= 0)
        emit dataChanged(index(r, shown), index(r, shown));
}

void GridModel::setColour(int r1, int c1, int r2, int c2, const QColor& c)
{
    // A block spanning every stored column becomes one shared whole-row colour instead of a
    // per-column list.
    const bool whole = c1 == 0 && c2 == cols_ - 1;
    const QList<QColor> one{c};   // shared by the rows painted whole
    for (int r = r1; r <= r2; ++r) {
        Row& row = rows_[size_t(r)];
        if (whole) {
            row.colour = one;
            continue;
        }
        // A row about to get per-column colours is widened to one colour a column, each seeded
        // with its whole-row colour: red whole, then column 2 blue, in five columns gives red,
        // red, blue, red, red.
        if (row.colour.size() != cols_) {
            const QColor was = row.colour.size() == 1 ? row.colour[0] : QColor();
            row.colour = QList<QColor>(cols_, was);
        }
        for (int col = c1; col <= c2; ++col)
            row.colour[col] = c;
    }
    // Only shown columns inside c1..c2 are reported: with shown_ {0, 2, 3}, c1 1 and c2 2 give
    // first and last 1; hidden columns alone give first > last and no signal.
    const int first = int(std::lower_bound(shown_.begin(), shown_.end(), c1) - shown_.begin());
    const int last = int(std::upper_bound(shown_.begin(), shown_.end(), c2) - shown_.begin()) - 1;
    if (first <= last)
        emit dataChanged(index(r1, first), index(r2, last), {Qt::BackgroundRole});
}

void GridModel::resizeRows(int n)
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

void GridModel::resizeCols(int n)
{
    n = std::max(0, n);
    if (n > cols_) {
        // New columns are numbered after every existing one and start shown, so they append after
        // the last shown column.
        const int shown = int(shown_.size());
        beginInsertColumns({}, shown, shown + n - cols_ - 1);
        cols_ = n;
        hidden_.resize(size_t(n), false);
        settleShown();
        endInsertColumns();
    } else if (n < cols_) {
        // The columns shown among those taken out: the last ones shown.
        const int first = int(std::lower_bound(shown_.begin(), shown_.end(), n) - shown_.begin());
        // For example, shown_ {0, 1, 3, 4} cut to three columns gives first 2, so shown columns 2
        // and 3 go; when only hidden columns go, nothing is announced.
        const bool anyShown = first < int(shown_.size());
        if (anyShown)
            beginRemoveColumns({}, first, int(shown_.size()) - 1);
        cols_ = n;
        hidden_.resize(size_t(n));
        settleShown();
        // Texts and colours past the new last column are dropped from every row, which may leave
        // rows empty; settleLastFilled then walks lastFilled_ down past them.
        for (Row& row : rows_) {
            row.text.truncate(n);
            if (row.colour.size() > n)
                row.colour.resize(n);
        }
        if (anyShown)
            endRemoveColumns();
        settleLastFilled();
    }
}

void GridModel::deleteRows(int r, int count)
{
    const int n = int(rows_.size());
    // Erasing, then resizing back, keeps the row count: the rows below move up and count empty
    // rows come in at the end.
    rows_.erase(rows_.begin() + r, rows_.begin() + r + count);
    rows_.resize(size_t(n));
    // For example, lastFilled_ 8, r 2 and count 3 give 5; when the last filled row was among those
    // deleted, this gives r and settleLastFilled goes on downward.
    if (lastFilled_ > r)
        lastFilled_ = std::max(r, lastFilled_ - count);
    settleLastFilled();
    changed(r, n - 1);
}

void GridModel::clearRows(int r1, int r2)
{
    for (int r = r1; r <= r2; ++r)
        rows_[size_t(r)] = Row();
    if (lastFilled_ >= r1 + 1 && lastFilled_ <= r2 + 1)
        settleLastFilled();
    changed(r1, r2);
}

void GridModel::paintRows(const QList<int>& rows, const QColor& c, bool clear)
{
    if (rows.isEmpty())
        return;
    // One colour list shared by all the rows, and no text list of their own
    // made: nothing is allocated per row.
    const QList<QColor> colour{c};
    for (int r : rows) {
        Row& row = rows_[size_t(r)];
        if (clear)
            row.text = PackedTexts();
        row.colour = colour;
    }
    // The rows are ascending, so front and back bound the range; lastFilled_ can only drop when
    // its row lies between them.
    if (clear && lastFilled_ >= rows.front() + 1 && lastFilled_ <= rows.back() + 1)
        settleLastFilled();
    changed(rows.front(), rows.back());
}

int GridModel::codeOrder(QStringView a, QStringView b) { return QtPrivate::compareStrings(a, b, Qt::CaseSensitive); }

void GridModel::sortRows(int r1, int r2, int keyCol, TextOrder order)
{
    const auto key = [keyCol](const Row& x) { return x.text.at(keyCol); };
    // Rows already in order (the usual case after rows were taken out of a
    // sorted list) only close up: the filled rows keep their order, the empty
    // ones follow in theirs, as the stable sort would leave them.
    bool inOrder = true;
    const Row* previous = nullptr;
    for (int r = r1; r <= r2 && inOrder; ++r) {
        const Row& row = rows_[size_t(r)];
        if (row.empty())
            continue;
        if (previous && order(key(*previous), key(row)) > 0)
            inOrder = false;
        previous = &row;
    }
    if (inOrder) {
        std::stable_partition(rows_.begin() + r1, rows_.begin() + r2 + 1, [](const Row& x) { return !x.empty(); });
        // The filled rows now sit at the top of the range, so walking down from r2 + 1 finds the
        // new last filled row.
        if (lastFilled_ >= r1 + 1 && lastFilled_ <= r2 + 1) {
            lastFilled_ = r2 + 1;
            settleLastFilled();
        }
        changed(r1, r2);
        return;
    }
    // The range is moved into block, which stays untouched until the rows go back, so the key
    // views into it stay valid during the sort.
    std::vector<Row> block(std::make_move_iterator(rows_.begin() + r1), std::make_move_iterator(rows_.begin() + r2 + 1));
    // Each row's key seen through a view, so that comparing touches no row.
    struct Place {
        bool empty;
        int index;   // in the block
        QStringView key;
    };
    std::vector<Place> places;
    places.reserve(block.size());
    for (int i = 0; i < int(block.size()); ++i)
        places.push_back({block[size_t(i)].empty(), i, key(block[size_t(i)])});
    std::stable_sort(places.begin(), places.end(), [order](const Place& a, const Place& b) {
        // A filled row comes before an empty one; two empty rows compare equal and keep their
        // order.
        if (a.empty != b.empty)
            return b.empty;
        return order(a.key, b.key) < 0;
    });
    for (int i = 0; i < int(places.size()); ++i)
        rows_[size_t(r1 + i)] = std::move(block[size_t(places[size_t(i)].index)]);
    if (lastFilled_ >= r1 + 1 && lastFilled_ <= r2 + 1) {
        lastFilled_ = r2 + 1;
        settleLastFilled();
    }
    changed(r1, r2);
}

void GridModel::setRowTexts(int r, const std::vector<QStringList>& texts)
{
    std::vector<PackedTexts> packed;
    packed.reserve(texts.size());
    for (const QStringList& t : texts)
        packed.push_back(PackedTexts::of(t, cols_));
    takeRowTexts(r, std::move(packed));
}

void GridModel::takeRowTexts(int r, std::vector<PackedTexts> texts)
{
    if (texts.empty())
        return;
    const int last = r + int(texts.size()) - 1;
    if (last >= int(rows_.size()))
        resizeRows(last + 1);
    for (int i = 0; i < int(texts.size()); ++i) {
        Row& row = rows_[size_t(r + i)];
        row.text = std::move(texts[size_t(i)]);
        row.text.truncate(cols_);
        if (!row.empty())
            lastFilled_ = std::max(lastFilled_, r + i + 1);
    }
    texts = {};   // let go before the views are told
    settleLastFilled();
    changed(r, last);
}

std::vector<PackedTexts> GridModel::moveTextsOut(const QList<int>& rows)
{
    std::vector<PackedTexts> out;
    if (rows.isEmpty())
        return out;
    out.reserve(size_t(rows.size()));
    for (int r : rows)
        out.push_back(std::move(rows_[size_t(r)].text));
    // As in paintRows, lastFilled_ can only drop when its row lies within the range emptied.
    if (lastFilled_ >= rows.front() + 1 && lastFilled_ <= rows.back() + 1)
        settleLastFilled();
    changed(rows.front(), rows.back());
    return out;
}

void GridModel::setCaption(int c, const QString& caption)
{
    // A hidden column's caption is kept and headed once shown; only a shown column's header is
    // reported now.
    captions_[c] = caption;
    if (const int shown = shownColumn(c); shown >= 0)
        emit headerDataChanged(Qt::Horizontal, shown, shown);
}

QString GridModel::caption(int c) const
{
    auto it = captions_.find(c);
    return it == captions_.end() ? QString() : it->second;
}

// From the last filled row known, up past the rows that are now empty.
void GridModel::settleLastFilled()
{
    lastFilled_ = std::min(lastFilled_, int(rows_.size()));
    // Never looks above the last filled row known, so a caller that filled rows must first raise
    // lastFilled_ to them.
    while (lastFilled_ > 0 && rows_[size_t(lastFilled_ - 1)].empty())
        --lastFilled_;
}

void GridModel::changed(int r1, int r2)
{
    // Every shown column of the rows is reported; nothing when the range is empty or every column
    // is hidden.
    if (r1 <= r2 && !shown_.empty())
        emit dataChanged(index(r1, 0), index(r2, int(shown_.size()) - 1));
}
