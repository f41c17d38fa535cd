#include "SwimmerPageFit.h"

#include "FieldChecks.h"
#include "KanaName.h"
#include "KanjiName.h"
#include "Sjis.h"
#include "SwimmerFieldSizes.h"
#include "SwimmerValues.h"
#include "Text.h"

#include <QHash>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace SwimmerPageFit {

namespace {

QString cutName(const QString& part) { return Text::trim(part.left(SwimmerFieldSizes::NamePart)); }

// The kana name as its two boxes hold it (KanaName): each part cut to its box,
// and the given name cut further where both with the blank between them pass
// the stored kana name. A name without a blank is the given name alone.
QString fitKana(const QString& kana)
{
    const KanaNameParts parts = SplitKanaName(kana);
    const QString family = Text::trim(parts.family);
    if (family.isEmpty())
        return parts.given.size() <= SwimmerFieldSizes::NamePart ? kana : cutName(parts.given);
    if (family.size() <= SwimmerFieldSizes::NamePart && parts.given.size() <= SwimmerFieldSizes::NamePart &&
        ComposeKanaName(family, parts.given).size() <= KanaNameLength)
        return kana;
    const QString cutFamily = cutName(family);
    const qsizetype room = std::min<qsizetype>(SwimmerFieldSizes::NamePart, KanaNameLength - cutFamily.size() - 1);
    return ComposeKanaName(cutFamily, Text::trim(parts.given.left(room)));
}

QString fitAddress(const QString& address)
{
    QString trimmed = Text::trim(address);
    if (Sjis::byteLength(trimmed) <= SwimmerFieldSizes::Address)
        return address;
    return trimmed.left(FitByteLength(trimmed, 2));
}

QString fitBox(const QString& value, int size) { return value.size() <= size ? value : value.left(size); }

// The old number as the page reads it (trimmed), cut to its box.
QString fitOldNumber(const QString& value)
{
    const QString trimmed = Text::trim(value);
    return trimmed.size() <= SwimmerFieldSizes::OldRegNo ? value : trimmed.left(SwimmerFieldSizes::OldRegNo);
}

// The foot size as the page saves it back: one of its list, or five blanks.
QString fitFoot(const QString& foot)
{
    if (Text::trim(foot).isEmpty() || FootSizeEntries().indexOf(foot) < 1)
        return Text::spaces(5);
    return foot;
}

// The page's box a field is fitted to; None: a field the page leaves as it is.
enum class Box { None, Kana, OldNumber, OtherTeam, Phone, Email, Mobile, Height, Foot, Address };

Box boxOf(const QString& field)
{
    static const QHash<QString, Box> boxes = {
        {QStringLiteral("氏名カナ"), Box::Kana},      {QStringLiteral("旧登番号"), Box::OldNumber},
        {QStringLiteral("副団番号"), Box::OtherTeam}, {QStringLiteral("自宅電話"), Box::Phone},
        {QStringLiteral("勤務電話"), Box::Phone},     {QStringLiteral("選手EMID"), Box::Email},
        {QStringLiteral("選手携帯"), Box::Mobile},    {QStringLiteral("選手身長"), Box::Height},
        {QStringLiteral("選手体重"), Box::Height},    {QStringLiteral("選手足長"), Box::Foot},
        {QStringLiteral("自宅住前"), Box::Address},   {QStringLiteral("自宅住後"), Box::Address},
        {QStringLiteral("勤務住前"), Box::Address},   {QStringLiteral("勤務住後"), Box::Address},
    };
    return boxes.value(field, Box::None);
}

} // namespace

const QStringList& fieldsRead()
{
    static const QStringList names{
        QStringLiteral("登録番号"), QStringLiteral("副団番号"), QStringLiteral("旧登番号"), QStringLiteral("氏名漢字"), QStringLiteral("氏名カナ"),
        QStringLiteral("選手学年"), QStringLiteral("選手学種"), QStringLiteral("選手EMID"), QStringLiteral("選手携帯"),
        QStringLiteral("自宅住前"), QStringLiteral("自宅住後"), QStringLiteral("自宅電話"), QStringLiteral("勤務住前"),
        QStringLiteral("勤務住後"), QStringLiteral("勤務電話"), QStringLiteral("選手身長"), QStringLiteral("選手体重"),
        QStringLiteral("選手足長"), QStringLiteral("氏名編集"), QStringLiteral("氏名境界"), QStringLiteral("機密保護")};
    return names;
}

