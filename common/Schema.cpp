#include "Schema.h"

#include "AppError.h"
#include "Database.h"
#include "FileErrors.h"
#include "WholeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>

#include <sys/stat.h>

static void initSchemaResource() { Q_INIT_RESOURCE(schema); }

namespace Schema {

QString mainSql()
{
    initSchemaResource();
    QFile f(QStringLiteral(":/schema/main.sql"));
    if (!f.open(QIODevice::ReadOnly))
        throw AppError(DbError::Generic, QStringLiteral("スキーマが見つかりません。"), QStringLiteral("Schema::mainSql"));
    return QString::fromUtf8(f.readAll());
}

QList<AddedIndex> addedIndexes(const QString& sql)
{
    static const QRegularExpression index(QStringLiteral("^\\s*CREATE\\s+INDEX\\s+\"([^\"]+)\"\\s+ON\\s+\"([^\"]+)\"[^;]*;"),
                                          QRegularExpression::CaseInsensitiveOption |
                                              QRegularExpression::MultilineOption);
    QList<AddedIndex> out;
    for (auto it = index.globalMatch(sql); it.hasNext();) {
        const auto m = it.next();
        out.append({m.captured(1), m.captured(2), m.captured(0).trimmed()});
    }
    return out;
}

QString stagingSuffix() { return QStringLiteral(".new"); }

void build(Db& db, const QString& sql, QString* running)
{
    // All statements in one transaction: one write to the disk, not one per table.
    Transaction tx(db);
    // Statements are separated by ";" at the end of a line.
    QString statement;
    for (const QString& line : sql.split(QLatin1Char('\n'))) {
        if (line.trimmed().startsWith(QLatin1String("--")))
            continue;
        statement += line + QLatin1Char('\n');
        if (line.trimmed().endsWith(QLatin1Char(';'))) {
            if (running)
                *running = statement;
            db.execute(statement);
            if (running)
                running->clear();
            statement.clear();
        }
    }
    tx.commit();
}

bool createIfAbsent(const QString& path, const QString& sql)
{
    if (QFileInfo::exists(path))
        return false;
    QDir().mkpath(QFileInfo(path).absolutePath());
    const QString tmp = path + stagingSuffix();
    QFile::remove(tmp);
    // The engine writes the file; it takes its name whole once flushed, or goes.
    WholeFile file(tmp);
    QString error;
    int diskError = 0; // the engine's failure to write the disk, as errno
    int engineCode = 0;
    int systemError = 0;
    QString running; // the statement being run
    try {
        PrivateDb db(tmp);
        build(db, sql, &running);
    } catch (const Sql::Failure& f) {
        error = running.isEmpty() ? f.engineText() : f.engineText() + QStringLiteral(": ") + running;
        diskError = f.diskError();
        engineCode = f.engineCode();
        systemError = f.systemError();
    } catch (const AppError& e) {
        error = e.description();
        // Committed, the folder's flush failing: the new file is not put in place,
        // so what failed is the disk's write of it.
        if (e.number() == DbError::Unconfirmed)
            diskError = EIO;
    }
    if (error.isEmpty()) {
        // The file follows the user's umask, as any file the user makes.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        if (::chmod(QFile::encodeName(tmp).constData(), 0666 & ~mask) != 0)
            error = QStringLiteral("'%1' の権限を設定できません。%2").arg(QDir::toNativeSeparators(tmp), FileErrors::reason(errno));
    }
    if (error.isEmpty() && !file.putInPlace(path))
        error = QStringLiteral("'%1' を '%2' に置けません。%3")
                    .arg(QDir::toNativeSeparators(tmp), QDir::toNativeSeparators(path), FileErrors::reason(file.error()));
    if (!error.isEmpty())
        throw Sql::Failure(AppError(DbError::Generic, error, QStringLiteral("Schema::createIfAbsent")), error, diskError, engineCode, systemError);
    return true;
}

} // namespace Schema
