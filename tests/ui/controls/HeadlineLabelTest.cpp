/*
 * Checks a headline label that folds the frame it sits in, keeps the open or closed state in the
 * registry, and paints a fading line. The fixture builds a small form and reads or writes the
 * stored state directly, so tests can compare both sides. The label takes the state in when the
 * form is shown and writes it when it is destroyed. A test therefore stores before show() and
 * reads back after form.reset().
 */
#include "support/SettingsFixture.h"
#include "ui/controls/GUITools.h"
#include "ui/controls/HeadlineLabel.h"
#include "core/services/ApplicationInfoInt.h"
#include "platform/Registry.h"

#include <QCryptographicHash>
#include <QFrame>
#include <QTest>
#include <memory>

using namespace lumivox;

namespace {

// The name is the MD5 digest, in hex, of the label's control path plus ".Expanded". The path is
// made of the object names that build() sets, with ProjectFrame in it because it is marked as an
// owner. A changed name there must be changed here as well.
QString expectedValueName()
{
    return QString::fromLatin1(
        QCryptographicHash::hash("MainForm.ProjectFrame.hllTitle.Expanded", QCryptographicHash::Md5).toHex());
}

} // namespace

// A main form with a project frame (an owner) holding a section under a
// headline label with a button.
class HeadlineLabelFixture : public test::SettingsFixture {
protected:
    void SetUp() override
    {
        SettingsFixture::SetUp();
        stateKey = GetApplicationInfo()->GetRegistryKey() + QStringLiteral("HeadlineState");
        build();
    }
    void TearDown() override
    {
        // Destroying the form can still write the label's state, so it goes before the base
        // fixture is torn down.
        form.reset();
        SettingsFixture::TearDown();
    }

    // Called a second time after form.reset(), it stands for a new start of the program with the
    // same registry. The form owns frame and label, so both pointers dangle between the reset and
    // the next build. The two counters keep running.
    void build()
    {
        form = std::make_unique<QWidget>();
        form->setObjectName(QStringLiteral("MainForm"));
        form->resize(400, 300);
        frame = new QFrame(form.get());
        frame->setObjectName(QStringLiteral("ProjectFrame"));
        MarkAsOwner(frame);
        frame->setGeometry(0, 0, 300, 120);
        label = new THeadlineLabel(QStringLiteral("Projekt"), frame);
        label->setObjectName(QStringLiteral("hllTitle"));
        label->setGeometry(0, 0, 300, 20);
        label->SetShowButton(true);
        QObject::connect(label, &THeadlineLabel::expanding, [this] { ++expanding; });
        QObject::connect(label, &THeadlineLabel::collapsing, [this] { ++collapsing; });
    }

    void clickButton() { QTest::mouseClick(label, Qt::LeftButton, {}, QPoint(8, 8)); }

    // The stored state: -1 when there is none.
    int stored()
    {
        TRegistry reg(HKEY_CURRENT_USER);
        if (!reg.OpenKeyReadOnly(stateKey) || !reg.ValueExists(expectedValueName())) return -1;
        return reg.ReadInteger(expectedValueName(), -1);
    }
    // A failed ASSERT ends only this helper, not the test that called it, though the test is still
    // marked as failed.
    void store(std::int32_t value)
    {
        TRegistry reg(HKEY_CURRENT_USER);
        ASSERT_TRUE(reg.OpenKey(stateKey, true));
        ASSERT_TRUE(reg.WriteInteger(expectedValueName(), value));
    }

    QString stateKey;
    std::unique_ptr<QWidget> form;
    QFrame *frame = nullptr;
    THeadlineLabel *label = nullptr;
    int expanding = 0;
    int collapsing = 0;
};

TEST_F(HeadlineLabelFixture, StateIsStoredUnderTheDigestOfTheLabelsPath)
{
    EXPECT_EQ(label->StateValueName(), expectedValueName());
    form->show();
    EXPECT_TRUE(label->Expanded()) << "no stored value: open";
    clickButton();
    EXPECT_FALSE(label->Expanded());
    EXPECT_EQ(collapsing, 1);
    EXPECT_EQ(stored(), -1) << "written when the label goes";
    form.reset();
    EXPECT_EQ(stored(), 0);

    // The second round starts from the stored 0, so the label opens collapsed and the click
    // expands it, which leaves a 1 behind.
    build();
    form->show();
    EXPECT_FALSE(label->Expanded());
    clickButton();
    form.reset();
    EXPECT_EQ(stored(), 1);
}