QStringList fit(FieldValues& fields)
{
    const auto find = [&](QStringView wanted) -> QVariant* {
        for (auto& [field, value] : fields)
            if (field == wanted)
                return &value;
        return nullptr;
    };
    QStringList cut;
    // The kanji name: its parts as the page splits them, each cut to its box and
    // laid out again as the page's save lays them out.
    QVariant* kanji = find(u"氏名漢字");
    QVariant* boundary = find(u"氏名境界");
    if (kanji && boundary) {
        const KanjiNameParts parts = SplitKanjiName(kanji->toString(), boundary->toString());
        if (parts.family.size() > SwimmerFieldSizes::NamePart || parts.given.size() > SwimmerFieldSizes::NamePart) {
            QString family = cutName(parts.family), given = cutName(parts.given), name, newBoundary;
            ComposeKanjiName(family, given, name, newBoundary);
            *kanji = name.left(16);
            *boundary = newBoundary;
            if (QVariant* edit = find(u"氏名編集"))
                *edit = name.left(16);
            cut << QStringLiteral("氏名漢字");
        }
    }
    for (auto& [field, value] : fields) {
        // A field without a value stays so, but for the foot size: the page has five
        // blanks for none.
        const Box box = boxOf(field);
        if (box == Box::None || (value.isNull() && box != Box::Foot))
            continue;
        const QString before = value.toString();
        QString after;
        switch (box) {
        case Box::Kana: after = fitKana(before); break;
        case Box::OldNumber: after = fitOldNumber(before); break;
        case Box::OtherTeam: after = fitBox(before, SwimmerFieldSizes::OtherTeam); break;
        case Box::Phone: after = fitBox(before, SwimmerFieldSizes::Phone); break;
        case Box::Email: after = fitBox(before, SwimmerFieldSizes::Email); break;
        case Box::Mobile: after = fitBox(before, SwimmerFieldSizes::Mobile); break;
        case Box::Height: after = fitBox(before, SwimmerFieldSizes::Height); break;
        case Box::Foot: after = fitFoot(before); break;
        case Box::Address: after = fitAddress(before); break;
        case Box::None: break;
        }
        if (after == before)
            continue;
        value = after;
        // A blank foot size made the page's blanks has lost nothing to name.
        if (!(field == QStringLiteral("選手足長") && Text::trim(before).isEmpty()))
            cut << field;
    }
    return cut;
}

QString cutNotice(const QStringList& lines)
{
    if (lines.isEmpty())
        return {};
    return QStringLiteral("\r\n\r\n登録画面の桁数を超える値は、画面の桁数に切り詰めて取り込みました (%1 名):").arg(lines.size()) +
           SwimmerValues::listedAthletes(lines);
}

namespace {

// The field's value when the row has the field with a value; none otherwise.
QVariant* valueOf(FieldValues& fields, const QString& name)
{
    for (auto& [field, value] : fields)
        if (field == name)
            return value.isNull() ? nullptr : &value;
    return nullptr;
}

// A list of a closing message under its heading: the first ten lines, then how
// many more.
QString listText(const QString& heading, const QStringList& lines)
{
    if (lines.isEmpty())
        return {};
    return QStringLiteral("\r\n\r\n") + heading + SwimmerValues::listedLines(lines);
}

} // namespace

