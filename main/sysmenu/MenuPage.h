#pragma once
#include "Prompter.h"
#include "Refusal.h"

#include <QWidget>

class FormTMENU;

// One inner tab of the system menu: a page of its own, built from its control
// table. The frame makes it, puts it under its tab and tells it when the menu's
// load step runs; the page reaches the frame's shared work (the list refill, the
// data buttons) through `menu`.
class MenuPage : public QWidget {
public:
    MenuPage(FormTMENU& menu, const QString& objectName);

    // The part of the menu's load step that belongs to this page; runs after the
    // lists have been filled.
    virtual void menuLoaded() {}

protected:
    // Shows a notice a module handed back, once its work is done.
    static void show(const Refusal& notice);
    // Asks a module's question in a message box.
    static Prompter boxPrompter();

    FormTMENU& menu;
};

// An inner tab whose work is not in this build: its caption, an empty page and
// the drive lists the frame sets at load.
class PlannedPage : public MenuPage {
public:
    PlannedPage(FormTMENU& menu, const QString& objectName, const QStringList& drives = {});
};
