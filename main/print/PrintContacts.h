#pragma once
#include "Database.h"

#include <QString>

// The persons the one-page forms print from the organisation record: the
// representative, the publicity person and the contact person of a discipline.
namespace PrintContacts {

struct Person {
    QString name, phone, zip, upper, lower, email;   // a field without a value: the empty text
                                                     // (zip: as printed, PostalCode::printed)
};

// The contact group of a discipline by its index on the registration screen
// (0 競泳, 1 飛込, 2 水球, 3 シンクロ, 4 日本泳法, 5 OWS): "競", "飛", "水", "シ",
// "日", "オ"; the empty text for any other index.
QString groupOf(int index);
// The index that 連絡責任 holds, read as every reader of it reads it
// (Text::wholeNumber, 0 to 5); -1 when it holds none of 0 to 5 (another number, a
// text that is no number, no value).
int responsibleIndex(const QVariant& stored);

// The person whose fields begin with `prefix`: "代表" (代表者, 代表電話, 代表郵便,
// 代表住所上, 代表住所下), "広報", or a contact group's "競連絡" (with its EMID).
// An empty prefix gives an empty person.
Person person(const DbRow& team, const QString& prefix);
// The responsible contact chosen by 連絡責任 (empty when it chooses none).
Person responsibleContact(const DbRow& team);

} // namespace PrintContacts
