/*
 * Holds the time limits as fixed text rows and checks an entered time against one slot.
 * CheckTimeLimit turns the stroke text into a row index, picks the row by sex and course through
 * LimitTimeRow, maps the distance to a slot counted from 1, and compares the time text with that
 * slot's eight characters.
 */
#include "LimitTimes.h"

#include "AppError.h"
#include "Text.h"

#include <array>

namespace {

// One limit as its eight-character slot ("" = no limit: eight blanks).
QString slot(const char* t) { return Text::rightAlign(QString::fromLatin1(t), 8); }

// Joins the limits into one row, each in an eight-character slot; an empty limit gives eight
// blanks, so the later slots keep their place.
QString row(std::initializer_list<const char*> limits)
{
    QString r;
    for (const char* t : limits)
        r += slot(t);
    return r;
}

// [sex: 0 men, 1 women][course: 0 long, 1 short][stroke 0-4]
using Table = std::array<std::array<std::array<QString, 5>, 2>, 2>;

// Built by the lambda on the first call and kept for the rest of the run; a row may hold fewer
// than seven slots.
const Table& table()
{
    static const Table t = [] {
        Table x;
        // Men, long course.
        x[0][0] = {row({"5.00", "11.09", "25.22", "54.61", "1:55.18", "3:58.99", "7:37.21"}),
                   row({"7.00", "14.96", "27.52", "59.74"}),
                   row({"7.00", "14.02", "25.30", "1:05.60"}),
                   row({"6.00", "12.09", "26.27", "57.92"}),
                   row({"", "", "25.00", "1:00.73", "2:08.02"})};
        // Men, short course.
        x[0][1] = {row({"5.00", "11.14", "24.69", "53.74", "1:52.60", "3:57.11", "7:27.92"}),
                   row({"6.00", "12.33", "26.65", "58.04"}),
                   row({"7.00", "14.05", "29.86", "1:04.42"}),
                   row({"6.00", "11.98", "25.88", "57.34"}),
                   row({"", "", "25.00", "59.63", "2:05.08"})};
        // Women, long course.
        x[1][0] = {row({"5.00", "12.07", "27.49", "59.39", "2:04.40", "4:16.41", "8:09.47"}),
                   row({"7.00", "14.33", "25.27", "1:05.16"}),
                   row({"7.00", "15.87", "33.63", "1:12.06"}),
                   row({"6.00", "13.37", "29.39", "1:04.06"}),
                   row({"", "", "25.00", "1:06.42", "2:17.88"})};
        // Women, short course.
        x[1][1] = {row({"6.00", "12.51", "27.46", "59.69", "2:02.19", "4:08.85", "8:02.74"}),
                   row({"6.00", "13.79", "24.22", "59.74"}),
                   row({"7.00", "14.02", "30.30", "1:05.60"}),
                   row({"6.00", "12.09", "26.27", "57.92"}),
                   row({"", "", "25.00", "1:05.28", "2:17.48"})};
        return x;
    }();
    return t;
}

// Returns the slot counted from 1 ("25" gives 1, "1500" gives 7), or 0 when the text is not a
// listed distance, including " 50" with a leading blank.
int slotOfDistance(const QString& distance)
{
    for (int k = 0; k < 7; ++k)
        if (distance == SlotDistance(k))
            return k + 1;
    return 0;
}

} // namespace

QString SlotDistance(int slot)
{
    static const char* const distances[] = {"25", "50", "100", "200", "400", "800", "1500"};
    return slot >= 0 && slot < 7 ? QString::fromLatin1(distances[slot]) : QString();
}

QString LimitTimeRow(bool men, bool longCourse, int stroke)
{
    // Guards the array index: CheckTimeLimit reaches this with a whole stroke number that may
    // still be out of range, such as 7.
    if (stroke < 0 || stroke > 4)
        throw AppError(RunError::SubscriptOutOfRange, QStringLiteral("インデックスが有効範囲にありません。"), QStringLiteral("CheckTimeLimit"));
    return table()[men ? 0 : 1][longCourse ? 0 : 1][stroke];
}

TimeLimitResult CheckTimeLimit(const QString& time, const QString& course, const QString& stroke,
                               const QString& distance, const QString& sex)
{
    TimeLimitResult r;
    const double s = Text::val(stroke);
    const std::optional<int> strokeNo = Text::whole(s);
    // A stroke text with a fraction such as "1.5" is refused here, and so is a value that
    // Text::whole cannot turn into an int.
    if (!strokeNo || s != *strokeNo)
        throw AppError(RunError::SubscriptOutOfRange, QStringLiteral("インデックスが有効範囲にありません。"), QStringLiteral("CheckTimeLimit"));
    const QString limits = LimitTimeRow(sex == QLatin1String("1"), course == QLatin1String("1"), *strokeNo);
    const int k = slotOfDistance(distance);
    // No known distance: the result holds an empty limit and is not refused.
    if (k == 0)
        return r;
    // Example: women, long course, stroke "2", distance "400" gives k = 5, but that row has only
    // four slots (32 characters), so mid returns an empty text and no limit applies.
    r.limit = limits.mid(8 * (k - 1), 8);
    // Time texts of one layout order by value when compared character by
    // character: blank before the point before digits before the colon.
    if (!Text::trim(r.limit).isEmpty() && time < r.limit)
        r.refused = true;
    return r;
}
