/*
 * Turns a width in digits of a table's font into pixels, and sets a table's rows to one unwrapped
 * line of text.
 */
#include "GridColumns.h"

#include <QHeaderView>
#include <QTableView>

namespace GridColumns {

int pixels(const QTableView& view, double chars)
{
    const int digit = view.fontMetrics().horizontalAdvance(QLatin1Char('0'));
    return qRound(chars * digit) + 2 * view.frameWidth() + 4;
}

void oneLineRows(QTableView& view)
{
    view.setWordWrap(false);
    view.verticalHeader()->setDefaultSectionSize(view.fontMetrics().height() + 6);
}

} // namespace GridColumns
