#pragma once
#include "ExchangeRecords.h"

#include <QString>
#include <QVariantMap>

// The selections of the registration data exchange turned into WHERE clauses,
// every value of a selection bound.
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

} // namespace MDBManager
