#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

// The plain programs the benchmark holds the system's own functions against: each
// does the same work in the most direct way, with none of the system's checks,
// conversions by column kind or error reporting.
namespace Plain {

// Runs a SELECT and reads every column of every row; the number of rows.
int select(const QString& sql);

// The athlete file the plain way: one SELECT in file order, each value quoted,
// written bare, as a date or as #NULL# by a fixed table of the file's columns, the
// whole text converted to code page 932 in one pass and written in one go.
// writeThrough also flushes the file to the disk, as the system's writer does.
void exportAthletes(const QString& path, bool writeThrough);

// Reads a file, converts it from code page 932 in one pass and splits it into lines
// and items (quotes honoured); the number of items.
qint64 readAndSplit(const QString& path);

// Opens the main database, adds one athlete row (the i-th) with a plain INSERT,
// committed, and closes it: the floor under any save.
void insertOneRow(int i);

// Adds the rows with one prepared INSERT in one transaction, then rolls it back.
void insertRows(const QString& table, const QStringList& columns, const QList<QVariantList>& rows);

// The accumulation the plain way: the men's long-course times read in one SELECT
// and one result row inserted per athlete with a time, in one transaction of the
// times database (the table is emptied first); the number of rows inserted.
int accumulate(const QString& competitionNo);

// A list report the plain way: the organisation's athletes (every athlete for the
// empty number) read in one SELECT in stored order, each drawn as one line of text
// with its running number, 53 lines an A4 page under a one-line heading, into a
// PDF file; the number of pages.
int listToPdf(const QString& path, const QString& teamNo);

} // namespace Plain
