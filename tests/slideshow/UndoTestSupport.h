#pragma once

// A show fixture whose undo files go to a private temporary root, and a
// dump of a show's tree with every object's identity.

#include "slideshow/SlideShowDocumentTestSupport.h"

#include "core/base/RandomGenerator.h"
#include "slideshow/objects/UpdateList.h"
#include "slideshow/undo/SlideShowUndoList.h"
#include "slideshow/undo/SlideShowUndoStep.h"

#include <QDir>
#include <QTemporaryDir>

namespace lumivox::test {

inline void dumpList(TSlideShowObjectList *list, int level, QString &out)
{
    for (int i = 0; list && i < list->Count(); ++i) {
        TSlideShowObject *obj = list->GetObject(i);
        out += QString(level * 2, QLatin1Char(' ')) + obj->className() + QLatin1Char(' ') +
               QString::number(obj->GetDuration()) + (obj->Enabled ? QString() : QStringLiteral(" aus")) +
               QLatin1Char(' ') + obj->ObjectID.toString() + QLatin1Char('\n');
        dumpList(obj->ChildList(), level + 1, out);
    }
}

// The tree of a list: class, duration, enabled state and identity of every
// object in pre-order, indented by level.
inline QString treeDump(TSlideShowObjectList *list)
{
    QString out;
    dumpList(list, 0, out);
    return out;
}

class UndoFixture : public DocumentFixture {
protected:
    void SetUp() override
    {
        DocumentFixture::SetUp();
        ASSERT_TRUE(root_.isValid());
        hadTmp_ = qEnvironmentVariableIsSet("TMPDIR");
        oldTmp_ = qgetenv("TMPDIR");
        qputenv("TMPDIR", QFile::encodeName(root_.path()));
        SeedRandomGenerator(35);
    }
    void TearDown() override
    {
        if (hadTmp_)
            qputenv("TMPDIR", oldTmp_);
        else
            qunsetenv("TMPDIR");
        DocumentFixture::TearDown();
    }
    static QString undoFolder() { return TSlideShowUndoStep::StepFolder(); }
    static QStringList stepFiles() { return QDir(undoFolder()).entryList(QDir::Files | QDir::Hidden); }

    QTemporaryDir root_;

private:
    bool hadTmp_ = false;
    QByteArray oldTmp_;
};

// A non-owning selection of objects.
inline OwnedPtr<TSlideShowObjectList> selection(std::initializer_list<TSlideShowObject *> objects)
{
    OwnedPtr<TSlideShowObjectList> list(create<TSlideShowObjectList>(nullptr, false));
    for (TSlideShowObject *obj : objects) list->Add(obj);
    return list;
}

// A record's flag and path as text ("3 1.2"), for comparing sequences.
inline QString recordText(const TUpdateRecord &r)
{
    QString text = QString::number(r.Flag) + QLatin1Char(' ');
    for (int i = 0; r.Path && i < r.Path->Count(); ++i)
        text += (i ? QStringLiteral(".") : QString()) + QString::number(r.Path->Get(i));
    return text;
}

inline QStringList recordsOf(TSlideShow *show, TChangeKinds kind = ChangeKind::Loaded)
{
    QStringList out;
    for (int i = 0; i < show->UpdateList->Count(); ++i)
        if (show->UpdateList->Items(i).Kind == kind && show->UpdateList->Items(i).Flag != UpdateFlag::Changed)
            out << recordText(show->UpdateList->Items(i));
    return out;
}

} // namespace lumivox::test
