#pragma once
#include <functional>

// How far a long piece of work has come, told by the module doing it (no screen
// of its own) to whatever shows it: the screen kit's Progress listens while it
// runs; otherwise nobody does and a report costs next to nothing.
namespace WorkProgress {

// `done` of `total` items (athletes, lines, records); a total of 0 or less when
// it is not known beforehand.
void report(int done, int total);
// Tells the last count again: for a step of the work that has no count of its own
// (the stamping after the items are written, a flush, a commit), called at least
// a few times a second, so that whoever shows the count keeps the windows painted.
// Nothing before the first count told to the listener.
void again();

// Whether a listener shows the count told (again() then keeps windows painted).
bool listened();

using Listener = std::function<void(int done, int total)>;
// Installs the listener and returns the one it replaces.
Listener listen(Listener listener);

// Runs `work` on a thread of its own while a listener shows the count (listened()),
// this thread telling the count again (again()) a few times a second meanwhile so
// that the windows stay painted; at once otherwise. For one long step that tells
// nothing while it runs (a commit's flushes, a statement's sort of every row, a
// file's flush): `work` touches no window and not the database layer's shared
// connection (the engine's own interface alone through its raw handle, or a
// private connection opened and closed within `work`), and this thread touches
// what `work` uses not at all meanwhile. A failure of `work` is raised here.
void runApart(const std::function<void()>& work);
// The same for work whose progress is told another way (a percentage to a panel):
// `again` tells it again a few times a second while `work` runs apart; with no
// `again`, `work` runs at once.
void runApart(const std::function<void()>& work, const std::function<void()>& again);

} // namespace WorkProgress
