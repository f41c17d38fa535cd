#include "MenuPage.h"

#include "FormBuilder.h"
#include "MsgBox.h"

#include <QHeaderView>

MenuPage::MenuPage(FormTMENU& m, const QString& objectName) : menu(m) { setObjectName(objectName); }

void MenuPage::showNotice(const Notice& notice) { MsgBox::show(notice.text, MsgBox::OK, notice.icon, notice.title); }

Guard::Box MenuPage::fileErrorBox() { return Guard::Box{MsgBox::Information}; }
