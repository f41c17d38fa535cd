#include "DataNavigator.h"

#include <QAbstractItemModel>
#include <QHBoxLayout>

DataNavigator::DataNavigator(const QString& name, const QString& caption, QWidget* parent) : QWidget(parent)
{
    setObjectName(name);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto button = [this, layout](const char* objectName, const char* text, void (DataNavigator::*move)()) {
        auto* b = new QPushButton(QString::fromUtf8(text), this);
        b->setObjectName(QString::fromUtf8(objectName));
        b->setAutoDefault(false);
        b->setFixedWidth(24);
        connect(b, &QPushButton::clicked, this, move);
        layout->addWidget(b);
    };
    button("First", "|<", &DataNavigator::moveFirst);
    button("Previous", "<", &DataNavigator::movePrevious);
    auto* label = new QLabel(caption, this);
    label->setObjectName(QStringLiteral("Caption"));
    label->setStyleSheet(QStringLiteral("background-color: white; border: 1px solid #808080; padding-left: 4px;"));
    layout->addWidget(label, 1);
    button("Next", ">", &DataNavigator::moveNext);
    button("Last", ">|", &DataNavigator::moveLast);
}

void DataNavigator::moveTo(int row)
{
    if (!view_ || !view_->model() || row < 0)
        return;
    QAbstractItemModel* m = view_->model();
    if (row >= m->rowCount())
        return;
    const int column = view_->currentIndex().isValid() ? view_->currentIndex().column() : 0;
    int visible = column;
    while (visible < m->columnCount() && view_->isColumnHidden(visible))
        ++visible;
    const QModelIndex idx = m->index(row, visible < m->columnCount() ? visible : 0);
    view_->setCurrentIndex(idx);
    view_->scrollTo(idx);
}

void DataNavigator::moveFirst() { moveTo(0); }

void DataNavigator::movePrevious()
{
    if (view_ && view_->currentIndex().row() > 0)
        moveTo(view_->currentIndex().row() - 1);
}

void DataNavigator::moveNext()
{
    if (!view_ || !view_->model())
        return;
    QAbstractItemModel* m = view_->model();
    const int next = view_->currentIndex().isValid() ? view_->currentIndex().row() + 1 : 0;
    if (next >= m->rowCount() && m->canFetchMore({}))
        m->fetchMore({});
    moveTo(next);
}

void DataNavigator::moveLast()
{
    if (beforeLast_)
        beforeLast_();
    if (!view_ || !view_->model())
        return;
    QAbstractItemModel* m = view_->model();
    while (m->canFetchMore({}))
        m->fetchMore({});
    moveTo(m->rowCount() - 1);
}
