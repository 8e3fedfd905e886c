#pragma once

#include "support/FileHelpers.h"
#include "platform/browser/WebBrowser.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <QUrl>
#include <QVariant>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <gtest/gtest.h>

namespace lumivox::test {

// Loads take long on a loaded machine: the tests wait for events, never
// for a fixed time, with a generous bound.
inline constexpr int WebTimeout = 60000;

// Records every document the browser completed.
class LoadRecorder {
public:
    explicit LoadRecorder(TWebBrowser *browser)
    {
        QObject::connect(browser, &TWebBrowser::documentComplete, browser,
                         [this](const QUrl &url, bool ok) { loads.push_back({url, ok}); });
    }
    // Waits until a successful load of url completed after the mark.
    bool waitFor(const QUrl &url, int timeout = WebTimeout)
    {
        const bool found = QTest::qWaitFor(
            [&] {
                for (std::size_t i = mark_; i < loads.size(); ++i)
                    if (loads[i].ok && loads[i].url == url) return true;
                return false;
            },
            timeout);
        mark();
        return found;
    }
    void mark() { mark_ = loads.size(); }

    struct Load {
        QUrl url;
        bool ok;
    };
    std::vector<Load> loads;

private:
    std::size_t mark_ = 0;
};

// Runs a script in the page's own world and waits for its result.
inline QVariant evalJs(TWebBrowser *browser, const QString &script)
{
    QVariant result;
    bool done = false;
    browser->view()->page()->runJavaScript(script, [&](const QVariant &v) {
        result = v;
        done = true;
    });
    if (!QTest::qWaitFor([&] { return done; }, WebTimeout)) ADD_FAILURE() << "script timed out: " << script.toStdString();
    return result;
}

// Clicks the element with the id as a user would (a link click).
inline void clickElement(TWebBrowser *browser, const QString &id)
{
    evalJs(browser, QStringLiteral("document.getElementById('%1').click(); true").arg(id));
}

// Clicks the element with the mouse, in the middle of its box.
inline void userClick(TWebBrowser *browser, const QString &id)
{
    const QVariantList box =
        evalJs(browser, QStringLiteral("(function(){var r=document.getElementById('%1').getBoundingClientRect();"
                                       "return [r.left + r.width / 2, r.top + r.height / 2];})()")
                            .arg(id))
            .toList();
    ASSERT_EQ(box.size(), 2) << id.toStdString();
    QWidget *target = browser->view()->focusProxy();
    ASSERT_NE(target, nullptr);
    QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(box[0].toInt(), box[1].toInt()));
}

} // namespace lumivox::test
