#pragma once

#include <QLabel>
#include <QString>

namespace lumivox {

// A link label: underlined caption in maroon with a pointing hand; a
// left click opens URL with the desktop's handler. Only http, https and
// mailto addresses are opened; anything else is ignored.
class TURL : public QLabel {
    Q_OBJECT
public:
    explicit TURL(QWidget *parent = nullptr);
    TURL(const QString &caption, const QString &url, QWidget *parent = nullptr);

    QString URL() const { return url_; }
    void SetURL(const QString &value) { url_ = value; }

    // Opens URL; false when it is not an address that may be opened or
    // the desktop refused it.
    bool Click();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QString url_;
};

// Whether an address may be handed to the desktop from a link label.
bool IsOpenableURL(const QString &url);

} // namespace lumivox
