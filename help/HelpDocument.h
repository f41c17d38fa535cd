#pragma once
#include <QString>
#include <QWidget>

// One document area of the document window: shows the built-in document of its
// topic at its natural size from the top left corner, cut off at the area's edges.
// It shows the document only; there is nothing in it to edit or to focus.
// The page is painted, so it gives a screen reader its words another way: it is
// read as a static text whose name and text are the page's text (title,
// paragraphs and the words of its drawings, a line each), through the
// accessibility text interface as well.
class HelpDocument : public QWidget {
public:
    HelpDocument(int topic, QWidget* parent);
    int topic() const { return topic_; }
    // What the page says (HelpPages::text), made once.
    const QString& readingText() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int topic_;
    mutable QString reading_;
};
