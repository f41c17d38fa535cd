#pragma once
#include <QString>
#include <vector>

// Every screen of KAIRON once: its identifier (the class name) and its caption.
// Each subsystem's registerAll() puts the openers of its screens into the
// navigation table under these identifiers.
namespace ScreenId {

// Start-up and log-in.
inline const QString Opening = QStringLiteral("Form初画面");
inline const QString DateClock = QStringLiteral("FormTIME");
inline const QString PasswordChange = QStringLiteral("FormJOB02");
inline const QString ForgottenPassword = QStringLiteral("FormPSLST");
// Registration.
inline const QString Registration = QStringLiteral("FormMAIN1");
// The registration screen as a screen that opened from it returns to it.
inline const QString BackToRegistration = QStringLiteral("FormMAIN1/back");
inline const QString Fees = QStringLiteral("FormKIHON");
inline const QString Disciplines = QStringLiteral("FormSYUBT");
inline const QString ConcurrentContacts = QStringLiteral("FormRENRK");
inline const QString RegistrationNumberInfo = QStringLiteral("FormHELP1");
inline const QString TeamInfo = QStringLiteral("FormHELP3");
inline const QString OldNumberInfo = QStringLiteral("FormHELP4");
inline const QString BirthDateInfo = QStringLiteral("FormHELP5");
inline const QString RequiredFieldsInfo = QStringLiteral("FormIHELP");
inline const QString MainSubInfo = QStringLiteral("FormSYUFK");
// Competition entry.
inline const QString Entry = QStringLiteral("FormEntry2");
inline const QString EntryConfirmation = QStringLiteral("FormEntry3");
inline const QString RelayEntry = QStringLiteral("FormEntry4");
inline const QString EntryInfo = QStringLiteral("FormHELP2");
inline const QString EntrySteps = QStringLiteral("FormHELP6");
inline const QString Extended = QStringLiteral("FormExt01");
// Printing.
inline const QString PrintMenu = QStringLiteral("FormPRINT");
inline const QString SortSelect = QStringLiteral("FormSortSelect");
inline const QString TransferApplication = QStringLiteral("formSprint");
// System menu and old-edition import.
inline const QString SystemMenu = QStringLiteral("FormTMENU");
inline const QString TeamType = QStringLiteral("FormDSelect");

// The system menu shown on one tab: outer page `page` (0 to 4), then its inner tab.
inline QString systemMenuTab(int page, int tab)
{
    return SystemMenu + QStringLiteral("/%1/%2").arg(page).arg(tab);
}
// The system menu at its competition-entry floppy page (outer page 0, inner tab 1).
inline const QString EntryFilePage = systemMenuTab(0, 1);

} // namespace ScreenId

// Every screen with its caption, in the order above.
struct ScreenEntry {
    QString id;
    QString caption;
};
inline const std::vector<ScreenEntry>& allScreens()
{
    static const std::vector<ScreenEntry> screens = {
        {ScreenId::Opening, QStringLiteral("競技者登録管理システム　( KAIRON )")},
        {ScreenId::DateClock, QStringLiteral("KAIRON/Win")},
        {ScreenId::PasswordChange, QStringLiteral("Password 変更処理 ")},
        {ScreenId::ForgottenPassword, QStringLiteral("パスワード失念時確認")},
        {ScreenId::Registration, QStringLiteral("団体情報・競技者登録 ( KRN 1000 )")},
        {ScreenId::Fees, QStringLiteral("登録費等・設定 ( KRN 3000 )")},
        {ScreenId::Disciplines, QStringLiteral("団体種目選択")},
        {ScreenId::ConcurrentContacts, QStringLiteral("兼務連絡者選択")},
        {ScreenId::RegistrationNumberInfo, QStringLiteral("登録番号情報")},
        {ScreenId::TeamInfo, QStringLiteral("登録団体情報")},
        {ScreenId::OldNumberInfo, QStringLiteral("旧登録番号情報")},
        {ScreenId::BirthDateInfo, QStringLiteral("生年月日入力情報")},
        {ScreenId::RequiredFieldsInfo, QStringLiteral("入力必須項目")},
        {ScreenId::MainSubInfo, QStringLiteral("主副登録説明")},
        {ScreenId::Entry, QStringLiteral("競技会エントリー処理 ( KRN 1200 )")},
        {ScreenId::EntryConfirmation, QStringLiteral("競技会エントリー情報")},
        {ScreenId::RelayEntry, QStringLiteral("競技会リレーエントリー処理 ( KRN 1210 )")},
        {ScreenId::EntryInfo, QStringLiteral("競技会エントリー処理情報")},
        {ScreenId::EntrySteps, QStringLiteral("エントリー操作手順")},
        {ScreenId::Extended, QStringLiteral("拡張機能 ( KRN 4000 )")},
        {ScreenId::PrintMenu, QStringLiteral("印刷処理メニュー ( KRN 2000 )")},
        {ScreenId::SortSelect, QStringLiteral("印刷 並び順選択 ( KRN 2100 )")},
        {ScreenId::TransferApplication, QStringLiteral("期中・年度異動願作成 ( KRN 2200 )")},
        {ScreenId::SystemMenu, QStringLiteral("システム　システム処理メニュー ( KRN 1100 )")},
        {ScreenId::TeamType, QStringLiteral("団体種別選択")},
    };
    return screens;
}

// The caption of the screen with this identifier; empty for any other text.
inline QString screenCaption(const QString& id)
{
    for (const ScreenEntry& e : allScreens())
        if (e.id == id)
            return e.caption;
    return QString();
}
