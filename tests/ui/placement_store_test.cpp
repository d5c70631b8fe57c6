#include "shell/placement_store.h"

#include <gtest/gtest.h>

#include <map>
#include <utility>
#include <vector>

using namespace qm;

namespace {

const std::string kKey = "Software\\Quillmark\\TForm1";

class MemoryStorage : public TPlacementStorage {
  public:
    std::optional<std::string> ReadString(const std::string& key,
                                          const std::string& name) override {
        auto it = values.find({key, name});
        if (it == values.end()) return std::nullopt;
        return it->second;
    }
    void WriteString(const std::string& key, const std::string& name,
                     const std::string& value) override {
        values[{key, name}] = value;
        order.push_back(name);
    }
    std::map<std::pair<std::string, std::string>, std::string> values;
    std::vector<std::string> order;
};

const TPlacementScreen kScreen{1024, 768, 96};

TEST(PlacementStoreTest, SavesEveryValueAfterARestore) {
    MemoryStorage storage;
    TJvFormPlacement placement(storage, kKey);
    placement.SaveFormPlacement(kScreen, {{10, 20, 43, 53}});
    EXPECT_TRUE(storage.values.empty()) << "saved in a run that never showed the window";

    EXPECT_EQ(placement.RestoreFormPlacement(kScreen), std::nullopt);
    placement.SaveFormPlacement(kScreen, {{10, 20, 43, 53}, false, false});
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
    EXPECT_TRUE(placement.SavedSinceRestore());

    placement.SaveFormPlacement(kScreen, {{-5, 7, 28, 40}, true, true});
    EXPECT_EQ(at("ShowCmd"), "2");
    EXPECT_EQ(at("Visible"), "1");
    EXPECT_EQ(at("NormPos"), "-5,7,28,40");

    TJvFormPlacement next(storage, kKey);
    auto rect = next.RestoreFormPlacement(kScreen);
    ASSERT_TRUE(rect);
    EXPECT_EQ(rect->Left, -5);
    EXPECT_EQ(rect->Top, 7);
    EXPECT_FALSE(next.SavedSinceRestore());
}

TEST(PlacementStoreTest, RestoreChoosesOrRefusesTheStoredPosition) {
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
        MemoryStorage storage;
        for (const auto& [name, value] : c.stored) storage.values[{kKey, name}] = value;
        TJvFormPlacement placement(storage, kKey);
        auto rect = placement.RestoreFormPlacement(kScreen);
        if (c.want) {
            ASSERT_TRUE(rect) << c.what;
            EXPECT_EQ(std::pair(rect->Left, rect->Top), *c.want) << c.what;
        } else {
            EXPECT_EQ(rect, std::nullopt) << c.what;
        }
        EXPECT_TRUE(placement.Restored()) << c.what;
    }
}

}  // namespace
