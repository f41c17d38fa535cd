#pragma once
#include <QString>

// The validity limits of swimming times: for each sex and course one row per
// stroke (0 自由形, 1 背泳ぎ, 2 平泳ぎ, 3 バタフライ, 4 個人メドレー), each row a text
// of eight-character slots in the time-text layout, slot k (from 1) holding the
// limit of distance k (25, 50, 100, 200, 400, 800, 1500 m). A slot of eight
// blanks, or a slot past the end of the row, holds no limit.

struct TimeLimitResult {
    QString limit;          // the eight-character slot used; empty when none applies
    bool refused = false;   // the time is strictly below the limit
};

// The limit check of the time-entry control. All arguments are texts:
// time       the eight-character time text;
// course     "1" long course, anything else short course;
// stroke     "0" to "4" (the empty text counts as "0");
// distance   "25", "50", "100", "200", "400", "800" or "1500" (anything else: no limit);
// sex        "1" men, anything else women.
// A stroke outside 0 to 4 raises AppError 9 (subscript out of range).
TimeLimitResult CheckTimeLimit(const QString& time, const QString& course, const QString& stroke,
                               const QString& distance, const QString& sex);

// The distance of slot k (from 0) of a row: "25", "50", ... "1500"; the empty
// text outside 0 to 6.
QString SlotDistance(int slot);

// The row of limits for sex, course and stroke as above (stroke 0 to 4).
QString LimitTimeRow(bool men, bool longCourse, int stroke);
