#pragma once
#include "ExchangeRecords.h"
#include "SwimmerPageFit.h"

#include <QList>
#include <QString>
#include <QVariantMap>
#include <functional>
#include <memory>

// The database side of the registration data exchange: the selections turned into
// WHERE clauses, the loaders that fill the exchange records, the stamps of the
// application status and the append of athletes taken in from a transfer file.
// Each procedure opens the main database for itself; called inside a caller's
// transaction it works in that transaction (the handles share one connection) and
// neither begins nor ends one. A failure is raised again with the procedure's
// source ("MDBManager::DBMLoadTeams").
namespace MDBManager {

// A WHERE clause with its bound values: every value of a selection reaches the
// statement as a parameter (":w1", ":w2", ...), never as statement text.
struct Where {
    QString clause;      // "" or "WHERE ... " (ending in one blank)
    QVariantMap values;  // placeholder -> value

    // A new placeholder holding the value.
    QString add(const QVariant& v);
};

// The clause of an organisation / athlete selection; empty when nothing is set.
Where DBMMakeWhere_Team(const TeamCriteria& criteria);
Where DBMMakeWhere_Swimmer(const SwimmerCriteria& criteria);
// One condition ending in " AND ", or an empty text; values go into `where` (a
// date text of a date condition in the form the date columns store).
QString DBMMakeDateCondition(const QString& column, const DateRange& range, Where& where);
QString DBMMakeFlagCondition(const QString& column, const DisciplineFilter& filter);
// The key condition: the rows whose organisation number and SeqNo are one of the
// keys (all the keys in one bound value).
QString DBMMakeKeyCondition(const ExportKeys& keys, Where& where);

// Appends the selected organisation rows, in organisation-number order, to the
// list; returns the number of rows loaded.
qint32 DBMLoadTeams(QList<TeamRecord>& list, const TeamCriteria& criteria);
// Appends the selected athletes, in order of organisation number and SeqNo; the
// private fields only when withPrivate is true. Returns the number loaded.
qint32 DBMLoadSwimmers(QList<SwimmerRecord>& list, const SwimmerCriteria& criteria, bool withPrivate);
// The same, each athlete handed to `each` as it is read instead of kept: an export
// streams every athlete without holding them all. An error `each` raises reaches
// the caller unchanged.
qint32 DBMLoadSwimmers(const SwimmerCriteria& criteria, bool withPrivate, const std::function<void(SwimmerRecord&)>& each);

// One athlete record as the loaders make it from a stored row of 競技者情報:
// `value(i)` gives the stored value of the i-th column of
// ExchangeLayout::SwimmerColumns() as the database layer reads it. The private
// fields only when withPrivate is true; a value that does not fit its field fails
// as in the loaders (without their source).
SwimmerRecord DBMSwimmerFromRow(const std::function<QVariant(int column)>& value, bool withPrivate);

// Stamps 申請ステータス and エクスポート日付 ("yyyy/mm/dd hh:mm:ss") of the
// selected rows.
void DBMSetAppStatus_Team(const TeamCriteria& criteria, int status, const QString& stamp);
// The same for athletes; a transfer (transferKind 1 mid-year, 2 annual) also marks
// them 異動済み "1" and 主副登録 "3".
void DBMSetAppStatus_Swimmer(const SwimmerCriteria& criteria, int status, const QString& stamp, qint16 transferKind);

// Appends one athlete row per record under the given organisation number, with
// application status 0, its values held to what the athlete page keeps
// (FitSwimmerItems), a kanji name, sex or birth date that holds nothing stored as
// no value (SamePerson::storedValue); an athlete that is one person with one
// stored (SamePerson) is refused as the table refuses a duplicate; returns
// the number of rows appended. An empty list opens
// nothing and returns 0. A row that would get a key past the key range is not
// added: FieldLimits::keyRangeError() is raised instead.
qint32 DBMSaveChanged(const QList<SwimmerRecord>& list, const QString& teamNo);

// The values of an appended athlete that are stored in a form of their own: the
// birth date as "yyyy/mm/dd" when it reads as a date, the empty text when it is
// blanks only (any other value as it is),
// the registration number without blanks at either end (SwimmerValues). A Null
// and an item left unset stay as they are.
FieldValue StoredBirthDate(const FieldValue& v);
FieldValue StoredRegistrationNumber(const FieldValue& v);

// What holding an athlete's values to the athlete page did: the values its rules
// emptied or adjusted (SwimmerPageFit::holdToPage) and the names of the fields
// cut to its boxes (SwimmerPageFit::fit).
struct SwimmerPageHold {
    SwimmerPageFit::PageRuleNotes rules;
    QStringList cut;
};

// An athlete line's 51 items held in place to what the athlete page keeps, as the
// append stores them: the page's rules first (the kanji name laid out as the page
// saves it, SwimmerPageFit::holdKanjiName; a registration number, an old
// number, a password it refuses emptied, the kana name in its saved form), then
// cut to its boxes (a value longer than its box, a grade or foot size the page
// has not), so that the page saves the athlete back unchanged.
SwimmerPageHold FitSwimmerItems(QList<FieldValue>& items);

// The append of DBMSaveChanged one athlete at a time, straight from the 51 items of
// its athlete file line: an import that reads its file line by line builds no
// record. Each line stores the row DBMSaveChanged stores for the record
// MFileManager::SwimmerFromItems makes of it. The main database is opened for the
// appender's life (in a caller's transaction, it works in that one); a failure
// is raised with DBMSaveChanged's source.
class SwimmerLineAppender {
public:
    explicit SwimmerLineAppender(const QString& teamNo);
    ~SwimmerLineAppender();
    SwimmerLineAppender(const SwimmerLineAppender&) = delete;
    SwimmerLineAppender& operator=(const SwimmerLineAppender&) = delete;

    // Appends the line's athlete; what holding it to the page did. An athlete
    // that is one person with a stored one, or one appended before it (SamePerson;
    // DbError::DuplicateKey), is not appended and the appender goes on with the
    // next line.
    SwimmerPageHold append(const QList<FieldValue>& items);
    // The key (SeqNo) of the athlete appended last.
    qint64 lastKey() const;

    struct Rows;

private:
    std::unique_ptr<Rows> rows_;
};

} // namespace MDBManager
