#include "DataHdlFrm.h"

#include "FormBuilder.h"
#include "HelpDocument.h"
#include "HelpPages.h"
#include "HelpTopics.h"
#include "MainForm.h"

#include <QCloseEvent>

DataHdlFrm::DataHdlFrm()
{
    // Owned by the list window (when there is one), so that it stays out of the
    // task bar and goes when the program ends.
    if (MainForm* owner = Forms::find<MainForm>())
        setParent(owner);
    // A fixed dialog frame without control box, minimise or maximise buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    FormBuilder f(this, QString(), {10830, 7695});
    setFixedSize(size());
    // Its stored place (the client area's top left), not centred.
    setGeometry(QRect(QPoint(twips(2760), twips(3750)), size()));

    ReturnBtn = f.button(QStringLiteral("ReturnBtn"), QStringLiteral("戻る"), {90, 90, 1725, 330});
    // Enter as well as Space presses the focused button.
    ReturnBtn->setAutoDefault(true);
    for (int k = 0; k < HelpTopics::Count; ++k) {
        auto* area = new HelpDocument(k, this);
        area->setObjectName(QStringLiteral("HelpOLE(%1)").arg(k));
        area->setGeometry(twipsRect(HelpPages::areaTwips(k)));
        HelpOLE[k] = area;
    }
    ReturnBtn->setFocus();
    connect(ReturnBtn, &QPushButton::clicked, this, &DataHdlFrm::ReturnBtn_Click);
}

void DataHdlFrm::showTopic(int topic)
{
    for (HelpDocument* area : HelpOLE)
        area->setVisible(false);
    HelpOLE.at(topic)->setVisible(true);
    setWindowTitle(HelpTopics::caption(topic));
    ReturnBtn->setFocus();
}

void DataHdlFrm::closeEvent(QCloseEvent* event)
{
    event->ignore();
}

void DataHdlFrm::ReturnBtn_Click()
{
    MainForm* owner = Forms::find<MainForm>();
    Forms::unload(*this);
    // The list window takes the focus back, its selection as it was.
    if (owner && owner->isVisible())
        owner->activateWindow();
}
