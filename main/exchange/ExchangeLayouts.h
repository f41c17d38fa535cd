#pragma once
#include "FieldValue.h"

#include <QList>
#include <QString>
#include <QStringList>

class Query;

// The names and column layouts of the exchange files.
namespace ExchangeLayout {

// The names the writers create (the readers find them in any letter case).
inline QString TeamFile() { return QStringLiteral("Teamdt.csv"); }
inline QString SwimmerFile() { return QStringLiteral("Krnmerdt.csv"); }
inline QString EntryFile() { return QStringLiteral("RIZARUTO.csv"); }
inline QString RelayFile() { return QStringLiteral("RELAYENT.csv"); }
inline QString VersionFile() { return QStringLiteral("KrnVerDat.txt"); }
inline QString RegistrationNumberFile() { return QStringLiteral("Kaironno.txt"); }
// Every name the writers create.
inline QStringList WrittenFiles() { return {TeamFile(), SwimmerFile(), EntryFile(), RelayFile(), VersionFile()}; }

// Organisation file: 85 columns, header texts = the fields of 登録団体情報 (the
// fee columns stand 専 before 大, as in the table).
const QStringList& TeamColumns();
// Athlete file: the 51 header texts ("状管理W" half-width) and the 51 fields of
// 競技者情報 they carry ("状管理Ｗ"), in file order (エクスポート日付, 異動済み, 予備２０ last).
const QStringList& SwimmerHeader();
const QStringList& SwimmerColumns();
// The place (from 0) of a field of 競技者情報 among SwimmerColumns(); fails with
// "item not found" for a name that is not one of them.
int SwimmerColumn(QStringView field);
// Entry file: 14 fields of 競技者情報. Relay file: the 16 fields of リレーエントリー.
const QStringList& EntryColumns();
const QStringList& RelayColumns();

// The header line's items: the names as texts.
QList<FieldValue> HeaderItems(const QStringList& names);

// The items of a database row, each field in the form of its column's kind in the
// schema (a text, a number, a date, #NULL# for a field without a value).
QList<FieldValue> RowItems(const Query& row, const QString& table, const QStringList& columns);

// The organisation line of the competition-entry floppy, which goes to competition
// organisers: the 85 fields by value, except column 74 (the stored system-password
// code), which is written as the empty text and keeps its place.
QList<FieldValue> EntryFloppyTeamItems(const Query& row);

} // namespace ExchangeLayout
