/*
 * Maps the errno of a failed file operation to the program's RunError number and a Japanese
 * reason. One switch, meaningOf, feeds both number and reason, so the two always agree for the
 * same errno. An errno outside the switch gets PathFileAccess and no reason of its own, and reason
 * then names it by its number alone.
 */
#include "FileErrors.h"

#include "AppError.h"

#include <cerrno>

namespace FileErrors {
namespace {

// One row of the table; a null reason marks an errno the switch does not hold.
struct Meaning {
    int number;
    const char16_t* reason; // nullptr: the system's own words
};

Meaning meaningOf(int err)
{
    // Errnos that mean the same to the user share one row, e.g. ENOENT and ENOTDIR both give
    // PathNotFound, while EROFS takes EACCES's number with its own reason.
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
    case ETIMEDOUT:
    case ESTALE: return {RunError::DiskNotReady, u"ディスクが応答しません。"};
    case EBUSY:
    case ETXTBSY: return {RunError::PathFileAccess, u"ほかのプログラムが使用中です。"};
    case EAGAIN: return {RunError::PathFileAccess, u"今は使用できません。しばらくしてから、もう一度実行して下さい。"};
    case ENOMEM: return {RunError::PathFileAccess, u"メモリーが足りません。"};
    case EMFILE:
    case ENFILE: return {RunError::PathFileAccess, u"開いているファイルが多すぎます。"};
    case EINTR: return {RunError::PathFileAccess, u"読み書きが中断されました。"};
    case ENAMETOOLONG: return {RunError::PathFileAccess, u"名前が長すぎます。"};
    case ELOOP: return {RunError::PathFileAccess, u"シンボリックリンクがたどれません。"};
    case EISDIR: return {RunError::PathFileAccess, u"フォルダーです。"};
    case EEXIST: return {RunError::PathFileAccess, u"同じ名前のファイルがあります。"};
    case ENOLCK: return {RunError::PathFileAccess, u"ファイルをロックできません。"};
    }
    // Any other errno lands here with PathFileAccess and a null reason.
    return {RunError::PathFileAccess, nullptr};
}

} // namespace

int number(int err) { return meaningOf(err).number; }

QString reason(int err)
{
    const Meaning m = meaningOf(err);
    // A null reason leads to the numbered fallback: an unlisted errno 22 gives the sentence ending
    // in (エラー番号 22).
    if (m.reason)
        return QString::fromUtf16(m.reason);
    // The system's own words are English: its number alone, for whoever looks it up.
    return QStringLiteral("システムのエラーです。(エラー番号 %1)").arg(err);
}

} // namespace FileErrors
