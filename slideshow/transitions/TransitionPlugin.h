#pragma once

#include "core/object/Plugin.h"
#include "core/object/Units.h"
#include "platform/Geometry.h"

#include <QStringList>
#include <cstdint>
#include <vector>

class QWidget;

namespace lumivox {

class TBitmap32;
class TVQFStream;
class TTransitionPlugin;

// The class of a transition's settings page, found by name in the class
// registry; it makes the page.
class TTransitionFrameClass : public MetaClass {
public:
    TTransitionFrameClass(const char *name, ModuleHandle module);
    virtual QWidget *CreateFrame(QWidget *owner) const = 0;
};

// The settings page of transitions that name no page of their own. The
// editors' library (slideshow/editors) puts its page here when it is linked
// in; null where no editor is, so the engine itself links no widgets.
const TTransitionFrameClass *&DefaultTransitionFrameClass();

// The metaclass of transitions: their class functions.
class TTransitionPluginClass : public TPluginClass {
public:
    using TPluginClass::TPluginClass;
    virtual const TTransitionFrameClass *PropertyFrameClass() const = 0;
    // A page class by name; empty: PropertyFrameClass.
    virtual QString PropertyFrameClassName() const = 0;
    // A new list, the caller's.
    virtual QStringList ClassStrings() const = 0;
    // False: the show settings offer the class on their transition page.
    virtual bool DefaultFlag() const = 0;
    // The class registered under PropertyFrameClassName (null when that
    // name is not registered), else PropertyFrameClass.
    const TTransitionFrameClass *GetPropertyFrameClass() const;
};

// A blend from one picture of a show to the next. Configured (rectangles,
// level, duration), started with the bitmap it draws from, asked whether
// it has finished and finished. The base draws nothing beyond a stretched
// copy of its bitmap; effects are further plug-in classes.
class TTransitionPlugin : public TPlugin {
public:
    template <class T, class Base = TTransitionPluginClass>
    class Meta : public TPlugin::Meta<T, Base> {
    public:
        using TPlugin::Meta<T, Base>::Meta;
        const TTransitionFrameClass *PropertyFrameClass() const override { return T::PropertyFrameClass(); }
        QString PropertyFrameClassName() const override { return T::PropertyFrameClassName(); }
        QStringList ClassStrings() const override { return T::ClassStrings(); }
        bool DefaultFlag() const override { return T::DefaultFlag(); }
    };
    LV_CLASS_META(TTransitionPlugin, TPlugin, TTransitionPlugin)
public:
    TTransitionPlugin() = default;
    ~TTransitionPlugin() override;

    static std::pair<QString, QString> Version() { return {QStringLiteral("1.0"), QString()}; }
    static QString Copyright();
    static const TTransitionFrameClass *PropertyFrameClass();
    static QString PropertyFrameClassName() { return {}; }
    static QStringList ClassStrings() { return {}; }
    static bool DefaultFlag() { return true; }

    // Duration and Level of another transition; nothing else.
    void Assign(TPlugin *source) override;

    virtual void GetRect(TRect &r);
    virtual void SetRect(const TRect &r);
    virtual std::uint8_t GetLevel();
    virtual void GetSecondRect(TRect &r);
    virtual void SetLevel(std::uint8_t value);
    virtual void SetSecondRect(const TRect &r);
    // Stretches sourceRect of Bitmap onto destRect of dest (clipped to its
    // clip rectangle) with Bitmap's draw mode, combine handler and resampler.
    virtual void DrawBitmap(TBitmap32 *dest, const TRect &destRect, const TRect &sourceRect);
    virtual void UpdateScales();
    // A new transition of this class with this one's settings; the caller's.
    virtual OwnedPtr<TTransitionPlugin> Clone();
    virtual bool StartTransition(const TRect &r, TBitmap32 *bitmap, std::uint8_t mode);
    virtual void FinishTransition();
    virtual void GetCurrentRect(int a, int b, TRect &r);
    virtual bool RenderStep(int a);
    virtual bool IsFinished(int elapsed);
    virtual void PrepareTransition();
    virtual bool SaveToStream(TVQFStream *stream);
    virtual bool LoadFromStream(TVQFStream *stream);

