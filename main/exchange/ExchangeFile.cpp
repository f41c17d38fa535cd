#include "ExchangeFile.h"

#include "AnyCaseName.h"
#include "ExchangeErrors.h"
#include "ExchangeLine.h"
#include "FieldChecks.h"
#include "FieldLimits.h"
#include "RegularFile.h"
#include "Sjis.h"
#include "ExportRuns.h"
#include "StagedFiles.h"
#include "Text.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cstring>
#include <optional>
#include <utility>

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

} // namespace ExchangeFile

// ---------------------------------------------------------------- writing

ExchangeWriter::ExchangeWriter(const QString& path) : path_(path) {}

void ExchangeWriter::writeLine(const QList<FieldValue>& items)
{
    QByteArray line;
    const auto placeOf = [&](qsizetype i) {
        return std::pair(record_.isEmpty() ? QStringLiteral("見出し行") : record_,
                         i < columns_.size() ? columns_[i] : QStringLiteral("%1 列目").arg(i + 1));
    };
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (i > 0)
            ExchangeLine::separator(line);
        // Only a text can be refused: one longer than a field holds (the readers
        // take no longer item; the page's save refuses it alike), or one the
        // dialect cannot carry.
        if (items[i].isText()) {
            if (const auto why = FieldLimits::lengthProblem(items[i].textValue())) {
                const auto [record, column] = placeOf(i);
                throw AppError(ExchangeError::InvalidCall, QStringLiteral("%1 の「%2」%3\r\n短くしてから書き出してください。")
                                                               .arg(record, column, *why));
            }
        }
        if (!ExchangeLine::item(line, items[i])) {
            const auto [record, column] = placeOf(i);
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
    StagedFiles file(ExportRuns::RunQuestion());
    // The failure as it is: a set of one file leaves the name as it was.
    file.writeSet([&] { file.stageWhole(path_, QString(), data_); }, {},
                  [](const AppError& e, const QString&) { return e; });
}

void WriteExchangeLine(ExchangeWriter& file, const QList<FieldValue>& items) { file.writeLine(items); }

// ---------------------------------------------------------------- reading

namespace {

// The bytes asked of the file at a time.
constexpr qsizetype BlockBytes = 64 * 1024;
// The bytes held ahead of an item before it is read: the longest item with its
// quotes, the blanks beside it and its line end, so that an item that fits is read
// from the block in hand, and one that does not is known to be too long.
constexpr qsizetype ItemWindow = ExchangeFile::MaxItemBytes + 16;

bool isBlank(char c) { return c == ' ' || c == '\t'; }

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

// The failure of an item longer than any field holds, naming the file, the line
// and the item. Every item's length is checked before anything else looks at it,
// so that no reading of an item takes longer than its few hundred bytes allow.
AppError tooLong(qint64 bytes, const QString& path, int line, int item)
{
    return ExchangeError::refusal(ExchangeError::TypeMismatch,
                               QStringLiteral("%1 の %2 行目の %3 番目の項目が長すぎます (%4 バイト、最大 %5 バイト)")
                                   .arg(QDir::toNativeSeparators(path))
                                   .arg(line)
                                   .arg(item)
                                   .arg(bytes)
                                   .arg(ExchangeFile::MaxItemBytes));
}

void checkItemLength(qint64 bytes, const QString& path, int line, int item)
{
    if (bytes > ExchangeFile::MaxItemBytes)
        throw tooLong(bytes, path, line, item);
}

bool sameWord(QByteArrayView raw, const char* word) { return qstrnicmp(raw.data(), raw.size(), word) == 0; }

} // namespace

ExchangeReader::ExchangeReader(const QString& path, qint64 limit)
    : path_(ExchangeFile::find(path)), file_(path_), limit_(limit)
{
    if (file_.opened().fault != RegularFile::Fault::None)
        refuse(file_.opened());
    if (limit_ >= 0 && file_.size() > limit_) {
        RegularFile::Contents large;
        large.fault = RegularFile::Fault::TooLarge;
        large.size = file_.size();
        refuse(large);
    }
}

void ExchangeReader::refuse(const RegularFile::Contents& why) const
{
    const RegularFile::Refused r =
        RegularFile::refused(why, QDir::toNativeSeparators(path_), QStringLiteral("交換ファイル"), limit_);
    throw AppError(r.number, r.text);
}

// Holds at least `need` bytes from pos_ on, reading on through the file where the
// block in hand holds fewer (what was read before pos_ is dropped); fewer only at
// the end of the file. Whether `need` bytes are held.
bool ExchangeReader::fillMore(qsizetype need)
{
    if (data_.size() - pos_ >= need || ended_)
        return data_.size() - pos_ >= need;
    const qsizetype rest = data_.size() - pos_;
    if (pos_ > 0) {
        std::memmove(data_.data(), data_.constData() + pos_, size_t(rest));
        data_.resize(rest);
        pos_ = 0;
    }
    while (data_.size() < need && !ended_) {
        const qsizetype before = data_.size();
        if (!file_.readMore(data_, std::max(BlockBytes, need - before))) {
            RegularFile::Contents failed;
            failed.fault = RegularFile::Fault::Unreadable;
            failed.error = file_.error();
            refuse(failed);
        }
        ended_ = data_.size() == before;
        // The file may grow while it is read: never more than the limit is taken.
        if (limit_ >= 0 && file_.offset() > limit_) {
            RegularFile::Contents large;
            large.fault = RegularFile::Fault::TooLarge;
            large.size = file_.offset();
            refuse(large);
        }
    }
    return data_.size() - pos_ >= need;
}

// Passes the bytes from pos_ on up to the closing quote (`quoted`) or the comma or
// line end that closes a bare item (pos_ then on it), reading on through the file
// and holding only the block in hand: for an item longer than the window. The
// bytes passed, and in `solid` those up to the last one that is no blank; -1 when
// the file ends first.
qint64 ExchangeReader::passTo(bool quoted, qint64& solid)
{
    qint64 passed = 0;
    solid = 0;
    for (;;) {
        const char* const d = data_.constData();
        for (const qsizetype size = data_.size(); pos_ < size; ++pos_, ++passed) {
            const char c = d[pos_];
            if (quoted ? c == '"' : (c == ',' || c == '\r' || c == '\n'))
                return passed;
            if (!isBlank(c))
                solid = passed + 1;
        }
        if (!fill(1))
            return -1;
    }
}

qsizetype ExchangeReader::linesLeftAtMost(int items)
{
    if (atEnd())
        return 0;
    qint64 left = data_.size() - pos_;
    qint64 breaks = std::count(data_.constBegin() + pos_, data_.constEnd(), '\n');
    if (!ended_) {
        qint64 bytes = 0, more = 0;
        if (!file_.countAhead('\n', bytes, more)) {
            RegularFile::Contents failed;
            failed.fault = RegularFile::Fault::Unreadable;
            failed.error = file_.error();
            refuse(failed);
        }
        left += bytes;
        breaks += more;
    }
    return qsizetype(std::min(breaks + 1, left / std::max(items, 1) + 1));
}

void ExchangeReader::skipDelimiter()
{
    if (!fill(1))
        return;
    const char c = std::as_const(data_)[pos_];
    if (c == ',') {
        ++pos_;
        ++item_;
    } else if (c == '\r') {
        ++pos_;
        if (fill(1) && std::as_const(data_)[pos_] == '\n')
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
    if (!bytes.isEmpty() && Sjis::isPrintableAscii(bytes)) // most items: numbers, codes, times
        return QString::fromLatin1(bytes);
    return decodeCodePage(bytes, line, item);
}

QString ExchangeReader::decodeCodePage(QByteArrayView bytes, int line, int item) const
{
    auto s = Sjis::decode(bytes);
    if (!s)
        throw ExchangeError::refusal(ExchangeError::TypeMismatch,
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
        throw ExchangeError::refusal(ExchangeError::TypeMismatch, QStringLiteral("%1 の %2 行目の %3 番目の項目に%4 があります")
                                                                   .arg(QDir::toNativeSeparators(path_))
                                                                   .arg(line)
                                                                   .arg(item)
                                                                   .arg(FieldLimits::controlName(s->at(at))));
    }
    return *std::move(s);
}

// The value of an unquoted item (its blanks around it taken off).
FieldValue ExchangeReader::unquoted(QByteArrayView raw, int line, int item) const
{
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
                throw ExchangeError::refusal(ExchangeError::TypeMismatch,
                                             QStringLiteral("%1 の %2 行目の %3 番目の項目 %4 が日付ではありません")
                                                 .arg(QDir::toNativeSeparators(path_))
                                                 .arg(line)
                                                 .arg(item)
                                                 .arg(QString::fromLatin1(raw)));
            return d;
        }
    }
    if (const std::optional<qint64> n = wholeNumber(raw))
        return FieldValue::integer(*n);
    if (isDecimalText(QLatin1String(raw.data(), raw.size())))
        return FieldValue::decimal(QString::fromLatin1(raw).toDouble());
    // An unquoted word is read as its text.
    return FieldValue::text(decode(raw, line, item));
}

