#pragma once
#include "PrintContacts.h"
#include "ReportLayout.h"

#include <vector>

// The transfer application: the organisation's athletes marked as transferred
// out, and the one-page 年度・期中異動願 of one of them.
namespace TransferApplication {

// One row of the screen's grid: the nine columns' texts.
struct SwimmerRow {
    QString registrationNo, name, sex, birthDate, category, grade, mainSub, disciplines, seqNo;
    bool sub = false;   // a sub registration: the row is shown yellow
};
// The athletes of the organisation `teamNo` (every athlete when it is empty) whose
// 異動済み is "1", in stored order. Database failures are thrown.
std::vector<SwimmerRow> TransferredSwimmers(const QString& teamNo);

// The words of the grid's coded columns; the empty text for a code outside the lists.
QString categoryWord(const QString& code);     // "0" 幼児 … "6" 高専
QString mainSubWord(const QString& code);      // "1" 主, "2" 副, "3" 外
QString disciplineLetters(const QString& flags); // "競 水 " for "1 1   "

// Prints the form of the athlete whose 氏名漢字 and SeqNo (as decimal digits) are
// these texts (the first such athlete of the current organisation of `team`, whose
// loaded organisation heads the form) and ends the document.
// Hands back the completion box, or the failure box after discarding the document
// (the athlete not found, a database or printer failure).
ReportLayout::ReportResult PrintTransferApplication(const QString& name, const QString& seqNo,
                                                    const ReportLayout::ReportTeam& team, ReportCanvas& c);

// The seal box at the foot of the one-page forms, at 12 points from row `top`:
// 登録団体名 holding the short name (row top + 4, inside its cell: when it is longer,
// smaller or on two lines across rows top + 4 and top + 5, whichever is larger;
// ReportCanvas::printFitted) and the number (top + 6), and the
// empty 代表者 and 担当者 cells; the bottom edge at top + 7.
void PrintSealBox(ReportCanvas& c, int top, const QString& shortName, const QString& teamNo);

} // namespace TransferApplication
