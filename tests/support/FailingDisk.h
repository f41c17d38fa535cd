#pragma once

// A disk that fails on request, for the database tests: a layer under the engine
// that passes every call to the real files and can make one of them fail the way
// a full or broken disk does. While installed it is the engine's default, so every
// connection opened from then on goes through it.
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
// Every write fails as on a full disk, until turned off.
void fillDisk(bool on);

} // namespace FailingDisk
