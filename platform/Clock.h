#pragma once
#include <QDate>
#include <QDateTime>
#include <QString>
#include <optional>

// The clock the programs read; tests fix it.
namespace Clock {
QDateTime now();
// The instant of now() in milliseconds since 1970 (UTC), read without converting
// to the local time: cheap enough to ask for every record of a long run.
qint64 msecsSinceEpoch();
inline QDate today() { return now().date(); }
// Today's date text: ten characters, year first, "yyyy/MM/dd".
QString todayText();
void setFixed(const QDateTime& dt);
void setFixed(const QDate& d);
void reset();
} // namespace Clock
