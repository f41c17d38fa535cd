#pragma once
#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// A file that comes from outside the program (a floppy, a folder the user picked),
// or one the program keeps under a fixed name (its list of export folders and the
// list's lock, the settings file, the stamps beside an export, the databases and
// their side files, the backups), read or opened only when it is a regular file:
// the one way every such file is looked at. A file from outside is read whole into
// memory or a block at a time (Stream). Only a regular file is read: a named pipe would keep the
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

// What stands under `path` (following a symbolic link), without opening it: None
// for a regular file, Missing, NotRegular, or Unreadable (the folder above cannot
// be searched), with the errno of Missing and Unreadable in *error when given.
Fault status(const QString& path, int* error = nullptr);

// A file opened with the open(2) flags given (O_RDONLY, O_RDWR | O_CREAT ...), never
// waiting on a named pipe: fd is -1 and contents.fault says why when it is no
// regular file or cannot be opened, and contents.size the file's length when it
// is opened. The caller closes fd.
struct Opened {
    int fd = -1;
    Contents contents;
};
Opened open(const QString& path, int flags);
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

    // Reads `bytes` bytes at `at` into `into` without moving offset(), again where
    // a signal cut a read short: the bytes read (fewer at the end of the file), or
    // -1 with errno in error() when a read fails.
    qint64 readAt(char* into, qint64 bytes, qint64 at);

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
