/*
 * Checks folders and handles the temporary files of backup and restore, turning each failed file
 * step into an AppError that carries a message and the system's reason. TempFile wraps a WholeFile
 * under a numbered name: it is created or written, then putInPlace renames it over its target.
 * removeLeftovers uses leftoverMaker to recognise the names of earlier runs and deletes only those
 * whose maker process has ended.
 */
#include "BackupFiles.h"

#include "Database.h"

#include "AppError.h"
#include "FileErrors.h"
#include "Process.h"
#include "Schema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace BackupFiles {
namespace {

QString shown(const QString& path) { return QDir::toNativeSeparators(path); }

// The journal files the database engine makes beside a database file.
constexpr const auto& kJournals = Sql::kSideFileSuffixes;

// The mark of the process that made `name` (Process::ownMark) when it is a
// temporary file of numberedName(stem), the schema's file made under it, or a
// journal of either; empty for any other name.
QString leftoverMaker(const QString& name, const QString& stem)
{
    // The pattern is built once and applies to the part after the stem: a dash, the process mark
    // captured as group 1, a dash, twelve lowercase hex digits and ".tmp", then an optional
    // staging suffix and an optional journal suffix. Escaping makes the dots in the suffixes
    // literal, so stem + "-<mark>-0123456789ab.tmp" followed by a journal suffix still yields
    // <mark>.
    static const QRegularExpression shape = [] {
        QStringList journals;
        for (const char* suffix : kJournals)
            journals << QRegularExpression::escape(QLatin1String(suffix));
        return QRegularExpression(QStringLiteral("^-(%1)-[0-9a-f]{12}\\.tmp(?:%2)?(?:%3)?$")
                                      .arg(Process::markPattern(), QRegularExpression::escape(Schema::stagingSuffix()),
                                           journals.join(QLatin1Char('|'))));
    }();
    // A name without the stem is rejected before the match, and the pattern sees only what follows
    // the stem.
    if (!name.startsWith(stem))
        return {};
    const QRegularExpressionMatch m = shape.match(name.mid(stem.size()));
    return m.hasMatch() ? m.captured(1) : QString();
}

AppError cannotWrite(const QString& path, int error)
{
    return AppError(CannotWrite, QStringLiteral("'%1' をディスクに書き込めません。%2").arg(shown(path), FileErrors::reason(error)));
}

} // namespace

void requireFolder(const QString& folder)
{
    struct stat st {};
    // Only an existing directory passes, and an empty name never does.
    if (!folder.isEmpty() && ::stat(QFile::encodeName(folder).constData(), &st) == 0 && S_ISDIR(st.st_mode))
        return;
    // A folder that is there but cannot be looked at (a disk that fails) is told so.
    if (!folder.isEmpty() && errno != ENOENT && errno != ENOTDIR && !S_ISREG(st.st_mode))
        throw AppError(RunError::DiskNotReady, QStringLiteral("フォルダ '%1' を読めません。%2").arg(shown(folder), FileErrors::reason(errno)));
    // An empty name, a missing path, or a path that is a regular file ends up here.
    throw AppError(PathNotFound, QStringLiteral("パスが見つかりません: %1").arg(QDir::toNativeSeparators(folder)));
}

void requireWritableFolder(const QString& folder, const QString& stem)
{
    requireFolder(folder);
    WholeFile probe(WholeFile::numberedName(folder, stem));
    // Both the creation and the removal of the probe must succeed; the error reported is that of
    // the step that failed.
    if (probe.create() && probe.discard())
        return;
    throw AppError(CannotWrite, QStringLiteral("フォルダ '%1' に書き込めません。%2").arg(shown(folder), FileErrors::reason(probe.error())));
}

TempFile::TempFile(const QString& folder, const QString& stem) : file_(WholeFile::numberedName(folder, stem)) {}

// The results of QFile::remove are not checked, so the destructor reports nothing when a journal
// file cannot be removed.
TempFile::~TempFile()
{
    // The engine's journal files of the temporary database, whatever became of it.
    for (const char* suffix : kJournals)
        QFile::remove(file_.path() + QLatin1String(suffix));
}

void TempFile::remove()
{
    if (!file_.discard())
        throw AppError(PathFileAccess, QStringLiteral("一時ファイル '%1' を削除できません。%2")
                                           .arg(shown(file_.path()), FileErrors::reason(file_.error())));
}

void TempFile::create()
{
    if (!file_.create())
        throw AppError(CannotWrite, QStringLiteral("'%1' を作れません。%2")
                                        .arg(shown(file_.path()), FileErrors::reason(file_.error())));
}

void TempFile::putInPlace(const QString& target)
{
    if (file_.putInPlace(target))
        return;
    // A failed rename names the target. A failed folder flush comes after the rename, so it is
    // reported as unconfirmed rather than as a failure. A failure in any other step, such as
    // writing or flushing the file, names the temporary path.
    switch (file_.failedStep()) {
    case WholeFile::Step::Rename:
        throw AppError(PathFileAccess, QStringLiteral("ファイル '%1' を置き換えられません。%2")
                                           .arg(shown(target), FileErrors::reason(file_.error())));
    case WholeFile::Step::SyncFolder:
        throw AppError(DbError::Unconfirmed, QStringLiteral("ファイル '%1' は置き換えましたが、フォルダ '%2' をディスクに書き込めず、"
                                                   "ディスクが置き換えを確認できませんでした。%3")
                                        .arg(shown(target), shown(QFileInfo(target).absolutePath()),
                                             FileErrors::reason(file_.error())));
    default: throw cannotWrite(file_.path(), file_.error());
    }
}

void removeLeftovers(const QString& folder, const QString& stem)
{
    const QDir dir(folder);
    // A folder that cannot be read is told, never taken for one without leftovers.
    QStringList names;
    if (!WholeFile::list(folder, names))
        throw AppError(PathFileAccess, QStringLiteral("以前の作業で残った一時ファイルを探せません。フォルダ '%1' を読めません。%2")
                                           .arg(shown(folder), FileErrors::reason(errno)));
    for (const QString& name : std::as_const(names)) {
        const QString maker = leftoverMaker(name, stem);
        // Names that do not fit the pattern are skipped, and so are names whose maker is reported
        // as anything other than ended; both are kept.
        if (maker.isEmpty() || Process::makerOf(maker) != Process::Maker::Ended)
            continue;
        const QString path = dir.absoluteFilePath(name);
        // A directory that happens to have a matching name is left alone.
        if (QFileInfo(path).isDir())
            continue;
        if (!WholeFile::remove(path))
            throw AppError(PathFileAccess, QStringLiteral("以前の作業で残った一時ファイル '%1' を削除できません。%2")
                                               .arg(shown(path), FileErrors::reason(errno)));
    }
}

void copyPermissions(const QString& like, const QString& file)
{
    struct stat st {};
    if (::stat(QFile::encodeName(like).constData(), &st) != 0)
        throw AppError(PathFileAccess, QStringLiteral("'%1' の属性を読めません。%2").arg(shown(like), FileErrors::reason(errno)));
    // The mask 07777 keeps the permission, setuid, setgid and sticky bits and drops the file-type
    // bits of st_mode.
    if (::chmod(QFile::encodeName(file).constData(), st.st_mode & 07777) != 0)
        throw AppError(PathFileAccess, QStringLiteral("'%1' の属性を設定できません。%2").arg(shown(file), FileErrors::reason(errno)));
}

} // namespace BackupFiles
