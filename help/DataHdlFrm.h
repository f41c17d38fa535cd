#pragma once
#include "Forms.h"

#include <QPushButton>
#include <QWidget>
#include <array>

class HelpDocument;

// The document window: the back button and one document area per topic, stacked
// in the same place; exactly one area is visible while the window is shown.
// There is at most one per process (loaded and unloaded through Forms).
class DataHdlFrm : public QWidget, public FormEvents {
public:
    DataHdlFrm();

    // Makes the area of `topic` the only visible one and captions the window
    // with that topic's caption.
    void showTopic(int topic);

    QPushButton* ReturnBtn;
    std::array<HelpDocument*, 25> HelpOLE{};

protected:
    // The window closes only through its back button.
    void closeEvent(QCloseEvent* event) override;

private:
    void ReturnBtn_Click();
};
