#include "DbaseTable.h"

#include "FileErrors.h"

#include "RegularFile.h"
#include "Sjis.h"
#include "WorkProgress.h"

#include <QDir>

#include <algorithm>
#include <cstring>
#include <optional>

namespace {

constexpr int kHeaderSize = 32;
constexpr int kDescriptorSize = 32;
constexpr char kHeaderEnd = 0x0D;
constexpr char kLive = ' ';
constexpr char kDeleted = '*';
constexpr char kFileEnd = 0x1A;
// The largest table read: 128 MiB. The old edition kept one organisation's
// athletes; even at a few kilobytes a record that is tens of thousands of them.
constexpr qint64 MaxFileBytes = 128LL * 1024 * 1024;

// The version bytes of dBASE III and IV tables, with and without memo files.
bool knownVersion(unsigned char v)
{
    switch (v) {
    case 0x03: case 0x04: case 0x43: case 0x63: case 0x7B: case 0x83: case 0x8B: case 0x8E: case 0xCB:
        return true;
    }
    return false;
}

unsigned le16(const QByteArray& b, int at)
{
    return static_cast<unsigned char>(b[at]) | static_cast<unsigned>(static_cast<unsigned char>(b[at + 1])) << 8;
}

quint32 le32(const QByteArray& b, int at)
{
    return static_cast<quint32>(le16(b, at)) | static_cast<quint32>(le16(b, at + 2)) << 16;
}

bool isAscii(QByteArrayView bytes)
{
    return std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

std::optional<QString> decode(QByteArrayView bytes)
{
    if (isAscii(bytes))
        return QString::fromLatin1(bytes);
    return Sjis::decode(bytes);
}

// Upper-case ASCII letters; every other character stays.
QString asciiUpper(const QString& s)
{
    QString out = s;
    for (QChar& c : out)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 'a' + 'A');
    return out;
}

QByteArrayView withoutPadding(QByteArrayView raw)
{
    qsizetype n = raw.size();
    while (n > 0 && (raw[n - 1] == ' ' || raw[n - 1] == '\0'))
        --n;
    return raw.first(n);
}

// The part of the file held at a time while the records are read, and while only
// their marks are counted.
constexpr qsizetype kChunkBytes = 1 << 20;
constexpr qsizetype kMarkPartBytes = 1 << 16;

} // namespace

AppError DbaseReader::unreadable() const
{
    return AppError(DbaseTable::FileNotFound, QStringLiteral("'%1' を読み込めません: %2")
                                                  .arg(QDir::toNativeSeparators(path_), FileErrors::reason(file_.error())));
}

AppError DbaseReader::bad(const QString& what) const
{
    return AppError(DbaseTable::BadFormat, QStringLiteral("'%1' は読み込めない dBASE IV のテーブルです: %2")
                                               .arg(QDir::toNativeSeparators(path_), what));
}

bool DbaseReader::fill(qsizetype bytes)
{
    if (buffer_.size() - pos_ >= bytes)
        return true;
    // What is left moves to the front and the part read after it fills the buffer
    // up to its size, so that the buffer keeps the room it was given once.
    const qsizetype rest = buffer_.size() - pos_;
    if (pos_ > 0 && rest > 0)
        std::memmove(buffer_.data(), buffer_.constData() + pos_, size_t(rest));
    buffer_.truncate(rest);
    pos_ = 0;
    const qsizetype room = std::max(bytes, kChunkBytes);
    while (buffer_.size() < room) {
        const qsizetype before = buffer_.size();
        if (!file_.readMore(buffer_, room - before))
            throw unreadable();
        if (buffer_.size() == before)
            break; // the end of the file
    }
    return buffer_.size() >= bytes;
}

