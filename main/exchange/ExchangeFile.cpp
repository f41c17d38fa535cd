#include "ExchangeFile.h"

#include "ExchangeErrors.h"
#include "FieldChecks.h"
#include "Sjis.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A text item, the text in code page 932 between double quotes, appended to the
// line; false (nothing appended) when the dialect cannot carry the text. The
// conversion refuses a character without a code or whose code reads back as
// another one, so a text it takes is one ExchangeFile::unwritableReason passes.
bool appendQuotedText(QByteArray& line, const QString& text)
{
    if (text.contains(QLatin1Char('"')) || text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n')))
        return false;
    const std::optional<QByteArray> bytes = Sjis::encode(text);
    if (!bytes)
        return false;
    line += '"';
    line += *bytes;
    line += '"';
    return true;
}

} // namespace

namespace ExchangeFile {

QString find(const QString& path)
{
    const QFileInfo info(path);
    const QDir dir = info.absoluteDir();
    if (!dir.exists())
        throw ExchangeError::make(ExchangeError::PathNotFound, QDir::toNativeSeparators(path));
    if (info.isFile())
        return info.absoluteFilePath();
    QStringList names = dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QString& n : names)
        if (n.compare(info.fileName(), Qt::CaseInsensitive) == 0)
            return dir.absoluteFilePath(n);
    throw ExchangeError::make(ExchangeError::FileNotFound, QDir::toNativeSeparators(path));
}

QString unwritableReason(const QString& text)
{
    const QString bad = UnwritableFileChar(text);
    if (bad.isEmpty())
        return {};
    if (bad == QLatin1String("\""))
        return QStringLiteral("文字 \" (ダブルクォーテーション)");
    if (bad == QLatin1String("\r") || bad == QLatin1String("\n"))
        return QStringLiteral("改行");
    // Only characters that come back unchanged belong to code page 932: a one-way
    // mapping ("¥" and "〜" written as 5C and 81 60) would change the text in the file.
    return QStringLiteral("文字「%1」").arg(bad);
}

QByteArray itemBytes(const FieldValue& v)
{
    switch (v.kind()) {
    case FieldValue::Kind::Unset: return {};
    case FieldValue::Kind::Null: return QByteArrayLiteral("#NULL#");
    case FieldValue::Kind::Text: {
        QByteArray item;
        if (!appendQuotedText(item, v.textValue()))
            throw AppError(ExchangeError::InvalidCall,
                           QStringLiteral("ファイルに書き出せない%1があります。").arg(unwritableReason(v.textValue())));
        return item;
    }
    case FieldValue::Kind::Integer:
    case FieldValue::Kind::Decimal: return v.toText().toLatin1();
    case FieldValue::Kind::DateTime: {
        QString s;
        if (v.datePart().isValid())
            s = v.datePart().toString(QStringLiteral("yyyy-MM-dd"));
        if (v.timePart().isValid()) {
            if (!s.isEmpty())
                s += QLatin1Char(' ');
            s += v.timePart().toString(QStringLiteral("HH:mm:ss"));
        }
        return '#' + s.toLatin1() + '#';
    }
    case FieldValue::Kind::Boolean: return v.booleanValue() ? QByteArrayLiteral("#TRUE#") : QByteArrayLiteral("#FALSE#");
    }
    return {};
}

void removeCaseVariants(const QString& finalPath)
{
    const QFileInfo info(finalPath);
    struct stat written {};
    if (::stat(QFile::encodeName(finalPath).constData(), &written) != 0)
        return;
    const QDir dir = info.absoluteDir();
    for (const QString& n : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (n == info.fileName() || n.compare(info.fileName(), Qt::CaseInsensitive) != 0)
            continue;
        const QByteArray other = QFile::encodeName(dir.absoluteFilePath(n));
        struct stat st {};
        if (::stat(other.constData(), &st) == 0 && (st.st_ino != written.st_ino || st.st_dev != written.st_dev))
            ::unlink(other.constData());
    }
}

} // namespace ExchangeFile

// ---------------------------------------------------------------- writing

ExchangeWriter::ExchangeWriter(const QString& path) : path_(path) {}