// The misses in a row after which a place is let alone, and for how many items.
constexpr quint8 MissesToRest = 4;
constexpr quint8 RestItems = 64;

const FieldValue* ExchangeReader::known(int place, bool quoted, QByteArrayView raw)
{
    if (place < 1 || size_t(place) > known_.size())
        return nullptr;
    Known& k = known_[size_t(place) - 1];
    if (!k.held)
        return nullptr;
    if (k.quoted == quoted && k.raw.size() == raw.size() &&
        (raw.isEmpty() || std::memcmp(k.raw.constData(), raw.data(), size_t(raw.size())) == 0)) {
        k.misses = 0;
        return &k.value;
    }
    if (++k.misses >= MissesToRest) {
        k.held = false;
        k.misses = 0;
        k.resting = RestItems;
        k.value = FieldValue(); // its text let go
    }
    return nullptr;
}

void ExchangeReader::keep(int place, bool quoted, QByteArrayView raw, const FieldValue& value)
{
    constexpr int places = 64; // more than any line of the files holds
    if (place < 1 || place > places)
        return;
    if (known_.size() < size_t(place))
        known_.resize(size_t(place));
    Known& k = known_[size_t(place) - 1];
    if (k.resting > 0) {
        --k.resting;
        return;
    }
    k.raw.resize(raw.size()); // its room kept from line to line
    if (!raw.isEmpty())
        std::memcpy(k.raw.data(), raw.data(), size_t(raw.size()));
    k.value = value;
    k.quoted = quoted;
    k.held = true;
}

