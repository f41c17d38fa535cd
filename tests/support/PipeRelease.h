#pragma once
// Lets a reader waiting on the named pipes `paths` go after five seconds while it
// lives, so that a wait shows as a slow answer, not as a test that never ends.
#include <QFile>
#include <QStringList>
#include <QThread>

#include <atomic>
#include <fcntl.h>
#include <thread>
#include <unistd.h>

class PipeRelease {
public:
    explicit PipeRelease(QStringList paths)
        : thread_([this, paths = std::move(paths)] {
              for (int i = 0; i < 50 && !done_; ++i)
                  QThread::msleep(100);
              for (const QString& p : paths) {
                  const int w = ::open(QFile::encodeName(p).constData(), O_WRONLY | O_NONBLOCK);
                  if (w >= 0)
                      ::close(w);
              }
          })
    {
    }
    ~PipeRelease()
    {
        done_ = true;
        thread_.join();
    }
    PipeRelease(const PipeRelease&) = delete;
    PipeRelease& operator=(const PipeRelease&) = delete;

private:
    std::atomic<bool> done_ = false;
    std::thread thread_;
};
