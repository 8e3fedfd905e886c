#pragma once

#include "core/object/Units.h"
#include "slideshow/transitions/TransitionPlugin.h"

#include <QFrame>

class QLabel;

namespace lumivox {

class TTavoSpinEdit;

template <class Frame>
class TTransitionFrameClassOf : public TTransitionFrameClass {
public:
    explicit TTransitionFrameClassOf(const char *name) : TTransitionFrameClass(name, thisModuleHandle()) {}
    QWidget *CreateFrame(QWidget *owner) const override { return new Frame(owner); }
};

// The default settings page of a transition (225 × 39): its duration in
// seconds, 0.1 to 9999 in steps of 0.5, taken on Return and on leaving the
// field, its range checked when the field is left.
class TTransitionPropertyFrame : public QFrame {
    Q_OBJECT
public:
    explicit TTransitionPropertyFrame(QWidget *owner = nullptr);

    static const TTransitionFrameClassOf<TTransitionPropertyFrame> &staticFrameClass();

    QLabel *Label1 = nullptr;
    TTavoSpinEdit *DurationEdit = nullptr;
    QLabel *Label2 = nullptr;

public slots:
    // The page edits no transition yet: nothing to do on a change.
    void DurationEditChange();
};

// Makes the default settings page the page of every transition that has
// none of its own.
const UnitEntry &TransitionPropertyFrameUnit();

} // namespace lumivox
