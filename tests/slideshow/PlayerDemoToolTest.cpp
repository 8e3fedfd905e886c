// The developer tool plays a show in the demo player's window, offscreen,
// and the last picture it showed is the one the test draws itself; its
// readers of sound and play-list files refuse a named pipe at once.

#include "PlayerTestSupport.h"

#include "core/stream/FileStream.h"
#include "slideshow/player/MovingRectSlideShowObject.h"
#include "support/NamedPipe.h"

#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QDir>
#include <QTemporaryDir>
#include <iterator>
#include <memory>
#include <vector>

namespace lumivox::test {
namespace {

TEST_F(PlayerFixture, TheDemoPlayerPlays300FramesAndEndsOnThePictureOfItsLastFrame)
{
    struct Rect {
        std::int32_t duration, x, y, speedX, speedY;
        std::uint32_t color;
    };
    // The first leaves at 3000 ms; the second moves on for 7000 ms.
    const Rect rects[] = {{3000, 600, 50, -80, 0, 0xFFFF8000}, {7000, 100, 200, 50, 20, 0xFF20C0FF}};
    for (const Rect &r : rects) {
        auto *obj = create<TMovingRectSlideShowObject>();
        obj->SetDuration(r.duration);
        obj->X = r.x;
        obj->Y = r.y;
        obj->Width = 64;
        obj->Height = 48;
        obj->SpeedX = r.speedX;
        obj->SpeedY = r.speedY;
        obj->Color = r.color;
        top()->Add(obj);
    }
    QTemporaryDir dir;
    const QString showFile = dir.filePath(QStringLiteral("bewegung.vqf"));
    const QString png = dir.filePath(QStringLiteral("letztes.png"));
    {
        TFileStream file(showFile, TFileOpenMode::fmCreate);
        ASSERT_TRUE(show->SaveToStream(&file));
    }

    QProcess tool;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    tool.setProcessEnvironment(env);
    tool.start(QStringLiteral(LUMIVOX_LVSHOW),
               {QStringLiteral("play"), showFile, QStringLiteral("--frames"), QStringLiteral("300"),
                QStringLiteral("--png"), png});
    ASSERT_TRUE(tool.waitForFinished(120000));
    EXPECT_EQ(tool.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
    EXPECT_TRUE(tool.readAllStandardOutput().contains("300 frames played"));

    // Frame 300 is drawn at 299 x 20 ms = 5980 ms: the second rectangle,
    // 2980 ms after its start, on the black background.
    QImage expected(800, 600, QImage::Format_ARGB32);
    expected.fill(QColor(0, 0, 0));
    {
        QPainter painter(&expected);
        painter.fillRect(QRect(100 + 50 * 2980 / 1000, 200 + 20 * 2980 / 1000, 64, 48), QColor(0x20, 0xC0, 0xFF));
    }
    const QImage shown = QImage(png).convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(shown.size(), expected.size());
    EXPECT_TRUE(shown == expected);
}

// Every command that reads a file, on a named pipe nobody writes to: the
// tool ends at once with a message naming the file, whatever the name says
// the file is. The pipe's watchdog frees a reader that waited, so a
// regression fails instead of hanging.
TEST(ShowTool, ANamedPipeIsRefusedAtOnceWithAMessageNamingIt)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const struct {
        const char *name;
        QStringList arguments; // before the file; the output after it
    } cases[] = {
        {"p.wav", {"sound"}}, {"p.mp3", {"sound"}}, {"p.ogg", {"sound"}}, {"p.vox", {"sound"}}, {"p.mid", {"sound"}},
        {"p.wav", {"wave"}},  {"p.m3u", {"playlist"}}, {"p.vqf", {"playlist"}},
    };
    // Every pipe, and so every watchdog thread, is made before the first
    // tool starts: the thread sanitizer refuses a thread that a process
    // starts after it has started a child.
    std::vector<std::unique_ptr<NamedPipe>> pipes;
    for (size_t i = 0; i < std::size(cases); ++i) {
        const QString folder = dir.filePath(QString::number(i));
        ASSERT_TRUE(QDir().mkpath(folder));
        pipes.push_back(std::make_unique<NamedPipe>(folder + u'/' + QString::fromLatin1(cases[i].name)));
    }
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto &c = cases[i];
        NamedPipe &pipe = *pipes[i];
        const QString file = dir.filePath(QString::number(i) + u'/' + QString::fromLatin1(c.name));
        SCOPED_TRACE((c.arguments.join(' ') + u' ' + file).toStdString());
        ASSERT_TRUE(pipe.made());
        QStringList arguments = c.arguments;
        arguments << file;
        if (c.arguments.first() == QStringLiteral("sound")) arguments << QStringLiteral("--output") << QStringLiteral("null");
        QProcess tool;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("LUMIVOX_SOUND_LIBRARY"), QStringLiteral(LUMIVOX_SOUND_LIBRARY));
        tool.setProcessEnvironment(env);
        tool.start(QStringLiteral(LUMIVOX_LVSHOW), arguments);
        ASSERT_TRUE(tool.waitForFinished(120000));
        const QString errors = QString::fromLocal8Bit(tool.readAllStandardError());
        EXPECT_EQ(tool.exitCode(), 1) << tool.readAllStandardOutput().toStdString();
        EXPECT_TRUE(errors.contains(file + QStringLiteral(": no regular file"))) << errors.toStdString();
        EXPECT_FALSE(pipe.freedAReader()) << "the tool waited in the pipe until the watchdog wrote to it";
    }
}

} // namespace
} // namespace lumivox::test
