#include "StagedFiles.h"

#include "AnyCaseName.h"

#include "ExchangeErrors.h"
#include "ExchangeLayouts.h"
#include "FileErrors.h"
#include "Process.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <cerrno>
#include <optional>

namespace {

QString shown(const QString& path) { return QDir::toNativeSeparators(path); }


const QLatin1String kNewTag("new");
const QLatin1String kOldTag("old");

// A hidden name of this program beside an exchange file (WholeFile::reserveHidden
// for a new file, WholeFile::moveAside for one set aside): the file's own name,
// whether it was set aside (old) or is a new one, and the mark of the process that
// made it.
struct HiddenName {
    QString ownName;
    bool old = false;
    QString maker;
};

std::optional<HiddenName> hiddenName(const QString& name)
{
    static const QRegularExpression shape(QStringLiteral("^\\.(.+)\\.(%1|%2)-(%3)-[A-Za-z0-9]{6}$")
                                              .arg(kNewTag, kOldTag, Process::markPattern()));
    const QRegularExpressionMatch m = shape.match(name);
    if (!m.hasMatch() || !ExchangeLayout::WrittenFiles().contains(m.captured(1), Qt::CaseInsensitive))
        return std::nullopt;
    return HiddenName{m.captured(1), m.captured(2) == kOldTag, m.captured(3)};
}

// The files (not folders) that the folder holds under `name` in any letter case:
// the readers take each of them for the file of that name.
QStringList filesNamed(const QDir& dir, const QString& name)
{
    QStringList files;
    for (const QString& n : AnyCaseName::spellings(dir.absolutePath(), name))
        if (!QFileInfo(dir.absoluteFilePath(n)).isDir())
            files << n;
    return files;
}

} // namespace

void StagedFiles::removeLeftovers(const QString& folder)
{
    struct Leftover {
        QString path;
        HiddenName name;
    };
    const QDir dir(folder);
    QList<Leftover> found;
    QSet<QString> unfinished; // processes that left a new file not put in place
    for (const QString& n : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        const std::optional<HiddenName> name = hiddenName(n);
        if (!name || Process::makerOf(name->maker) != Process::Maker::Ended)
            continue;
        found.append({dir.absoluteFilePath(n), *name});
        if (!name->old)
            unfinished.insert(name->maker);
    }
    if (found.isEmpty())
        return;
    QStringList problems;
    const auto fail = [&problems] {
        throw AppError(ExchangeError::PathFileAccess, QStringLiteral("以前の書き出しが残したファイルを片付けられませんでした（%1）。")
                                                           .arg(problems.join(QStringLiteral("、"))));
    };
    // A run that had not finished had set every old file aside before it put any
    // new one in place: a name of its old files without a new file left is held by
    // its new file (in whatever letter case it was written), which goes first, so
    // that the old file comes back alone, and a crash meanwhile leaves its name free.
    QStringList placed;
    for (const Leftover& l : found) {
        if (!l.name.old || !unfinished.contains(l.name.maker))
            continue;
        const bool notPlaced = std::any_of(found.begin(), found.end(), [&l](const Leftover& n) {
            return !n.name.old && n.name.maker == l.name.maker &&
                   n.name.ownName.compare(l.name.ownName, Qt::CaseInsensitive) == 0;
        });
        if (!notPlaced)
            placed << l.name.ownName;
    }
    placed.removeDuplicates();
    for (const QString& name : placed)
        for (const QString& n : filesNamed(dir, name))
            if (!WholeFile::remove(dir.absoluteFilePath(n)))
                problems << QStringLiteral("新しい %1 を取り除けませんでした").arg(shown(dir.absoluteFilePath(n)));
    if (!problems.isEmpty())
        fail();
    // The old files that go back are put back next: until then the new files of
    // their run still say that the run had not finished.
    QList<Leftover> rest;
    bool putBack = false;
    for (const Leftover& l : found) {
        if (l.name.old && (unfinished.contains(l.name.maker) || filesNamed(dir, l.name.ownName).isEmpty())) {
            const QString own = dir.absoluteFilePath(l.name.ownName);
            if (WholeFile::rename(l.path, own))
                putBack = true;
            else
                problems << QStringLiteral("以前の %1 を %2 から戻せませんでした").arg(shown(own), shown(l.path));
        } else {
            rest.append(l);
        }
    }
    if (putBack && !WholeFile::syncFolder(dir.absolutePath()))
        problems << QStringLiteral("フォルダー %1 をディスクに書き込めませんでした").arg(shown(dir.absolutePath()));
    // After a failure the new files stay too, so that the next run still sees
    // which old files belong back.
    if (problems.isEmpty())
        for (const Leftover& l : rest)
            if (!WholeFile::remove(l.path))
                problems << QStringLiteral("一時ファイル %1 を削除できませんでした").arg(shown(l.path));
    if (!problems.isEmpty())
        fail();
}

QString StagedFiles::folderUnchanged() { return QStringLiteral("フォルダーの内容は書き出す前のままです。"); }

StagedFiles::~StagedFiles()
{
    if (inPlace_)
        undoPlacing();
    removeStaged();
}

