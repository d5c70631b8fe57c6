#pragma once
// The File Administration window's logic: a folder's files split into
// unencrypted and encrypted names, and one selected file at a time run as a
// job of the program, with the window's
// own log. The Qt window mirrors this state and forwards its events.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "app/file_jobs.h"
#include "shell/mounts.h"
#include "shell/translation.h"

namespace qm {

// File Administration words the encryption's third log line its own way.
inline constexpr char kPreparingForAdministration[] =
    QT_TRANSLATE_NOOP("Quillmark", "Preparing file for encryption");

class Prompts;

// A log kept as lines: the window's log of the last operation.
class LogLines : public ProgressLog {
public:
    const std::vector<std::string>& lines() const { return lines_; }
    // Called after every change, so a window can show the lines as they come.
    std::function<void()> onChange;

    void clear() override;
    void add(const std::string& line) override;
    void replaceLast(const std::string& line);

private:
    std::vector<std::string> lines_;
};

class FileAdmin {
public:
    // prompts shows the error of a file that could not be processed. The
    // lists start with `folder` (the process's current folder when empty).
    FileAdmin(FileJobs& jobs, Prompts& prompts, const std::string& folder = {});

    // Where the window opens: the folder it showed last, while that is still
    // a folder, else the home folder, else the root.
    static std::string startFolder(const std::string& remembered);

    // The places the drive chooser offers, and the one that holds the folder.
    std::vector<std::string> places() const;

    // The folder whose files are listed, without a trailing "/" (except the
    // root) and without "..".
    const std::string& folder() const { return folder_; }
    // Moves to a folder; it becomes the process's current folder, and the
    // lists are rebuilt. A ".." in it is resolved as the kernel does.
    void setFolder(const std::string& folder);
    // Re-reads the folder, which rebuilds the lists.
    void refresh();

    // "Unencrypted Files" and "Encrypted Files": the folder's ordinary,
    // visible files, sorted by name and split by isLokPath.
    const std::vector<std::string>& plainFiles() const { return plainFiles_; }
    const std::vector<std::string>& lokFiles() const { return lokFiles_; }
    // Each list's selected row, -1 for none; the window sets them.
    int plainSelection = -1;
    int lokSelection = -1;

    LogLines& log() { return log_; }

    // Whether the selected .lok file has a record (app/record.h), in words
    // for the line under its list; empty with nothing selected there.
    std::string selectedRecord() const;

    // The browsing controls and both action buttons; "Finished" is never
    // disabled. Off from the click on an action until its file has ended
    // (it may wait for a drop's files before it).
    bool controlsEnabled() const { return enabled_; }

    // Called after the lists were rebuilt and when the controls are disabled
    // or enabled again, so the window can mirror them.
    std::function<void()> onListsChanged;
    std::function<void(bool enabled)> onEnabledChanged;
    // "Encrypt Selected" and "Decrypt Selected"; with nothing selected in
    // the button's list they say so and change nothing else.
    void encryptSelected();
    void decryptSelected();

private:
    void splitFiles(const std::vector<std::string>& names);
    void runSelected(bool decrypt);
    void setEnabled(bool enabled);

    void ended(bool decrypt, const JobEnd& end);

    FileJobs& jobs_;
    Prompts& prompts_;
    std::string folder_;
    std::vector<std::string> plainFiles_;
    std::vector<std::string> lokFiles_;
    LogLines log_;
    bool enabled_ = true;
};

// The folder's ordinary files whose names do not start with ".", sorted by
// name ignoring letter case. Folders and anything that is not a regular file
// (after following links) are left out. Names are the file system's bytes.
std::vector<std::string> listOrdinaryFiles(const std::string& folder);

// The folder's folders (links to one included) whose names do not start
// with ".", sorted as listOrdinaryFiles sorts.
std::vector<std::string> listFolders(const std::string& folder);

// A path as the kernel reaches it where it holds "..": everything up to its
// last ".." resolved by the kernel (after a link, ".." is the parent of the
// link's target, not the folder the link is in), the rest kept as written.
// Unchanged when it holds no "..", or when that part cannot be resolved.
std::string resolveDotDot(const std::string& path);

}  // namespace qm
