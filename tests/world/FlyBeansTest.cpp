// The bean shower a level script starts: a hundred beans fly from the main fish along their own
// curves to `destPos`, each bursting there, while the origin bean waits for the last to leave.

#include <memory>
#include <string>

#include "WorldFixture.hpp"
#include "engine/core/Time.hpp"
#include "world/FlyBeansController.hpp"

namespace world_test {
namespace {

// Counts the arrival bursts: each one is built from the burst template and wakes once.
class BurstCounter : public engine::Component {
public:
    static inline int woken = 0;
    void Awake() override { ++woken; }
};

class FlyBeansTest : public WorldFixture {
protected:
    void SetUp() override {
        static const bool registered = [] {
            engine::types().add<BurstCounter>("BurstCounterForTests");
            return true;
        }();
        (void)registered;
        WorldFixture::SetUp();
        BurstCounter::woken = 0;
    }

    FlyBeansController& shower(Vec3 dest) {
        Object* o = Object::create("flyBeans", &scene());
        o->SetActive(false);
        auto& f = o->AddComponent<FlyBeansController>();
        f.destPos = dest;
        f.bean = plainPrefab("bean");
        engine::json burst = {{"name", "burst"}, {"components", {{{"type", "BurstCounterForTests"}}}}};
        f.beanBurst =
            std::make_shared<engine::Prefab>(engine::Prefab{"burst", std::make_shared<engine::json>(burst)});
        o->SetActive(true);
        return f;
    }

    static int count(const std::string& name) {
        int n = 0;
        for (Object* root : engine::SceneManager::GetActiveScene()->rootObjects())
            if (root->name() == name) ++n;
        return n;
    }
};

TEST_F(FlyBeansTest, EveryBeanFliesItsCurveToTheDestinationAndBurstsThereOnce) {
    mainFish({1, 2});
    FlyBeansController& f = shower({5, 6, 0});
    ASSERT_EQ(f.myBezier.size(), 100u);
    for (const Bezier& b : f.myBezier) {
        EXPECT_EQ(b.p0, (Vec3{1, 2, 0})) << "every curve starts at the main fish";
        EXPECT_EQ(b.p3, (Vec3{5, 6, -2})) << "and ends at the destination, in front of the water";
    }
    EXPECT_EQ(count("bean"), 1) << "only the origin bean before any leaves";

    // Beans wait up to 3 s, then take 100 physics steps (2 s) to arrive. Half-way through, one
    // bean in flight is removed by something else: it must not come back, nor burst.
    frames(100);  // 3.33 s: nobody waits any more, so the origin bean is gone
    int inFlight = count("bean");
    ASSERT_GT(inFlight, 0);
    // The bean that left last, so it is far from arriving.
    Object* late = nullptr;
    for (Object* root : engine::SceneManager::GetActiveScene()->rootObjects())
        if (root->name() == "bean") late = root;
    Object::Destroy(late);
    const int burstsBefore = BurstCounter::woken;
    frames(75);  // 5.83 s: every bean has arrived
    EXPECT_EQ(count("bean"), 0) << "no bean is left, the origin bean included";
    EXPECT_EQ(BurstCounter::woken, 99) << "one burst per arriving bean, none for the removed one";
    EXPECT_GT(BurstCounter::woken, burstsBefore);
    for (Object* root : engine::SceneManager::GetActiveScene()->rootObjects())
        if (root->name() == "burst") {
            EXPECT_EQ(root->transform().position(), (Vec3{5, 6, -2}));
        }
    frames(70);  // bursts go after 2 s
    EXPECT_EQ(count("burst"), 0);
}

}  // namespace
}  // namespace world_test
