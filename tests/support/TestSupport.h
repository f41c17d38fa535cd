#pragma once
#include "AppError.h"
#include "Database.h"

#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

// A fresh program folder for one test: Data/ with empty main and template databases,
// the program folder pointed at it, the program-wide state, the clock and the
// message-box script reset. Destroying it puts everything back. The empty databases
// are copies of the ones the build made once from the repository's schema.
class TestFolder {
public:
    TestFolder();
    ~TestFolder();
    QString path() const;
    QString file(const QString& relative) const;
    // Puts an empty database of this kind in Data/ (the times database, for instance).
    void addDatabase(DbFile kind) const;

private:
    std::unique_ptr<QTemporaryDir> dir_;
};

// Writes a key of the settings file (Settings::filePath()) as the user writes it:
// the program only reads the file.
void writeSetting(const QString& key, const QString& value);

// The notice of a report written to a PDF file, as the user reads it.
inline QString pdfNoticeText(const QString& path)
{
    return QString::fromUtf8("印刷結果を PDF ファイルに出力しました。\n") + path;
}

// Fails the current test when the message-box script saw a problem.
#define VERIFY_BOXES()                                                       \
    do {                                                                     \
        const QStringList problems__ = MsgBox::scriptProblems();             \
        QVERIFY2(problems__.isEmpty(), qPrintable(problems__.join("\n")));   \
    } while (0)

// Lets the event loop run what it holds now (posted events, zero-time timers) and
// what that posts in turn, before a test checks that something did not happen: a
// box, a focus move or a click that would follow has followed when it returns.
void processPendingEvents();

// Adds a row to a table of one of the test folder's databases: the given fields (the
// others take their defaults or Null); the new row's rowid. Every test kit adds its
// rows through this.
qint64 addRow(const QString& table, const QVariantMap& fields, DbFile file = DbFile::Main);

// The rows a test writes before the work under test, written through one opening
// of the main database and one commit: while it lives, addRow, the kits' helpers and
// anything else that opens the main database join its connection and transaction.
// Its end commits them, so the file then holds them as if each had been added on its
// own. The work under test runs after it has ended, never inside it.
class FixtureRows {
public:
    FixtureRows();
    ~FixtureRows();
    FixtureRows(const FixtureRows&) = delete;
    FixtureRows& operator=(const FixtureRows&) = delete;

private:
    Db db_;
    Transaction tx_;
};

// Counts the rows of a table in the main database of the test folder.
int countRows(const QString& table, const QString& where = {});

// An organisation record of this number, added where none is (the works that run
// under the current organisation refuse without one); a blank number adds none.
void teamRecord(const QString& teamNo);
// The rows of a query of the main database as text, one line a row: its columns,
// named c0, c1 and so on, joined by "|".
QString rowsText(const QString& sql, int columns);
// One field of the first row (rowid order) matching `where`, as stored; Null gives a null QVariant.
QVariant fieldOf(const QString& table, const QString& field, const QString& where = {});

// The error that the call raises; number 0 (no error) when it raises none.
template <class Call>
AppError errorOf(Call&& call)
{
    try {
        call();
    } catch (const AppError& e) {
        return e;
    }
    return AppError(0, QStringLiteral("no error raised"));
}
