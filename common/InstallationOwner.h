#pragma once
#include "Database.h"
#include "Refusal.h"

#include <QString>
#include <optional>

// The works that read or change more than one organisation's own data (the
// grade update, the name re-formatting and the entry clearing for every
// organisation, the system initialisation, a restore, another organisation's
// password sheet, the old-edition import over another organisation's record) are
// the installation's own organisation's: the organisation a start without a
// number opens (ownTeamQuery with no number). In an installation of several
// organisations a club's password opens its own data only.
//
// The proof is the organisation row whose password the log-in accepted
// (ProgramState::ProvedTeamRow, set by CheckSystemPassword, emptied when the
// record is deleted). It is asked at the work itself, on the database the work
// then holds: the proved row must be the installation's own row now, so a deleted
// or replaced record proves nothing.

// std::nullopt when the program was opened with the password of the
// installation's own organisation; else the refusal naming the work (as its
// button says it) and who can run it.
[[nodiscard]] std::optional<Refusal> notInstallationOwner(Db& db, std::optional<qint64> provedRow, const QString& work);
// The same on a database opened for the question and closed again.
[[nodiscard]] std::optional<Refusal> notInstallationOwner(std::optional<qint64> provedRow, const QString& work);

// The refusal of a work of every organisation's athletes (the empty number) from
// a log-in that is not the installation's own organisation's; std::nullopt for
// one organisation's athletes or the installation's own log-in. `work` names the
// work as its page or button does.
[[nodiscard]] std::optional<Refusal> everyTeamRefusal(const QString& teamNo, std::optional<qint64> provedRow,
                                                      const QString& work);

// The rowid of the installation's own organisation's row; none without a row.
std::optional<qint64> installationOwnRow(Db& db);

// Whether `typed` is the system password of the installation's own organisation
// (its four digits, or the default password while its record still carries it).
// Nothing is written: no use is counted.
bool isInstallationOwnPassword(Db& db, const QString& typed);
