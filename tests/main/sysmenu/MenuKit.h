#pragma once
// Small helpers of the system-menu tests: the menu opened as the registration
// screen opens it, the cells of a list, and clicks on buttons and headings.
#include "ScreenProbe.h"
#include "Database.h"
#include "ExchangeFixture.h"
#include "FolderChooser.h"
#include "FormTMENU.h"
#include "Forms.h"
#include "ListGrid.h"
#include "MsgBox.h"
#include "Navigation.h"
#include "ScreenIds.h"
#include "State.h"
#include "SysmenuScreens.h"
#include "TestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QTest>

namespace menukit {

using Fixture::s;

// The system menu's screens in the navigation table, the floppy folder inside the test folder,
// and the menu shown through its entry as the registration screen opens it.
inline FormTMENU& openMenu(const TestFolder& folder, int returnScreen = ReturnTo::Registration)
{
    Navigation::reset();
    SysmenuScreens::registerAll();
    const QString floppy = folder.file(QStringLiteral("floppy"));
    FolderChooser::setDefaultFolder([floppy] { return floppy; });
    state().ReturnScreen = returnScreen;
    if (!Navigation::open(ScreenId::SystemMenu))
        qFatal("the system menu did not open");
    FormTMENU* menu = Forms::find<FormTMENU>();
    QApplication::setActiveWindow(menu);
    return *menu;
}


// One of the menu's lists.
inline ListGrid* list(QWidget& form, const char* name) { return findControl<ListGrid>(form, QString::fromUtf8(name)); }

// The texts of one column of a list's rows 1 to its last filled row.
template <class G>
QStringList column(const G* g, int col)
{
    QStringList out;
    for (int r = 1; r <= g->dataRowCount(); ++r)
        out.append(g->text(col, r));
    return out;
}

inline void click(QWidget& form, const char* name)
{
    auto* b = findControl<QAbstractButton>(form, QString::fromUtf8(name));
    if (!b->isEnabled())
        qFatal("%s is disabled", name);
    b->click();
}

// A click on the heading of a list's column (from 1).
template <class G>
void clickHeading(G* g, int col)
{
    QHeaderView* h = g->horizontalHeader();
    const QPoint at(h->sectionViewportPosition(col - 1) + h->sectionSize(col - 1) / 2, h->height() / 2);
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, at);
}

// A row of a list made the active one (from 1), at its first column.
inline void selectRow(ListGrid* g, int row) { g->setActiveCell(1, row); }

} // namespace menukit
