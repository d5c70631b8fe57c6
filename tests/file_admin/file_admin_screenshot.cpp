// Renders the File Administration window over a small sample folder, after
// encrypting one file, and saves it as a PNG: file_admin_screenshot OUT.png
// Run it under Xvfb (xvfb-run) so the picture is the real platform's.

#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>
#include <filesystem>
#include <fstream>

#include "app/pipeline.h"
#include "app/ui/file_admin_window.h"
#include "settings/settings.h"

using namespace qm;

namespace {

class NoPrompts : public Prompts {
public:
    MsgResult messageBox(const std::string& text, const std::string&, MsgIcon, MsgButtons) override {
        std::fprintf(stderr, "%s\n", text.c_str());
        return MsgResult::Ok;
    }
    std::optional<std::string> enterPassword(const std::string&, const std::string&, bool) override {
        return std::nullopt;
    }
    std::optional<std::string> selectFolder(const std::string&, const std::string&) override {
        return std::nullopt;
    }
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUT.png\n", argv[0]);
        return 2;
    }
    namespace fs = std::filesystem;
    const fs::path out = fs::absolute(argv[1]);
    std::string pattern = (fs::temp_directory_path() / "qm-shot-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) return 1;
    // A small home of its own, so the drive chooser and the tree show it.
    const fs::path home = fs::path(pattern) / "ann";
    ::setenv("HOME", home.c_str(), 1);
    const fs::path root = home / "Documents";
    for (const char* folder : {"Desktop", "Documents/Invoices", "Documents/Letters", "Music",
                               "Pictures", "Videos"})
        fs::create_directories(home / folder);
    for (const char* name : {"budget-2024.ods", "letter to Ann.odt", "notes.txt", "passport.pdf",
                             "taxes-2023.pdf.lok", "contracts.zip.lok"})
        std::ofstream(root / name) << "sample content of " << name << "\n";

    QApplication app(argc, argv);
    NoPrompts prompts;
    Settings settings;
    settings.passphrases[0] = "first passphrase";
    settings.passphrases[3] = "fourth passphrase";
    FilePipeline pipeline(settings, prompts);
    FileAdminWindow window(pipeline, prompts);
    window.setFolder(QString::fromStdString(root.string()));
    window.show();

    QTimer::singleShot(300, [&] {
        const FileAdminWindow::Widgets& ui = window.widgets();
        ui.plainFiles->findItems("notes.txt", Qt::MatchExactly).first()->setSelected(true);
        ui.encryptButton->click();
        ui.lokFiles->findItems("notes.txt.lok", Qt::MatchExactly).first()->setSelected(true);
        // The folder tree fills in the background.
        QTimer::singleShot(1500, [&] {
            const bool saved = window.grab().save(QString::fromStdString(out.string()));
            fs::remove_all(pattern);
            app.exit(saved ? 0 : 1);
        });
    });
    return app.exec();
}
