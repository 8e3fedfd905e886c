#include "slideshow/music/M3UText.h"

#include "core/base/AnsiText.h"

#include <QDir>
#include <QFileInfo>

namespace lumivox {

namespace {
constexpr char Header[] = "#EXTM3U";
constexpr char LineEnd[] = "\r\n";

// "scheme://" at the start (RFC 3986 scheme characters), or "http://"
// anywhere, as lists of the code-page era were read.
bool isWebAddress(QStringView line)
{
    const qsizetype sep = line.indexOf(QLatin1String("://"));
    if (sep > 0) {
        bool scheme = line.front().isLetter() && line.front().unicode() < 128;
        for (qsizetype i = 1; scheme && i < sep; ++i) {
            const QChar c = line[i];
            scheme = c.unicode() < 128 && (c.isLetterOrNumber() || c == u'+' || c == u'-' || c == u'.');
        }
        if (scheme) return true;
    }
    return line.contains(QLatin1String("http://"), Qt::CaseInsensitive);
}

// The path of folder relative to base (both absolute and clean); empty when
// they share no folder but the root.
QString relativeFolder(const QString &base, const QString &folder)
{
    const QStringList b = base.split(u'/', Qt::SkipEmptyParts);
    const QStringList f = folder.split(u'/', Qt::SkipEmptyParts);
    qsizetype common = 0;
    while (common < b.size() && common < f.size() && b[common] == f[common]) ++common;
    if (common == 0) return {};
    QString rel;
    for (qsizetype i = common; i < b.size(); ++i) rel += QStringLiteral("../");
    for (qsizetype i = common; i < f.size(); ++i) rel += f[i] + u'/';
    return rel;
}

QString entryLine(const QString &fileName, const QString &listFolder)
{
    if (isWebAddress(fileName) || !QDir::isAbsolutePath(fileName)) return fileName;
    const QString clean = QDir::cleanPath(fileName);
    const qsizetype slash = clean.lastIndexOf(u'/');
    const QString folder = clean.left(slash + 1);
    const QString name = clean.mid(slash + 1);
    if (folder == listFolder) return name;
    const QString rel = relativeFolder(listFolder, folder);
    return rel.isEmpty() ? clean : rel + name;
}
} // namespace

QString M3UBaseOf(const QString &fileName)
{
    return fileName.left(fileName.lastIndexOf(u'/') + 1);
}

QStringList ReadM3UEntries(QByteArrayView text, const QString &base)
{
    static const QByteArrayView Bom("\xEF\xBB\xBF");
    if (text.startsWith(Bom)) text = text.sliced(Bom.size());
    QStringList entries;
    const char *data = text.data();
    const qsizetype n = text.size();
    qsizetype start = 0;
    while (start < n) {
        qsizetype end = start;
        while (end < n && data[end] != '\r' && data[end] != '\n') ++end;
        // Each line on its own: lists edited with tools of both eras mix
        // UTF-8 and code-page lines.
        // White space around a line is indentation or editor residue, never
        // part of a name: an indented tag is still a tag.
        const QString line = DecodeAnsiText(text.sliced(start, end - start)).trimmed();
        // Blank lines, tags and comments ("#" first) name no file; web
        // addresses, file URLs and absolute paths stand as they are.
        if (!line.isEmpty() && !line.startsWith(u'#'))
            entries.append(isWebAddress(line) || QDir::isAbsolutePath(line) ? line : base + line);
        // One line end: CR LF, LF or CR; a line end at the very end opens no line.
        if (end + 1 < n && data[end] == '\r' && data[end + 1] == '\n') ++end;
        start = end + 1;
    }
    return entries;
}

QByteArray WriteM3UText(const QStringList &fileNames, const QString &listFileName)
{
    const QString listFolder = M3UBaseOf(QDir::cleanPath(QFileInfo(listFileName).absoluteFilePath()));
    QByteArray text(Header);
    text += LineEnd;
    for (const QString &fileName : fileNames) {
        text += entryLine(fileName, listFolder).toUtf8();
        text += LineEnd;
    }
    return text;
}

} // namespace lumivox
