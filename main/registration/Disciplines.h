#pragma once
#include <QString>
#include <array>

// The six disciplines. The screens number them 0 競泳, 1 飛込, 2 水球, 3 シンクロ,
// 4 日本泳法, 5 OWS (the contact arrays, the six-flag strings and every option row use
// this order); the organisation record keeps its six contact groups in another
// order: 競, 水, 飛, シ, 日, オ. This table is the one place that maps the two.
namespace Disciplines {

constexpr int Count = 6;

struct ContactGroup {
    int screenIndex;        // index into the contact arrays
    const char16_t* letter; // the field prefix in the organisation record
};

// The contact groups in record order.
inline constexpr std::array<ContactGroup, Count> RecordOrder{{
    {0, u"競"}, // 競泳
    {2, u"水"}, // 水球
    {1, u"飛"}, // 飛込
    {3, u"シ"}, // シンクロ
    {4, u"日"}, // 日本泳法
    {5, u"オ"}, // OWS
}};

// The field prefix of a discipline given by its screen index ("水" for 2).
QString letter(int screenIndex);

// The six fields of a contact group, without the prefix.
inline constexpr std::array<const char16_t*, 6> ContactFields{
    u"連絡者", u"連絡郵便", u"連絡住所上", u"連絡住所下", u"連絡電話", u"連絡EMID"};

// A contact field of a discipline: contactField(2, u"連絡者") is "水連絡者".
QString contactField(int screenIndex, const char16_t* field);

// The name the contact tab shows for a discipline ("競泳" ... "O W S").
QString shownName(int screenIndex);

} // namespace Disciplines