DbaseReader::DbaseReader(const QString& path) : path_(path), file_(path)
{
    buffer_.reserve(kChunkBytes);
    if (file_.opened().fault != RegularFile::Fault::None)
        throw AppError(DbaseTable::FileNotFound,
                       RegularFile::refused(file_.opened(), QStringLiteral("'%1'").arg(QDir::toNativeSeparators(path)),
                                            QStringLiteral("dBASE のテーブル"), 0)
                           .text);
    const qint64 size = file_.size();
    if (size < kHeaderSize + kDescriptorSize + 1 || !fill(kHeaderSize))
        throw bad(QStringLiteral("ヘッダーが短すぎます。"));
    if (!knownVersion(static_cast<unsigned char>(buffer_[0])))
        throw bad(QStringLiteral("先頭のバイトが dBASE のテーブルを示していません。"));
    recordCount_ = le32(buffer_, 4);
    headerLength_ = static_cast<int>(le16(buffer_, 8));
    recordLength_ = static_cast<int>(le16(buffer_, 10));
    if (headerLength_ < kHeaderSize + kDescriptorSize + 1 || headerLength_ > size || !fill(headerLength_))
        throw bad(QStringLiteral("ヘッダーの長さ (%1) が正しくありません。").arg(headerLength_));

    int at = kHeaderSize;
    int sum = 1; // the deletion mark
    while (true) {
        if (at >= headerLength_)
            throw bad(QStringLiteral("フィールド定義の終わりがありません。"));
        if (buffer_[at] == kHeaderEnd)
            break;
        if (at + kDescriptorSize > headerLength_)
            throw bad(QStringLiteral("フィールド定義が途中で切れています。"));
        QByteArray rawName = buffer_.mid(at, 11);
        const qsizetype nul = rawName.indexOf('\0');
        if (nul >= 0)
            rawName.truncate(nul);
        while (rawName.endsWith(' '))
            rawName.chop(1);
        const std::optional<QString> name = decode(rawName);
        const int length = static_cast<unsigned char>(buffer_[at + 16]);
        if (!name || name->isEmpty() || length == 0)
            throw bad(QStringLiteral("フィールド %1 の定義が壊れています。").arg(fields_.size() + 1));
        fields_.push_back({*name, buffer_[at + 11], length});
        sum += length;
        at += kDescriptorSize;
    }
    if (fields_.empty())
        throw bad(QStringLiteral("フィールドがありません。"));
    if (recordLength_ != sum)
        throw bad(QStringLiteral("レコード長 (%1) がフィールドの長さの合計 (%2) と一致しません。").arg(recordLength_).arg(sum));
    for (size_t i = 0; i < fields_.size(); ++i) {
        names_.append(fields_[i].name);
        index_.insert(asciiUpper(fields_[i].name), static_cast<int>(i));
    }

    const qint64 available = (size - headerLength_) / recordLength_;
    if (recordCount_ > static_cast<quint64>(available))
        throw bad(QStringLiteral("レコード %1 が途中で切れています (レコード数 %2)。").arg(available + 1).arg(recordCount_));
    // The records end the file, followed at most by the end-of-file mark 1A. More
    // bytes are records the header does not count: reading by the count alone
    // would drop them without a word.
    const qint64 end = headerLength_ + qint64(recordCount_) * recordLength_;
    const qint64 extra = size - end;
    char last = kFileEnd;
    if (extra == 1) {
        const qint64 got = file_.readAt(&last, 1, end);
        if (got < 0)
            throw unreadable();
        if (got == 0)
            last = 0;
    }
    if (extra > 1 || (extra == 1 && last != kFileEnd))
        throw bad(QStringLiteral("ヘッダーのレコード数は %1 ですが、その後にまだ %2 バイトあります (レコード %3 件分)。"
                                 "ファイルの大きさがヘッダーと一致しません。")
                      .arg(recordCount_)
                      .arg(extra)
                      .arg(extra / recordLength_));
    pos_ = headerLength_;
}

DbaseReader::~DbaseReader() = default;

int DbaseReader::liveRecordCount()
{
    // The marks read a small part of the file at a time, beside the reading position.
    int live = 0;
    const quint32 perPart = std::max<quint32>(1, quint32(kMarkPartBytes / recordLength_));
    QByteArray part;
    for (quint32 r = 0; r < recordCount_; r += perPart) {
        const quint32 n = std::min(perPart, recordCount_ - r);
        part.resize(qsizetype(n) * recordLength_);
        // A read that fails, or a file that ends before the records its header
        // counts (cut since it was opened), fails the count as it fails next().
        const qint64 got = file_.readAt(part.data(), part.size(), headerLength_ + qint64(r) * recordLength_);
        if (got < 0)
            throw unreadable();
        if (got < part.size())
            throw bad(QStringLiteral("レコード %1 が途中で切れています (レコード数 %2)。")
                          .arg(r + quint32(got / recordLength_) + 1)
                          .arg(recordCount_));
        for (quint32 k = 0; k < n; ++k)
            if (part[qsizetype(k) * recordLength_] != kDeleted)
                ++live;
        WorkProgress::report(int(r + n), int(recordCount_));
    }
    return live;
}

