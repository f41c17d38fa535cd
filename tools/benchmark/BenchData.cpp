/*
 * Fills the main database with a repeatable benchmark installation: ten organisations and n
 * athletes drawn from fixed name, kana and town lists by a Mersenne Twister with a fixed seed, so
 * the same n yields the same rows. All rows are written inside one transaction that commits only
 * after the last athlete. Each athlete's values are built in the order of the column list and
 * passed through name, grade, key and password helpers before insertion. The remaining functions
 * derive page athletes, shifted birth dates and registration numbers in ranges chosen to stay
 * apart from the generated rows.
 */
#include "BenchData.h"

#include "Database.h"
#include "FieldChecks.h"
#include "KanjiName.h"
#include "SwimmerPassword.h"
#include "TimeTable.h"

#include <QDate>
#include <QSet>
#include <random>

namespace BenchData {
namespace {

// A kanji spelling paired with its half-width kana reading, which fill the kanji and kana name
// fields together.
struct Name {
    const char16_t* kanji;
    const char16_t* kana;
};

// Common family names (髙 and 邊 are code page 932's extended characters).
const Name kFamilies[] = {
    {u"佐藤", u"ｻﾄｳ"},     {u"鈴木", u"ｽｽﾞｷ"},   {u"高橋", u"ﾀｶﾊｼ"},   {u"田中", u"ﾀﾅｶ"},     {u"伊藤", u"ｲﾄｳ"},
    {u"渡辺", u"ﾜﾀﾅﾍﾞ"},   {u"山本", u"ﾔﾏﾓﾄ"},   {u"中村", u"ﾅｶﾑﾗ"},   {u"小林", u"ｺﾊﾞﾔｼ"},   {u"加藤", u"ｶﾄｳ"},
    {u"吉田", u"ﾖｼﾀﾞ"},    {u"山田", u"ﾔﾏﾀﾞ"},   {u"佐々木", u"ｻｻｷ"},  {u"山口", u"ﾔﾏｸﾞﾁ"},   {u"松本", u"ﾏﾂﾓﾄ"},
    {u"井上", u"ｲﾉｳｴ"},    {u"木村", u"ｷﾑﾗ"},    {u"林", u"ﾊﾔｼ"},      {u"斎藤", u"ｻｲﾄｳ"},    {u"清水", u"ｼﾐｽﾞ"},
    {u"山崎", u"ﾔﾏｻﾞｷ"},   {u"森", u"ﾓﾘ"},       {u"池田", u"ｲｹﾀﾞ"},   {u"橋本", u"ﾊｼﾓﾄ"},    {u"阿部", u"ｱﾍﾞ"},
    {u"石川", u"ｲｼｶﾜ"},    {u"山下", u"ﾔﾏｼﾀ"},   {u"中島", u"ﾅｶｼﾞﾏ"},  {u"石井", u"ｲｼｲ"},     {u"小川", u"ｵｶﾞﾜ"},
    {u"前田", u"ﾏｴﾀﾞ"},    {u"岡田", u"ｵｶﾀﾞ"},   {u"長谷川", u"ﾊｾｶﾞﾜ"}, {u"藤田", u"ﾌｼﾞﾀ"},   {u"後藤", u"ｺﾞﾄｳ"},
    {u"近藤", u"ｺﾝﾄﾞｳ"},   {u"村上", u"ﾑﾗｶﾐ"},   {u"遠藤", u"ｴﾝﾄﾞｳ"},  {u"青木", u"ｱｵｷ"},     {u"坂本", u"ｻｶﾓﾄ"},
    {u"髙橋", u"ﾀｶﾊｼ"},    {u"渡邊", u"ﾜﾀﾅﾍﾞ"},  {u"西村", u"ﾆｼﾑﾗ"},   {u"福田", u"ﾌｸﾀﾞ"},    {u"太田", u"ｵｵﾀ"},
};
// Given names for sex 0. pageSwimmer draws only from this list, matching the male default of its
// result.
const Name kMale[] = {
    {u"太郎", u"ﾀﾛｳ"}, {u"翔太", u"ｼｮｳﾀ"}, {u"大輝", u"ﾀﾞｲｷ"}, {u"健", u"ｹﾝ"},     {u"拓海", u"ﾀｸﾐ"},
    {u"蓮", u"ﾚﾝ"},    {u"陽翔", u"ﾊﾙﾄ"},  {u"悠真", u"ﾕｳﾏ"},  {u"湊", u"ﾐﾅﾄ"},    {u"大和", u"ﾔﾏﾄ"},
    {u"誠", u"ﾏｺﾄ"},   {u"隆", u"ﾀｶｼ"},    {u"一郎", u"ｲﾁﾛｳ"}, {u"浩二", u"ｺｳｼﾞ"}, {u"健太", u"ｹﾝﾀ"},
    {u"直樹", u"ﾅｵｷ"}, {u"亮", u"ﾘｮｳ"},    {u"瑛太", u"ｴｲﾀ"},  {u"颯", u"ﾊﾔﾃ"},    {u"光", u"ﾋｶﾙ"},
};
const Name kFemale[] = {
    {u"花子", u"ﾊﾅｺ"},   {u"陽菜", u"ﾋﾅ"},   {u"結衣", u"ﾕｲ"},   {u"美咲", u"ﾐｻｷ"},   {u"葵", u"ｱｵｲ"},
    {u"さくら", u"ｻｸﾗ"}, {u"愛", u"ｱｲ"},     {u"真由美", u"ﾏﾕﾐ"}, {u"恵", u"ﾒｸﾞﾐ"},  {u"由美子", u"ﾕﾐｺ"},
    {u"凛", u"ﾘﾝ"},      {u"芽依", u"ﾒｲ"},   {u"杏", u"ｱﾝ"},     {u"彩", u"ｱﾔ"},     {u"優花", u"ﾕｳｶ"},
    {u"七海", u"ﾅﾅﾐ"},   {u"舞", u"ﾏｲ"},     {u"千尋", u"ﾁﾋﾛ"},  {u"莉子", u"ﾘｺ"},   {u"明美", u"ｱｹﾐ"},
};
// Address prefixes written to the home address field, one chosen at random per athlete.
const char16_t* kTowns[] = {u"東京都新宿区西新宿", u"神奈川県横浜市中区", u"大阪府大阪市北区梅田",
                            u"愛知県名古屋市中村区", u"福岡県福岡市博多区", u"北海道札幌市中央区",
                            u"静岡県浜松市中区",     u"広島県広島市南区"};

// A uniformly random element, with the array's length deduced from its type.
template <class T, std::size_t N>
const T& pick(const T (&list)[N], std::mt19937& rng)
{
    return list[std::uniform_int_distribution<std::size_t>(0, N - 1)(rng)];
}

// Uniform over lo to hi, both ends included.
int between(std::mt19937& rng, int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }

// Shifts each ASCII digit by the offset between '0' and U+FF10, so 12 becomes "１２". Callers pass
// only positive numbers.
QString fullWidthDigits(int n)
{
    QString s = QString::number(n);
    for (QChar& c : s)
        c = QChar(c.unicode() - u'0' + 0xFF10);
    return s;
}

// A registered time string: 22 slots of eight characters, a few events holding a
// right-aligned time ("   31.50", " 1:05.20"), blanks elsewhere.
QString timeString(std::mt19937& rng, int events)
{
    QString s(TimeTable::kStoredChars, QLatin1Char(' '));
    for (int e = 0; e < events; ++e) {
        // Slots run 0 to 21, and a later event may overwrite an earlier one in the same slot.
        const int slot = between(rng, 0, 21);
        const int hundredths = between(rng, 2500, 40000);
        // For example 6520 hundredths gives minutes 1, seconds 5 and cents 20, so " 1:05.20". 3150
        // gives minutes 0, so "31.50" padded to "   31.50". The largest value, 40000, is
        // "6:40.00", which still fits eight characters.
        const int seconds = hundredths / 100 % 60, minutes = hundredths / 6000;
        const int cents = hundredths % 100;
        const QString t = minutes > 0 ? QStringLiteral("%1:%2.%3")
                                            .arg(minutes)
                                            .arg(seconds, 2, 10, QLatin1Char('0'))
                                            .arg(cents, 2, 10, QLatin1Char('0'))
                                      : QStringLiteral("%1.%2").arg(seconds).arg(cents, 2, 10, QLatin1Char('0'));
        s.replace(slot * 8, 8, t.rightJustified(8, QLatin1Char(' ')));
    }
    return s;
}

// Writes one organisation row per number, with mostly fixed values. Names cycle through four bases
// followed by the full-width index, so the fifth organisation (i = 4) is the first base with "５".
void addTeams(Db& db, const QStringList& numbers)
{
    const QString names[] = {QStringLiteral("ナギサ水泳クラブ"), QStringLiteral("ミナモスイミングスクール"),
                             QStringLiteral("県立第一高等学校水泳部"), QStringLiteral("市民プール水泳教室")};
    for (int i = 0; i < numbers.size(); ++i) {
        insertRow(db, QStringLiteral("登録団体情報"),
                  {{QStringLiteral("団体番号"), numbers[i]},
                   {QStringLiteral("所属区分"), QStringLiteral("7")},
                   {QStringLiteral("種別"), QStringLiteral("1 1   ")},
                   {QStringLiteral("団体名"), names[i % 4] + fullWidthDigits(i + 1)},
                   {QStringLiteral("団体名カナ"), QStringLiteral("ﾅｷﾞｻｽｲｴｲ")},
                   {QStringLiteral("略称"), QStringLiteral("ナギサ%1").arg(fullWidthDigits(i + 1))},
                   {QStringLiteral("カナ名"), QStringLiteral("NAGISA")},
                   {QStringLiteral("代表者"), QStringLiteral("渚　太郎")},
                   {QStringLiteral("代表郵便"), QStringLiteral("100-0001")},
                   {QStringLiteral("代表住所上"), QStringLiteral("東京都千代田区１－１")},
                   {QStringLiteral("代表電話"), QStringLiteral("03-1111-2222")},
                   {QStringLiteral("競連絡者"), QStringLiteral("競泳　一郎")},
                   {QStringLiteral("大会番号"), QStringLiteral("2025001")},
                   {QStringLiteral("エ長短種"), QStringLiteral("1")},
                   {QStringLiteral("団体費用"), QStringLiteral("5000")},
                   {QStringLiteral("学登録費"), QStringLiteral("1000")},
                   {QStringLiteral("中登録費"), QStringLiteral("1500")},
                   {QStringLiteral("高登録費"), QStringLiteral("2000")},
                   {QStringLiteral("専登録費"), QStringLiteral("2000")},
                   {QStringLiteral("大登録費"), QStringLiteral("2500")},
                   {QStringLiteral("般登録費"), QStringLiteral("3000")},
                   {QStringLiteral("連絡責任"), QStringLiteral("0")},
                   {QStringLiteral("機密保護"), QStringLiteral("QRTP")},
                   {QStringLiteral("使用日付"), QStringLiteral("2025/04/01")},
                   {QStringLiteral("申請ステータス"), 0},
                   {QStringLiteral("登録日付"), QStringLiteral("2025-04-01 09:00:00")}});
    }
}

// The columns of a generated athlete row, in the order of the values below.
const char16_t* const kColumns[] = {
    u"登録番号", u"団体番号", u"副団番号", u"主副登録", u"旧登番号", u"氏名漢字", u"氏名カナ", u"電光カナ",
    u"男女性別", u"生年月日", u"選手学年", u"選手学種", u"選手種目", u"選手EMID", u"選手携帯", u"自宅郵便",
    u"自宅住前", u"自宅住後", u"自宅電話", u"大会TIME", u"長水TIME", u"短水TIME", u"反映キー", u"状態管理",
    u"発行依頼", u"依頼指示", u"次発年度", u"期中異動", u"登録日付", u"選手身長", u"選手体重", u"選手血液",
    u"選手足長", u"機密保護", u"氏名編集", u"氏名境界", u"選手国籍", u"申請ステータス", u"エクスポート日付",
    u"異動済み", u"予備２０"};

} // namespace

// Organisation numbers are "13001" to "13010", because i + 1 is zero-padded to three digits after
// "13".
Installation generate(int n)
{
    Installation inst;
    for (int i = 0; i < 10; ++i)
        inst.teams << QStringLiteral("13%1").arg(i + 1, 3, 10, QLatin1Char('0'));
    std::mt19937 rng(20250401u);

    Db db(DbFile::Main);
    // The organisations and every athlete are written under this one transaction and committed
    // together at the end.
    Transaction tx(db);
    addTeams(db, inst.teams);

    QStringList columns;
    for (const char16_t* c : kColumns)
        columns << QString::fromUtf16(c);
    // One prepared insert over the 41 columns of kColumns, reused for every athlete.
    RowWriter swimmers = RowWriter::inserting(db, QStringLiteral("競技者情報"), columns);

    QSet<QString> taken; // the unique index: kanji name, sex, birth date
    const QString blankEntryTimes(TimeTable::kStoredChars, QLatin1Char(' '));
    for (int i = 0; i < n; ++i) {
        // A coin flip puts about half of the athletes in the first organisation. The rest are
        // drawn uniformly over organisations 1 to 9. largestTeamSize counts only the first.
        const int team = between(rng, 0, 1) == 0 ? 0 : between(rng, 1, 9);
        if (team == 0)
            ++inst.largestTeamSize;
        const int sex = between(rng, 0, 1);
        const Name& family = pick(kFamilies, rng);
        const Name& given = sex == 0 ? pick(kMale, rng) : pick(kFemale, rng);
        QString fam = QString::fromUtf16(family.kanji), giv = QString::fromUtf16(given.kanji), laid, boundary;
        // Fills the laid-out name and its boundary field from the two parts. The laid-out name is
        // cut to 16 characters before it is used in the uniqueness key and both name columns.
        ComposeKanjiName(fam, giv, laid, boundary);
        laid = laid.left(16);
        QDate birth;
        // Days stop at 28, so every month yields a valid date. The date is redrawn until the
        // laid-out name, sex and birth date triple is unused.
        do {
            birth = QDate(between(rng, 1960, 2019), between(rng, 1, 12), between(rng, 1, 28));
        } while (taken.contains(laid + QString::number(sex) + birth.toString(Qt::ISODate)));
        taken.insert(laid + QString::number(sex) + birth.toString(Qt::ISODate));
        const QString birthText = birth.toString(QStringLiteral("yyyy/MM/dd"));
        QString category = QStringLiteral("5"), grade;
        // The category starts as "5" and goes with an empty grade to DeriveSchoolGrade. Whatever
        // the two hold afterwards is written to the grade and category columns.
        DeriveSchoolGrade(birthText, category, grade);
        const QString sexCode = sex == 0 ? QStringLiteral("1") : QStringLiteral("2");
        QString key;
        // The key is made from the sex code, the birth date as yyMMdd and the kanji parts joined
        // by a space, and it fills 反映キー.
        MakeMatchKey(sexCode, birth.toString(QStringLiteral("yyMMdd")), fam + QLatin1Char(' ') + giv, key);
        QString password;
        // One athlete in four gets a four-digit zero-padded number, converted by
        // ConvertSwimmerPassword before storing. The others store NULL in 機密保護.
        if (between(rng, 0, 3) == 0) {
            password = QStringLiteral("%1").arg(between(rng, 0, 9999), 4, 10, QLatin1Char('0'));
            ConvertSwimmerPassword(QStringLiteral("1"), password);
        }
        const QString kana = (QString::fromUtf16(family.kana) + QLatin1Char(' ') + QString::fromUtf16(given.kana)).left(16);
        const QString town = QString::fromUtf16(pick(kTowns, rng));
        // For i below 900000 this gives a distinct six-digit base, for example i = 0 gives
        // "100000". The check digit from RegistrationCheckDigit is appended below.
        const QString regSix = QString::number(100000 + i % 900000);
        // One athlete in five is marked exported. That sets the application status to 1 and the
        // export date, where the others get 0 and NULL.
        const bool exported = between(rng, 0, 4) == 0;
        // These values must match kColumns one for one. The kana appears twice, for 氏名カナ and 電光カナ.
        // Entry times are blank, and long- and short-course times carry up to four and three
        // events.
        const QVariantList values{
            regSix + QString::number(RegistrationCheckDigit(regSix)),
            inst.teams[team],
            QString(),
            between(rng, 0, 9) == 0 ? QStringLiteral("2") : QStringLiteral("1"),
            QString(),
            laid,
            kana,
            kana,
            sexCode,
            birthText,
            grade,
            category,
            between(rng, 0, 5) == 0 ? QStringLiteral("1 1   ") : QStringLiteral("1     "),
            QStringLiteral("swim%1@example.jp").arg(i),
            QStringLiteral("090-%1-%2").arg(between(rng, 1000, 9999)).arg(between(rng, 1000, 9999)),
            QStringLiteral("%1-%2").arg(between(rng, 100, 999)).arg(between(rng, 1000, 9999)),
            town,
            fullWidthDigits(between(rng, 1, 9)) + QStringLiteral("－") + fullWidthDigits(between(rng, 1, 30)),
            QStringLiteral("0%1-%2-%3").arg(between(rng, 3, 99)).arg(between(rng, 100, 9999)).arg(between(rng, 1000, 9999)),
            blankEntryTimes,
            timeString(rng, between(rng, 0, 4)),
            timeString(rng, between(rng, 0, 3)),
            key,
            QStringLiteral("0"),
            QStringLiteral(" "),
            QStringLiteral(" "),
            QStringLiteral("2028"),
            QStringLiteral("0"),
            QStringLiteral("2025-04-%1 10:%2:00").arg(between(rng, 1, 28), 2, 10, QLatin1Char('0'))
                .arg(between(rng, 0, 59), 2, 10, QLatin1Char('0')),
            QStringLiteral("%1.%2").arg(between(rng, 120, 190)).arg(between(rng, 0, 9)),
            QStringLiteral("%1.%2").arg(between(rng, 25, 90)).arg(between(rng, 0, 9)),
            QString::number(between(rng, 0, 3)),
            QStringLiteral("%1.%2").arg(between(rng, 18, 29)).arg(between(rng, 0, 1) * 5),
            password.isEmpty() ? QVariant() : QVariant(password),
            laid,
            boundary,
            QStringLiteral("01"),
            exported ? 1 : 0,
            exported ? QVariant(QStringLiteral("2025-05-10 12:00:00")) : QVariant(),
            between(rng, 0, 49) == 0 ? QStringLiteral("1") : QStringLiteral("0"),
            QStringLiteral("     "),
        };
        swimmers.insert(values);
    }
    tx.commit();
    // The count asked for, which equals the athletes inserted because every loop pass inserts one
    // row.
    inst.swimmers = n;
    return inst;
}

// Family names advance with each i and given names once per full pass of the 45 families, so i =
// 45 gives the first family with the second given name. The birth date is 1950-01-01 plus i days,
// for example i = 45 gives 1950-02-15. It stays before every generated birth year (1960 onward)
// while i is below 3652. The sex is never set, so it stays 0.
PageSwimmer pageSwimmer(int i)
{
    PageSwimmer a;
    const Name& family = kFamilies[i % std::size(kFamilies)];
    const Name& given = kMale[(i / std::size(kFamilies)) % std::size(kMale)];
    a.kanjiFamily = QString::fromUtf16(family.kanji);
    a.kanjiGiven = QString::fromUtf16(given.kanji);
    a.kanaFamily = QString::fromUtf16(family.kana);
    a.kanaGiven = QString::fromUtf16(given.kana);
    const QDate birth = QDate(1950, 1, 1).addDays(i);
    a.year = birth.toString(QStringLiteral("yyyy"));
    a.month = birth.toString(QStringLiteral("MM"));
    a.day = birth.toString(QStringLiteral("dd"));
    return a;
}

QString transferBirthDate(const QString& stored)
{
    const QDate d = QDate::fromString(stored, QStringLiteral("yyyy/MM/dd"));
    // For example 1985/03/12 becomes 1925/03/12. Text that does not parse in this format is
    // returned as it was.
    return d.isValid() ? d.addYears(-60).toString(QStringLiteral("yyyy/MM/dd")) : stored;
}

QString transferNumber(int line)
{
    // The data's athletes hold 100000 to 899999 before the check digit.
    if (line < 0 || line >= 100000)
        return {};
    const QString six = QString::number(900000 + line);
    return six + QString::number(RegistrationCheckDigit(six));
}

QString oldEditionNumber(int record)
{
    // Below the data's numbers: 000000 to 099999 before the check digit.
    if (record < 0 || record >= 100000)
        return {};
    // Zero-padded to six digits, so record 42 gives "000042" followed by its check digit.
    const QString six = QStringLiteral("%1").arg(record, 6, 10, QLatin1Char('0'));
    return six + QString::number(RegistrationCheckDigit(six));
}

} // namespace BenchData
