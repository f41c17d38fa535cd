#include "MainForm.h"

#include "DataHdlFrm.h"
#include "Fonts.h"
#include "FormBuilder.h"
#include "HelpTopics.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>

MainForm::MainForm()
{
    // A resizable frame without control box, minimise or maximise buttons; the
    // controls keep their places when it is resized.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    FormBuilder f(this, QStringLiteral(" TEBIKI"), {6630, 6180});
    // Its stored place (the client area's top left), not centred.
    setGeometry(QRect(QPoint(twips(60), twips(345)), size()));

    Label1 = f.label(QStringLiteral("Label1"), QStringLiteral("表示したいﾍﾙﾌﾟの項目をﾀﾞﾌﾞﾙｸﾘｯｸしてください。"),
                     {165, 225, 6300, 375})
                 .font(Fonts::PMincho, 14.25, true)
                 .centred()
                 .colour(0xFFFF80)
                 .border();
    QFont italic = Label1->font();
    italic.setItalic(true);
    Label1->setFont(italic);

    HelpList = f.list(QStringLiteral("HelpList"), {180, 675, 6300, 4935})
                   .font(Fonts::PMincho, 9.75, true)
                   .colour(0xFFFFC0);
    HelpList->setSelectionMode(QAbstractItemView::SingleSelection);
    HelpList->setSortingEnabled(false);
    // The list is as tall as its 25 items: all of them show at once.
    const int pitch = HelpList->height() / HelpTopics::Count;
    for (int k = 0; k < HelpTopics::Count; ++k) {
        auto* item = new QListWidgetItem(HelpTopics::listItem(k), HelpList);
        item->setSizeHint(QSize(0, pitch));
        // The line from its top: the pitch is the font's size, one pixel under
        // its line height, and no part of a character lies in that pixel.
        item->setTextAlignment(Qt::AlignLeft | Qt::AlignTop);
    }
    HelpList->installEventFilter(this);

    EndBtn = f.button(QStringLiteral("EndBtn"), QStringLiteral("戻る"), {4965, 5715, 1500, 375});
    EndBtn->setAutoDefault(true);

    setTabOrder(HelpList, EndBtn);
    HelpList->setFocus();

    connect(HelpList, &QListWidget::doubleClicked, this, &MainForm::HelpList_DblClick);
    connect(HelpList, &QListWidget::itemSelectionChanged, this, &MainForm::keepSelection);
    connect(EndBtn, &QPushButton::clicked, this, &MainForm::EndBtn_Click);
}

void MainForm::Form_Load()
{
    HelpList->setCurrentRow(0);
}

bool MainForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == HelpList && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        int keyAscii = 0;
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            keyAscii = 13;
        else if (!key->text().isEmpty())
            keyAscii = key->text().at(0).unicode();
        if (keyAscii != 0)
            HelpList_KeyPress(keyAscii);
        // Enter is this handler's; every other key is left to the list.
        if (keyAscii == 13)
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

void MainForm::closeEvent(QCloseEvent* event)
{
    event->accept();
    EndBtn_Click();
}

void MainForm::keepSelection()
{
    // The topic list never leaves the selection empty: a Ctrl+click on the
    // selected topic selects it again.
    if (HelpList->selectedItems().isEmpty() && HelpList->currentItem())
        HelpList->currentItem()->setSelected(true);
}

void MainForm::HelpList_DblClick()
{
    openTopic();
}

void MainForm::HelpList_KeyPress(int keyAscii)
{
    if (keyAscii == 13)
        openTopic();
}

void MainForm::openTopic()
{
    const int topic = HelpList->currentRow();
    if (topic < 0 || topic >= HelpTopics::Count)
        return;
    DataHdlFrm& doc = Forms::load<DataHdlFrm>();
    doc.showTopic(topic);
    Forms::show(doc);
    doc.ReturnBtn->setFocus();
}

void MainForm::EndBtn_Click()
{
    Forms::unload<DataHdlFrm>();
    hide();
    QCoreApplication::quit();
}
