#pragma once

#include <QString>
#include <QWidget>
#include <functional>

namespace lumivox {

class TBaseOutlookAppFrame;

// A page class: what the main window needs to know of a page before one
// exists (its caption) and how to make one. One constant instance per page
// class (PageClassOf<T>()); page classes compare by address.
struct TPageClassInfo {
    const char *ClassName;
    QString (*GetPageCaption)();
    TBaseOutlookAppFrame *(*Create)(QWidget *owner);
};
using TPageClass = const TPageClassInfo *;

// The page class of T, a TBaseOutlookAppFrame with a constructor
// T(QWidget *owner) and a static GetPageCaption().
template <class T>
TPageClass PageClassOf()
{
    static const TPageClassInfo info{T::staticMetaObject.className(), &T::GetPageCaption,
                                     [](QWidget *owner) -> TBaseOutlookAppFrame * { return new T(owner); }};
    return &info;
}

// The base of every page of the main window. The window hands a page its
// callbacks (InitFrame): OnModified reports a change of the document,
// OnShowPage asks for another page (the switch happens later, after the
// page's handler has returned).
class TBaseOutlookAppFrame : public QWidget {
    Q_OBJECT
public:
    explicit TBaseOutlookAppFrame(QWidget *owner = nullptr);

    // Fills the page from the current document.
    virtual void UpdatePage() {}
    // The text of the page's button and of the headline.
    static QString GetPageCaption() { return QString(); }

    // Size limits; -1 = none.
    int MaxHeight = -1;
    int MaxWidth = -1;

    std::function<void()> OnModified;
    std::function<void(QObject *sender, TPageClass pageClass)> OnShowPage;

    // Stores the change callback (the main window's FrameModified).
    void SetCallbacks(std::function<void()> onModified) { OnModified = std::move(onModified); }

    // On: the page shows the page area's background behind its controls.
    bool ParentBackground() const { return parentBackground_; }
    void SetParentBackground(bool value);

    // Replaces the proposed maximum size by the page's own limits.
    void FrameConstrainedResize(int &maxWidth, int &maxHeight) const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    bool parentBackground_ = false;
};

} // namespace lumivox
