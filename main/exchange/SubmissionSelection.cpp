#include "SubmissionSelection.h"

#include "ColumnKinds.h"
#include "Database.h"
#include "DirectQuery.h"
#include "EngineProgress.h"
#include "Messages.h"
#include "RelayCodes.h"
#include "SwimmerValues.h"
#include "Text.h"
#include "WorkProgress.h"

#include <QHash>
#include <algorithm>

namespace SubmissionSelection {

namespace {


QString mainSubText(const QString& stored)
{
    const QString code = SwimmerValues::registrationKind(stored);
    if (code == QLatin1String("1"))
        return QStringLiteral("主");
    if (code == QLatin1String("2"))
        return QStringLiteral("副");
    return QStringLiteral("外");
}

QString schoolText(const QString& code)
{
    static const QStringList names = {QStringLiteral("0:幼児"), QStringLiteral("1:小学"), QStringLiteral("2:中学"),
                                      QStringLiteral("3:高校"), QStringLiteral("4:大学"), QStringLiteral("5:一般"),
                                      QStringLiteral("6:高専")};
    for (const QString& n : names)
        if (code == n.left(1))
            return n;
    return {};
}

// The disciplines whose flag is "1", two characters and a full-width blank each.
QString disciplineText(const QString& flags)
{
    static const QString names = QStringLiteral("競泳　飛込　水球　シン　日泳　OW　");
    QString out;
    for (int k = 1; k <= 6; ++k)
        if (Text::mid(flags, k, 1) == QLatin1String("1"))
            out += Text::mid(names, 3 * k - 2, 3);
    return out;
}

// An export date in the system's date-time text ("yyyy/MM/dd HH:mm:ss", the date
// alone at midnight); empty when there is none.
QString exportDateText(const QVariant& stored)
{
    return ColumnKinds::fromDatabase(stored, ColumnKind::Date, QStringLiteral("エクスポート日付")).toText();
}

QString exportDateText(const Query& q) { return exportDateText(q.value(QStringLiteral("エクスポート日付"))); }

QString textOf(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

// The columns the athlete lists show, and the organisation number, in this order.
const char* const kSwimmerColumns = "登録番号, 氏名漢字, 男女性別, 生年月日, 主副登録, 選手学種, 選手学年, 選手種目, "
                                    "エクスポート日付, SeqNo, 異動済み, 団体番号";

// A cell's text as the database layer reads it (Null: empty).
QString cellText(const DirectQuery& q, int c)
{
    switch (q.storage(c)) {
    case DirectQuery::Storage::Text: return QString::fromUtf8(q.utf8(c));
    case DirectQuery::Storage::Integer: return QString::number(q.integer(c));
    default: return textOf(q.value(c));
    }
}

// Texts made from stored values that many rows share (a grade, the disciplines'
// flags, the date of one export, an organisation number, a birth date): each made
// once from the stored bytes, so that a list of every athlete holds it a single
// time, up to `most` different ones (beyond them sharing no longer pays).
class SharedCells {
public:
    explicit SharedCells(qsizetype most = 4096) : most_(most) {}

    template <class Make>
    QString operator()(const DirectQuery& q, int c, Make make)
    {
        if (q.storage(c) != DirectQuery::Storage::Text)
            return make(q.value(c));
        const QByteArrayView stored = q.utf8(c);
        auto it = made_.constFind(QByteArray::fromRawData(stored.data(), stored.size()));
        if (it != made_.constEnd())
            return *it;
        QString text = make(QVariant(QString::fromUtf8(stored)));
        if (made_.size() < most_)
            made_.insert(stored.toByteArray(), text);
        return text;
    }

private:
    qsizetype most_;
    QHash<QByteArray, QString> made_;
};

struct RowReader {
    // One each column: the same stored bytes make another text in each.
    SharedCells sexes, mainSubs, schools, grades, disciplines, dates, transferred, teams;
    SharedCells birthDates{40000};   // a century of days

    // The columns in the order of kSwimmerColumns.
    SwimmerRow swimmerRow(const DirectQuery& q)
    {
        std::array<QString, SwimmerRowCells> r;
        r[0] = cellText(q, 0);
        r[1] = cellText(q, 1);
        r[2] = sexes(q, 2, [](const QVariant& v) { return SwimmerValues::sexWord(textOf(v)); });
        r[3] = birthDates(q, 3, [](const QVariant& v) { return textOf(v); });
        r[4] = mainSubs(q, 4, [](const QVariant& v) { return mainSubText(textOf(v)); });
        r[5] = schools(q, 5, [](const QVariant& v) { return schoolText(textOf(v)); });
        r[6] = grades(q, 6, [](const QVariant& v) { return textOf(v); });
        r[7] = disciplines(q, 7, [](const QVariant& v) { return disciplineText(textOf(v)); });
        r[8] = dates(q, 8, [](const QVariant& v) { return exportDateText(v); });
        r[9] = cellText(q, 9);
        r[10] = transferred(q, 10, [](const QVariant& v) { return textOf(v) == QLatin1String("1") ? QStringLiteral("済") : QString(); });
        r[11] = teams(q, 11, [](const QVariant& v) { return textOf(v); });
        return SwimmerRow{r[0], r[1], r[2], r[3], r[4], r[5], r[6], r[7], r[8], r[9], r[10], r[11]};
    }
};

RelayRow relayRow(const DirectQuery& q)
{
    const auto text = [&q](const char* field) { return cellText(q, q.column(QString::fromUtf8(field))); };
    RelayRow r;
    r[0] = RelayCodes::word(RelayCodes::Column::Kind, text("種目区分"));
    r[1] = RelayCodes::word(RelayCodes::Column::Sex, text("団体性別"));
    r[2] = text("クラスCD");
    r[3] = RelayCodes::word(RelayCodes::Column::Distance, text("距離"));
    r[4] = text("チーム名");
    r[5] = text("電光");
    r[6] = text("記録1");
    return r;
}

bool blank(const QString& s) { return Text::trimHalf(s).isEmpty(); }

} // namespace

bool isOffered(const SwimmerRow& row) { return row.at(ColMainSub - 1) != QStringView(u"外"); }

QStringList UnofferedSwimmers(Db& db, const QString& teamNo)
{
    DirectQuery q(db, teamNo.isEmpty()
                          ? QStringLiteral("SELECT 主副登録, 氏名漢字, 男女性別, 生年月日 FROM 競技者情報 WHERE 異動済み <> '1' "
                                           "ORDER BY rowid")
                          : QStringLiteral("SELECT 主副登録, 氏名漢字, 男女性別, 生年月日 FROM 競技者情報 "
                                           "WHERE 団体番号 = ?1 AND 異動済み <> '1' ORDER BY rowid"));
    if (!teamNo.isEmpty())
        q.bind(1, teamNo);
    QStringList out;
    while (q.next()) {
        // Most kinds stand as one of the three digits: told apart without reading.
        const QByteArrayView kind = q.utf8(0);
        if (kind.size() == 1 && kind[0] >= '1' && kind[0] <= '3')
            continue;
        if (!SwimmerValues::isRegistrationKind(q.text(0)))
            out << SwimmerValues::personLine(q.text(1), q.text(2), q.text(3)) + QStringLiteral(": 主副登録") +
                       (Text::trim(q.text(0)).isEmpty() ? QString() : QStringLiteral("「%1」").arg(q.text(0)));
    }
    return out;
}

Lists LoadSubmissionLists(const QString& teamNo)
{
    Lists out;
    Db db(DbFile::Main);
    {
        // A Null transfer mark fails the test, so such an athlete is not listed.
        const QString columns = QString::fromUtf8(kSwimmerColumns);
        DirectQuery q(db, teamNo.isEmpty()
                              ? QStringLiteral("SELECT %1 FROM 競技者情報 WHERE 異動済み <> '1' ORDER BY rowid").arg(columns)
                              : QStringLiteral("SELECT %1 FROM 競技者情報 WHERE 団体番号 = ?1 AND 異動済み <> '1' ORDER BY rowid")
                                    .arg(columns));
        if (!teamNo.isEmpty())
            q.bind(1, teamNo);
        RowReader read;
        while (q.next()) {
            out.swimmers.append(read.swimmerRow(q));
            WorkProgress::report(int(out.swimmers.size()), 0);
        }
    }
    if (!teamNo.isEmpty()) {
        DirectQuery q(db, QStringLiteral("SELECT * FROM リレーエントリー WHERE 団体番号 = ?1 ORDER BY rowid"));
        q.bind(1, teamNo);
        while (q.next())
            out.relays.append(relayRow(q));
    }
    return out;
}

ExportKeys BuildExportKeys(int rows, const ListColumn& seqNo, const ListColumn& teamNo)
{
    ExportKeys keys;
    keys.reserve(rows);
    for (int r = 1; r <= rows; ++r) {
        const QString number = seqNo(r);
        if (blank(number))
            break;
        // A key beyond the key range is no athlete's: it marks none (-1).
        keys.append({teamNo(r), qint32(Text::wholeVal(number).value_or(-1))});
    }
    keys.sort();
    return keys;
}

QString GetLastExportDate()
{
    Db db(DbFile::Main);
    // The engine goes through every athlete before the one row: a lookup that
    // takes a while is told (WorkProgress), so that a screen showing it keeps the
    // windows painted.
    const EngineProgress meter(db, [](int) { WorkProgress::report(0, 0); });
    Query q(db, QStringLiteral("SELECT エクスポート日付 FROM 競技者情報 WHERE エクスポート日付 IS NOT NULL "
                               "ORDER BY エクスポート日付 DESC LIMIT 1"));
    q.exec();
    return q.next() ? exportDateText(q) : QString();
}

ConditionMove RowsForCondition(const QString& condition, const QStringList& exportDates, const QStringList& transferred,
                               const QString& lastExportDate)
{
    ConditionMove move;
    auto info = [](const QString& text) { return Notice{text, MsgBox::Information, warningBoxTitle()}; };
    const qsizetype n = std::min(exportDates.size(), transferred.size());
    auto collect = [&](auto test) {
        for (qsizetype i = 0; i < n; ++i)
            if (test(exportDates[i], transferred[i]))
                move.rows.append(int(i + 1));
    };
    const QString& d = lastExportDate;
    const QString done = QStringLiteral("済");
    move.named = true;
    if (condition == QLatin1String("ALL")) {
        move.all = true;
    } else if (condition == QStringLiteral("未提出")) {
        collect([](const QString& date, const QString&) { return blank(date); });
    } else if (condition == QStringLiteral("前回")) {
        if (blank(d))
            move.notice = info(QStringLiteral("一度も処理は行われていません。"));
        else
            collect([&](const QString& date, const QString&) { return date == d; });
    } else if (condition == QStringLiteral("未提出＋前回")) {
        collect([&](const QString& date, const QString&) { return blank(date) || date == d; });
    } else if (condition == QStringLiteral("異動済み")) {
        const bool any = std::any_of(transferred.begin(), transferred.begin() + n,
                                     [&](const QString& t) { return Text::trimHalf(t) == done; });
        if (!any)
            move.notice = info(QStringLiteral("異動済みの競技者はいません。"));
        else
            collect([&](const QString&, const QString& t) { return t == done; });
    } else {
        move.named = false;
    }
    return move;
}

} // namespace SubmissionSelection
