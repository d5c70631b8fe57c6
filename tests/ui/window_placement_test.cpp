#include "shell/window_placement.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <map>
#include <utility>
#include <vector>

#include "tests/support/temp_dir.h"

using namespace qm;

namespace {

const std::string kKey = kDropTargetPlacementKey;

class MemoryStore : public PlacementStore {
  public:
    std::optional<std::string> readString(const std::string& key,
                                          const std::string& name) override {
        auto it = values.find({key, name});
        if (it == values.end()) return std::nullopt;
        return it->second;
    }
    void writeString(const std::string& key, const std::string& name,
                     const std::string& value) override {
        values[{key, name}] = value;
        order.push_back(name);
    }
    std::map<std::pair<std::string, std::string>, std::string> values;
    std::vector<std::string> order;
};

const ScreenInfo kScreen{1024, 768, 96};

TEST(WindowPlacement, SavesEveryValueAfterARestore) {
    MemoryStore storage;
    WindowPlacement placement(storage, kKey);
    placement.save(kScreen, {{10, 20, 43, 53}});
    EXPECT_TRUE(storage.values.empty()) << "saved in a run that never showed the window";

    EXPECT_EQ(placement.restore(kScreen), std::nullopt);
    placement.save(kScreen, {{10, 20, 43, 53}, false, false});
    EXPECT_EQ(storage.order,
              (std::vector<std::string>{"FormVersion", "Flags", "ShowCmd", "PixelsPerInch",
                                        "MinMaxPos", "MinMaxPos(1024x768)", "NormPos",
                                        "NormPos(1024x768)", "Visible"}));
    auto at = [&](const std::string& name) { return storage.values.at({kKey, name}); };
    EXPECT_EQ(at("FormVersion"), "0");
    EXPECT_EQ(at("ShowCmd"), "1");
    EXPECT_EQ(at("PixelsPerInch"), "96");
    EXPECT_EQ(at("NormPos"), "10,20,43,53");
    EXPECT_EQ(at("NormPos(1024x768)"), "10,20,43,53");
    EXPECT_EQ(at("Visible"), "0");
    EXPECT_TRUE(placement.savedSinceRestore());

    placement.save(kScreen, {{-5, 7, 28, 40}, true, true});
    EXPECT_EQ(at("ShowCmd"), "2");
    EXPECT_EQ(at("Visible"), "1");
    EXPECT_EQ(at("NormPos"), "-5,7,28,40");

    WindowPlacement next(storage, kKey);
    auto rect = next.restore(kScreen);
    ASSERT_TRUE(rect);
    EXPECT_EQ(rect->left, -5);
    EXPECT_EQ(rect->top, 7);
    EXPECT_FALSE(next.savedSinceRestore());
}

TEST(WindowPlacement, RestoreChoosesOrRefusesTheStoredPosition) {
    struct Case {
        const char* what;
        std::map<std::string, std::string> stored;
        std::optional<std::pair<int, int>> want;
    } cases[] = {
        {"this resolution's own position wins",
         {{"PixelsPerInch", "96"}, {"NormPos", "1,2,34,35"}, {"NormPos(1024x768)", "5,6,38,39"}},
         std::pair{5, 6}},
        {"another resolution falls back to the plain value",
         {{"PixelsPerInch", "96"}, {"NormPos", "1,2,34,35"}, {"NormPos(800x600)", "5,6,38,39"}},
         std::pair{1, 2}},
        {"saved at another pixels-per-inch",
         {{"PixelsPerInch", "120"}, {"NormPos", "1,2,34,35"}},
         std::nullopt},
        {"no pixels-per-inch", {{"NormPos", "1,2,34,35"}}, std::nullopt},
        {"malformed", {{"PixelsPerInch", "96"}, {"NormPos", "1,2,x,35"}}, std::nullopt},
        {"too few numbers", {{"PixelsPerInch", "96"}, {"NormPos", "1,2,34"}}, std::nullopt},
        {"empty rectangle", {{"PixelsPerInch", "96"}, {"NormPos", "40,2,34,35"}}, std::nullopt},
        {"older version than the window's",
         {{"FormVersion", "-1"}, {"PixelsPerInch", "96"}, {"NormPos", "1,2,34,35"}},
         std::nullopt},
    };
    for (const auto& c : cases) {
        MemoryStore storage;
        for (const auto& [name, value] : c.stored) storage.values[{kKey, name}] = value;
        WindowPlacement placement(storage, kKey);
        auto rect = placement.restore(kScreen);
        if (c.want) {
            ASSERT_TRUE(rect) << c.what;
            EXPECT_EQ(std::pair(rect->left, rect->top), *c.want) << c.what;
        } else {
            EXPECT_EQ(rect, std::nullopt) << c.what;
        }
        EXPECT_TRUE(placement.restored()) << c.what;
    }
}

// A square left on a screen that was removed, or mostly off every screen,
// comes back onto the nearest one; one mostly on a screen stays put.
TEST(WindowPlacement, AWindowMostlyOffEveryScreenComesBackOntoTheNearest) {
    const PlacementRect left{0, 0, 1024, 768}, right{1024, 0, 2304, 800};
    struct Case {
        const char* name;
        PlacementRect window;
        std::vector<PlacementRect> screens;
        PlacementRect expected;
    };
    const Case cases[] = {
        {"on a screen", {100, 100, 133, 133}, {left}, {100, 100, 133, 133}},
        {"half over the edge", {1000, 100, 1033, 133}, {left}, {1000, 100, 1033, 133}},
        {"across two screens", {1010, 100, 1043, 133}, {left, right}, {1010, 100, 1043, 133}},
        {"3 of 33 px left on the screen", {1021, 100, 1054, 133}, {left}, {991, 100, 1024, 133}},
        {"on the screen removed", {1500, 700, 1533, 733}, {left}, {991, 700, 1024, 733}},
        {"below a shorter screen", {1100, 790, 1133, 823}, {left, right}, {1100, 767, 1133, 800}},
        {"far up and left", {-500, -400, -467, -367}, {left, right}, {0, 0, 33, 33}},
        {"larger than the screen", {-50, 10, 1150, 810}, {{0, 0, 800, 600}}, {0, 0, 1200, 800}},
        {"no screen known", {5000, 5000, 5033, 5033}, {}, {5000, 5000, 5033, 5033}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(keptOnScreen(c.window, c.screens), c.expected);
    }
}

TEST(PlacementFile, WritesTheKeyIntoAPrivateIniFileAndKeepsItsOtherLines) {
    TempDir dir;
    const std::string path = dir / "config/Quillmark/placement.ini";
    {
        PlacementFile file(path);
        WindowPlacement placement(file, kKey);
        placement.restore(kScreen);
        placement.save(kScreen, {{10, 20, 43, 53}, true, false});
    }
    const std::string saved =
        "[Software\\Quillmark\\TForm1]\r\nFormVersion=0\r\nFlags=0\r\nShowCmd=2\r\n"
        "PixelsPerInch=96\r\nMinMaxPos=-1,-1,-1,-1\r\nMinMaxPos(1024x768)=-1,-1,-1,-1\r\n"
        "NormPos=10,20,43,53\r\nNormPos(1024x768)=10,20,43,53\r\nVisible=0\r\n";
    EXPECT_EQ(readFile(path), saved);
    EXPECT_EQ(modeOf(path), 0600u);
    EXPECT_EQ(modeOf(dir / "config/Quillmark"), 0700u);

    // Another spelling of the name is the same file; a line of its own stays.
    ASSERT_EQ(::rename(path.c_str(), (dir / "config/Quillmark/Placement.INI").c_str()), 0);
    writeFile(dir / "config/Quillmark/Placement.INI", "; mine\n" + saved);
    PlacementFile file(path);
    WindowPlacement placement(file, kKey);
    ASSERT_EQ(placement.restore(kScreen), (PlacementRect{10, 20, 43, 53}));
    placement.save(kScreen, {{1, 2, 34, 35}, false, true});
    const std::string text = readFile(dir / "config/Quillmark/Placement.INI");
    EXPECT_EQ(text.substr(0, 7), "; mine\n");
    EXPECT_NE(text.find("\r\nNormPos(1024x768)=1,2,34,35\r\nVisible=1\r\n"), std::string::npos);
    EXPECT_EQ(dir.list(dir / "config/Quillmark"), std::vector<std::string>{"Placement.INI"});
}

TEST(PlacementFile, AFileThatCannotBeWrittenFailsTheSaveWithItsPath) {
    TempDir dir;
    writeFile(dir / "Quillmark", "a file where the folder would be");
    const std::string path = dir / "Quillmark/placement.ini";
    PlacementFile file(path);
    WindowPlacement placement(file, kKey);
    EXPECT_EQ(placement.restore(kScreen), std::nullopt);
    try {
        placement.save(kScreen, {{10, 20, 43, 53}});
        ADD_FAILURE() << "the save did not fail";
    } catch (const std::exception& e) {
        EXPECT_EQ(std::string(e.what()), "Unable to write to " + path);
    }
    EXPECT_FALSE(placement.savedSinceRestore());
}

}  // namespace
