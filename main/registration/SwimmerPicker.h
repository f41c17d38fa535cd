#pragma once
#include <QHash>
#include <QString>
#include <QStringList>
#include "Text.h"
#include <optional>
#include <vector>

namespace SwimmerPicker {

// The picker items of an organisation's athletes (every athlete for the empty
// number) in the order of 男女性別, then 氏名カナ in Japanese dictionary order:
// 氏名漢字 trimmed, one blank, 生年月日 as the page shows it (SwimmerValues::
// birthDate: "84/09/12" is 1984/09/12), 30 blanks and SeqNo.
QStringList items(const QString& teamNo);

// One item's text, of the stored name and birth date.
QString itemText(const QString& kanjiName, const QString& birthDate, qint64 seqNo);

// The SeqNo an item ends in; nothing when it ends in no number.
std::optional<qint64> seqNoOf(const QString& item);

// The items of items() with what they are sorted by, so that a saved or deleted
// athlete moves one item instead of the whole list being read and sorted again.
class List {
public:
    // The organisation's athletes as items() reads and sorts them.
    static List read(const QString& teamNo);

    bool isFor(const QString& teamNo) const { return read_ && teamNo_ == teamNo; }
    qsizetype size() const { return qsizetype(rows_.size()); }
    QStringList items() const;
    // Of the items read or put in since, the widest part before the 30 blanks (the
    // kanji name and birth date the list shows), by display width.
    const QString& widestShown() const { return widest_; }
    // The narrowest such part with the 30 blanks after it: the list shows no more,
    // so that no item's SeqNo comes into sight.
    QString narrowestWithBlanks() const { return narrowest_ + Text::keyGap(); }

    // What refresh() did: the index the athlete's old item was taken from and the
    // index its new item was put at (each -1 when there was none).
    // othersAdded: athletes were numbered since the list was read besides this one
    // (added by other work; the list lacks them).
    struct Change {
        qsizetype removed = -1;
        qsizetype inserted = -1;
        QString item;
        bool othersAdded = false;
    };
    // The athlete with this SeqNo as the database now holds it: its old item out,
    // its new item in where items() would put it (nowhere when the row is gone or
    // belongs to another organisation).
    Change refresh(qint64 seqNo);

private:
    struct Row {
        QString sex, kana, item;
        qint64 seqNo = 0;
    };
    // Sex code by its characters, kana name in dictionary order, stored order.
    static bool before(const Row& a, const Row& b);

    // The width of an item's shown part, in bytes of code page 932.
    int cellsOf(QStringView shown);
    void noteShown(QStringView shown);

    QString teamNo_;
    QString widest_, narrowest_;
    int widestCells_ = -1;
    int narrowestCells_ = -1;
    QHash<char32_t, int> charCells_;
    bool read_ = false;
    std::vector<Row> rows_;
    // The highest SeqNo the database had given out when the list was last read or
    // refreshed.
    qint64 lastSeqNo_ = 0;
};

} // namespace SwimmerPicker
