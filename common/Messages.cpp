/*
 * Builds the numbered message table once from a fixed list of codes and texts, padding each text
 * into a line of fixed display width, and answers lookups by code. MessageLine scans that table
 * and falls back to a fixed "E999" line for unknown codes. messageNotice turns a code's line into
 * a box description, choosing the icon from the code's first letter. messageRefusal and
 * warningRefusal give the same kind of box as a refusal, the latter for free text with its own
 * icon and title.
 */
#include "Messages.h"

#include "Sjis.h"
#include "Text.h"

namespace {

// Each line as shown, up to its last character; blanks fill it to 44 display bytes.
// The punctuation differs from line to line on purpose ("｡", "。", "．", ".").
struct RawEntry {
    // The lookup key that MessageLine compares exactly against the code it is given.
    const char16_t* code;
    // The whole shown line, code prefix included; null only for the blank "I000" entry.
    const char16_t* text;
};
// Entries are not sorted by code ("E202" follows "E212"). The lookup scans them linearly, so order
// matters only in being the order MessageTable returns, and the first entry with a code wins.
constexpr RawEntry kRawTable[] = {
    {u"I000", {}}, // a blank line: neither code nor text
    {u"I001", u"I001 : 処理中です.しばらくお待ちください."},
    {u"I002", u"I002 : データ作成中です.お待ちください."},
    {u"I010", u"I010 : 正常に登録されました."},
    {u"I020", u"I020 : 正常に更新されました."},
    {u"I100", u"I100 : 削除処理中です.お待ちください."},
    {u"I101", u"I101 : 削除されました."},
    {u"I102", u"I102 : 削除するデータがありません."},
    {u"I103", u"I103 : 削除処理を中止しました."},
    {u"I110", u"I110 : 検索中です.しばらくお待ちください."},
    {u"I112", u"I112 : 該当するデータがありません."},
    {u"I113", u"I113 : 検索が終了しました."},
    {u"I114", u"I114 : 最終データです."},
    {u"I115", u"I115 : 先頭データです."},
    {u"I116", u"I116 : 入力内容をクリアしました."},
    {u"I120", u"I120 : 登録処理中です.お待ちください."},
    {u"I121", u"I121 : 登録処理を中止しました."},
    {u"I122", u"I122 : 登録データが存在しません."},
    {u"I123", u"I123 : 既に登録されています."},
    {u"I124", u"I124 : 正常に変更されました."},
    {u"I130", u"I130 : 印刷中です.しばらくお待ちください."},
    {u"I140", u"I140 : 用紙をセットしてキーを押してください."},
    {u"I143", u"I143 : 印刷が終了しました."},
    {u"I146", u"I146 : 印刷を中止しました."},
    {u"I147", u"I147 : 印刷するデータがありません."},
    {u"I149", u"I149 : 印刷処理が正常に終了しました."},
    {u"I150", u"I150 : フロッピーディスクを挿入してください."},
    {u"I151", u"I151 : ＦＤへ書き込み中です.お待ちください."},
    {u"I152", u"I152 : ＦＤ読み込み中です.お待ちください."},
    {u"I153", u"I153 : ＦＤへの書き込みが終了しました."},
    {u"I154", u"I154 : ＦＤからの読み込みが終了しました."},
    {u"I155", u"I155 : 次のＦＤを挿入してください."},
    {u"I156", u"I156 : ＦＤを取り出してください."},
    {u"I157", u"I157 : ＦＤを確認してキーを押してください."},
    {u"I162", u"I162 : エントリー処理中です.お待ちください."},
    {u"I163", u"I163 : エントリーが登録されました."},
    {u"I164", u"I164 : エントリーが取り消されました."},
    {u"I165", u"I165 : エントリーデータがありません."},
    {u"I177", u"I177 : バックアップ中です.お待ちください."},
    {u"I179", u"I179 : バックアップが終了しました."},
    {u"I200", u"I200 : 復元処理中です.お待ちください."},
    {u"I206", u"I206 : 復元処理が終了しました."},
    {u"I210", u"I210 : 初期化処理中です.お待ちください."},
    {u"I220", u"I220 : 初期化処理が終了しました."},
    {u"I310", u"I310 : 学年更新中です.お待ちください."},
    {u"I320", u"I320 : 学年更新が終了しました."},
    {u"I400", u"I400 : データ移行中です.お待ちください."},
    {u"I405", u"I405 : データ移行が終了しました."},
    {u"I410", u"I410 : 移行するデータがありません."},
    {u"I720", u"I720 : 異動処理中です.お待ちください."},
    {u"I721", u"I721 : 異動データが作成されました."},
    {u"I722", u"I722 : 異動対象の競技者がいません."},
    {u"I900", u"I900 : 何かキーを押してください."},
    {u"E001", u"E001 : データベースが存在しません."},
    {u"E002", u"E002 : 登録団体情報 DB が存在しません."},
    {u"E003", u"E003 : 競技者情報 DB が存在しません."},
    {u"E004", u"E004 : リレーエントリー DB が存在しません."},
    {u"E005", u"E005 : 年度処理 DB が存在しません."},
    {u"E006", u"E006 : INDEXファイルが存在しません."},
    {u"E007", u"E007 : ワークファイルが作成できません."},
    {u"E008", u"E008 : ワークファイルが存在しません."},
    {u"E009", u"E009 : データベースが使用中です."},
    {u"E010", u"E010 : データベースの読み込みに失敗しました."},
    {u"E011", u"E011 : データベースの書き込みに失敗しました."},
    {u"E012", u"E012 : ファイルが開けません."},
    {u"E013", u"E013 : ファイルの書き込みに失敗しました."},
    {u"E014", u"E014 : ファイルの読み込みに失敗しました."},
    {u"E015", u"E015 : ディスクの容量が不足しています."},
    {u"E016", u"E016 : ＦＤが挿入されていません."},
    {u"E018", u"E018 : ＦＤが書き込み禁止になっています."},
    {u"E019", u"E019 : ＦＤの内容に誤りがあります."},
    {u"E050", u"E050 : プリンタの準備ができていません."},
    {u"E055", u"E055 : プリンタでエラーが発生しました."},
    {u"E060", u"E060 : 印刷用紙を確認してください."},
    {u"E070", u"E070 : 印刷に失敗しました."},
    {u"E100", u"E100 : 漢字氏名：入力必須項目です｡"},
    {u"E101", u"E101 : 性別：入力必須項目です｡"},
    {u"E102", u"E102 : 氏名カナ：入力必須項目です。"},
    {u"E103", u"E103 : 生年月日：入力必須項目です."},
    {u"E104", u"E104 : 学年：入力必須項目です."},
    {u"E105", u"E105 : 入力必須の項目です."},
    {u"E106", u"E106 : 団体番号：入力必須項目です．　"},
    {u"E107", u"E107 : 登録番号に誤りがあります."},
    {u"E109", u"E109 : 旧登録番号に誤りがあります."},
    {u"E110", u"E110 : 漢字氏名の入力に誤りがあります."},
    {u"E111", u"E111 : 氏名カナの入力に誤りがあります."},
    {u"E112", u"E112 : 生年月日の入力に誤りがあります."},
    {u"E113", u"E113 : 学年の入力に誤りがあります."},
    {u"E114", u"E114 : 郵便番号の入力に誤りがあります."},
    {u"E115", u"E115 : 電話番号の入力に誤りがあります."},
    {u"E116", u"E116 : 住所の入力に誤りがあります."},
    {u"E117", u"E117 : タイムの入力に誤りがあります."},
    {u"E118", u"E118 : 数字以外の文字が入力されています."},
    {u"E119", u"E119 : 入力桁数を超えています."},
    {u"E120", u"E120 : 学種選択が行われていません."},
    {u"E121", u"E121 : 競技者種目が選択されていません."},
    {u"E122", u"E122 : 種目の選択に誤りがあります."},
    {u"E123", u"E123 : 制限タイムを満たしていません."},
    {u"E124", u"E124 : 団体名：入力必須項目です."},
    {u"E125", u"E125 : 日付の入力に誤りがあります."},
    {u"E141", u"E141 : 既に登録されている競技者です."},
    {u"E142", u"E142 : 登録番号が重複しています."},
    {u"E152", u"E152 : ＦＤに該当ファイルがありません."},
    {u"E153", u"E153 : ＦＤのデータ形式に誤りがあります."},
    {u"E154", u"E154 : 他団体のデータです."},
    {u"E155", u"E155 : 取り込むデータがありません."},
    {u"E164", u"E164 : エントリー制限数を超えています."},
    {u"E173", u"E173 : PASSWORD  の入力ミスです."},
    {u"E200", u"E200 : 団体情報が登録されていません."},
    {u"E210", u"E210 : 登録団体番号に誤りがあります."},
    {u"E211", u"E211 : 主副登録が入力されていません."},
    {u"E212", u"E212 : 主登録が重複しています."},
    {u"E202", u"E202 : 大会番号に誤りがあります."},
    {u"E204", u"E204 : 登録費の入力に誤りがあります."},
    {u"E206", u"E206 : 参加費の入力に誤りがあります."},
    {u"E220", u"E220 : リレーエントリーが重複しています."},
    {u"E230", u"E230 : リレーの泳者が不足しています."},
    {u"E240", u"E240 : エントリー種目数を超えています."},
    {u"E241", u"E241 : リレーエントリー数を超えています."},
    {u"E250", u"E250 : バックアップに失敗しました."},
    {u"E251", u"E251 : 復元処理に失敗しました."},
    {u"E260", u"E260 : データ移行に失敗しました."},
    {u"E300", u"E300 : システムエラーが発生しました."},
    {u"S120", u"S120 : INDEXファイルに不整合が起きています."},
};

// The width every stored line is padded to, as measured by Sjis::byteLength rather than by
// character count.
constexpr int kLineBytes = 44;

// Fills a line with half-width blanks to the width of the table. A line that is
// already too wide is kept whole (never cut), so the width check can see it.
QString padLine(const QString& text)
{
    // The blank count is the shortfall in bytes, not in characters: a text measuring 28 bytes gets
    // 16 blanks, reaching 44.
    return text + Text::spaces(kLineBytes - Sjis::byteLength(text));
}

QList<MessageEntry> buildTable()
{
    QList<MessageEntry> table;
    // A null text, as in "I000", becomes the empty QString before padding, so that entry's line
    // holds blanks only.
    for (const RawEntry& e : kRawTable)
        table.append({QString::fromUtf16(e.code), padLine(e.text ? QString::fromUtf16(e.text) : QString())});
    return table;
}

} // namespace

