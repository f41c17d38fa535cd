#pragma once
#include "ExchangeRecords.h"
#include "SwimmerLineFit.h"

#include <QList>
#include <QString>
#include <memory>

// The append of athletes taken in from an athlete file, under one organisation.
// The main database is opened for the append; called inside a caller's
// transaction it works in that transaction (the handles share one connection) and
// neither begins nor ends one. A failure is raised again with the procedure's
// source ("MDBManager::DBMSaveChanged").
namespace MDBManager {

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
