/*
 * Lets the user pick the program's language from the installed ones and applies the choice at
 * once. PropertiesToControls fills the combo box from the Localizer, LanguageComboBoxChange writes
 * a selection to the language properties and applies it, and then the controls are loaded again.
 * Fixed texts come from retranslateUi, which runs at construction and on every language change
 * event. The end of the code registers the frame class and connects the language switch to the
 * working display and the message box.
 */
#include "ui/dialogs/LanguagePropertyEditorFrame.h"

#include "core/base/FileTools.h"
#include "core/language/LanguageAccess.h"
#include "core/language/LanguageProperties.h"
#include "core/object/ClassRegistry.h"
#include "core/services/ApplicationInfoInt.h"
#include "platform/Localizer.h"
#include "ui/controls/GUITools.h"
#include "ui/shell/ImWorkingImp.h"
#include "ui/dialogs/MessageBox.h"
#include "ui/UiStrings.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

namespace lumivox {

// Creates the controls in their display order. retranslateUi writes to the labels and the group
// box, so it can only run after all of them exist.
TLanguagePropertyEditorFrame::TLanguagePropertyEditorFrame(QWidget *owner) : TPropertyEditorFrame(owner)
{
    setObjectName(QStringLiteral("LanguagePropertyEditorFrame"));
    resize(433, 162);
    HelpContext = HelpContextId;
    QVBoxLayout *group = AddGroupBox("GroupBox1", GroupBox1);
    lbl_LanguageChangeInfo = new QLabel(GroupBox1);
    lbl_LanguageChangeInfo->setObjectName(QStringLiteral("lbl_LanguageChangeInfo"));
    lbl_LanguageChangeInfo->setWordWrap(true);
    lblSprache = new QLabel(GroupBox1);
    lblSprache->setObjectName(QStringLiteral("lblSprache"));
    LanguageComboBox = new QComboBox(GroupBox1);
    LanguageComboBox->setObjectName(QStringLiteral("LanguageComboBox"));
    lblSprache->setBuddy(LanguageComboBox);
    group->addWidget(lbl_LanguageChangeInfo);
    group->addWidget(lblSprache);
    group->addWidget(LanguageComboBox);
    QVBoxLayout *panel = AddPanel(GroupBox1, "MoreLanguagesPanel", MoreLanguagesPanel);
    Label3 = new QLabel(MoreLanguagesPanel);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setWordWrap(true);
    LanguageDownloadURL = new QLabel(MoreLanguagesPanel);
    LanguageDownloadURL->setObjectName(QStringLiteral("LanguageDownloadURL"));
    LanguageDownloadURL->setTextFormat(Qt::RichText);
    LanguageDownloadURL->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    panel->addWidget(Label3);
    panel->addWidget(LanguageDownloadURL);
    group->addWidget(MoreLanguagesPanel);
    group->addStretch(1);
    // Hidden until PropertiesToControls has found out whether there is a download address to
    // offer.
    MoreLanguagesPanel->setVisible(false);
    retranslateUi();

    // This signal also fires when code changes the index, so code that refills the list has to
    // suppress it.
    connect(LanguageComboBox, &QComboBox::currentIndexChanged, this, [this] { LanguageComboBoxChange(); });
    connect(LanguageDownloadURL, &QLabel::linkActivated, this, [](const QString &url) { ShellOpen(url); });
}

QString TLanguagePropertyEditorFrame::GetCaption()
{
    return UiStrings::Translate(UiStrings::LanguageCaption);
}

// Null when no properties are set or when they are of another type; callers must check.
TLanguageProperties *TLanguagePropertyEditorFrame::Language() const
{
    return dynamic_cast<TLanguageProperties *>(Properties);
}

// May run before any properties are assigned, so it uses only the translated strings and the
// optional language info. A prompt from that info takes precedence over the standard explanation.
void TLanguagePropertyEditorFrame::retranslateUi()
{
    GroupBox1->setTitle(UiStrings::Translate(UiStrings::LanguageGroupCaption));
    lblSprache->setText(UiStrings::Translate(UiStrings::LanguageLabel));
    lbl_LanguageChangeInfo->setText(UiStrings::Translate(UiStrings::LanguageChangeInfo));
    Label3->setText(UiStrings::Translate(UiStrings::MoreLanguagesInfo));
    QString url;
    if (const Ref<ILanguageInfo> info = LanguageInfoAssigned() ? GetLanguageInfo() : Ref<ILanguageInfo>()) {
        url = info->GetLanguageDownloadURL();
        const QString prompt = info->GetLanguagePrompt();
        if (!prompt.isEmpty()) lbl_LanguageChangeInfo->setText(prompt);
    }
    // Both values go into one arg call, which replaces the markers in a single pass, so percent
    // sequences inside the address are not taken for markers. Escaping keeps characters such as &
    // and quotes from breaking the link's markup.
    LanguageDownloadURL->setText(QStringLiteral("<a href=\"%1\">%2</a>")
                                     .arg(url.toHtmlEscaped(), UiStrings::Translate(UiStrings::DownloadMoreLanguages).toHtmlEscaped()));
}

// Rebuilds the list and selects the language that is active in the Localizer, not the one stored
// in the properties.
void TLanguagePropertyEditorFrame::PropertiesToControls()
{
    platform::Localizer &kit = platform::Localizer::instance();
    {
        // Clearing the box and adding the first item both change the current index. Unblocked,
        // that would reach LanguageComboBoxChange and apply the first language in the list.
        const QSignalBlocker block(LanguageComboBox);
        LanguageComboBox->clear();
        for (platform::LocaleId id : kit.InstalledLanguages()) {
            const QString native = platform::NativeLanguageName(id);
            QString text = native;
            // Gives "Deutsch / German" when both names are known, and just "German" when the
            // native name is empty.
            if (!native.isEmpty()) text += QStringLiteral(" / ");
            text += platform::EnglishLanguageName(id);
            LanguageComboBox->addItem(text, int(id));
        }
    }
    // An exact locale match is preferred; the second loop runs only if there was none and accepts
    // the first entry that SameLanguage matches. If that fails too, the index stays -1 and nothing
    // is selected.
    int selected = -1;
    const platform::LocaleId current = kit.CurrentLocale();
    for (int i = 0; i < LanguageComboBox->count() && selected < 0; ++i)
        if (platform::LocaleId(LanguageComboBox->itemData(i).toInt()) == current) selected = i;
    for (int i = 0; i < LanguageComboBox->count() && selected < 0; ++i)
        if (platform::SameLanguage(platform::LocaleId(LanguageComboBox->itemData(i).toInt()), current)) selected = i;
    SetItemIndexSilently(LanguageComboBox, selected);

    // These two texts replace the ones from retranslateUi. changeEvent calls the two methods in
    // that order, so these remain after a language change.
    GroupBox1->setTitle(UiStrings::Translate(UiStrings::LanguageCaption));
    lblSprache->setText(UiStrings::Translate(UiStrings::LanguageCaption));
    bool moreLanguages = false;
    if (const Ref<ILanguageInfo> info = LanguageInfoAssigned() ? GetLanguageInfo() : Ref<ILanguageInfo>()) {
        const QString url = info->GetLanguageDownloadURL();
        // Both conditions are needed, as the link would lead nowhere without an address. With no
        // language info the panel stays hidden.
        moreLanguages = info->ShowMoreLanguages() && !url.isEmpty();
        LanguageDownloadURL->setText(
            QStringLiteral("<a href=\"%1\">%2</a>")
                .arg(url.toHtmlEscaped(), UiStrings::Translate(UiStrings::DownloadMoreLanguages).toHtmlEscaped()));
        const QString prompt = info->GetLanguagePrompt();
        if (!prompt.isEmpty()) lbl_LanguageChangeInfo->setText(prompt);
    }
    MoreLanguagesPanel->setVisible(moreLanguages);
}

// An index of -1 or missing properties leave everything as it is. The item data is read before
// PropertiesToControls, which throws the old items away. That final reload makes the box show the
// locale in force after ApplyLanguage, and its signal blocker keeps the refill from calling back
// into this method.
void TLanguagePropertyEditorFrame::LanguageComboBoxChange()
{
    const int index = LanguageComboBox->currentIndex();
    TLanguageProperties *language = Language();
    if (index < 0 || !language) return;
    language->Language = LanguageComboBox->itemData(index).toInt();
    language->ApplyLanguage();
    Changed();
    PropertiesToControls();
}

void TLanguagePropertyEditorFrame::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        retranslateUi();
        // The language can change while the frame has no properties yet; then only the fixed texts
        // are renewed.
        if (Properties) PropertiesToControls();
    }
    TPropertyEditorFrame::changeEvent(event);
}

namespace {
void showSwitchMessage(const QString &text)
{
    ShowMessageBox(text, QString(), MB_OK | MB_ICONINFORMATION);
}

// Gives the language switch three callbacks, matched by position: show progress, hide progress,
// show a message. This way the switching code needs no direct knowledge of these UI functions.
void initLanguagePropertyEditorFrame()
{
    RegisterClass(TLanguagePropertyEditorFrame::staticFrameClass());
    SetLanguageSwitchFeedback({[](const QString &caption) { ShowWorking(caption); }, &HideWorking, &showSwitchMessage});
}

// Undoes the setup in reverse order, replacing the callbacks with an empty set before the class is
// unregistered.
void finalizeLanguagePropertyEditorFrame()
{
    SetLanguageSwitchFeedback({});
    UnRegisterClass(TLanguagePropertyEditorFrame::staticFrameClass());
}
} // namespace

const UnitEntry &LanguagePropertyEditorFrameUnit()
{
    // Created on the first call and kept until the program ends, so the returned reference stays
    // valid and is the same for every caller.
    static const UnitEntry entry{"LanguagePropertyEditorFrame", &initLanguagePropertyEditorFrame,
                                 &finalizeLanguagePropertyEditorFrame};
    return entry;
}

} // namespace lumivox