TEST_F(HeadlineLabelFixture, StoredZeroStartsCollapsedAndExpandingRestoresTheHeight)
{
    // The form already exists at this point; the value still counts because the label reads it
    // only once shown.
    store(0);
    // A limit of the frame's own, which has to survive the collapse to the label's 20 pixels and
    // come back with the old height.
    frame->setMaximumHeight(500);
    form->show();
    EXPECT_FALSE(label->Expanded());
    EXPECT_EQ(frame->height(), label->height());
    EXPECT_EQ(frame->width(), 300);

    clickButton();
    EXPECT_EQ(expanding, 1);
    EXPECT_TRUE(label->Expanded());
    EXPECT_EQ(frame->size(), QSize(300, 120));
    EXPECT_EQ(frame->maximumHeight(), 500);
}

TEST_F(HeadlineLabelFixture, WithoutAutoExpandTheButtonOnlyTells)
{
    // Without AutoExpand the click still sends collapsing, but the state and the height are left
    // to whoever listens.
    label->AutoExpand = false;
    form->show();
    clickButton();
    EXPECT_EQ(collapsing, 1);
    EXPECT_TRUE(label->Expanded());
    EXPECT_EQ(frame->height(), 120);
    // A click beside the button does nothing.
    QTest::mouseClick(label, Qt::LeftButton, {}, QPoint(100, 8));
    EXPECT_EQ(collapsing, 1);
}

TEST_F(HeadlineLabelFixture, LabelNeverLoadedWritesNothingAndOtherTypesAreIgnored)
{
    // A page never shown must not overwrite what is stored.
    store(0);
    form.reset();
    EXPECT_EQ(stored(), 0);

    TRegistry reg(HKEY_CURRENT_USER);
    ASSERT_TRUE(reg.OpenKey(stateKey, true));
    // A string now stands under the name where an integer is expected. The label has to treat it
    // as no stored value and open expanded, without an exception reaching show().
    ASSERT_TRUE(reg.WriteString(expectedValueName(), QStringLiteral("kaputt")));
    build();
    EXPECT_NO_THROW(form->show());
    EXPECT_TRUE(label->Expanded());
}

TEST(HeadlineLabel, InvisibleHeadlinePaintsNothingAndTheLineFades)
{
    QWidget form;
    auto *label = new THeadlineLabel(QStringLiteral("Abschnitt"), &form);
    label->setGeometry(0, 0, 200, 30);
    // These colours hold red in the lowest byte and blue in the third, the reverse of QRgb.
    label->Headline()->SetColorFrom(0x0000FF); // red
    label->Headline()->SetColorTo(0xFF0000);   // blue
    label->Headline()->SetHeight(3);
    const auto shot = [&] {
        QImage image(200, 30, QImage::Format_ARGB32);
        image.fill(0xFFFFFFFFu);
        // DrawChildren without DrawWindowBackground keeps the white fill, so a pixel that is not
        // white was painted by the label.
        label->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        return image;
    };
    EXPECT_TRUE(label->font().bold());
    EXPECT_TRUE(ControlAnchors(label).testFlag(TAnchorKind::akRight));

    const QImage visible = shot();
    const int lineY = QFontMetrics(label->font()).height() + 2 + 1; // under the text, past the indent
    // Neither red nor blue has any green in it, so the green channel tells how much of the white
    // shows through: near 0 at full strength, near 255 once faded. Columns 1 and 198 lie just
    // inside the two ends.
    const QColor start = visible.pixelColor(1, lineY);
    const QColor end = visible.pixelColor(198, lineY);
    EXPECT_GT(start.red(), 200);
    EXPECT_LT(start.green(), 60) << "full red at the start";
    EXPECT_GT(end.green(), 240) << "faded out at the end";

    // Right-aligned, the line is mirrored: strong under the caption, fading
    // away from it.
    label->setAlignment(Qt::AlignRight | Qt::AlignTop);
    const QImage right = shot();
    EXPECT_GT(right.pixelColor(198, lineY).red(), 200);
    EXPECT_LT(right.pixelColor(198, lineY).green(), 60);
    EXPECT_GT(right.pixelColor(1, lineY).green(), 240);

    label->Headline()->SetVisible(false);
    const QImage hidden = shot();
    // ASSERT stops at the first wrong pixel; EXPECT could report up to 200 x 30 = 6000 of them.
    for (int y = 0; y < hidden.height(); ++y)
        for (int x = 0; x < hidden.width(); ++x) ASSERT_EQ(hidden.pixel(x, y), 0xFFFFFFFFu) << x << "," << y;
}
