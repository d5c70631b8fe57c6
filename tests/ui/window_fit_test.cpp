// Every window of the desktop program fits the screen's available area in
// the reader's language: on a 1024x768 screen at scale 1 and on a 1280x800
// one at scale 2 (a 640x400 desktop), in English, German and French. A window
// larger than its content may be scrolls; no button, box or label is cut.
//
//   window_fit_test <language: de, fr or C> <width>x<height> <scale> <catalogue folder>
//
// The offscreen platform, given one screen of that size.

#include <gtest/gtest.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <algorithm>
#include <QTranslator>
#include <cstdlib>
#include <functional>
#include <memory>

#include "app/ui/about_dialog.h"
#include "app/ui/drop_target_window.h"
#include "app/ui/file_admin_window.h"
#include "app/ui/log_window.h"
#include "app/ui/program_core.h"
#include "app/ui/progress_window.h"
#include "dialogs_fixture.h"
#include "settings/ui/passphrase_setup_window.h"
#include "settings/ui/passphrase_viewer_window.h"
#include "settings/ui/program_settings_window.h"
#include "shell/ui/desktop_resources.h"
#include "shell/ui/qt_prompts.h"
#include "shell/ui/translations.h"
#include "ui_fixture.h"

using namespace qm;

namespace {

QString language, catalogues;

// The controls of a shown window too small for their text.
QStringList cut(QWidget* window) {
    QStringList out;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(window)) continue;
        // A push button's hint has a least width of its own beside its caption's.
        if (auto* b = qobject_cast<QAbstractButton*>(w); b && !b->text().isEmpty()) {
            int needed = b->minimumSizeHint().width();
            if (qobject_cast<QPushButton*>(b))
                needed = std::min(needed, b->fontMetrics().horizontalAdvance(QString(b->text()).remove(QLatin1Char('&'))) +
                                              (b->icon().isNull() ? 0 : b->iconSize().width() + 4) + 12);
            if (b->width() < needed)
                out << b->text() + QStringLiteral(" (%1 < %2)").arg(b->width()).arg(needed);
        }
        if (auto* l = qobject_cast<QLabel*>(w); l && !l->text().isEmpty()) {
            if (l->wordWrap() ? l->height() < l->heightForWidth(l->width())
                              : l->width() < l->minimumSizeHint().width())
                out << l->text();
        }
    }
    return out;
}

class WindowFitTest : public DialogsTest {
protected:
    void expectFits(QWidget* window) {
        SCOPED_TRACE(window->objectName().toStdString());
        window->show();
        QCoreApplication::processEvents();
        const QRect area = window->screen()->availableGeometry();
        const QRect frame = window->frameGeometry();
        EXPECT_TRUE(area.contains(frame))
            << frame.width() << "x" << frame.height() << "+" << frame.x() << "+" << frame.y()
            << " on " << area.width() << "x" << area.height();
        for (const QString& text : cut(window))
            ADD_FAILURE() << "cut: " << text.toStdString();
        // A long form scrolls down, never sideways: its lines fit the width.
        for (QScrollArea* s : window->findChildren<QScrollArea*>()) {
            EXPECT_TRUE(s->widgetResizable());
            EXPECT_EQ(s->horizontalScrollBar()->maximum(), 0)
                << "scrolls sideways by " << s->horizontalScrollBar()->maximum() << " px";
        }
        // To look at: QM_FIT_SHOTS=<folder> keeps a picture of each window.
        if (const QString shots = qEnvironmentVariable("QM_FIT_SHOTS"); !shots.isEmpty())
            window->grab().save(QStringLiteral("%1/%2-%3-%4.png")
                                    .arg(shots, window->objectName(), language)
                                    .arg(area.width()));
        window->hide();
    }

    MemoryPlacementStorage storage;
    ProgramCore core{prompts};
};

TEST_F(WindowFitTest, SettingsWindows) {
    dialog.loadFromSettings();
    ProgramSettingsWindow programSettings(dialog);
    expectFits(&programSettings);
    PassphraseSetupWindow passphraseSetup(setup);
    expectFits(&passphraseSetup);
    settings.passphrases = {std::string(300, 'w'), "two", "", std::string(2047, 'x')};
    viewer.load(settings);
    PassphraseViewerWindow viewerWindow(viewer);
    expectFits(&viewerWindow);
}

TEST_F(WindowFitTest, DesktopWindows) {
    FileAdminWindow admin(core, prompts);
    expectFits(&admin);
    AboutDialog about;
    expectFits(&about);
    ProgressWindow progress;
    expectFits(&progress);
    PasswordPromptWindow password(QStringLiteral("Password"), false);
    expectFits(&password);
    LogWindow log;
    log.setLines({});
    expectFits(&log);
}

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (argc != 5) {
        std::fprintf(stderr, "usage: window_fit_test <language> <width>x<height> <scale> <catalogues>\n");
        return 2;
    }
    language = QString::fromUtf8(argv[1]);
    const QStringList size = QString::fromUtf8(argv[2]).split(QLatin1Char('x'));
    const QString scale = QString::fromUtf8(argv[3]);
    catalogues = QString::fromUtf8(argv[4]);

    // One screen of that size, as a monitor would give it; a file of this
    // process's own, as the other sizes run beside it.
    const QString config = QDir::tempPath() + QStringLiteral("/window_fit_screen-%1.json")
                                                  .arg(QString::number(::getpid()));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly)) return 2;
    file.write(QStringLiteral(R"({"screens": [{"name": "fit", "x": 0, "y": 0, "width": %1,
        "height": %2, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})")
                   .arg(size.value(0), size.value(1))
                   .toUtf8());
    file.close();
    qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config).toUtf8());
    qputenv("QT_SCALE_FACTOR", scale.toUtf8());
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "1");
    QApplication app(argc, argv);
    QFile::remove(config);  // read as the platform started; nothing left behind
    QApplication::setQuitOnLastWindowClosed(false);
    initDesktopResources();
    QTranslator catalogue;
    if (language != QLatin1String("C")) {
        if (!catalogue.load(QStringLiteral("quillmark_") + language, catalogues)) {
            std::fprintf(stderr, "no catalogue for %s in %s\n", argv[1], argv[4]);
            return 2;
        }
        QCoreApplication::installTranslator(&catalogue);
    }
    useQtCatalogues();
    return RUN_ALL_TESTS();
}