AppError StagedFiles::failure(int err, const Entry& e)
{
    return ExchangeError::fromErrno(err, shown(e.final)).withSource(e.source);
}

int StagedFiles::stage(const QString& finalPath, const QString& source)
{
    const QString final = QFileInfo(finalPath).absoluteFilePath();
    if (!QFileInfo(QFileInfo(finalPath).absolutePath()).isDir())
        throw ExchangeError::make(ExchangeError::PathNotFound, shown(finalPath)).withSource(source);
    const QString folder = QFileInfo(final).absolutePath();
    if (!cleared_.contains(folder)) {
        try {
            removeLeftovers(folder);
        } catch (const AppError& error) {
            throw error.withSource(source);
        }
        cleared_.append(folder);
    }
    Entry e{WholeFile::hiddenBeside(final, kNewTag), final, source, false, {}};
    if (e.file.path().isEmpty())
        throw failure(e.file.error(), e);
    files_.push_back(std::move(e));
    return int(files_.size()) - 1;
}

void StagedFiles::write(int file, const QByteArray& bytes)
{
    Entry& e = files_[size_t(file)];
    if (!e.file.write(bytes))
        throw failure(e.file.error(), e);
}

void StagedFiles::close(int file)
{
    Entry& e = files_[size_t(file)];
    if (e.file.closed())
        return;
    if (!e.file.close())
        throw failure(e.file.error(), e);
}

void StagedFiles::putInPlace()
{
    if (inPlace_)
        return;
    for (std::size_t i = 0; i < files_.size(); ++i)
        close(int(i));
    inPlace_ = true; // from here on a failure undoes what was done
    const auto fail = [this](int err, const Entry& e) {
        undoPlacing();
        return failure(err, e);
    };
    // The files the new ones replace, in any letter case (the readers take them
    // for the same file), are set aside under hidden names.
    for (Entry& e : files_) {
        const QFileInfo info(e.final);
        const QDir dir = info.absoluteDir();
        for (const QString& n : filesNamed(dir, info.fileName())) {
            const QString ownName = dir.absoluteFilePath(n);
            const QString aside = WholeFile::moveAside(ownName, kOldTag);
            if (aside.isEmpty())
                throw fail(errno, e);
            e.old.append({ownName, aside});
        }
    }
    for (Entry& e : files_) {
        if (!e.file.takeName(e.final))
            throw fail(e.file.error(), e);
        e.placed = true;
    }
    QSet<QString> folders;
    for (const Entry& e : files_) {
        const QString dir = QFileInfo(e.final).absolutePath();
        if (folders.contains(dir))
            continue;
        folders.insert(dir);
        if (!WholeFile::syncFolder(dir)) {
            // The folder, not a file of the set, could not be written to the disk.
            const int err = errno;
            undoPlacing();
            throw AppError(FileErrors::number(err),
                           QStringLiteral("フォルダー %1 をディスクに書き込めませんでした。%2").arg(shown(dir), FileErrors::reason(err)),
                           e.source);
        }
    }
}

void StagedFiles::undoPlacing()
{
    for (auto e = files_.rbegin(); e != files_.rend(); ++e) {
        if (e->placed) {
            if (WholeFile::remove(e->final))
                e->placed = false;
            else
                problems_ << QStringLiteral("新しい %1 を取り除けませんでした").arg(shown(e->final));
        }
        for (auto a = e->old.rbegin(); a != e->old.rend(); ++a) {
            if (!WholeFile::rename(a->aside, a->ownName))
                problems_ << QStringLiteral("以前の %1 は %2 に残っています").arg(shown(a->ownName), shown(a->aside));
        }
        e->old.clear();
    }
    QSet<QString> folders;
    for (const Entry& e : files_)
        folders.insert(QFileInfo(e.final).absolutePath());
    for (const QString& dir : folders)
        if (!WholeFile::syncFolder(dir))
            problems_ << QStringLiteral("フォルダー %1 をディスクに書き込めませんでした").arg(shown(dir));
    inPlace_ = false;
}

void StagedFiles::removeStaged()
{
    for (Entry& e : files_)
        if (!e.placed && !e.file.discard())
            problems_ << QStringLiteral("一時ファイル %1 を削除できませんでした").arg(shown(e.file.path()));
    files_.clear();
}

QString StagedFiles::restore()
{
    if (inPlace_)
        undoPlacing();
    removeStaged();
    const QString line = problems_.isEmpty()
                             ? folderUnchanged()
                             : QStringLiteral("フォルダーを書き出す前に戻せませんでした（%1）。").arg(problems_.join(QStringLiteral("、")));
    problems_.clear();
    return line;
}

void StagedFiles::keep()
{
    QStringList left;
    QString source;
    for (Entry& e : files_) {
        for (const Aside& a : e.old)
            if (!WholeFile::remove(a.aside)) {
                left << shown(a.aside);
                source = e.source;
            }
        e.old.clear();
        e.placed = false;
    }
    files_.clear();
    inPlace_ = false;
    if (!left.isEmpty())
        throw AppError(ExchangeError::PathFileAccess,
                       QStringLiteral("新しいファイルは書き出しましたが、以前のファイルを削除できませんでした（%1）。")
                           .arg(left.join(QStringLiteral("、"))),
                       source);
}
