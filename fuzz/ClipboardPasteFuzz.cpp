// Pastes any input from a fake clipboard into a show with a collection.
// Foreign or damaged input must insert nothing or what could be read,
// without a crash, a hang, a leak or an unbounded allocation; every pasted
// object gets a fresh identity; undoing the paste gives the show back as
// it was.
//
// Run with a scratch corpus first and the golden files as seeds:
//   ClipboardPasteFuzz corpus/ fuzz/corpus/clipboard_paste -rss_limit_mb=512
#include "core/object/ClassRegistry.h"
#include "core/object/Units.h"
#include "core/stream/VQFStream.h"
#include "slideshow/document/SlideShow.h"
#include "slideshow/objects/SlideShowObject.h"
#include "slideshow/objects/SlideShowObjectList.h"
#include "fuzz/SlideShowFuzzObjects.h"
#include "slideshow/undo/SlideShowUndoList.h"
#include "slideshow/undo/SlideShowUndoStep.h"
#include "slideshow/objects/SlideShowClipboard.h"

#include <QByteArray>
#include <QLoggingCategory>
#include <QSet>

#include <cstdint>
#include <cstdlib>

using namespace lumivox;
using namespace lumivox::fuzz;

namespace {

class TFuzzClipboard : public IClipboardBackend {
public:
    bool HasData() override { return true; }
    QByteArray GetData() override { return Bytes; }
    void SetData(const QByteArray &bytes) override { Bytes = bytes; }
    QByteArray Bytes;
};

TFuzzClipboard g_clipboard;

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    QLoggingCategory::setFilterRules(QStringLiteral("lumivox.*=false"));
    initialise();
    SetClipboardBackend(&g_clipboard);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size > (1 << 20) || g_root.isEmpty()) return 0;
    g_clipboard.Bytes = QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
    OwnedPtr<TSlideShow> show(create<TSlideShow>());
    fill(show.get());
    const QByteArray before = dump(show->Objects);
    const int index = size > 0 ? data[size - 1] % 7 - 1 : -1;
    check(show->Objects->PasteFromClipboard(index, true));
    // Fresh identities: no two objects of the show share one.
    QSet<QString> ids;
    const int total = consistent(show->Objects, 0, &ids);
    check(ids.size() == total);
    if (total != 7) {
        check(show->UndoList->Count() == 1);
        check(show->UndoList->Undo());
    }
    check(dump(show->Objects) == before);
    show.reset();
    return 0;
}
