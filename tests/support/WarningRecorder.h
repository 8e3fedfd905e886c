#pragma once

#include <QMutex>
#include <QMutexLocker>
#include <QStringList>
#include <QtGlobal>

namespace lumivox::test {

// The warnings logged while it lives (from any thread), passed on to the
// handler before it as well.
class WarningRecorder {
public:
    WarningRecorder()
    {
        QMutexLocker lock(&installLock());
        current() = this;
        previous() = qInstallMessageHandler(&handler);
    }
    // A message of another thread (the web engine's, a timer's) may come in
    // while the recorder goes: it is recorded whole before, or not at all.
    ~WarningRecorder()
    {
        QMutexLocker lock(&installLock());
        qInstallMessageHandler(previous());
        current() = nullptr;
    }
    QStringList warnings() const
    {
        QMutexLocker lock(&mutex_);
        return warnings_;
    }
    // The warnings that contain every one of parts.
    QStringList containing(const QStringList &parts) const
    {
        QStringList out;
        for (const QString &w : warnings()) {
            bool all = true;
            for (const QString &p : parts) all = all && w.contains(p);
            if (all) out << w;
        }
        return out;
    }

private:
    // Guards current() and previous(): taken by the handler while it uses
    // the recorder, so that a recorder is never gone under it.
    static QMutex &installLock()
    {
        static QMutex lock;
        return lock;
    }
    static WarningRecorder *&current()
    {
        static WarningRecorder *recorder = nullptr;
        return recorder;
    }
    static QtMessageHandler &previous()
    {
        static QtMessageHandler handler = nullptr;
        return handler;
    }
    static void handler(QtMsgType type, const QMessageLogContext &context, const QString &text)
    {
        QtMessageHandler passOn = nullptr;
        {
            QMutexLocker lock(&installLock());
            if (WarningRecorder *r = current(); r && type == QtWarningMsg) {
                QMutexLocker recordLock(&r->mutex_);
                r->warnings_ << text;
            }
            passOn = previous();
        }
        // Outside the lock: the handler before may log again itself.
        if (passOn) passOn(type, context, text);
    }
    mutable QMutex mutex_;
    QStringList warnings_;
};

} // namespace lumivox::test
