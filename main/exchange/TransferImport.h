#pragma once
#include "AppError.h"
#include "ExchangeRecords.h"
#include "PackedTexts.h"
#include "Prompter.h"
#include "Refusal.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

// The athletes transferred in from another organisation (Krnmerdt.csv of its
// transfer submission). A malformed file changes nothing.
namespace TransferImport {

// ---- transferred athletes -----------------------------------------------------------

// The preview grid's six cells of each athlete: 登録番号, 漢字氏名, 性別 ("男子",
// "女子"), 生年月日, 学種 (its name), 学年. A sex or school category of none leaves
// its cell empty rather than showing what the grid held before.
// The grid takes the rows as they are, packed as it keeps them.
using PreviewRow = PackedTexts;

struct TransferPreview {
    int swimmers = 0;               // the athletes of the file: the grid's rows
    std::vector<PreviewRow> rows;   // the rows to show, from the first
    // When the import will empty or adjust values by the athlete page's rules, or
    // keep and name them: the box that names the athletes and values (the rows
    // show the values as they will be stored).
    std::optional<Notice> notice;
};

// Reads Krnmerdt.csv in the folder: the header line and 51 items to every line
// after it, each line's record made in turn and only its preview cells kept. A
// line with another number of items, a record cut short, bytes that are not code
// page 932, a control character in an item, an item of the wrong kind, a value
// against the rules of an athlete's values (SwimmerValues: the registration
// number, the sex, the birth date, the school category) or a text longer than a
// text field holds (FieldLimits) fail naming the file (with the line and the item
// where one is at fault), and no row is shown; an empty file fails (its header line
// cannot be read). Values the athlete page's rules refuse or change
// (SwimmerPageFit) are shown as the import will store them, named in the preview's
// notice; a value longer than its box on the page is kept whole, as the page keeps
// it.
TransferPreview ReadTransferPreview(const QString& folder);

struct Result {
    int count = 0;            // athletes added
    Notice notice;           // the box to show: added, nothing to add, duplicate athlete
    bool imported = false;    // rows were added (the lists are to be refilled)
};

// Adds every athlete of the folder's Krnmerdt.csv to organisation `teamNo` in one
// transaction, committed before the result is returned; the file is refused first
// as the preview refuses it. Athletes that are in the database already or twice in
// the file (one person by the rule of every import, SamePerson: the same kanji
// name, sex and birth date, a sex or birth date that holds nothing the same as
// another that holds nothing) add none and give the duplicate notice
// (TransferDuplicates), which names each (line, name, sex, birth date) with the
// line or the stored athlete it repeats; importing a file a second time adds
// nothing. A kanji name, sex or birth date that holds nothing is stored as no
// value (Null); athletes without a kanji name are nobody's duplicate and are all
// added. Athletes whose registration number another athlete holds (one stored
// before, or one of an earlier line) add none and give the notice that names each
// with the athlete or line that holds it (NumberHolders); with duplicates, both
// are named. Athletes whose keys would pass the key range add none and give
// the key range's notice (FieldLimits::keyRangeText); any other failure is raised.
// Every athlete is stored as the athlete page will save it back unchanged: the
// kanji name laid out as the page lays it out, values the page's rules refuse
// emptied and values it changes adjusted, as the old-edition import does
// (SwimmerPageFit), and the closing notice names each name or value emptied or
// adjusted; a value longer than its box on the page is kept whole, as the page
// keeps it (one longer than a text field holds refuses the file, as above).
Result ImportTransferredSwimmers(const QString& folder, const QString& teamNo);

} // namespace TransferImport
