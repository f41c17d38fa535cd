#include "DbaseTable.h"

#include "RegularFile.h"
#include "Sjis.h"
#include "WorkProgress.h"

#include <QDir>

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

std::optional<QString> decode(const QByteArray& bytes)
{
    bool ascii = true;
    for (char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80) {
            ascii = false;
            break;
        }
    if (ascii)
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

void dropPadding(QByteArray& raw)
{
    qsizetype n = raw.size();
    while (n > 0 && (raw[n - 1] == ' ' || raw[n - 1] == '\0'))
        --n;
    raw.truncate(n);
}

struct Field {
    QString name;
    char type;
    int length;
};

} // namespace

DbaseTable DbaseTable::read(const QString& path)
{
    const QString shown = QDir::toNativeSeparators(path);
    auto bad = [&](const QString& what) {
        return AppError(BadFormat, QStringLiteral("'%1' は読み込めない dBASE IV のテーブルです: %2").arg(shown, what));
    };

    const RegularFile::Contents file = RegularFile::read(path, MaxFileBytes);
    if (file.fault != RegularFile::Fault::None)
        throw AppError(FileNotFound, RegularFile::refused(file, QStringLiteral("'%1'").arg(shown),
                                                          QStringLiteral("dBASE のテーブル"), MaxFileBytes)
                                         .text);
    const QByteArray& data = file.data;

    if (data.size() < kHeaderSize + kDescriptorSize + 1)
        throw bad(QStringLiteral("ヘッダーが短すぎます。"));
    if (!knownVersion(static_cast<unsigned char>(data[0])))
        throw bad(QStringLiteral("先頭のバイトが dBASE のテーブルを示していません。"));
    const quint32 recordCount = le32(data, 4);
    const int headerLength = static_cast<int>(le16(data, 8));
    const int recordLength = static_cast<int>(le16(data, 10));
    if (headerLength < kHeaderSize + kDescriptorSize + 1 || headerLength > data.size())
        throw bad(QStringLiteral("ヘッダーの長さ (%1) が正しくありません。").arg(headerLength));

    std::vector<Field> fields;
    int at = kHeaderSize;
    int sum = 1; // the deletion mark
    while (true) {
        if (at >= headerLength)
            throw bad(QStringLiteral("フィールド定義の終わりがありません。"));
        if (data[at] == kHeaderEnd)
            break;
        if (at + kDescriptorSize > headerLength)
            throw bad(QStringLiteral("フィールド定義が途中で切れています。"));
        QByteArray rawName = data.mid(at, 11);
        const qsizetype nul = rawName.indexOf('\0');
        if (nul >= 0)
            rawName.truncate(nul);
        while (rawName.endsWith(' '))
            rawName.chop(1);
        const std::optional<QString> name = decode(rawName);
        const int length = static_cast<unsigned char>(data[at + 16]);
        if (!name || name->isEmpty() || length == 0)
            throw bad(QStringLiteral("フィールド %1 の定義が壊れています。").arg(fields.size() + 1));
        fields.push_back({*name, data[at + 11], length});
        sum += length;
        at += kDescriptorSize;
    }
    if (fields.empty())
        throw bad(QStringLiteral("フィールドがありません。"));
    if (recordLength != sum)
        throw bad(QStringLiteral("レコード長 (%1) がフィールドの長さの合計 (%2) と一致しません。").arg(recordLength).arg(sum));

    DbaseTable t;
    t.path_ = path;
    for (size_t i = 0; i < fields.size(); ++i) {
        t.names_.append(fields[i].name);
        t.index_.insert(asciiUpper(fields[i].name), static_cast<int>(i));
    }

    const qint64 available = (data.size() - headerLength) / recordLength;
    if (recordCount > static_cast<quint64>(available))
        throw bad(QStringLiteral("レコード %1 が途中で切れています (レコード数 %2)。").arg(available + 1).arg(recordCount));
    // The records end the file, followed at most by the end-of-file mark 1A. More
    // bytes are records the header does not count: reading by the count alone
    // would drop them without a word.
    const qint64 end = headerLength + qint64(recordCount) * recordLength;
    const qint64 extra = data.size() - end;
    if (extra > 1 || (extra == 1 && data[end] != kFileEnd))
        throw bad(QStringLiteral("ヘッダーのレコード数は %1 ですが、その後にまだ %2 バイトあります (レコード %3 件分)。"
                                 "ファイルの大きさがヘッダーと一致しません。")
                      .arg(recordCount)
                      .arg(extra)
                      .arg(extra / recordLength));

    // The records read are counted as they go (deleted ones too): a table of tens of
    // thousands of athletes takes a while.
    const int total = static_cast<int>(recordCount);
    for (quint32 r = 0; r < recordCount; ++r) {
        WorkProgress::report(static_cast<int>(r) + 1, total);
        const qsizetype start = headerLength + static_cast<qsizetype>(r) * recordLength;
        const char mark = data[start];
        if (mark == kDeleted)
            continue;
        if (mark != kLive)
            throw bad(QStringLiteral("レコード %1 の削除マークが正しくありません。").arg(r + 1));
        QStringList values;
        values.reserve(static_cast<qsizetype>(fields.size()));
        qsizetype pos = start + 1;
        for (const Field& f : fields) {
            QByteArray raw = data.mid(pos, f.length);
            pos += f.length;
            // Only the padding goes: blanks and NUL bytes at the end. A trailing
            // blank cannot be the second byte of a double-byte character. A field
            // cut at its width inside a double-byte character ends in the first
            // byte alone: that half character goes too.
            dropPadding(raw);
            if (f.type != 'N' && f.type != 'F' && Sjis::endsInLoneLeadByte(raw)) {
                raw.chop(1);
                dropPadding(raw);
            }
            if (f.type == 'N' || f.type == 'F') {
                qsizetype lead = 0;
                while (lead < raw.size() && raw[lead] == ' ')
                    ++lead;
                raw.remove(0, lead);
            }
            const std::optional<QString> v = decode(raw);
            if (!v)
                throw bad(QStringLiteral("レコード %1 のフィールド '%2' に読めない文字があります。").arg(r + 1).arg(f.name));
            // The empty text, never a null one: a stored value is "" and not Null.
            values.append(v->isEmpty() ? QString(QLatin1String("")) : *v);
        }
        t.rows_.push_back(std::move(values));
    }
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
