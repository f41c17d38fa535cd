#pragma once
#include "RecordingCanvas.h"
#include "ReportOutput.h"

#include <QChar>
#include <QString>
#include <QStringList>
#include <cstddef>
#include <memory>
#include <vector>

// While it lives, every report opens a recording canvas instead of printing: the
// job names in order, and a copy of what each report drew once it is done.
struct Recorder {
    struct Kept : RecordingCanvas {
        explicit Kept(Recorder* r) : r_(r) {}
        ~Kept() override { r_->kept.push_back(std::make_shared<RecordingCanvas>(static_cast<const RecordingCanvas&>(*this))); }
        Recorder* r_;
    };
    QStringList jobs;
    std::vector<std::shared_ptr<RecordingCanvas>> kept;
    Recorder()
    {
        ReportOutput::setFactory([this](const QString& job) {
            jobs << job;
            return std::unique_ptr<ReportCanvas>(std::make_unique<Kept>(this));
        });
    }
    ~Recorder() { ReportOutput::resetFactory(); }
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;
    // Everything report i drew, one text a line.
    QString allText(std::size_t i) const { return kept.at(i)->texts().join(QLatin1Char('\n')); }
};
