/*
 * Gives settings pages their default behaviour and common set-up. SetProperties keeps the pointer
 * to the settings object and then has PropertiesToControls fill the controls. The base Init and
 * PropertiesToControls do nothing and CanClose agrees, so a page overrides what it needs and
 * reports edits through Changed.
 */
#include "ui/dialogs/PropertyEditorFrame.h"

#include "ui/controls/GUITools.h"
#include "ui/dialogs/PropertyFrameDialog.h"

#include <QGroupBox>
#include <QMetaObject>
#include <QPointer>
#include <QVBoxLayout>

namespace lumivox {

bool TPropertyEditorFrameMeta::ShowEditor(TProperties &properties, const QString &caption, std::int32_t initValue,
                                          bool stayOnTop) const
{
    return TPropertyFrameDialog::Edit(properties, *this, caption, initValue, stayOnTop);
}

TPropertyEditorFrame::TPropertyEditorFrame(QWidget *owner) : QFrame(owner)
{
    setObjectName(QStringLiteral("TPropertyEditorFrame"));
    resize(310, 121);
    setFocusPolicy(Qt::TabFocus);
    MarkAsOwner(this);
}

const TPropertyEditorFrameClassOf<TPropertyEditorFrame> &TPropertyEditorFrame::staticFrameClass()
{
    static const TPropertyEditorFrameClassOf<TPropertyEditorFrame> meta("TPropertyEditorFrame");
    return meta;
}

void TPropertyEditorFrame::SetProperties(TProperties *obj)
{
    // The pointer has to be in place first: PropertiesToControls takes no argument and reads the
    // object from Properties.
    StoreProperties(obj);
    PropertiesToControls();
}

void TPropertyEditorFrame::Init(std::int32_t) {}

void TPropertyEditorFrame::StoreProperties(TProperties *obj)
{
    Properties = obj;
}

void TPropertyEditorFrame::Changed()
{
    if (OnChange) OnChange(this);
}

void TPropertyEditorFrame::PropertiesToControls() {}

bool TPropertyEditorFrame::CanClose()
{
    return true;
}

QVBoxLayout *TPropertyEditorFrame::AddGroupBox(const char *name, QGroupBox *&box)
{
    // A widget holds one layout, so a page can call this once.
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    box = new QGroupBox(this);
    box->setObjectName(QString::fromLatin1(name));
    layout->addWidget(box);
    return new QVBoxLayout(box);
}

QVBoxLayout *TPropertyEditorFrame::AddPanel(QWidget *parent, const char *name, QWidget *&panel)
{
    panel = new QWidget(parent);
    panel->setObjectName(QString::fromLatin1(name));
    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    return layout;
}

// The queued call is bound to this page, so Qt drops it when the page is deleted first.
void TPropertyEditorFrame::PostRefresh()
{
    if (refreshPending_) return;
    refreshPending_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Cleared before the refresh, so a request made while the controls are being filled
            // queues another one.
            refreshPending_ = false;
            PropertiesToControls();
        },
        Qt::QueuedConnection);
}

} // namespace lumivox
