/*
 * Holds the column layouts of the exchange files and turns names and database rows into item
 * lists. Each layout is built once, on the first call, into a function-local static, and callers
 * get a reference to that one list. The athlete field list is derived from the athlete header, not
 * written out again. Rows are converted field by field by the kinds of their columns, so an item's
 * form follows the schema rather than the stored value.
 */
#include "ExchangeLayouts.h"

#include "AppError.h"
#include "ColumnKinds.h"
#include "Database.h"

namespace {

// Converts each literal from UTF-8 and keeps the given order, which is the file's column order.
QStringList fromUtf8(std::initializer_list<const char*> names)
{
    QStringList out;
    for (const char* n : names)
        out.append(QString::fromUtf8(n));
    return out;
}

} // namespace

namespace ExchangeLayout {

const QStringList& TeamColumns()
{
    // 85 names; index 73 is 機密保護, which EntryFloppyTeamItems blanks by that index. Moving or
    // inserting a name here shifts it.
    static const QStringList c = fromUtf8({
        "団体番号", "所属区分", "種別", "団体名", "団体名カナ", "略称", "カナ名",
        "代表者", "代表郵便", "代表住所上", "代表住所下", "代表電話",
        "広報者", "広報郵便", "広報住所上", "広報住所下", "広報電話",
        "競連絡者", "競連絡郵便", "競連絡住所上", "競連絡住所下", "競連絡電話", "競連絡EMID",
        "水連絡者", "水連絡郵便", "水連絡住所上", "水連絡住所下", "水連絡電話", "水連絡EMID",
        "飛連絡者", "飛連絡郵便", "飛連絡住所上", "飛連絡住所下", "飛連絡電話", "飛連絡EMID",
        "シ連絡者", "シ連絡郵便", "シ連絡住所上", "シ連絡住所下", "シ連絡電話", "シ連絡EMID",
        "日連絡者", "日連絡郵便", "日連絡住所上", "日連絡住所下", "日連絡電話", "日連絡EMID",
        "オ連絡者", "オ連絡郵便", "オ連絡住所上", "オ連絡住所下", "オ連絡電話", "オ連絡EMID",
        "所有者名", "団体費用",
        "学登録費", "中登録費", "高登録費", "専登録費", "大登録費", "般登録費",
        "登録年度", "男登録数", "女登録数", "男副登録", "女副登録", "大会番号",
        "大参加費", "個参加費", "Ｒ参加費", "エ制限数", "エ長短種", "エ使用種",
        "機密保護", "基本動作", "登録回数", "登録管理", "使用日付", "使用回数", "連絡責任",
        "公認コーチ氏名", "登録番号", "申請ステータス", "登録日付", "エクスポート日付",
    });
    return c;
}

const QStringList& SwimmerHeader()
{
    static const QStringList c = fromUtf8({
        "登録番号", "団体番号", "SeqNo", "副団番号", "主副登録", "旧登番号", "氏名漢字", "氏名カナ", "電光カナ",
        "男女性別", "生年月日", "選手学年", "選手学種", "選手種目", "選手EMID", "選手携帯", "予備１０",
        "自宅郵便", "自宅住前", "自宅住後", "自宅電話", "勤務郵便", "勤務住前", "勤務住後", "勤務電話",
        "大会TIME", "長水TIME", "短水TIME", "大会申込", "大会時間", "反映キー", "状態管理", "状管理W",
        "発行依頼", "依頼指示", "CD版数", "次発年度", "期中異動", "登録日付", "選手身長", "選手体重",
        "選手血液", "選手足長", "機密保護", "氏名編集", "氏名境界", "選手国籍", "申請ステータス",
        "エクスポート日付", "異動済み", "予備２０",
    });
    return c;
}

const QStringList& SwimmerColumns()
{
    // Copies the 51 header texts and replaces only index 32 (the half-width "状管理W") with the
    // table's full-width "状管理Ｗ". Every other place stays identical to the header, so an index
    // found here also addresses the file's column.
    static const QStringList c = [] {
        QStringList names = SwimmerHeader();
        names[32] = QStringLiteral("状管理Ｗ");
        return names;
    }();
    return c;
}

int SwimmerColumn(QStringView field)
{
    // Exact, case-sensitive match against the field names, not the header texts. "状管理W"
    // (half-width) is therefore not found and throws.
    const qsizetype i = SwimmerColumns().indexOf(field);
    if (i < 0)
        throw AppError(DbError::NoSuchField,
                       QStringLiteral("このコレクションにアイテムが見つかりません。(%1)").arg(field.toString()));
    return int(i);
}

const QStringList& EntryColumns()
{
    static const QStringList c = fromUtf8({
        "登録番号", "団体番号", "SeqNo", "旧登番号", "氏名漢字", "氏名カナ", "電光カナ", "男女性別",
        "生年月日", "選手学年", "選手学種", "大会申込", "大会時間", "反映キー",
    });
    return c;
}

const QStringList& RelayColumns()
{
    static const QStringList c = fromUtf8({
        "大会コード", "団体番号", "チーム番号", "長短種目", "種目区分", "団体性別", "記録1", "泳者記録1",
        "番号11", "クラスCD", "距離", "エントリー", "チーム名", "ヨミガナ", "学校", "電光",
    });
    return c;
}

QList<FieldValue> HeaderItems(const QStringList& names)
{
    QList<FieldValue> items;
    for (const QString& n : names)
        items.append(FieldValue::text(n));
    return items;
}

QList<FieldValue> RowItems(const Query& row, const QString& table, const QStringList& columns)
{
    QList<FieldValue> items;
    for (const QString& c : columns)
        items.append(ColumnKinds::fromDatabase(row.value(c), ColumnKinds::of(table, c), c));
    return items;
}

QList<FieldValue> EntryFloppyTeamItems(const Query& row)
{
    QList<FieldValue> items = RowItems(row, QStringLiteral("登録団体情報"), TeamColumns());
    // Index 73 from 0 is column 74 (機密保護). It is overwritten after conversion, so the line still
    // carries 85 items and the later columns keep their places.
    items[73] = FieldValue::text(QString());
    return items;
}

} // namespace ExchangeLayout
