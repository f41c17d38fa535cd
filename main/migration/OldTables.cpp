#include "OldTables.h"

#include "Clock.h"
#include "ExchangeFile.h"
#include "KanjiName.h"
#include "OldRecordRules.h"
#include "Settings.h"
#include "Text.h"

#include <QDir>

#include <limits>

namespace OldTables {

namespace {

QString u(const char16_t* s) { return QString::fromUtf16(s); }

QString twoDigits(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

QStringList swimmerColumns()
{
    QStringList c;
    for (const char16_t* n : {u"登録番号", u"加盟団体", u"主登録", u"副登録", u"旧登録番号", u"氏名カナ", u"氏名漢字",
                              u"性別", u"生年月日", u"学種", u"学年", u"郵便01", u"自住所上", u"自住所下", u"郵便02",
                              u"勤住所上", u"勤住所下", u"電話自宅", u"電話勤務", u"保護区分", u"反映キー",
                              u"状態管理", u"状態管理W"})
        c << u(n);
    for (int k = 1; k <= 6; ++k)
        c << u(u"種別") + QString::number(k);
    for (int k = 1; k <= 22; ++k)
        c << u(u"長水") + twoDigits(k) << u(u"短水") + twoDigits(k);
    return c;
}

QStringList teamColumns()
{
    QStringList c;
    for (const char16_t* n : {u"団体番号", u"団体名", u"カナ名", u"略称", u"代表者", u"郵便番号1", u"代表住所上",
                              u"代表住所下", u"代表電話", u"広報者", u"郵便番号3", u"広報住所上", u"広報住所下",
                              u"広報電話", u"連絡者", u"郵便番号2", u"連絡住所上", u"連絡住所下", u"連絡電話"})
        c << u(n);
    for (int k = 1; k <= 6; ++k)
        c << u(u"種別") + QString::number(k);
    return c;
}

// The names of the six discipline columns and of the 22 time columns of each
// course, made once (every athlete's row reads them).
const std::array<QString, 6>& markColumns()
{
    static const std::array<QString, 6> names = [] {
        std::array<QString, 6> n;
        for (int k = 0; k < 6; ++k)
            n[static_cast<size_t>(k)] = u(u"種別") + QString::number(k + 1);
        return n;
    }();
    return names;
}

const std::array<QString, 22>& timeColumns(int course)
{
    static const std::array<std::array<QString, 22>, 2> names = [] {
        std::array<std::array<QString, 22>, 2> n;
        for (int k = 0; k < 22; ++k) {
            n[0][static_cast<size_t>(k)] = u(u"長水") + twoDigits(k + 1);
            n[1][static_cast<size_t>(k)] = u(u"短水") + twoDigits(k + 1);
        }
        return n;
    }();
    return names[static_cast<size_t>(course)];
}

std::array<QString, 6> disciplineMarks(const OldRow& row)
{
    std::array<QString, 6> marks;
    for (size_t k = 0; k < 6; ++k)
        marks[k] = row(markColumns()[k]);
    return marks;
}

// The 22 times of a course (0 long, 1 short).
std::array<QString, 22> times(const OldRow& row, int course)
{
    std::array<QString, 22> cols;
    for (size_t k = 0; k < 22; ++k)
        cols[k] = row(timeColumns(course)[k]);
    return cols;
}

// The time of the call as 登録日付 holds it, the text made again only when the
// second (or the clock's offset) has changed: every athlete's row carries it.
QString registrationTime()
{
    static qint64 second = std::numeric_limits<qint64>::min();
    static int offset = 0;
    static QString text;
    const QDateTime now = Clock::now();
    const qint64 s = now.toMSecsSinceEpoch() / 1000;
    const int o = now.offsetFromUtc();
    if (s != second || o != offset || text.isNull()) {
        second = s;
        offset = o;
        text = Sql::dateTimeText(now);
    }
    return text;
}

OldRow firstRow(const DbaseTable& t)
{
    return [&t](const QString& column) { return t.value(0, column); };
}

} // namespace

std::unique_ptr<DbaseReader> openSwimmers(const QString& folder)
{
    auto reader = std::make_unique<DbaseReader>(ExchangeFile::find(QDir(folder).filePath(QStringLiteral("MASTERBK.DBF"))));
    for (const QString& c : swimmerColumns())
        reader->requireField(c);
    return reader;
}

DbaseTable readTeam(const QString& folder)
{
    DbaseTable t = DbaseTable::read(ExchangeFile::find(QDir(folder).filePath(QStringLiteral("TEAMBK.DBF"))));
    for (const QString& c : teamColumns())
        t.requireField(c);
    return t;
}

OldRow currentRow(const DbaseReader& swimmers)
{
    // Each column found once: the row's values are then taken by their place.
    auto places = std::make_shared<QHash<QString, int>>();
    for (const QString& c : swimmerColumns())
        places->insert(c, swimmers.requireField(c));
    return [&swimmers, places](const QString& column) {
        const auto it = places->constFind(column);
        return swimmers.value(it != places->cend() ? *it : swimmers.requireField(column));
    };
}

FieldValues swimmerFields(const OldRow& row, const QDateTime& stamp, bool& registered)
{
    auto v = [&](const QString& column) { return row(column); };
    const OldRecordRules::KanjiLayout name = OldRecordRules::layoutKanjiName(v(QStringLiteral("氏名漢字")));
    // An athlete without a name is stored without one (Null): the table's unique
    // index on name, sex and birth date then never takes two such athletes for one
    // person, as it would their empty texts.
    const QVariant kanji = name.name.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(name.name);
    FieldValues f = {
        {QStringLiteral("登録番号"), v(QStringLiteral("登録番号"))},
        {QStringLiteral("団体番号"), v(QStringLiteral("加盟団体"))},
        {QStringLiteral("主副登録"), OldRecordRules::mainSubCode(v(QStringLiteral("主登録")), v(QStringLiteral("副登録")))},
        {QStringLiteral("選手種目"), OldRecordRules::disciplineFlags(disciplineMarks(row))},
        {QStringLiteral("旧登番号"), v(QStringLiteral("旧登録番号"))},
        {QStringLiteral("氏名カナ"), v(QStringLiteral("氏名カナ"))},
        {QStringLiteral("氏名漢字"), kanji},
        {QStringLiteral("氏名編集"), kanji},
        {QStringLiteral("氏名境界"), name.boundary},
        {QStringLiteral("男女性別"), v(QStringLiteral("性別"))},
        {QStringLiteral("生年月日"), OldRecordRules::fourDigitBirthDate(v(QStringLiteral("生年月日")))},
        {QStringLiteral("選手学種"), v(QStringLiteral("学種"))},
        {QStringLiteral("選手学年"), v(QStringLiteral("学年"))},
        {QStringLiteral("自宅郵便"), v(QStringLiteral("郵便01"))},
        {QStringLiteral("自宅住前"), v(QStringLiteral("自住所上"))},
        {QStringLiteral("自宅住後"), v(QStringLiteral("自住所下"))},
        {QStringLiteral("勤務郵便"), v(QStringLiteral("郵便02"))},
        {QStringLiteral("勤務住前"), v(QStringLiteral("勤住所上"))},
        {QStringLiteral("勤務住後"), v(QStringLiteral("勤住所下"))},
        {QStringLiteral("自宅電話"), v(QStringLiteral("電話自宅"))},
        {QStringLiteral("勤務電話"), v(QStringLiteral("電話勤務"))},
        {QStringLiteral("大会TIME"), Text::spaces(176)},
        {QStringLiteral("長水TIME"), OldRecordRules::timeSlots(times(row, 0))},
        {QStringLiteral("短水TIME"), OldRecordRules::timeSlots(times(row, 1))},
        {QStringLiteral("大会申込"), Text::spaces(24)},
        {QStringLiteral("機密保護"), v(QStringLiteral("保護区分"))},
        {QStringLiteral("状態管理"), v(QStringLiteral("状態管理"))},
    };
    if (v(QStringLiteral("状態管理")) == QLatin1String("3")) {
        f.emplace_back(u(u"エクスポート日付"), Sql::dateTimeText(stamp));
        registered = true;
    }
    f.insert(f.end(), {
        {QStringLiteral("状管理Ｗ"), v(QStringLiteral("状態管理W"))},
        {QStringLiteral("反映キー"), ComparableMatchKey(v(QStringLiteral("反映キー")))},
        {QStringLiteral("登録日付"), registrationTime()},
        {QStringLiteral("選手身長"), Text::spaces(5)},
        {QStringLiteral("選手体重"), Text::spaces(5)},
        {QStringLiteral("選手血液"), QStringLiteral("*")},
        {QStringLiteral("選手足長"), Text::spaces(5)},
        {QStringLiteral("予備２０"), Text::spaces(5)},
    });
    return f;
}

QString teamNumber(const DbaseTable& t) { return t.value(0, u(u"団体番号")); }
QString teamName(const DbaseTable& t) { return t.value(0, u(u"団体名")); }
int responsibleDiscipline(const DbaseTable& t) { return OldRecordRules::responsibleDiscipline(disciplineMarks(firstRow(t))); }

FieldValues teamFields(const DbaseTable& t, int teamType, bool registered, const QDateTime& stamp)
{
    auto v = [&](const char16_t* column) { return t.value(0, u(column)); };
    const QString empty = QString(QLatin1String(""));
    const QString zero = QStringLiteral("0");
    FieldValues f = {
        {u(u"団体番号"), v(u"団体番号")},
        {u(u"所属区分"), QString::number(teamType)},
        {u(u"連絡責任"), QString::number(responsibleDiscipline(t) - 1)},
        {u(u"種別"), OldRecordRules::disciplineFlags(disciplineMarks(firstRow(t)))},
        {u(u"団体名"), v(u"団体名")},
        {u(u"団体名カナ"), v(u"カナ名")},
        {u(u"略称"), v(u"略称")},
        {u(u"カナ名"), OldRecordRules::boardName(v(u"カナ名"))},
        {u(u"代表者"), v(u"代表者")},
        {u(u"代表郵便"), v(u"郵便番号1")},
        {u(u"代表住所上"), v(u"代表住所上")},
        {u(u"代表住所下"), v(u"代表住所下")},
        {u(u"代表電話"), v(u"代表電話")},
        {u(u"広報者"), v(u"広報者")},
        {u(u"広報郵便"), v(u"郵便番号3")},
        {u(u"広報住所上"), v(u"広報住所上")},
        {u(u"広報住所下"), v(u"広報住所下")},
        {u(u"広報電話"), v(u"広報電話")},
        {u(u"公認コーチ氏名"), empty},
        {u(u"登録番号"), empty},
        // The old table has one contact person: always the 競泳 group's.
        {u(u"競連絡者"), v(u"連絡者")},
        {u(u"競連絡郵便"), v(u"郵便番号2")},
        {u(u"競連絡住所上"), v(u"連絡住所上")},
        {u(u"競連絡住所下"), v(u"連絡住所下")},
        {u(u"競連絡電話"), v(u"連絡電話")},
        {u(u"競連絡EMID"), empty},
    };
    for (const char16_t* g : {u"水", u"飛", u"シ", u"日", u"オ"})
        for (const char16_t* part : {u"連絡者", u"連絡郵便", u"連絡住所上", u"連絡住所下", u"連絡電話", u"連絡EMID"})
            f.emplace_back(u(g) + u(part), empty);
    f.emplace_back(u(u"所有者名"), empty);
    for (const char16_t* fee : {u"団体費用", u"学登録費", u"中登録費", u"高登録費", u"専登録費", u"大登録費", u"般登録費"})
        f.emplace_back(u(fee), zero);
    f.emplace_back(u(u"登録年度"), Text::spaces(4));
    for (const char16_t* count : {u"男登録数", u"女登録数", u"男副登録", u"女副登録"})
        f.emplace_back(u(count), Text::spaces(5));
    f.insert(f.end(), {
        {u(u"大会番号"), QStringLiteral("0000000")},
        {u(u"大参加費"), zero},
        {u(u"エ長短種"), Text::spaces(1)},
        {u(u"エ使用種"), Text::spaces(1)},
        {u(u"機密保護"), Settings::defaultSystemPassword()},
        {u(u"基本動作"), Text::spaces(1)},
        {u(u"登録管理"), registered ? QStringLiteral("1") : zero},
    });
    if (registered)
        f.emplace_back(u(u"エクスポート日付"), Sql::dateTimeText(stamp));
    const QDateTime now = Clock::now();
    f.insert(f.end(), {
        {u(u"エ制限数"), QStringLiteral("2")},
        {u(u"使用日付"), now.date().toString(QStringLiteral("yyyy-MM-dd"))},
        {u(u"登録日付"), Sql::dateTimeText(now)},
        {u(u"使用回数"), zero},
    });
    return f;
}

} // namespace OldTables