bool DbaseReader::next()
{
    while (nextRecord_ < recordCount_) {
        const quint32 r = nextRecord_++;
        if (countRecords_)
            WorkProgress::report(static_cast<int>(nextRecord_), static_cast<int>(recordCount_));
        if (!fill(recordLength_))
            throw bad(QStringLiteral("レコード %1 が途中で切れています (レコード数 %2)。").arg(r + 1).arg(recordCount_));
        const qsizetype start = pos_;
        pos_ += recordLength_;
        const char mark = buffer_[start];
        if (mark == kDeleted)
            continue;
        if (mark != kLive)
            throw bad(QStringLiteral("レコード %1 の削除マークが正しくありません。").arg(r + 1));
        values_.resize(static_cast<qsizetype>(fields_.size()));
        const char* at = buffer_.constData() + start + 1;
        for (size_t k = 0; k < fields_.size(); ++k) {
            const Field& f = fields_[k];
            QByteArrayView raw(at, f.length);
            at += f.length;
            // Only the padding goes: blanks and NUL bytes at the end. A trailing
            // blank cannot be the second byte of a double-byte character. A field
            // cut at its width inside a double-byte character ends in the first
            // byte alone: that half character goes too (a lead byte is never ASCII).
            raw = withoutPadding(raw);
            bool ascii = isAscii(raw);
            if (!ascii && f.type != 'N' && f.type != 'F' && Sjis::endsInLoneLeadByte(raw)) {
                raw = withoutPadding(raw.chopped(1));
                ascii = isAscii(raw);
            }
            if (f.type == 'N' || f.type == 'F') {
                qsizetype lead = 0;
                while (lead < raw.size() && raw[lead] == ' ')
                    ++lead;
                raw = raw.sliced(lead);
            }
            QString& value = values_[qsizetype(k)];
            // A value of ASCII alone is written over the field's text of the record
            // before, where no one else holds that text: its room is used again.
            if (ascii && value.isDetached()) {
                value.resize(raw.size());
                std::copy(raw.begin(), raw.end(), reinterpret_cast<char16_t*>(value.data()));
                continue;
            }
            std::optional<QString> v = ascii ? QString::fromLatin1(raw) : Sjis::decode(raw);
            if (!v)
                throw bad(QStringLiteral("レコード %1 のフィールド '%2' に読めない文字があります。").arg(r + 1).arg(f.name));
            // The empty text, never a null one: a stored value is "" and not Null.
            value = v->isEmpty() ? QString(QLatin1String("")) : std::move(*v);
        }
        return true;
    }
    return false;
}

int DbaseReader::fieldIndex(const QString& name) const { return index_.value(asciiUpper(name), -1); }

int DbaseReader::requireField(const QString& name) const
{
    const int i = fieldIndex(name);
    if (i < 0)
        throw AppError(DbaseTable::NoSuchField, QStringLiteral("'%1' にフィールド '%2' がありません。")
                                                    .arg(QDir::toNativeSeparators(path_), name));
    return i;
}

DbaseTable DbaseTable::read(const QString& path)
{
    // The whole table is kept: a file larger than any table of its kind is refused
    // before a record is read.
    RegularFile::Contents probe = RegularFile::head(path, 0);
    if (probe.fault == RegularFile::Fault::None && probe.size > MaxFileBytes) {
        probe.fault = RegularFile::Fault::TooLarge;
        throw AppError(FileNotFound, RegularFile::refused(probe, QStringLiteral("'%1'").arg(QDir::toNativeSeparators(path)),
                                                          QStringLiteral("dBASE のテーブル"), MaxFileBytes)
                                         .text);
    }
    DbaseReader reader(path);
    DbaseTable t;
    t.path_ = path;
    t.names_ = reader.names_;
    t.index_ = reader.index_;
    // The records read are counted as they go (deleted ones too): a table of tens of
    // thousands of athletes takes a while.
    reader.countRecords_ = true;
    while (reader.next())
        t.rows_.push_back(reader.values_);
    return t;
}

int DbaseTable::fieldIndex(const QString& name) const { return index_.value(asciiUpper(name), -1); }

int DbaseTable::requireField(const QString& name) const
{
    const int i = fieldIndex(name);
    if (i < 0)
        throw AppError(NoSuchField, QStringLiteral("'%1' にフィールド '%2' がありません。")
                                        .arg(QDir::toNativeSeparators(path_), name));
    return i;
}
