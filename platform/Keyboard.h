#pragma once
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QWidget>
#include <functional>

// The keyboard side of a screen: the order in which the Tab key visits its
// controls, the button that Enter presses, and a list that follows the arrow keys.
namespace Keyboard {

// Sets the Tab key's order over every control inside `root` to follow where the
// controls stand: bands from top to bottom (controls whose heights overlap form
// one band), within a band columns from left to right, each column again in bands,
// and so on. A frame, panel or tab page counts as one control where it stands and
// its own controls follow in the same way; a tab control comes first with its tab
// bar, then its pages in tab order. Controls added to `root` later go last.
void tabOrderByLayout(QWidget* root);

// Enter (either key) pressed anywhere inside `scope` presses `button`, while it is
// enabled and shown; on another button that holds the focus, Enter presses that
// button instead.
void setDefaultButton(QWidget* scope, QAbstractButton* button);

// How the user picked an item of a list.
enum class Pick { Mouse, Keys };

// Calls `picked` with the row (from 0) each time the user picks a row of `list` (a
// LongList, or any list view of one column): a click on a row, the end of a drag
// across the rows, or a move by the keyboard (arrow keys, page keys, Home, End, a
// typed letter). A row made current without being selected (the focus arriving by
// the Tab key) is no pick, nor is a change by the program.
void onPick(QAbstractItemView* list, std::function<void(int row, Pick)> picked);

} // namespace Keyboard
