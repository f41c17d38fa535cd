#pragma once
#include <QList>
#include <QMap>
#include <QString>
#include <QVariant>
#include <QWidget>
#include <array>

#include "ScreenProbe.h"
#include "TestSupport.h"

// What TOKEI sets up at its start: the fonts its screens are drawn with, the title
// of its error boxes and its screens in the navigation table.
void startAsTokei();

// A fresh program folder with the main, template and times databases.
class TimesFolder : public TestFolder {
public:
    TimesFolder();
};

// An athlete row of the main database.
struct SwimmerRow {
    QString regNo;
    QString sex;
    QString longTimes;
    QString shortTimes;
    QString height = QStringLiteral("170.0");
    QString weight = QStringLiteral("60.0");
    QString team = QStringLiteral("01001");
};
void addSwimmer(const SwimmerRow& a);
// The first organisation row's competition number and course.
void addTeam(const QVariant& competitionNo, const QVariant& course);

// A registered time string: 22 slots of eight characters, the given events'
// times right-aligned in theirs, blanks elsewhere.
QString timeString(const QMap<int, QString>& times);

// A row of a times table as stored.
struct StoredRow {
    qint64 key = 0;
    QVariant regNo;
    QVariant competitionNo;
    std::array<QVariant, 4> codes;
    std::array<QVariant, 4> times;
    QVariant height;
    QVariant weight;
    bool operator==(const StoredRow&) const = default;
};
QList<StoredRow> storedRows(const QString& table);
// Adds a row to a times table: field name to value (fields left out hold no value).
void addStoredRow(const QString& table, const QVariantMap& fields);
// Adds a CONTEST row: field name to value.
qint64 addContest(const QVariantMap& fields);
int timesRowCount(const QString& table);
// One field of every CONTEST row in stored order.
QStringList contestField(const QString& field);

// The stored row in a readable form for failure messages.
QString describe(const StoredRow& r);


// The caption of every window and the title of every box of TOKEI.
inline const QString kTitle = QStringLiteral("KAIRON/Win-Time");

// The next box expected: a notice (exclamation, OK) with this text and title.
void expectNotice(const QString& text, const QString& title = kTitle);

