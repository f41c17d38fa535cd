#include "SwimmerPageFit.h"

#include "FieldChecks.h"
#include "KanaName.h"
#include "KanjiName.h"
#include "SwimmerFieldSizes.h"
#include "SwimmerValues.h"
#include "Text.h"

using namespace Qt::StringLiterals;

namespace SwimmerPageFit {

namespace {

// Whether a kana name is longer than the page's boxes take: a part longer than
// its box (a name without a blank is the given name alone), or both with the blank
// between them longer than the stored kana name (KanaNameLength).
bool longerThanKanaBoxes(const QString& kana)
{
    // Parts no longer than the whole, one blank between them: a name that fits one
    // box fits them all.
    if (kana.size() <= SwimmerFieldSizes::NamePart)
        return false;
    const KanaNameParts parts = SplitKanaName(kana);
    const QString family = Text::trim(parts.family);
    const QString given = Text::trim(parts.given);
    if (family.size() > SwimmerFieldSizes::NamePart || given.size() > SwimmerFieldSizes::NamePart)
        return true;
    return !family.isEmpty() && ComposeKanaName(family, given).size() > KanaNameLength;
}

// The foot size as the page saves it back: one of its list, or five blanks.
QString pageFoot(const QString& foot)
{
    if (FootSizeIndex(foot) < 1 || Text::trim(foot).isEmpty())
        return Text::spaces(5);
    return foot;
}

} // namespace

const QStringList& fieldsRead()
{
    static const QStringList names{
        QStringLiteral("登録番号"), QStringLiteral("旧登番号"), QStringLiteral("氏名漢字"), QStringLiteral("氏名カナ"),
        QStringLiteral("選手学年"), QStringLiteral("選手学種"), QStringLiteral("選手足長"), QStringLiteral("氏名編集"),
        QStringLiteral("氏名境界"), QStringLiteral("機密保護"), QStringLiteral("選手種目"), QStringLiteral("主副登録")};
    return names;
}

namespace {

// A list of a closing message under its heading: the first ten lines, then how
// many more.
QString listText(const QString& heading, const ShownLines& lines)
{
    if (lines.isEmpty())
        return {};
    return QStringLiteral("\r\n\r\n") + heading + SwimmerValues::listedLines(lines.first, lines.total);
}

PageRuleNotes pageRules(PageValues& v)
{
    PageRuleNotes notes;
    const QString empty = QString(QLatin1String(""));

    // A registration number of seven digits whose check digit fails came with the
    // athlete, not from the user's hand: kept as it is and named
    // (SwimmerValues::checkDigitTested; any other form is the rule of the athlete's
    // values, SwimmerValues).
    if (const PageValue& number = v[RegNo]; number.hasValue()) {
        const QString trimmed = SwimmerValues::registrationNumber(number.text);
        if (SwimmerValues::checkDigitFails(trimmed))
            notes.kept << SwimmerValues::checkDigitNote(trimmed);
    }

    // A kanji name with a part longer than the page's box is kept whole, never cut
    // (a cut would lose characters nothing keeps, and make two people one name):
    // named, for the user to finish on the page, which shows it whole.
    // No part is longer than the whole name: a name that fits one box is not split.
    if (const PageValue& kanji = v[KanjiName]; kanji.hasValue() && kanji.text.size() > SwimmerFieldSizes::NamePart) {
        const KanjiNameParts parts = SplitKanjiName(kanji.text, v[Boundary].hasValue() ? v[Boundary].text : QString());
        if (parts.family.size() > SwimmerFieldSizes::NamePart || parts.given.size() > SwimmerFieldSizes::NamePart)
            notes.longName << QStringLiteral("氏名漢字「%1」").arg(Text::trim(kanji.text));
    }

    // The kana name as the page saves it back: both parts, one blank between.
    if (PageValue& kana = v[KanaName];
        kana.hasValue() && !IsComposedKanaName(kana.text) && !Text::trim(kana.text).isEmpty()) {
        const QString before = kana.text;
        const KanaNameParts parts = SplitKanaName(Text::trim(before));
        if (Text::trim(parts.family).isEmpty() || parts.given.isEmpty()) {
            notes.adjusted << QStringLiteral("氏名カナ「%1」が姓と名に分かれていません。登録画面で分けてください").arg(before);
        } else if (const QString composed = ComposeKanaName(parts.family, parts.given); composed != before) {
            kana.set(composed);
            notes.adjusted << QStringLiteral("氏名カナ「%1」を「%2」としました").arg(before, composed);
        }
    }
    // A kana name longer than the page's boxes is kept whole, never cut (the cut
    // characters would be kept nowhere): named, for the user to finish on the page,
    // which shows it whole.
    if (const PageValue& kana = v[KanaName]; kana.hasValue() && longerThanKanaBoxes(kana.text))
        notes.longKana << QStringLiteral("氏名カナ「%1」").arg(Text::trim(kana.text));
    // A kana name the page refuses that no change mends (SwimmerValues::kanaFault).
    if (const PageValue& kana = v[KanaName]; kana.present()) {
        if (Text::trim(kana.text).isEmpty())
            notes.adjusted << QStringLiteral("氏名カナがありません。登録画面で入力してください");
        else if (HasWrongWidthChars(kana.text, 1))
            notes.adjusted << QStringLiteral("氏名カナ「%1」に全角文字が含まれています。登録画面で直してください").arg(kana.text);
    }
    // The disciplines and the kind of registration, which the page asks for.
    if (const PageValue& events = v[Events]; events.present() && !SwimmerValues::hasDiscipline(events.text))
        notes.adjusted << QStringLiteral("選手種目がありません。登録画面で選んでください");
    if (const PageValue& kind = v[MainSub]; kind.present() && !SwimmerValues::isRegistrationKind(kind.text))
        notes.adjusted << (Text::trim(kind.text).isEmpty()
                               ? QStringLiteral("主副登録がありません。登録画面で選んでください")
                               : QStringLiteral("主副登録「%1」が 1 から 3 ではありません。登録画面で選んでください").arg(kind.text));

    // The old number as the page reads it (trimmed). One of a length the page
    // refuses is kept, as the page keeps a stored one until the user mends it,
    // and named.
    if (PageValue& oldNumber = v[OldRegNo]; oldNumber.hasValue()) {
        const QString trimmed = Text::trim(oldNumber.text);
        if (const auto why = SwimmerValues::oldNumberProblem(trimmed))
            notes.adjusted << *why + QStringLiteral("。登録画面で直してください");
        oldNumber.set(trimmed);
    }

    // The grade its school category has, as the page's grade box takes it (a
    // value the box would cut to another grade is no grade).
    if (PageValue& grade = v[Grade]; grade.hasValue()) {
        const PageValue& category = v[Category];
        if (auto why = SwimmerValues::gradeProblem(category.hasValue() ? category.text : QString(), grade.text)) {
            notes.emptied << *why;
            grade.set(empty);
        }
    }

    // The password in its stored form (SwimmerValues::isStoredPassword); another is
    // kept, as the page keeps a stored one until the user types a password, and
    // named.
    // One of more characters after four digits is stored as the page reads and
    // saves it: its first four.
    if (PageValue& password = v[Password]; password.hasValue()) {
        if (const auto why = SwimmerValues::passwordProblem(password.text)) {
            notes.adjusted << *why + QStringLiteral("。登録画面で入力し直してください");
        } else if (const QString read = SwimmerValues::storedPassword(password.text); read != password.text) {
            notes.adjusted << QStringLiteral("保護区分「%1」を「%2」としました").arg(password.text, read);
            password.set(read);
        }
    }

    // The foot size as the page saves it back: one of its list, or the page's none
    // (five blanks). None stored, or blanks, lose nothing and are not named.
    if (PageValue& foot = v[Foot]; foot.present()) {
        const QString before = foot.hasValue() ? foot.text : QString();
        if (const QString after = pageFoot(before); after != before) {
            if (!Text::trim(before).isEmpty())
                notes.emptied << QStringLiteral("足ｻｲｽﾞ「%1」が登録画面の一覧 (10.0 から 33.0 まで 0.5 刻み) にありません")
                                     .arg(before);
            foot.set(after);
        }
    }
    return notes;
}

} // namespace

QString kanjiLayoutNote(const QString& before, const KanjiLayout& after, bool relaidNamed)
{
    // A name laid out as it came, in two parts: nothing to name.
    if (!after.parts.family.isEmpty() && !after.parts.given.isEmpty() && after.name == before)
        return {};
    const QString name = Text::trim(before);
    if (name.isEmpty())
        return QStringLiteral("氏名漢字がありません。登録画面で入力してください");
    // A name in one part is named in a list of its own (kanjiFamilyOnlyNote).
    if (after.parts.family.isEmpty() || after.parts.given.isEmpty())
        return {};
    const QString laidOut = Text::trim(after.name);
    if (relaidNamed && laidOut != name)
        return QStringLiteral("氏名漢字「%1」を「%2」(姓「%3」名「%4」) としました")
            .arg(name, laidOut, after.parts.family, after.parts.given);
    return {};
}

QString kanjiFamilyOnlyNote(const QString& before, const KanjiLayout& after)
{
    if (!after.familyOnly())
        return {};
    return QStringLiteral("氏名漢字「%1」").arg(Text::trim(before));
}

namespace {

void holdKanjiName(PageValues& v, PageRuleNotes& notes)
{
    PageValue& kanji = v[KanjiName];
    if (!kanji.hasValue())
        return;
    const PageValue& boundary = v[Boundary];
    const QString before = kanji.text;
    const KanjiLayout after = LayoutKanjiName(before, boundary.hasValue() ? boundary.text : QString());
    if (const QString note = kanjiLayoutNote(before, after, true); !note.isEmpty())
        notes.adjusted << note;
    if (const QString note = kanjiFamilyOnlyNote(before, after); !note.isEmpty())
        notes.familyOnly << note;
    kanji.set(after.name);
    if (v[Boundary].present())
        v[Boundary].set(after.boundary);
    if (v[KanjiEdit].present())
        v[KanjiEdit].set(after.name);
}

} // namespace

void holdToPage(PageValues& values, PageRuleNotes& notes)
{
    const PageRuleNotes page = pageRules(values);
    notes.emptied << page.emptied;
    notes.adjusted << page.adjusted;
    notes.kept << page.kept;
    notes.longName << page.longName;
    notes.longKana << page.longKana;
}

void holdKanjiNameAndRules(PageValues& values, PageRuleNotes& notes)
{
    holdKanjiName(values, notes);
    holdToPage(values, notes);
}

QString rulesNotice(const PageRuleNotes& lines, bool done)
{
    return rulesNotice(ShownRuleNotes{{lines.emptied, lines.emptied.size()},
                                      {lines.adjusted, lines.adjusted.size()},
                                      {lines.familyOnly, lines.familyOnly.size()},
                                      {lines.kept, lines.kept.size()},
                                      {lines.longName, lines.longName.size()},
                                      {lines.longKana, lines.longKana.size()}},
                       done);
}

QString rulesNotice(const ShownRuleNotes& lines, bool done)
{
    const QString taken = done ? QStringLiteral("取り込みました") : QStringLiteral("取り込みます");
    return listText(QStringLiteral("次の値は使えないため、空にして%1。").arg(taken), lines.emptied) +
           listText(QStringLiteral("次の値は、登録画面に合わせて%1。登録画面で確かめてください。").arg(taken), lines.adjusted) +
           listText(QStringLiteral("次の競技者の氏名漢字は姓と名に分かれていないため、全体を姓として%1 (%2 名)。"
                                   "登録画面で名を入力してください (入力するまで、登録データ・異動データは作成できません)。")
                        .arg(taken)
                        .arg(lines.familyOnly.total),
                    lines.familyOnly) +
           listText(QStringLiteral("次の登録番号はチェック数字が合いませんが、発行された番号としてそのまま%1。"
                                   "登録画面でもこのまま保存でき、提出されます。ナギサ連合に確かめてください。")
                        .arg(taken),
                    lines.kept) +
           listText(QStringLiteral("次の競技者の氏名漢字は登録画面の欄 (姓・名それぞれ %1 文字) より長いため、"
                                   "切り詰めずにそのまま%2 (%3 名)。登録画面で確かめてください。")
                        .arg(SwimmerFieldSizes::NamePart)
                        .arg(taken)
                        .arg(lines.longName.total),
                    lines.longName) +
           listText(QStringLiteral("次の競技者の氏名カナは登録画面の欄 (姓・名それぞれ %1 文字、合わせて %2 文字) より長いため、"
                                   "切り詰めずにそのまま%3 (%4 名)。登録画面で確かめてください "
                                   "(合わせて %2 文字を超える氏名カナは、直すまで登録データ・異動データは作成できません)。")
                        .arg(SwimmerFieldSizes::NamePart)
                        .arg(KanaNameLength - 1)
                        .arg(taken)
                        .arg(lines.longKana.total),
                    lines.longKana);
}

} // namespace SwimmerPageFit
