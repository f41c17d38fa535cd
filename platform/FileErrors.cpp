#include "FileErrors.h"

#include "AppError.h"

#include <cerrno>
#include <cstring>

namespace FileErrors {
namespace {

struct Meaning {
    int number;
    const char16_t* reason; // nullptr: the system's own words
};

Meaning meaningOf(int err)
{
    switch (err) {
    case ENOENT:
    case ENOTDIR: return {RunError::PathNotFound, u"フォルダーまたはファイルが見つかりません。"};
    case EACCES:
    case EPERM: return {RunError::PermissionDenied, u"書き込みが許可されていません。"};
    case EROFS: return {RunError::PermissionDenied, u"読み取り専用のディスクです。"};
    case ENOSPC:
    case EDQUOT: return {RunError::DiskFull, u"ディスクの空き容量が足りません。"};
    case EFBIG: return {RunError::DiskFull, u"ファイルがこのディスクに書き込める大きさを超えています。"};
    case EIO: return {RunError::DiskNotReady, u"ディスクの読み書きに失敗しました。"};
    case ENXIO:
    case ENODEV: return {RunError::DiskNotReady, u"装置が見つかりません。"};
    }
    return {RunError::PathFileAccess, nullptr};
}

} // namespace

int number(int err) { return meaningOf(err).number; }

QString reason(int err)
{
    const Meaning m = meaningOf(err);
    if (m.reason)
        return QString::fromUtf16(m.reason);
    return QStringLiteral("(%1)").arg(QString::fromLocal8Bit(std::strerror(err)));
}

} // namespace FileErrors
