#pragma once

#include <QWidget>

namespace lumivox {

// The text panel of the menu window's status bar: one line, flat, shortened
// in the middle when too long (the ellipsis of a path), so the ends of an
// address stay readable.
class TStatusPanel : public QWidget {
    Q_OBJECT
public:
    explicit TStatusPanel(QWidget *parent = nullptr);
    const QString &text() const { return text_; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

public slots:
    void setText(const QString &text);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString text_;
};

} // namespace lumivox
