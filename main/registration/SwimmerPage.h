#pragma once
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <array>
#include <functional>
#include <map>
#include <optional>

#include "Refusal.h"
#include "SwimmerPicker.h"
#include "SwimmerRecord.h"
#include "TimeTable.h"

class FieldRules;
class UCTIMEORG1;
class UCzip;

// The controls of the registration screen's frame that act on the athlete page:
// the athlete picker and its two stepping buttons, the delete and new-entry
// buttons and the athlete count of the header.
struct SwimmerFrame {
    QComboBox* picker = nullptr;      // 選手検索
    QPushButton* next = nullptr;      // btnNext
    QPushButton* previous = nullptr;  // btnRe
    QPushButton* remove = nullptr;    // Command12 "削除"
    QPushButton* newEntry = nullptr;  // btnSDispSyoki "新規 入力"
    QLabel* count = nullptr;          // Label17
};

// The athlete page of the registration screen, the tab control SSTab1(1) with its
// tabs "競技者基本情報", "競技者付属情報", "競技者・記録情報" (the times) and
// "その他（付属）情報". It checks fields as they are entered and left, keeps the
// screen's times table, and carries out the register, delete, new entry and picker
// actions that the screen's frame hands to it while it is in view.
// No Q_OBJECT: the handlers are plain member functions.
class SwimmerPage : public QTabWidget {
public:
    // The page's field checks go into the screen's rules.
    SwimmerPage(FieldRules* rules, QWidget* parent);

    // Connects the frame's picker, stepping and new-entry buttons to the page.
    void bindFrame(const SwimmerFrame& frame);

    // ---- actions of the frame -------------------------------------------------
    // The register button while the page is in view: validation, save, recount.
    // Errors that the save does not answer itself reach the caller.
    void registerSwimmer();
    // The delete button while the page is in view: the athlete shown, by SeqNo,
    // as long as the page still shows it.
    void deleteSwimmer();
    // "新規 入力".
    void btnSDispSyoki_Click();
    // The picker's click (an item chosen), next and previous.
    void 選手検索_Click();
    void btnNext_Click();
    void btnRe_Click();
    // The page's part of the menu button 競技者登録: the whole page emptied as a new
    // entry empties it (the picker aside), the first tab in front, the focus on the
    // family-name box.
    void pageEntered();
    // Fills the picker from the database without emptying it first.
    void FillSwimmerPicker();
    // The current organisation's picker items, read and kept with what they are
    // sorted by, and the picker filled with them (added, no item chosen): the fills
    // of the picker go through these two, so that a save or a delete can then move
    // one item instead of reading the list again.
    QStringList readPickerItems();
    void fillPickerItems(const QStringList& items);
    // The picked athlete into the page (the picker's text); a text that matches no
    // row leaves the page empty.
    void LoadSwimmerRecord();

    // ---- times tab ----------------------------------------------------------------
    void StoreStrokeTimes(int stroke);
    void ShowStrokeTimes(int stroke);
    void btnKyogi_Click(int stroke);

    // ---- values ---------------------------------------------------------------------
    SwimmerPageValues values() const;
    void setValues(const SwimmerPageValues& v);
    static void showNamePart(QLineEdit* box, const QString& part);
    // Every field back to its empty state (the times table and the picker stay).
    void clearFields();
    // Puts the focus on a control of the page by its objectName, bringing its tab
    // to the front.
    void focusControl(const QString& name);
    // Shows a refusal of the page (no box when its text is empty) and puts the
    // focus on its control.
    void showRefusal(const Refusal& r);

    // Screen-level variables.
    SwimmerTimeCells ScreenTimeTable;  // [stroke 0-5][kind 0-3]
    int currentStroke = 0;
    int pickerPosition = 0;
    // The registration number stored for the athlete shown, as loaded; none after
    // a new entry (SwimmerPageValues::storedRegNo).
    QString storedRegNo_;

    // ---- controls (objectName = control name) -------------------------------------------
    std::array<QWidget*, 4> tabPages{};

