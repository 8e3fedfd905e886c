#pragma once

#include <QDialog>
#include <bitset>
#include <cstdint>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

namespace lumivox {

// Languages offered beyond the installed ones, as not installed: element 1
// English, 2 French, 3 German, 4 Hungarian, 5 Portuguese.
using TLanguageSet = std::bitset<256>;

// The first-start language dialog. It speaks the language selected in its
// list, whatever the program's language is.
class TStartLanguageSelectionForm : public QDialog {
    Q_OBJECT
public:
    explicit TStartLanguageSelectionForm(QWidget *parent = nullptr);

    // Shows the dialog; Language becomes the chosen installed language (else
    // DefaultLanguage), ShowAtStart the inverse of the check box. True when
    // the language changed.
    static bool ShowStartLanguageSelection(std::int32_t defaultLanguage, const QString &downloadURL,
                                           std::int32_t &language, bool &showAtStart,
                                           const TLanguageSet &extraLanguages);

    // Text index of the selected language: 0 caption, 1 welcome, 2 download
    // hint, 3 link text, 4 check box, 5 "not installed", 6 download question.
    QString LanguageText(int index) const;
    void FillLanguages();
    void UpdateTexts();
    void OfferDownload();
    void LanguageComboBoxChange();
    void Button1Click();
    bool IsInstalled(std::int32_t language) const;

    QLabel *WelcomeLabel = nullptr;
    QComboBox *LanguageComboBox = nullptr;
    QLabel *DownloadInfoLabel = nullptr;
    QLabel *HomepageURL = nullptr;
    QCheckBox *DontShowAtStartUpCheck = nullptr;
    QPushButton *Button1 = nullptr;

    std::int32_t SelectedLanguage = 7;
    QString DownloadURL;
    bool DownloadOffered = false;
    TLanguageSet ExtraLanguages;

    // The download question (answers true for Yes) and the opening of the
    // address; tests replace them.
    std::function<bool(const QString &question)> AskDownload;
    std::function<void(const QString &url)> OpenDownload;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void addLanguage(std::int32_t language, bool installed);
};

} // namespace lumivox
