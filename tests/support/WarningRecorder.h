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
        current() = this;
        previous_ = qInstallMessageHandler(&handler);
    }
    ~WarningRecorder()
    {
        qInstallMessageHandler(previous_);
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
    static WarningRecorder *&current()
    {
        static WarningRecorder *recorder = nullptr;
        return recorder;
    }
    static void handler(QtMsgType type, const QMessageLogContext &context, const QString &text)
    {
        if (WarningRecorder *r = current(); r && type == QtWarningMsg) {
            QMutexLocker lock(&r->mutex_);
            r->warnings_ << text;
        }
        if (current() && current()->previous_) current()->previous_(type, context, text);
    }
    mutable QMutex mutex_;
    QStringList warnings_;
    QtMessageHandler previous_ = nullptr;
};

} // namespace lumivox::test
