#include "FileErrors.h"

#include "AppError.h"

#include <cerrno>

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
    case ENOMEDIUM: return {RunError::DiskNotReady, u"ディスクが入っていません。"};
    case EBUSY: return {RunError::PathFileAccess, u"ほかのプログラムか装置が使用中です。"};
    case ETXTBSY: return {RunError::PathFileAccess, u"ファイルが使用中です。"};
    case ENOMEM: return {RunError::PathFileAccess, u"メモリーが足りません。"};
    case EMFILE:
    case ENFILE: return {RunError::PathFileAccess, u"開いているファイルが多すぎます。ほかのプログラムを終了してから、もう一度行って下さい。"};
    case EINTR:
    case EAGAIN: return {RunError::PathFileAccess, u"処理が中断されました。もう一度行って下さい。"};
    case EEXIST: return {RunError::PathFileAccess, u"同じ名前のファイルがすでにあります。"};
    case EISDIR: return {RunError::PathFileAccess, u"ファイルではなくフォルダーです。"};
    case ENOTEMPTY: return {RunError::PathFileAccess, u"フォルダーが空ではありません。"};
    case ENAMETOOLONG: return {RunError::PathFileAccess, u"フォルダーまたはファイルの名前が長すぎます。"};
    case ELOOP: return {RunError::PathFileAccess, u"シンボリックリンクが循環しています。"};
    case EXDEV: return {RunError::PathFileAccess, u"別のディスクへは移せません。"};
    case EMLINK: return {RunError::PathFileAccess, u"フォルダーに入るファイルの数を超えています。"};
    case ENOLCK: return {RunError::PathFileAccess, u"ファイルをロックできません。"};
    case EOPNOTSUPP: return {RunError::PathFileAccess, u"このディスクでは行えない操作です。"};
    case EINVAL: return {RunError::PathFileAccess, u"このディスクかファイルでは行えない操作です。"};
    case EBADF: return {RunError::PathFileAccess, u"ファイルを開けていません。"};
    case ESTALE:
    case ENOTCONN:
    case EHOSTDOWN:
    case EHOSTUNREACH:
    case ENETDOWN:
    case ENETUNREACH:
    case ETIMEDOUT:
    case ECONNABORTED:
    case ECONNRESET: return {RunError::DiskNotReady, u"ネットワーク上のフォルダーとつながりません。"};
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
    // Never the system's own (English) words: the number, for whoever helps.
    return QStringLiteral("ファイルを扱えませんでした（エラー番号 %1）。").arg(err);
}

} // namespace FileErrors
