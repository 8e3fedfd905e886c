#pragma once

#include "core/object/Plugin.h"

namespace lumivox {

// The metaclass of menu-command plug-ins: their glyph class functions.
class TMenuItemPluginClass : public TPluginClass {
public:
    using TPluginClass::TPluginClass;
    virtual QString GlyphResourceName() const = 0;
    virtual QString GlyphSmallResourceName() const = 0;
    virtual bool GlyphTransparent() const = 0;
    virtual bool GlyphSmallTransparent() const = 0;
    virtual int ShortCut() const = 0;
    virtual QString AnchorItemName() const = 0;
    virtual QString Hint() const = 0;
};

// The glyph caches live with the image lists of the GUI layer, which
// installs this provider; without one a class has no glyph (index -1).
class PluginGlyphProvider {
public:
    virtual ~PluginGlyphProvider() = default;
    // The index of the class's glyph in the 16×16 (small) or 100×100 cache.
    virtual int imageIndex(const TMenuItemPluginClass &cls, bool small) = 0;
};
void setPluginGlyphProvider(PluginGlyphProvider *provider);
PluginGlyphProvider *pluginGlyphProvider();

// A menu command that a plug-in contributes.
class TMenuItemPlugin : public TPlugin {
public:
    template <class T, class Base = TMenuItemPluginClass>
    class Meta : public TPlugin::Meta<T, Base> {
    public:
        using TPlugin::Meta<T, Base>::Meta;
        // Null from the class function means: the class name.
        QString GlyphResourceName() const override { return orClassName(T::GlyphResourceName()); }
        QString GlyphSmallResourceName() const override { return orClassName(T::GlyphSmallResourceName()); }
        bool GlyphTransparent() const override { return T::GlyphTransparent(); }
        bool GlyphSmallTransparent() const override { return T::GlyphSmallTransparent(); }
        int ShortCut() const override { return T::ShortCut(); }
        QString AnchorItemName() const override { return T::AnchorItemName(); }
        QString Hint() const override
        {
            const QString d = this->Description();
            return d.isEmpty() ? this->Caption() : d;
        }

    private:
        QString orClassName(const QString &name) const { return name.isNull() ? this->className() : name; }
    };
    LV_CLASS_META(TMenuItemPlugin, TPlugin, TMenuItemPlugin)
public:
    static QString Copyright();
    static std::pair<QString, QString> Version() { return {QStringLiteral("1.0"), QString()}; }

    static QString GlyphResourceName() { return {}; }
    static QString GlyphSmallResourceName() { return {}; }
    static bool GlyphTransparent() { return true; }
    static bool GlyphSmallTransparent() { return true; }
    static int ShortCut() { return 0; }
    static QString AnchorItemName() { return {}; }

    virtual int ObjectSmallImageIndex();
    virtual int ObjectImageIndex();
    virtual bool Execute() { return true; }

    const TMenuItemPluginClass &menuItemClass() const
    {
        return static_cast<const TMenuItemPluginClass &>(classType());
    }
};

} // namespace lumivox
