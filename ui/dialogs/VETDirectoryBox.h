#pragma once

#include <QDialog>
#include <QObject>
#include <QPointer>

#include "core/object/ComponentInterface.h"
#include "core/object/InterfaceImp.h"
#include "core/services/FolderManagerInt.h"
#include "ui/dialogs/VETDirectoryFrame.h"


namespace lumivox {

// Shows the folder chooser in a modal window titled Title. A component: its
// interface does not count references, its owner (the Qt parent) frees it.
class TVETDirectoryBox : public QObject, public Implements<TComponentInterface, IFolderManagerDialog> {
    Q_OBJECT
public:
    explicit TVETDirectoryBox(QObject *owner = nullptr);

    // Opens the chooser on Directory; afterwards Directory is the folder
    // shown last (with a trailing "/"), whatever the answer. Answers
    // whether the folder was accepted with OK.
    bool Execute();

    QString Title;
    QString Directory;
    TVETDirectoryDialogOptions DialogOptions;

    // The window and the frame while Execute runs; null otherwise.
    QDialog *Window() const { return window_; }
    TVETDirectoryFrame *Frame() const { return frame_; }

    // The folder history: keyed by the component path; Preset sets
    // Directory, Harvest records Directory as the last folder.
    void GetKey(QString &key) override;
    void Preset(const QString &recentText, const QString &initialFolder) override;
    void Harvest(IFolderManagerSink *sink, const QString &recentText) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QDialog> window_;
    QPointer<TVETDirectoryFrame> frame_;
    bool navigated_ = false;
};

} // namespace lumivox