// Both below are inline: they are asked for most items of a file.
inline bool ExchangeReader::holdsLineBreak(QByteArrayView raw, bool ascii)
{
    return !ascii && (std::memchr(raw.data(), '\r', size_t(raw.size())) || std::memchr(raw.data(), '\n', size_t(raw.size())));
}

inline void ExchangeReader::quotedText(QByteArrayView raw, bool ascii, FieldValue& out)
{
    if (const FieldValue* same = known(item_, true, raw)) {
        out = *same;
        return;
    }
    out = FieldValue::text(ascii ? QString::fromLatin1(raw) : decodeCodePage(raw, line_, item_));
    keep(item_, true, raw, out);
}

bool ExchangeReader::readPlainItem(FieldValue& out)
{
    const char* const data = data_.constData();
    const qsizetype size = data_.size();
    const qsizetype at = pos_;
    if (at >= size)
        return false;
    const auto closes = [](char c) { return c == ',' || c == '\r' || c == '\n'; };
    qsizetype next = 0; // where the delimiter stands
    if (data[at] == '"') {
        // A quoted text no longer than the longest item, its delimiter right after it.
        const qsizetype from = at + 1;
        const qsizetype window = std::min<qsizetype>(size - from, ExchangeFile::MaxItemBytes + 1);
        const char* const quote = static_cast<const char*>(std::memchr(data + from, '"', size_t(window)));
        if (!quote)
            return false;
        const qsizetype close = quote - data;
        next = close + 1;
        if (next >= size || !closes(data[next]))
            return false;
        const QByteArrayView raw(data + from, close - from);
        const bool ascii = !raw.isEmpty() && Sjis::isPrintableAscii(raw);
        if (holdsLineBreak(raw, ascii))
            return false;
        quotedText(raw, ascii, out);
    } else {
        // A short bare item without blanks around it: nothing, #NULL# or a whole number.
        constexpr qsizetype longest = 20; // a sign and 18 digits, or #NULL#
        qsizetype end = at;
        const qsizetype stop = std::min(size, at + longest + 1);
        while (end < stop && !closes(data[end]))
            ++end;
        if (end >= stop)
            return false;
        const QByteArrayView raw(data + at, end - at);
        next = end;
        if (raw.isEmpty()) {
            out = FieldValue();
        } else if (isBlank(raw.front()) || isBlank(raw.back())) {
            return false;
        } else if (raw == QByteArrayView("#NULL#")) {
            out = FieldValue::null();
        } else if (const std::optional<qint64> n = wholeNumber(raw)) {
            out = FieldValue::integer(*n);
        } else {
            return false;
        }
    }
    // The delimiter: a comma, or the line's end (CR LF, CR or LF).
    if (data[next] == ',') {
        pos_ = next + 1;
        ++item_;
        return true;
    }
    if (data[next] == '\r') {
        if (next + 1 >= size)
            return false; // whether an LF follows is not known yet
        pos_ = next + (data[next + 1] == '\n' ? 2 : 1);
    } else {
        pos_ = next + 1;
    }
    ++line_;
    item_ = 1;
    return true;
}

FieldValue ExchangeReader::readItem()
{
    FieldValue plain;
    if (readPlainItem(plain))
        return plain;
    return readAnyItem();
}

