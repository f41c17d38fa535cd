#pragma once
#include <QString>
#include <QStringList>
#include <optional>

// The athletes of the password tab: one list item per athlete (the kanji name,
// thirty half-width blanks and the SeqNo), by which a picked item finds its athlete
// again. Reads the current organisation's athletes, every athlete when
// `teamNo` is empty.
namespace PasswordLookup {

QString listItem(const QString& kanjiName, const QString& seqNo);

struct Listing {
    int swimmers = 0;            // athletes read, listed or not
    QStringList items;           // those not transferred out (異動済み holds a value other than "1")
};
// The athletes read are counted to WorkProgress as they come.
Listing ListSwimmers(const QString& teamNo);

struct Swimmer {
    QString name, number, birth, sex;   // a missing value is the empty text
    QString passwordCode;               // 機密保護 in its stored form; empty when none
};
// The first athlete whose item is `item`, transferred out or not.
std::optional<Swimmer> FindSwimmer(const QString& teamNo, const QString& item);

} // namespace PasswordLookup
