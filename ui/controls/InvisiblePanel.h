#pragma once

#include <QWidget>

namespace lumivox {

// A panel that groups controls without painting anything of its own:
// its parent's background shows through.
class TInvisiblePanel : public QWidget {
    Q_OBJECT
public:
    explicit TInvisiblePanel(QWidget *parent = nullptr);
};

} // namespace lumivox
