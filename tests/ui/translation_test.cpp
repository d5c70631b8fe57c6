// Every text the desktop's own windows show comes from the catalogues: under
// a catalogue that wraps each text, none shows unwrapped but the product's
// name. A text written straight into a window would stay English in every
// language.

#include "app/drop_report.h"
#include "app/ui/about_dialog.h"
#include "app/ui/drop_target_window.h"
#include "app/ui/file_admin_window.h"
#include "app/ui/log_window.h"
#include "app/ui/program_core.h"
#include "app/ui/progress_window.h"
#include "pseudo_translation.h"
#include "ui_fixture.h"

using namespace qm;

namespace {

class TranslationTest : public UiTest {
protected:
    PseudoTranslation catalogue;  // first: the windows are made under it
    ScriptedPrompts prompts;
    MemoryPlacementStorage storage;
    ProgramCore core{prompts};
};

const QStringList kProductName = {"Quillmark", "<b>Quillmark</b>"};

TEST_F(TranslationTest, TheDesktopsWindowsShowOnlyCatalogueTexts) {
    DropTargetWindow square(core, storage);
    ProgressWindow progress;
    FileAdminWindow admin(core, prompts);
    AboutDialog about;
    LogWindow log;
    log.setLines({});
    for (QWidget* window :
         std::initializer_list<QWidget*>{&square, &progress, &admin, &about, &log}) {
        SCOPED_TRACE(window->objectName().toStdString());
        EXPECT_EQ(PseudoTranslation::joined(PseudoTranslation::untranslated(window, kProductName)),
                  "");
        window->show();
        EXPECT_EQ(PseudoTranslation::joined(PseudoTranslation::clippedLabels(window)), "");
    }
}

TEST_F(TranslationTest, NoticesAreComposedFromCatalogueTexts) {
    FileResult done;
    done.path = "/home/ann/letter.txt";
    done.outcome = FileOutcome::Done;
    done.written = {"/home/ann/letter.txt.lok"};
    done.replaced = {"/home/ann/.local/share/Trash/files/letter.txt.lok"};
    DropOutcome drop;
    drop.results = {done};
    const DropReport report = describeDrop(drop);
    EXPECT_TRUE(PseudoTranslation::wrapped(QString::fromStdString(report.summary))) << report.summary;
    std::size_t lines = 0;
    for (const QString& line : QString::fromStdString(report.body).split('\n')) {
        ++lines;
        EXPECT_TRUE(PseudoTranslation::wrapped(line)) << line.toStdString();
    }
    EXPECT_GE(lines, 3u);  // saved in, the file in the trash, how to restore it
    EXPECT_TRUE(PseudoTranslation::wrapped(QString::fromStdString(describeQueued(2).summary)));
}

}  // namespace
