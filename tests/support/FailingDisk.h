#pragma once

// A disk that fails on request, for the database tests: a layer under the engine
// that passes every call to the real files and can make one of them fail the way
// a full or broken disk does. While installed it is the engine's default, so every
// connection opened from then on goes through it.
#include <functional>
#include <string>

namespace FailingDisk {

// Installs the layer (once) and resets it: nothing fails, counts start at 0.
void install();
// Takes it out again: connections opened from then on use the real files directly.
void remove();

// The syncs (of any file) since install() or the last reset.
int syncs();
// The removals after which the folder is synced, since install() or the last reset.
int folderSyncs();
// The n-th sync from now fails (1: the next one); 0: none.
void failSync(int n);
// The next removal of a journal fails.
void failJournalRemoval(bool on);
// The next removal after which the folder is synced removes the file, then fails
// as the folder's sync fails (the commit's last step, after the journal has gone).
void failFolderSync(bool on);
// Called before each removal of a journal (a commit's last step but the folder's
// flush), until set to nothing: a test kills the process there.
void beforeJournalRemoval(std::function<void()> call);
// Every write fails as on a full disk, until turned off.
void fillDisk(bool on);
// The writes to the files whose path `full` picks fail as on a full disk (the
// files opened from now on), until set to nothing.
void fillDiskFor(std::function<bool(const std::string& path)> full);
// The files whose path `broken` picks fail as a broken disk fails them (EIO, the
// engine's extended code telling the step), until set to nothing: failOpenFor their
// opening, failReadsFor their reads (of the files opened from now on).
void failOpenFor(std::function<bool(const std::string& path)> broken);
void failReadsFor(std::function<bool(const std::string& path)> broken);
// The n-th read (from 1, counted from now) of the files whose path `of` picks (the
// files opened from now on) fails as a broken disk fails it; the others are taken.
void failRead(int n, std::function<bool(const std::string& path)> of);

} // namespace FailingDisk
