#pragma once

#include "menu/URLPluginInt.h"

#include "core/object/CreateableObject.h"
#include "core/base/StringListInt.h"

#include <QRegularExpression>
#include <QRegularExpressionMatch>

namespace lumivox {

// The base of the link handlers. Handlers keep no state: every answer is
// computed per call, and the menu window asks a fresh instance per link.
class TCustomURLPlugin : public Implements<TCreateableObject, IURLPlugin> {
    LV_CLASS(TCustomURLPlugin, TCreateableObject)
public:
    bool HandleURL(const QString &url) override = 0;
};

// Handles links that a regular expression matches somewhere in the link.
// "\w" in the expression stands for the handler's word characters
// (GetWordChars), not for the engine's own word class.
class TRegExpURLPlugin : public TCustomURLPlugin {
    LV_CLASS(TRegExpURLPlugin, TCustomURLPlugin)
public:
    // Searches url for the first match: no match gives false, a match the
    // answer of HandleMatch.
    bool HandleURL(const QString &url) override;

    virtual QString GetExpression() = 0;
    // The digits, "_", a to z, A to Z and the accented letters of the
    // Western code page.
    virtual QString GetWordChars();
    virtual bool HandleMatch(const QRegularExpressionMatch &match) = 0;

protected:
    // Searches text with expr: no match (or an invalid expression) gives
    // false, a match the answer of HandleMatch.
    bool MatchAndHandle(const QString &text, const QRegularExpression &expr);
};

// Handles links to local files with the extensions of GetExtensions. The
// expression's groups: 1 the prefix (one of 2, 7, 8), 2 an ftp or http
// address with 3 the scheme, 4 the host, 5 its last part, 6 the port;
// 7 a drive, 8 a single separator, 9 the path up to and with the
// extension, 10 the extension, 11 the parameters. The name must end after
// the extension: at the end of the link, a blank, "?" or "#".
//
// Only local links start anything: a file: URL of this computer, or a plain
// path. Links of any other scheme (http, https, ftp, …) are never handled,
// and neither is a match that is an ftp or http address or that does not
// begin where the path begins (a path with characters outside the path
// characters would otherwise start a different file, named by its tail).
class TFileFormatURLPlugin : public TRegExpURLPlugin {
    LV_CLASS(TFileFormatURLPlugin, TRegExpURLPlugin)
public:
    // False without any non-blank extension or for a link that is not local;
    // else the expression of the extensions (FileFormatExpression, as
    // GetExpression answers it) is applied to the link's local path. The
    // extensions are asked for once per link.
    bool HandleURL(const QString &url) override;
    // FileFormatExpression of the extensions, each escaped, blank entries
    // left out, joined by "|".
    QString GetExpression() override;
    // The expression of the file handlers for extensions joined by "|".
    static QString FileFormatExpression(const QString &extensions);
    // Path (separators "/", escapes of UnescapeURLChars decoded) and
    // parameters (trimmed, apostrophes turned into double quotes) of the
    // match go to OpenFile; the link counts as handled even when that fails.
    bool HandleMatch(const QRegularExpressionMatch &match) override;

    // A new empty list; subclasses add their extensions (without the dot).
    virtual Ref<IStringList> GetExtensions();
    // path is the link's path as written; the handlers find the file it
    // names (ResolveLinkedFileName) when they start it, after the answer.
    virtual void OpenFile(const QString &path, const QString &params) = 0;
};

// The file a link's path names: pages made on Windows name files in any
// letter case, so each part of an absolute path is the exact name when it
// exists, else the one entry of its folder that differs only in case.
// Reads folders: the handlers call it when they start the file, not while
// the browser waits for their answer.
QString ResolveLinkedFileName(const QString &path);

// Whether text begins with a URL scheme of two or more characters
// ("http:", "data:", "file:"); a drive ("c:\\") is none.
bool HasURLScheme(const QString &text);

// The text the file handlers apply their expression to, or false for a
// link that is not local. A "file:" URL (no host, or "localhost") gives its
// path with every run of escapes that spells UTF-8 decoded, except "%25"
// (the percent sign) and escapes that are no UTF-8, which stay for
// UnescapeURLChars. Text without a scheme (or with a one-letter "scheme",
// a drive) is taken as it is; any other scheme gives false.
bool LocalLinkText(const QString &url, QString &text);

// The compiled form of expression with "\w" standing for wordChars
// (ExpandWordClass), compiled once per text and shared by every handler.
QRegularExpression CompiledURLExpression(const QString &expression, const QString &wordChars);

// Expression with every "\w" replaced by the characters wordChars: inside a
// bracket expression by the characters, outside by a bracket expression of
// them. Other escapes stay.
QString ExpandWordClass(const QString &expression, const QString &wordChars);

} // namespace lumivox
