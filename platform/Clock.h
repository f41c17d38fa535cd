#pragma once
#include <QDate>
#include <QDateTime>
#include <QString>
#include <optional>

// The clock the programs read; tests fix it.
namespace Clock {
QDateTime now();
inline QDate today() { return now().date(); }
// Today's date text: ten characters, year first, "yyyy/MM/dd".
QString todayText();
void setFixed(const QDateTime& dt);
void setFixed(const QDate& d);
void reset();
} // namespace Clock