void ExchangeWriter::writeLine(const QList<FieldValue>& items)
{
    QByteArray line;
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (i > 0)
            line += ',';
        const FieldValue& v = items[i];
        if (v.isText()) {
            if (!appendQuotedText(line, v.textValue())) {
                const QString record = record_.isEmpty() ? QStringLiteral("見出し行") : record_;
                const QString column = i < columns_.size() ? columns_[i] : QStringLiteral("%1 列目").arg(i + 1);
                throw AppError(ExchangeError::InvalidCall,
                               QStringLiteral("%1 の「%2」に、ファイルに書き出せない%3があります。")
                                   .arg(record, column, ExchangeFile::unwritableReason(v.textValue())));
            }
        } else {
            line += ExchangeFile::itemBytes(v);
        }
    }
    line += "\r\n";
    data_ += line;
    ++lines_;
    constexpr qsizetype block = 256 * 1024;
    if (sink_ && data_.size() >= block)
        flush();
}

void ExchangeWriter::flush()
{
    if (sink_ && !data_.isEmpty()) {
        sink_(data_);
        data_.resize(0); // the block's room is used again
    }
}

namespace {

// Writes all bytes to the descriptor; false with errno set on failure.
bool writeAll(int fd, const QByteArray& data)
{
    const char* p = data.constData();
    qsizetype left = data.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, static_cast<size_t>(left));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        p += n;
        left -= n;
    }
    return true;
}

} // namespace

void ExchangeWriter::commitTo(const QString& target)
{
    const QFileInfo info(target);
    const QString dirPath = info.absolutePath();
    const QString finalPath = info.absoluteFilePath();
    const QString shown = QDir::toNativeSeparators(path_);
    if (!QFileInfo(dirPath).isDir())
        throw ExchangeError::make(ExchangeError::PathNotFound, shown);

    QByteArray tmpl = QFile::encodeName(dirPath + QStringLiteral("/.") + info.fileName() + QStringLiteral(".XXXXXX"));
    const int fd = ::mkstemp(tmpl.data());
    if (fd < 0)
        throw ExchangeError::fromErrno(errno, shown);
    auto fail = [&](int err) {
        ::close(fd);
        ::unlink(tmpl.constData());
        throw ExchangeError::fromErrno(err, shown);
    };
    ::fchmod(fd, 0644);
    if (!writeAll(fd, data_))
        fail(errno);
    if (::fsync(fd) != 0 && errno != EINVAL && errno != EROFS)
        fail(errno);
    if (::close(fd) != 0) {
        const int err = errno;
        ::unlink(tmpl.constData());
        throw ExchangeError::fromErrno(err, shown);
    }
    if (::rename(tmpl.constData(), QFile::encodeName(finalPath).constData()) != 0) {
        const int err = errno;
        ::unlink(tmpl.constData());
        throw ExchangeError::fromErrno(err, shown);
    }

    ExchangeFile::removeCaseVariants(finalPath);
}

void WriteExchangeLine(ExchangeWriter& file, const QList<FieldValue>& items) { file.writeLine(items); }

// ---------------------------------------------------------------- reading

ExchangeReader::ExchangeReader(const QString& path)
{
    path_ = ExchangeFile::find(path);
    const QByteArray name = QFile::encodeName(path_);
    const int fd = ::open(name.constData(), O_RDONLY);
    if (fd < 0) {
        const int err = errno;
        throw ExchangeError::make(err == ENOENT ? ExchangeError::FileNotFound
                                  : (err == EACCES || err == EPERM) ? ExchangeError::PermissionDenied
                                                                    : ExchangeError::PathFileAccess,
                                  QDir::toNativeSeparators(path));
    }
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            const int err = errno;
            ::close(fd);
            throw ExchangeError::make(err == EIO ? ExchangeError::DiskNotReady : ExchangeError::PathFileAccess,
                                      QDir::toNativeSeparators(path));
        }
        if (n == 0)
            break;
        data_.append(buf, n);
    }
    ::close(fd);
}

void ExchangeReader::skipDelimiter()
{
    if (pos_ >= data_.size())
        return;
    const char c = data_[pos_];
    if (c == ',') {
        ++pos_;
    } else if (c == '\r') {
        ++pos_;
        if (pos_ < data_.size() && data_[pos_] == '\n')
            ++pos_;
        ++line_;
    } else if (c == '\n') {
        ++pos_;
        ++line_;
    }
}

