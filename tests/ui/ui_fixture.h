#pragma once
// Offscreen Qt for the desktop program's windows, in a scratch home so that
// nothing a test does reaches the real user's settings, autostart or files.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <functional>
#include <map>
#include <memory>

#include "scripted_prompts.h"
#include "shell/window_placement.h"
#include "shell/ui/desktop_resources.h"
#include "temp_dir.h"

namespace qm {

class MemoryPlacementStorage : public PlacementStore {
  public:
    std::optional<std::string> readString(const std::string& key,
                                          const std::string& name) override {
        auto it = values.find(key + "|" + name);
        if (it == values.end()) return std::nullopt;
        return it->second;
    }
    void writeString(const std::string& key, const std::string& name,
                     const std::string& value) override {
        values[key + "|" + name] = value;
    }
    std::string normPos() const {
        auto it = values.find("Software\\Quillmark\\TForm1|NormPos");
        return it == values.end() ? "" : it->second;
    }
    std::map<std::string, std::string> values;
};

class UiTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        static TempDir home;
        for (const char* sub : {"/config", "/data", "/tmp", "/run"})
            std::filesystem::create_directory(home.path() + sub);
        ::chmod((home.path() + "/run").c_str(), 0700);
        setenv("HOME", home.path().c_str(), 1);
        setenv("XDG_CONFIG_HOME", (home.path() + "/config").c_str(), 1);
        setenv("XDG_DATA_HOME", (home.path() + "/data").c_str(), 1);
        setenv("XDG_RUNTIME_DIR", (home.path() + "/run").c_str(), 1);
        setenv("TMPDIR", (home.path() + "/tmp").c_str(), 1);
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "ui_test";
        static char* argv[] = {name, nullptr};
        // Never destroyed: Qt's own statics may be gone by the time a static
        // application object would be.
        static QApplication* app = new QApplication(argc, argv);
        (void)app;
        QApplication::setQuitOnLastWindowClosed(false);
        initDesktopResources();
    }

    // Lets the event loop run until `done` holds or the time is up.
    static bool waitFor(const std::function<bool()>& done, int ms = 10000) {
        QElapsedTimer clock;
        clock.start();
        while (!done()) {
            if (clock.elapsed() > ms) return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        return true;
    }
};

}  // namespace qm
