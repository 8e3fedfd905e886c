/*
 * Builds a small settings page with one duration field and offers it as the fallback page for
 * transitions. The unit entry's first function stores the address of the page's class object in
 * DefaultTransitionFrameClass, and its second puts null back. Pages are then made through that
 * class object's CreateFrame, which passes the owner on as the Qt parent.
 */
#include "slideshow/editors/TransitionPropertyFrameUnit.h"

#include "slideshow/SlideShowStrings.h"
#include "ui/controls/TavoSpinEdit.h"

#include <QLabel>

namespace lumivox {

const TTransitionFrameClassOf<TTransitionPropertyFrame> &TTransitionPropertyFrame::staticFrameClass()
{
    // A function-local static is built on the first call and keeps its address, so the pointer
    // stored by the unit entry stays valid between calls.
    static const TTransitionFrameClassOf<TTransitionPropertyFrame> meta("TTransitionPropertyFrame");
    return meta;
}

const UnitEntry &TransitionPropertyFrameUnit()
{
    // Transitions without a page of their own show this one.
    static const UnitEntry unit{
        "TransitionPropertyFrameUnit",
        [] { DefaultTransitionFrameClass() = &TTransitionPropertyFrame::staticFrameClass(); },
        [] { DefaultTransitionFrameClass() = nullptr; },
    };
    return unit;
}

TTransitionPropertyFrame::TTransitionPropertyFrame(QWidget *owner) : QFrame(owner)
{
    setObjectName(QStringLiteral("TransitionPropertyFrame"));
    resize(225, 39);

    // Each control gets this frame as its parent, so Qt deletes it together with the page.
    Label1 = new QLabel(SlideShowStrings::TransitionDuration.text(), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(8, 12, 130, 15);

    DurationEdit = new TTavoSpinEdit(this);
    DurationEdit->setObjectName(QStringLiteral("DurationEdit"));
    DurationEdit->setGeometry(140, 8, 65, 23);
    DurationEdit->SetValueType(TValueType::vtFloat);
    DurationEdit->SetDecimal(1);
    DurationEdit->SetMinValue(0.1);
    DurationEdit->SetMaxValue(9999);
    DurationEdit->SetIncrement(0.5);
    DurationEdit->SetChangeModes(TOnChangeModes(TOnChangeMode::ocmReturn) | TOnChangeMode::ocmLooseFocus);
    DurationEdit->SetCheckOptions(TCheckOption::coCheckOnExit);
    // The starting value equals the minimum and is set before the connection below, so setting it
    // does not reach the slot.
    DurationEdit->SetValue(0.1);
    connect(DurationEdit, &TTavoSpinEdit::changed, this, &TTransitionPropertyFrame::DurationEditChange);

    Label2 = new QLabel(SlideShowStrings::SecondsUnit.text(), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setGeometry(210, 12, 10, 15);
}

void TTransitionPropertyFrame::DurationEditChange() {}

} // namespace lumivox
