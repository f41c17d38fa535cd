#pragma once
#include "Refusal.h"

#include <QString>
#include <optional>

class ReportCanvas;

// What the organisation record keeps about the system password, for the
// forgotten-password screen: short name, representative, representative's
// phone, use date and the stored code, each as stored (missing as empty).
struct ForgottenPasswordInfo {
    QString shortName;
    QString representative;
    QString phone;
    QString useDate;
    QString code;
};

// Whose sheet may be shown. The sheet holds what opens the organisation (its
// stored code is a fixed substitution of its password), so in an installation of
// several organisations another organisation's sheet is the installation's own
// organisation's to show: the sheet of the log-in's organisation row
// (FindLoginTeamRow) is shown when that row is the installation's own
// organisation's (an installation of one organisation: always), when the program
// was opened with the installation's own password (`provedRow`, InstallationOwner),
// or when `ownPasswordTyped` is the installation's own organisation's password;
// else the refusal says who can show it and how. std::nullopt: shown (or there is
// no row, which the sheet itself handles).
[[nodiscard]] std::optional<Refusal> ForgottenPasswordSheetRefusal(std::optional<qint64> provedRow,
                                                                  const QString& ownPasswordTyped);

// The current organisation's values; nothing when there is no organisation row.
std::optional<ForgottenPasswordInfo> ReadForgottenPasswordInfo();

// Draws the forgotten-password sheet on the canvas, headed by the loaded
// organisation's short name and number (the screen takes them from the program
// state), and ends the document. Any
// failure (no organisation row, a database or printer fault) is thrown; the
// caller aborts the document and reports it.
void PrintForgottenPasswordSheet(const QString& teamShortName, const QString& teamNo, ReportCanvas& canvas);
