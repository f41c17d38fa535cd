#include "HelpTopics.h"

#include <array>

namespace HelpTopics {
namespace {

struct Topic {
    const char16_t* item;
    const char16_t* caption;
};

// List items and captions differ: the captions all begin with one half-width
// blank, and several are shorter than their list items.
constexpr std::array<Topic, Count> topics{{
    {u"  ＦＤについて ", u" ＦＤ"},
    {u"　エントリー", u" エントリー"},
    {u"  データの扱い", u" データの扱い"},
    {u"  データ連携", u" データ連携"},
    {u"　パスワード", u" パスワード"},
    {u"　レベルアップ", u" レベルアップ"},
    {u"　印刷系", u" 印刷系"},
    {u"　記録の取り扱い", u" 記録の扱い"},
    {u"　県番号", u" 県番号"},
    {u"　氏名入力", u" 氏名入力"},
    {u"　主副の取り扱い", u" 主副"},
    {u"　種目と記録", u" 種目記録"},
    {u"　新旧のデータ", u" 新旧データ"},
    {u"　操作手順", u" 操作手順"},
    {u"　属性", u" 属性"},
    {u"　大会番号", u" 大会番号"},
    {u"　団体情報", u" 団体情報"},
    {u"　団体登録", u" 団体登録"},
    {u"　団体番号", u" 団体番号"},
    {u"　登録", u" 登録"},
    {u"　登録番号", u" 登録番号"},
    {u"　登録費", u" 登録費"},
    {u"　入力必須項目", u" 入力必須"},
    {u"　必須入力", u" 必須入力"},
    {u"　補助機能", u" 補助機能"},
}};

} // namespace

QString listItem(int topic)
{
    return QString::fromUtf16(topics.at(topic).item);
}

QString caption(int topic)
{
    return QString::fromUtf16(topics.at(topic).caption);
}

} // namespace HelpTopics
