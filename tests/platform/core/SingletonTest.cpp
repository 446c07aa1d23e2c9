/*
 * Exercises the ways of reaching one shared instance by its type: a plain object, a component that
 * registers once its object is active, an object or component built on first access, and an asset.
 * Component instances belong to a world, so the tests destroy objects, load scenes and restart the
 * world, then check what instance() returns. A final test covers turning enum values into
 * integers.
 */
#include <gtest/gtest.h>

#include "platform/core/Singleton.h"
#include "support/WorldFixture.h"

namespace veyra {
namespace {

class Plain : public Singleton<Plain> {};

class Poller : public SingletonBehaviour<Poller> {
public:
    int awakeCount = 0;

protected:
    void Awake() override {
        // This override replaces the base's Awake, so it has to pass the call on; leaving it out
        // would drop whatever the base does on waking.
        SingletonBehaviour::Awake();
        ++awakeCount;
    }
};

class Lazy : public ACSingleton<Lazy> {
    // The constructor is private, so the base needs this friendship to build the object.
    friend class ACSingleton<Lazy>;
    Lazy() { ++constructed; }

public:
    static inline int constructed = 0;
};

class Service : public ACSingletonBehaviour<Service> {};

class Settings : public ACSingletonAsset<Settings> {};

enum class Small : int { A = 0, B = 7, C = -3 };
enum Plainly { First = 1, Second = 31 };

using SingletonTest = engine::testing::WorldFixture;

TEST_F(SingletonTest, PlainSingletonHoldsTheNewestObject) {
    EXPECT_EQ(Plain::instance(), nullptr);
    {
        Plain first;
        EXPECT_EQ(Plain::instance(), &first);
        Plain second;
        EXPECT_EQ(Plain::instance(), &second);
    }
    EXPECT_EQ(Plain::instance(), nullptr) << "a deleted object must not be handed out";
}

TEST_F(SingletonTest, BehaviourIsNoneBeforeAnyComponentAndTheSecondWins) {
    EXPECT_EQ(Poller::instance(), nullptr);
    auto& first = world().CreateObject("A").AddComponent<Poller>();
    EXPECT_EQ(Poller::instance(), &first);
    auto& second = world().CreateObject("B").AddComponent<Poller>();
    EXPECT_EQ(Poller::instance(), &second);
    EXPECT_EQ(first.awakeCount, 1);
    // Destruction waits for the end of the frame, hence the Step() before the check. The first
    // Poller is still alive then, but it is not put back as the instance.
    world().Destroy(second.gameObject());
    Step();
    EXPECT_EQ(Poller::instance(), nullptr) << "a destroyed component reads as none";
}

TEST_F(SingletonTest, BehaviourRegistersOnlyWhenCreatedOnAnActiveObject) {
    auto& object = world().CreateObject("Off");
    object.SetActive(false);
    auto& poller = object.AddComponent<Poller>();
    // A component on an inactive object has not woken yet, so it exists without being registered.
    EXPECT_NE(Poller::instance(), &poller);
    object.SetActive(true);
    EXPECT_EQ(Poller::instance(), &poller);
}

TEST_F(SingletonTest, LazySingletonIsMadeOnceOnFirstAccess) {
    const int before = Lazy::constructed;
    Lazy& a = Lazy::instance();
    Lazy& b = Lazy::instance();
    EXPECT_EQ(&a, &b);
    EXPECT_EQ(Lazy::constructed, before + 1);
}

TEST_F(SingletonTest, LazyBehaviourIsMadeOnANamedObjectThatSurvivesSceneLoads) {
    Service* service = Service::instance();
    ASSERT_NE(service, nullptr);
    // The object is named after the full C++ type, which is why the anonymous namespace shows up;
    // renaming or moving the class changes this text.
    EXPECT_EQ(service->gameObject().name(), "veyra::(anonymous namespace)::Service");
    EXPECT_EQ(Service::instance(), service);
    world().LoadScene("Next", [](engine::World&) {});
    EXPECT_EQ(Service::instance(), service);
}

TEST_F(SingletonTest, LazyBehaviourIsRemadeAfterItsObjectWasDestroyed) {
    Service* first = Service::instance();
    world().DestroyImmediate(first->gameObject());
    // After the destruction first must no longer be followed, and comparing addresses would prove
    // nothing, since a new object can reuse the old one. The test therefore only asks whether
    // second is live.
    Service* second = Service::instance();
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(second->isActiveAndEnabled());
}

TEST_F(SingletonTest, ANewLazyBehaviourComponentDestroysTheStoredOneAtOnce) {
    engine::Ref<Service> stored(Service::instance());
    auto& placed = world().CreateObject("Placed").AddComponent<Service>();
    EXPECT_FALSE(stored) << "the stored instance's object is destroyed at once";
    EXPECT_EQ(world().Find(engine::TypeNameOf<Service>()), nullptr);
    // Read last on purpose: instance() can build a new Service under the type's name, and the Find
    // above would then succeed.
    EXPECT_NE(Service::instance(), &placed) << "the new component does not store itself";
}

TEST_F(SingletonTest, LazyBehaviourIsRemadeInTheNextWorld) {
    Service* old = Service::instance();
    ASSERT_NE(old, nullptr);
    RestartWorld();
    Service* fresh = Service::instance();
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(&fresh->world(), &world());
}

TEST(SingletonAssetTest, ReadingAnUnstoredAssetThrowsNotHandled) {
    try {
        (void)Settings::instance();
        FAIL() << "expected an exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "not handled");
    }
}

TEST(ExtendEnumTest, ToIntIsTheUnderlyingValue) {
    // The static_assert also proves that the conversion works at compile time. Small is a scoped
    // enum and Plainly an unscoped one, so both kinds are covered.
    static_assert(ExtendEnum::ToInt(Small::B) == 7);
    EXPECT_EQ(ExtendEnum::ToInt(Small::A), 0);
    EXPECT_EQ(ExtendEnum::ToInt(Small::C), -3);
    EXPECT_EQ(ExtendEnum::ToInt(Second), 31);
    EXPECT_EQ(ExtendEnum::ToInt(First), 1);
}

}  // namespace
}  // namespace veyra
