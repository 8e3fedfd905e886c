#pragma once

#include <QAbstractSpinBox>
#include <QFlags>
#include <QString>
#include <functional>

namespace lumivox {

// When typed text becomes the value of a TTavoSpinEdit.
enum class TOnChangeMode { ocmReturn = 0x1, ocmChange = 0x2, ocmLooseFocus = 0x4 };
Q_DECLARE_FLAGS(TOnChangeModes, TOnChangeMode)
Q_DECLARE_OPERATORS_FOR_FLAGS(TOnChangeModes)

enum class TValueType { vtInteger, vtFloat, vtHex };

// coCheckOnChange: the value setter keeps the value inside the range;
// coCheckOnExit: leaving the control checks the range.
enum class TCheckOption { coCheckOnChange = 0x1, coCheckOnExit = 0x2 };
Q_DECLARE_FLAGS(TCheckOptions, TCheckOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(TCheckOptions)

// A numeric edit whose change signal fires only at well-defined moments:
// Enter, leaving the field and the spin buttons (or every key with
// ocmChange). Typing may leave a value outside the range for the moment;
// on leaving it is clamped and a balloon names the limits.
//
// A range is set when MinValue and MaxValue differ; with both equal the
// value is not limited. Texts are read and written in the widget's locale.
class TTavoSpinEdit : public QAbstractSpinBox {
    Q_OBJECT
public:
    // Returns the value the spin buttons set instead of value ± Increment.
    using TOnCustomIncrement = std::function<double(TTavoSpinEdit *sender, double currentValue, bool up)>;

    explicit TTavoSpinEdit(QWidget *parent = nullptr);

    virtual double GetValue() const;
    virtual void SetValue(double newValue);
    // Takes the typed text as the value (clamped into the range); Forced
    // reports a change even when the value stays the same.
    virtual void CommitValue(bool forced);
    virtual void UpClick();
    virtual void DownClick();
    // The balloon that names the range, at the control's bottom-right corner.
    void ShowRangeHint();

    double GetMinValue() const { return MinValue; }
    void SetMinValue(double value) { MinValue = value; }
    double GetMaxValue() const { return MaxValue; }
    void SetMaxValue(double value) { MaxValue = value; }
    double GetIncrement() const { return Increment; }
    void SetIncrement(double value) { Increment = value; }
    int GetDecimal() const { return Decimal; }
    void SetDecimal(int value);
    TValueType GetValueType() const { return ValueType; }
    void SetValueType(TValueType value);
    QString GetDisplayFormat() const { return DisplayFormat; }
    void SetDisplayFormat(const QString &value);
    TCheckOptions GetCheckOptions() const { return CheckOptions; }
    void SetCheckOptions(TCheckOptions value) { CheckOptions = value; }

    TOnChangeModes GetChangeModes() const { return ChangeModes; }
    void SetChangeModes(TOnChangeModes value);
    QString GetPrefix() const { return Prefix; }
    void SetPrefix(const QString &value) { Prefix = value; }
    QString GetSuffix() const { return Suffix; }
    void SetSuffix(const QString &value);
    void SetOnCustomIncrement(TOnCustomIncrement handler) { OnCustomIncrement = std::move(handler); }

    // The value clamped into the range (unchanged without a range).
    double CheckValue(double value) const;
    bool IsInRange(double value) const;

    void stepBy(int steps) override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    QValidator::State validate(QString &input, int &pos) const override;

signals:
    // OnChange: the value was committed or changed.
    void changed();
    void topClick();
    void bottomClick();

protected:
    StepEnabled stepEnabled() const override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void Change();
    void PlatformSetValue(double value);
    double PlatformGetValue() const;
    QString FormatText(double value) const;
    bool AcceptsCharacter(QChar c) const;
    void PostRangeHint();
    QSize sizeFor(const QSize &base) const;
    void Spin(bool up);

    double MinValue = 0;
    double MaxValue = 0;
    double Increment = 1;
    int Decimal = 2;
    TValueType ValueType = TValueType::vtInteger;
    QString DisplayFormat;
    TCheckOptions CheckOptions = TCheckOption::coCheckOnChange;

    TOnChangeModes ChangeModes = TOnChangeModes(TOnChangeMode::ocmReturn) | TOnChangeMode::ocmLooseFocus;
    QString Prefix;
    QString Suffix;
    TOnCustomIncrement OnCustomIncrement;

    double lastReported_ = 0;
    bool reportChanges_ = true;
    bool changed_ = false;
    bool busy_ = false;
    bool rangeHintPending_ = false;
};

} // namespace lumivox
