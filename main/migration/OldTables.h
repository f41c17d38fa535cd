#pragma once
#include "Database.h"
#include "DbaseTable.h"
#include "KanjiName.h"
#include "OldSwimmerRow.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

// The old MS-DOS edition's two dBASE IV tables, MASTERBK (one row per athlete) and
// TEAMBK (the organisation, first row only), and the rows of this system's records
// made from them. No screen; the database is not opened here.
namespace OldTables {

// Reads <folder>/MASTERBK.DBF or TEAMBK.DBF (the name without regard to letter
// case) and checks that every column the import reads is there. Fails with an
// AppError naming the file: missing folder or file, a malformed table, a missing
// column.
// MASTERBK is read a record at a time (it holds every athlete), TEAMBK whole.
std::unique_ptr<DbaseReader> openSwimmers(const QString& folder);
DbaseTable readTeam(const QString& folder);

// MASTERBK's rows as the athletes' rows the import stores (OldSwimmerRow), each
// column the import reads found once by its name and read by its place.
class SwimmerRows {
public:
    // `stamp`: the import's time stamp, given to the athletes whose 状態管理 is "3".
    SwimmerRows(const DbaseReader& swimmers, const QDateTime& stamp);

    // The old kanji name of the record the reader took last, and its layout.
    struct OldName {
        QString kanjiName;
        KanjiLayout layout;
    };
    // The row of the athlete of the record the reader took last, in `row`: an
    // athlete whose 状態管理 is "3" gets the stamp as エクスポート日付 (then
    // `registered` becomes true), the others none. 登録日付 is the time of the call.
    // An athlete without a kanji name (none, or blanks only) has none in 氏名漢字 and
    // 氏名編集.
    OldName read(OldSwimmerRow::Values& row, bool& registered) const;

private:
    const DbaseReader& swimmers_;
    QString stamp_;
    std::vector<int> places_; // of the columns, in the order of swimmerColumns()
};

// The fields of the organisation row from the first TEAMBK row: the organisation
// type chosen by the user (0-9); with `registered`, 登録管理 "1" and the stamp as
// エクスポート日付, otherwise 登録管理 "0" and エクスポート日付 untouched.
FieldValues teamFields(const DbaseTable& team, int teamType, bool registered, const QDateTime& stamp);

// Values of the first TEAMBK row the import needs besides the fields.
QString teamNumber(const DbaseTable& team);
QString teamName(const DbaseTable& team);
int responsibleDiscipline(const DbaseTable& team);
// What taking the scoreboard name カナ名 from the row's kana name cut, for the
// closing message (OldRecordRules::boardNameNote); empty when nothing was cut.
QString boardNameNote(const DbaseTable& team);

} // namespace OldTables