FieldValue ExchangeReader::readAnyItem()
{
    // The blanks before the item, however many.
    for (;;) {
        fill(ItemWindow);
        const char* const d = data_.constData();
        const qsizetype size = data_.size();
        while (pos_ < size && isBlank(d[pos_]))
            ++pos_;
        if (pos_ < size || ended_)
            break;
    }
    // The item in hand, up to the longest an item may be (fewer bytes only at the
    // end of the file).
    fill(ItemWindow);
    const char* const data = data_.constData();
    const qsizetype size = data_.size();
    if (pos_ >= size)
        throw ExchangeError::make(ExchangeError::InputPastEnd, QDir::toNativeSeparators(path_));

    if (data[pos_] == '"') {
        const char* const quote = static_cast<const char*>(std::memchr(data + pos_ + 1, '"', size_t(size - pos_ - 1)));
        const qsizetype close = quote ? quote - data : -1;
        if (close < 0) {
            // Not closed within the window: past the longest item, or the file ends
            // inside the item.
            qint64 solid = 0;
            ++pos_;
            const qint64 bytes = ended_ ? -1 : passTo(true, solid);
            if (bytes < 0)
                throw ExchangeError::make(ExchangeError::InputPastEnd, QDir::toNativeSeparators(path_));
            // The window holds more than the longest item.
            throw tooLong(bytes, path_, line_, item_);
        }
        const QByteArrayView raw(data + pos_ + 1, close - pos_ - 1);
        checkItemLength(raw.size(), path_, line_, item_);
        // Most items are printable ASCII (numbers, codes, times): known so in one pass.
        const bool ascii = !raw.isEmpty() && Sjis::isPrintableAscii(raw);
        // No writer puts a line break into a text item: one inside the quotes means
        // the quotes are out of step with the lines, and the items after it with them.
        if (holdsLineBreak(raw, ascii))
            throw ExchangeError::refusal(ExchangeError::TypeMismatch,
                                      QStringLiteral("%1 の %2 行目: \" で囲まれた項目の中に改行があります")
                                          .arg(QDir::toNativeSeparators(path_))
                                          .arg(line_));
        FieldValue value;
        quotedText(raw, ascii, value);
        pos_ = close + 1;
        // Blanks may stand before the delimiter as before an item; any other text
        // after the closing quote belongs to no item and would be lost.
        while (fill(1) && isBlank(std::as_const(data_)[pos_]))
            ++pos_;
        if (fill(1) && std::as_const(data_)[pos_] != ',' && std::as_const(data_)[pos_] != '\r' && std::as_const(data_)[pos_] != '\n')
            throw ExchangeError::refusal(ExchangeError::TypeMismatch,
                                      QStringLiteral("%1 の %2 行目: 閉じる \" の後に文字があります")
                                          .arg(QDir::toNativeSeparators(path_))
                                          .arg(line_));
        skipDelimiter();
        return value;
    }

    const int itemLine = line_;
    const int itemPlace = item_;
    qsizetype end = pos_;
    while (end < size && data[end] != ',' && data[end] != '\r' && data[end] != '\n')
        ++end;
    FieldValue value;
    if (end == size && !ended_) {
        // Not ended within the window: too long, unless all past the window is
        // blanks, which are no part of it.
        const QByteArray head(data + pos_, ExchangeFile::MaxItemBytes + 1);
        qint64 solid = 0;
        passTo(false, solid);
        checkItemLength(solid, path_, itemLine, itemPlace);
        value = unquoted(QByteArrayView(head).first(qsizetype(solid)), itemLine, itemPlace);
    } else {
        qsizetype last = end;
        while (last > pos_ && isBlank(data[last - 1]))
            --last;
        const QByteArrayView raw(data + pos_, last - pos_);
        checkItemLength(raw.size(), path_, itemLine, itemPlace);
        if (const FieldValue* same = known(itemPlace, false, raw)) {
            value = *same;
        } else {
            value = unquoted(raw, itemLine, itemPlace);
            keep(itemPlace, false, raw, value);
        }
        pos_ = end;
    }
    skipDelimiter();
    return value;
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
        FieldValue& item = items.emplaceBack(); // read in place
        if (!readPlainItem(item))
            item = readAnyItem();
    }
    if (!atEnd() && line_ == start)
        throw ExchangeError::refusal(ExchangeError::TypeMismatch,
                                  QStringLiteral("%1 の %2 行目の項目が %3 個を超えています").arg(shown()).arg(start).arg(count));
}

QList<FieldValue> ReadExchangeItems(ExchangeReader& file, int count) { return file.readItems(count); }
