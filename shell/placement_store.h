#pragma once
// Remembers where the drop window stands, per screen resolution, under the key
// "Software\Quillmark\TForm1" of a small registry-like store. The value names
// and their text are the ones the Windows program keeps in its registry.

#include <optional>
#include <string>

namespace qm {

// Where placement values live: one key, string values by name.
class TPlacementStorage {
  public:
    virtual ~TPlacementStorage() = default;
    virtual std::optional<std::string> ReadString(const std::string& key,
                                                  const std::string& name) = 0;
    // Throws on failure with the reason as its message.
    virtual void WriteString(const std::string& key, const std::string& name,
                             const std::string& value) = 0;
    // Brackets a save, so a file-backed store reads and writes its file once.
    virtual void Open() {}
    virtual void Close() {}
};

struct TPlacementScreen {
    int Width = 0;
    int Height = 0;
    int PixelsPerInch = 96;
};

// The window's normal rectangle; Right and Bottom lie just outside it.
struct TPlacementRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;

    bool operator==(const TPlacementRect&) const = default;
};

struct TPlacementWindow {
    TPlacementRect NormPos;
    bool Minimized = false;   // hidden in the tray or iconified
    bool Destroying = false;  // the save of the program's end
};

class TJvFormPlacement {
  public:
    // key: the window's key, "Software\Quillmark\TForm1" for the drop window.
    TJvFormPlacement(TPlacementStorage& storage, std::string key);

    bool Active = true;
    int Version = 0;

    // Reads the stored position for this screen. Returns the top-left corner
    // to move the window to, or nullopt when nothing usable is stored (none,
    // an older version, or saved at another pixels-per-inch). Marks that a
    // restore has happened either way.
    std::optional<TPlacementRect> RestoreFormPlacement(const TPlacementScreen& screen);

    // Writes every value of the key; does nothing before the run's first
    // restore, so runs that never showed the window leave the store alone.
    void SaveFormPlacement(const TPlacementScreen& screen, const TPlacementWindow& window);

    bool Restored() const { return restored_; }
    bool SavedSinceRestore() const { return saved_; }

    static std::string ScreenSuffix(const TPlacementScreen& screen);  // "(1024x768)"

  private:
    TPlacementStorage& storage_;
    std::string key_;
    bool restored_ = false;
    bool saved_ = false;
};

}  // namespace qm
