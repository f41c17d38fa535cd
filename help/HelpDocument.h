#pragma once
#include <QWidget>

// One document area of the document window: shows the built-in document of its
// topic at its natural size from the top left corner, cut off at the area's edges.
// It shows the document only; there is nothing in it to edit or to focus.
class HelpDocument : public QWidget {
public:
    HelpDocument(int topic, QWidget* parent);
    int topic() const { return topic_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int topic_;
};
