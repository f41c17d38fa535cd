#pragma once
#include "FieldRules.h"
#include "Forms.h"
#include "Refusal.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>
#include <QWidget>
#include <array>
#include <functional>
#include <map>
#include <optional>
#include <vector>

class SwimmerPage;
class UCzip;
struct TeamRow;
struct TeamPageValues;

// The registration screen "団体情報・競技者登録 ( KRN 1000 )": a menu, a header that
// shows the loaded organisation, a column of processing buttons and two pages in the
// same place, the organisation page SSTab1[0] and the athlete page SSTab1[1], of which
// one is in view. No Q_OBJECT: its handlers are plain member functions.
class FormMAIN1 : public QWidget, public FormEvents {
public:
    FormMAIN1();

    // ---- frame: menu (Frame1) ---------------------------------------------------------
    QGroupBox* Frame1;
    QPushButton* 登録団体情報;
    QPushButton* 競技者登録;
    QPushButton* 基本機能2;
    QPushButton* 印刷機能;
    QPushButton* 競技会参加;
    QPushButton* 基本環境設定;
    QPushButton* メニュー終了;

    // ---- frame: header (Frame2) -------------------------------------------------------
    QGroupBox* Frame2;
    QLabel* Label14;  // organisation number
    QLabel* Label7;   // date and time
    QLabel* Label15;  // short name
    QLabel* Label16;  // full name
    QLabel* Label18;  // representative
    QLabel* Label17;  // athlete count
    QGroupBox* Frame8;
    std::array<QCheckBox*, 6> Check7;  // discipline flags, screen order
    QComboBox* 選手検索;                 // athlete picker
    QPushButton* btnRe;
    QPushButton* btnNext;

    // ---- frame: processing buttons (Frame3) -------------------------------------------
    QGroupBox* Frame3;
    QPushButton* 登録;
    QPushButton* Command12;      // 削除
    QPushButton* btnSDispSyoki;  // 新規 入力
    QPushButton* Command8;       // HELP
    QPushButton* Command11;      // 終 了
    QTimer* Timer1;

    // ---- the two pages ------------------------------------------------------------------
    std::array<QTabWidget*, 2> SSTab1;

    // ---- organisation page, tab "基本情報" -----------------------------------------------
    QLineEdit* 団体番号;
    QComboBox* 種別;
    QPushButton* Command4;
    QLineEdit* 団体名称;
    QLineEdit* txtDKana;
    QLineEdit* 団体名略;
    QLineEdit* カナ名称;
    QLineEdit* 代表者名;
    QLineEdit* 代表TEL;
    UCzip* 代表郵便;
    QLineEdit* 所在地1;
    QLineEdit* 所在地2;
    QLineEdit* 広報者名;
    QLineEdit* 広報TEL;
    UCzip* 広報郵便;
    QLineEdit* 広報住所1;
    QLineEdit* 広報住所2;
    QLineEdit* 公認コーチ氏名;
    QLineEdit* 登録番号;

    // ---- organisation page, tab "連絡者情報" ---------------------------------------------
    QGroupBox* frmSyubetu;
    std::array<QRadioButton*, 6> optSyubetu;
    QLabel* lblSyubetu;
    QLineEdit* txtSbtName;
    UCzip* ucSbtZip;
    QCheckBox* chkSbtSelect;
    QLineEdit* txtSbtAdress1;
    QLineEdit* txtSbtAdress2;
    QLineEdit* txtSbtTel;
    QLineEdit* txtEMID;
    QCheckBox* optSbtSekinin;
    QPushButton* Command1;  // 主兼複写

    // ---- athlete page ----------------------------------------------------------------------
    // The four tabs of SSTab1[1]: "競技者基本情報", "競技者付属情報", "競技者・記録情報",
    // "その他（付属）情報". Their controls are placed on these pages.
    std::array<QWidget*, 4> swimmerTabs;
    // The page itself (SSTab1[1]): its controls, checks and actions.
    SwimmerPage* swimmerPage = nullptr;

    // ---- screen-level variables (fresh with every load) ------------------------------------
    int currentDiscipline = 0;  // discipline shown on the contact tab (0-5)

