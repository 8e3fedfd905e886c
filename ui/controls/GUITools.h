#pragma once

#include <QFlags>
#include <QRect>
#include <QString>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <vector>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QObject;
class QRadioButton;
class QWidget;

namespace lumivox {

class TTavoSpinEdit;

// Silent setters: forms fill their controls with these, so that only user
// actions reach the change handlers. Each assigns only when the value
// differs and blocks the control's signals for the assignment (also when
// it raises).
void SetEditTextSilently(QLineEdit *edit, const QString &text);
void SetRadioCheckedSilently(QRadioButton *radioButton, bool checked);
void SetCheckedSilently(QCheckBox *checkBox, bool checked);
void SetItemIndexSilently(QComboBox *comboBox, int index);
void SetSpinValueSilently(TTavoSpinEdit *spinEdit, double value);

// Enables or disables every child (recursively), then the control itself;
// a failure of a single control is ignored.
void SetEnabledRecursive(QWidget *control, bool enabled);

// The sides a control keeps its distance to when its parent resizes.
enum class TAnchorKind { akLeft = 0x1, akTop = 0x2, akRight = 0x4, akBottom = 0x8 };
Q_DECLARE_FLAGS(TAnchors, TAnchorKind)
Q_DECLARE_OPERATORS_FOR_FLAGS(TAnchors)

// A control's anchors: left and top unless set otherwise.
TAnchors ControlAnchors(const QWidget *control);
void SetControlAnchors(QWidget *control, TAnchors anchors);

inline constexpr int DefaultColumnSpacing = 4;
inline constexpr int DefaultDesignPixelsPerInch = 96;

// The screen's logical pixels per inch.
int ScreenPixelsPerInch();
// The pixels per inch at which a form was designed (the form's
// PixelsPerInch): the property of the control's window, 96 when it has
// none or the control has no parent form.
int FormPixelsPerInch(const QWidget *control);
void SetFormPixelsPerInch(QWidget *form, int pixelsPerInch);

struct TControlAlignInfo {
    QWidget *Control = nullptr;
    int MinWidth = 0; // 0: no minimum
    int MaxWidth = 0; // 0: no maximum
    TAnchors Anchors;
    int DesignPixelsPerInch = DefaultDesignPixelsPerInch; // of MinWidth and MaxWidth
    bool ScaleToScreen = true;
};
using TControlAlignInfoArray = std::vector<TControlAlignInfo>;
using TControlAlignInfoArrayArray = std::vector<TControlAlignInfoArray>;
using TControlArray = std::vector<QWidget *>;

// One record; a design resolution of 0 means 96 pixels per inch.
TControlAlignInfo MakeControlAlignInfo(QWidget *control, int minWidth, int maxWidth, TAnchors anchors,
                                       int designPixelsPerInch, bool scaleToScreen);

// Lines the columns up from the left edge of the first control: each
// column as wide as its widest control (within the records' limits), the
// next one Spacing pixels further (-1: 4). Fewer than two columns: nothing.
// A right-anchored control keeps its right edge where it can, but its
// column never becomes narrower than the control's minimum width.
void AlignControlRows(TControlAlignInfoArrayArray infos, int spacing = -1);
// One column per control.
void AlignControlColumns(std::initializer_list<QWidget *> controls, int spacing = -1);
void AlignControlColumns(std::span<QWidget *const> controls, int spacing = -1);
// One column per control array.
void AlignControlGrid(std::initializer_list<TControlArray> columns, int spacing = -1);
void AlignControlGrid(std::span<const TControlArray> columns, int spacing = -1);

// Places the control inside rect without changing its size: 1 centre,
// 2 top-left, 3 top-right, 4 bottom-left, 5 bottom-right; other anchors
// leave it where it is. rect's right and bottom edges are exclusive.
void PlaceControlInRect(const QRect &rect, std::uint8_t anchor, QWidget *control);

// The owners of a widget are the forms and frames around it: windows, and
// widgets marked with MarkAsOwner.
void MarkAsOwner(QWidget *widget, bool owner = true);
QObject *ControlOwner(const QObject *component);
// The dotted object names along the owners, e.g. "Form1.Edit1"; empty for null.
QString GetControlPath(const QObject *component);

} // namespace lumivox
