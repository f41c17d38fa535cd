#pragma once
#include <QString>
#include <QByteArrayView>
#include <QStringView>
#include <QtGlobal>

#include <optional>

class AppError;
class Db;

// What a field of the main database holds, and the keys it gives out: the one set
// of limits that every path storing a value keeps to (the screens' saves, the
// imports) and that the restore's check of a backup (DatabaseCheck) asks of every
// value, so that whatever the program stores its own restore takes back, and
// nothing else.
//   text field       at most MaxText characters, none a control character
//                    (Text::isControl: what a one-line box never takes either)
//   Integer field    a whole number of the Long range
//   date-time field  a real date-time, or nothing
// The athletes' key SeqNo, given out by the database, runs from MinSwimmerKey and
// stays inside the Long range: the program takes -1 for "no athlete".
namespace FieldLimits {

constexpr int MaxText = 255;
constexpr qint64 MinLong = -2147483648LL;
constexpr qint64 MaxLong = 2147483647LL;
constexpr qint64 MinSwimmerKey = 1;

// The characters of a text as the database counts them: every one, a NUL too, and
// a character outside the Basic Multilingual Plane once.
qsizetype characters(QStringView text);

// Why a text is longer than a text field holds (MaxText characters), as the end
// of a message that names the value before it: "の値が長すぎます。(300 文字、最大
// 255 文字)". The one rule of the saves and the exports for a stored value shown
// whole: an exchange file's readers take no longer item, so a text that passes it
// is refused alike by the page's save and by every export, by its name.
// std::nullopt when it fits.
std::optional<QString> lengthProblem(QStringView text);

// Why a text does not fit a text field, as the end of a message that names the
// value before it: "の値が長すぎます。(300 文字、最大 255 文字)" or "の値に制御文字
// (U+0009) があります。". std::nullopt when it fits.
std::optional<QString> textProblem(QStringView text);

// The same for a text as stored, its UTF-8 bytes: bytes that are not UTF-8 (a
// stray continuation byte, a sequence cut short, an overlong form, a surrogate, a
// code past U+10FFFF) give "の値が UTF-8 の文字として読めません。".
std::optional<QString> storedTextProblem(QByteArrayView utf8);
// Whether the bytes are UTF-8 throughout.
bool isUtf8(QByteArrayView bytes);

// Where the first control character of a text stands; -1 when it holds none.
qsizetype firstControl(QStringView text);
// A control character as the messages name it: "制御文字 (U+0009)".
QString controlName(QChar c);

// The same test as SQL on a stored value, the field given as quoted SQL: 1 when the
// value is a text that does not fit (what follows a NUL counted too, bytes that are
// not UTF-8 included), else 0. The
// connection needs addSqlFunctions first.
QString textMisfitSql(const QString& field);
// Adds the SQL function of textMisfitSql to the handle's open connection.
void addSqlFunctions(Db& db);

// The highest key (SeqNo) the athletes' table holds or has given out (the engine's
// counter), on the caller's open database: the next athlete added gets the one after.
qint64 highestSwimmerKey(Db& db);

// Why `count` more athletes cannot be added (their keys would pass MaxLong): the
// refusal's text; std::nullopt when they can.
std::optional<QString> swimmerKeyProblem(Db& db, qint64 count);

// The refusal of an athlete that would get a key past MaxLong.
QString keyRangeText();
// The same as an error (overflow), for a path that raises its failures.
AppError keyRangeError();

} // namespace FieldLimits
