/*
 * Keeps a checkable tree entry and one boolean of the menu configuration in step, with the
 * translated caption as the only link between them. SetChecked passes the caption to ButtonField,
 * which walks the table and hands back a pointer into the configuration itself, so the write needs
 * no further lookup.
 */
#include "wizard/ButtonItem.h"

#include "project/MenuConfig.h"
#include "project/MenuProject.h"
#include "wizard/WizardFormStrings.h"

namespace lumivox {

const TButtonField ButtonFields[7] = {
    {WizardFormStrings::ButtonBack, &TMenuConfig::ShowBackward},
    {WizardFormStrings::ButtonForward, &TMenuConfig::ShowForward},
    {WizardFormStrings::ButtonInfo, &TMenuConfig::ShowAbout},
    {WizardFormStrings::ButtonHome, &TMenuConfig::ShowHomePage},
    {WizardFormStrings::ButtonPrint, &TMenuConfig::ShowPrint},
    {WizardFormStrings::ButtonExit, &TMenuConfig::ShowExit},
    {WizardFormStrings::ButtonOptions, &TMenuConfig::ShowOptions},
};

bool *ButtonField(TMenuConfig *config, const QString &caption)
{
    if (!config) return nullptr;
    for (const TButtonField &f : ButtonFields) {
        // Translated anew on each call, so the comparison follows a language switch; the first row
        // that matches wins.
        const QString text = WizardFormStrings::Tr(WizardFormStrings::ButtonContext, f.Caption);
        if (text.compare(caption, Qt::CaseInsensitive) == 0) return &(config->*f.Field);
    }
    return nullptr;
}

Ref<TButtonItem> TButtonItem::FromSource(const char *source)
{
    const Ref<TButtonItem> item = make<TButtonItem>();
    item->Source = source;
    item->Retranslate();
    return item;
}

void TButtonItem::Retranslate()
{
    if (Source) Caption = WizardFormStrings::Tr(WizardFormStrings::ButtonContext, Source);
}

void TButtonItem::SetChecked(bool value)
{
    // Kept before the lookups, so GetChecked answers the new state even when no project or field
    // is found.
    Checked = value;
    if (!MenuProject) return;
    bool *field = ButtonField(MenuProject->MenuConfig(), Caption);
    if (!field || *field == value) return;
    // The field first, then the announcement, as every control of the pages
    // does: whoever listens sees the new value.
    *field = value;
    MenuProject->MenuConfig()->Changed();
}

} // namespace lumivox
