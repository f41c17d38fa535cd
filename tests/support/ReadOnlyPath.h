#pragma once

#include <QFile>
#include <QString>

// A file or folder made read-only for as long as this lives: by its permissions, or,
// for the superuser whom permissions do not bind, by the immutable attribute where
// the file system has it. made() is false when neither is possible here.
class ReadOnlyPath {
public:
    explicit ReadOnlyPath(const QString& path);
    ~ReadOnlyPath();
    ReadOnlyPath(const ReadOnlyPath&) = delete;
    ReadOnlyPath& operator=(const ReadOnlyPath&) = delete;
    bool made() const { return made_; }

private:
    bool setImmutable(bool on) const;

    QString path_;
    QFile::Permissions permissions_;
    bool made_ = false;
    bool immutable_ = false;
};
