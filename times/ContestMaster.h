#pragma once
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "GridRows.h"
#include "TimesDb.h"

// The competition master CONTEST: its row count, the template row, the data
// check and the search by competition code.
namespace ContestMaster {

// Throws AppError (source "ContestMaster::rowCount").
int rowCount();

// Adds one template row for the user to overwrite in the grid. A row saved
// although the disk did not confirm the commit's last step (DbError::Unconfirmed)
// is added: the text that says so is returned, for the screen to show in place of
// the added message. Throws AppError (source "ContestMaster::addTemplateRow").
std::optional<QString> addTemplateRow();

// The grid of the master: CONTEST whole in key order, every field. Throws the
// database's AppError (the screen names itself as the source).
GridRows gridRows();
// Stores one field of the row with this key, as the grid's cell is typed: no row
// changes when the row is gone. Throws the database's AppError.
void setField(const QVariant& key, const QString& field, const QVariant& value);
// Whether the row with this key is still in CONTEST. A look-up that fails counts as
// stored, so that the save meets and reports the failure itself.
bool isStored(const QVariant& key);

// The messages of the rules a row fails, in rule order; a rule that tests every
// character gives one message per character that is not a digit.
QStringList rowFaults(const TimesDb::Contest& row);

// The question asked after each fault.
inline QString deleteQuestion() { return QStringLiteral(" 誤りのある該当の登録データの削除を行いますか。　"); }

struct CheckResult {
    enum Outcome {
        Empty,       // no row to check
        Deleted,     // a faulty row was deleted at the user's word; the check ended there
        Duplicate,   // a competition code occurs twice (the first pair found)
        Kept,        // no duplicate code, but faulty rows remain (each answered No)
        Clean,       // no fault and no duplicate code
    } outcome = Empty;
    QString duplicateCode;
    int keptRows = 0;   // the faulty rows the user kept
};
// The data check: every row's faults in stored order, each handed to `onFault`,
// which returns true to delete that row (the check then ends); then the sweep for
// a code held twice. Throws AppError (source "ContestMaster::dataCheck").
CheckResult dataCheck(const std::function<bool(const QString& fault)>& onFault);

// The message that reports a duplicate code (its box is titled "KAIRON/Win-Tim").
QString duplicateMessage(const QString& code);
// The message that ends a check whose faulty rows the user kept.
QString keptMessage(int rows);

struct SearchResult {
    QString message;                        // a refusal or the not-found message
    bool refused = false;                   // the typed code was refused (not looked up)
    std::optional<TimesDb::Contest> row;    // the row found
};
// The search by a typed competition code. Throws AppError (source "ContestMaster::search").
SearchResult search(const QString& typed);

} // namespace ContestMaster
