#pragma once
#include "Prompter.h"

#include <QString>
#include <functional>
#include <optional>

// The backup file KRNMERBK.mdb in a folder (the stand-in for the floppy), and the
// restore of the main database from it.
//
// A backup is written whole or not at all: it is built in a temporary file in the
// chosen folder and renamed to KRNMERBK.mdb only when complete, so a failed backup
// leaves the previous one as it was. What a backup or a restore killed half-way
// left of its temporary files is removed by the next backup into that folder, or
// by the next restore and the next start of KAIRON beside the main database.
// Every failure is raised as an AppError with the procedure's source
// ("BuckUpData::Krn_BuckUp").
namespace BuckUpData {

QString backupFileName();                           // "KRNMERBK.mdb"

// How far a backup, a restore or a check has come, in percent, told a few times a
// second while it runs (the place to keep the windows painted; it must not use
// the database).
using BackupProgress = std::function<void(int percent)>;

// The whole main database, a consistent copy taken through the database engine.
void Krn_BuckUp(const QString& folder, const BackupProgress& progress = {});

// One organisation (the program started with an organisation number): a database
// made from the schema holding the current organisation's rows of 登録団体情報,
// 競技者情報 and リレーエントリー (団体番号 equal to `teamNo`, an empty
// number selecting the rows with an empty 団体番号), every row of ユーザ管理,
// クラス設定, CONTEST and TIMEMST0 to TIMEMST3, and the first row of 年度処理 (an
// empty 年度処理 fails the backup). Returns true when the backup is complete.
bool Prf_BuckUp(const QString& folder, const QString& teamNo, const BackupProgress& progress = {});

// The backup file in a folder, its name matched without regard to case; empty
// when there is none.
QString findBackupFile(const QString& folder);

// Puts the backup file of the folder in place of the main database. The backup is
// opened read-only and checked, and its rows are copied into a database made afresh
// from the schema beside the main database; that database, given the main
// database's permissions, then replaces the main database file in one rename while
// the main file is held, so the main database is either the old one, untouched, or
// the backup's rows whole. Raises an AppError (source "BuckUpData::Restore") and
// changes nothing on any failure: no backup file, a file that fails the check (not
// an SQLite file, cut short, text not in UTF-8, damaged, objects that are not exactly
// the schema's, a value, row number or key counter that does not fit: see
// DatabaseCheck; the description names the file and the reason), the main database
// in use, a flush or rename that fails. Each message names the medium at fault: the
// backup (its file or folder named), or the data folder, where the backup's bytes are
// read to and the new database is built (a read or write that fails there, naming
// the files, or a copy that no longer holds what was read from the backup); a reason
// is given against the backup only when a second run on the same bytes gives it
// again. Every message but that of a flush after the rename says that the database
// is as it was; neither the engine's texts nor the system's English words are ever
// shown. Every flush of a file written runs apart from the calling thread while
// `progress` is told again. Restoring a one-organisation backup replaces every
// organisation's data: when the backup lacks an organisation that the database
// holds, `ask` is asked first (with how many organisations and athletes the
// database and the backup hold; none open meanwhile), and anything but Yes leaves
// everything as it was. Returns whether the backup was put in place.
bool Restore(const QString& folder, const BackupProgress& progress = {}, const Prompter& ask = {});

// Removes what a restore that ended half-way (killed, a power cut) left of its
// temporary files beside the main database (BackupFiles::removeLeftovers). The
// restore does it first; KAIRON does it as it starts. Throws AppError (source
// "BuckUpData::Restore") naming a file that cannot be removed.
void removeRestoreLeftovers();

} // namespace BuckUpData