QString ExchangeReader::decode(const QByteArray& bytes, int line) const
{
    auto s = Sjis::decode(bytes);
    if (!s)
        throw ExchangeError::make(ExchangeError::TypeMismatch,
                                  QStringLiteral("%1 の %2 行目にシフトJISでない文字があります")
                                      .arg(QDir::toNativeSeparators(path_))
                                      .arg(line));
    return *s;
}

FieldValue ExchangeReader::readItem()
{
    auto isBlank = [](char c) { return c == ' ' || c == '\t'; };
    while (pos_ < data_.size() && isBlank(data_[pos_]))
        ++pos_;
    if (pos_ >= data_.size())
        throw ExchangeError::make(ExchangeError::InputPastEnd, QDir::toNativeSeparators(path_));

    if (data_[pos_] == '"') {
        const qsizetype close = data_.indexOf('"', pos_ + 1);
        if (close < 0) // the file ends inside the item
            throw ExchangeError::make(ExchangeError::InputPastEnd, QDir::toNativeSeparators(path_));
        const QByteArray raw = data_.mid(pos_ + 1, close - pos_ - 1);
        const int startLine = line_;
        for (char c : raw)
            if (c == '\n')
                ++line_;
        const QString text = decode(raw, startLine);
        pos_ = close + 1;
        // Anything between the closing quote and the delimiter is passed over.
        while (pos_ < data_.size() && data_[pos_] != ',' && data_[pos_] != '\r' && data_[pos_] != '\n')
            ++pos_;
        skipDelimiter();
        return FieldValue::text(text);
    }

    qsizetype end = pos_;
    while (end < data_.size() && data_[end] != ',' && data_[end] != '\r' && data_[end] != '\n')
        ++end;
    QByteArray raw = data_.mid(pos_, end - pos_);
    while (!raw.isEmpty() && isBlank(raw.back()))
        raw.chop(1);
    pos_ = end;
    const int itemLine = line_;
    skipDelimiter();

    if (raw.isEmpty())
        return {};
    const QByteArray upper = raw.toUpper();
    if (upper == "#NULL#")
        return FieldValue::null();
    if (upper == "#TRUE#")
        return FieldValue::boolean(true);
    if (upper == "#FALSE#")
        return FieldValue::boolean(false);
    if (raw.size() >= 2 && raw.front() == '#' && raw.back() == '#') {
        FieldValue d = DateText::parse(QString::fromLatin1(raw.mid(1, raw.size() - 2)));
        if (d.isUnset())
            throw ExchangeError::make(ExchangeError::TypeMismatch,
                                      QStringLiteral("%1 の %2 行目 %3")
                                          .arg(QDir::toNativeSeparators(path_))
                                          .arg(itemLine)
                                          .arg(QString::fromLatin1(raw)));
        return d;
    }
    static const QRegularExpression whole(QStringLiteral("^[+-]?\\d{1,18}$"));
    static const QRegularExpression number(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?$"));
    const QString s = QString::fromLatin1(raw);
    if (whole.match(s).hasMatch())
        return FieldValue::integer(s.toLongLong());
    if (number.match(s).hasMatch())
        return FieldValue::decimal(s.toDouble());
    // An unquoted word is read as its text.
    return FieldValue::text(decode(raw, itemLine));
}

QList<FieldValue> ExchangeReader::readItems(int count)
{
    QList<FieldValue> items;
    items.reserve(count);
    for (int i = 0; i < count; ++i)
        items.append(readItem());
    return items;
}

QList<FieldValue> ExchangeReader::readLine(int count)
{
    const int start = line_;
    const QString shown = QDir::toNativeSeparators(path_);
    QList<FieldValue> items;
    items.reserve(count);
    for (int i = 0; i < count; ++i) {
        if (atEnd() || line_ != start)
            throw ExchangeError::make(ExchangeError::InputPastEnd,
                                      QStringLiteral("%1 の %2 行目の項目が %3 個に足りません").arg(shown).arg(start).arg(count));
        items.append(readItem());
    }
    if (!atEnd() && line_ == start)
        throw ExchangeError::make(ExchangeError::TypeMismatch,
                                  QStringLiteral("%1 の %2 行目の項目が %3 個を超えています").arg(shown).arg(start).arg(count));
    return items;
}

QList<FieldValue> ReadExchangeItems(ExchangeReader& file, int count) { return file.readItems(count); }
