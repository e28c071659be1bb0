// The network adapters by their "ad_provider" key: two keys differ from the adapter's name.
#include "ads/ad_provider_factory.h"

#include "support/engine_fixture.h"

namespace {

struct AdProviderFactoryTest : EngineTest {};

TEST_F(AdProviderFactoryTest, EachNetworkKeyMakesItsAdapterAndOthersNothing) {
    struct Case {
        const char* key;
        const char* adapter;  // null: no adapter
    };
    for (const Case& c : std::vector<Case>{{"admob", "admob"},
                                           {"fb", "fb"},
                                           {"vg", "vg5"},
                                           {"u3d", "u3d2"},
                                           {"ironsrc", "ironsrc"},
                                           {"own", nullptr},  // handed in by the app
                                           {"zzz", nullptr},
                                           {"", nullptr}}) {
        std::unique_ptr<AdBase> ad = AdProviderFactory::Create(c.key);
        EXPECT_EQ(ad ? ad->ToString() : "(none)", c.adapter ? c.adapter : "(none)") << c.key;
    }
}

}  // namespace
