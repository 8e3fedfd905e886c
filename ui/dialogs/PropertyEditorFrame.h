#pragma once

#include "core/settings/Properties.h"

#include <QFrame>

class QGroupBox;
class QVBoxLayout;
#include <functional>

namespace lumivox {

class TPropertyEditorFrame;

// The class of a settings page as the GUI library knows it: it also makes
// the page, and shows the settings dialog with it.
class TPropertyEditorFrameMeta : public TPropertyEditorFrameClass {
public:
    using TPropertyEditorFrameClass::TPropertyEditorFrameClass;
    virtual TPropertyEditorFrame *CreateFrame(QWidget *owner) const = 0;
    bool ShowEditor(TProperties &properties, const QString &caption, std::int32_t initValue,
                    bool stayOnTop) const override;
};

template <class Frame>
class TPropertyEditorFrameClassOf : public TPropertyEditorFrameMeta {
public:
    explicit TPropertyEditorFrameClassOf(const char *name) : TPropertyEditorFrameMeta(name, thisModuleHandle()) {}
    QString GetCaption() const override { return Frame::GetCaption(); }
    TPropertyEditorFrame *CreateFrame(QWidget *owner) const override { return new Frame(owner); }
};

// Declares the page class of Self; a page's unit registers it by name
// (RegisterClass(Self::staticFrameClass())) so that settings objects can
// name it in EditorFrameClassNames.
#define LV_EDITOR_FRAME(Self)                                                                   \
public:                                                                                         \
    static const ::lumivox::TPropertyEditorFrameClassOf<Self> &staticFrameClass()               \
    {                                                                                           \
        static const ::lumivox::TPropertyEditorFrameClassOf<Self> meta(#Self);                  \
        return meta;                                                                            \
    }                                                                                           \
    const ::lumivox::TPropertyEditorFrameMeta &frameClass() const override { return staticFrameClass(); } \
                                                                                                \
private:

// The base of every settings page (310 x 121 at design size). Pages fill
// their controls from Properties in PropertiesToControls, write the user's
// changes to Properties and call Changed; CanClose may refuse bad input.
class TPropertyEditorFrame : public QFrame {
    Q_OBJECT
public:
    explicit TPropertyEditorFrame(QWidget *owner = nullptr);

    static const TPropertyEditorFrameClassOf<TPropertyEditorFrame> &staticFrameClass();
    virtual const TPropertyEditorFrameMeta &frameClass() const { return staticFrameClass(); }

    // StoreProperties, then PropertiesToControls.
    virtual void SetProperties(TProperties *obj);
    // Called once after creation; pages prepare themselves.
    virtual void Init(std::int32_t value);
    // The page's caption (the category page title); pages hide it.
    static QString GetCaption() { return {}; }
    virtual void StoreProperties(TProperties *obj);
    // Tells OnChange; pages call it whenever the user changes a control.
    virtual void Changed();
    virtual void PropertiesToControls();
    virtual bool CanClose();

    // Refreshes the controls from Properties once, later on the GUI thread;
    // several requests before then give one refresh.
    void PostRefresh();

    std::function<void(TPropertyEditorFrame *sender)> OnChange;
    // The edited settings object (not owned).
    TProperties *Properties = nullptr;
    // The page's help context number; 0: the page has no help.
    int HelpContext = 0;

protected:
    // The common set-up of a page: one group box filling the page, whose
    // vertical layout the page fills with its controls.
    QVBoxLayout *AddGroupBox(const char *name, QGroupBox *&box);
    // A panel of controls inside parent's group, laid out vertically without
    // margins, which the page shows, hides or disables as one.
    static QVBoxLayout *AddPanel(QWidget *parent, const char *name, QWidget *&panel);

private:
    bool refreshPending_ = false;
};

} // namespace lumivox
