#pragma once
#include <QString>
#include <QStringList>

// Every screen of KAIRON once: its identifier (the class name).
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
// The blank transfer application printed from the system menu (button btnIdoPrint).
inline const QString BlankTransferApplication = QStringLiteral("PrintBlankTransferApplication");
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

// Every screen once, in the order above.
inline const QStringList& allScreenIds()
{
    static const QStringList ids = {
        ScreenId::Opening,
        ScreenId::DateClock,
        ScreenId::PasswordChange,
        ScreenId::ForgottenPassword,
        ScreenId::Registration,
        ScreenId::Fees,
        ScreenId::Disciplines,
        ScreenId::ConcurrentContacts,
        ScreenId::RegistrationNumberInfo,
        ScreenId::TeamInfo,
        ScreenId::OldNumberInfo,
        ScreenId::BirthDateInfo,
        ScreenId::RequiredFieldsInfo,
        ScreenId::MainSubInfo,
        ScreenId::Entry,
        ScreenId::EntryConfirmation,
        ScreenId::RelayEntry,
        ScreenId::EntryInfo,
        ScreenId::EntrySteps,
        ScreenId::Extended,
        ScreenId::PrintMenu,
        ScreenId::SortSelect,
        ScreenId::TransferApplication,
        ScreenId::SystemMenu,
        ScreenId::TeamType,
    };
    return ids;
}
