#include "ForgottenPasswordSheet.h"

#include "AppError.h"
#include "Database.h"
#include "Fonts.h"
#include "InstallationOwner.h"
#include "PASSWRD.h"
#include "PasswordChange.h"
#include "PostalCode.h"
#include "ReportCanvas.h"
#include "Text.h"

#include <map>
#include <optional>

namespace {

using B = ReportCanvas::Blanks;

// The contact groups by the responsible discipline's screen index ("0" to "5"),
// read as every reader of it reads it (Text::wholeNumber).
QString contactPrefix(const QString& responsible)
{
    static const QString prefixes[] = {QStringLiteral("競"), QStringLiteral("飛"), QStringLiteral("水"),
                                       QStringLiteral("シ"), QStringLiteral("日"), QStringLiteral("オ")};
    if (const std::optional<int> index = Text::wholeNumber(responsible, 0, 5))
        return prefixes[*index];
    return QString();
}

// An empty address line prints as one blank, so the lines below keep their rows.
QString addressLine(const QString& value) { return value.isEmpty() ? QStringLiteral(" ") : value; }

// A positioned field: a line of its own at that row and column.
void printAt(ReportCanvas& c, double row, double column, std::initializer_list<ReportCanvas::Item> items)
{
    c.setY(row);
    c.setX(column);
    c.print(items);
}

// A person of the sheet: name and phone at their row, then the postal code and
// the two address lines as flowing lines below.
struct Person {
    QString name, phone, zip, upper, lower;
};

// The fields of the organisation row as read (Null as the empty text), so that
// the sheet is drawn, and a PDF notice shown, after the database is closed again.
class TeamRow {
public:
    explicit TeamRow(Query& q)
    {
        for (const QString& field : q.fieldNames())
            fields_[field] = q.text(field);
    }
    QString text(const QString& field) const
    {
        auto it = fields_.find(field);
        return it == fields_.end() ? QString() : it->second;
    }

private:
    std::map<QString, QString> fields_;
};

// The person whose fields begin with the prefix: "代表" gives 代表者, 代表電話,
// 代表郵便, 代表住所上 and 代表住所下; "水連絡" the 水 contact group.
Person personOf(const TeamRow& q, const QString& prefix)
{
    auto f = [&](const char* suffix) { return q.text(prefix + QString::fromUtf8(suffix)); };
    return {f("者"), f("電話"), PostalCode::printed(f("郵便")), f("住所上"), f("住所下")};
}

// The name ends where the phone's "[ Tel" begins, the phone at the page's edge.
void printPerson(ReportCanvas& c, int row, const char* nameCaption, const char* addressCaption, const Person& p)
{
    c.printFitted(row, 7, 50 - 7, p.name, QString::fromUtf8(nameCaption), c.cellWidth());
    c.printFitted(row, 50, c.pageColumns() - 50, p.phone + QStringLiteral(" ]"), QStringLiteral("[ Tel : "));
    c.blankLine();
    c.print({B{9}, addressCaption, p.zip});
    c.print({B{30}, addressLine(p.upper)});
    c.print({B{30}, addressLine(p.lower)});
}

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

std::optional<Refusal> ForgottenPasswordSheetRefusal(std::optional<qint64> provedRow, const QString& ownPasswordTyped)
{
    Db db(DbFile::Main);
    const QVariant row = FindLoginTeamRow(db);
    if (!row.isValid())
        return std::nullopt;
    if (installationOwnRow(db) == row.toLongLong() || !notInstallationOwner(db, provedRow, QString()) ||
        isInstallationOwnPassword(db, ownPasswordTyped))
        return std::nullopt;
    Query q(db, QStringLiteral("SELECT 団体番号 FROM 登録団体情報 WHERE rowid = :r"));
    q.bind(QStringLiteral(":r"), row).exec();
    const QString no = q.next() ? Text::trim(q.text(QStringLiteral("団体番号"))) : QString();
    return Refusal{QStringLiteral("  団体番号「%1」の団体のパスワード失念時の確認情報は、その団体を開く情報のため、"
                                  "システムを導入した団体だけが表示できます。  \r"
                                  "  システムを導入した団体のパスワードを「現パスワード」に入れて、"
                                  "もう一度「パスワード失念」を押して下さい。  ")
                       .arg(no),
                   MsgBox::Exclamation, passwordBoxTitle()};
}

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

namespace {

// The sheet's lines, drawn while its database handle is open.
void drawSheet(ReportCanvas& c, const QString& teamShortName, const QString& teamNo)
{
    const TeamRow q = [] {
        Db db(DbFile::Main);
        auto row = openTeamRow(db);
        if (!row)
            throw AppError(DbError::NoCurrentRecord, QStringLiteral("カレント レコードがありません。"),
                           QStringLiteral("PrintForgottenPasswordSheet"));
        return TeamRow(*row);
    }();
    auto field = [&](const QString& name) { return q.text(name); };
    const QString contact = contactPrefix(field(QStringLiteral("連絡責任")));
    auto contactField = [&](const char* suffix) {
        return contact.isEmpty() ? QString() : field(contact + QString::fromUtf8(suffix));
    };

    c.setFontName(Fonts::Mincho);

    // Three empty lines in the printer's default size, then the title at 12 points.
    for (int i = 0; i < 3; ++i)
        c.blankLine();
    c.setFontSize(12);
    c.print({B{24}, "* * * ---<<<<<  パ  ス  ワ  ー  ド  失  念  >>>>>--- * * *"});

    c.setFontSize(9);
    for (int i = 0; i < 4; ++i)
        c.blankLine();
    c.print({B{12}, " 登録団体名(NO) : ", teamShortName, " ", "(", teamNo, ")"});
    c.blankLine();
    c.blankLine();

    // The organisation's representative, then its publicity person.
    c.print({B{9}, "( 登録団体 )"});
    printPerson(c, 10, "  登録団体代表者名 : ", "  　　　　　　住所 : ", personOf(q, QStringLiteral("代表")));
    c.blankLine();
    c.blankLine();
    printPerson(c, 16, "          広報者名 : ", "          　　住所 : ", personOf(q, QStringLiteral("広報")));
    for (int i = 0; i < 5; ++i)
        c.blankLine();
    // The responsible contact: the group the responsible discipline names.
    printPerson(c, 21, "        連絡責任者 : ", "          　　住所 : ",
                contact.isEmpty() ? Person{} : personOf(q, contact + QStringLiteral("連絡")));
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
    // Each value inside its cell: up to the wall at column 38, and at column 60.
    c.printFitted(42, 26, 38 - 26, field(QStringLiteral("機密保護")), QString(), c.cellWidth());
    c.printFitted(42, 42, 60 - 42, field(QStringLiteral("使用日付")), QString(), c.cellWidth());
    c.print({B{16}, "|                     |                     |"});
    c.print({B{16}, "|                     |                     |"});
    c.print({B{16}, "+-------------------------------------------+"});
    c.blankLine();
    c.blankLine();

    c.setFontSize(9);
    printAt(c, 62, 65, {"Printed by SYSTEM : KAIRON/Win"});

}

} // namespace

void PrintForgottenPasswordSheet(const QString& teamShortName, const QString& teamNo, ReportCanvas& c)
{
    drawSheet(c, teamShortName, teamNo);
    // The end of every report, once the database is closed (ending may tell the
    // user where a PDF went): end the document, then the cancel request, which no
    // longer affects the ended document.
    c.endDoc();
    c.abort();
}
