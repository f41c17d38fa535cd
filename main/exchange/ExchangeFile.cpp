#include "ExchangeFile.h"

#include "AnyCaseName.h"
#include "ExchangeErrors.h"
#include "ExchangeLine.h"
#include "FieldChecks.h"
#include "FieldLimits.h"
#include "RegularFile.h"
#include "Sjis.h"
#include "StagedFiles.h"
#include "Text.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cstring>
#include <optional>

namespace ExchangeFile {

QString find(const QString& path)
{
    const QFileInfo info(path);
    const QDir dir = info.absoluteDir();
    if (!dir.exists())
        throw ExchangeError::make(ExchangeError::PathNotFound, QDir::toNativeSeparators(path));
    const QString found = AnyCaseName::find(dir.absolutePath(), info.fileName());
    if (found.isEmpty())
        throw ExchangeError::make(ExchangeError::FileNotFound, QDir::toNativeSeparators(path));
    // A folder, a device or a named pipe under the name is refused by its name.
    if (!QFileInfo(found).isFile()) {
        RegularFile::Contents notRegular;
        notRegular.fault = RegularFile::Fault::NotRegular;
        const RegularFile::Refused why = RegularFile::refused(notRegular, QDir::toNativeSeparators(found), {}, 0);
        throw AppError(why.number, why.text);
    }
    return found;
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
    QByteArray item;
    if (!ExchangeLine::item(item, v))
        throw AppError(ExchangeError::InvalidCall,
                       QStringLiteral("ファイルに書き出せない%1があります。").arg(unwritableReason(v.textValue())));
    return item;
}

} // namespace ExchangeFile

// ---------------------------------------------------------------- writing

ExchangeWriter::ExchangeWriter(const QString& path) : path_(path) {}

void ExchangeWriter::writeLine(const QList<FieldValue>& items)
{
    QByteArray line;
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (i > 0)
            ExchangeLine::separator(line);
        // Only a text can be refused.
        if (!ExchangeLine::item(line, items[i])) {
            const QString record = record_.isEmpty() ? QStringLiteral("見出し行") : record_;
            const QString column = i < columns_.size() ? columns_[i] : QStringLiteral("%1 列目").arg(i + 1);
            throw AppError(ExchangeError::InvalidCall,
                           QStringLiteral("%1 の「%2」に、ファイルに書き出せない%3があります。")
                               .arg(record, column, ExchangeFile::unwritableReason(items[i].textValue())));
        }
    }
    writeLineBytes(line);
}

