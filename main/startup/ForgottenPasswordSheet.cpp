#include "ForgottenPasswordSheet.h"

#include "AppError.h"
#include "Database.h"
#include "PasswordChange.h"
#include "ReportCanvas.h"
#include "State.h"

#include <optional>

namespace {

using B = ReportCanvas::Blanks;

// The contact groups by the responsible discipline's screen index ("0" to "5").
QString contactPrefix(const QString& responsible)
{
    static const QString prefixes[] = {QStringLiteral("競"), QStringLiteral("飛"), QStringLiteral("水"),
                                       QStringLiteral("シ"), QStringLiteral("日"), QStringLiteral("オ")};
    if (responsible.size() == 1 && responsible[0] >= QLatin1Char('0') && responsible[0] <= QLatin1Char('5'))
        return prefixes[responsible[0].unicode() - '0'];
    return QString();
}

// An empty address line prints as one blank, so the lines below keep their rows.
QString addressLine(const QString& value) { return value.isEmpty() ? QStringLiteral(" ") : value; }

std::optional<Query> openTeamRow(Db& db)
{
    const QVariant row = FindLoginTeamRow(db);
    if (!row.isValid())
        return std::nullopt;
    std::optional<Query> q(std::in_place, db, QStringLiteral("SELECT * FROM 登録団体情報 WHERE rowid = :r"));
    q->bind(QStringLiteral(":r"), row).exec();
    if (!q->next())
        return std::nullopt;
    return q;
}

} // namespace

std::optional<ForgottenPasswordInfo> ReadForgottenPasswordInfo()
{
    Db db(DbFile::Main);
    auto q = openTeamRow(db);
    if (!q)
        return std::nullopt;
    return ForgottenPasswordInfo{q->text(QStringLiteral("略称")), q->text(QStringLiteral("代表者")),
                                 q->text(QStringLiteral("代表電話")), q->text(QStringLiteral("使用日付")),
                                 q->text(QStringLiteral("機密保護"))};
}

void PrintForgottenPasswordSheet(ReportCanvas& c)
{
    Db db(DbFile::Main);
    auto row = openTeamRow(db);
    if (!row)
        throw AppError(DbError::NoCurrentRecord, QStringLiteral("カレント レコードがありません。"),
                       QStringLiteral("PrintForgottenPasswordSheet"));
    const Query& q = *row;
    auto field = [&](const QString& name) { return q.text(name); };
    const QString contact = contactPrefix(field(QStringLiteral("連絡責任")));
    auto contactField = [&](const char* suffix) {
        return contact.isEmpty() ? QString() : field(contact + QString::fromUtf8(suffix));
    };

    c.setFontName(QStringLiteral("ＭＳ 明朝"));

    // Three empty lines in the printer's default size, then the title at 12 points.
    for (int i = 0; i < 3; ++i)
        c.blankLine();
    c.setFontSize(12);
    c.print({B{24}, "* * * ---<<<<<  パ  ス  ワ  ー  ド  失  念  >>>>>--- * * *"});

    c.setFontSize(9);
    for (int i = 0; i < 4; ++i)
        c.blankLine();
    c.print({B{12}, " 登録団体名(NO) : ", state().TeamShortName, " ", "(", state().TeamNo, ")"});
    c.blankLine();
    c.blankLine();

    // The organisation's representative.
    c.print({B{9}, "( 登録団体 )"});
    c.setY(10);
    c.setX(7);
    c.print({"  登録団体代表者名 : ", field(QStringLiteral("代表者"))});
    c.setY(10);
    c.setX(50);
    c.print({"[ Tel : ", field(QStringLiteral("代表電話")), " ]"});
    c.blankLine();
    c.print({B{9}, "  　　　　　　住所 : ", field(QStringLiteral("代表郵便"))});
    c.print({B{30}, addressLine(field(QStringLiteral("代表住所上")))});
    c.print({B{30}, addressLine(field(QStringLiteral("代表住所下")))});
    c.blankLine();
    c.blankLine();

    // The publicity person.
    c.setY(16);
    c.setX(7);
    c.print({"          広報者名 : ", field(QStringLiteral("広報者"))});
    c.setY(16);
    c.setX(50);
    c.print({"[ Tel : ", field(QStringLiteral("広報電話")), " ]"});
    c.blankLine();
    c.print({B{9}, "          　　住所 : ", field(QStringLiteral("広報郵便"))});
    c.print({B{30}, addressLine(field(QStringLiteral("広報住所上")))});
    c.print({B{30}, addressLine(field(QStringLiteral("広報住所下")))});
    for (int i = 0; i < 5; ++i)
        c.blankLine();

    // The responsible contact: the group the responsible discipline names.
    c.setY(21);
    c.setX(7);
    c.print({"        連絡責任者 : ", contactField("連絡者")});
    c.setY(21);
    c.setX(50);
    c.print({"[ Tel : ", contactField("連絡電話"), " ]"});
    c.blankLine();
    c.print({B{9}, "          　　住所 : ", contactField("連絡郵便")});
    c.print({B{30}, addressLine(contactField("連絡住所上"))});
    c.print({B{30}, addressLine(contactField("連絡住所下"))});
    c.blankLine();
    c.print({B{9}, "     Emailアドレス : ", contactField("連絡EMID")});
    for (int r = 31; r <= 37; ++r) {
        c.setY(r);
        c.blankLine();
    }

    // The box with the stored code and the use date.
    c.setFontSize(12);
    c.print({B{16}, "+-------------------------------------------+"});
    c.print({B{16}, "|    　機密保護       |   システム登録日付  |"});
    c.print({B{16}, "+---------------------|---------------------+"});
    c.print({B{16}, "|                     |                     |"});
    c.print({B{16}, "|                     |                     |"});
    c.setY(42);
    c.setX(26);
    c.print({field(QStringLiteral("機密保護"))});
    c.setY(42);
    c.setX(42);
    c.print({field(QStringLiteral("使用日付"))});
    c.print({B{16}, "|                     |                     |"});
    c.print({B{16}, "|                     |                     |"});
    c.print({B{16}, "+-------------------------------------------+"});
    c.blankLine();
    c.blankLine();

    c.setFontSize(9);
    c.setY(62);
    c.setX(65);
    c.print({"Printed by SYSTEM : KAIRON/Win"});

    // The end of every report: end the document, then the cancel request, which
    // no longer affects the ended document.
    c.endDoc();
    c.abort();
}
