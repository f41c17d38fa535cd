#include "BackupSteps.h"

#include <QFileInfo>

namespace BackupSteps {
namespace {

// Engine steps per byte of the database file (per 4 KB page: 330 for the integrity
// check, 3,200 for the check of the values, 75 for the copy into a fresh database,
// 90 for the engine's own copy).
constexpr double kIntegrity = 330.0 / 4096;
constexpr double kValues = 3200.0 / 4096;
constexpr double kCopy = 75.0 / 4096;
constexpr double kVacuum = 90.0 / 4096;
// The integrity check's share of the time of the whole check.
constexpr double kIntegrityShare = 0.45;

double bytesOf(const QString& file) { return std::max<double>(4096, double(QFileInfo(file).size())); }

} // namespace

Parts check(const QString& file, int from, int to)
{
    const double bytes = bytesOf(file);
    const int integrityEnd = from + int((to - from) * kIntegrityShare);
    return {{kIntegrity * bytes, integrityEnd}, {kValues * bytes, to}};
}

Parts copy(const QString& file, int to) { return {{kCopy * bytesOf(file), to}}; }

Parts vacuum(const QString& file, int to) { return {{kVacuum * bytesOf(file), to}}; }

} // namespace BackupSteps
