/*
 * Lets the user pick the program's language, with the dialog's own texts in the language picked. A
 * pick stores its id in SelectedLanguage, rebuilds the list and the texts through UpdateTexts and,
 * if that language is not installed, asks about a download. ShowStartLanguageSelection sets its
 * inputs before exec, because showEvent builds the list from them, and reads the answer back from
 * SelectedLanguage and the check box.
 */
#include "ui/dialogs/StartLanguageSelectionForm.h"

#include "core/base/FileTools.h"
#include "core/services/ApplicationInfoInt.h"
#include "platform/Localizer.h"
#include "ui/controls/GUITools.h"
#include "ui/dialogs/MessageDlg.h"
#include "ui/UiStrings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>
#include <vector>

namespace lumivox {

namespace {
// English is the fallback, so LanguageText has a row to read for any id, also one missing from the
// table.
const UiStrings::StartLanguageTexts &textsOf(std::int32_t language)
{
    for (const UiStrings::StartLanguageTexts &t : UiStrings::StartLanguageTable)
        if (platform::SameLanguage(t.language, platform::LocaleId(language))) return t;
    return UiStrings::StartLanguageEnglish;
}

QString productCaption()
{
    // Without the application info service the caption is a fixed name.
    const Ref<IApplicationInfo> info = TryGetApplicationInfo();
    if (!info) return QStringLiteral("Lumivox");
    return info->GetCompanyName() + QLatin1Char(' ') + info->GetProductName();
}

// The extra languages of the set elements 1 to 5.
constexpr std::int32_t extraLanguageIds[] = {9, 12, 7, 1038, 2070};
} // namespace

TStartLanguageSelectionForm::TStartLanguageSelectionForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("StartLanguageSelectionForm"));
    resize(385, 227);
    QFont f = font();
    f.setFamily(QStringLiteral("MS Shell Dlg 2"));
    setFont(f);
    auto *layout = new QVBoxLayout(this);
    WelcomeLabel = new QLabel(this);
    WelcomeLabel->setObjectName(QStringLiteral("WelcomeLabel"));
    WelcomeLabel->setWordWrap(true);
    LanguageComboBox = new QComboBox(this);
    LanguageComboBox->setObjectName(QStringLiteral("LanguageComboBox"));
    DownloadInfoLabel = new QLabel(this);
    DownloadInfoLabel->setObjectName(QStringLiteral("DownloadInfoLabel"));
    DownloadInfoLabel->setWordWrap(true);
    HomepageURL = new QLabel(this);
    HomepageURL->setObjectName(QStringLiteral("HomepageURL"));
    HomepageURL->setTextFormat(Qt::RichText);
    HomepageURL->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    DontShowAtStartUpCheck = new QCheckBox(this);
    DontShowAtStartUpCheck->setObjectName(QStringLiteral("DontShowAtStartUpCheck"));
    Button1 = new QPushButton(QStringLiteral("OK"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setDefault(true);
    layout->addWidget(WelcomeLabel);
    layout->addWidget(LanguageComboBox);
    layout->addWidget(DownloadInfoLabel);
    layout->addWidget(HomepageURL);
    layout->addStretch(1);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(DontShowAtStartUpCheck, 1);
    bottom->addWidget(Button1);
    layout->addLayout(bottom);

    const platform::LocaleId current = platform::Localizer::instance().CurrentLocale();
    // No current locale gives 7, the same default as in the header. ShowStartLanguageSelection
    // replaces the value before the dialog is shown.
    SelectedLanguage = current == 0 ? 7 : std::int32_t(current);
    ExtraLanguages.set(0);

    AskDownload = [this](const QString &question) {
        auto dialog = CreateMessageDialog(question, mtConfirmation, TMsgDlgButtons(mbYes | mbCancel), this);
        dialog->exec();
        // Any answer but Yes counts as a refusal, including closing the question.
        return MessageDialogResult(*dialog) == mrYes;
    };
    OpenDownload = [](const QString &url) { ShellOpen(url); };

    connect(LanguageComboBox, &QComboBox::currentIndexChanged, this, [this] { LanguageComboBoxChange(); });
    connect(Button1, &QPushButton::clicked, this, &TStartLanguageSelectionForm::Button1Click);
    connect(HomepageURL, &QLabel::linkActivated, this, [this](const QString &url) {
        if (OpenDownload) OpenDownload(url);
    });

    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

// Index 0 is the product caption and needs no table; 1 to 6 read texts[0] to texts[5], so 3 (the
// link text) reads texts[2]. Any other index gives an empty string.
QString TStartLanguageSelectionForm::LanguageText(int index) const
{
    if (index == 0) return productCaption();
    if (index < 1 || index > 6) return {};
    QString text = QString::fromUtf8(textsOf(SelectedLanguage).texts[index - 1]);
    // The welcome text carries a %s where the product caption belongs.
    if (index == 1) text.replace(QStringLiteral("%s"), productCaption());
    return text;
}

bool TStartLanguageSelectionForm::IsInstalled(std::int32_t language) const
{
    return platform::Localizer::instance().InstalledLanguageOf(platform::LocaleId(language)) != 0;
}

// Adds a language unless the list already has it under SameLanguage. The first entry wins, so the
// installed languages have to be added before the extra ones.
void TStartLanguageSelectionForm::addLanguage(std::int32_t language, bool installed)
{
    for (int i = 0; i < LanguageComboBox->count(); ++i)
        if (platform::SameLanguage(platform::LocaleId(LanguageComboBox->itemData(i).toInt()),
                                   platform::LocaleId(language)))
            return;
    QString text = platform::NativeLanguageName(platform::LocaleId(language)) + QStringLiteral(" / ") +
                   platform::EnglishLanguageName(platform::LocaleId(language));
    // The suffix is in the selected language, which is why the list is rebuilt after each pick.
    if (!installed) text = QStringLiteral("%1 (%2)").arg(text, LanguageText(5));
    // The list is sorted by its texts.
    int at = 0;
    // Finds the first entry that sorts after the new text. Because of <=, a text that compares
    // equal goes behind the one already there.
    while (at < LanguageComboBox->count() && QString::localeAwareCompare(LanguageComboBox->itemText(at), text) <= 0)
        ++at;
    LanguageComboBox->insertItem(at, text, language);
}

void TStartLanguageSelectionForm::FillLanguages()
{
    {
        // Clearing and inserting change the current index. Unblocked, that would reach
        // LanguageComboBoxChange, overwrite SelectedLanguage and start another refill.
        const QSignalBlocker block(LanguageComboBox);
        LanguageComboBox->clear();
        for (platform::LocaleId id : platform::Localizer::instance().InstalledLanguages())
            addLanguage(std::int32_t(id), true);
        // Bit n of the set stands for extraLanguageIds[n - 1]: bit 3 adds id 7, unless that
        // language is already listed as installed. Bit 0 is not looked at.
        for (int element = 1; element <= 5; ++element)
            if (ExtraLanguages.test(std::size_t(element))) addLanguage(extraLanguageIds[element - 1], false);
    }
    if (SelectedLanguage != 0) {
        // An exact id is preferred; the second loop accepts another id of the same language. If
        // both fail, found stays -1 and no entry is selected, while SelectedLanguage keeps its
        // value.
        int found = -1;
        for (int i = 0; i < LanguageComboBox->count() && found < 0; ++i)
            if (LanguageComboBox->itemData(i).toInt() == SelectedLanguage) found = i;
        for (int i = 0; i < LanguageComboBox->count() && found < 0; ++i)
            if (platform::SameLanguage(platform::LocaleId(LanguageComboBox->itemData(i).toInt()),
                                       platform::LocaleId(SelectedLanguage)))
                found = i;
        SetItemIndexSilently(LanguageComboBox, found);
    } else if (LanguageComboBox->count() > 0) {
        SetItemIndexSilently(LanguageComboBox, 0);
        // With no language given, the first entry is treated like a user's pick, which has to be
        // called by hand after the silent selection. It stores the id and comes back here through
        // UpdateTexts, this time with a language to look for.
        LanguageComboBoxChange();
    }
}

void TStartLanguageSelectionForm::UpdateTexts()
{
    // Goes first, because it may set SelectedLanguage when that is 0, and the texts below depend
    // on it.
    FillLanguages();
    setWindowTitle(LanguageText(0));
    WelcomeLabel->setText(LanguageText(1));
    DownloadInfoLabel->setText(LanguageText(2));
    // The label shows rich text, so address and link text are escaped; a plain & or < would
    // otherwise be read as markup.
    HomepageURL->setText(QStringLiteral("<a href=\"%1\">%2</a>")
                             .arg(DownloadURL.toHtmlEscaped(), LanguageText(3).toHtmlEscaped()));
    DontShowAtStartUpCheck->setText(LanguageText(4));
}

void TStartLanguageSelectionForm::showEvent(QShowEvent *event)
{
    FillLanguages();
    UpdateTexts();
    // Without an address there is nothing to open, so the hint and the link are hidden.
    DownloadInfoLabel->setVisible(!DownloadURL.isEmpty());
    HomepageURL->setVisible(!DownloadURL.isEmpty());
    QDialog::showEvent(event);
}

void TStartLanguageSelectionForm::LanguageComboBoxChange()
{
    const int index = LanguageComboBox->currentIndex();
    // The index is -1 when no entry is selected; SelectedLanguage then stays as it is.
    if (index < 0) return;
    SelectedLanguage = LanguageComboBox->itemData(index).toInt();
    // The new language has not been offered yet, so the flag of the previous one must not suppress
    // the question.
    DownloadOffered = false;
    UpdateTexts();
    OfferDownload();
}

// Asks about the download of a language that is not installed. After a Yes the flag stays set and
// OK does not ask again; after a refusal it is cleared and OK asks once more.
void TStartLanguageSelectionForm::OfferDownload()
{
    if (DownloadOffered) return;
    // Set before the question, whose modal loop could otherwise lead to a second one.
    DownloadOffered = true;
    if (IsInstalled(SelectedLanguage)) return;
    if (AskDownload && AskDownload(LanguageText(6))) {
        if (OpenDownload) OpenDownload(DownloadURL);
        return;
    }
    DownloadOffered = false;
}

void TStartLanguageSelectionForm::Button1Click()
{
    // The dialog closes whatever the answer is.
    OfferDownload();
    accept();
}

bool TStartLanguageSelectionForm::ShowStartLanguageSelection(std::int32_t defaultLanguage, const QString &downloadURL,
                                                             std::int32_t &language, bool &showAtStart,
                                                             const TLanguageSet &extraLanguages)
{
    TStartLanguageSelectionForm form;
    form.DownloadURL = downloadURL;
    form.SelectedLanguage = defaultLanguage;
    form.DontShowAtStartUpCheck->setChecked(!showAtStart);
    form.ExtraLanguages = extraLanguages;
    form.exec();
    // A language that is not installed cannot be used yet, so the default is returned. With
    // default 7 and a pick of 12 that is not installed, language becomes 7 and the result is
    // false. The result of exec is not consulted, so closing the window keeps the pick as well.
    language = form.IsInstalled(form.SelectedLanguage) ? form.SelectedLanguage : defaultLanguage;
    showAtStart = !form.DontShowAtStartUpCheck->isChecked();
    return defaultLanguage != language;
}

} // namespace lumivox
