#pragma once
#include <QHash>
#include "MenuPage.h"
#include "PackedTexts.h"
#include "SubmissionExport.h"
#include "SubmissionSelection.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStringList>
#include <vector>

class FolderChooser;
class ListGrid;

// The tab "登録ﾃﾞｰﾀ作成": the athletes not chosen (vaSpread1 "選手一覧") and those
// chosen for the submission (vaSpread2 "提出する選手"), the buttons that move
// them, the condition box, and the registration and transfer submissions written
// to the folder of Drive1.
class RegistrationDataPage : public MenuPage {
public:
    RegistrationDataPage(FormTMENU& menu, const QString& objectName);

    // Refills the athlete list ("外" athletes left out, sorted by name, sub
    // registrations yellow) and empties the chosen list; both get room for every
    // athlete read; each row keeps its athlete's organisation number hidden. No
    // athlete: both lists are emptied.
    void showSwimmers(QList<SubmissionSelection::SwimmerRow> swimmers);
    // Both lists without a row.
    void emptyLists();
    // Writes the numbers given (by the athlete's SeqNo) into the rows of both lists
    // that show those athletes; every other cell, row and choice stays as it is.
    void showNumbers(const QHash<qint64, QString>& numbers);
    // The load step: the first condition, and room in both lists for the athletes shown.
    void menuLoaded() override;

    QLabel* TitleLabel;
    QLabel* NoteLabel;
    QLabel* LeftListHeading;  // heading of vaSpread1
    QLabel* RightListHeading;  // heading of vaSpread2
    ListGrid* vaSpread1;
    ListGrid* vaSpread2;
    QPushButton* cmdAdd;
    QPushButton* btnAll;
    QPushButton* cmdRe;
    QPushButton* btnReAll;
    QGroupBox* fraZyoken;
    QComboBox* cmbTouroku;
    QPushButton* cmdZyoken;
    QRadioButton* optOff;
    QLabel* DriveCaption;  // caption of Drive1
    FolderChooser* Drive1;
    QCheckBox* chkIdo;
    QPushButton* 登録データ作成;
    QPushButton* btnKityu;
    QPushButton* btnNendo;
    QPushButton* btnIdoPrint;

private:
    using Row = SubmissionSelection::SwimmerRow;

    void cmdAdd_Click();
    void cmdRe_Click();
    void btnAll_Click();
    void btnReAll_Click();
    void cmdZyoken_Click();
    void optOff_Click();
    void heading_Click(ListGrid* list, int col, int row);
    void 登録データ作成_Click();
    void btnKityu_Click();
    void btnNendo_Click();
    void btnIdoPrint_Click();

    void moveOne(ListGrid* from, ListGrid* to);
    void moveAll(ListGrid* from, ListGrid* to);
    // Writes the rows, in their order, below the last filled row of `to`
    // (making room when needed); sub registrations turn yellow there.
    void append(ListGrid* to, std::vector<PackedTexts> rows);
    void SortAthleteListByName();
    void runExport(SubmissionExport::Kind kind);

    static void paintRow(ListGrid* list, int row, const QColor& c);
};
