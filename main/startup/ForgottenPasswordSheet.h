#pragma once
#include <QString>
#include <optional>

class ReportCanvas;

// What the organisation record keeps about the system password, for the
// forgotten-password screen: short name, representative, representative's
// phone, use date and the stored code, each as stored (missing as empty).
struct ForgottenPasswordInfo {
    QString shortName;
    QString representative;
    QString phone;
    QString useDate;
    QString code;
};

// The current organisation's values; nothing when there is no organisation row.
std::optional<ForgottenPasswordInfo> ReadForgottenPasswordInfo();

// Draws the forgotten-password sheet on the canvas, headed by the loaded
// organisation's short name and number (the screen takes them from the program
// state), and ends the document. Any
// failure (no organisation row, a database or printer fault) is thrown; the
// caller aborts the document and reports it.
void PrintForgottenPasswordSheet(const QString& teamShortName, const QString& teamNo, ReportCanvas& canvas);
