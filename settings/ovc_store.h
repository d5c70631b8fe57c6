#pragma once
// Where persisted properties go. TOvcIniFileStore keeps them in the settings
// file: it reads the file's INI text when opened, and writes it back, whole and
// atomically (mode 0600), when the last Close follows a write.

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

#include "shell/ini_document.h"

namespace qm {

// "Unable to write to %s", with the settings file's full path.
class EOvcWriteError : public std::runtime_error {
public:
    explicit EOvcWriteError(const std::string& path);
};

class TOvcAbstractStore {
public:
    virtual ~TOvcAbstractStore() = default;

    // Nested opens share one: the store's own open runs when the count leaves
    // 0, its own close when the count returns to 0.
    void Open();
    void Close();
    int OpenCount() const { return openCount_; }

    virtual std::string ReadString(const std::string& section, const std::string& key,
                                   const std::string& def) = 0;
    virtual void WriteString(const std::string& section, const std::string& key,
                             const std::string& value) = 0;
    virtual void EraseSection(const std::string& /*section*/) {}

protected:
    virtual void DoOpen() = 0;
    virtual void DoClose() = 0;

private:
    int openCount_ = 0;
};

class TOvcIniFileStore : public TOvcAbstractStore {
public:
    // Without an extension ".INI" is added; empty takes the executable's name.
    std::string IniFileName;
    // The file lies in the settings folder (the executable's folder when the
    // user may write there); otherwise IniFileName is the path itself.
    bool UseExeDir = false;
    // The settings folder UseExeDir stands for; empty: SettingsFolder().
    std::string Folder;

    // Turns the file's bytes into the INI text they hold. nullopt: the text
    // cannot be reached (a sealed file while the settings cipher has no key);
    // such a file reads as having no values and is never written over.
    // Unset: the bytes are the text.
    std::function<std::optional<std::string>(const std::string& bytes)> Decode;

    // The settings file's full path; an existing file whose name differs only
    // in letter case is the one meant.
    std::string FileName() const;

    std::string ReadString(const std::string& section, const std::string& key,
                           const std::string& def) override;
    void WriteString(const std::string& section, const std::string& key,
                     const std::string& value) override;
    void EraseSection(const std::string& section) override;

protected:
    void DoOpen() override;
    void DoClose() override;

private:
    // Opens for the length of one call when nobody holds the store open.
    class Scope;

    std::string path_;
    IniDocument ini_;
    bool locked_ = false;
    bool dirty_ = false;
};

// Reads a whole file; nullopt when it does not exist. Other errors throw.
std::optional<std::string> ReadWholeFile(const std::string& path);
// Replaces `path` with `content` through a flushed temporary file in the same
// folder and a rename, mode 0600. Throws EOvcWriteError(errorPath).
void WriteFileAtomically(const std::string& path, const std::string& content,
                         const std::string& errorPath);

}  // namespace qm
