#pragma once
// What a user does on the screens, for the walks through KAIRON: clicks, typed
// text, tabs, grid cells, folders typed into drive lists; the program's screens
// registered as KAIRON registers them; the files read back through the exchange
// readers; pictures of the screens when KAIRON_GRAB_DIR names a folder.
#include "ScreenProbe.h"
#include "Database.h"
#include "ExchangeFile.h"
#include "FolderChooser.h"
#include "Forms.h"
#include "Grid.h"
#include "KaironScreens.h"
#include "ListGrid.h"
#include "Navigation.h"
#include "PrintRecorder.h"
#include "RecordingCanvas.h"
#include "ReportOutput.h"
#include "ScreenIds.h"
#include "TestSupport.h"
#include "UCzip.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>
#include <QDir>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <map>
#include <memory>
#include <typeinfo>
#include <vector>

namespace flow {

inline QString s(const char* utf8) { return QString::fromUtf8(utf8); }

// Every screen in the navigation table, as the main program fills it.
inline void registerProgramScreens()
{
    Navigation::reset();
    registerKaironScreens();
}


// A mouse click on a button, refused (the walk stops) when the user could not press it.
inline void click(QAbstractButton* b)
{
    if (!b->isVisible() || !b->isEnabled())
        qFatal("%s cannot be clicked", qPrintable(b->objectName()));
    // An option button or a tick box is clicked on its mark, where a click always counts.
    const bool mark = qobject_cast<QRadioButton*>(b) || qobject_cast<QCheckBox*>(b);
    QTest::mouseClick(b, Qt::LeftButton, {}, mark ? QPoint(8, b->height() / 2) : QPoint(b->width() / 2, b->height() / 2));
    processPendingEvents();
}
inline void click(QWidget& form, const char* name) { click(findControl<QAbstractButton>(form, s(name))); }

// A click on a tab's caption.
inline void clickTab(QTabWidget* tabs, int index)
{
    QTabBar* bar = tabs->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
    processPendingEvents();
    if (tabs->currentIndex() != index)
        qFatal("tab %d of %s did not open", index, qPrintable(tabs->objectName()));
}

// Text typed into a widget: keys for Latin-1 text, the input method's commit (as
// Japanese text comes from it) for other text.
inline void typeText(QWidget* w, const QString& text)
{
    bool latin1 = true;
    for (QChar c : text)
        latin1 = latin1 && c.unicode() < 0x80;
    if (latin1) {
        QTest::keyClicks(w, text);
        return;
    }
    QInputMethodEvent commit;
    commit.setCommitString(text);
    QApplication::sendEvent(w, &commit);
}

// Text typed into a box after its old text is selected and deleted.
inline void type(QLineEdit* box, const QString& text)
{
    box->setFocus(Qt::MouseFocusReason);
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Delete);
    typeText(box, text);
    processPendingEvents();
}

// An entry chosen from a drop-down list with the keyboard: Home, then Down until it shows.
inline void choose(QComboBox* list, const QString& entry)
{
    list->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(list, Qt::Key_Home);
    for (int i = 0; i < list->count() && list->currentText() != entry; ++i)
        QTest::keyClick(list, Qt::Key_Down);
    if (list->currentText() != entry)
        qFatal("no entry %s in %s", qPrintable(entry), qPrintable(list->objectName()));
    processPendingEvents();
}

// Text typed into the box of that name; a postal-code control takes it in its masked box.
inline void typeInto(QWidget& screen, const char* name, const QString& text)
{
    QWidget* w = findControl(screen, s(name));
    if (auto* zip = qobject_cast<UCzip*>(w))
        type(zip->box(), text);
    else if (auto* box = qobject_cast<QLineEdit*>(w))
        type(box, text);
    else
        qFatal("%s takes no text", name);
}

// A folder typed into a drive list, left with Tab.
inline void chooseFolder(FolderChooser* drive, const QString& folder)
{
    type(drive->edit(), QDir::toNativeSeparators(folder));
    QTest::keyClick(drive->edit(), Qt::Key_Tab);
    processPendingEvents();
}

