#pragma once

#include "core/object/Object.h"
#include "core/base/StringList.h"

#include <QChar>
#include <QString>
#include <QStringList>

namespace lumivox {

// Cuts a command line (or any text) into tokens. Blanks separate tokens;
// a token that begins with a double quote or an apostrophe runs to the
// next one of the same kind and may hold blanks. A switch is a token "-"
// followed by its letter (either case), its value glued to the letter.
// On this platform "/" begins a path, never a switch, and the program
// token of the process command line is never a switch.
class TParameterParser : public TObject {
    LV_CLASS(TParameterParser, TObject)
public:
    // useEmptyText false: the parser over the process's own arguments
    // (program first), see below.
    explicit TParameterParser(bool useEmptyText);
    // The parser over a process's arguments: on Linux the command line is
    // its argument vector, so every argument is one token as it stands
    // (quotes of both kinds, blanks at its ends); Text shows them joined.
    explicit TParameterParser(const QStringList &arguments);

    // Rebuilds Tokens from Text.
    void Parse();
    // The token at a zero-based index; raises EStringListError outside.
    QString GetParam(int index) const;
    // Whether there is a token beyond the program token (any token when
    // the parser is not over the process command line).
    bool HasParams() const;
    // The first switch token with the letter; empty when there is none.
    QString GetSwitch(QChar letter) const;
    // That token without "-" and the letter.
    QString GetSwitchValue(QChar letter) const;
    bool HasSwitch(QChar letter) const;
    // The index-th (from 1) non-empty token that is not a switch.
    QString GetPlainParam(int index) const;

    // The process's arguments as one text that Parse cuts back into them.
    static QString JoinCommandLine(const QStringList &args);

    TStringList Tokens;
    const bool UseEmptyText;
    QString Text;

private:
    int firstToken() const { return UseEmptyText ? 0 : 1; }
};

// The parser over the process command line, created on first use.
TParameterParser &Parameters();
// The class operations applied to Parameters().
QString GetSwitch(QChar letter);
bool HasSwitch(QChar letter);
QString GetSwitchValue(QChar letter);

} // namespace lumivox
