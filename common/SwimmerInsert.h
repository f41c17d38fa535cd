#pragma once
#include "Database.h"
#include "DirectQuery.h"

#include <QByteArray>
#include <QString>
#include <QStringEncoder>
#include <QStringList>
#include <QStringView>

#include <vector>

// The one prepared INSERT of the athletes' table (競技者情報), for the imports that
// add many athletes: the fields are named once and a row's values set by their
// place in that list (from 0). A row's texts go to the engine as UTF-8 from one
// buffer, whose room is kept from row to row, once the row is complete: every row
// sets each of its fields but those set with `keep`, which are bound at once and
// stay bound for every row. It works in the handle's transaction, if it has one.
class SwimmerInsert {
public:
    SwimmerInsert(Db& db, const QStringList& fields);

    void setNull(int place);
    void setText(int place, QStringView text);
    void setInteger(int place, qint64 value);
    void setReal(int place, double value);
    // The same value in every row (a copy bound now).
    void keepText(int place, QStringView text);

    // Forgets the texts of a row left unfinished.
    void newRow();
    // Adds the row; its key (SeqNo). A new row follows, added or not.
    qint64 insert();
    // The key of the row added last.
    qint64 lastKey() const { return q_.lastInsertId(); }

private:
    struct Text {
        int at;
        qsizetype start, size;
    };
    DirectQuery q_;
    QByteArray buffer_;
    std::vector<Text> texts_;
    QStringEncoder utf8_{QStringConverter::Utf8, QStringConverter::Flag::Stateless};
};
