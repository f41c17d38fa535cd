/*
 * Gives each system-menu page its link to the menu frame and its message boxes: a notice with its
 * own icon and title, or a refused file shown in an exclamation box with the error's description.
 */
#include "MenuPage.h"

#include "FormBuilder.h"
#include "ExchangeErrors.h"
#include "MsgBox.h"

#include <QHeaderView>

MenuPage::MenuPage(FormTMENU& m, const QString& objectName) : menu(m) { setObjectName(objectName); }

void MenuPage::showNotice(const Notice& notice) { MsgBox::show(notice.text, MsgBox::OK, notice.icon, notice.title); }

bool MenuPage::isFileFault(const AppError& e) { return ExchangeError::isFileFault(e); }

void MenuPage::showFileFault(const AppError& e) { showNotice(Notice{e.description(), MsgBox::Exclamation}); }

Guard::Box MenuPage::fileErrorBox() { return Guard::Box{MsgBox::Information}; }
