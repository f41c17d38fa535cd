#pragma once
#include "AppError.h"
#include "Guard.h"
#include "Prompter.h"
#include "Refusal.h"

#include <QStringList>
#include <QWidget>
#include <optional>
#include <utility>
#include <vector>

class FormTMENU;

// One inner tab of the system menu: a page of its own, built from its control
// table. The frame makes it, puts it under its tab and tells it when the menu's
// load step runs; the page reaches the frame's shared work (the list refill, the
// data buttons) through `menu`.
class MenuPage : public QWidget {
public:
    MenuPage(FormTMENU& menu, const QString& objectName);

    // The part of the menu's load step that belongs to this page; runs before the
    // lists are filled (once the menu is on the screen).
    virtual void menuLoaded() {}

protected:
    // Shows a notice a module handed back, once its work is done.
    static void showNotice(const Notice& notice);
    // The box of a failure on the floppy pages (a folder's files read, an export
    // written): the error's description, two line breaks and its source, the
    // information icon, the program's title.
    static Guard::Box fileErrorBox();
    // Runs an import's reading of its file and returns the refusal of a file it
    // refused for what the file holds or could not read (ExchangeError::isFileFault),
    // for showFileFault once the work's panel is gone; a failure of the database
    // goes on to the handler's guard.
    template <class F>
    static std::optional<AppError> fileFaultOf(F&& read)
    {
        try {
            std::forward<F>(read)();
            return std::nullopt;
        } catch (const AppError& e) {
            if (!isFileFault(e))
                throw;
            return e;
        }
    }
    // A file refused, told in words alone (no procedure named) in an exclamation box.
    static void showFileFault(const AppError& e);

    FormTMENU& menu;

private:
    static bool isFileFault(const AppError& e);
};
