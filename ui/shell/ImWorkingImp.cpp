#include "ui/shell/ImWorkingImp.h"
#include "ui/UiLog.h"
#include "core/base/Guarded.h"

#include "core/services/DirManagerInt.h"
#include "core/object/InterfaceImp.h"
#include "core/threads/ThreadWake.h"
#include "ui/controls/GUITools.h"
#include "ui/shell/ImWorkingForm.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QPointer>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QTimer>
#include <qpa/qwindowsysteminterface.h>
#include <atomic>
#include <exception>
#include <memory>
#include <thread>

namespace lumivox {

namespace {

// The "DataDir" of the named folders, where the busy pictures lie; empty
// when the named-folder service is not registered.
QString dataDirOfDirManager()
{
    const Ref<IDirManager> dirs = TryGetDirManager();
    return dirs ? dirs->Dir(QStringLiteral("DataDir")) : QString();
}

class TWorkProgress : public Implements<TInterfaceImp, IWorkProgress> {
    LV_CLASS(TWorkProgress, TInterfaceImp)
public:
    ~TWorkProgress() override
    {
        while (Form) Hide();
    }

    void Show(const QString &caption) override { ShowLevel(QRect(), 0, caption, QString()); }

    void ShowLevel(const QRect &rect, std::uint8_t placement, const QString &caption, const QString &gifFile)
    {
        if (!Form) {
            // Also when the window was freed by someone else: its levels
            // went with it.
            Count = 0;
            Form = new TImWorkingForm(QApplication::activeWindow());
            PlaceControlInRect(rect, placement, Form.data());
        }
        if (Count == 0) {
            try {
                QString picture = gifFile;
                if (picture.isEmpty() || !QFileInfo::exists(picture))
                    picture = PickWorkingPicture(dataDirOfDirManager());
                if (!picture.isEmpty() && QFileInfo::exists(picture)) Form->LoadPicture(picture);
                Form->SetCaptionText(caption);
                Form->Animator()->StartAnimation();
                Form->show();
            } catch (...) {
                logFailure(lcUi(), "TWorkProgress::ShowLevel");
                // The busy window is a courtesy; the work goes on without it.
            }
        }
        ++Count;
        SetCaption(caption);
    }

    void SetCaption(const QString &caption) override
    {
        if (!Form) return;
        if (!caption.isEmpty()) Form->SetCaptionText(caption);
        // The caller may keep the GUI thread busy: the window's own waiting
        // events (layout, updates) are handled and it is painted now. The
        // rest of the program's queue waits: the caller is in the middle of
        // its work, and a timer or posted call run here could meet it there.
        QWindowSystemInterface::flushWindowSystemEvents(QEventLoop::ExcludeUserInputEvents);
        QCoreApplication::sendPostedEvents(Form.data(), 0);
        for (QWidget *child : Form->findChildren<QWidget *>()) QCoreApplication::sendPostedEvents(child, 0);
        Form->repaint();
    }

    void Hide() override
    {
        if (!Form) return;
        if (Count > 0) --Count;
        if (Count > 0) return;
        // The animator ends its animation thread before it goes.
        delete Form.data();
        Form = nullptr;
    }

private:
    QPointer<TImWorkingForm> Form;
    int Count = 0;
};

Ref<TWorkProgress> &workProgress()
{
    static Ref<TWorkProgress> instance;
    return instance;
}

// Swallows user input while RunWorking waits for its worker.
class TInputBlocker : public QObject {
public:
    TInputBlocker() { qApp->installEventFilter(this); }
    ~TInputBlocker() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::ContextMenu:
            return true;
        case QEvent::Close:
            event->ignore();
            return true;
        default:
            return false;
        }
    }
};

} // namespace

Ref<IWorkProgress> GetWorkProgress()
{
    if (!workProgress()) workProgress() = make<TWorkProgress>();
    return Ref<IWorkProgress>(workProgress().get());
}

void FreeWorkProgress()
{
    workProgress().reset();
}

void ShowWorking(const QString &caption, const QString &gifFile)
{
    ShowWorkingAt(QRect(), 0, caption, gifFile);
}

void ShowWorkingAt(const QRect &rect, std::uint8_t placement, const QString &caption, const QString &gifFile)
{
    GetWorkProgress();
    workProgress()->ShowLevel(rect, placement, caption, gifFile);
}

void HideWorking()
{
    if (workProgress()) workProgress()->Hide();
}

void RunWorking(const QString &caption, const std::function<void()> &work, const QString &gifFile)
{
    ShowWorking(caption, gifFile);
    const auto hide = qScopeGuard([] { HideWorking(); });
    RunWithoutFreezing(work);
}

void RunWithoutFreezing(const std::function<void()> &work)
{
    std::exception_ptr failure;
    std::atomic<bool> done{false};
    {
        const TInputBlocker blocker;
        QEventLoop loop;
        // The worker touches nothing of Qt; its last act is to wake the loop,
        // which then ends. A wake-up that comes before exec waits for it.
        TThreadWake finished([&] {
            if (done.load()) loop.quit();
        });
        std::thread worker([&] {
            try {
                work();
            } catch (...) {
                failure = std::current_exception();
            }
            done.store(true);
            finished.Wake();
        });
        if (!done.load()) loop.exec();
        worker.join();
    }
    if (failure) std::rethrow_exception(failure);
}

QString PickWorkingPicture(const QString &folder)
{
    if (folder.isEmpty()) return {};
    const QDir dir(folder);
    // Regular files only (hidden ones included): a named pipe or a device
    // with a picture's name would stop the GUI thread in the loader.
    const QStringList names = dir.entryList({QStringLiteral("*.gif")}, QDir::Files | QDir::Hidden, QDir::Name);
    if (names.isEmpty()) return {};
    return dir.filePath(names[static_cast<int>(QRandomGenerator::global()->bounded(names.size()))]);
}

} // namespace lumivox
