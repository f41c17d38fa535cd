#pragma once
#include "ExchangeRecords.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <functional>

// The database side of the registration data exchange: the loaders that fill the
// exchange records from the selections (ExchangeSelections) and the stamps of the
// application status.
// Each procedure opens the main database for itself; called inside a caller's
// transaction it works in that transaction (the handles share one connection) and
// neither begins nor ends one. A failure is raised again with the procedure's
// source ("MDBManager::DBMLoadTeams").
namespace MDBManager {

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

} // namespace MDBManager
