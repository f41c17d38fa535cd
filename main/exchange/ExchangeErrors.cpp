/*
 * Builds the AppError values that exchange code throws. make puts the standard text of a number
 * first and a detail after it in brackets, refusal carries the caller's own words, and fromErrno
 * turns a system error number into one that names the file.
 */
#include "ExchangeErrors.h"

#include "FileErrors.h"


namespace ExchangeError {

QString text(int number)
{
    // Any number not listed here gets the general application-defined text.
    switch (number) {
    case InvalidCall: return QStringLiteral("プロシージャの呼び出し、または引数が不正です。");
    case Overflow: return QStringLiteral("オーバーフローしました。");
    case TypeMismatch: return QStringLiteral("型が一致しません。");
    case FileNotFound: return QStringLiteral("ファイルが見つかりません。");
    case DiskFull: return QStringLiteral("ディスクの空き容量が不足しています。");
    case InputPastEnd: return QStringLiteral("ファイルの終わりを越えて読み込もうとしました。");
    case PermissionDenied: return QStringLiteral("書き込みできません。");
    case DiskNotReady: return QStringLiteral("ディスクの準備ができていません。");
    case PathFileAccess: return QStringLiteral("パス名が無効です。");
    case PathNotFound: return QStringLiteral("パスが見つかりません。");
    case InvalidUseOfNull: return QStringLiteral("Null の使い方が不正です。");
    }
    return QStringLiteral("アプリケーション定義またはオブジェクト定義のエラーです。");
}

AppError make(int number, const QString& detail)
{
    QString d = text(number);
    // For example, make(TypeMismatch, "登録番号") gives "型が一致しません。(登録番号)"; with an empty detail no
    // brackets are added.
    if (!detail.isEmpty())
        d += QStringLiteral("(") + detail + QStringLiteral(")");
    return AppError(number, d);
}

AppError refusal(int number, const QString& words)
{
    // A closing "。" is added only when the words lack one, so it never appears twice.
    return AppError(number, words.endsWith(QStringLiteral("。")) ? words : words + QStringLiteral("。"));
}

// Both bounds are exclusive: zero and DbError::Generic itself are not file faults.
bool isFileFault(const AppError& e) { return e.number() > 0 && e.number() < DbError::Generic; }

AppError fromErrno(int err, const QString& path)
{
    // The cause as the system tells it (a disk failing a write is not a disk that
    // is not ready), the file named.
    return AppError(FileErrors::number(err), QStringLiteral("%1 を書き出せません。%2").arg(path, FileErrors::reason(err)));
}

} // namespace ExchangeError
