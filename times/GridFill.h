#pragma once
#include "GridRows.h"

class Grid;
class GridView;
class ListGrid;

// TOKEI's grids show a table's rows as read: one column a field, headed by its
// name and as wide as its longest text; rows from 1, a value as its text (a Null
// as an empty cell).
void showRows(ListGrid& grid, const GridRows& rows);
void showRows(Grid& grid, const GridRows& rows);
