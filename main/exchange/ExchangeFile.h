#pragma once
#include "FieldLimits.h"
#include "FieldValue.h"
#include "RegularFile.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

// The exchange files' dialect: code page 932 text, lines of items separated by
// single commas and ended by CR LF (the last line too). An item's form follows
// the kind of its value:
//   text            "characters"      (nothing escaped; "" for the empty text)
//   number          12   -3   1.5
//   date and time   #2002-04-23 10:05:00#   #2002-04-23#   #10:05:00#
//   Null            #NULL#
//   true / false    #TRUE#  #FALSE#
//   unset           nothing: the commas on both sides stand together
//
// Files are found in their folder without regard to letter case (the floppies were
// FAT: "TEAMDT.CSV" is Teamdt.csv).

namespace ExchangeFile {

// The largest exchange file read whole into records: 256 MiB. The longest athlete
// line (every private column and both time columns full) is under 1.5 KB, so this
// holds more than 170,000 athletes. A reader that keeps nothing of a line once it
// has passed it (the transfer import and its preview) reads a file of any length
// (AnyLength).
constexpr qint64 MaxFileBytes = 256LL * 1024 * 1024;
constexpr qint64 AnyLength = -1;

// The longest item read, in bytes between its delimiters (or its quotes): a field
// holds at most FieldLimits::MaxText characters and a code page 932 character
// takes one or two bytes, so a longer item belongs to no field.
constexpr qsizetype MaxItemBytes = 2 * FieldLimits::MaxText;

// The file named by `path` (a folder and a file name), found in its folder without
// regard to the case of the file name; the exact name is preferred. Fails with
// "path not found" when the folder does not exist, "file not found" when no such
// file is in it, and "path/file access" when the name is a folder, a device or a
// named pipe (only regular files are exchange files).
QString find(const QString& path);

// Why a text cannot be written as an item (a double quote, a line break, a
// character without a code page 932 form), or an empty text when it can.
QString unwritableReason(const QString& text);

} // namespace ExchangeFile

// Writes one exchange file. Lines are collected first and checked as they come;
// commit() then writes them as a set of one file (StagedFiles), so that the name
// only ever holds a complete file. A file of the same name in another letter case
// is replaced.
class ExchangeWriter {
public:
    explicit ExchangeWriter(const QString& path);

    // The column names and the record being written, for the message of a value
    // that cannot be written ("団体番号 01123 の「団体名」…").
    void setColumns(const QStringList& names) { columns_ = names; }
    void setRecord(const QString& label) { record_ = label; }

    // Adds one line: the items, commas between them, CR LF. Fails, before anything
    // is written to disk, when a text item cannot be carried by the dialect.
    void writeLine(const QList<FieldValue>& items);
    // Adds one line composed elsewhere in the file's bytes (the items with commas
    // between them, no line end); the caller has checked its items as writeLine
    // checks its own.
    void writeLineBytes(QByteArrayView items);

    const QByteArray& bytes() const { return data_; }

    // From now on the lines are handed to `sink` in blocks as they are written
    // instead of being kept for commit(): a long file is never held whole.
    // flush() hands on the lines still held.
    void streamTo(std::function<void(const QByteArray&)> sink) { sink_ = std::move(sink); }
    void flush();

    // Writes the file (temporary name, then rename). Fails with the platform's file
    // error; the final name is then left as it was.
    void commit();

    const QString& path() const { return path_; }

private:
    QString path_;
    QStringList columns_;
    QString record_;
    QByteArray data_;
    std::function<void(const QByteArray&)> sink_;
};

// One line through a writer (the header line's items are the column names as texts).
void WriteExchangeLine(ExchangeWriter& file, const QList<FieldValue>& items);

// Reads an exchange file item by item. Items are taken by count: a comma or a line
// end closes an item, a quoted item runs to its closing quote, and line ends count
// like commas, so a short line takes its missing items from the next one. The file
// is read a block at a time: only the block in hand is held, whatever the file's
// length.
class ExchangeReader {
public:
    // Opens the file (found without regard to case); fails with "file not found",
    // and naming the file when it is no regular file or larger than `limit` bytes
    // (ExchangeFile::AnyLength: no limit).
    explicit ExchangeReader(const QString& path, qint64 limit = ExchangeFile::MaxFileBytes);

