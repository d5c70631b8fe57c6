#pragma once
// Remembers where the drop window stands, per screen resolution, under the key
// "Software\Quillmark\TForm1" of a small registry-like store: an INI file
// whose section is the key. The key, the value names and their text are the
// ones the program has always kept, so saved places survive upgrades.

#include <optional>
#include <string>
#include <vector>

#include "shell/ini_document.h"

namespace qm {

// The drop window's key; it names the window class of the program that first
// wrote it, and stays as it is stored.
inline constexpr const char* kDropTargetPlacementKey = "Software\\Quillmark\\TForm1";

// Where placement values live: one key, string values by name.
class PlacementStore {
public:
    virtual ~PlacementStore() = default;
    virtual std::optional<std::string> readString(const std::string& key,
                                                  const std::string& name) = 0;
    // Throws on failure with the reason as its message.
    virtual void writeString(const std::string& key, const std::string& name,
                             const std::string& value) = 0;
    // Brackets a save or a restore, so a file reads and writes once.
    virtual void open() {}
    virtual void close() {}
};

// The placement values in an INI file: read when opened, written back whole,
// atomically and private (0600), when the last close follows a write.
class PlacementFile : public PlacementStore {
public:
    explicit PlacementFile(std::string path = defaultPath());

    // $XDG_CONFIG_HOME (else ~/.config) + "/Quillmark/placement.ini".
    static std::string defaultPath();
    const std::string& path() const { return path_; }

    std::optional<std::string> readString(const std::string& key,
                                          const std::string& name) override;
    // Also creates the file's folder (0700). A file that cannot be written
    // fails at the close: "Unable to write to %s".
    void writeString(const std::string& key, const std::string& name,
                     const std::string& value) override;
    // Nested opens share one; a file that cannot be read throws.
    void open() override;
    void close() override;

private:
    std::string path_;
    std::string openPath_;  // the file as found when opened
    IniDocument ini_;
    int openCount_ = 0;
    bool dirty_ = false;
};

struct ScreenInfo {
    int width = 0;
    int height = 0;
    int pixelsPerInch = 96;
};

// A window's normal rectangle; right and bottom lie just outside it.
struct PlacementRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    bool operator==(const PlacementRect&) const = default;
};

// Where a window goes so it can be reached: where it is while at least half
// of it lies on one of `screens` (their available areas); else moved into the
// nearest one, whole where it fits. No screen known: where it is.
PlacementRect keptOnScreen(const PlacementRect& window, const std::vector<PlacementRect>& screens);

struct WindowState {
    PlacementRect normalRect;
    bool minimized = false;   // hidden in the tray or iconified
    bool destroying = false;  // the save of the program's end
};

class WindowPlacement {
public:
    WindowPlacement(PlacementStore& store, std::string key);

    // Reads the stored position for this screen. Returns the rectangle whose
    // top-left corner the window moves to, or nullopt when nothing usable is
    // stored (none, an older format, or saved at another pixels-per-inch).
    // Marks that a restore has happened either way.
    std::optional<PlacementRect> restore(const ScreenInfo& screen);

    // Writes every value of the key; does nothing before the run's first
    // restore, so runs that never showed the window leave the store alone.
    void save(const ScreenInfo& screen, const WindowState& window);

    bool restored() const { return restored_; }
    bool savedSinceRestore() const { return saved_; }

    static std::string screenSuffix(const ScreenInfo& screen);  // "(1024x768)"

private:
    PlacementStore& store_;
    std::string key_;
    bool restored_ = false;
    bool saved_ = false;
};

}  // namespace qm