    const TTransitionPluginClass &transitionClass() const
    {
        return static_cast<const TTransitionPluginClass &>(classType());
    }

    std::int32_t Duration = 2000;
    // The picture the transition draws from; not owned.
    TBitmap32 *Bitmap = nullptr;
    TRect Rect;
    TRect SecondRect;
    std::uint8_t Level = 255;
    float ScaleX2 = 0;
    float ScaleY2 = 0;
    float ScaleX = 0;
    float ScaleY = 0;
    std::uint8_t StartMode = 0;

protected:
    // The stored parts, inside the guard of Save/LoadFromStream.
    virtual void WriteSettings(TVQFStream *stream);
    virtual void ReadSettings(TVQFStream *stream);
};

// Transition instances; the list does not own them.
class TTransitionPluginList {
public:
    // One new instance of every transition class of plugins (may be null),
    // in the registry's order.
    explicit TTransitionPluginList(const TPlugins *plugins = nullptr);
    TTransitionPluginList(const TTransitionPluginList &) = delete;
    TTransitionPluginList &operator=(const TTransitionPluginList &) = delete;

    void Add(TTransitionPlugin *transition);
    // Frees and removes every item but keep, last to first.
    void FreeAllExcept(TTransitionPlugin *keep);
    // An item picked at random, each tried at most once: never of
    // exceptClass; mode 0: not of a class in classes; mode 1: only of a
    // class in classes. Null when none qualifies.
    TTransitionPlugin *PickRandom(const MetaClass *exceptClass, const std::vector<const MetaClass *> *classes,
                                  std::uint8_t mode) const;
    bool SaveToStream(TVQFStream *stream);
    // Items without a stored entry keep their settings; stored entries of
    // classes not in the list are skipped.
    bool LoadFromStream(TVQFStream *stream);

    int Count() const { return int(items_.size()); }
    TTransitionPlugin *Items(int index) const { return items_[std::size_t(index)]; }

private:
    std::vector<TTransitionPlugin *> items_;
};

// Picks one of the registered transitions at every start and forwards all
// later calls to it. It keeps what its setters receive and hands Duration,
// Level and SecondRect to the transition it picks.
class TRandomTransitionPlugin : public TTransitionPlugin {
    LV_CLASS(TRandomTransitionPlugin, TTransitionPlugin)
public:
    static constexpr std::uint8_t AllTransitions = 0;
    static constexpr std::uint8_t SelectedTransitions = 1;

    TRandomTransitionPlugin() = default;
    ~TRandomTransitionPlugin() override;

    static QString Caption();
    static QString PropertyFrameClassName() { return QStringLiteral("TRandomTransitionPropertyFrame"); }
    // The strings of every other registered transition class, in registry order.
    static QStringList ClassStrings();

    // Another random transition's settings and selection; a transition of
    // another class raises EInvalidCast.
    void Assign(TPlugin *source) override;
    void GetRect(TRect &r) override;
    void SetRect(const TRect &r) override;
    std::uint8_t GetLevel() override;
    void GetSecondRect(TRect &r) override;
    void SetLevel(std::uint8_t value) override;
    void SetSecondRect(const TRect &r) override;
    bool StartTransition(const TRect &r, TBitmap32 *bitmap, std::uint8_t mode) override;
    void FinishTransition() override;
    void GetCurrentRect(int a, int b, TRect &r) override;
    bool RenderStep(int a) override;
    bool IsFinished(int elapsed) override;

    // The transition picked at the last start (owned); null before.
    TTransitionPlugin *Chosen() const { return chosen_; }

    std::uint8_t SelectionMode = AllTransitions;
    // Allowed classes in mode 1; null stands for a stored name that is not
    // registered and matches no transition.
    std::vector<const MetaClass *> ClassSelection;

protected:
    void WriteSettings(TVQFStream *stream) override;
    void ReadSettings(TVQFStream *stream) override;

private:
    TTransitionPlugin *chosen_ = nullptr;
};

// Registers the random transition in the plug-in registry; its end
// unregisters it.
const UnitEntry &TransitionPluginUnit();

} // namespace lumivox
