#pragma once

#include "support/FileHelpers.h"
#include "core/services/ErrorCounterImp.h"
#include "platform/Registry.h"
#include "support/TestSupport.h"
#include "support/XdgConfigFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <ostream>
#include <tuple>
#include <vector>

namespace lumivox::test {

// One recorded problem as the error summary lists it.
struct Entry {
    TErrorType kind;
    int nr;
    QString text;
    bool operator==(const Entry &o) const { return kind == o.kind && nr == o.nr && text == o.text; }
};
inline void PrintTo(const Entry &e, std::ostream *os)
{
    *os << "{" << int(e.kind) << ", " << e.nr << ", \"" << e.text.toStdString() << "\"}";
}
using Entries = std::vector<Entry>;

// An error counter that remembers the order of its entries across kinds.
class RecordingCounter {
public:
    RecordingCounter() : counter_(make<TErrorCounterImp>())
    {
        counter_->OnError = [this](TErrorCounter *c, int index, TErrorType kind) {
            QString text;
            std::int32_t nr = 0;
            TObject *data = nullptr;
            c->GetError(index, kind, text, nr, data);
            entries_.push_back({kind, nr, text});
        };
    }
    TErrorCounter *get() const { return counter_.get(); }
    const Entries &entries() const { return entries_; }

private:
    Ref<TErrorCounterImp> counter_;
    Entries entries_;
};

// A fake machine hive and a fake player installation in a temporary folder.
class PlayerFixture : public XdgConfigFixture {
public:
    QString root() const { return dir_.path() + QLatin1Char('/'); }

    // Registers a player installation under prefix\version.x of the machine's hive.
    void registerPlayer(const QString &prefix, int version, const QString &installDir)
    {
        XdgConfigFixture::Scope asMachine(machineFolder(), machineFolder());
        TRegistry seed;
        ASSERT_TRUE(seed.OpenKey(prefix + QStringLiteral("\\%1.x").arg(version), true));
        if (!installDir.isNull()) {
            ASSERT_TRUE(seed.WriteString(QStringLiteral("InstallDir"), installDir));
        }
    }

    static void writeFile(const QString &path, const QByteArray &content,
                          QFile::Permissions perms = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup
                                                     | QFile::ReadOther)
    {
        test::writeFile(path, content, perms);
    }

    static QByteArray readFile(const QString &path) { return test::readFile(path, "<missing>"); }

    // The names in a folder, sorted; sub-folders end with "/".
    static QStringList listing(const QString &folder)
    {
        QStringList out;
        const QDir d(folder);
        for (const QFileInfo &fi :
             d.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name))
            out << fi.fileName() + (fi.isDir() && !fi.isSymLink() ? QStringLiteral("/") : QString());
        return out;
    }

    // A player installation holding the given files, each with its name as content.
    QString makePlayer(const QString &folderName, const QStringList &files)
    {
        const QString folder = root() + folderName + QLatin1Char('/');
        QDir().mkpath(folder);
        for (const QString &f : files) writeFile(folder + f, f.toUtf8());
        return folder;
    }

    static QString quorra() { return QStringLiteral("\\SOFTWARE\\Velmorin\\Norvika Quorra"); }
    static QString vessa() { return QStringLiteral("\\SOFTWARE\\Velmorin\\Norvika Vessa"); }
    static QString norvika() { return QStringLiteral("\\SOFTWARE\\Velmorin\\Norvika"); }
};

} // namespace lumivox::test
