#include "Grid.h"

Grid::Grid(QWidget* parent, int maxCols, int maxRows) : QTableWidget(maxRows, maxCols, parent) {}
int Grid::maxRows() const { return rowCount(); }
void Grid::setMaxRows(int rows) { setRowCount(rows); }
int Grid::maxCols() const { return columnCount(); }
void Grid::setMaxCols(int cols) { setColumnCount(cols); }
QTableWidgetItem* Grid::cell(int, int, bool) const { return nullptr; }
QString Grid::text(int, int) const { return {}; }
void Grid::setText(int, int, const QString&) {}
int Grid::dataRowCount() const { return 0; }
void Grid::setBlockBackground(int, int, int, int, const QColor&) {}
QColor Grid::background(int, int) const { return {}; }
void Grid::deleteRows(int, int) {}
void Grid::sortRows(int, int, int) {}
void Grid::clearRows(int, int) {}
void Grid::setHeader(int, const QString&) {}
void Grid::setColumnWidthChars(int, double) {}
void Grid::setEditable(bool e) { editable_ = e; }
void Grid::setByteLimit(int col, int bytes) { byteLimits_[col] = bytes; }
int Grid::byteLimit(int col) const { auto it = byteLimits_.find(col); return it == byteLimits_.end() ? 0 : it->second; }
bool Grid::rowEmpty(int) const { return true; }
