// What the app tells the device's store about a package: the game itself, the catalogue's apps
// (title, and the icon once it is cached), nothing for others, and never a promotion started
// only because the store asked.
#include "app/store_listing.h"

#include <gtest/gtest.h>

#include "engine/md5.h"
#include "engine/scene.h"
#include "support/promo_fixture.h"

namespace {

struct StoreListingTest : PromoTest {};

TEST_F(StoreListingTest, NamesTheGameAndTheCatalogueAppsAndNothingElse) {
    // Asked before any promotion exists: the game alone is known, and no catalogue is made.
    EXPECT_EQ(app::StoreListingOf("com.torvane.a").title, "");
    EXPECT_TRUE(engine::FindObjectsOfType<SelfAd>().empty());
    EXPECT_TRUE(engine::FindObjectsOfType<AdRewardBoard>().empty());

    Cache("icon/a.png");
    ReadCatalogue(R"({"show":"true","icon":["a.png,1,com.torvane.a","b.png,1,com.torvane.b"],)"
                  R"("app":[)" +
                  CatalogueApp("com.torvane.a", 1, 10, "[]", "Apple Drop") + "," +
                  CatalogueApp("com.torvane.b", 1, 10, "[]", "Bee Line") + "]}");
    struct Case {
        const char* id;
        std::string title, iconPath, iconTexture;
    };
    const Case cases[] = {
        {"com.torvane.volley", "Volley", "", "app_icon"},
        {"com.torvane.a", "Apple Drop", dataDir + "/" + engine::Md5Hex(promo.Url("icon/a.png")),
         ""},
        {"com.torvane.b", "Bee Line", "", ""},  // its icon never arrived: the store draws a tile
        {"com.torvane.unknown", "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        platform::StoreListing listing = app::StoreListingOf(c.id);
        EXPECT_EQ(listing.title, c.title);
        EXPECT_EQ(listing.iconPath, c.iconPath);
        EXPECT_EQ(listing.iconTexture, c.iconTexture);
    }
}

}  // namespace
