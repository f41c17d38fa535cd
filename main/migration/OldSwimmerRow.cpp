/*
 * Gives the athlete row's field names by place, and lends the fields the athlete page's rules read
 * to those rules and takes them back. A PageFields constructor matches each row field's name
 * against SwimmerPageFit::fieldsRead and keeps matching pairs of places. hold copies those values
 * into the page's values, runs OldRecordRules::holdToSwimmerPage, then copies back only the values
 * the rules marked changed. The names must stay in the Field enum's order, since both index the
 * same row.
 */
#include "OldSwimmerRow.h"

#include "SwimmerPageFit.h"

namespace OldSwimmerRow {

const std::array<QString, Count>& names()
{
    // Built on the first call and kept; entry f must be the table name of Field f, or a field
    // would be lent under another's name and its value stored in the wrong place.
    static const std::array<QString, Count> n = {
        QStringLiteral("登録番号"), QStringLiteral("団体番号"), QStringLiteral("主副登録"), QStringLiteral("選手種目"),
        QStringLiteral("旧登番号"), QStringLiteral("氏名カナ"), QStringLiteral("氏名漢字"), QStringLiteral("氏名編集"),
        QStringLiteral("氏名境界"), QStringLiteral("男女性別"), QStringLiteral("生年月日"), QStringLiteral("選手学種"),
        QStringLiteral("選手学年"), QStringLiteral("自宅郵便"), QStringLiteral("自宅住前"), QStringLiteral("自宅住後"),
        QStringLiteral("勤務郵便"), QStringLiteral("勤務住前"), QStringLiteral("勤務住後"), QStringLiteral("自宅電話"),
        QStringLiteral("勤務電話"), QStringLiteral("大会TIME"), QStringLiteral("長水TIME"), QStringLiteral("短水TIME"),
        QStringLiteral("大会申込"), QStringLiteral("機密保護"), QStringLiteral("状態管理"), QStringLiteral("エクスポート日付"),
        QStringLiteral("状管理Ｗ"), QStringLiteral("反映キー"), QStringLiteral("登録日付"), QStringLiteral("選手身長"),
        QStringLiteral("選手体重"), QStringLiteral("選手血液"), QStringLiteral("選手足長"), QStringLiteral("予備２０"),
    };
    return n;
}

PageFields::PageFields()
{
    const QStringList& read = SwimmerPageFit::fieldsRead();
    // A field the rules never read is not lent (indexOf gives -1), so lent_ and places_ always
    // grow together and stay the same length.
    for (int f = 0; f < Count; ++f)
        if (const qsizetype place = read.indexOf(names()[size_t(f)]); place >= 0) {
            lent_.push_back(Field(f));
            places_.push_back(SwimmerPageFit::Field(place));
        }
}

OldRecordRules::PageRuleNotes PageFields::hold(Values& row, const QString& oldKanjiName, const KanjiLayout& layout)
{
    // Cleared on every call so that no text or changed mark of the previous row carries over into
    // this one.
    values_ = {};
    for (size_t k = 0; k < lent_.size(); ++k) {
        SwimmerPageFit::PageValue& v = values_[places_[k]];
        const QString& value = row[size_t(lent_[k])];
        // The kanji name that holds none is lent as a value of none, as the rules
        // pass over such a value; every other field as its text.
        if (value.isNull() && (lent_[k] == Kanji || lent_[k] == KanjiEdit)) {
            v.state = SwimmerPageFit::PageValue::Null;
        } else {
            v.state = SwimmerPageFit::PageValue::Text;
            v.text = value;
        }
    }
    const OldRecordRules::PageRuleNotes notes = OldRecordRules::holdToSwimmerPage(values_, oldKanjiName, layout);
    // Only values marked changed go back, so a field the rules left alone keeps its own text,
    // including a kanji name lent as Null.
    for (size_t k = 0; k < lent_.size(); ++k)
        if (const SwimmerPageFit::PageValue& v = values_[places_[k]]; v.changed)
            row[size_t(lent_[k])] = v.text;
    return notes;
}

} // namespace OldSwimmerRow
