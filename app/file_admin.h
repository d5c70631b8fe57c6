#pragma once
// The File Administration window's logic (`TForm6`): a folder's files split
// into unencrypted and encrypted names, and one selected file at a time run
// through the pipeline as the file-administration caller, with the window's
// own log. The Qt window mirrors this state and forwards its events.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "app/pipeline.h"
#include "settings/controls.h"

namespace qm {

class Prompts;

// The window's log, `Memo1`: the lines of the last operation.
class TMemoLog : public TProgressLog {
public:
    std::vector<std::string> Lines;
    // Called after every change, so a window can show the lines as they come.
    std::function<void()> OnChange;

    void Clear() override;
    void Add(const std::string& line) override;
};

class TFileAdministration {
public:
    // prompts shows the error of a file that could not be processed.
    TFileAdministration(TPipeline& pipeline, Prompts& prompts);

    // The places `DriveComboBox1` offers and the one that holds the folder.
    std::vector<std::string> Drives() const;
    std::string Drive() const;

    // `DirectoryListBox1`'s folder, without a trailing "/" (except the root).
    const std::string& Directory() const { return directory_; }
    // Moves the directory list (and with it the file list) to a folder; it
    // becomes the process's current folder, and the lists are rebuilt.
    void SetDirectory(const std::string& folder);

    // `FileListBox1`: the folder's ordinary, visible files, sorted by name.
    std::vector<std::string> FileListBox1;
    // "Unencrypted Files" and "Encrypted Files", each with its selection
    // (-1 for none).
    std::vector<std::string> ListBox1;
    std::vector<std::string> ListBox2;
    int ListBox1Index = -1;
    int ListBox2Index = -1;

    TMemoLog Memo1;
    TLabel Label5{"Label5"};  // folder of the file being processed, with "/"
    TLabel Label6{"Label6"};  // its full path

    // Browsing controls and both action buttons; "Finished" is never disabled.
    bool ControlsEnabled() const { return enabled_; }

    // Called after the lists were rebuilt and when the controls are disabled
    // or enabled again, so the window can mirror them.
    std::function<void()> OnListsChanged;
    std::function<void(bool enabled)> OnEnabledChanged;
    // Progress of the running file; the window keeps itself painted here.
    std::function<void(std::uint64_t done, std::uint64_t total)> OnProgress;

    // Re-reads the folder (`FileListBox1.Update`), which rebuilds the lists.
    void Update();
    void FileListBox1Change();
    void BitBtn1Click();  // "Encrypt Selected"
    void BitBtn2Click();  // "Decrypt Selected"

private:
    void RunSelected(bool decrypt);
    void SetEnabled(bool enabled);

    TPipeline& pipeline_;
    Prompts& prompts_;
    std::string directory_;
    bool enabled_ = true;
};

// What `DriveComboBox1` lists on Linux, from the text of /proc/self/mounts:
// the root, the home folder, and media mounted under /media and /run/media,
// in that order, each once.
std::vector<std::string> BrowsableMountPoints(std::string_view mounts, const std::string& home);

// The entry of places that holds folder (the longest one that is it or one
// of its parents), or "/" when none does.
std::string PlaceOf(const std::vector<std::string>& places, const std::string& folder);

// The folder's ordinary files whose names do not start with ".", sorted by
// name ignoring letter case. Folders and anything that is not a regular file
// (after following links) are left out.
std::vector<std::string> ListOrdinaryFiles(const std::string& folder);

}  // namespace qm
