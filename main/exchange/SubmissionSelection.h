#pragma once
#include "Database.h"
#include "ExchangeRecords.h"
#include "PackedTexts.h"
#include "Refusal.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>

// The choice of the athletes that go into a registration or transfer submission:
// the rows of the two athlete lists and of the relay list as the system menu shows
// them, the export keys built from the chosen list, the newest export date and the
// condition that moves athletes to the chosen list. Nothing here touches a screen.
namespace SubmissionSelection {

// The twelve cells of an athlete row (index 0 = column 1): 登録番号, 漢字氏名, 性別,
// 生年月日, 主副, 学種, 学年, 種別, エクスポート日付, No (SeqNo), 異動済, and the
// athlete's own organisation number (団体番号), which the lists keep in a hidden
// column. The row is packed as the list keeps it, which takes it as it is.
using SwimmerRow = PackedTexts;
constexpr int SwimmerRowCells = 12;
// The seven cells of a relay row: 種目, 性別, クラス, 距離, チーム名, 電光, タイム.
using RelayRow = std::array<QString, 7>;

// Column numbers (from 1) the page works with.
constexpr int ColNumber = 1;
constexpr int ColMainSub = 5;
constexpr int ColExportDate = 9;
constexpr int ColSeqNo = 10;
constexpr int ColTransferred = 11;
constexpr int ColTeamNo = 12;

// What the lists are refilled from.
struct Lists {
    // The athletes of the organisation not transferred out, in the order read,
    // those registered neither main nor sub ("外") included: the lists have room
    // for all of them, and the page leaves the "外" rows empty.
    QList<SwimmerRow> swimmers;
    // The organisation's relay teams in the order read (none for an empty number).
    QList<RelayRow> relays;
};

// Reads the athletes of organisation `teamNo` (of every organisation when it is
// empty) whose 異動済み is "1" neither nor Null, and the organisation's relay teams.
// Only the columns the lists show are read; the athletes read so far are told to
// WorkProgress as they come.
Lists LoadSubmissionLists(const QString& teamNo);

bool isOffered(const SwimmerRow& row);          // 主副 "主" or "副"

// The athletes the lists of organisation `teamNo` (every organisation's when it is
// empty) show but never offer for the registration submission because their kind
// of registration, as the page reads it (SwimmerValues::registrationKind), is
// none of 1 to 3 (none stored, or a value the page does not take): each named as
// the messages name a person, in stored order. A registration submission names
// them in its closing message, so that no athlete is left out unsaid.
QStringList UnofferedSwimmers(Db& db, const QString& teamNo);

// A column of the chosen list read row by row (rows from 1).
using ListColumn = std::function<QString(int row)>;
// The export keys of the chosen list: one per row from the top, (the row's own
// organisation number, the number in column 10), up to the first row whose column
// 10 is blank and at most `rows` rows, so that a list of several organisations'
// athletes keys each athlete with its own. The keys come in SeqNo order.
ExportKeys BuildExportKeys(int rows, const ListColumn& seqNo, const ListColumn& teamNo);

// The newest エクスポート日付 of any athlete, of every organisation and transferred
// ones included: the date of the installation's last submission, in the form of
// column 9; the empty text when none has one.
QString GetLastExportDate();

// The athletes a condition moves to the chosen list.
struct ConditionMove {
    bool named = false;        // the text names a condition (any other moves nothing)
    bool all = false;          // "ALL": every athlete, as the move-all button does
    QList<int> rows;           // otherwise the rows (from 1) that meet the test
    std::optional<Notice> notice;  // a notice instead of a move
};
// The condition as the box holds it, exactly and untrimmed ("ALL", "未提出",
// "前回", "未提出＋前回", "異動済み"; any other text moves nothing), the two
// columns of the athlete list's filled rows that the tests read, row by row
// (エクスポート日付, column 9, and 異動済, column 11), and the newest export date.
ConditionMove RowsForCondition(const QString& condition, const QStringList& exportDates,
                               const QStringList& transferred, const QString& lastExportDate);

} // namespace SubmissionSelection
