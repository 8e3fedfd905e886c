#pragma once

#include "core/object/NotifyEvent.h"
#include "core/object/Object.h"
#include "core/stream/VQFStreamInt.h"

#include <QString>

namespace lumivox {

class TMainConfig;
class TMenuConfig;

// Chunk ids of the project file ("lvm", container format 4353).
namespace MenuProjectChunk {
inline constexpr std::int32_t MenuConfig = 256;
inline constexpr std::int32_t MainConfig = 257;
} // namespace MenuProjectChunk

// One menu project: its two configurations, a modified mark and the name
// of its project file. Made with create<TMenuProject>() and freed with
// free(). Nothing here raises or asks the user anything: loads and saves
// answer false on failure.
class TMenuProject : public TObject {
    LV_CLASS(TMenuProject, TObject)
public:
    TMenuProject();
    ~TMenuProject() override;

    TMenuConfig *MenuConfig() const { return menuConfig_; }
    TMainConfig *MainConfig() const { return mainConfig_; }

    bool GetModified() const { return modified_; }
    // Sets the mark only; tells nobody.
    void SetModified(bool value) { modified_ = value; }

    // Called with the project as sender after a configuration announced a
    // change (its Changed()).
    TNotifyEvent GetOnChange() const { return onChange_; }
    void SetOnChange(TNotifyEvent handler) { onChange_ = std::move(handler); }

    // The project file; the owner sets a placeholder for a new project.
    QString FileName;

    // Writes the project file through a temporary file that replaces the
    // target only on success; then FileName is the given name and the
    // project is unmodified. On failure the previous file, FileName and
    // the modified mark stay as they were.
    bool SaveToFile(const QString &fileName);
    bool SaveToStream(IVQFStream *stream);
    // Reads a project file. On success FileName is the given name and the
    // project is unmodified; on failure (no project file, damaged data)
    // FileName and the modified mark stay, so a later save never
    // overwrites a foreign file.
    bool LoadFromFile(const QString &fileName);
    // False for a container of another kind (nothing read) or damaged
    // data (what was read before the damage stays loaded). Unknown chunks
    // are skipped; a configuration without chunk keeps its values.
    bool LoadFromStream(IVQFStream *stream);

private:
    void ConfigChanged(IInterface *sender, std::intptr_t value, std::intptr_t userValue);

    TNotifyEvent onChange_;
    bool modified_ = false;
    TMainConfig *mainConfig_ = nullptr;
    TMenuConfig *menuConfig_ = nullptr;
};

} // namespace lumivox