const QList<MessageEntry>& MessageTable()
{
    // A function-local static: the table is built and padded on the first call only, and every
    // later call returns the same list.
    static const QList<MessageEntry> table = buildTable();
    return table;
}

QString MessageLine(const QString& code)
{
    // A linear pass over all entries, taking the first exact match; a lowercase or padded code
    // finds nothing and gets the fallback.
    for (const MessageEntry& e : MessageTable())
        if (e.code == code)
            return e.line;
    // Padded like the table's lines and built once, so the fallback has the same width and is not
    // rebuilt on each miss.
    static const QString fallback = padLine(QStringLiteral("E999 : 該当メッセージコード無し｡"));
    return fallback;
}

Notice messageNotice(const QString& code)
{
    // Only the first character is tested: "E" and "S" codes, and an empty or unknown code (shown
    // as the E999 line), all get the critical icon.
    return Notice{MessageLine(code), code.startsWith(QLatin1Char('I')) ? MsgBox::Information : MsgBox::Critical,
                  messageBoxTitle()};
}

Refusal messageRefusal(const QString& code)
{
    // The refusal is built from the notice, so a code's refusal and its notice always agree in
    // text, icon and title.
    const Notice box = messageNotice(code);
    return Refusal{box.text, box.icon, box.title};
}

// Unlike the table's boxes, the text is shown as given, with no padding or code lookup, under the
// differently spelt warning title.
Refusal warningRefusal(const QString& text) { return Refusal{text, MsgBox::Exclamation, warningBoxTitle()}; }
