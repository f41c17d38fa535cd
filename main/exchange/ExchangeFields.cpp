/*
 * Builds fixed-size pointer tables that tie each exchange-file column to a field of a team or
 * swimmer record, index i being column i + 1. Slots with no field stay nullptr. The const
 * overloads reuse the mutable builders and copy the pointers as const. Every pointer points into
 * the record passed in, so a table is valid only while that record lives.
 */
#include "ExchangeFields.h"

namespace ExchangeFields {

std::array<FieldValue*, 85> team(TeamRecord& r)
{
    // Empty braces value-initialise every slot to nullptr.
    std::array<FieldValue*, 85> f{};
    f[1] = &r.所属区分;
    f[3] = &r.団体名;
    f[4] = &r.団体名カナ;
    f[5] = &r.略称;
    f[6] = &r.カナ名;
    for (int i = 0; i < 5; ++i) {
        f[7 + i] = &r.代表[i];
        f[12 + i] = &r.広報[i];
    }
    // Six contact blocks of six entries fill indices 17 to 52, block g starting at 17 + 6g.
    ContactBlock* contacts[6] = {&r.競連絡, &r.水連絡, &r.飛連絡, &r.シ連絡, &r.日連絡, &r.オ連絡};
    for (int g = 0; g < 6; ++g)
        for (int i = 0; i < 6; ++i)
            f[17 + 6 * g + i] = &(*contacts[g])[i];
    f[53] = &r.所有者名;
    f[54] = &r.団体費用;
    f[55] = &r.登録費[0]; // 学
    f[56] = &r.登録費[1]; // 中
    f[57] = &r.登録費[2]; // 高
    // The order is crossed: index 58 takes fee slot 4 and index 59 takes slot 3.
    f[58] = &r.登録費[4]; // 専: slot 5
    f[59] = &r.登録費[3]; // 大: slot 4
    f[60] = &r.登録費[5]; // 般
    // Indices 61 to 66.
    FieldValue* settings[] = {&r.登録年度, &r.男登録数, &r.女登録数, &r.男副登録, &r.女副登録, &r.大会番号};
    for (int i = 0; i < 6; ++i)
        f[61 + i] = settings[i];
    // Fees go to indices 67 to 69 and entry settings to 70 to 72.
    for (int i = 0; i < 3; ++i) {
        f[67 + i] = &r.参加費[i];
        f[70 + i] = &r.エントリー設定[i];
    }
    // Indices 73 to 81; 82 to 84 stay nullptr.
    FieldValue* rest[] = {&r.機密保護, &r.基本動作, &r.登録回数, &r.登録管理, &r.使用日付,
                          &r.使用回数, &r.連絡責任, &r.公認コーチ氏名, &r.登録番号};
    for (int i = 0; i < 9; ++i)
        f[73 + i] = rest[i];
    return f;
}

std::array<FieldValue*, 51> swimmer(SwimmerRecord& r)
{
    std::array<FieldValue*, 51> f{};
    f[0] = &r.登録番号;
    FieldValue* personal[] = {&r.副団番号, &r.主副登録, &r.旧登番号, &r.氏名漢字, &r.氏名カナ,
                              &r.電光カナ, &r.男女性別, &r.生年月日, &r.選手学年, &r.選手学種};
    for (int i = 0; i < 10; ++i)
        f[3 + i] = personal[i];
    f[14] = &r.選手EMID;
    f[15] = &r.選手携帯;
    f[16] = &r.予備１０;
    for (int i = 0; i < 4; ++i) {
        // Both arrays start at element 1, so element 0 of each is never carried; indices 17 to 24.
        f[17 + i] = &r.自宅[1 + i];
        f[21 + i] = &r.勤務[1 + i];
    }
    f[25] = &r.大会TIME;
    f[28] = &r.大会申込;
    f[29] = &r.大会時間;
    f[30] = &r.反映キー;
    f[31] = &r.状態管理;
    f[32] = &r.状管理Ｗ;
    f[33] = &r.発行依頼;
    f[34] = &r.依頼指示;
    f[35] = &r.CD版数;
    f[36] = &r.次発年度;
    f[37] = &r.期中異動;
    f[38] = &r.登録日付;
    f[39] = &r.選手身長;
    f[40] = &r.選手体重;
    f[41] = &r.選手血液;
    f[42] = &r.選手足長;
    f[43] = &r.機密保護;
    f[44] = &r.氏名編集;
    f[45] = &r.氏名境界;
    f[46] = &r.選手国籍;
    f[48] = &r.エクスポート日付;
    f[49] = &r.異動済み;
    f[50] = &r.予備２０;
    return f;
}

namespace {

template <std::size_t N>
std::array<const FieldValue*, N> readOnly(const std::array<FieldValue*, N>& fields)
{
    std::array<const FieldValue*, N> out{};
    // Each pointer is copied with const added; no field is read.
    for (std::size_t i = 0; i < N; ++i)
        out[i] = fields[i];
    return out;
}

} // namespace

// The tables only point into the record; nothing is written through them here.
std::array<const FieldValue*, 85> team(const TeamRecord& r) { return readOnly(team(const_cast<TeamRecord&>(r))); }
std::array<const FieldValue*, 51> swimmer(const SwimmerRecord& r)
{
    return readOnly(swimmer(const_cast<SwimmerRecord&>(r)));
}

std::array<QString, 6> flagTexts(const QString& text)
{
    std::array<QString, 6> flags;
    // mid past the end gives an empty text: "10" yields "1", "0" and four empty texts.
    for (int k = 0; k < 6; ++k)
        flags[k] = text.mid(k, 1);
    return flags;
}

bool swimmerPrivate(int i)
{
    // Indices count from 0: 14–29, 33–36, 39–43 and 46.
    return (i >= 14 && i <= 29) || (i >= 33 && i <= 36) || (i >= 39 && i <= 43) || i == 46;
}

} // namespace ExchangeFields
