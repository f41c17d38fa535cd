#pragma once
#include <QList>
#include <memory>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>

// The plain programs the benchmark holds the system against: each does the same
// work as a careful hand-written program would, with plain SQLite (a connection
// of its own to the database file, the rollback journal with each commit synced as
// the program's are (synchronous=EXTRA)), plain iconv and plain QPainter, none of
// the system's code, and the checks the program makes on what it reads.
namespace Plain {

// The database files of the installation.
QString mainFile();
QString timesFile();

// The rows of a query on a database file folded into one number whatever their
// order (the sum of each row's FNV-1a over its values' types and bytes), the
// column `skip` left out, `team` bound to ?1 where the query has it: two files that
// hold the same rows give the same number. Not part of any timing.
quint64 rowsDigest(const QString& file, const QString& sql, const QString& team = {}, const char* skip = nullptr);

// Runs a SELECT and reads every column of every row as text; the number of rows.
int select(const QString& sql);

// The athletes of these keys (organisation number, SeqNo), one prepared SELECT
// of every column per key; the number of rows read.
int selectByKeys(const QList<QPair<QString, qint64>>& keys);

// Stamps the athletes of these keys (status and export date) with one prepared
// UPDATE per key, by the primary key (SeqNo) with the organisation number tested
// on the row, in one committed transaction.
void stampByKeys(const QList<QPair<QString, qint64>>& keys, int status, const QString& stamp);

// The athlete file the plain way: one SELECT in file order, each value quoted,
// written bare, as a date or as #NULL# by a fixed table of the file's columns, the
// whole text converted to code page 932 in one pass and written in one go.
// writeThrough also flushes the file to the disk, as the system's writer does.
void exportSwimmers(const QString& path, bool writeThrough);

// The registration submission the plain way, the same bytes as the system's: the
// version file (of `today`, "yyyy-MM-dd"), the organisation file (the
// organisation's row; every row for the empty number) and the athlete file (its
// athletes not transferred out, with private data), each written under a
// temporary name and flushed, renamed into place, the folder flushed; then the
// rows written stamped (status 1, `stamp`) in one committed transaction.
void registrationSubmission(const QString& folder, const QString& teamNo, const QString& today, const QString& stamp);

// The registration-number file (Kaironno.txt) put into the organisation's athletes
// the plain way: the file read whole, each record's key converted and cleaned of
// blanks and "/", the athletes' keys read in one SELECT, each athlete whose number
// differs updated by its rowid in rowid order, one committed transaction; the
// numbers written.
int importNumbers(const QString& path, const QString& teamNo);

// Reads a file, converts it from code page 932 in one glibc iconv pass and splits
// it into lines and items (quotes honoured) as views into the converted text, no
// string of its own per item; the number of items.
qint64 readAndSplit(const QString& path);

// The athlete page's save the plain way, on a connection kept open from one save
// to the next as a program that saves again and again keeps it: each save adds one
// athlete row (the i-th) with every field the page writes, counts its
// organisation's four registration counts afresh as the page does (one pass over
// the organisation's athletes in the order of their index, a count a group) and
// writes them as whole numbers into the organisation's record, one committed
// transaction. The athlete counts, so that the counts written change each time.
class Saver {
public:
    explicit Saver(const QString& teamNo);
    ~Saver();
    void save(int i);

private:
    struct Open;
    std::unique_ptr<Open> open_;
};

// Resets the marks a year of use leaves (the athletes' transfer mark, status and
// export date, the organisations' export date and status), the rows already
// reset left alone, and records the fiscal year: two UPDATEs in one committed
// transaction.
void rollOver(const QString& fiscalYear);

// The whole database backed up the plain way: the engine's page copy (SQLite's
// online backup, in one step) into a temporary file beside the target, flushed
// to the disk and renamed to the target.
void backup(const QString& target);

// The backup restored the plain way, with the checks the program makes: the
// file's header (an SQLite file whose length holds its pages, its text UTF-8),
// its objects exactly the schema's (tables, fields and types; no trigger or view;
// the unique index there), the engine's integrity check, every row number and
// value held to its field (a text of at most 255 characters without a control
// character, a whole number of the Long range, a real date or nothing, the
// athletes' key from 1, the key counter in range); its rows copied into a
// database made from the schema beside the main database in one committed
// transaction, the organisations and athletes of both counted, the main
// database's permissions kept, then put in place by a rename, the folder flushed.
// The schema's text is given.
struct Holdings {
    qint64 teamsNow = 0, swimmersNow = 0, teamsBackup = 0, swimmersBackup = 0, teamsRemoved = 0;
};
Holdings restore(const QString& backup, const QString& schemaSql);

// Adds the rows with one prepared INSERT in one committed transaction; the rowid
// of the first row added (the caller removes them again).
qint64 insertRows(const QString& table, const QStringList& columns, const QList<QVariantList>& rows);
// Removes the rows of the table from this rowid on (not part of any timing).
void removeRowsFrom(const QString& table, qint64 rowid);

// The accumulation the plain way, for a sex (0 men, 1 women) and a course (0 long,
// 1 short): the athletes of that sex read in one SELECT, the competition's result
// rows of the times table in another; per athlete with a seven-character number the
// first four events with a time placed in the four slots, a new row inserted, a
// stored row updated when it differs; one committed transaction. The number of
// rows written.
int accumulate(const QString& competitionNo, int sex, int course);

// A list report the plain way: the organisation's athletes (every athlete for the
// empty number) read in one SELECT in stored order, each drawn as one line of text
// with its running number, 53 lines an A4 page under a one-line heading, into a
// PDF file; the number of pages.
int listToPdf(const QString& path, const QString& teamNo);

} // namespace Plain