    // 競技者基本情報
    QLabel* xLabel80;
    QLineEdit* FM1TRNO;
    QLabel* xLabel81;
    QLineEdit* Text11;
    QLineEdit* 氏名漢字1;
    QLineEdit* 氏名漢字2;
    QLineEdit* 氏名カナ1;
    QLineEdit* 氏名カナ2;
    QGroupBox* Frame4;
    std::array<QRadioButton*, 2> Option1;
    QLabel* xLabel11;
    QLineEdit* FM1YYYY;
    QLineEdit* FM1MMMM;
    QLineEdit* FM1DDDD;
    QComboBox* Combo4;
    QLineEdit* Label12;
    QLabel* Label13;
    QGroupBox* Frame6;
    std::array<QRadioButton*, 3> Option3;
    QGroupBox* Frame5;
    std::array<QCheckBox*, 6> Check1;
    QLineEdit* Text6;
    QPushButton* Command5;
    QCheckBox* Check6;
    QCheckBox* chkIdo;
    QGroupBox* Frame7;
    QLineEdit* Text3;
    QCheckBox* chkSumi;
    QLabel* xLabel77;
    QPushButton* Command7;

    // 競技者付属情報
    UCzip* xZip2;
    QLineEdit* Text7;
    QLineEdit* Text8;
    QLineEdit* xTel2;
    UCzip* xZip3;
    QLineEdit* Text9;
    QLineEdit* Text10;
    QLineEdit* xTel3;

    // 競技者・記録情報
    QGroupBox* FrameKYOGI;
    std::array<QRadioButton*, 5> btnKyogi;
    std::array<QLabel*, 7> rowCaptions;   // xLabel22 .. xLabel28
    std::array<UCTIMEORG1*, 21> timeBoxes; // UCTIMEORG1(0) .. UCTIMEORG1(20)

    // その他（付属）情報
    QLineEdit* Text2;
    QLineEdit* Text4;
    QLineEdit* Text5;
    QLineEdit* Text13;
    QGroupBox* Frame9;
    std::array<QRadioButton*, 4> Option2;
    QComboBox* Combo3;
    QGroupBox* Frame10;
    std::array<QRadioButton*, 2> Option4;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildBasicTab(QWidget* tab);
    void buildAddressTab(QWidget* tab);
    void buildTimesTab(QWidget* tab);
    void buildOtherTab(QWidget* tab);

    // Field checks as the fields are entered and left.
    Outcome FM1TRNO_LostFocus() const;
    Outcome FM1YYYY_LostFocus() const;
    Outcome FM1DDDD_LostFocus();
    void Combo4_GotFocus();
    void Combo4_LostFocus();
    void Label12_GotFocus();
    Outcome Label12_LostFocus() const;
    static Outcome kana_LostFocus(const QString& text);
    void Option3_Click();
    void updateIdCardBox();

    // Times: the refusal a time box stands under (its box), nothing when its time
    // may be stored.
    Outcome timeRefusal(int box) const;
    // True when a time box holds a refused text; its message is shown (unless the
    // box's own refusal is on its way) and the focus goes to it.
    bool refusedTimeBlocks();

    // The athlete of the picker's item `index` picked: the load and the steps after
    // it. A load that fails puts the picker back on `shownBefore`, the item of the
    // athlete the page still shows.
    void afterPick(int index, int shownBefore);
    // The page as a new entry leaves it: every field and the times table empty,
    // nothing picked.
    void emptyPage();
    // The picker after a save or a delete of this athlete, as a fresh read would
    // fill it, when the picker holds the list last read and the organisation holds
    // as many athletes: the athlete's item moved (not when that would empty the
    // list and leaveWhenEmpty is set). `stored` is the organisation's number of
    // athletes when the caller has just counted them (-1: counted here). The number
    // of items, or -1 when the caller must read the list again.
    qsizetype movePickerItem(long long seqNo, bool leaveWhenEmpty, qsizetype stored = -1);
    // The number of items when the picker holds exactly the list last read, of the
    // current organisation; -1 otherwise.
    int listedCount() const;
    void setCount(int n);
    // The picker's list as wide as the names and birth dates of its items.
    void fitPicker();

    SwimmerFrame frame_;
    FieldRules* rules_;
    // The picker's item now and before its last move; moved since the last pick.
    int pickerNow_ = -1;
    int pickerBefore_ = -1;
    bool pickerMoved_ = false;
    // The list last read for the picker; whether the picker holds exactly its
    // items; whether the page itself is filling the picker.
    SwimmerPicker::List pickerList_;
    bool pickerShowsList_ = false;
    bool fillingPicker_ = false;
};
