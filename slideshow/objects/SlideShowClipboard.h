#pragma once

#include <QByteArray>
#include <QString>

namespace lumivox {

// The clipboard as the object lists see it: the bytes of one format, ours.
class IClipboardBackend {
public:
    virtual ~IClipboardBackend() = default;
    // Whether the clipboard offers our format.
    virtual bool HasData() = 0;
    virtual QByteArray GetData() = 0;
    virtual void SetData(const QByteArray &bytes) = 0;
};

// The MIME type under which copied show objects travel.
inline const QString SlideShowClipboardFormat = QStringLiteral("application/x-lumivox-slideshow-objects");

// The system clipboard through Qt (needs a QGuiApplication). On X11 and
// Wayland the data leaves with the program unless a clipboard manager
// keeps it.
class TQtClipboardBackend : public IClipboardBackend {
public:
    bool HasData() override;
    QByteArray GetData() override;
    void SetData(const QByteArray &bytes) override;
};

// The clipboard the lists use: the one set (tests set a fake), else the
// system clipboard while a QGuiApplication exists, else none.
IClipboardBackend *ClipboardBackend();
// Sets the clipboard (none: back to the system's); answers the one before.
IClipboardBackend *SetClipboardBackend(IClipboardBackend *backend);

} // namespace lumivox
