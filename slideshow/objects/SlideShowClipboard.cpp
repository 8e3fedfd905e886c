/*
 * Carries show objects over the clipboard as the bytes of a complete container with its header.
 * Copying saves the list into memory and hands the bytes to the current backend; pasting checks
 * the format id and the first chunk before the list loads anything. The backend is looked up on
 * each call: one that was set wins, otherwise a shared system backend serves while a
 * QGuiApplication exists.
 */
#include "slideshow/objects/SlideShowClipboard.h"

#include "core/base/Guarded.h"
#include "core/stream/Stream.h"
#include "core/stream/VQFStream.h"
#include "slideshow/SlideShowLog.h"
#include "slideshow/objects/SlideShowFormat.h"
#include "slideshow/objects/SlideShowObjectList.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <atomic>

namespace lumivox {

namespace {
// A plain pointer without ownership: whoever sets a backend keeps it alive until another one has
// replaced it.
std::atomic<IClipboardBackend *> currentBackend{nullptr};
} // namespace

bool TQtClipboardBackend::HasData()
{
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    return data && data->hasFormat(SlideShowClipboardFormat);
}

QByteArray TQtClipboardBackend::GetData()
{
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    return data ? data->data(SlideShowClipboardFormat) : QByteArray();
}

void TQtClipboardBackend::SetData(const QByteArray &bytes)
{
    auto *data = new QMimeData;
    data->setData(SlideShowClipboardFormat, bytes);
    QGuiApplication::clipboard()->setMimeData(data); // the clipboard takes it
}

IClipboardBackend *ClipboardBackend()
{
    if (IClipboardBackend *set = currentBackend.load()) return set;
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance())) return nullptr;
    static TQtClipboardBackend system;
    return &system;
}

IClipboardBackend *SetClipboardBackend(IClipboardBackend *backend)
{
    return currentBackend.exchange(backend);
}

// --- the list's side ----------------------------------------------------------------

bool TSlideShowObjectList::CopyToClipboard()
{
    IClipboardBackend *clipboard = ClipboardBackend();
    if (!clipboard) return false;
    return guarded(lcSlideShow(), "copying objects to the clipboard", [&] {
        TMemoryStream memory;
        {
            OwnedPtr<TVQFStreamWinTypes> vqf(create<TVQFStreamWinTypes>(&memory, VQFMode::Create));
            vqf->SetFormatId(VQFFormat::SlideShow);
            vqf->SetFormatVersion(VQFFormat::SlideShowVersion);
            if (!SaveToVQFStream(vqf.get())) return false;
        } // freeing the container completes its header
        // QByteArray copies the bytes here, so they outlive the memory stream, which ends with
        // this step.
        clipboard->SetData(QByteArray(static_cast<const char *>(memory.Memory()), qsizetype(memory.GetSize())));
        return true;
    });
}

bool TSlideShowObjectList::PasteFromClipboard(int index, bool notify)
{
    IClipboardBackend *clipboard = ClipboardBackend();
    // Having no clipboard or nothing to paste counts as success.
    if (!clipboard || !clipboard->HasData()) return true;
    const QByteArray bytes = clipboard->GetData();
    guardedStep(lcSlideShow(), "pasting objects from the clipboard", [&] {
        TMemoryStream memory;
        if (!bytes.isEmpty()) memory.WriteBuffer(bytes.constData(), std::int32_t(bytes.size()));
        // Writing left the position at the end, but the container has to read from the start.
        memory.SetPosition(0);
        OwnedPtr<TVQFStreamWinTypes> vqf(create<TVQFStreamWinTypes>(&memory, VQFMode::Read));
        if (vqf->GetFormatId() != VQFFormat::SlideShow) return;
        const std::int64_t start = vqf->GetPosition();
        TVQFChunkHeader header;
        // The chunk is opened and closed only to learn its id, its size and where its content
        // begins. A chunk of another kind puts the position back to where it was; an object list
        // is then read from its content on.
        vqf->BeginReadChunk(header);
        const std::int64_t content = vqf->GetPosition();
        vqf->EndReadChunk();
        if (header.Id != SlideShowFormat::ObjectListChunk) {
            vqf->SeekAbsolute(start);
            return;
        }
        vqf->SeekAbsolute(content);
        std::int32_t skipCounter = 0;
        std::uint8_t flags = 0;
        loadRecorded(vqf.get(), header.Size - 12, index, notify, true, true, skipCounter, flags, true);
    });
    return true;
}

bool TSlideShowObjectList::AppendFromClipboard(bool notify)
{
    return PasteFromClipboard(-1, notify);
}

} // namespace lumivox