PageRuleNotes holdToPage(FieldValues& fields)
{
    PageRuleNotes notes;
    const QString empty = QString(QLatin1String(""));

    // A registration number of seven digits whose check digit the page refuses
    // (any other form is the rule of the athlete's values, SwimmerValues).
    if (QVariant* number = valueOf(fields, u"登録番号"_s)) {
        const QString trimmed = SwimmerValues::registrationNumber(number->toString());
        if (SwimmerValues::checkDigitFails(trimmed)) {
            notes.emptied << QStringLiteral("登録番号「%1」のチェック数字が合いません (ナギサ連合発行の番号ではありません)").arg(trimmed);
            *number = empty;
        }
    }

    // The kana name as the page saves it back: both parts, one blank between.
    if (QVariant* kana = valueOf(fields, u"氏名カナ"_s); kana && !Text::trim(kana->toString()).isEmpty()) {
        const QString before = kana->toString();
        const KanaNameParts parts = SplitKanaName(Text::trim(before));
        if (Text::trim(parts.family).isEmpty() || parts.given.isEmpty()) {
            notes.adjusted << QStringLiteral("氏名カナ「%1」が姓と名に分かれていません。登録画面で分けてください").arg(before);
        } else if (const QString composed = ComposeKanaName(parts.family, parts.given); composed != before) {
            *kana = composed;
            notes.adjusted << QStringLiteral("氏名カナ「%1」を「%2」としました").arg(before, composed);
        }
    }

    // The old number as the page reads it (trimmed), of a length the page takes.
    if (QVariant* oldNumber = valueOf(fields, u"旧登番号"_s)) {
        const QString trimmed = Text::trim(oldNumber->toString());
        if (!SwimmerValues::isOldRegistrationNumber(trimmed)) {
            notes.emptied << QStringLiteral("旧登番号「%1」が 12 桁ではありません").arg(trimmed);
            *oldNumber = empty;
        } else {
            *oldNumber = trimmed;
        }
    }

    // The grade its school category has, as the page's grade box takes it (a
    // value the box would cut to another grade is no grade).
    if (QVariant* grade = valueOf(fields, u"選手学年"_s)) {
        const QVariant* category = valueOf(fields, u"選手学種"_s);
        if (auto why = SwimmerValues::gradeProblem(category ? category->toString() : QString(), grade->toString())) {
            notes.emptied << *why;
            *grade = empty;
        }
    }

    // The password in its stored form.
    if (QVariant* password = valueOf(fields, u"機密保護"_s); password && !SwimmerValues::isStoredPassword(password->toString())) {
        notes.emptied << QStringLiteral("保護区分「%1」が 4 桁の数字ではありません").arg(password->toString());
        *password = empty;
    }
    return notes;
}

QString kanjiLayoutNote(const QString& before, const KanjiLayout& after, bool relaidNamed)
{
    const QString name = Text::trim(before);
    if (name.isEmpty())
        return QStringLiteral("氏名漢字がありません。登録画面で入力してください");
    if (after.parts.family.isEmpty() || after.parts.given.isEmpty())
        return QStringLiteral("氏名漢字「%1」が姓と名に分かれていません。登録画面で入力してください").arg(name);
    if (after.split)
        return QStringLiteral("氏名漢字「%1」に姓と名の区切りがないため、姓「%2」名「%3」としました")
            .arg(name, after.parts.family, after.parts.given);
    const QString laidOut = Text::trim(after.name);
    if (relaidNamed && laidOut != name)
        return QStringLiteral("氏名漢字「%1」を「%2」(姓「%3」名「%4」) としました")
            .arg(name, laidOut, after.parts.family, after.parts.given);
    return {};
}

void holdKanjiName(FieldValues& fields, PageRuleNotes& notes)
{
    QVariant* kanji = valueOf(fields, u"氏名漢字"_s);
    if (!kanji)
        return;
    QVariant* boundary = nullptr;
    QVariant* edit = nullptr;
    for (auto& [field, value] : fields) {
        if (field == u"氏名境界")
            boundary = &value;
        else if (field == u"氏名編集")
            edit = &value;
    }
    const QString before = kanji->toString();
    const KanjiLayout after = LayoutKanjiName(before, boundary && !boundary->isNull() ? boundary->toString() : QString());
    if (const QString note = kanjiLayoutNote(before, after, true); !note.isEmpty())
        notes.adjusted << note;
    *kanji = after.name;
    if (boundary)
        *boundary = after.boundary;
    if (edit)
        *edit = after.name;
}

QString rulesNotice(const PageRuleNotes& lines, bool done)
{
    const QString taken = done ? QStringLiteral("取り込みました") : QStringLiteral("取り込みます");
    return listText(QStringLiteral("次の値は使えないため、空にして%1。").arg(taken), lines.emptied) +
           listText(QStringLiteral("次の値は、登録画面に合わせて%1。登録画面で確かめてください。").arg(taken), lines.adjusted);
}

} // namespace SwimmerPageFit
