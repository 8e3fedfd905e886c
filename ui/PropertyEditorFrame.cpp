/*
 * Base frame for editing a TProperties object: subclasses override PropertiesToControls to show
 * its values and call Changed to report edits through OnChange. The defaults here do nothing and
 * let the editor close.
 */
#include "ui/PropertyEditorFrame.h"

#include "ui/GUITools.h"
#include "ui/PropertyFrameDialog.h"

#include <QMetaObject>
#include <QPointer>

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
    // The pointer must be stored first, as an overridden PropertiesToControls reads from it.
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

void TPropertyEditorFrame::PostRefresh()
{
    // Several calls before the event loop runs again lead to one refresh.
    if (refreshPending_) return;
    refreshPending_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Cleared before the refresh, so that a PostRefresh made during it queues another. Qt
            // drops the queued call if the frame is destroyed first.
            refreshPending_ = false;
            PropertiesToControls();
        },
        Qt::QueuedConnection);
}

} // namespace lumivox
