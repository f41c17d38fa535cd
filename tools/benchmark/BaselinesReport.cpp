// The plain program of the section report: the list report drawn into a PDF.
#include "BaselinesKit.h"

namespace Plain {

// Draws one line per stored athlete onto A4 portrait PDF pages with 6.35 mm margins, optionally
// only one organisation's athletes, and returns the number of pages. It throws when the painter
// cannot start on the file. With no matching athlete no page header is drawn and 0 is returned.
int listToPdf(const QString& path, const QString& teamNo)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(6.35, 6.35, 6.35, 6.35),
                                      QPageLayout::Millimeter));
    QPainter painter;
    if (!painter.begin(&printer))
        throw std::runtime_error("cannot write " + path.toStdString());
    QFont font(QStringLiteral("IPAMincho"));
    font.setPointSizeF(9);
    painter.setFont(font);
    // A sixth of an inch in device units, so there are six text lines to the inch whatever the
    // printer's resolution.
    const double line = printer.logicalDpiY() / 6.0;
    Connection db(mainFile());
    Statement q(db, QStringLiteral("SELECT 登録番号, 氏名漢字, 男女性別, 生年月日, 選手学種, 選手学年, 主副登録 "
                                   "FROM 競技者情報") +
                        (teamNo.isEmpty() ? QString() : QStringLiteral(" WHERE 団体番号 = ?")) +
                        QStringLiteral(" ORDER BY rowid"));
    if (!teamNo.isEmpty())
        q.bind(1, std::string_view(teamNo.toStdString()));
    int number = 0;
    int pages = 0;
    std::string text;
    while (q.step()) {
        const int onPage = number % 53;
        if (onPage == 0) {
            if (pages > 0)
                printer.newPage();
            ++pages;
            painter.drawText(QPointF(line, line * 4), QStringLiteral("競技者登録情報一覧表  PAGE = %1").arg(pages));
        }
        ++number;
        // The 1-based row number right-aligned in five characters, then the seven selected
        // columns, each after one space, built as UTF-8 and decoded once for drawing.
        text = QString::number(number).rightJustified(5).toStdString();
        for (int c = 0; c < 7; ++c) {
            text += ' ';
            text += q.text(c);
        }
        painter.drawText(QPointF(line, line * (9 + onPage)), QString::fromUtf8(text.data(), qsizetype(text.size())));
    }
    painter.end();
    return pages;
}

} // namespace Plain
