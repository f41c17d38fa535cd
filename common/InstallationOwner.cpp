/*
 * Finds the installation's own organisation row through ownTeamQuery with no number, then either
 * compares it with the row the log-in proved or checks a typed password against that row's stored
 * code. installationOwnRow feeds both notInstallationOwner and isInstallationOwnPassword;
 * everyTeamRefusal reaches the owner check only for the empty team number, through the overload
 * that opens its own database.
 */
#include "InstallationOwner.h"

#include "Messages.h"
#include "PASSWRD.h"
#include "Settings.h"
#include "TeamFilter.h"
#include "Text.h"

std::optional<qint64> installationOwnRow(Db& db)
{
    // The first row the query gives is taken as the installation's own; its rowid is what a proved
    // row must equal.
    Query q = ownTeamQuery(db, QStringLiteral("SELECT rowid AS r FROM 登録団体情報"), QString());
    if (!q.next())
        return std::nullopt;
    return q.value(QStringLiteral("r")).toLongLong();
}

namespace {

// Who runs the works of every organisation, as the refusal names it.
QString ownerNamed(Db& db)
{
    Query q = ownTeamQuery(db, QStringLiteral("SELECT 団体番号, 団体名 FROM 登録団体情報"), QString());
    if (!q.next())
        return QStringLiteral("システムを導入した団体");
    const QString no = Text::trim(q.text(QStringLiteral("団体番号")));
    const QString name = Text::trim(q.text(QStringLiteral("団体名")));
    if (no.isEmpty())
        return QStringLiteral("システムを導入した団体（団体番号なし）");
    return name.isEmpty() ? QStringLiteral("システムを導入した団体（団体番号 %1）").arg(no)
                          : QStringLiteral("システムを導入した団体（団体番号 %1　%2）").arg(no, name);
}

} // namespace

std::optional<Refusal> notInstallationOwner(Db& db, std::optional<qint64> provedRow, const QString& work)
{
    const std::optional<qint64> own = installationOwnRow(db);
    // A missing proof or a missing own row refuses, so a log-in whose record has since been
    // deleted never passes.
    if (provedRow && own && *provedRow == *own)
        return std::nullopt;
    return Refusal{QStringLiteral("  「%1」は、%2のパスワードで起動したときだけ実行できます。  \r"
                                  "  他の団体のパスワードで起動したとき、その団体の登録団体情報が削除されたときは"
                                  "実行できません。何も変更していません。  ")
                       .arg(work, ownerNamed(db)),
                   MsgBox::Exclamation, warningBoxTitle()};
}

std::optional<Refusal> notInstallationOwner(std::optional<qint64> provedRow, const QString& work)
{
    Db db(DbFile::Main);
    return notInstallationOwner(db, provedRow, work);
}

bool isInstallationOwnPassword(Db& db, const QString& typed)
{
    const std::optional<qint64> own = installationOwnRow(db);
    if (!own)
        return false;
    Query q(db, QStringLiteral("SELECT 機密保護, 使用日付 FROM 登録団体情報 WHERE rowid = :r"));
    q.bind(QStringLiteral(":r"), *own).exec();
    if (!q.next())
        return false;
    const QString stored = q.text(QStringLiteral("機密保護"));
    const QString defaultPassword = Settings::defaultSystemPassword();
    // The default password passes only while the stored value still is it; any other text must be
    // four digits whose code, made with the stored 使用日付, equals the stored value.
    if (typed == defaultPassword)
        return stored == defaultPassword;
    return Text::isDigits(typed, 4) && MakePasswordCode(typed, q.text(QStringLiteral("使用日付"))) == stored;
}

std::optional<Refusal> everyTeamRefusal(const QString& teamNo, std::optional<qint64> provedRow, const QString& work)
{
    if (!teamNo.isEmpty())
        return std::nullopt;
    return notInstallationOwner(provedRow, work + QStringLiteral("（全ての団体の競技者）"));
}
