#pragma once
// What the benchmark's sections share (each section a file of its own, the
// system menu's in the Menu files): the installation, the output folder and the
// athletes loaded once, the timing of a piece of work and the few reads the
// sections make around their samples.
#include "Baselines.h"
#include "BenchData.h"
#include "BenchTable.h"
#include "EntryBench.h"
#include "MenuBench.h"
#include "OldImportBench.h"
#include "PageBench.h"
#include "PaintWatch.h"

#include "Clock.h"
#include "Fonts.h"
#include "FormKRNTIM2.h"
#include "FormSortSelect.h"
#include "Forms.h"
#include "KaironScreens.h"
#include "Navigation.h"
#include "PainterCanvas.h"
#include "ReportOutput.h"
#include "ColumnKinds.h"
#include "Database.h"
#include "ExchangeFields.h"
#include "ExchangeLayouts.h"
#include "MDBManager.h"
#include "ExchangeLoaders.h"
#include "SwimmerAppender.h"
#include "MFileManager.h"
#include "MsgBox.h"
#include "ProgramFolder.h"
#include "Schema.h"
#include "ScreenIds.h"
#include "State.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <stdexcept>
#include <unistd.h>
#include <functional>

namespace BenchSections {

using Sample = BenchTable::Sample;

// The work's time in milliseconds.
double timed(const std::function<void()>& work);

// One sample of work that fills `list`: what an earlier sample left in it is freed
// first, untimed, so that the work cannot take that memory back and hide its own
// peak (the rise is then what a fresh process needs for the work).
template <class List>
Sample freshSample(List& list, const std::function<void()>& work)
{
    list = List();
    return BenchTable::measure(work);
}

// Drops the file's pages from the disk cache (written out first), so that the
// next read comes from the disk: a cold read of that file alone.
void dropFromCache(const QString& path);
// The highest rowid of the main database's table.
qint64 maxRowid(const QString& table);
// A file's text (UTF-8).
QString readText(const QString& path);
// The athletes stored.
int swimmerCount();

// What the sections share: the installation, the output folder and the athletes
// loaded once.
struct Context {
    int n = 0;
    BenchTable* table = nullptr;
    BenchData::Installation inst;
    QString outDir;
    QList<SwimmerRecord> all;
    double load = -1; // the median of the plain athlete load by the system's loader

    double median(const std::function<double()>& one) const { return table->median(one); }
    QString out(const char* name) const { return QDir(outDir).filePath(QString::fromUtf8(name)); }
    // Every athlete with private data, as the athlete file's export loads them.
    double loadAll()
    {
        if (load < 0)
            load = median([&] {
                all = {};
                return timed([&] { MDBManager::DBMLoadSwimmers(all, {}, true); });
            });
        return load;
    }
};
// The sections, each timing its work into the context's table.
void openSection(Context& c);
void startUpSection(Context& c);
void teamsSection(Context& c);
void fileSection(Context& c);
void keysSection(Context& c);
void transferSection(Context& c);
void accumulationSection(Context& c);
void reportSection(Context& c);
void pageSection(Context& c);
void entrySection(Context& c);

} // namespace BenchSections
