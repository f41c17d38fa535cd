#pragma once
#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// A file that comes from outside the program (a floppy, a folder the user picked),
// read whole into memory or a block at a time (Stream). Only a regular file is read: a named pipe would keep the
// reader waiting for a writer and a device (a link to /dev/zero) never ends, so both
// are refused, as is a folder, before a byte is read. A file larger than the
// caller's limit for its kind is refused too: no real file of that kind is so
// large, and reading it would only fill the memory.
namespace RegularFile {

enum class Fault {
    None,
    Missing,     // no such file (error: errno)
    NotRegular,  // a folder, a device, a named pipe, a socket
    TooLarge,    // more bytes than the limit (size: the bytes found, at least limit + 1)
    Unreadable,  // open or read failed otherwise (error: errno)
};

struct Contents {
    QByteArray data;
    Fault fault = Fault::None;
    int error = 0;
    qint64 size = 0;
};

Contents read(const QString& path, qint64 limit);
// The first `bytes` bytes of the file (fewer when it is shorter) and, in size, the
// whole file's length; refused as read() refuses, but never too large.
Contents head(const QString& path, qint64 bytes);

// A regular file read a block at a time, for a reader that goes through a file of
// any length without holding it: opened as read() opens it (a folder, a device, a
// named pipe refused before a byte is read; `fault` and `error` tell why), with no
// limit on its length.
class Stream {
public:
    explicit Stream(const QString& path);
    ~Stream();
    Stream(Stream&& other) noexcept;
    Stream& operator=(Stream&&) = delete;
    Stream(const Stream&) = delete;
    Stream& operator=(const Stream&) = delete;

    // Why the file could not be opened (Fault::None: it is open), as Contents tells
    // it for refused().
    const Contents& opened() const { return opened_; }
    // Its length when it was opened.
    qint64 size() const { return opened_.size; }

    // Appends the next bytes of the file, at most `most`, to `into`; false with
    // errno in error() when a read fails. At the end of the file nothing is added.
    bool readMore(QByteArray& into, qint64 most);
    // The bytes read so far.
    qint64 offset() const { return offset_; }
    int error() const { return error_; }

    // The bytes from offset() to the end of the file counted, and how many of them
    // are `byte`, read again from the file without moving offset(); false with
    // errno in error() when a read fails.
    bool countAhead(char byte, qint64& bytes, qint64& found);

private:
    int fd_ = -1;
    Contents opened_;
    qint64 offset_ = 0;
    int error_ = 0;
};

// Opens the file for reading a part at a time when it is a regular file (refused as
// read() refuses, but never too large): the descriptor, which the caller closes,
// and in c.size the file's length; -1 with the fault in `c` otherwise.
int open(const QString& path, Contents& c);

// Why a file that read() or head() refused cannot be read: the program's error
// number for it (RunError) and the text, in the program's words, naming the file as
// `shown` (empty: the text names no file, for a caller that names it before);
// `kind` names what the file should have been ("交換ファイル") for the size limit.
// The one account of every fault for every reader.
struct Refused {
    int number = 0;
    QString text;
};
Refused refused(const Contents& c, const QString& shown, const QString& kind, qint64 limit);

// Writes every byte to an open descriptor, again where a signal cut a write short;
// false with errno set when a write fails.
bool writeAll(int fd, QByteArrayView data);

} // namespace RegularFile
