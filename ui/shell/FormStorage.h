#pragma once

#include <QString>

class QWidget;

namespace lumivox {

// The remembered placement of a window (position, size, maximised) in the
// user's hive under key + "\" + path: values "Left", "Top", "Width",
// "Height" and "State" (0 normal, 2 maximised).
class TFormStorage {
public:
    TFormStorage(QString rootKey, QString path) : root_(std::move(rootKey)), path_(std::move(path)) {}

    // Restores the stored placement; false when none is stored. A placement
    // that lies off every screen is moved onto the primary screen.
    bool RestorePlacement(QWidget *form) const;
    // Stores the window's placement (its normal geometry when maximised).
    bool SavePlacement(const QWidget *form) const;

    QString KeyPath() const;

private:
    QString root_;
    QString path_;
};

} // namespace lumivox
