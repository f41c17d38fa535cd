#pragma once
#include <QString>
#include <exception>
#include <utility>

// The engine-like error numbers the system tells apart, by name: the database
// layer's, the dBASE reader's and every procedure that raises or answers one.
namespace DbError {
constexpr int Generic = 3000;        // any other failure of the database or its files
constexpr int NoCurrentRecord = 3021;
constexpr int DuplicateKey = 3022;   // a unique index would hold a value twice
constexpr int FileNotFound = 3024;   // the database file does not exist
constexpr int ReadOnly = 3027;       // the file or its folder cannot be written
constexpr int FileInUse = 3045;      // another program holds the file
constexpr int NoSuchTable = 3078;    // the input table or query cannot be found
constexpr int NoSuchField = 3265;    // item not found in this collection
constexpr int Damaged = 3343;        // the file is no database the engine can read
constexpr int Unconfirmed = 3043;    // done (a commit, a file put in place), but the disk did not confirm its last step
} // namespace DbError

// The program's own error numbers (not the database engine's), by name.
namespace RunError {
constexpr int InvalidCall = 5;          // a value the work cannot take
constexpr int Overflow = 6;             // a number beyond its range
constexpr int SubscriptOutOfRange = 9;  // an index outside its table
constexpr int TypeMismatch = 13;
constexpr int FileNotFound = 53;
constexpr int BadRecordLength = 59;     // a fixed-length record not of its length
constexpr int DiskFull = 61;
constexpr int InputPastEnd = 62;
constexpr int PermissionDenied = 70;
constexpr int DiskNotReady = 71;
constexpr int PathFileAccess = 75;
constexpr int PathNotFound = 76;
constexpr int InvalidUseOfNull = 94;
constexpr int PrinterError = 482;
} // namespace RunError

// The one error type of the system: an engine-like error number, its description
// and the source ("MDBManager::NewYearCheck") of the procedure that raised it.
class AppError : public std::exception {
public:
    AppError(int number, QString description, QString source = {})
        : number_(number), description_(std::move(description)), source_(std::move(source)),
          what_(description_.toUtf8()) {}

    int number() const { return number_; }
    const QString& description() const { return description_; }
    const QString& source() const { return source_; }
    const char* what() const noexcept override { return what_.constData(); }

    // The same error raised again by a procedure with its own source name.
    AppError withSource(const QString& source) const { return AppError(number_, description_, source); }

    // Whether the source names a procedure. The database layer signs its own errors
    // with its name alone ("Database"); a procedure that meets one raises it again
    // under its own name.
    bool namesProcedure() const { return !source_.isEmpty() && source_ != QLatin1String("Database"); }
    // The source, or `procedure` when the source names none.
    QString sourceOr(const QString& procedure) const { return namesProcedure() ? source_ : procedure; }

    // Text of the standard error box: description, two line breaks, source.
    QString boxText() const { return description_ + QStringLiteral("\n\n") + source_; }

private:
    int number_;
    QString description_;
    QString source_;
    QByteArray what_;
};

// Runs f; an AppError it raises is raised again under `source`, the name of the
// procedure that called it.
template <class F>
auto raisingAs(const QString& source, F&& f)
{
    try {
        return std::forward<F>(f)();
    } catch (const AppError& e) {
        throw e.withSource(source);
    }
}
