#include "ui/dialogs/ProgramOptions.h"
#include "ui/UiLog.h"

#include "core/object/InterfaceFactoryInt.h"
#include "core/settings/ProgramProperties.h"
#include "ui/shell/ApplicationHelpInt.h"
#include "ui/controls/GUITools.h"
#include "ui/dialogs/PropertiesListFrame.h"
#include "platform/Localizer.h"
#include "ui/UiStrings.h"

#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLoggingCategory>
#include <QPushButton>
#include <QVBoxLayout>

namespace lumivox {

namespace {
constexpr int ButtonWidth = 91;
constexpr int ButtonHeight = 25;
} // namespace

TProgramOptionsForm::TProgramOptionsForm(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("ProgramOptionsForm"));
    MarkAsOwner(this);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    Frame = new TPropertiesListFrame(this);
    Frame->setObjectName(QStringLiteral("Frame"));
    layout->addWidget(Frame, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    BitBtn1 = new QPushButton(this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setDefault(true);
    BitBtn2 = new QPushButton(this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn3 = new QPushButton(this);
    BitBtn3->setObjectName(QStringLiteral("BitBtn3"));
    retranslateUi();
    for (QPushButton *b : {BitBtn1, BitBtn2, BitBtn3}) {
        b->setFixedSize(ButtonWidth, ButtonHeight);
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);
    connect(BitBtn1, &QPushButton::clicked, this, &TProgramOptionsForm::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    connect(BitBtn3, &QPushButton::clicked, this, &TProgramOptionsForm::BitBtn3Click);
    resize(592, 424);
    if (owner) {
        QRect place(QPoint(), size());
        place.moveCenter(owner->window()->frameGeometry().center());
        move(place.topLeft());
    }

    // A copy of every registered setting: an object of each class with
    // the same key and category, holding the same values.
    runningLocale_ = platform::Localizer::instance().CurrentLocale();
    copy_.reset(lumivox::create<TPropertiesList>());
    if (TProgramProperties *program = GetProgramProperties()) copy_->CopyFrom(program, 1, 1);
    Frame->SetList(copy_.get());
}

TProgramOptionsForm::~TProgramOptionsForm()
{
    // The frame (and its page) goes before the copy the page edits.
    delete Frame;
    Frame = nullptr;
    copy_.reset();
}

void TProgramOptionsForm::BitBtn1Click()
{
    if (!Frame->CanClosePage()) return;
    if (TProgramProperties *program = GetProgramProperties()) {
        program->CopyFrom(copy_.get(), 0, 0);
        // Confirmed settings are kept: written to the user's hive now, not
        // only at the program's end, and under the key the next start reads
        // (its language among them), so that a program that is killed or
        // logged out keeps them.
        if (!SaveProgramProperties()) qCWarning(lcOptions) << "the program settings could not be saved";
        if (!SaveStartProperties()) qCWarning(lcOptions) << "the start settings could not be saved";
    }
    accept();
}

void TProgramOptionsForm::reject()
{
    // The language page switches the program at once; Cancel takes the
    // language back to the one that was running when the dialog opened.
    platform::Localizer &kit = platform::Localizer::instance();
    if (runningLocale_ != 0 && kit.CurrentLocale() != runningLocale_) {
        QString file;
        if (kit.SwitchTo(runningLocale_, &file) != platform::Localizer::SwitchError::None)
            qCWarning(lcOptions) << "the language" << runningLocale_ << "could not be restored:" << file;
    }
    QDialog::reject();
}

void TProgramOptionsForm::BitBtn3Click()
{
    if (const Ref<IHelpFile> help = tryGetInterface<IHelpFile>()) help->ShowHelpContext(this, HelpContextId, QString());
}

void TProgramOptionsForm::retranslateUi()
{
    setWindowTitle(UiStrings::Translate(UiStrings::ProgramOptionsCaption));
    BitBtn1->setText(UiStrings::Translate(UiStrings::ButtonOK));
    BitBtn2->setText(UiStrings::Translate(UiStrings::ButtonCancel));
    BitBtn3->setText(UiStrings::Translate(UiStrings::ButtonHelp));
}

void TProgramOptionsForm::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) retranslateUi();
    QDialog::changeEvent(event);
}

} // namespace lumivox