    // ---- procedures other screens and modules use --------------------------------------------
    bool teamPageShown() const;
    bool swimmerPageShown() const;
    // Shows one page and hides the other.
    void showPage(int page);

    // One discipline's contact between the contact arrays and the contact tab.
    void ShowDisciplineContact(int index);
    void StoreDisciplineContact(int index);
    // Shows a discipline's contact and makes it the shown one, without storing the
    // fields on show into any discipline (after a load, after the discipline dialog).
    void showDisciplineWithoutStore(int index);
    // Makes a discipline the shown one through its option button (storing the shown one).
    void selectDiscipline(int index);

    // The current organisation as LoadCurrentTeam read it: the header and the
    // organisation page filled from its row (left as they are when there is none),
    // 競泳 on the contact tab, stored back into the contact arrays and made the
    // shown discipline, and, while the screen is shown, the focus on the page's
    // first box (団体番号, or 氏名漢字1 on the athlete page).
    void showTeam(const std::optional<TeamRow>& team);
    // The current organisation read again and shown (LoadCurrentTeam, showTeam);
    // false when no record carries its number.
    bool reloadTeam();
    // The header and the organisation page from an organisation row.
    void fillTeamFields(const TeamRow& row);
    // The header alone: number, short name, name and representative.
    void fillHeader(const TeamRow& row);
    // The organisation page's values as the save reads them.
    TeamPageValues teamPageValues() const;
    // Empties the organisation page and the header.
    void ClearTeamFields();
    // Puts the focus on a control of the organisation page by its name; a contact
    // field is shown on the contact tab with that discipline.
    void focusTeamControl(const QString& name, int discipline = -1);
    // Sets the menu buttons' colours: the one of the code highlighted.
    void highlightMenu(const QString& code);
    // The menu buttons' background colours (0xRRGGBB).
    static constexpr unsigned MenuColour = 0xC0FFC0, MenuHighlight = 0xFFFFC0, MenuEndColour = 0xFFC0C0;

protected:
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Form_Load() override;
    void Form_Activate();
    void Timer1_Timer();

    // Frame handlers.
    void 登録団体情報_Click();
    void 競技者登録_Click();
    void 基本機能2_Click();
    void 印刷機能_Click();
    void 競技会参加_Click();
    void 基本環境設定_Click();
    void endButton_Click();  // メニュー終了 and Command11
    void leaveFor(const QString& screen);
    void Command8_Click();
    void 登録_Click();
    void Command12_Click();

    // Organisation page handlers.
    void registerTeam();
    void deleteTeam();
    void Command4_Click();
    void Command1_Click();
    void optSyubetu_Click(int index);
    void chkSbtSelect_Click();
    void tabGotFocus();
    void showTeamInfo();

    // Leave checks of the organisation page.
    static Outcome fullWidthCheck(const QString& text);
    static Outcome halfWidthCheck(const QString& text);
    void contactCut(QLineEdit* box);
    void leaveContactField();

    // Athlete page: the part of the page button that belongs to the athlete page.
    void swimmerPageEntered();

    void buildFrame();
    void buildTeamPage();
    void buildContactTab(QWidget* tab);
    void buildSwimmerPage();

    // The checks as fields are entered and left (organisation page and frame).
    FieldRules* rules_ = nullptr;
    std::vector<QObject*> infoCaptions_;
    bool settingDiscipline_ = false;
};

// The menu highlight (module MENYPENT): the objectName of the menu button a code
// names, "1" 登録団体情報, "2" 競技者登録, "4" 基本機能2, "5" 印刷機能, "6" 競技会参加,
// "7" 基本環境設定; the empty text for any other code (all six stay normal).
// FormMAIN1::highlightMenu colours the buttons by it.
namespace MENYPENT {
QString HighlightMainMenu(const QString& code);
}

// Enables (1) or disables (0) the buttons that need a numbered organisation on the
// opening screen and the registration screen (loaded hidden first when it is not
// loaded); the system-processing button is only ever enabled here. Any other flag
// changes nothing.
void EnableTeamButtons(int flag);

// Prepares the loaded registration screen for browsing athletes after another
// screen has shown it on one of its pages: the picker and its buttons shown, the
// menu button of the page in view marked and, on the athlete page, the picker
// refilled with the current organisation's athletes.
void RefreshSwimmerPicker();