// A grid cell edited as the user does it: the cell made current, its editor opened
// with F2, the text typed or the list's entry chosen, Enter.
inline void editCell(Grid* g, int col, int row, const QString& text)
{
    g->setFocus(Qt::MouseFocusReason);
    g->setActiveCell(col, row);
    QTest::keyClick(g, Qt::Key_F2);
    processPendingEvents();
    QWidget* editor = QApplication::focusWidget();
    if (auto* list = qobject_cast<QComboBox*>(editor)) {
        const int i = list->findText(text);
        if (i < 0)
            qFatal("no entry %s in the list of column %d", qPrintable(text), col);
        list->setCurrentIndex(i);
    } else if (auto* box = qobject_cast<QLineEdit*>(editor)) {
        box->selectAll();
        typeText(box, text);
    } else {
        qFatal("no editor on cell %d,%d", col, row);
    }
    QTest::keyClick(editor, Qt::Key_Return);
    processPendingEvents();
}

inline QStringList gridRow(const GridView* g, int row, int cols)
{
    QStringList cells;
    for (int c = 1; c <= cols; ++c)
        cells << g->text(c, row);
    return cells;
}

// The records of an exchange file by their column names, the header line checked.
inline std::vector<std::map<QString, QString>> readExchange(const QString& path, const QStringList& columns)
{
    ExchangeReader file(path);
    const QList<FieldValue> header = file.readLine(int(columns.size()));
    for (int i = 0; i < columns.size(); ++i)
        if (header[i].toText() != columns[i])
            qFatal("header item %d of %s is %s", i, qPrintable(path), qPrintable(header[i].toText()));
    std::vector<std::map<QString, QString>> records;
    while (!file.atEnd()) {
        const QList<FieldValue> items = file.readLine(int(columns.size()));
        std::map<QString, QString> r;
        for (int i = 0; i < columns.size(); ++i)
            r[columns[i]] = items[i].toText();
        records.push_back(r);
    }
    return records;
}

// The event positions (from 1) holding "1" in entry flags.
inline QList<int> enteredPositions(const QString& flags)
{
    QList<int> out;
    for (int i = 0; i < flags.size(); ++i)
        if (flags[i] == QLatin1Char('1'))
            out << i + 1;
    return out;
}

// The non-blank six-character slots of entry times, by event.
inline std::map<int, QString> timeSlots(const QString& times)
{
    std::map<int, QString> out;
    for (int k = 1; k * 6 <= times.size(); ++k) {
        const QString slot = times.mid((k - 1) * 6, 6);
        if (!slot.trimmed().isEmpty())
            out[k] = slot;
    }
    return out;
}

// A club's values typed over the registration screen's organisation page, under
// `number`, its first discipline's contact ticked as chosen and responsible.
inline void typeTeamPage(QWidget& main1, const QString& number)
{
    auto* teamTabs = findControl<QTabWidget>(main1, s("SSTab1(0)"));
    clickTab(teamTabs, 0);
    typeInto(main1, "団体番号", number);
    choose(findControl<QComboBox>(main1, s("種別")), s("７：スイミング"));
    typeInto(main1, "団体名称", s("渚スイミングクラブ"));
    typeInto(main1, "txtDKana", s("ﾅｷﾞｻｽｲﾐﾝｸﾞ"));
    typeInto(main1, "団体名略", s("渚ＳＣ"));
    typeInto(main1, "カナ名称", s("NAGISASC"));
    typeInto(main1, "代表者名", s("渚　一郎"));
    typeInto(main1, "代表TEL", s("06-1234-5678"));
    typeInto(main1, "代表郵便", s("5300001"));
    typeInto(main1, "所在地1", s("大阪府大阪市北区梅田１－１"));
    typeInto(main1, "広報者名", s("渚　次郎"));
    typeInto(main1, "広報TEL", s("06-1234-5679"));
    typeInto(main1, "広報郵便", s("5300002"));
    typeInto(main1, "広報住所1", s("大阪府大阪市北区梅田２－２"));
    clickTab(teamTabs, 1);
    click(main1, "optSyubetu(0)");
    typeInto(main1, "txtSbtName", s("渚　三郎"));
    if (!findControl<QCheckBox>(main1, s("chkSbtSelect"))->isChecked())
        click(main1, "chkSbtSelect");
    click(main1, "optSbtSekinin");
    clickTab(teamTabs, 0);
}

// The screen of class F, which must be shown, made the active window.
template <class F>
F& shown()
{
    F* f = Forms::find<F>();
    if (!f || !f->isVisible())
        qFatal("%s is not shown", typeid(F).name());
    QApplication::setActiveWindow(f);
    processPendingEvents();
    return *f;
}

inline bool isShown(QWidget* w) { return w && w->isVisible(); }

} // namespace flow