void ExchangeWriter::writeLineBytes(QByteArrayView items)
{
    data_ += items;
    ExchangeLine::end(data_);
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

void ExchangeWriter::commit()
{
    StagedFiles file;
    const int staged = file.stage(path_, QString());
    file.write(staged, data_);
    file.putInPlace();
    file.keep();
}

void WriteExchangeLine(ExchangeWriter& file, const QList<FieldValue>& items) { file.writeLine(items); }

// ---------------------------------------------------------------- reading

ExchangeReader::ExchangeReader(const QString& path)
{
    path_ = ExchangeFile::find(path);
    const RegularFile::Contents file = RegularFile::read(path_, ExchangeFile::MaxFileBytes);
    if (file.fault != RegularFile::Fault::None) {
        const RegularFile::Refused why = RegularFile::refused(file, QDir::toNativeSeparators(path_),
                                                              QStringLiteral("交換ファイル"), ExchangeFile::MaxFileBytes);
        throw AppError(why.number, why.text);
    }
    data_ = file.data;
}

qsizetype ExchangeReader::linesLeftAtMost(int items) const
{
    if (atEnd())
        return 0;
    const qsizetype left = data_.size() - pos_;
    const qsizetype breaks = std::count(data_.constBegin() + pos_, data_.constEnd(), '\n');
    return std::min(breaks + 1, left / std::max(items, 1) + 1);
}

void ExchangeReader::skipDelimiter()
{
    if (pos_ >= data_.size())
        return;
    const char c = data_[pos_];
    if (c == ',') {
        ++pos_;
        ++item_;
    } else if (c == '\r') {
        ++pos_;
        if (pos_ < data_.size() && data_[pos_] == '\n')
            ++pos_;
        ++line_;
        item_ = 1;
    } else if (c == '\n') {
        ++pos_;
        ++line_;
        item_ = 1;
    }
}

QString ExchangeReader::decode(QByteArrayView bytes, int line, int item) const
{
    auto s = Sjis::decode(bytes);
    if (!s)
        throw ExchangeError::make(ExchangeError::TypeMismatch,
                                  QStringLiteral("%1 の %2 行目にシフトJISでない文字があります")
                                      .arg(QDir::toNativeSeparators(path_))
                                      .arg(line));
    if (const qsizetype at = FieldLimits::firstControl(*s); at >= 0) {
        if (controlsAsBlanks_) {
            QString shown = *s;
            for (QChar& c : shown)
                if (Text::isControl(c))
                    c = QLatin1Char(' ');
            return shown;
        }
        throw ExchangeError::make(ExchangeError::TypeMismatch, QStringLiteral("%1 の %2 行目の %3 番目の項目に%4 があります")
                                                                   .arg(QDir::toNativeSeparators(path_))
                                                                   .arg(line)
                                                                   .arg(item)
                                                                   .arg(FieldLimits::controlName(s->at(at))));
    }
    return *s;
}

namespace {

// A whole number of one to 18 digits, with or without its sign; its value.
std::optional<qint64> wholeNumber(QByteArrayView raw)
{
    qsizetype i = 0;
    const bool negative = !raw.isEmpty() && raw[0] == '-';
    if (!raw.isEmpty() && (raw[0] == '+' || raw[0] == '-'))
        ++i;
    const qsizetype digits = raw.size() - i;
    if (digits < 1 || digits > 18)
        return std::nullopt;
    qint64 n = 0;
    for (; i < raw.size(); ++i) {
        if (raw[i] < '0' || raw[i] > '9')
            return std::nullopt;
        n = n * 10 + (raw[i] - '0');
    }
    return negative ? -n : n;
}

// Fails when an item is longer than any field holds, naming the file, the line and
// the item: before anything else looks at the item, so that no reading of an item
// takes longer than its few hundred bytes allow.
void checkItemLength(QByteArrayView raw, const QString& path, int line, int item)
{
    if (raw.size() > ExchangeFile::MaxItemBytes)
        throw ExchangeError::make(ExchangeError::TypeMismatch,
                                  QStringLiteral("%1 の %2 行目の %3 番目の項目が長すぎます (%4 バイト、最大 %5 バイト)")
                                      .arg(QDir::toNativeSeparators(path))
                                      .arg(line)
                                      .arg(item)
                                      .arg(raw.size())
                                      .arg(ExchangeFile::MaxItemBytes));
}

bool sameWord(QByteArrayView raw, const char* word) { return qstrnicmp(raw.data(), raw.size(), word) == 0; }

} // namespace

FieldValue ExchangeReader::readItem()
{
    auto isBlank = [](char c) { return c == ' ' || c == '\t'; };
    const char* const data = data_.constData();
    const qsizetype size = data_.size();
    while (pos_ < size && isBlank(data[pos_]))
        ++pos_;
    if (pos_ >= size)
        throw ExchangeError::make(ExchangeError::InputPastEnd, QDir::toNativeSeparators(path_));

    if (data[pos_] == '"') {
        const qsizetype close = data_.indexOf('"', pos_ + 1);
        if (close < 0) // the file ends inside the item
            throw ExchangeError::make(ExchangeError::InputPastEnd, QDir::toNativeSeparators(path_));
        const QByteArrayView raw(data + pos_ + 1, close - pos_ - 1);
        checkItemLength(raw, path_, line_, item_);
        // No writer puts a line break into a text item: one inside the quotes means
        // the quotes are out of step with the lines, and the items after it with them.
        if (std::memchr(raw.data(), '\r', size_t(raw.size())) || std::memchr(raw.data(), '\n', size_t(raw.size())))
            throw ExchangeError::make(ExchangeError::TypeMismatch,
                                      QStringLiteral("%1 の %2 行目: \" で囲まれた項目の中に改行があります")
                                          .arg(QDir::toNativeSeparators(path_))
                                          .arg(line_));
        const QString text = decode(raw, line_, item_);
        pos_ = close + 1;
        // Blanks may stand before the delimiter as before an item; any other text
        // after the closing quote belongs to no item and would be lost.
        while (pos_ < size && isBlank(data[pos_]))
            ++pos_;
        if (pos_ < size && data[pos_] != ',' && data[pos_] != '\r' && data[pos_] != '\n')
            throw ExchangeError::make(ExchangeError::TypeMismatch,
                                      QStringLiteral("%1 の %2 行目: 閉じる \" の後に文字があります")
                                          .arg(QDir::toNativeSeparators(path_))
                                          .arg(line_));
        skipDelimiter();
        return FieldValue::text(text);
    }

    qsizetype end = pos_;
    while (end < size && data[end] != ',' && data[end] != '\r' && data[end] != '\n')
        ++end;
    qsizetype last = end;
    while (last > pos_ && isBlank(data[last - 1]))
        --last;
    const QByteArrayView raw(data + pos_, last - pos_);
    checkItemLength(raw, path_, line_, item_);
    pos_ = end;
    const int itemLine = line_;
    const int itemPlace = item_;
    skipDelimiter();

    if (raw.isEmpty())
        return {};
    if (raw[0] == '#') {
        if (sameWord(raw, "#NULL#"))
            return FieldValue::null();
        if (sameWord(raw, "#TRUE#"))
            return FieldValue::boolean(true);
        if (sameWord(raw, "#FALSE#"))
            return FieldValue::boolean(false);
        if (raw.size() >= 2 && raw.back() == '#') {
            FieldValue d = DateText::parse(QString::fromLatin1(raw.sliced(1, raw.size() - 2)));
            if (d.isUnset())
                throw ExchangeError::make(ExchangeError::TypeMismatch,
                                          QStringLiteral("%1 の %2 行目 %3")
                                              .arg(QDir::toNativeSeparators(path_))
                                              .arg(itemLine)
                                              .arg(QString::fromLatin1(raw)));
            return d;
        }
    }
    if (const std::optional<qint64> n = wholeNumber(raw))
        return FieldValue::integer(*n);
    if (isDecimalText(QLatin1String(raw.data(), raw.size())))
        return FieldValue::decimal(QString::fromLatin1(raw).toDouble());
    // An unquoted word is read as its text.
    return FieldValue::text(decode(raw, itemLine, itemPlace));
}

QList<FieldValue> ExchangeReader::readItems(int count)
{
    QList<FieldValue> items;
    readItems(count, items);
    return items;
}

void ExchangeReader::readItems(int count, QList<FieldValue>& items)
{
    items.clear();
    items.reserve(count);
    for (int i = 0; i < count; ++i)
        items.append(readItem());
}

QList<FieldValue> ExchangeReader::readLine(int count)
{
    QList<FieldValue> items;
    readLine(count, items);
    return items;
}

void ExchangeReader::readLine(int count, QList<FieldValue>& items)
{
    const int start = line_;
    const auto shown = [this] { return QDir::toNativeSeparators(path_); };
    items.clear();
    items.reserve(count);
    for (int i = 0; i < count; ++i) {
        if (atEnd() || line_ != start)
            throw ExchangeError::make(ExchangeError::InputPastEnd,
                                      QStringLiteral("%1 の %2 行目の項目が %3 個に足りません").arg(shown()).arg(start).arg(count));
        items.append(readItem());
    }
    if (!atEnd() && line_ == start)
        throw ExchangeError::make(ExchangeError::TypeMismatch,
                                  QStringLiteral("%1 の %2 行目の項目が %3 個を超えています").arg(shown()).arg(start).arg(count));
}

QList<FieldValue> ReadExchangeItems(ExchangeReader& file, int count) { return file.readItems(count); }
