// The commits: every commit through the engine's rollback journal, synced, and a
// transaction on the shared connection, its commit run apart while a panel shows
// the work's count.
#include "DatabaseLayer.h"

#include "WorkProgress.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlDriver>
#include <sqlite3.h>

namespace {

bool diskSyncs = true;

} // namespace

void DbTesting::setDiskSyncs(bool on) { diskSyncs = on; }

namespace DbLayer {

// The last step of a commit is the removal of its journal, after which the folder
// is flushed: when that flush fails the engine reports an error, although the
// journal has gone and the commit stands (the transaction has ended). Such a
// commit is told as what it is: saved, the disk not confirming it.
bool committedUnconfirmed(const QSqlDriver* driver)
{
    sqlite3* h = engineOf(driver);
    return h && sqlite3_extended_errcode(h) == SQLITE_IOERR_DIR_FSYNC && sqlite3_get_autocommit(h) != 0;
}

AppError unconfirmed(const QString& path)
{
    return AppError(DbError::Unconfirmed,
                    QStringLiteral("変更は '%1' に保存しましたが、フォルダー '%2' をディスクに書き込めず、"
                                   "ディスクが保存を確認できませんでした。")
                        .arg(QDir::toNativeSeparators(path), QDir::toNativeSeparators(QFileInfo(path).absolutePath())),
                    kSource);
}

// The main and the times database commit through the engine's rollback journal: the journal
// (`-journal` beside the file) exists only while a transaction writes and is
// removed as the commit's last step, so between operations the file alone holds
// every commit and nothing lies beside it. Every commit waits for the disk
// (synchronous=EXTRA): the journal is synced before the file is written, the
// file is synced before the journal goes, and the folder is synced once the
// journal has gone, so that a power cut right after a commit cannot bring the
// journal back to be played back over it. A commit that fails at any step, or a
// program stopped during one, leaves the journal in place; the engine plays it
// back (at once or at the next opening), so the file is as before the
// transaction.
void rollbackJournal(QSqlDatabase& db, const QString& path)
{
    QSqlQuery q(db);
    if (!q.exec(diskSyncs ? QStringLiteral("PRAGMA synchronous=EXTRA") : QStringLiteral("PRAGMA synchronous=OFF")))
        fail(q.lastError(), path);
}

} // namespace DbLayer

using namespace DbLayer;

Transaction::Transaction(Db& db) : db_(db)
{
    int& depth = db.transactionDepth();
    if (depth++ == 0) {
        outer_ = true;
        QSqlQuery q(DbAccess::connection(db));
        if (!q.exec(QStringLiteral("BEGIN"))) {
            --depth;
            fail(q.lastError(), db.path());
        }
    }
}

void Transaction::commit()
{
    if (done_)
        return;
    done_ = true;
    --db_.transactionDepth();
    if (outer_) {
        if (WorkProgress::listened()) {
            commitWhileShown();
            return;
        }
        QSqlQuery q(DbAccess::connection(db_));
        if (!q.exec(QStringLiteral("COMMIT"))) {
            if (committedUnconfirmed(q.driver()))
                throw unconfirmed(db_.path());
            // A refused COMMIT can leave the transaction open on the shared
            // connection: undo it, so nothing that follows lands in it unseen.
            const Sql::Failure failed = failureOf(q.lastError(), db_.path(), extendedCode(q.driver()), systemErrorOf(q.driver()));
            q.exec(QStringLiteral("ROLLBACK"));
            throw failed;
        }
    }
}

void Transaction::commitWhileShown()
{
    // The commit's writes and flushes of a large transaction take a while (a flush
    // of the whole file can take half a second): they run apart through the
    // engine's handle while this thread tells the count again (WorkProgress::runApart).
    sqlite3* h = Sql::handleOf(db_);
    int rc = SQLITE_OK, extended = 0, system = 0;
    bool autocommit = false;
    QString text;
    WorkProgress::runApart([&] {
        rc = sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
        extended = sqlite3_extended_errcode(h);
        system = sqlite3_system_errno(h);
        autocommit = sqlite3_get_autocommit(h) != 0;
        text = QString::fromUtf8(sqlite3_errmsg(h));
    });
    if (rc == SQLITE_OK)
        return;
    if (extended == SQLITE_IOERR_DIR_FSYNC && autocommit)
        throw unconfirmed(db_.path());
    const Sql::Failure failed = failureFrom(extended, text, db_.path(), extended, system);
    // A refused COMMIT can leave the transaction open on the shared connection:
    // undo it, so nothing that follows lands in it unseen.
    QSqlQuery(DbAccess::connection(db_)).exec(QStringLiteral("ROLLBACK"));
    throw failed;
}

Transaction::~Transaction()
{
    if (done_)
        return;
    --db_.transactionDepth();
    if (outer_) {
        QSqlQuery q(DbAccess::connection(db_));
        q.exec(QStringLiteral("ROLLBACK"));
    }
}