    // For a reader that only shows the file: a control character in an item reads
    // as a half-width blank instead of failing (a file edited in a spreadsheet can
    // carry a tab). A reader whose items are stored keeps refusing it.
    void showControlsAsBlanks()
    {
        controlsAsBlanks_ = true;
        known_.clear(); // read with the rule before
    }

    bool atEnd() { return !fill(1); }
    // The next item; fails with "input past end of file" at the end of the file, and
    // with "type mismatch", naming the file, the line and the item, when the item is
    // longer than ExchangeFile::MaxItemBytes (checked before anything else looks at
    // it), or when a text item holds a control character (no field holds one; a tab
    // or blank around an unquoted item is no part of it), unless the reader shows
    // controls as blanks. A failed read of the file fails naming it.
    FieldValue readItem();
    QList<FieldValue> readItems(int count);
    // The items of one whole line: fails, naming the file and the line, when the
    // line holds fewer items ("input past end of file") or more ("type mismatch").
    QList<FieldValue> readLine(int count);
    // The same into `items`, whose room is reused from line to line.
    void readItems(int count, QList<FieldValue>& items);
    void readLine(int count, QList<FieldValue>& items);
    // The line the next item starts on (from 1).
    int line() const { return line_; }
    // How many more lines of `items` items the rest of the file can hold at most:
    // each ends in a line break (the last may not) and separates its items by commas.
    // The rest of the file is looked through once more for it (not held).
    qsizetype linesLeftAtMost(int items);
    const QString& path() const { return path_; }

private:
    // Whether `need` bytes are held from pos_ on, read on through the file where fewer are.
    bool fill(qsizetype need) { return data_.size() - pos_ >= need || fillMore(need); }
    bool fillMore(qsizetype need);
    qint64 passTo(bool quoted, qint64& solid);
    [[noreturn]] void refuse(const RegularFile::Contents& why) const;
    void skipDelimiter();
    // The next item when it is in a plain form most items take, whole in the block
    // in hand with its delimiter (read past): a quoted text without blanks around
    // its quotes, nothing, #NULL# or a whole number. False, with nothing read, for
    // any other item: readAnyItem() reads every form and tells every fault.
    bool readPlainItem(FieldValue& out);
    // Whether a quoted item's bytes hold a line break (`ascii`: they are all
    // printable ASCII, so hold none).
    static bool holdsLineBreak(QByteArrayView raw, bool ascii);
    // The text between the quotes of the item at the place read now, from the
    // repeat cache or decoded, into `out`.
    void quotedText(QByteArrayView raw, bool ascii, FieldValue& out);
    FieldValue readAnyItem();
    QString decode(QByteArrayView bytes, int line, int item) const;
    // The same for bytes that are not all printable ASCII.
    QString decodeCodePage(QByteArrayView bytes, int line, int item) const;
    FieldValue unquoted(QByteArrayView raw, int line, int item) const;

    // The item read last at each place of a line, by its bytes: an item that
    // repeats the one above it (a code, a blank field, a constant) takes its value
    // without being converted again. A place whose items keep changing (a name, a
    // number) is let alone for a stretch of lines, then watched again: holding and
    // comparing its items would only cost.
    struct Known {
        QByteArray raw;
        FieldValue value;
        bool quoted = false;
        bool held = false;
        quint8 misses = 0; // the items in a row that differed from the one held
        quint8 resting = 0; // the items still let alone
    };
    const FieldValue* known(int place, bool quoted, QByteArrayView raw);
    void keep(int place, bool quoted, QByteArrayView raw, const FieldValue& value);
    std::vector<Known> known_;

    QString path_;
    RegularFile::Stream file_;
    qint64 limit_;
    QByteArray data_; // the block in hand: the bytes from pos_ on are still to be read
    qsizetype pos_ = 0;
    bool ended_ = false; // the file's last byte is in data_
    int line_ = 1;
    int item_ = 1; // the next item's place on its line (from 1)
    bool controlsAsBlanks_ = false;
};

QList<FieldValue> ReadExchangeItems(ExchangeReader& file, int count);
